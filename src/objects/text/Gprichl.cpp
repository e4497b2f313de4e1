/*
 * Rich-text label that holds a formatted document, stored as RTF, and draws it through a renderer
 * found by FindMasterRichText from its owner or parent. Paint and PrintTo both go through
 * DrawRichText, which hands the renderer the page size in twips, the zoom and the background. When
 * merging is active and the text holds fields, a merged copy is built in FMerged on every draw.
 * Editing opens a dialog sized to the object at its unzoomed size. Outside loading, building the
 * object menu throws when no renderer can be found.
 */
#include "objects/text/Gprichl.h"

#include "design/MergeFields.h"
#include "design/PenBrush.h"
#include "document/Published.h"
#include "objects/text/Gprichle.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "richtext/WPRichEdit.h"

#include <QBuffer>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <vector>

TGPRichBaseLabel::TGPRichBaseLabel(QObject* owner) : TGGraphicControl(owner) {
  // The default size is 190 by 33 pixels.
  resize(190, 33);
  // A double click on the only selected label opens the editor.
  OnEditAction = [this](QObject*) { EditRichText(); };
}

TGPRichBaseLabel::~TGPRichBaseLabel() = default;

const TPublishedClass& TGPRichBaseLabel::StaticClass() {
  using T = TGPRichBaseLabel;
  static const TPublishedClass C =
      TClassBuilder<T>("TGPRichBaseLabel", &TGGraphicControl::StaticClass())
          // The document as RTF followed by four zero bytes, only when it
          // holds text.
          .Data(
              "RTFText", [](T& t) { return !t.RTFText().IsEmpty(); },
              [](T& t, QIODevice& d) {
                t.RTFText().WriteRtf(d);
                d.write(QByteArray(4, '\0'));
              },
              [](T& t, const QByteArray& block) {
                // All trailing zero bytes are stripped, so the four written after the RTF are
                // removed, and so is any other count.
                qsizetype n = block.size();
                while (n > 0 && block.at(n - 1) == '\0')
                  --n;
                TWPRTFTextIo text;
                text.SetRtf(block.left(n));
                t.SetRTFText(text);
              })
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle)
          .Boolean("Transparent", &T::Transparent, &T::SetTransparent)
          .Color("BGColor", &T::BGColor, &T::SetBGColor)
          .OnLoaded([](T& t) {
            t.EndLoading();
            // The renderer is looked up once loading has ended; the pointer is cached and the
            // result is not used here.
            t.Renderer();
            t.update();
          })
          .Build();
  return C;
}

void TGPRichBaseLabel::SetRTFText(const TWPRTFTextIo& value) {
  SetRTFText(value.Document());
}

void TGPRichBaseLabel::SetRTFText(const QTextDocument& value) {
  // There is no equality check, so every call repaints and, outside loading, sends a change
  // notice.
  FRTFText.Assign(value);
  update();
  if (!Loading()) NotifyChanged();
}

void TGPRichBaseLabel::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  update();
  if (!Loading()) NotifyChanged();
}

void TGPRichBaseLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  // This sends no change notice; TransparentClick and BackgroundColorClick send it.
  update();
}

void TGPRichBaseLabel::SetBGColor(qint32 value) {
  if (value == FBGColor) return;
  FBGColor = value;
  update();
  if (!Loading()) NotifyChanged();
}

const QTextDocument& TGPRichBaseLabel::DrawingDocument() const {
  const QTextDocument& source = FRTFText.Document();
  // Without active merging or fields in the plain text, the stored document is drawn directly.
  if (!MergeActive() || !HasMergeFields(source.toPlainText())) return source;
  // FMerged is created once and refilled on each call.
  if (!FMerged) FMerged = std::make_unique<QTextDocument>();
  FMerged->setDefaultFont(source.defaultFont());
  QTextCursor all(FMerged.get());
  all.select(QTextCursor::Document);
  // Selecting the whole document first makes the insertion replace the previous merged content
  // with a copy of the source.
  all.insertFragment(QTextDocumentFragment(&source));
  // Fields typed in the editor are runs of one format: each run holding one
  // is replaced by its merged text, from the end so positions stay valid.
  struct TRun {
    int Position, Length;
    QString Text;
    QTextCharFormat Format;
  };
  std::vector<TRun> runs;
  for (QTextBlock b = FMerged->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.isValid() && f.text().contains(QLatin1String("${")))
        runs.push_back({f.position(), f.length(), f.text(), f.charFormat()});
    }
  for (auto r = runs.rbegin(); r != runs.rend(); ++r) {
    QTextCursor c(FMerged.get());
    c.setPosition(r->Position);
    c.setPosition(r->Position + r->Length, QTextCursor::KeepAnchor);
    // The merged text keeps the character format of the run it replaces.
    c.insertText(MergeText(r->Text), r->Format);
  }
  return *FMerged;
}

TWPRichText* TGPRichBaseLabel::Renderer() {
  // A null result is not cached, so the lookup is repeated until a renderer is found.
  if (!FRenderer) FRenderer = FindMasterRichText(Owner() ? Owner() : parent());
  return FRenderer;
}

QSize TGPRichBaseLabel::PageTwips() const {
  const double z = Scale(), S = ScreenPixelsPerInch();
  // Pixels are divided by the zoom and the pixels per inch to get unzoomed inches, then converted
  // to twips and truncated. Example: 190 pixels at zoom 1 and 96 pixels per inch is 2850 twips if
  // TwipsPerInch is 1440.
  return QSize(int(width() / z / S * TwipsPerInch), int(height() / z / S * TwipsPerInch));
}

void TGPRichBaseLabel::DrawRichText(QPainter& p) {
  TWPRichText* renderer = Renderer();
  if (!renderer) return;
  const int W = width(), H = height();
  p.save();
  p.setPen(Qt::black);
  // A transparent label gets no fill, and the renderer's page colour is white.
  if (FTransparent) {
    renderer->SetPageColor(Qt::white);
  } else {
    p.fillRect(QRect(0, 0, W, H), ColorFromValue(FBGColor));
    renderer->SetPageColor(ColorFromValue(FBGColor));
  }
  renderer->SetDocument(DrawingDocument());
  // The zoom is passed as a truncated percentage: 1.5 becomes 150.
  renderer->SetZoom(int(Scale() * 100));
  const QSize page = PageTwips();
  renderer->SetPageSize(page.width(), page.height());
  renderer->SetWordWrap(true);
  renderer->PaintPage(p, QRect(0, 0, W, H), ScreenPixelsPerInch());
  if (FBorderStyle == TBorderStyle::bsSingle) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    // The rectangle ends at W - 1 and H - 1, so the one-pixel border stays inside the object.
    p.drawRect(QRect(0, 0, W - 1, H - 1));
  }
  p.restore();
}

void TGPRichBaseLabel::Paint(QPainter& p) {
  DrawRichText(p);
  // Selection markers are drawn after the text so they appear on top; printing leaves them out.
  DrawSelectionMarkers(p);
}

void TGPRichBaseLabel::PrintTo(TBaseReport& report, double x, double y) {
  const double P = ScreenPixelsPerInch();
  report.StretchDraw(x + Left() / P, y + Top() / P, x + (Left() + Width()) / P,
                     y + (Top() + Height()) / P, QRectF(0, 0, width(), height()),
                     [this](QPainter& p) { DrawRichText(p); });
}

bool TGPRichBaseLabel::EditRichText() {
  SetHourglassCursor();
  TRichTextLabelEditor editor(MainForm());
  TWPRichEdit* control = editor.WPRichText1;
  control->SetDocument(FRTFText.Document());
  const double z = Scale(), S = ScreenPixelsPerInch();
  // The unzoomed pixel size is rounded half to even here, whereas PageTwips truncates.
  const int a = RoundHalfEven(width() / z), b = RoundHalfEven(height() / z);
  if (!FTransparent) {
    editor.WPPanel->setPalette(QPalette(ColorFromValue(FBGColor)));
    control->SetPageColor(ColorFromValue(FBGColor));
  }
  // The panel is one pixel larger than the object in each direction.
  editor.WPPanel->resize(width() + 1, height() + 1);
  control->SetPageSize(int(a / S * TwipsPerInch), int(b / S * TwipsPerInch));
  control->SetZoom(RoundHalfEven(z * 100));
  // The cursor is restored before the modal dialog opens. The return value reports whether the
  // edit was accepted.
  SetDefaultCursor();
  const bool ok = ExecuteDialog(editor) == QDialog::Accepted;
  if (ok) {
    SetRTFText(control->Document());
    update();
  }
  return ok;
}

void TGPRichBaseLabel::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  // While loading the check is skipped, so a menu can be built before a renderer exists.
  if (!Loading() && !Renderer())
    throw ENoMasterWPRich(QStringLiteral("No master rich text object found"));
  QMenu* m = ObjectMenu();
  m->addSeparator();
  TransparentItem = m->addAction(QStringLiteral("Transparent"));
  TransparentItem->setCheckable(true);
  connect(TransparentItem, &QAction::triggered, this, &TGPRichBaseLabel::TransparentClick);
  connect(m->addAction(QStringLiteral("Background Color")), &QAction::triggered, this,
          &TGPRichBaseLabel::BackgroundColorClick);
  BorderItem = m->addAction(QStringLiteral("Border"));
  BorderItem->setCheckable(true);
  BorderItem->setChecked(FBorderStyle == TBorderStyle::bsSingle);
  connect(BorderItem, &QAction::triggered, this, &TGPRichBaseLabel::BorderClick);
  connect(m->addAction(QStringLiteral("Edit")), &QAction::triggered, this,
          [this] { EditRichText(); });
  // Check marks are refreshed each time the menu opens.
  connect(m, &QMenu::aboutToShow, this, &TGPRichBaseLabel::UpdateObjectMenu);
}

void TGPRichBaseLabel::UpdateObjectMenu() {
  if (TransparentItem) TransparentItem->setChecked(FTransparent);
  if (BorderItem) BorderItem->setChecked(FBorderStyle == TBorderStyle::bsSingle);
}

void TGPRichBaseLabel::TransparentClick() {
  SetTransparent(!FTransparent);
  NotifyChanged();
}

void TGPRichBaseLabel::BackgroundColorClick() {
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FBGColor))) {
    SetBGColor(ValueFromColor(*c));
    NotifyChanged();
    // Choosing a colour also turns transparency off, so the colour is shown.
    SetTransparent(false);
    update();
  }
}

void TGPRichBaseLabel::BorderClick() {
  using enum TBorderStyle;
  // SetBorderStyle sends its own change notice when not loading.
  SetBorderStyle(FBorderStyle == bsSingle ? bsNone : bsSingle);
}
