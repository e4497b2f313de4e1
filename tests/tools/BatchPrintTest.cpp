/*
 * Checks how tagora-batch prints a saved design holding a rectangle and a counter: counters
 * running across sheets and repeating, output matching the print dialog's, progress lines on
 * standard error, and exit status and reason for bad input. BatchPrint runs the binary and returns
 * its status and error text, Texts lists the PDF's words, and WriteCounterDesign writes the design
 * into the fixture's temporary folder, always under the same name.
 */
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "objects/text/Gpclabel.h"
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
#include <gtest/gtest.h>

namespace {

struct TPrintRun {
  // -1 stands for a run that did not exit normally.
  int Status = -1;
  QString Err;
};

TPrintRun BatchPrint(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora-batch"), args);
  // One minute is allowed per run; the longest job here is 100 sheets.
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardError())};
}

QStringList Texts(const QString& pdf) {
  QStringList texts;
  for (const TPdfWord& w : PdfWords(pdf))
    texts << w.Text;
  return texts;
}

class BatchPrintTest : public ::testing::Test {
protected:
  // A design holding a rectangle and a counter "N<number>" repeating every
  // repeat labels, on the default layout.
  QString WriteCounterDesign(int repeat) {
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    panel.resize(254, 96);
    panel.AddObject(new TGLabelShapes(&owner), QRect(4, 4, 200, 80));
    auto* counter = new TGCounterLabel(&owner);
    panel.AddObject(counter, QRect(20, 30, 120, 30));
    counter->SetTextBefore("N");
    counter->SetStartingnumber(1);
    // With a repeat of n, each number prints on n labels in a row before the counter moves on.
    counter->SetRepeatEach(repeat);
    TWindowLayout layout;
    layout.Assign(DefaultLabelLayout());
    // The name is fixed, so a later call overwrites the file whose path an earlier call returned.
    const QString name = Folder.Path() + "counter.qx";
    TGLabelObjectFiler().WriteLabelFile(&panel, name, layout.Record());
    return name;
  }
  QString File(const QString& name) const { return Folder.Path() + name; }
  TTempProgramFolder Folder;
};

TEST_F(BatchPrintTest, CountersRunFromSheetToSheetAndRepeat) {
  const QString design = WriteCounterDesign(1);
  // One label a sheet at position 5 over 3 sheets: the counter moves on with each printed label,
  // giving N1 to N3 across the pages.
  TPrintRun run = BatchPrint({design, "-o", File("one.pdf"), "--sheets", "3", "--positions", "5"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_EQ(PdfPageCount(File("one.pdf")), 3);
  EXPECT_EQ(Texts(File("one.pdf")), QStringList({"N1", "N2", "N3"}));

  // Rewrites counter.qx in place, so design now holds a repeat of 2.
  WriteCounterDesign(2);
  // Positions 1 to 3 and 30 print four labels on one sheet, two with each number.
  run = BatchPrint({design, "-o", File("two.pdf"), "--positions", "1-3,30", "--no-nudges"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  EXPECT_EQ(Texts(File("two.pdf")), QStringList({"N1", "N1", "N2", "N2"}));
}

TEST_F(BatchPrintTest, PrintsWhatThePrintDialogPrints) {
  const QString design = WriteCounterDesign(1);
  // Without --sheets or --positions, one full sheet of 30 labels is printed.
  const TPrintRun run = BatchPrint({design, "-o", File("batch.pdf"), "--no-nudges"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();

  // The same design through the dialog.
  TScriptedDialogs script;
  SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
  {
    TReportPrinter printer;
    TLabelPrintPrep prep(&printer);
    TLabelLayout record;
    ASSERT_TRUE(TGLabelObjectFiler().ReadLabelFile(&prep, prep.Panel, record, design));
    TWindowLayout layout;
    layout.Assign(record);
    prep.SetLayout(layout);
    script.FileAnswers.push_back(File("dialog.pdf"));
    script.DialogHandlers.push_back([](QDialog& d) {
      dynamic_cast<TLabelPrinter&>(d).RunJob();
      return QDialog::Accepted;
    });
    prep.DoPrint(true);
  }
  // The 30 words are N1 to N30, one per position; text and top-left corner must match exactly.
  const auto a = PdfWords(File("batch.pdf")), b = PdfWords(File("dialog.pdf"));
  ASSERT_EQ(a.size(), 30u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Text, b[i].Text);
    EXPECT_DOUBLE_EQ(a[i].XMin, b[i].XMin);
    EXPECT_DOUBLE_EQ(a[i].YMin, b[i].YMin);
  }
}

TEST_F(BatchPrintTest, LongJobsShowProgress) {
  const QString design = WriteCounterDesign(1);
  const TPrintRun run =
      BatchPrint({design, "-o", File("long.pdf"), "--sheets", "100", "--positions", "1"});
  ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
  // Progress lines go to standard error, and the last one names the final sheet.
  EXPECT_TRUE(run.Err.contains("sheet 10 of 100\n"));
  EXPECT_TRUE(run.Err.endsWith("sheet 100 of 100\n")) << run.Err.toStdString();
  EXPECT_EQ(PdfPageCount(File("long.pdf")), 100);
}

TEST_F(BatchPrintTest, FailuresExitNonZeroWithTheReason) {
  const QString design = WriteCounterDesign(1);
  QFile bad(File("bad.qx"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // bad.qx holds bytes that cannot be read as a design, and its error message starts with the
  // file's name.
  bad.write("\x01TPF0\x0dTGLabelShapes");
  bad.close();
  // Status 2 marks a command line that cannot be run at all, and 1 a run that fails on its file,
  // positions, printer or folder.
  const struct {
    QStringList Args;
    int Status;
    const char* Message;
  } cases[] = {
      {{File("bad.qx"), "-o", File("x.pdf")}, 1, "bad.qx: "},
      {{File("missing.qx"), "-o", File("x.pdf")}, 1, "Cannot open file"},
      {{design, "-o", File("x.pdf"), "--positions", "31"}, 1, "Position 31 is not on the sheet"},
      {{design, "-o", File("x.pdf"), "--positions", "2-x"}, 1, "Bad position list"},
      {{design, "-o", File("x.pdf"), "--sheets", "0"}, 2, "--sheets takes"},
      {{design}, 2, "give either -o"},
      {{design, "--printer", "no such printer"}, 1, "There is no printer named"},
      {{design, "-o", File("no/folder/x.pdf")}, 1, "Cannot write in the folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const TPrintRun run = BatchPrint(c.Args);
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
  }
  // No case leaves a partial x.pdf behind.
  EXPECT_FALSE(QFile::exists(File("x.pdf")));
}

} // namespace
