#pragma once

// The rich text engine's document and renderer: documents laid out in twips,
// RTF in and out, and painting a page at a zoom.

#include "platform/Errors.h"

#include <QColor>
#include <QObject>
#include <QPaintDevice>
#include <QPointer>
#include <QSizeF>
#include <QTextDocument>
#include <memory>

class QIODevice;
class QPainter;

constexpr int TwipsPerInch = 1440;

// The device rich text documents are laid out for: 1440 dots per inch, so
// that a layout unit is a twip. Layouts measured in twips with design metrics
// are the same at every zoom, on screen and on paper alike.
QPaintDevice* TwipsDevice();

// Qt keeps paragraph spacing and tab stops in units of its default
// resolution and scales them to the layout device, while indents are taken in
// device units (twips here): twips of spacing in one such unit.
double TwipsPerSpacingUnit();

// Makes a document one of the engine's: laid out in twips with design
// metrics, no document margin, tabs every half inch, Arial 12 points by
// default.
void PrepareRichDocument(QTextDocument& document);

// The engine's document: the content of a rich text label.
class TWPRTFTextIo {
public:
  TWPRTFTextIo();
  TWPRTFTextIo(const TWPRTFTextIo& other);
  TWPRTFTextIo& operator=(const TWPRTFTextIo& other);
  ~TWPRTFTextIo();

  QTextDocument& Document() { return *Doc; }
  const QTextDocument& Document() const { return *Doc; }
  // Copies another document's content.
  void Assign(const QTextDocument& source);
  void Assign(const TWPRTFTextIo& source) { Assign(source.Document()); }
  // No text in it.
  bool IsEmpty() const;
  // Writes the content as RTF / replaces it with RTF read from bytes.
  QByteArray Rtf() const;
  void SetRtf(const QByteArray& rtf);
  void WriteRtf(QIODevice& device) const;
  // The text without formatting, paragraphs separated by "\n".
  QString PlainText() const;

private:
  std::unique_ptr<QTextDocument> Doc;
};

// A label that cannot find the renderer it paints through.
class ENoMasterWPRich : public EQXError {
public:
  using EQXError::EQXError;
};

// The renderer: takes a copy of a document, lays it out on a page given in
// twips with no margins and paints the first page at a zoom.
class TWPRichText : public QObject {
  Q_OBJECT
public:
  explicit TWPRichText(QObject* parent = nullptr);
  ~TWPRichText() override;

  // Takes a copy of the document.
  void SetDocument(const QTextDocument& source);
  QTextDocument& Document() { return *Doc; }
  QColor PageColor() const { return FPageColor; }
  void SetPageColor(const QColor& color) { FPageColor = color; }
  int Zoom() const { return FZoom; }
  void SetZoom(int percent) { FZoom = qMax(1, percent); }
  // Page size in twips; all margins are 0.
  void SetPageSize(int widthTwips, int heightTwips);
  QSizeF PageSize() const { return Doc->pageSize(); }
  void SetWordWrap(bool on);
  // Paints the first page with its top-left corner at the rectangle's, the
  // page's twips scaled by zoom and pixels per inch; the page is clipped to
  // the rectangle. Does not fill the background.
  void PaintPage(QPainter& painter, const QRect& rect, double pixelsPerInch);

  // The lines of the first page as laid out: the text of each line, in order.
  QStringList LaidOutLines();

private:
  void ApplyWordWrap();

  std::unique_ptr<QTextDocument> Doc;
  QPointer<QTextDocument> FSource; // the document copied last
  int FSourceRevision = -1;
  QColor FPageColor = Qt::white;
  int FZoom = 100;
  bool FWordWrap = true;
};

// The renderer the rich text labels of a form paint through: the form's own
// renderer whose name, upper-cased, is "MASTERWPRICHTEXT", found by walking
// from owner up the chain of owners to the first window; without one, the
// program's shared renderer (which needs a running GUI application). Nothing
// when neither exists.
TWPRichText* FindMasterRichText(QObject* owner);
