/*
 * Sets up rich text documents to be laid out in twips and provides two holders for them. The
 * document holder converts its content to and from RTF through the reader and writer, and to plain
 * text. The renderer keeps its own copy of a source document, lays it out on a page given in
 * twips, and paints or lists the first page. Every constructor and every copy calls
 * PrepareRichDocument before the document is used. A lookup finds the renderer that a form's
 * labels share.
 */
#include "richtext/WPRichText.h"

#include "richtext/WPRtfReader.h"
#include "richtext/WPRtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QIODevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

namespace {

// Paint device that reports 1440 dots per inch and a page of 100 by 100 inches. It has no paint
// engine, so it only supplies metrics to layouts.
class TTwipsDevice : public QPaintDevice {
public:
  QPaintEngine* paintEngine() const override { return nullptr; }

protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
    case PdmWidth:
    case PdmHeight:
      // 144000 dots at 1440 per inch is 100 inches, which matches the 2540 millimetres reported
      // below.
      return 1440 * 100;
    case PdmWidthMM:
    case PdmHeightMM:
      return 2540;
    case PdmNumColors:
      return 1 << 24;
    case PdmDepth:
      return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return TwipsPerInch;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      // With a pixel ratio of 1, the scaled ratio is just the scale factor that Qt asks for.
      return int(devicePixelRatioFScale());
    default:
      return 0;
    }
  }
};

} // namespace

// Qt's default resolution, which its text layout scales spacing by (exported
// by Qt's GUI library, not declared in its public headers).
Q_GUI_EXPORT int qt_defaultDpiY();

double TwipsPerSpacingUnit() {
  // Example: with a default resolution of 96, one spacing unit is 1440 / 96 = 15 twips. qMax keeps
  // a zero resolution from dividing by zero.
  return double(TwipsPerInch) / qMax(1, qt_defaultDpiY());
}

QPaintDevice* TwipsDevice() {
  // One device is shared by every document; the function-local static is built on first use.
  static TTwipsDevice device;
  return &device;
}

void PrepareRichDocument(QTextDocument& document) {
  document.setUndoRedoEnabled(false);
  // Layouts then measure in twips, so indents and widths given in twips need no conversion.
  document.documentLayout()->setPaintDevice(TwipsDevice());
  document.setUseDesignMetrics(true);
  document.setDocumentMargin(0);
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(12);
  document.setDefaultFont(font);
  QTextOption option = document.defaultTextOption();
  // Half an inch is 720 twips; in spacing units at 15 twips each, that is 48.
  option.setTabStopDistance(TwipsPerInch / 2.0 / TwipsPerSpacingUnit());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document.setDefaultTextOption(option);
}

// Documents

TWPRTFTextIo::TWPRTFTextIo() : Doc(std::make_unique<QTextDocument>()) {
  // A new document gets the engine's settings before anything reads or writes it.
  PrepareRichDocument(*Doc);
}

// Delegating first creates and prepares Doc, which Assign then replaces.
TWPRTFTextIo::TWPRTFTextIo(const TWPRTFTextIo& other) : TWPRTFTextIo() {
  Assign(other);
}

TWPRTFTextIo& TWPRTFTextIo::operator=(const TWPRTFTextIo& other) {
  if (this != &other) Assign(other);
  return *this;
}

TWPRTFTextIo::~TWPRTFTextIo() = default;

void TWPRTFTextIo::Assign(const QTextDocument& source) {
  // Assigning a document to itself leaves it as it is.
  if (&source == Doc.get()) return;
  Doc.reset(source.clone());
  // The clone gets the engine's settings again, so it lays out like every other engine document.
  PrepareRichDocument(*Doc);
}

bool TWPRTFTextIo::IsEmpty() const {
  return Doc->isEmpty();
}

QByteArray TWPRTFTextIo::Rtf() const {
  return ::WriteRtf(*Doc);
}

void TWPRTFTextIo::SetRtf(const QByteArray& rtf) {
  ReadRtf(rtf, *Doc);
}

void TWPRTFTextIo::WriteRtf(QIODevice& device) const {
  device.write(Rtf());
}

QString TWPRTFTextIo::PlainText() const {
  QString text = Doc->toPlainText();
  // The reader stores a manual line break (\line) as U+2028; here it is turned into a newline.
  text.replace(QChar(0x2028), QLatin1Char('\n'));
  return text;
}

// Renderer

TWPRichText::TWPRichText(QObject* parent)
    : QObject(parent), Doc(std::make_unique<QTextDocument>()) {
  PrepareRichDocument(*Doc);
}

TWPRichText::~TWPRichText() = default;

void TWPRichText::SetDocument(const QTextDocument& source) {
  // The same unchanged document again (a label printed in every position of
  // a sheet) keeps the copy and its layout.
  if (FSource == &source && FSourceRevision == source.revision()) return;
  // The page size belongs to the renderer, not to the source, so it is kept across the
  // replacement.
  const QSizeF page = Doc->pageSize();
  Doc.reset(source.clone());
  PrepareRichDocument(*Doc);
  Doc->setPageSize(page);
  // PrepareRichDocument turns wrapping on, so the renderer's own wrap setting is applied again.
  ApplyWordWrap();
  // If the source is deleted the QPointer turns null, so the next call copies again.
  FSource = const_cast<QTextDocument*>(&source);
  FSourceRevision = source.revision();
}

void TWPRichText::SetPageSize(int widthTwips, int heightTwips) {
  // Sizes below 1 twip become 1, so the page always has an area.
  const QSizeF page(qMax(1, widthTwips), qMax(1, heightTwips));
  if (Doc->pageSize() != page) Doc->setPageSize(page); // any change lays out anew
}

void TWPRichText::SetWordWrap(bool on) {
  if (on == FWordWrap) return;
  FWordWrap = on;
  ApplyWordWrap();
}

void TWPRichText::ApplyWordWrap() {
  QTextOption option = Doc->defaultTextOption();
  option.setWrapMode(FWordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  Doc->setDefaultTextOption(option);
}

void TWPRichText::PaintPage(QPainter& painter, const QRect& rect, double pixelsPerInch) {
  // Converts twips to pixels. At zoom 100 and 96 pixels per inch the factor is 96 / 1440, so one
  // inch of page paints as 96 pixels; zoom 200 doubles it.
  const double factor = FZoom / 100.0 * pixelsPerInch / TwipsPerInch;
  const QSizeF page = Doc->pageSize();
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  painter.translate(rect.topLeft());
  painter.scale(factor, factor);
  QAbstractTextDocumentLayout::PaintContext context;
  // This clip is set after scaling, so it is in page twips; the document is drawn only within the
  // page.
  context.clip = QRectF(QPointF(0, 0), page);
  // Text without its own colour is drawn black, whatever the application's palette.
  context.palette.setColor(QPalette::Text, Qt::black);
  painter.setClipRect(context.clip, Qt::IntersectClip);
  Doc->documentLayout()->draw(&painter, context);
  // Restores the caller's clip and transform.
  painter.restore();
}

QStringList TWPRichText::LaidOutLines() {
  QStringList lines;
  const double pageHeight = Doc->pageSize().height();
  Doc->documentLayout()->documentSize(); // lays the document out
  for (QTextBlock b = Doc->begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    const QRectF blockRect = Doc->documentLayout()->blockBoundingRect(b);
    // Blocks that start at or below the page's bottom belong to later pages. A block that starts
    // on the page lists all its lines. With no positive page height, every block is listed.
    if (pageHeight > 0 && blockRect.top() >= pageHeight) break;
    // layout is checked because a block may have none.
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines << b.text().mid(line.textStart(), line.textLength());
    }
  }
  return lines;
}

TWPRichText* FindMasterRichText(QObject* owner) {
  // Walks the parent chain; objects that are not widgets, and widgets that are not windows, are
  // passed over.
  for (QObject* o = owner; o; o = o->parent()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isWindow()) continue;
    // Only the window's direct children are searched, and the name test ignores case.
    for (TWPRichText* r : w->findChildren<TWPRichText*>(Qt::FindDirectChildrenOnly))
      if (r->objectName().toUpper() == QLatin1String("MASTERWPRICHTEXT")) return r;
    // The search stops at the first window, whether or not a renderer was found there.
    break;
  }
  // Without a QGuiApplication, for instance under a plain QCoreApplication, nothing is created and
  // null is returned.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  // Created once and owned by the application object. The QPointer lets a deleted renderer be made
  // again on the next call.
  static QPointer<TWPRichText> shared;
  if (!shared) {
    shared = new TWPRichText(QCoreApplication::instance());
    shared->setObjectName(QStringLiteral("MasterWPRichText"));
  }
  return shared;
}
