#pragma once

// The "Symbol Selector" dialog: a grid of the 224 characters (codes 32 to
// 255) of a picture font, and the font button.

#include "objects/GFont.h"

#include <QDialog>
#include <QListWidget>

class QLabel;
class QPushButton;

// The grid of character cells, drawn in its own font (through the picture
// font stand-in where needed).
class TSymbolGrid : public QListWidget {
  Q_OBJECT
public:
  explicit TSymbolGrid(QWidget* parent = nullptr);

  static constexpr int CellCount = 224;
  static constexpr int CellHeight = 30;

  const TGFont& GridFont() const { return FGridFont; }
  void SetGridFont(const TGFont& font);
  int Columns() const { return FColumns; }
  void SetColumns(int columns);
  // Cell index 0 to 223, or -1 when no cell is selected.
  int SelectedIndex() const { return currentRow(); }
  void SetSelectedIndex(int index);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void UpdateCells();
  TGFont FGridFont;
  int FColumns = 1;
};

class TGetSymbol : public QDialog {
  Q_OBJECT
public:
  explicit TGetSymbol(QWidget* parent = nullptr);

  // Columns of the grid for a grid font size in points.
  static int ColumnsForSize(int points);
  // The font button's caption for the grid's font.
  static QString FontCaption(const TGFont& gridFont);

  // The font the symbol will have (SelectedChar's font).
  const TGFont& SelectedCharFont() const { return FSelectedCharFont; }
  void SetSelectedCharFont(const TGFont& font);
  // Sets the grid's columns from its font size (done when the dialog shows).
  void UpdateColumns();
  void UpdateFontCaption();
  void FontbuttonClick();

  QLabel* SelectedChar = nullptr; // hidden; carries the chosen font
  TSymbolGrid* SymbolList = nullptr;
  QPushButton* Fontbutton = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TGFont FSelectedCharFont;
};
