/*
 * Lists symbol fonts and picture fonts, and shows the 224 characters with codes 32 to 255 of the
 * chosen font in a 15-column table. Choosing a font in the combo refills every cell through
 * SetSymbolFont. A cell's position gives its character code: index 0 is code 32 and index 223 is
 * code 255. After OK, the caller reads SymbolFontName and SelectedSymbol.
 */
#include "objects/text/gstpropGetSym.h"

#include "objects/DialogParts.h"
#include "objects/GFont.h"
#include "objects/text/SymbolFonts.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

QStringList TSuperTextGetSymbol::SymbolFontNames() {
  QStringList names = QFontDatabase::families(QFontDatabase::Symbol);
  // The picture fonts that designs name are offered too: when they are not
  // installed they draw through their stand-ins.
  for (const char* name : {"Wingdings", "Wingdings 2", "Wingdings 3", "Webdings", "Symbol"}) {
    const QString n = QString::fromLatin1(name);
    if (!names.contains(n, Qt::CaseInsensitive)) names << n;
  }
  // A name that is not smoothly scalable stays in the list only when NeedsSymbolStandIn accepts
  // it.
  names.removeIf([](const QString& n) {
    return !QFontDatabase::isSmoothlyScalable(n) && !NeedsSymbolStandIn(n);
  });
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return names;
}

TSuperTextGetSymbol::TSuperTextGetSymbol(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SuperTextGetSymbol"));
  setWindowTitle(QStringLiteral("Symbol Selector"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  SetHourglassCursor();

  SymbolSets = new QComboBox;
  SymbolSets->setObjectName(QStringLiteral("SymbolSets"));
  SymbolSets->setToolTip(QStringLiteral("Select a symbol font set"));
  // 224 / 15 gives 14 full rows, and one more row holds the last 14 characters. The table
  // therefore has 15 rows, and its bottom-right cell (index 224) has no item.
  SymbolList = new QTableWidget(CellCount / Columns + 1, Columns);
  SymbolList->setObjectName(QStringLiteral("SymbolList"));
  SymbolList->horizontalHeader()->hide();
  SymbolList->verticalHeader()->hide();
  SymbolList->verticalHeader()->setDefaultSectionSize(CellHeight);
  SymbolList->horizontalHeader()->setDefaultSectionSize(CellHeight + 4);
  SymbolList->setSelectionMode(QAbstractItemView::SingleSelection);
  SymbolList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Each column is CellHeight + 4 = 30 pixels wide, so the minimum width of 15 * 30 + 24 = 474
  // fits every column. The minimum height shows eight 26-pixel rows.
  SymbolList->setMinimumSize(Columns * (CellHeight + 4) + 24, 8 * CellHeight);
  for (int i = 0; i < CellCount; ++i) {
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    SymbolList->setItem(i / Columns, i % Columns, item);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SymbolSets);
  layout->addWidget(SymbolList, 1);
  layout->addLayout(CreateOkCancelRow(*this, OKButton, Cancelbutton));
  OKButton->setToolTip(QStringLiteral("Copy the selected symbol to the label"));

  connect(SymbolSets, &QComboBox::currentTextChanged, this, &TSuperTextGetSymbol::SetSymbolFont);
  connect(SymbolList, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    // A double click on the empty bottom-right cell does not close the dialog.
    if (row * Columns + column < CellCount) accept();
  });
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  const QStringList fonts = SymbolFontNames();
  FHasFonts = !fonts.isEmpty();
  // The grid is filled before the combo has items, so it holds characters even when no font is
  // found. Adding the first item then makes it current, which refills the grid with that font.
  SetSymbolFont(QStringLiteral("Wingdings"));
  SymbolSets->addItems(fonts);
  int first = 0;
  // The default is the first family whose upper-cased name contains WINGDING; if none matches, it
  // is the first family in the sorted list.
  for (int i = 0; i < fonts.size(); ++i)
    if (fonts[i].toUpper().contains(QLatin1String("WINGDING"))) {
      first = i;
      break;
    }
  if (FHasFonts) SymbolSets->setCurrentIndex(first);
  // Preselects the top-left cell, code 32, so OK without a click still returns a character.
  SetSelectedIndex(0);
  SetDefaultCursor();
  if (!FHasFonts) ShowInformation(QStringLiteral("No Symbol fonts installed"));
  CenterForm(this);
}

void TSuperTextGetSymbol::SetSymbolFont(const QString& name) {
  FFontName = name;
  TGFont f;
  f.Name = name;
  f.Height = -24;
  SymbolList->setFont(SymbolDrawingFont(f.QtFont(24)));
  for (int i = 0; i < CellCount; ++i)
    SymbolList->item(i / Columns, i % Columns)
        ->setText(SymbolDrawingText(name, QString(SymbolCharOf(i + 32))));
}

int TSuperTextGetSymbol::SelectedIndex() const {
  const int i = SymbolList->currentRow() * Columns + SymbolList->currentColumn();
  // For row 2, column 3 the index is 2 * 15 + 3 = 33, which is character code 65. No current cell,
  // or the empty last cell, gives -1.
  return SymbolList->currentRow() < 0 || i >= CellCount ? -1 : i;
}

void TSuperTextGetSymbol::SetSelectedIndex(int index) {
  if (index < 0 || index >= CellCount) return;
  SymbolList->setCurrentCell(index / Columns, index % Columns);
}

QChar TSuperTextGetSymbol::SelectedSymbol() const {
  const int i = SelectedIndex();
  // With nothing selected, code 32 is returned.
  return SymbolCharOf(i < 0 ? 32 : i + 32);
}
