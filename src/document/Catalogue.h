#pragma once

#include "document/Layout.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QIODevice;

// The template catalogue: at most 300 layouts of commercial label stock, in
// "QXTPL.dat" (a list of layout value groups in the component stream's
// encoding). Slot i holds record i + 1; unused slots have an empty name.
constexpr int CatalogueSlots = 300;
using TCatalogue = std::array<TLabelLayout, CatalogueSlots>;

QString CatalogueFileName(); // "QXTPL.dat"
// Stock of desktop label printers (die-cut labels and rolls, one label per
// page), in a second catalogue file of the same format with slots of its own.
QString LabelPrinterCatalogueFileName(); // "QXLBLPRN.dat"

// Reads the catalogue file into the slots; a missing file leaves them empty.
// Reading stops after the last slot: records beyond it are not read. Returns
// the number of records read. Stream errors raise their messages.
int FillArray(const QString& fileName, TCatalogue& catalogue);
// The same from an open device.
int ReadCatalogue(QIODevice& device, TCatalogue& catalogue);

// Writes a catalogue (at most CatalogueSlots records).
void WriteCatalogue(QIODevice& device, const std::vector<TLabelLayout>& records);

// The label-stock table (data/label-stock.csv): CSV with a header row and 17
// columns: maker, product, kind of product, printer, paper, shape, label
// height and width, across, down, top and left margin, horizontal and
// vertical pitch, page width and height (lengths in inches), and the product
// whose sheet the row describes (products sold on one sheet name the same
// one; the catalogue does not use it).
constexpr int StockTableColumns = 17;

// Turns the label-stock table into catalogue records. Rows that cannot be
// used (unreadable numbers, labels that overlap or do not fit on the page)
// are left out and described in rejected.
std::vector<TLabelLayout> ConvertStockTable(const QString& csv, QStringList& rejected);
