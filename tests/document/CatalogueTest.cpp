/*
 * Tests the path from the shipped stock table to the catalogue file and on to the template dialog.
 * ConvertStockTable turns CSV rows into TLabelLayout records and lists the rows it rejects.
 * WriteCatalogue and ReadCatalogue store and load at most CatalogueSlots records, and FillArray
 * reads a catalogue file by its path. The dialog tests write catalogue files into a temporary
 * program folder and call FormActivate to fill the list. They then click radio buttons and type
 * into the search box, checking the list entries, the current item, the description text and the
 * chosen layout.
 */
#include "document/Catalogue.h"
#include "document/Filer.h"
#include "document/LayoutIO.h"
#include "document/SelectTemplate.h"

#include "common/TestSeams.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Reads the shipped table as UTF-8 from a path relative to the test data folder. If the file can't
// be opened, the failure is recorded and an empty string is returned.
QString StockTable() {
  QFile f(QStringLiteral(TAGORA_TEST_DATA_DIR "/../../data/label-stock.csv"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

// The rows of the stock table, split into their columns (header left out).
QList<QStringList> StockRows() {
  QList<QStringList> rows;
  const QStringList lines = StockTable().split(QLatin1Char('\n'));
  for (int n = 1; n < lines.size(); ++n)
    if (!lines[n].trimmed().isEmpty()) rows << lines[n].trimmed().split(QLatin1Char(','));
  return rows;
}

// What places the labels on the paper.
auto Geometry(const TLabelLayout& l) {
  // A tuple of these fields lets one comparison check that two layouts place labels the same way.
  // Name, description and printer are left out.
  return std::make_tuple(l.LabelHeight, l.LabelWidth, l.Across, l.Down, l.TopMargin, l.LeftMargin,
                         l.HorizontalPitch, l.VerticalPitch, l.PageWidth, l.PageHeight, l.PaperSize,
                         l.LabelShape);
}

TLabelLayout Record(const QString& name, const QString& paper, const QString& description,
                    const QString& printer = "LJ") {
  // Every field not set here keeps the default layout's value, and the printer type defaults to
  // LJ.
  TLabelLayout l = DefaultLabelLayout();
  l.LayoutName = name;
  l.PaperSize = paper;
  l.Description = description;
  l.PrinterType = printer;
  return l;
}

// Writes records to a catalogue file in the program folder.
void WriteCatalogueFile(const QString& path, const std::vector<TLabelLayout>& records) {
  // The ASSERT here ends only this helper, not the test that calls it.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  WriteCatalogue(f, records);
}

// Returns the texts the list shows, in list order. These are the layout names without the maker,
// such as "5160 Address".
QStringList Entries(const TSelectTemplate& d) {
  QStringList out;
  for (int i = 0; i < d.TemplateListBox->count(); ++i)
    out << d.TemplateListBox->item(i)->text();
  return out;
}

// Converting, writing to memory and reading back must give the same records in the same order, and
// there must be more than 250 of them. The slot after the last record must stay unnamed.
TEST(Catalogue, GeneratedCatalogueReadsBackRecordForRecord) {
  QStringList rejected;
  const auto records = ConvertStockTable(StockTable(), rejected);
  ASSERT_GT(records.size(), 250u);
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  WriteCatalogue(buffer, records);
  buffer.seek(0);
  TCatalogue catalogue;
  ASSERT_EQ(ReadCatalogue(buffer, catalogue), static_cast<int>(records.size()));
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ(catalogue[i], records[i]) << i;
  EXPECT_TRUE(catalogue[records.size()].LayoutName.isEmpty());
}

// The table's 5160 row, passed through TWindowLayout's Assign and Record, must equal
// DefaultLabelLayout.
TEST(Catalogue, HoldsTheDefaultLayout) {
  QStringList rejected;
  const auto records = ConvertStockTable(StockTable(), rejected);
  const auto it = std::find_if(records.begin(), records.end(), [](const TLabelLayout& l) {
    return l.LayoutName == "Avery 5160 Address";
  });
  ASSERT_NE(it, records.end());
  TWindowLayout held;
  held.Assign(*it);
  EXPECT_EQ(held.Record(), DefaultLabelLayout());
}

// Each shipped row must convert without rejection, and the last label across and down must end on
// the page. For example, a left of 0.188, plus two pitches of 2.765, plus a width of 2.65 ends at
// 8.368 on an 8.5 page.
TEST(Catalogue, EveryShippedRowReachesTheCatalogueAndFitsItsPage) {
  QStringList rejected;
  const auto records = ConvertStockTable(StockTable(), rejected);
  EXPECT_TRUE(rejected.isEmpty()) << rejected.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(records.size(), static_cast<size_t>(StockRows().size()));
  // Stricter than the build's check: only the rounding of the table's last
  // decimal may show.
  constexpr double Rounding = 0.000002;
  for (const TLabelLayout& l : records) {
    SCOPED_TRACE(l.LayoutName.toStdString());
    EXPECT_GE(l.TopMargin, 0);
    EXPECT_GE(l.LeftMargin, 0);
    if (l.Across > 1) {
      EXPECT_GE(l.HorizontalPitch, l.LabelWidth);
    }
    if (l.Down > 1) {
      EXPECT_GE(l.VerticalPitch, l.LabelHeight);
    }
    EXPECT_LE(l.LeftMargin + (l.Across - 1) * l.HorizontalPitch + l.LabelWidth,
              l.PageWidth + Rounding);
    EXPECT_LE(l.TopMargin + (l.Down - 1) * l.VerticalPitch + l.LabelHeight,
              l.PageHeight + Rounding);
  }
}

// Column 16 names the product whose sheet a row is printed on, and that product must be in the
// table. Every later row naming the same sheet must have the first such row's geometry.
TEST(Catalogue, ProductsSoldOnOneSheetShareItsGeometry) {
  const QList<QStringList> rows = StockRows();
  QStringList rejected;
  const auto records = ConvertStockTable(StockTable(), rejected);
  ASSERT_TRUE(rejected.isEmpty());
  ASSERT_EQ(records.size(), static_cast<size_t>(rows.size()));
  QSet<QString> products;
  for (const QStringList& row : rows)
    products << row[1];
  QMap<QString, size_t> firstOfSheet;
  int sharing = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const QString product = rows[i][1], sheet = rows[i][16];
    EXPECT_TRUE(products.contains(sheet))
        << product.toStdString() << ": no product " << sheet.toStdString();
    // 5160 is the built-in default layout, not the printed sheet (data/README.md).
    if (product == "5160") continue;
    const auto first = firstOfSheet.constFind(sheet);
    if (first == firstOfSheet.cend()) {
      firstOfSheet.insert(sheet, i);
      continue;
    }
    ++sharing;
    EXPECT_EQ(Geometry(records[i]), Geometry(records[*first]))
        << product.toStdString() << " differs from " << rows[*first][1].toStdString();
  }
  // More than 200 rows must share a sheet with an earlier row.
  EXPECT_GT(sharing, 200);
}

// Products whose measurements were corrected against outside sources
// (data/README.md), to the thousandth of an inch: an edit of the table cannot
// move them back unnoticed.
TEST(Catalogue, CorrectedProductsKeepTheirMeasurements) {
  struct TCase {
    const char* Name;
    double Height, Width, Top, Left, HorizontalPitch, VerticalPitch;
  } cases[] = {
      {"Avery 5260 Address", 1, 2.625, 0.5, 0.1875, 2.75, 1},
      {"Avery 8160 Address", 1, 2.625, 0.5, 0.1875, 2.75, 1},
      {"Avery 5293 Round", 1.625, 1.625, 0.5, 0.438, 2, 1.667},
      {"Avery 5294 Round", 2.5, 2.5, 0.425, 0.21, 2.75, 2.5},
      {"Avery 5305 Tent Card", 4.25, 7.75, 0.875, 0.375, 7.75, 5},
      {"Avery 5389 Post Card", 4, 6, 1.5, 1.25, 6, 4},
      {"Avery 5667 Return Address", 0.5, 1.75, 0.5, 0.3, 2.05, 0.5},
      {"Avery 5824 CD/DVD", 4.5, 4.5, 0.5, 2, 4.875, 5.5},
      {"Avery L7160 Mailing", 1.5, 2.5, 0.596, 0.283, 2.6, 1.5},
      {"Avery L7161 Mailing", 1.84, 2.503, 0.347, 0.292, 2.596, 1.84},
      {"Avery J8161 Mailing", 1.84, 2.503, 0.347, 0.292, 2.596, 1.84},
      {"Avery L7162 Mailing", 1.335, 3.901, 0.511, 0.184, 4, 1.335},
      {"Avery L7163 Mailing", 1.5, 3.901, 0.597, 0.184, 4, 1.5},
      {"Avery L7164 Address", 2.834, 2.5, 0.18, 0.289, 2.598, 2.834},
      {"Avery L7654 Mini", 1, 1.799, 0.844, 0.394, 1.909, 1},
      {"Avery J8666 Diskette", 2.047, 2.756, 0.736, 0.917, 3.667, 2.047},
  };
  QStringList rejected;
  const auto records = ConvertStockTable(StockTable(), rejected);
  // The tolerance of 0.0005 is half a thousandth, so each value must round to the listed
  // thousandth.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const TLabelLayout& l) { return l.LayoutName == c.Name; });
    ASSERT_NE(it, records.end());
    constexpr double Thousandth = 0.0005;
    EXPECT_NEAR(it->LabelHeight, c.Height, Thousandth);
    EXPECT_NEAR(it->LabelWidth, c.Width, Thousandth);
    EXPECT_NEAR(it->TopMargin, c.Top, Thousandth);
    EXPECT_NEAR(it->LeftMargin, c.Left, Thousandth);
    EXPECT_NEAR(it->HorizontalPitch, c.HorizontalPitch, Thousandth);
    EXPECT_NEAR(it->VerticalPitch, c.VerticalPitch, Thousandth);
  }
}

TEST(Catalogue, RowsThatOverlapOrRunOffThePageAreLeftOut) {
  struct TRow {
    const char* Text;
    bool Kept;
  } rows[] = {
      {"Avery,1,Address labels,LJ,LTR,RR,1,2.65,3,10,0.5,0.188,2.765,1.01,8.5,11,1", true},
      // Labels overlapping across; running off the bottom.
      {"Avery,2,Address labels,LJ,LTR,RR,1,2.65,3,10,0.5,0.188,2.5,1.01,8.5,11,2", false},
      {"Avery,3,Address labels,LJ,LTR,RR,1,2.65,3,11,0.5,0.188,2.765,1.01,8.5,11,3", false},
      // A single label may give its pitches as 0.
      {"Avery,4,Address labels,LJ,LTR,RR,1,2.65,1,1,0.5,0.188,0,0,8.5,11,4", true},
      // An unreadable number; no sheet column.
      {"Avery,5,Address labels,LJ,LTR,RR,x,2.65,1,1,0.5,0.188,0,0,8.5,11,5", false},
      {"Avery,6,Address labels,LJ,LTR,RR,1,2.65,1,1,0.5,0.188,0,0,8.5,11", false},
      // Three columns of 70 mm written to six decimals end 0.000001 in past
      // the A4 page: kept. 0.001 in past is left out.
      {"Avery,7,Rectangular labels,LJ,A4,SR,0.984252,2.755906,3,11,0.393701,0,2.755906,0.984252,"
       "8.267717,11.692913,7",
       true},
      {"Avery,8,Rectangular labels,LJ,A4,SR,0.984252,2.755906,3,11,0.393701,0.000999,2.755906,"
       "0.984252,8.267717,11.692913,8",
       false},
  };
  // Each row has 17 columns: maker, product, description, printer, paper, shape, height, width,
  // across, down, top, left, the two pitches, page width and height, and sheet. Row 2's pitch of
  // 2.5 is less than its 2.65 width. Row 3 ends at 0.5 + 10 × 1.01 + 1 = 11.6 on an 11 page. Row 7
  // ends at 3 × 2.755906 = 8.267718, which is 0.000001 past 8.267717.
  QString csv =
      "maker,product,description_words,printer,paper,shape,h,w,a,d,t,l,hp,vp,pw,ph,sheet\n";
  QStringList kept;
  int leftOut = 0;
  // The expected names are "Avery" plus the product column of each kept row, and each left-out row
  // must add one rejection.
  for (const TRow& r : rows) {
    csv += QLatin1String(r.Text) + QLatin1Char('\n');
    if (r.Kept)
      kept << QStringLiteral("Avery %1").arg(QString(QLatin1String(r.Text)).section(',', 1, 1));
    else
      ++leftOut;
  }
  QStringList rejected;
  QStringList names;
  // Only the first two words of each name, maker and product, are compared.
  for (const TLabelLayout& l : ConvertStockTable(csv, rejected))
    names << l.LayoutName.section(' ', 0, 1);
  EXPECT_EQ(names, kept);
  EXPECT_EQ(rejected.size(), leftOut) << rejected.join(QLatin1Char('\n')).toStdString();
}

// Given CatalogueSlots + 1 records, the writer's bytes must equal those written for the first
// CatalogueSlots alone. The name "Avery 300 Address" at index CatalogueSlots − 1 shows that
// CatalogueSlots is 300.
TEST(Catalogue, WriterKeepsTheFirst300Records) {
  std::vector<TLabelLayout> records(CatalogueSlots + 1, DefaultLabelLayout());
  for (size_t i = 0; i < records.size(); ++i)
    records[i].LayoutName = QStringLiteral("Avery %1 Address").arg(i + 1);
  auto written = [](const std::vector<TLabelLayout>& r) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteCatalogue(buffer, r);
    return buffer.data();
  };
  const QByteArray all = written(records);
  EXPECT_EQ(all, written({records.begin(), records.begin() + CatalogueSlots}));
  QBuffer buffer;
  buffer.setData(all);
  buffer.open(QIODevice::ReadOnly);
  TCatalogue catalogue;
  EXPECT_EQ(ReadCatalogue(buffer, catalogue), CatalogueSlots);
  EXPECT_EQ(catalogue[CatalogueSlots - 1].LayoutName, "Avery 300 Address");
}

TEST(Catalogue, MissingFileIsEmptyAndExtraRecordsAreNotReadPastTheArray) {
  TTempProgramFolder folder;
  TCatalogue catalogue;
  // A missing file gives 0 records rather than an error.
  EXPECT_EQ(FillArray(folder.Path() + "QXTPL.dat", catalogue), 0);
  std::vector<TLabelLayout> many(301, DefaultLabelLayout());
  many[300].LayoutName = "Avery 301 Extra";
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  {
    TWriter w(&buffer);
    w.WriteListBegin();
    for (const auto& r : many)
      WriteLayoutValues(w, r);
    w.WriteListEnd();
  }
  buffer.seek(0);
  // Reading stops at 300. Record 299 keeps the default layout's name, and the 301st, named Avery
  // 301 Extra, is not read.
  EXPECT_EQ(ReadCatalogue(buffer, catalogue), 300);
  EXPECT_EQ(catalogue[299].LayoutName, "Avery 5160 Address");
}

TEST(Catalogue, DamagedFileRaisesTheStreamMessage) {
  TTempProgramFolder folder;
  const QString path = folder.Path() + "QXTPL.dat";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\x01\x06\x05"
                     "Avery\x05",
                     9)); // a float where a float is, then nothing
  f.close();
  TCatalogue catalogue;
  // FillArray must throw EQXError with a non-empty message; if it returns normally, the test
  // fails.
  try {
    FillArray(path, catalogue);
    FAIL() << "no error";
  } catch (const EQXError& e) {
    EXPECT_FALSE(e.Text().isEmpty());
  }
}

// Each test gets its own temporary program folder and scripted dialogs. It also gets a catalogue
// of seven records covering LTR, A4 and A4L paper, LJ and IJ printers, and address and file
// descriptions.
class SelectTemplateTest : public ::testing::Test {
protected:
  TTempProgramFolder Folder;
  TScriptedDialogs Script;

  void SetUp() override {
    WriteCatalogueFile(Folder.Path() + "QXTPL.dat",
                       {Record("Avery 5160 Address", "LTR", "ADDRESS/SHIPPING LABELS"),
                        Record("Avery 5161 Address", "LTR", "ADDRESS LABELS", "IJ"),
                        Record("Avery L7160 Address", "A4", "ADDRESS LABELS"),
                        Record("Avery 5266 File Folder", "LTR", "FILE FOLDER LABELS"),
                        Record("Avery 5366 Filing", "LTR", "FILE LABELS"),
                        Record("Avery 3000 Landscape", "A4L", "ADDRESS LABELS"),
                        Record("Avery 8160 Address", "LTR", "ADDRESS LABELS")});
  }
};

// The default filters are address labels, laser printer and US paper, which leaves only 5160 and
// 8160: 5161 is IJ, L7160 is A4 and 3000 is A4L. Region 1 lists the A4 and A4L sheets. Region 2
// with printer 2 lifts both filters, leaving the five records whose description contains ADDRESS.
TEST_F(SelectTemplateTest, FiltersByTypePrinterAndRegion) {
  TSelectTemplate d;
  d.NewDocument = true;
  d.FormActivate();
  EXPECT_EQ(Entries(d), QStringList({"5160 Address", "8160 Address"})); // address, laser, US
  d.rRegion->button(1)->click();
  EXPECT_EQ(Entries(d), QStringList({"3000 Landscape", "L7160 Address"}));
  d.rRegion->button(2)->click();
  d.rPrintertype->button(2)->click();
  EXPECT_EQ(Entries(d).size(), 5);
  d.rProductType->button(3)->click(); // "File Folder Labels" looks for FILE
  EXPECT_EQ(Entries(d), QStringList({"5266 File Folder", "5366 Filing"}));
}

// For an existing document, the form is preset from the current layout. The search box gets the
// name without its maker, and IJ checks printer button 1. Only 5161, the one IJ address sheet on
// US paper, is then listed.
TEST_F(SelectTemplateTest, PresetsFromTheCurrentLayoutWhenChanging) {
  TSelectTemplate d;
  d.CurrentLayoutName = "Avery 5160 Address";
  d.CurrentDescription = "ADDRESS/SHIPPING LABELS";
  d.CurrentPrinterType = "IJ";
  d.CurrentPaperSize = "LTR";
  d.FormActivate();
  EXPECT_EQ(d.TypeAhead->text(), "5160 Address");
  EXPECT_EQ(d.rPrintertype->checkedId(), 1);
  EXPECT_EQ(Entries(d), QStringList({"5161 Address"}));

  TSelectTemplate fresh; // a new document keeps the form's filters and an empty search
  fresh.CurrentLayoutName = "Avery 5160 Address";
  fresh.CurrentPrinterType = "IJ";
  fresh.NewDocument = true;
  fresh.FormActivate();
  EXPECT_TRUE(fresh.TypeAhead->text().isEmpty());
  EXPECT_EQ(fresh.rPrintertype->checkedId(), 0);
}

TEST_F(SelectTemplateTest, TypeAheadSearchesFromTheSecondEntryAndDescribes) {
  TSelectTemplate d;
  d.NewDocument = true;
  d.FormActivate();
  d.rProductType->button(6)->click();
  d.TypeAhead->setText("516");
  ASSERT_NE(d.TemplateListBox->currentItem(), nullptr);
  EXPECT_EQ(d.TemplateListBox->currentItem()->text(), "5160 Address");
  // The description lists the fields one per line. The width 2.65 reads 2.65000009536743 because
  // it is held as a single-precision float and printed at double precision.
  const QString description = d.LabelDesc->toPlainText();
  EXPECT_TRUE(
      description.startsWith("Label Height: 1\nLabel Width: 2.65000009536743\n# Across: 3\n"))
      << description.toStdString();
  EXPECT_TRUE(description.endsWith("Page Height: 11\nPaper Size: Letter"));
  d.TypeAhead->setText("zzz"); // no match: selection cleared, description kept
  EXPECT_TRUE(d.TemplateListBox->selectedItems().isEmpty());
  EXPECT_EQ(d.LabelDesc->toPlainText(), description);
  d.OkClick();
  EXPECT_EQ(d.result(), QDialog::Rejected); // OK needs a selection
  // "8" selects 8160 Address, and OK then accepts the dialog and sets Chosen to the full layout
  // name.
  d.TypeAhead->setText("8");
  d.OkClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Chosen.LayoutName, "Avery 8160 Address");
}

// Product numbers sort by their value, letters without regard to case.
TEST(SelectTemplateOrder, ProductNumbersSortNaturally) {
  // By value the order is 516 < 5126 < 5160 < 8160 < 15160. 05160 has the same value as 5160 and
  // follows it, and 5160A follows both. l7159 comes before L7160 even though its letter is lower
  // case. 516 Mini is the first entry, so the search for 516 passes it over.
  TTempProgramFolder folder;
  TScriptedDialogs script;
  std::vector<TLabelLayout> records;
  for (const char* name : {"Avery 15160 Address", "Avery 5160 Address", "Avery 8160 Address",
                           "Avery 5126 Shipping", "Avery 516 Mini", "Avery L7160 Address",
                           "Avery l7159 Address", "Avery 05160 Old", "Avery 5160A Address"})
    records.push_back(Record(name, "LTR", "ADDRESS LABELS"));
  WriteCatalogueFile(folder.Path() + "QXTPL.dat", records);
  TSelectTemplate d;
  d.NewDocument = true;
  d.FormActivate();
  d.rRegion->button(2)->click();
  EXPECT_EQ(Entries(d).join('|').toStdString(),
            "516 Mini|5126 Shipping|5160 Address|05160 Old|5160A Address|8160 Address|"
            "15160 Address|l7159 Address|L7160 Address");
  d.TypeAhead->setText("516"); // from the second entry on
  ASSERT_NE(d.TemplateListBox->currentItem(), nullptr);
  EXPECT_EQ(d.TemplateListBox->currentItem()->text(), "5160 Address");
}

// The search runs over the shipped stock, with region button 1 selecting the A4 sheets, and finds
// L7161. L7163's description shows margins of 0.597222 and 0.183858, each within half a thousandth
// of the corrected 0.597 and 0.184.
TEST(SelectTemplateStock, FindsTheShippedProductsWithTheirCorrectedMeasurements) {
  TTempProgramFolder folder;
  TScriptedDialogs script;
  QStringList rejected;
  WriteCatalogueFile(folder.Path() + "QXTPL.dat", ConvertStockTable(StockTable(), rejected));
  TSelectTemplate d;
  d.NewDocument = true;
  d.FormActivate();
  d.rProductType->button(6)->click();
  d.rRegion->button(1)->click();
  d.TypeAhead->setText("L7161");
  ASSERT_NE(d.TemplateListBox->currentItem(), nullptr);
  EXPECT_EQ(d.TemplateListBox->currentItem()->text(), "L7161 Mailing");
  d.TypeAhead->setText("L7163");
  ASSERT_NE(d.TemplateListBox->currentItem(), nullptr);
  const QString description = d.LabelDesc->toPlainText();
  EXPECT_TRUE(description.contains("Top Margin: 0.597222\nLeft Margin: 0.183858\n"
                                   "Horizontal Pitch: 4\n"))
      << description.toStdString();
}

// Label-printer stock comes from a second catalogue file into slots of its
// own and is listed with the sheets, maker first; its layouts print on a page
// of the label's size.
TEST(SelectTemplateStock, LabelPrinterStockIsListedFromItsOwnCatalogue) {
  TTempProgramFolder folder;
  TScriptedDialogs script;
  QStringList rejected;
  WriteCatalogueFile(folder.Path() + "QXTPL.dat", ConvertStockTable(StockTable(), rejected));
  QFile f(QStringLiteral(TAGORA_TEST_DATA_DIR "/../../data/label-printer-stock.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const auto rolls = ConvertStockTable(QString::fromUtf8(f.readAll()), rejected);
  EXPECT_TRUE(rejected.isEmpty()) << rejected.join('\n').toStdString();
  ASSERT_FALSE(rolls.empty());
  // Every roll must convert, use CUST paper, hold one label per page and have a page exactly as
  // wide as the label.
  for (const TLabelLayout& l : rolls) {
    EXPECT_EQ(l.PaperSize, "CUST") << l.LayoutName.toStdString();
    EXPECT_EQ(l.LabelsPerPage(), 1);
    EXPECT_FLOAT_EQ(l.PageWidth, l.LabelWidth);
  }
  // The rolls go into the file named by LabelPrinterCatalogueFileName, in the same folder as the
  // sheet catalogue.
  WriteCatalogueFile(folder.Path() + LabelPrinterCatalogueFileName(), rolls);

  TSelectTemplate d;
  d.NewDocument = true;
  d.FormActivate();
  d.rPrintertype->button(2)->click(); // "All"
  d.TypeAhead->setText("DYMO 30252");
  ASSERT_NE(d.TemplateListBox->currentItem(), nullptr);
  EXPECT_EQ(d.TemplateListBox->currentItem()->text(), "DYMO 30252 Address");
  // The description of a roll ends with "Paper Size: Custom", the text shown for CUST.
  EXPECT_TRUE(d.LabelDesc->toPlainText().endsWith("Paper Size: Custom"));
  // OK sets Chosen to the roll's layout, keeping its CUST paper.
  d.OkClick();
  EXPECT_EQ(d.Chosen.LayoutName, "DYMO 30252 Address");
  EXPECT_EQ(d.Chosen.PaperSize, "CUST");
  // The sheets are all still there.
  d.TypeAhead->setText("5160");
  ASSERT_NE(d.TemplateListBox->currentItem(), nullptr);
  EXPECT_EQ(d.TemplateListBox->currentItem()->text(), "5160 Address");
}

} // namespace
