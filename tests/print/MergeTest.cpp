/*
 * Tests mail merge from CSV files into label printing. TCsvReader turns bytes into records with
 * their line numbers and errors, and DetectCsvFormat guesses the separator, encoding and byte
 * order mark. TMergeData opens a file as TMergeSettings says, names its columns, turns a copies
 * column and a row range into labels, and reports bad cells or unknown fields before printing.
 * MergeText and MergeLines fill ${Field} placeholders only while a TMergeScope names a current
 * row, so outside a print run designs show their fields as typed. The MergeKindsTest cases print
 * real designs to PDF and read the words back, to check each text-bearing object kind and the
 * print dialog's page count.
 */
#include "print/MergeData.h"

#include "design/MergeFields.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/GBarcode.h"
#include "objects/graphic/Gpcirct.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"
#include "objects/text/Gpmlabel.h"
#include "objects/text/Gprichl.h"
#include "platform/ProgramFolder.h"
#include "print/CsvReader.h"
#include "print/MergeDataDialog.h"
#include "print/PreviewForm.h"
#include "print/SheetJob.h"
#include "report/FilePreview.h"
#include "report/PdfTools.h"
#include "report/ReportFiler.h"

#include "PrintFixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A row of fixed cells.
class TRow : public TMergeRow {
public:
  // The cells are keyed by column name.
  QHash<QString, QString> Cells;
  // An absent name returns false, while an empty cell returns true with an empty value.
  bool Lookup(QStringView name, QString& value) const override {
    const auto it = Cells.constFind(name.toString());
    if (it == Cells.cend()) return false;
    value = *it;
    return true;
  }
};

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

// Every record of bytes read as format says, as "a|b" per record with its
// line ("2:a|b"), then "error: ..." when reading failed.
QStringList ReadAll(const QByteArray& bytes, TCsvFormat format) {
  // The reader works on a QBuffer over the bytes, so the cases need no files.
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  TCsvReader reader(&buffer, format);
  QStringList out;
  QStringList fields;
  while (reader.ReadRecord(fields))
    out << QStringLiteral("%1:%2").arg(reader.RecordLine()).arg(fields.join(QLatin1Char('|')));
  // The error comes after the records that were read successfully before it.
  if (!reader.Error().isEmpty()) out << QStringLiteral("error: ") + reader.Error();
  return out;
}

} // namespace

TEST(MergeFieldsTest, FieldsTakeTheCellsOfTheCurrentRowOnly) {
  TRow row;
  row.Cells = {{"Name", "Ann"}, {"Street", ""}, {"City", "Paris"}, {"Odd", "${Name}"}};
  // An empty cell merges to nothing, unknown names and an unclosed ${ stay as typed, text around a
  // field is kept ("$${Name}}" gives "$Ann}"), and a cell holding ${Name} is not expanded a second
  // time.
  const struct {
    const char* Text;
    const char* Merged;
  } cases[] = {
      {"Dear ${Name}!", "Dear Ann!"},
      {"${City}, ${Street}", "Paris, "},
      {"${Unknown} stays", "${Unknown} stays"},
      {"${Name without end", "${Name without end"},
      {"$${Name}}", "$Ann}"},
      {"${Odd}", "${Name}"}, // a cell is not expanded again
      {"no fields", "no fields"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    // This is checked before the scope exists: with no row, the text comes back untouched.
    EXPECT_EQ(MergeText(c.Text), c.Text); // no row: as typed
    // The scope is built inside the loop, so it ends with each pass, and MergeActive is false
    // after the loop.
    const TMergeScope scope(&row);
    EXPECT_EQ(MergeText(c.Text), c.Merged);
  }
  // The names come in order of appearance and may hold spaces; a trailing ${ with no end yields no
  // name.
  EXPECT_EQ(MergeFieldNames("${A} and ${B C}${"), QStringList({"A", "B C"}));
  EXPECT_FALSE(MergeActive());
}

TEST(MergeFieldsTest, LinesOfEmptyFieldsAloneAreLeftOut) {
  TRow row;
  row.Cells = {{"Name", "Ann"}, {"Street2", ""}, {"Zip", " "}, {"City", "Paris"}};
  const QStringList lines = {"${Name}", "${Street2}", " ${Street2} ${Zip} ", "${City}, ${Street2}",
                             "",        "${Nowhere}"};
  const TMergeScope scope(&row);
  // With dropping on, lines made only of empty or blank fields go: "${Street2}" and " ${Street2}
  // ${Zip} " vanish. "${City}, ${Street2}" stays as "Paris, " because it holds other text, the
  // empty typed line stays, and an unknown field keeps its line.
  EXPECT_EQ(MergeLines(lines), QStringList({"Ann", "Paris, ", "", "${Nowhere}"}));
  // With dropping off, the third line becomes four blanks: the leading one, the one between the
  // fields, Zip's one blank and the trailing one.
  row.DropEmptyLines = false;
  EXPECT_EQ(MergeLines(lines), QStringList({"Ann", "", "    ", "Paris, ", "", "${Nowhere}"}));
}

TEST(CsvReaderTest, RecordsAsTheStandardReadsThem) {
  // A default TCsvFormat, which splits on commas in these cases.
  const TCsvFormat comma;
  const struct {
    const char* Name;
    QByteArray Bytes;
    QStringList Expected;
  } cases[] = {
      {"plain, CRLF", "a,b\r\n1,2\r\n", {"1:a|b", "2:1|2"}},
      {"no newline at the end", "a,b\n1,2", {"1:a|b", "2:1|2"}},
      {"quoted separators and doubled quotes",
       "\"x,y\",\"he said \"\"hi\"\"\"\n",
       {"1:x,y|he said \"hi\""}},
      {"a line break inside quotes", "a\n\"one\ntwo\",b\nz\n", {"1:a", "2:one\ntwo|b", "4:z"}},
      {"blank lines hold no record", "a\n\n\r\nb\n", {"1:a", "4:b"}},
      {"blanks belong to the field", " a , b \n", {"1: a | b "}},
      {"empty fields", ",,\n\"\"\n", {"1:||", "2:"}},
      {"a byte order mark is skipped", "\xEF\xBB\xBFName\n", {"1:Name"}},
      {"unterminated quote",
       "a\n\"open,b\nc\n",
       {"1:a", "error: Line 2: a quoted field is not closed."}},
      {"quote inside a field",
       "a\nb\"c\n",
       {"1:a", "error: Line 2: a quote stands inside a field"}},
      {"NUL byte", QByteArray("a\nb\0c\n", 6), {"1:a", "error: Line 2: the file holds a NUL byte"}},
      {"invalid UTF-8", "a\n\xC3\x28\n", {"1:a", "error: Line 2: the text is not valid UTF-8."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList got = ReadAll(c.Bytes, comma);
    // Errors are compared by their start.
    if (!got.isEmpty() && got.last().startsWith("error:") && !c.Expected.isEmpty() &&
        got.last().startsWith(c.Expected.last()))
      got.last() = c.Expected.last();
    EXPECT_EQ(got, c.Expected);
  }
}

TEST(CsvReaderTest, AFieldBeyondTheBoundFailsAndWindows1252IsDecoded) {
  const QByteArray huge = "a\n" + QByteArray(TCsvReader::MaxFieldBytes + 10, 'x') + "\n";
  const QStringList got = ReadAll(huge, TCsvFormat());
  ASSERT_EQ(got.size(), 2);
  EXPECT_TRUE(got[1].startsWith("error: Line 2: a field is longer than")) << got[1].toStdString();

  TCsvFormat cp1252;
  cp1252.Encoding = TCsvEncoding::ceWindows1252;
  // The semicolon is not split on, because this format keeps the default separator, so the whole
  // line is one field.
  EXPECT_EQ(ReadAll("\xE9t\xE9;\x80\n", cp1252), QStringList({QString::fromUtf8("1:été;€")}));
}

TEST(CsvReaderTest, SeparatorAndEncodingAreFoundFromTheFirstBytes) {
  const struct {
    QByteArray Sample;
    char Separator;
    TCsvEncoding Encoding;
    bool Bom;
  } cases[] = {
      {"Name,Street,City\n", ',', TCsvEncoding::ceUtf8, false},
      {"Name;Street;City\na,b,c,d,e\n", ';', TCsvEncoding::ceUtf8, false},
      {"Name\tStreet\tCity\n", '\t', TCsvEncoding::ceUtf8, false},
      {"\"a;b;c\",d\n", ',', TCsvEncoding::ceUtf8, false},
      {"Name\n", ',', TCsvEncoding::ceUtf8, false},
      {"\xEF\xBB\xBFN;\xC3\xA9\n", ';', TCsvEncoding::ceUtf8, true},
      {"Nom;Pr\xE9nom\n", ';', TCsvEncoding::ceWindows1252, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sample.toStdString());
    const TCsvFormat f = DetectCsvFormat(c.Sample);
    EXPECT_EQ(f.Separator, c.Separator);
    EXPECT_EQ(f.Encoding, c.Encoding);
    EXPECT_EQ(f.Bom, c.Bom);
  }
}

class MergeDataTest : public ::testing::Test {
protected:
  // Each call overwrites rows.csv in the fixture's folder and returns its path, so a test can
  // rewrite the file under a name it has already set.
  QString Csv(const QByteArray& bytes) { return WriteFile(Dir.filePath("rows.csv"), bytes); }
  // The value of field for every label the data gives.
  static QStringList Labels(TMergeData& data, const QString& field) {
    // The data is used up by this call: the loop ends when NextLabel returns false.
    QStringList out;
    QString value;
    while (data.NextLabel()) {
      data.Lookup(field, value);
      out << value;
    }
    return out;
  }
  QTemporaryDir Dir;
};

TEST_F(MergeDataTest, CopiesColumnAndRowRangeSetTheLabels) {
  TMergeSettings s;
  s.FileName = Csv("ID;QTY\nA;2\nB;0\nC;1\nD;3\n");
  s.CopiesColumn = "QTY";
  TMergeData data(s);
  ASSERT_EQ(data.Open(), "");
  EXPECT_EQ(data.Columns(), QStringList({"ID", "QTY"}));
  qint64 labels = 0;
  ASSERT_EQ(data.CountLabels(labels), "");
  // The QTY column gives copies per row: A 2, B 0, C 1, D 3, so 6 labels in all, and B gets none.
  EXPECT_EQ(labels, 6);
  EXPECT_EQ(Labels(data, "ID"), QStringList({"A", "A", "C", "D", "D", "D"}));

  // Data rows are counted from 1 after the header, so rows 2 to 3 are B and C, and B's 0 copies
  // leave only C.
  s.FirstRow = 2;
  s.LastRow = 3;
  TMergeData range(s);
  ASSERT_EQ(range.Open(), "");
  EXPECT_EQ(Labels(range, "ID"), QStringList({"C"}));
}

TEST_F(MergeDataTest, BadCopiesCellsAndUnknownFieldsAreReportedBeforePrinting) {
  TMergeSettings s;
  s.FileName = Csv("ID,QTY\nA,1\n\"B\nb\",x\n");
  s.CopiesColumn = "QTY";
  for (const char* bad : {"x", "-1", "10000", "1.5", ""}) {
    SCOPED_TRACE(bad);
    // This keeps the same file name and rewrites the file with the bad copies value.
    Csv(QByteArray("ID,QTY\nA,1\n\"B\nb\",") + bad + "\n");
    TMergeData data(s);
    ASSERT_EQ(data.Open(), "");
    qint64 labels = 0;
    EXPECT_EQ(data.CountLabels(labels),
              QStringLiteral("Line 3: the copies column \"QTY\" holds \"%1\", not a whole number "
                             "from 0 to 9999.")
                  .arg(bad));
  }
  // The file now ends with an empty copies cell; Open still succeeds, because the copies are only
  // checked when labels are counted.
  TMergeData data(s);
  ASSERT_EQ(data.Open(), "");
  // Name is listed twice but is reported once, followed by the file's columns.
  EXPECT_EQ(data.CheckFields({"ID", "Name", "QTY", "Name"}),
            "The design uses ${Name}, which the data file does not have.\rIts columns are: ID, "
            "QTY.");
  // The positional name "Column 2" is accepted even when the first row gives names.
  EXPECT_EQ(data.CheckFields({"ID", "Column 2"}), "");

  s.CopiesColumn = "Count";
  TMergeData noColumn(s);
  // Open itself rejects a copies column that the file does not have.
  EXPECT_EQ(noColumn.Open(),
            "There is no column \"Count\" for the copies. The columns are: ID, QTY.");
}

TEST_F(MergeDataTest, RowsWithoutNamesShortAndLongRows) {
  TMergeSettings s;
  s.FileName = Csv("Ann,Paris\nBob\nCid,Rome,extra,more\n");
  s.FirstRowNames = false;
  TMergeData data(s);
  ASSERT_EQ(data.Open(), "");
  // Without a name row, the column count comes from the first row (two), even though a later row
  // has four cells.
  EXPECT_EQ(data.Columns(), QStringList({"Column 1", "Column 2"}));
  qint64 labels = 0;
  ASSERT_EQ(data.CountLabels(labels), "");
  EXPECT_EQ(labels, 3);
  EXPECT_EQ(data.Warning(),
            "Line 3 has more cells than there are columns (2); the extra cells are left out.");
  // The short row gives an empty second cell, and the long row is cut down to two cells.
  EXPECT_EQ(Labels(data, "Column 2"), QStringList({"Paris", "", "Rome"}));
}

TEST_F(MergeDataTest, TheDataSourceIsRememberedPerDesign) {
  TTempProgramFolder folder;
  TMergeSettings s;
  s.FileName = "/data/addresses.csv";
  // Several fields are set at once, so the round trip covers the separator, copies column, row
  // range and line dropping.
  s.Separator = '\t';
  s.CopiesColumn = "QTY";
  s.FirstRow = 20;
  s.LastRow = 80;
  s.DropEmptyLines = false;
  SaveMergeSettings("/designs/a.qx", s);
  EXPECT_EQ(LoadMergeSettings("/designs/a.qx"), s);
  EXPECT_FALSE(LoadMergeSettings("/designs/b.qx"));
  QFile ini(PreferencesFileName());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  // The settings are kept in the preferences file, under a section named after the design's path.
  EXPECT_TRUE(ini.readAll().contains("[Merge Data /designs/a.qx]"));
  ini.close();
  ForgetMergeSettings("/designs/a.qx");
  EXPECT_FALSE(LoadMergeSettings("/designs/a.qx"));
}

namespace {
// Prints "<field Name>" at each label and remembers page and value.
class TNameDesign : public TSheetDesign {
public:
  struct TLabel {
    int Page;
    QString Text;
    int Counter;
  };
  std::vector<TLabel> Printed;
  // StartPrintRun resets Counter to 1 and NextLabel advances it after each label, so each printed
  // entry records the counter of its label.
  int Counter = 0;
  void StartPrintRun() override { Counter = 1; }
  void PrintLabel(TBaseReport& r, double, double) override {
    // The text is merged while the label prints, using the row of the current label.
    Printed.push_back({r.CurrentPage(), MergeText("${Name}"), Counter});
  }
  void NextLabel() override { ++Counter; }
};
} // namespace

TEST_F(MergeDataTest, RowsFillTheChosenPositionsSheetAfterSheet) {
  TMergeSettings s;
  s.FileName = Csv("Name\nr1\nr2\nr3\nr4\nr5\n");
  TMergeData data(s);
  TNameDesign design;
  qint64 labels = 0, sheets = 0;
  // With 2 positions per sheet, 5 rows make 5 labels on 3 sheets (5 / 2 rounded up).
  ASSERT_EQ(PrepareMerge(data, design, 2, labels, sheets), "");
  EXPECT_EQ(labels, 5);
  EXPECT_EQ(sheets, 3);
  design.Printed.clear(); // the look at the fields the design uses
  TSheetJob job;
  job.Design = &design;
  job.Layout = DefaultLabelLayout();
  job.Positions = {4, 1}; // a partly used sheet: the second position first
  job.Sheets = int(sheets);
  job.Merge = &data;
  QBuffer stream;
  TReportFiler filer(&stream);
  job.Run(filer);
  // The run ends on page 3, which matches the sheet count.
  EXPECT_EQ(filer.CurrentPage(), 3);
  ASSERT_EQ(design.Printed.size(), 5u);
  // Two labels per sheet: rows 1 and 2 on page 1, rows 3 and 4 on page 2, and row 5 alone on page
  // 3.
  const int pages[] = {1, 1, 2, 2, 3};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(design.Printed[i].Page, pages[i]);
    EXPECT_EQ(design.Printed[i].Text, QStringLiteral("r%1").arg(i + 1));
    EXPECT_EQ(design.Printed[i].Counter, i + 1); // counters keep counting
  }
  EXPECT_FALSE(MergeActive()); // only while a label prints
}

TEST_F(MergeDataTest, AFileThatBreaksWhilePrintingPrintsNothing) {
  TMergeSettings s;
  s.FileName = Csv("Name\nr1\n\"r2\n"); // not checked before printing
  TMergeData data(s);
  ASSERT_EQ(data.Open(), "");
  TNameDesign design;
  TSheetJob job;
  job.Design = &design;
  job.Layout = DefaultLabelLayout();
  // One position per sheet and 2 sheets, one for each row.
  job.Positions = {0};
  job.Sheets = 2;
  job.Merge = &data;
  TReportPrinter printer(TPrinterSet::PdfOnly);
  printer.PdfFileName = Dir.filePath("broken.pdf");
  EXPECT_THROW(job.Run(printer), std::runtime_error);
  EXPECT_FALSE(QFile::exists(printer.PdfFileName));
}

// Every text-bearing kind takes its fields from the row, in print.
class MergeKindsTest : public PrintTest {};

TEST_F(MergeKindsTest, EveryTextKindMergesItsText) {
  delete Mark; // only the text kinds print
  Mark = nullptr;
  auto* text = new TGPLabel(Prep.get());
  Prep->Panel->AddObject(text, QRect(5, 2, 150, 20));
  text->SetCaption("To ${Name}");
  auto* counter = new TGCounterLabel(Prep.get());
  Prep->Panel->AddObject(counter, QRect(160, 2, 80, 20));
  counter->SetTextBefore("${Id}-");
  counter->SetTextAfter("/${Zip}");
  auto* lines = new TGMultiLineLabel(Prep.get());
  Prep->Panel->AddObject(lines, QRect(5, 24, 200, 60));
  lines->SetItems({"${Street}", "${Street2}", "${Zip} ${City}"});
  auto* circle = new TGPCircleText(Prep.get());
  Prep->Panel->AddObject(circle, QRect(200, 30, 50, 50));
  circle->SetCaption("${Mark}");

  TPanelDesign design(*Prep->Panel);
  // Each name is listed once, in the order the objects were added and the fields appear in them;
  // Zip occurs twice but is listed once.
  EXPECT_EQ(FieldsUsed(design),
            QStringList({"Name", "Id", "Zip", "Street", "Street2", "City", "Mark"}));

  TMergeSettings s;
  s.FileName = WriteFile(Dir.filePath("kinds.csv"), "Name,Id,Zip,Street,Street2,City,Mark\n"
                                                    "Ann Lee,A7,75001,1 Rue Haute,,Paris,Q\n");
  Prep->SetMerge(s);
  // With merge data, the page spin is disabled and follows the rows: one row gives 1 sheet.
  EXPECT_FALSE(Prep->PagesSpin->isEnabled());
  EXPECT_EQ(Prep->PagesSpin->value(), 1);
  // Clearing all positions and then clicking the first leaves one position per sheet.
  Prep->NoneButtonClick();
  Prep->SheetClick(Prep->Rects[0].center().x(), Prep->Rects[0].center().y());
  const QString pdf = PrintPdf();
  QStringList words;
  for (const TPdfWord& w : PdfWords(pdf))
    words << w.Text;
  // "A7-1/75001" is the counter's value 1 between its merged text before and after, and the empty
  // Street2 line produces no word.
  EXPECT_EQ(words, QStringList({"To", "Ann", "Lee", "A7-1/75001", "1", "Rue", "Haute", "75001",
                                "Paris", "Q"}));
  // The empty second street line left no gap: the city line follows the street.
  std::vector<TPdfWord> all = PdfWords(pdf);
  const auto find = [&](const char* t) {
    // The found word is dereferenced without a check, so every word looked up must be in the PDF.
    return *std::find_if(all.begin(), all.end(), [&](const TPdfWord& w) { return w.Text == t; });
  };
  // LineHeight is in 96-dpi pixels, so × 72 / 96 gives points: Paris sits one line below Rue.
  EXPECT_NEAR(find("Paris").YMin - find("Rue").YMin, lines->LineHeight() * 72.0 / 96, 0.5);
  // Outside a print run the design shows the fields as typed.
  EXPECT_EQ(text->DrawingCaption(), "To ${Name}");
}

// Rich text fills its fields run by run, in each run's format; a barcode
// encodes its merged data (its human-readable text shows it).
TEST_F(MergeKindsTest, RichTextAndBarcodesMergeTheirText) {
  delete Mark;
  Mark = nullptr;
  auto* rich = new TGPRichBaseLabel(Prep.get());
  Prep->Panel->AddObject(rich, QRect(5, 2, 200, 40));
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText(QStringLiteral("Dear "));
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.insertText(QStringLiteral("${Name}"), bold);
  rich->SetRTFText(doc);
  auto* code = new TGBarcode(Prep.get());
  Prep->Panel->AddObject(code, QRect(5, 50, 150, 40));
  code->SetKind(TBarcodeKind::bkCode128);
  code->SetData(QStringLiteral("ID-${Id}"));

  TPanelDesign design(*Prep->Panel);
  EXPECT_EQ(FieldsUsed(design), QStringList({"Name", "Id"}));
  TMergeSettings s;
  s.FileName = WriteFile(Dir.filePath("rich.csv"), "Name,Id\nZoe,42\n");
  Prep->SetMerge(s);
  Prep->NoneButtonClick();
  Prep->SheetClick(Prep->Rects[0].center().x(), Prep->Rects[0].center().y());
  QStringList words;
  for (const TPdfWord& w : PdfWords(PrintPdf()))
    words << w.Text;
  EXPECT_TRUE(words.contains("Dear") && words.contains("Zoe")) << words.join(' ').toStdString();
  // The Code128 barcode's data, merged to "ID-42", comes out as a word.
  EXPECT_TRUE(words.contains("ID-42")) << words.join(' ').toStdString();
  EXPECT_EQ(rich->DrawingDocument().toPlainText(), "Dear ${Name}"); // outside a print run
  // Outside a print run the barcode's data keeps its field unmerged.
  EXPECT_EQ(code->EffectiveData(), "ID-${Id}");
}

TEST_F(MergeKindsTest, PageSpinFollowsTheRowsAndUnknownFieldsStopThePrint) {
  auto* text = new TGPLabel(Prep.get());
  Prep->Panel->AddObject(text, QRect(5, 2, 150, 20));
  // The second field is not a column of the file, which is what stops the print.
  text->SetCaption("${Name} ${Nmae}");
  QByteArray rows = "Name\n";
  for (int i = 1; i <= 65; ++i)
    rows += "n" + QByteArray::number(i) + "\n";
  TMergeSettings s;
  s.FileName = WriteFile(Dir.filePath("rows.csv"), rows);
  Prep->SetMerge(s);
  // 65 rows over 30 positions per sheet need 3 sheets (65 / 30 rounded up).
  EXPECT_EQ(Prep->PagesSpin->value(), 3); // 65 rows, 30 positions
  Prep->NoneButtonClick();
  for (int i : {0, 1, 2, 3, 4})
    Prep->SheetClick(Prep->Rects[i].center().x(), Prep->Rects[i].center().y());
  // With five positions per sheet, 65 / 5 = 13 sheets.
  EXPECT_EQ(Prep->PagesSpin->value(), 13);

  Prep->DoPrint(true); // no job window is scripted: none may open
  ASSERT_EQ(Script.Informations.size(), 1);
  EXPECT_EQ(Script.Informations[0].toStdString(),
            "The design uses ${Nmae}, which the data file does not have.\rIts columns are: Name.");

  Prep->SetMerge(std::nullopt);
  EXPECT_TRUE(Prep->PagesSpin->isEnabled());
  EXPECT_EQ(Prep->PagesSpin->value(), 13); // left as it was; activation sets it back to 1
}

TEST_F(MergeKindsTest, APreviewShowsTheMergedSheets) {
  auto* text = new TGPLabel(Prep.get());
  Prep->Panel->AddObject(text, QRect(5, 2, 150, 20));
  text->SetCaption("${Name}");
  TMergeSettings s;
  s.FileName = WriteFile(Dir.filePath("rows.csv"), "Name\na\nb\nc\n");
  Prep->SetMerge(s);
  Prep->NoneButtonClick();
  Prep->SheetClick(Prep->Rects[0].center().x(), Prep->Rects[0].center().y());
  int previewPages = 0;
  ScriptJob();
  // Three rows at one position per sheet make three preview pages.
  Script.DialogHandlers.push_back([&](QDialog& d) {
    auto& preview = dynamic_cast<TPreviewForm&>(d);
    preview.FormActivate();
    previewPages = preview.FilePreview->Pages();
    return QDialog::Accepted;
  });
  Prep->DoPrint(false);
  EXPECT_EQ(previewPages, 3);
}

TEST_F(MergeKindsTest, TheDialogShowsColumnsAndFirstRowsAndFindsTheSeparator) {
  const QString file =
      WriteFile(Dir.filePath("semi.csv"), "\xEF\xBB\xBFName;QTY\n\"Lee; Ann\";2\nBob;1\n");
  TMergeDataDialog dialog;
  Script.FileAnswers.push_back(file);
  dialog.BrowseButtonClick();
  // The semicolon found in the file shows as index 1, and the byte order mark is not part of the
  // first column name.
  EXPECT_EQ(dialog.SeparatorCombo->currentIndex(), 1);
  ASSERT_EQ(dialog.PreviewTable->columnCount(), 2);
  EXPECT_EQ(dialog.PreviewTable->horizontalHeaderItem(0)->text(), "Name");
  ASSERT_EQ(dialog.PreviewTable->rowCount(), 2);
  // The quoted cell keeps its semicolon.
  EXPECT_EQ(dialog.PreviewTable->item(0, 0)->text(), "Lee; Ann");
  dialog.CopiesCombo->setCurrentIndex(dialog.CopiesCombo->findText("QTY"));
  // "2-" leaves the end open, which is stored as LastRow 0.
  dialog.RowsEdit->setText("2-");
  const auto s = dialog.Settings();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->FileName, file);
  EXPECT_EQ(s->Separator, ';');
  EXPECT_EQ(s->CopiesColumn, "QTY");
  EXPECT_EQ(s->FirstRow, 2);
  EXPECT_EQ(s->LastRow, 0);

  // Changing the separator reads the file again.
  dialog.SeparatorCombo->setCurrentIndex(0);
  // Under the separator at index 0 each line reads as one column.
  dialog.LoadPreview();
  EXPECT_EQ(dialog.PreviewTable->columnCount(), 1);

  dialog.RowsEdit->setText("80-20");
  dialog.OkButtonClick();
  // A reversed range is refused, and the dialog explains why in one message.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(Script.Informations.size(), 1);
  EXPECT_TRUE(Script.Informations[0].startsWith("Rows \"80-20\""));
}

TEST_F(MergeKindsTest, ACentredCaptionIsCentredForItsRow) {
  delete Mark;
  Mark = nullptr;
  auto* centred = new TGPLabel(Prep.get());
  Prep->Panel->AddObject(centred, QRect(0, 2, 240, 20));
  centred->SetCaption("${Name}");
  centred->SetAlignment(TAlignment::taCenter);
  TMergeSettings s;
  // One narrow and one wide name, each printed as its own label at the one chosen position.
  s.FileName = WriteFile(Dir.filePath("rows.csv"), "Name\nW\nWWWWWWWWWWWW\n");
  Prep->SetMerge(s);
  Prep->NoneButtonClick();
  Prep->SheetClick(Prep->Rects[0].center().x(), Prep->Rects[0].center().y());
  const QRect before = centred->geometry();
  const QString pdf = PrintPdf();
  const std::vector<TPdfWord> words = PdfWords(pdf);
  ASSERT_EQ(words.size(), 2u);
  // Both centred on the same point, whatever their width.
  EXPECT_NEAR((words[0].XMin + words[0].XMax) / 2, (words[1].XMin + words[1].XMax) / 2, 3);
  EXPECT_GT(words[1].XMax - words[1].XMin, 5 * (words[0].XMax - words[0].XMin));
  // Centring for each row leaves the object's own geometry unchanged.
  EXPECT_EQ(centred->geometry(), before);
}
