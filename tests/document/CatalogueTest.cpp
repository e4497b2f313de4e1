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
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

QString StockTable() {
  QFile f(QStringLiteral(TAGORA_TEST_DATA_DIR "/../../data/label-stock.csv"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

TLabelLayout Record(const QString& name, const QString& paper, const QString& description,
                    const QString& printer = "LJ") {
  TLabelLayout l = DefaultLabelLayout();
  l.LayoutName = name;
  l.PaperSize = paper;
  l.Description = description;
  l.PrinterType = printer;
  return l;
}

// Writes records to a catalogue file in the program folder.
void WriteCatalogueFile(const QString& path, const std::vector<TLabelLayout>& records) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  WriteCatalogue(f, records);
}

QStringList Entries(const TSelectTemplate& d) {
  QStringList out;
  for (int i = 0; i < d.TemplateListBox->count(); ++i)
    out << d.TemplateListBox->item(i)->text();
  return out;
}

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

TEST(Catalogue, RowsThatOverlapOrRunOffThePageAreLeftOut) {
  const QString header =
      "maker,product,description_words,printer,paper,shape,h,w,a,d,t,l,hp,vp,pw,ph\n";
  QStringList rejected;
  const auto records = ConvertStockTable(
      header +
          "Avery,1,Address labels,LJ,LTR,RR,1,2.65,3,10,0.5,0.188,2.765,1.01,8.5,11\n"
          "Avery,2,Address labels,LJ,LTR,RR,1,2.65,3,10,0.5,0.188,2.5,1.01,8.5,11\n"   // overlap
                                                                                       // across
          "Avery,3,Address labels,LJ,LTR,RR,1,2.65,3,11,0.5,0.188,2.765,1.01,8.5,11\n" // off the
                                                                                       // bottom
          "Avery,4,Address labels,LJ,LTR,RR,1,2.65,1,1,0.5,0.188,0,0,8.5,11\n" // single label,
                                                                               // pitch 0
          "Avery,5,Address labels,LJ,LTR,RR,x,2.65,1,1,0.5,0.188,0,0,8.5,11\n",
      rejected);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].LayoutName, "Avery 1 Address");
  EXPECT_EQ(records[1].LayoutName, "Avery 4 Address");
  EXPECT_EQ(rejected.size(), 3);
}

TEST(Catalogue, MissingFileIsEmptyAndExtraRecordsAreNotReadPastTheArray) {
  TTempProgramFolder folder;
  TCatalogue catalogue;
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
  try {
    FillArray(path, catalogue);
    FAIL() << "no error";
  } catch (const EQXError& e) {
    EXPECT_FALSE(e.Text().isEmpty());
  }
}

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
  d.TypeAhead->setText("8");
  d.OkClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Chosen.LayoutName, "Avery 8160 Address");
}

} // namespace
