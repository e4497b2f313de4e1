/*
 * Runs the tagora-batch binary on a saved design that holds a multi-line address and a counter,
 * merged with CSV address data, and checks the PDFs and pictures it writes. Batch passes arguments
 * and optional standard input and returns the exit status and error text. Addresses builds the
 * CSV, and WriteDesign and Write put their files in the fixture's temporary folder. The tests
 * cover a row file and standard input, row ranges and copy counts, data errors that print nothing,
 * output matching the print dialog's, and one exported picture per row.
 */
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"
#include "objects/text/Gpmlabel.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "platform/Screen.h"
#include "print/LabelPrintPrep.h"
#include "print/Printlbl.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"

#include "common/TestSeams.h"

#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

struct TRun {
  // -1 stands for a run that did not exit normally, so a crash never passes for an exit code.
  int Status = -1;
  QString Err;
};

TRun Batch(const QStringList& args, const QByteArray& input = QByteArray()) {
  QProcess p;
  p.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora-batch"), args);
  // Writing the input and then closing the write channel ends standard input, so a run with
  // --merge - reads the data to its end; with no input the channel simply closes.
  p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardError())};
}

QStringList Texts(const QString& pdf) {
  QStringList texts;
  // Words come in the PDF's reading order, so the tests can pair a word with the one after it,
  // such as "Person" with its row number.
  for (const TPdfWord& w : PdfWords(pdf))
    texts << w.Text;
  return texts;
}

// An address list: name, two street lines (the second mostly empty), city,
// and a quantity.
QByteArray Addresses(int rows) {
  // Every third row has "Apt 9" in Street2, so 65 rows give 21 of them; City is quoted because it
  // holds the separator, and QTY runs 1, 2, 0, 1, 2, 0.
  QByteArray csv = "Name,Street,Street2,City,QTY\r\n";
  for (int i = 1; i <= rows; ++i)
    csv += "\"Person " + QByteArray::number(i) + "\"," + QByteArray::number(i) + " Main St," +
           (i % 3 == 0 ? "Apt 9" : "") + ",\"Town, ST\"," + QByteArray::number(i % 3) + "\r\n";
  return csv;
}

class BatchMergeTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetScreenPixelsPerInch(96);
    Settings() = TProgramSettings();
  }
  // A design with a multi-line address and a counter, on the default layout.
  QString WriteDesign() {
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    // At the fixed 96 pixels per inch, 254 by 96 pixels is about 2.65 by 1 inch, the default label
    // size that BatchTest's dump shows.
    panel.resize(254, 96);
    auto* lines = new TGMultiLineLabel(&owner);
    panel.AddObject(lines, QRect(8, 8, 200, 70));
    // Each item prints as one line; ${Street2} is empty on most rows, and no words appear for it.
    lines->SetItems({"${Name}", "${Street}", "${Street2}", "${City}"});
    auto* counter = new TGCounterLabel(&owner);
    panel.AddObject(counter, QRect(200, 70, 50, 20));
    counter->SetTextBefore("#");
    TWindowLayout layout;
    layout.Assign(DefaultLabelLayout());
    const QString name = File("address.qx");
    TGLabelObjectFiler().WriteLabelFile(&panel, name, layout.Record());
    return name;
  }
  QString File(const QString& name) const { return Folder.Path() + name; }
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile f(File(name));
    // The file is closed when f goes out of scope at the return, before tagora-batch is given the
    // path.
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return File(name);
  }
  TTempProgramFolder Folder;
};

} // namespace

TEST_F(BatchMergeTest, OneLabelPerRowFromAFileOrStandardInput) {
  const QString design = WriteDesign();
  const QString rows = Write("rows.csv", Addresses(65));
  TRun run = Batch({design, "-o", File("file.pdf"), "--merge", rows, "--no-nudges"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  // 65 rows at 30 positions a sheet fill two sheets and put 5 labels on a third.
  EXPECT_EQ(PdfPageCount(File("file.pdf")), 3); // 65 rows, 30 positions
  const QStringList texts = Texts(File("file.pdf"));
  // The empty Street2 line adds no words, so the street runs straight into the city; words split
  // at spaces, so "Town," keeps its comma.
  EXPECT_EQ(texts.mid(0, 7), QStringList({"Person", "1", "1", "Main", "St", "Town,", "ST"}));
  EXPECT_EQ(texts.count("#1"), 1);
  // The counter starts at 1 on the first row and carries across sheets to 65 on the last.
  EXPECT_EQ(texts.count("#65"), 1); // counters keep counting
  EXPECT_EQ(texts.count("Apt"), 21);

  run = Batch({design, "-o", File("stdin.pdf"), "--merge", "-", "--no-nudges"}, Addresses(65));
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  // The same bytes on standard input give page contents identical to the file run.
  EXPECT_EQ(PdfPageContents(File("stdin.pdf")), PdfPageContents(File("file.pdf")));

  // A range of rows and a copies column (QTY is the row number mod 3).
  run = Batch({design, "-o", File("copies.pdf"), "--merge", rows, "--rows", "4-6",
               "--copies-column", "QTY", "--separator", ","});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  const QStringList copies = Texts(File("copies.pdf"));
  QStringList people; // row 4 once, row 5 twice, row 6 none
  // Each "Person" is followed by its row number, which tells which row a label came from.
  for (qsizetype i = 0; i + 1 < copies.size(); ++i)
    if (copies[i] == "Person") people << copies[i + 1];
  // Rows 4 to 6 hold QTY 1, 2 and 0, so row 4 prints once, row 5 twice and row 6 not at all.
  EXPECT_EQ(people, QStringList({"4", "5", "5"}));
}

TEST_F(BatchMergeTest, BadDataIsReportedAndNothingIsPrinted) {
  const QString design = WriteDesign();
  const struct {
    const char* Name;
    QByteArray Csv;
    QStringList Extra;
    const char* Error;
  } cases[] = {
      {"unknown field",
       "Name,Street,City\nA,B,C\n",
       {},
       "The design uses ${Street2}, which the data file does not have.\rIts columns are: Name, "
       "Street, City."},
      {"bad copies cell",
       "Name,Street,Street2,City,QTY\nA,B,,C,1\nD,E,,F,many\n",
       {"--copies-column", "QTY"},
       "Line 3: the copies column \"QTY\" holds \"many\", not a whole number from 0 to 9999."},
      {"unterminated quote",
       "Name,Street,Street2,City\nA,B,,C\n\"D,E,,F\n",
       {},
       "Line 3: a quoted field is not closed."},
      {"no rows chosen",
       "Name,Street,Street2,City\nA,B,,C\n",
       {"--rows", "5-9"},
       "No rows of the data file are chosen."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString pdf = File("bad.pdf");
    // Removing the PDF first lets the check below show that this case wrote nothing, rather than
    // an earlier run.
    QFile::remove(pdf);
    const TRun run =
        Batch(QStringList{design, "-o", pdf, "--merge", Write("bad.csv", c.Csv)} + c.Extra);
    EXPECT_EQ(run.Status, 1);
    // A '\r' in an expected error marks a line break in the printed message; it is replaced on a
    // copy because expected is const.
    const QString expected = QStringLiteral("tagora-batch: ") + c.Error + '\n';
    // endsWith pins the message's last lines while letting other output come before it on standard
    // error.
    EXPECT_TRUE(run.Err.endsWith(QString(expected).replace('\r', '\n'))) << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
  }
  // A "|" separator makes the run exit with 2, the status these tests see for bad arguments,
  // rather than the 1 of the data errors above.
  EXPECT_EQ(Batch({design, "-o", File("x.pdf"), "--merge", "r.csv", "--separator", "|"}).Status, 2);
}

TEST_F(BatchMergeTest, TheCommandLineAndTheDialogPrintTheSamePages) {
  const QString design = WriteDesign();
  const QString rows = Write("rows.csv", Addresses(40));
  // Positions 4 to 30 leave 27 labels a sheet, so 40 rows take 27 + 13 labels on two pages.
  const TRun run = Batch(
      {design, "-o", File("batch.pdf"), "--merge", rows, "--no-nudges", "--positions", "4-30"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();

  TScriptedDialogs script;
  // An empty printer list with no default keeps the dialog away from real printers; the source is
  // reset once the block ends.
  SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
  {
    TReportPrinter printer;
    TLabelPrintPrep prep(&printer);
    TLabelLayout record;
    ASSERT_TRUE(TGLabelObjectFiler().ReadLabelFile(&prep, prep.Panel, record, design));
    TWindowLayout layout;
    layout.Assign(record);
    prep.SetLayout(layout);
    // Clicking the centres of rects 0 to 2 marks positions 1 to 3 as used, matching the batch
    // run's --positions 4-30.
    for (int i : {0, 1, 2}) // a partly used sheet: the first row is gone
      prep.SheetClick(prep.Rects[i].center().x(), prep.Rects[i].center().y());
    TMergeSettings merge;
    merge.FileName = rows;
    prep.SetMerge(merge);
    // With 27 free positions, 40 rows need 2 sheets.
    EXPECT_EQ(prep.PagesSpin->value(), 2);
    // The scripted answer names the PDF to write, and the handler runs the printer dialog's job
    // and accepts it.
    script.FileAnswers.push_back(File("dialog.pdf"));
    script.DialogHandlers.push_back([](QDialog& d) {
      dynamic_cast<TLabelPrinter&>(d).RunJob();
      return QDialog::Accepted;
    });
    // The scope destroys prep and printer before the printer source is reset and the PDFs are
    // compared.
    prep.DoPrint(true);
  }
  SetPrinterSource({});
  const auto a = PdfPageContents(File("batch.pdf")), b = PdfPageContents(File("dialog.pdf"));
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a, b); // byte for byte
  // 40 rows give 40 "Person" words across the two pages.
  EXPECT_EQ(Texts(File("batch.pdf")).count("Person"), 40);
}

// --export with --merge writes one picture per row, named by a column (made
// safe for a file name) or by the row number.
TEST_F(BatchMergeTest, ExportWritesOneFilePerRow) {
  const QString design = WriteDesign();
  // "B/C" is quoted and holds a slash, which a file name cannot hold.
  const QString rows =
      Write("names.csv", "Name,Street,Street2,City\nAda,1 A St,,X\n\"B/C\",2 B St,,Y\n");
  TRun run =
      Batch({design, "--export", File("label.svg"), "--merge", rows, "--name-column", "Name"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  // The name column's value follows a hyphen before the extension, and its slash becomes an
  // underscore.
  ASSERT_TRUE(QFile::exists(File("label-Ada.svg")));
  ASSERT_TRUE(QFile::exists(File("label-B_C.svg")));
  QFile ada(File("label-Ada.svg"));
  ASSERT_TRUE(ada.open(QIODevice::ReadOnly));
  const QByteArray svg = ada.readAll();
  EXPECT_TRUE(svg.contains(">Ada<")) << "the row's text, not the field";
  // No field placeholder is left unfilled in the exported picture.
  EXPECT_FALSE(svg.contains("${"));

  // Without --name-column, each file is numbered by its row: n-1.png and n-2.png.
  run = Batch({design, "--export", File("n.png"), "--merge", rows, "--dpi", "72"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_TRUE(QFile::exists(File("n-1.png")) && QFile::exists(File("n-2.png")));

  // A name column the data does not have fails with status 1, and the message names that column.
  run = Batch({design, "--export", File("x.png"), "--merge", rows, "--name-column", "Nope"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(run.Err.contains("Nope")) << run.Err.toStdString();
}
