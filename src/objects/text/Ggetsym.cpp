/*
 * Builds a symbol picker. TSymbolGrid shows characters 32 to 255 of a font as 224 list cells that
 * fill each column top to bottom, and TGetSymbol wraps it with a font button. The grid's column
 * count follows its font size and is set when the dialog is shown. The font button changes the
 * selected-character font and the grid's face, colour and style, but never the grid's size.
 */
#include "objects/text/Ggetsym.h"

#include "objects/text/Ggettext.h"
#include "objects/text/SymbolFonts.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSymbolGrid::TSymbolGrid(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("SymbolList"));
  setViewMode(QListView::ListMode);
  setFlow(QListView::TopToBottom); // cells fill a column, then the next
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  FGridFont.Name = QStringLiteral("Wingdings");
  FGridFont.SetSize(20);
  // The cells are created once here; UpdateCells only retexts and resizes them, so item(i) exists
  // for every i below CellCount.
  for (int i = 0; i < CellCount; ++i) {
    auto* item = new QListWidgetItem(this);
    item->setTextAlignment(Qt::AlignCenter);
  }
  UpdateCells();
}

void TSymbolGrid::SetGridFont(const TGFont& font) {
  FGridFont = font;
  UpdateCells();
}

void TSymbolGrid::SetColumns(int columns) {
  // At least 1, because UpdateCells divides the viewport width by it.
  FColumns = qMax(1, columns);
  UpdateCells();
}

void TSymbolGrid::SetSelectedIndex(int index) {
  // Any index outside 0 to 223, such as -1, clears the current row and the selection.
  if (index < 0 || index >= CellCount) {
    setCurrentRow(-1);
    clearSelection();
    return;
  }
  setCurrentRow(index);
  scrollToItem(item(index));
}

void TSymbolGrid::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  // Cell widths depend on the viewport width, so they are recomputed on every resize.
  UpdateCells();
}

void TSymbolGrid::UpdateCells() {
  const QFont font = SymbolDrawingFont(FGridFont.QtFont(FGridFont.PixelSize()));
  setFont(font);
  for (int i = 0; i < CellCount; ++i)
    item(i)->setText(SymbolDrawingText(FGridFont.Name, QString(SymbolCharOf(i + 32))));
  // A 400-pixel viewport with 10 columns gives 40-pixel cells; 8 pixels is the floor for narrow
  // views.
  const int w = qMax(8, viewport()->width() / FColumns);
  setGridSize(QSize(w, CellHeight));
  for (int i = 0; i < CellCount; ++i)
    item(i)->setSizeHint(QSize(w, CellHeight));
}

TGetSymbol::TGetSymbol(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GetSymbol"));
  setWindowTitle(QStringLiteral("Symbol Selector"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SelectedChar = new QLabel(this);
  SelectedChar->setObjectName(QStringLiteral("SelectedChar"));
  // Never shown; it only holds the font chosen for the symbol.
  SelectedChar->hide();
  SymbolList = new TSymbolGrid;
  SymbolList->setMinimumSize(420, 300);
  Fontbutton = new QPushButton;
  Fontbutton->setObjectName(QStringLiteral("Fontbutton"));
  connect(Fontbutton, &QPushButton::clicked, this, &TGetSymbol::FontbuttonClick);
  auto* fontLabel = new QLabel(QStringLiteral("&Font"));
  fontLabel->setBuddy(Fontbutton);
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(fontLabel);
  fontRow->addWidget(Fontbutton, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SymbolList, 1);
  layout->addLayout(fontRow);
  layout->addWidget(CreateObjectDialogButtons(*this, HelpTopic::SymbolSelector));
  UpdateFontCaption();
  CenterForm(this);
}

int TGetSymbol::ColumnsForSize(int points) {
  // Bigger fonts get fewer columns: 20 pt gives 10, 72 pt gives 2, and sizes below 6 or above 72
  // fall back to 1.
  if (points >= 6 && points <= 10) return 14;
  if (points >= 11 && points <= 20) return 10;
  if (points >= 21 && points <= 30) return 8;
  if (points >= 31 && points <= 40) return 6;
  if (points >= 41 && points <= 50) return 4;
  if (points >= 51 && points <= 60) return 3;
  if (points >= 61 && points <= 72) return 2;
  return 1;
}

QString TGetSymbol::FontCaption(const TGFont& f) {
  // Name and separator are cut to 33 characters, then size and style follow, e.g. "Name, 12pt Bold
  // ".
  QString caption = (f.Name + QStringLiteral(", ")).left(33);
  caption += QString::number(f.Size()) + QStringLiteral("pt ");
  // Italic wins over bold, so a bold italic font is captioned "Italic" only.
  if (f.Style.testFlag(TFontStyle::fsItalic))
    caption += QStringLiteral("Italic ");
  else if (f.Style.testFlag(TFontStyle::fsBold))
    caption += QStringLiteral("Bold ");
  return caption;
}

void TGetSymbol::SetSelectedCharFont(const TGFont& font) {
  FSelectedCharFont = font;
  SelectedChar->setFont(font.ToQFont());
}

void TGetSymbol::UpdateColumns() {
  SymbolList->SetColumns(ColumnsForSize(SymbolList->GridFont().Size()));
}

void TGetSymbol::UpdateFontCaption() {
  Fontbutton->setText(FontCaption(SymbolList->GridFont()));
}

void TGetSymbol::FontbuttonClick() {
  if (const auto chosen = Dialogs().ChooseFont(FSelectedCharFont.ToQFont())) {
    TGFont f = FSelectedCharFont;
    f.AssignQFont(*chosen);
    SetSelectedCharFont(f);
    // The grid takes face and style, not the size: its cells stay as they are.
    TGFont grid = SymbolList->GridFont();
    grid.Name = f.Name;
    grid.Color = f.Color;
    grid.Style = f.Style;
    SymbolList->SetGridFont(grid);
  }
  // Runs after a cancel as well, when it rewrites the same caption.
  UpdateFontCaption();
}

void TGetSymbol::showEvent(QShowEvent* event) {
  // Done here rather than in the constructor so the column count follows the grid font as it is
  // when the dialog appears.
  UpdateColumns();
  QDialog::showEvent(event);
}
