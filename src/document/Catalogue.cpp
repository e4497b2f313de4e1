/*
 * Reads and writes template catalogues as lists of layout value groups through the filer's reader
 * and writer, capped at CatalogueSlots records, and builds catalogue records from the label-stock
 * CSV. ConvertStockTable parses each row, maps its kind column onto a fixed table of names,
 * descriptions and artwork, fills the zero pitch of a single row or column, checks the sheet
 * geometry, and reports each rejected row by its line in the file. The vector it returns is what
 * WriteCatalogue takes. FillArray and ReadCatalogue reset all slots first, so slots past the last
 * record read stay default-constructed.
 */
#include "document/Catalogue.h"

#include "document/Filer.h"
#include "document/LayoutIO.h"
#include "platform/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

QString CatalogueFileName() {
  return QStringLiteral("QXTPL.dat");
}

QString LabelPrinterCatalogueFileName() {
  return QStringLiteral("QXLBLPRN.dat");
}

int ReadCatalogue(QIODevice& device, TCatalogue& catalogue) {
  catalogue.fill(TLabelLayout());
  TReader reader(&device);
  reader.ReadListBegin();
  int count = 0;
  while (count < CatalogueSlots && !reader.EndOfList())
    catalogue[count++] = ReadLayoutValues(reader);
  // A catalogue with more records than slots is read up to the last slot.
  if (count == CatalogueSlots && !reader.EndOfList()) return count;
  // Reached only when the list ended within the slots, so the list's end marker is the next thing
  // in the stream.
  reader.ReadListEnd();
  return count;
}

// A missing file is not an error: it returns 0 with every slot reset. A file that exists but
// cannot be opened throws EQXError naming it.
int FillArray(const QString& fileName, TCatalogue& catalogue) {
  catalogue.fill(TLabelLayout());
  if (!QFileInfo::exists(fileName)) return 0;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EQXError(QStringLiteral("Cannot open file ") + fileName);
  return ReadCatalogue(file, catalogue);
}

void WriteCatalogue(QIODevice& device, const std::vector<TLabelLayout>& records) {
  TWriter writer(&device);
  writer.WriteListBegin();
  int written = 0;
  for (const TLabelLayout& record : records) {
    // The post-increment makes the test fail for the first 300 records and break on the 301st, so
    // exactly CatalogueSlots are written.
    if (written++ == CatalogueSlots) break;
    // A copy is cut, so the caller's records keep their full strings.
    TLabelLayout cut = record;
    cut.CutStrings();
    WriteLayoutValues(writer, cut);
  }
  writer.WriteListEnd();
  writer.FlushBuffer();
}

namespace {

// How the maker's kind of product appears in the catalogue: the short word in
// the layout's name, the description (whose words the product-type filter
// looks for) and the built-in artwork, if any.
struct TKind {
  const char* Words;
  const char* Name;
  const char* Description;
  const char* ArtName;
};

// Rows match these by their whole kind text, ignoring case. Several wordings share one Name and
// Description, so they become the same kind of product.
const TKind Kinds[] = {
    {"address labels", "Address", "ADDRESS/SHIPPING LABELS", ""},
    {"return address labels", "Return Address", "RETURN ADDRESS LABELS", ""},
    {"mini address labels", "Mini Address", "MINI ADDRESS LABELS", ""},
    {"mailing labels", "Mailing", "MAILING ADDRESS LABELS", ""},
    {"shipping labels", "Shipping", "ADDRESS/SHIPPING LABELS", ""},
    {"business cards", "Business Card", "BUSINESS CARDS", "CARD.BMP"},
    {"post cards", "Post Card", "POST CARDS", ""},
    {"tent cards", "Tent Card", "TENT CARDS", ""},
    {"index cards", "Index Card", "INDEX CARDS", ""},
    {"diskette labels", "Diskette", "DISKETTE LABELS", ""},
    {"cd/dvd labels", "CD/DVD", "CD/DVD DISK LABELS", "DISC.BMP"},
    {"cd/dvd labels (disc labels)", "CD/DVD", "CD/DVD DISK LABELS", "DISC.BMP"},
    {"filing labels", "File Folder", "FILE FOLDER LABELS", ""},
    {"file folder labels", "File Folder", "FILE FOLDER LABELS", ""},
    {"divider labels", "Divider", "INDEX DIVIDER LABELS", ""},
    {"name badge labels", "Name Badge", "MISC NAME BADGES", ""},
    {"round labels", "Round", "MISC ROUND LABELS", ""},
    {"large round labels", "Large Round", "MISC LARGE ROUND LABELS", ""},
    {"square labels", "Square", "MISC SQUARE LABELS", ""},
    {"rectangular labels", "Rectangular", "MISC RECTANGULAR LABELS", ""},
    {"mini labels", "Mini", "MISC MINI LABELS", ""},
    {"id labels", "ID", "MISC ID LABELS", ""},
    {"full-page labels", "Full Page", "MISC FULL PAGE LABELS", ""},
    {"multipurpose labels", "Multipurpose", "MISC MULTIPURPOSE LABELS", ""},
};

// Returns nullptr when no entry matches, which rejects the row.
const TKind* FindKind(const QString& words) {
  for (const TKind& kind : Kinds)
    if (words.compare(QLatin1String(kind.Words), Qt::CaseInsensitive) == 0) return &kind;
  return nullptr;
}

// Measurements are given to about 1/10000 inch.
constexpr double Tolerance = 0.0005;

// Returns an empty string when the sheet fits, or else the first fault found. For example, Across
// 3, LeftMargin 0.1875, pitch 2.75 and width 2.625 give right = 0.1875 + 2 × 2.75 + 2.625 =
// 8.3125, which fits an 8.5 inch page. Tolerance lets each bound be exceeded by up to 0.0005.
QString CheckGeometry(const TLabelLayout& l) {
  if (l.LabelHeight <= 0 || l.LabelWidth <= 0) return QStringLiteral("label size is not positive");
  if (l.Across < 1 || l.Down < 1) return QStringLiteral("no labels across or down");
  if (l.TopMargin < 0 || l.LeftMargin < 0) return QStringLiteral("negative margin");
  // Pitch only matters between neighbours, so a single column or row is not checked for overlap.
  if (l.Across >= 2 && l.HorizontalPitch + Tolerance < l.LabelWidth)
    return QStringLiteral("labels overlap across (pitch smaller than the width)");
  if (l.Down >= 2 && l.VerticalPitch + Tolerance < l.LabelHeight)
    return QStringLiteral("labels overlap down (pitch smaller than the height)");
  const double right = l.LeftMargin + (l.Across - 1) * l.HorizontalPitch + l.LabelWidth;
  const double bottom = l.TopMargin + (l.Down - 1) * l.VerticalPitch + l.LabelHeight;
  if (right > l.PageWidth + Tolerance)
    return QStringLiteral("labels run off the right of the page");
  if (bottom > l.PageHeight + Tolerance)
    return QStringLiteral("labels run off the bottom of the page");
  return {};
}

} // namespace

std::vector<TLabelLayout> ConvertStockTable(const QString& csv, QStringList& rejected) {
  std::vector<TLabelLayout> records;
  const QStringList lines = csv.split(QLatin1Char('\n'));
  // where uses n + 1, so messages give 1-based line numbers of the file, counting the header.
  for (int n = 1; n < lines.size(); ++n) { // line 0 is the header
    const QString line = lines[n].trimmed();
    if (line.isEmpty()) continue;
    // Fields are split at every comma, and a row must yield exactly StockTableColumns of them.
    const QStringList f = line.split(QLatin1Char(','));
    const QString where = QStringLiteral("line %1").arg(n + 1);
    if (f.size() != StockTableColumns) {
      rejected << where + QStringLiteral(": expected %1 columns, found %2")
                              .arg(StockTableColumns)
                              .arg(f.size());
      continue;
    }
    bool ok = true;
    // Both helpers clear ok instead of stopping, so every field is read and any bad number yields
    // one message. Infinities and NaN count as unreadable.
    auto number = [&](int i) {
      bool good = false;
      const double v = f[i].trimmed().toDouble(&good);
      if (!good || !std::isfinite(v)) ok = false;
      return v;
    };
    auto count = [&](int i) {
      bool good = false;
      const int v = f[i].trimmed().toInt(&good);
      if (!good) ok = false;
      return v;
    };
    // The kind is looked up here but reported only after the numbers, so a row with both faults is
    // rejected as unreadable.
    const TKind* kind = FindKind(f[2].trimmed());
    TLabelLayout l;
    l.LabelHeight = number(6);
    l.LabelWidth = number(7);
    l.Across = count(8);
    l.Down = count(9);
    l.TopMargin = number(10);
    l.LeftMargin = number(11);
    l.HorizontalPitch = number(12);
    l.VerticalPitch = number(13);
    l.PageWidth = number(14);
    l.PageHeight = number(15);
    const QString maker = f[0].trimmed(), product = f[1].trimmed();
    if (!ok) {
      rejected << where + QStringLiteral(" (%1 %2): unreadable number").arg(maker, product);
      continue;
    }
    if (!kind) {
      rejected << where + QStringLiteral(" (%1 %2): unknown kind \"%3\"").arg(maker, product, f[2]);
      continue;
    }
    // For example, maker "Avery", product "5160" and kind "address labels" give "Avery 5160
    // Address".
    l.LayoutName =
        maker + QLatin1Char(' ') + product + QLatin1Char(' ') + QLatin1String(kind->Name);
    l.PrinterType = f[3].trimmed();
    l.PaperSize = f[4].trimmed();
    l.LabelShape = f[5].trimmed();
    l.Description = QLatin1String(kind->Description);
    l.ArtName = QLatin1String(kind->ArtName);
    // A single column or row may give its pitch as 0.
    if (l.Across == 1 && l.HorizontalPitch == 0) l.HorizontalPitch = l.LabelWidth;
    if (l.Down == 1 && l.VerticalPitch == 0) l.VerticalPitch = l.LabelHeight;
    if (const QString fault = CheckGeometry(l); !fault.isEmpty()) {
      rejected << where + QStringLiteral(" (%1): %2").arg(l.LayoutName, fault);
      continue;
    }
    // Strings are cut only after the geometry passed, so rejection messages show the full layout
    // name.
    l.CutStrings();
    records.push_back(l);
  }
  // Rows past the slot limit are rejected by name and dropped from the end, so the first 300 valid
  // rows, in file order, are kept.
  if (records.size() > static_cast<size_t>(CatalogueSlots)) {
    for (size_t i = CatalogueSlots; i < records.size(); ++i)
      rejected << records[i].LayoutName + QStringLiteral(": beyond the catalogue's 300 records");
    records.resize(CatalogueSlots);
  }
  return records;
}
