#pragma once

// Rich text label: a block of text with mixed fonts, sizes, colours and
// paragraph alignments, painted and edited through the rich text engine.

#include "design/GGraphc.h"
#include "objects/text/Gpbasel.h" // TBorderStyle
#include "richtext/WPRichText.h"

#include <QPointer>
#include <memory>

// Prints like the text label: its one drawing routine is replayed onto the
// page, so the text stays text in a PDF.
class TGPRichBaseLabel : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGPRichBaseLabel(QObject* owner = nullptr);
  ~TGPRichBaseLabel() override;
  static const TPublishedClass& StaticClass();

  // The content. Setting copies the document, repaints and notifies.
  const TWPRTFTextIo& RTFText() const { return FRTFText; }
  void SetRTFText(const TWPRTFTextIo& value);
  void SetRTFText(const QTextDocument& value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  qint32 BGColor() const { return FBGColor; }
  void SetBGColor(qint32 value);

  // The document the label shows and prints: every drawing takes its text
  // from here. While a merge row is current, a copy with the row's fields
  // filled in, run by run in each run's format.
  virtual const QTextDocument& DrawingDocument() const;

  // The renderer the label paints through (nothing when there is none).
  TWPRichText* Renderer();
  // Page of the renderer: the label's size at zoom 1, in twips.
  QSize PageTwips() const;
  // Background, text and border in the object's own pixels.
  void DrawRichText(QPainter& painter);
  void Paint(QPainter& painter) override;
  void PrintTo(TBaseReport& report, double x, double y) override;

  // The editor; on OK the label takes the edited document. Returns whether
  // the document was taken.
  bool EditRichText();
  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;
  void TransparentClick();
  void BackgroundColorClick();
  void BorderClick();

  QAction* TransparentItem = nullptr;
  QAction* BorderItem = nullptr;

private:
  TWPRTFTextIo FRTFText;
  TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
  bool FTransparent = true;
  qint32 FBGColor = 0xFFFFFF;
  QPointer<TWPRichText> FRenderer;
  // The merged copy, kept so the renderer sees one document whose revision
  // changes with every row.
  mutable std::unique_ptr<QTextDocument> FMerged;
};
