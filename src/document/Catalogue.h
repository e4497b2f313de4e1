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

// Reads the catalogue file into the slots; a missing file leaves them empty.
// Reading stops after the last slot: records beyond it are not read. Returns
// the number of records read. Stream errors raise their messages.
int FillArray(const QString& fileName, TCatalogue& catalogue);
// The same from an open device.
int ReadCatalogue(QIODevice& device, TCatalogue& catalogue);

// Writes a catalogue (at most CatalogueSlots records).
void WriteCatalogue(QIODevice& device, const std::vector<TLabelLayout>& records);

// Turns the label-stock table (CSV with a header row) into catalogue records.
// Rows that cannot be used (unreadable numbers, labels that overlap or do not
// fit on the page) are left out and described in rejected.
std::vector<TLabelLayout> ConvertStockTable(const QString& csv, QStringList& rejected);
