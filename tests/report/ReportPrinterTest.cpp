/*
 * Tests TReportPrinter against a scripted printer list and scripted dialogs. The cases cover the
 * printer list and current index, refusing to run with no printer, and the page size, page count
 * and word positions of the PDF it writes. They also cover the suggested PDF name and folder,
 * keeping an existing file when a job aborts or throws, and choosing a printer in the setup
 * dialog. Each test sets the printer source through UsePrinters and queues file answers or dialog
 * handlers on Dialogs before calling Run or PrinterSetupDialog. PDFs are written into the
 * fixture's temporary directory, whose file list shows whether a temporary file was left behind.
 */
#include "report/ReportPrinter.h"
#include "PdfTools.h"
#include "ReportTestUtil.h"
#include "common/TestSeams.h"
#include "platform/Errors.h"
#include "platform/Printers.h"
#include "report/PrinterSetup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReportPrinterTest : public ::testing::Test {
protected:
  // Every test starts with no system printers and no default, so results never depend on the
  // printers of the machine running them.
  void SetUp() override { UsePrinters({}, QString()); }
  // The two callables capture copies of names and defaultName, so the source keeps returning what
  // was passed at this call.
  static void UsePrinters(QStringList names, QString defaultName) {
    SetPrinterSource({[names] { return names; }, [defaultName] { return defaultName; }});
  }
  // Only joins the name onto the temporary directory; the file need not exist.
  QString PdfPath(const QString& name) const { return QDir(Dir.path()).filePath(name); }
  // Hidden files are listed too, so a dot-named temporary file left by a job would show up here.
  QStringList LeftOvers() const { return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden); }

  // Tests queue answers here (FileAnswers, DialogHandlers) and read back what was asked
  // (FileRequests, DialogTitles); with no file answer queued, Run's file dialog is cancelled.
  TScriptedDialogs Dialogs;
  QTemporaryDir Dir;
};

// Returns the first word whose text matches exactly, or nullptr; the pointer points into words and
// is valid only while that vector lives.
const TPdfWord* FindWord(const std::vector<TPdfWord>& words, const QString& text) {
  for (const TPdfWord& w : words)
    if (w.Text == text) return &w;
  return nullptr;
}

} // namespace

// Each row gives the system printers, their default, whether the PDF printer is offered, the
// expected list and the expected index. For example, Office and Labels with default Labels list as
// Office, Labels, PDF File with index 1, while no default gives index 0 and nothing at all gives
// an empty list and -1.
TEST_F(ReportPrinterTest, PrinterListAndCurrentPrinter) {
  struct TCase {
    QStringList System;
    QString Default;
    bool Pdf;
    QStringList Expected;
    int Index;
  } cases[] = {
      {{}, "", true, {"PDF File"}, 0},
      {{"Office", "Labels"}, "Labels", true, {"Office", "Labels", "PDF File"}, 1},
      {{"Office"}, "", true, {"Office", "PDF File"}, 0},
      {{}, "", false, {}, -1},
  };
  for (const TCase& c : cases) {
    UsePrinters(c.System, c.Default);
    SetPdfPrinterOffered(c.Pdf);
    // Built only after this row's printer source and PDF setting are in place.
    TReportPrinter printer;
    EXPECT_EQ(printer.Printers(), c.Expected);
    EXPECT_EQ(printer.PrinterIndex(), c.Index);
    // PrinterPresent must agree with whether the printer has a current index.
    EXPECT_EQ(PrinterPresent(), c.Index >= 0);
    // No row lists more than three printers, so index 7 is out of range and the index must stay as
    // it was.
    printer.SetPrinterIndex(7); // out of range: ignored
    EXPECT_EQ(printer.PrinterIndex(), c.Index);
  }
}

// SetUp left no system printers, and with the PDF printer also withdrawn there is nothing to print
// to, so Run must throw before calling OnPrint.
TEST_F(ReportPrinterTest, NoPrinterRefusesToRun) {
  SetPdfPrinterOffered(false);
  TReportPrinter printer;
  bool printed = false;
  printer.OnPrint = [&](TBaseReport&) { printed = true; };
  EXPECT_THROW(printer.Run(), EQXError);
  EXPECT_FALSE(printed);
}

// Each row is a paper code, an orientation and the expected page size in points, at 72 per inch;
// the landscape row expects the width to exceed the height.
TEST_F(ReportPrinterTest, PdfTextLandsAtItsInchesAndShapesStayVector) {
  struct TCase {
    int Paper;
    QPageLayout::Orientation Orientation;
    QSizeF Points;
  } cases[] = {
      {1, QPageLayout::Portrait, {612, 792}},
      {9, QPageLayout::Landscape, {842, 595}},
      {11, QPageLayout::Portrait, {420, 595}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Paper);
    const QString file = PdfPath(QStringLiteral("labels%1.pdf").arg(c.Paper));
    // The scripted save dialog answers with this path on this loop's Run.
    Dialogs.FileAnswers.push_back(file);
    TReportPrinter printer;
    // SetUp gave no system printers, so the PDF printer must be the one selected.
    ASSERT_TRUE(printer.PdfPrinterSelected());
    printer.SetPaperSize(c.Paper);
    printer.SetOrientation(c.Orientation);
    // Coordinates are inches: Bravo goes at (1, 2) on page one after a sample label, and Charlie
    // goes at (3.25, 4.5) on page two after NewPage.
    printer.OnPrint = [](TBaseReport& r) {
      DrawSampleLabel(r, 0.5, 0.5, QStringLiteral("Alpha"));
      r.SetFont(QStringLiteral("Liberation Sans"), 12);
      r.SetFontColor(Qt::black);
      r.PrintXY(1.0, 2.0, QStringLiteral("Bravo"));
      r.NewPage();
      r.PrintXY(3.25, 4.5, QStringLiteral("Charlie"));
    };
    printer.Run();
    ASSERT_FALSE(printer.Aborted());
    EXPECT_EQ(printer.OutputFileName(), file);
    ASSERT_TRUE(QFile::exists(file));
    // filter matches substrings, so any leftover name containing ".tagora" fails this check.
    EXPECT_TRUE(LeftOvers().filter(QStringLiteral(".tagora")).isEmpty()); // no temporary file
    // Readable like any other new file of the user's, not private like a temporary one.
    EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::ReadGroup);

    const QSizeF size = PdfPageSize(file);
    EXPECT_NEAR(size.width(), c.Points.width(), 1);
    EXPECT_NEAR(size.height(), c.Points.height(), 1);
    // One NewPage call gives exactly two pages.
    EXPECT_EQ(PdfPageCount(file), 2);
    EXPECT_EQ(PdfImageCount(file), 0); // figures and text are vector output

    const auto words = PdfWords(file);
    const TPdfWord* bravo = FindWord(words, QStringLiteral("Bravo"));
    const TPdfWord* charlie = FindWord(words, QStringLiteral("Charlie"));
    ASSERT_TRUE(bravo && charlie && FindWord(words, QStringLiteral("Alpha")));
    // x at the left edge; the baseline (2 in = 144 pt) between the box's top
    // (ascent above) and bottom (descent below).
    EXPECT_NEAR(bravo->XMin, 72, 1.5);
    // Word boxes count y down from the page top, so at 12 pt the box's bottom lies about 2.5 pt
    // (12 x 0.212) below the 144 pt baseline and its top about 10.9 pt (12 x 0.905) above it.
    EXPECT_NEAR(bravo->YMax - 144, 12 * 0.212, 1.0);
    EXPECT_NEAR(144 - bravo->YMin, 12 * 0.905, 1.0);
    // 3.25 in is 234 pt from the left edge, and Charlie's baseline is at 4.5 x 72 = 324 pt on the
    // second page.
    EXPECT_NEAR(charlie->XMin, 3.25 * 72, 1.5);
    EXPECT_NEAR(charlie->YMax - 4.5 * 72, 12 * 0.212, 1.0);
  }
}

// Only the base name of the design path is offered, with its extension replaced: "Address
// labels.qx" becomes "Address labels.pdf".
TEST_F(ReportPrinterTest, PdfNameIsAskedWithTheDesignName) {
  TReportPrinter printer;
  printer.DocumentName = QStringLiteral("/some/where/Address labels.qx");
  printer.Run(); // the scripted dialog cancels
  // Run asks for a file name exactly once.
  ASSERT_EQ(Dialogs.FileRequests.size(), 1u);
  const TFileDialogOptions& asked = Dialogs.FileRequests.front();
  EXPECT_EQ(QFileInfo(asked.FileName).fileName(), QStringLiteral("Address labels.pdf"));
  EXPECT_EQ(asked.DefaultExt, QStringLiteral("pdf"));
  EXPECT_TRUE(asked.OverwritePrompt);
  // Cancelling the file dialog prints nothing and counts as aborted.
  EXPECT_TRUE(printer.Aborted());
  EXPECT_TRUE(printer.OutputFileName().isEmpty());
}

// The suggested PDF name lies in a folder that exists: the folder of the last
// PDF, else the documents folder, else home. Nothing is created.
TEST_F(ReportPrinterTest, PdfNameIsSuggestedInAnExistingFolder) {
  QTemporaryDir home;
  // The destructor restores HOME even when an ASSERT returns early from the test; XDG_CONFIG_HOME
  // is put back only if it had a value, so an unset one stays unset.
  struct TEnvironment { // a home of the test's own, put back at the end
    QByteArray Home = qgetenv("HOME"), Config = qgetenv("XDG_CONFIG_HOME");
    ~TEnvironment() {
      qputenv("HOME", Home);
      if (!Config.isEmpty()) qputenv("XDG_CONFIG_HOME", Config);
    }
  } environment;
  // With HOME pointing at an empty folder and XDG_CONFIG_HOME unset, the documents folder is
  // expected at home/Documents.
  qputenv("HOME", home.path().toLocal8Bit());
  qunsetenv("XDG_CONFIG_HOME");
  const QString documents = home.filePath(QStringLiteral("Documents"));
  const QString last = PdfPath(QStringLiteral("last"));
  // Each row sets whether Documents exists and what PdfFolder holds. In the last row PdfFolder
  // names a folder that is never created and Documents is removed, so the suggestion falls back to
  // home.
  struct TCase {
    const char* Name;
    bool DocumentsExist;
    QString PdfFolder;
    QString Expected;
  } cases[] = {
      {"home without documents", false, QString(), home.path()},
      {"documents", true, QString(), documents},
      {"last folder", true, last, last},
      {"last folder gone, no documents", false, PdfPath(QStringLiteral("gone")), home.path()},
  };
  // The last folder is created once for all rows; the gone folder is never created.
  QDir().mkpath(last);
  for (const TCase& c : cases) {
    if (c.DocumentsExist)
      QDir().mkpath(documents);
    else
      QDir(documents).removeRecursively();
    TReportPrinter printer;
    printer.DocumentName = QStringLiteral("Address.qx");
    printer.PdfFolder = c.PdfFolder;
    // Cleared so that front() is this row's request and not an earlier row's.
    Dialogs.FileRequests.clear();
    printer.Run(); // cancelled
    ASSERT_EQ(Dialogs.FileRequests.size(), 1u) << c.Name;
    // Compared as std::string so a mismatch prints both paths readably.
    EXPECT_EQ(Dialogs.FileRequests.front().InitialFolder.toStdString(), c.Expected.toStdString())
        << c.Name;
    EXPECT_EQ(Dialogs.FileRequests.front().FileName.toStdString(),
              QDir(c.Expected).filePath(QStringLiteral("Address.pdf")).toStdString())
        << c.Name;
  }
  // Asking for a name must not have created the missing folders.
  EXPECT_FALSE(QFileInfo::exists(PdfPath(QStringLiteral("gone"))));
  EXPECT_FALSE(QFileInfo::exists(documents));

  // A PDF written makes its folder the next suggestion.
  TReportPrinter printer;
  // Writing last/sheet.pdf must make PdfFolder the folder last.
  Dialogs.FileAnswers.push_back(PdfPath(QStringLiteral("last/sheet.pdf")));
  printer.OnPrint = [](TBaseReport& r) { r.Rectangle(1, 1, 2, 2); };
  printer.Run();
  EXPECT_EQ(printer.PdfFolder.toStdString(), last.toStdString());
}

TEST_F(ReportPrinterTest, AbortedOrFailedJobKeepsTheOldFile) {
  const QString file = PdfPath(QStringLiteral("keep.pdf"));
  {
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous version");
  }
  TReportPrinter printer;
  Dialogs.FileAnswers.push_back(file);
  // The first job draws, then aborts from inside OnPrint; Run returns normally with Aborted set.
  printer.OnPrint = [](TBaseReport& r) {
    r.Rectangle(1, 1, 2, 2);
    r.Abort();
  };
  printer.Run();
  EXPECT_TRUE(printer.Aborted());

  // A second answer is queued because each Run asks for the file name again.
  Dialogs.FileAnswers.push_back(file);
  // The second job draws, then throws, and the exception must come out of Run.
  printer.OnPrint = [](TBaseReport& r) {
    r.Rectangle(1, 1, 2, 2);
    throw EQXError(QStringLiteral("drawing failed"));
  };
  EXPECT_THROW(printer.Run(), EQXError);

  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("previous version"));
  // The folder must hold exactly keep.pdf, so neither job left a temporary file beside it.
  EXPECT_EQ(LeftOvers().join(' ').toStdString(), "keep.pdf"); // no temporary file left
}

TEST_F(ReportPrinterTest, UnwritableFolderIsReported) {
  // The parent folder does not exist, so the PDF cannot be created and Run must throw.
  Dialogs.FileAnswers.push_back(QStringLiteral("/nonexistent-folder/x.pdf"));
  TReportPrinter printer;
  EXPECT_THROW(printer.Run(), EQXError);
}

TEST_F(ReportPrinterTest, SetupDialogChoosesThePrinter) {
  const QString longName = QStringLiteral("Accounts-Department-Colour-Laser-Second-Floor");
  UsePrinters({"Office", longName}, "Office");
  // The long name makes the combo's width check below meaningful.
  TReportPrinter printer;
  ASSERT_EQ(printer.PrinterName(), QStringLiteral("Office"));

  // Every control takes effect: the printer list, OK and Cancel; no file
  // field and no "Print" button.
  Dialogs.DialogHandlers.push_back([&](QDialog& dialog) {
    // qobject_cast gives null for any other dialog class; the handler then rejects at once rather
    // than dereferencing it.
    auto* setup = qobject_cast<TPrinterSetup*>(&dialog);
    EXPECT_NE(setup, nullptr);
    if (!setup) return int(QDialog::Rejected);
    EXPECT_EQ(setup->windowTitle(), "Printer Setup");
    QStringList buttons;
    for (QAbstractButton* b : setup->findChildren<QAbstractButton*>())
      buttons << b->text();
    // Sorted so the order of child widgets does not matter.
    buttons.sort();
    EXPECT_EQ(buttons.join('|').toStdString(), "Cancel|OK");
    EXPECT_TRUE(setup->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(setup->PrinterCombo->currentText(), "Office");
    // The combo is changed but the dialog is rejected, so PrinterName must stay Office after the
    // call.
    setup->PrinterCombo->setCurrentIndex(1);
    // adjustSize lets the layout size the combo before its width is measured against the long
    // name.
    setup->adjustSize();
    EXPECT_GE(setup->PrinterCombo->width(),
              setup->PrinterCombo->fontMetrics().horizontalAdvance(longName))
        << "the printer's name is cut";
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(printer.PrinterSetupDialog());
  EXPECT_EQ(printer.PrinterName(), QStringLiteral("Office"));

  // Three accepted runs pick the long name, then the PDF printer, then Office again, each selected
  // by its text; each must return true and make that printer current.
  for (const QString& name : {longName, PdfPrinterName(), QStringLiteral("Office")}) {
    Dialogs.DialogHandlers.push_back([name](QDialog& dialog) {
      // static_cast is unchecked here; only the first handler verified the class.
      auto& setup = static_cast<TPrinterSetup&>(dialog);
      setup.PrinterCombo->setCurrentText(name);
      return int(QDialog::Accepted);
    });
    EXPECT_TRUE(printer.PrinterSetupDialog());
    EXPECT_EQ(printer.PrinterName().toStdString(), name.toStdString());
  }
  // Four dialogs were shown: the rejected one and the three accepted ones.
  EXPECT_EQ(Dialogs.DialogTitles.size(), 4);
}
