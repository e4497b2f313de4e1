#pragma once

// The SuperText's "Symbol Selector": the symbol fonts and a grid of the 224
// characters (codes 32 to 255) of the chosen one.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTableWidget;

class TSuperTextGetSymbol : public QDialog {
  Q_OBJECT
public:
  // Fills the font list; with no symbol font it says so and is done (exec
  // it not).
  explicit TSuperTextGetSymbol(QWidget* parent = nullptr);

  static constexpr int Columns = 15;
  static constexpr int CellCount = 224;
  static constexpr int CellHeight = 26;

  // The installed symbol fonts, sorted: fonts that report the symbol writing
  // system, and the picture fonts drawn through their stand-ins.
  static QStringList SymbolFontNames();

  bool HasSymbolFonts() const { return FHasFonts; }
  // The grid's font and the character of the selected cell as a label's
  // text holds it.
  QString SymbolFontName() const { return FFontName; }
  QChar SelectedSymbol() const;
  int SelectedIndex() const; // 0 to 223, or -1
  void SetSelectedIndex(int index);
  void SetSymbolFont(const QString& name);

  QComboBox* SymbolSets = nullptr;
  QTableWidget* SymbolList = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* Cancelbutton = nullptr;

private:
  QString FFontName;
  bool FHasFonts = false;
};
