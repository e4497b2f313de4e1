#pragma once

// Multi-line label base: lines of text in one font, aligned and optionally
// word-wrapped to the object's width; always see-through.

#include "design/GGraphc.h"
#include "objects/GFont.h"
#include "objects/text/Gpbasel.h"

#include <QStringList>

class TGMultiLineBaseLabel : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGMultiLineBaseLabel(QObject* owner = nullptr);
  ~TGMultiLineBaseLabel() override;
  static const TPublishedClass& StaticClass();

  const QStringList& Items() const { return FItems; }
  // Copies the lines and repaints.
  void SetItems(const QStringList& value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value) { FAutoSize = value; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  const TGFont& Font() const { return FFont; }
  TGFont* FontObject() { return &FFont; }
  void SetFont(const TGFont& value);
  bool ParentFont() const { return FParentFont; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);

  // The lines after word wrapping, as drawn (filled only while WordWrap is
  // on).
  const QStringList& WrappedLines() const { return FWrappedLines; }
  // The font the lines are measured and drawn in at the current zoom; a
  // picture font that is not installed is drawn through its stand-in.
  QFont CanvasFont() const;
  // Items as drawn: for a stand-in picture font, its pictures.
  QStringList DrawingItems() const;
  // Height of one line in the canvas font.
  int LineHeight() const;

  // Breaks Items into lines no wider than the object (WordWrap only).
  virtual void WrapLines();
  // The lines as drawn: the wrapped lines or Items, with the "<blank>"
  // placeholder when there is nothing to see.
  QStringList DrawnLines() const;
  // Draws the lines in the object's own pixel coordinates.
  void DrawLines(QPainter& painter);
  // Height to the lines; width grows to the widest line, never shrinks.
  void FitToLines();

  void Paint(QPainter& painter) override;
  void PrintTo(TBaseReport& report, double x, double y) override;
  void CheckBoundsChanged() override;
  void ApplyFont(const QFont& font) override;
  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;

  // Menu commands.
  void FontClick();
  void AlignmentClick(TAlignment value);

  QAction* AlignmentItems[3] = {}; // by TAlignment

  // Greedy word wrap of text (one line, no line ends) to width pixels in fm:
  // breaks after blanks, and inside a word only when the word alone is wider
  // than the width. Every line keeps at least one character.
  static QStringList WrapText(const QString& text, const QFontMetrics& fm, int width);

private:
  QStringList FItems;
  bool FAutoSize = false;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TGFont FFont;
  bool FParentFont = false;
  bool FWordWrap = false;
  QStringList FWrappedLines;
};
