/*
 * Tests the Print command. It copies the design at zoom one into the Labels Print dialog through a
 * numbered QX*.TMP scratch label file in the program folder, and it deletes only its own scratch
 * file afterwards. Other checks cover the PDF folder being remembered for the next start, a
 * failure giving one message, and printed text matching the typed text. The fixture uses an empty
 * printer list and puts one shape on the panel at scale 1.2. Nested dialogs are scripted from
 * inside the outer dialog's handler.
 */
#include "app/Main.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "objects/text/Gplabel.h"
#include "platform/Printers.h"
#include "print/LabelPrintPrep.h"
#include "print/Printlbl.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"

#include "common/TestSeams.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PrintCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The printer list and the default printer name both come back empty, so the result does not
    // depend on the machine's printers.
    SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
    Screen = std::make_unique<TQXMainScreen>();
    Screen->FormActivate();
    auto* shape = new TGLabelShapes(Screen.get());
    Screen->LabelPanel->AddObject(shape, QRect(10, 10, 100, 40));
    // At 1.2 the panel differs from zoom one, so the copy's unscaled bounds and the unchanged
    // panel scale after printing both test something.
    Screen->LabelPanel->SetScale(1.2f);
  }
  TTempProgramFolder Folder;
  TScriptedDialogs Script;
  QTemporaryDir Dir;
  std::unique_ptr<TQXMainScreen> Screen;
};

TEST_F(PrintCommandTest, HandsACopyAtZoomOneThroughAScratchFileAndDeletesIt) {
  // With QX0.TMP already taken, the command must choose QX1.TMP. The test then checks that the
  // file it did not create is left alone.
  QFile taken(Folder.Path() + "QX0.TMP");
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  // The handler runs while the prep dialog is open, so the scratch file must still exist and the
  // copied object must belong to the dialog's panel.
  Script.DialogHandlers.push_back([&](QDialog& d) {
    auto& prep = dynamic_cast<TLabelPrintPrep&>(d);
    EXPECT_EQ(prep.windowTitle(), "Labels Print");
    EXPECT_TRUE(QFile::exists(Folder.Path() + "QX1.TMP"));
    const auto objects = prep.Panel->LabelObjects();
    EXPECT_EQ(objects.size(), 1);
    if (!objects.isEmpty()) {
      EXPECT_EQ(objects[0]->BoundsRect(), QRect(10, 10, 100, 40));
      EXPECT_EQ(objects[0]->parent(), prep.Panel);
    }
    EXPECT_EQ(prep.CountCaption->text(), "(30 labels per page)");
    // A whole print from here, to PDF.
    Script.FileAnswers.push_back(Dir.filePath("sheet.pdf"));
    Script.DialogHandlers.push_back([](QDialog& w) {
      dynamic_cast<TLabelPrinter&>(w).RunJob();
      return QDialog::Accepted;
    });
    prep.PrintButtonClick();
    return QDialog::Rejected;
  });
  Screen->mnuPrintClick();
  // Any message the command would have shown ends up in Script.Informations and is printed if the
  // check fails.
  EXPECT_TRUE(Script.Informations.isEmpty()) << Script.Informations.join("|").toStdString();
  EXPECT_FALSE(QFile::exists(Folder.Path() + "QX1.TMP"));
  EXPECT_TRUE(QFile::exists(Folder.Path() + "QX0.TMP")); // not ours
  EXPECT_FLOAT_EQ(Screen->LabelPanel->Scale(), 1.2f);
  // One label at 30 per page fills exactly one page.
  EXPECT_EQ(PdfPageCount(Dir.filePath("sheet.pdf")), 1);
}

// The folder of the last PDF is remembered for the next start.
TEST_F(PrintCommandTest, TheLastPdfFolderIsKeptForTheNextStart) {
  // A fresh program folder has no PDF folder yet.
  EXPECT_TRUE(Screen->ReportPrinter->PdfFolder.isEmpty());
  Script.DialogHandlers.push_back([&](QDialog&) {
    Screen->ReportPrinter->PdfFolder = Dir.path(); // as a PDF written there sets it
    return QDialog::Rejected;
  });
  Screen->mnuPrintClick();
  // A second main window on the same folder reads the setting back, so it has been stored by the
  // time mnuPrintClick returns.
  TQXMainScreen next;
  next.FormActivate();
  EXPECT_EQ(next.ReportPrinter->PdfFolder.toStdString(), Dir.path().toStdString());
}

TEST_F(PrintCommandTest, AnyFailureShowsOneMessageAndStillDeletesTheScratchFile) {
  // The handler throws inside the command; the command must catch it, report it once and still
  // remove its scratch file.
  Script.DialogHandlers.push_back([](QDialog&) -> int { throw std::runtime_error("driver"); });
  Screen->mnuPrintClick();
  EXPECT_EQ(Script.Informations,
            QStringList({"An error was encountered trying Print/Preview.\r (possibly Printer "
                         "Driver related)"}));
  // The pattern covers any scratch number, so no QX*.TMP file of any number may remain.
  EXPECT_TRUE(QDir(Folder.Path()).entryList({"QX*.TMP"}, QDir::Files).isEmpty());
}

// What the panel shows is what the paper shows, also for text that the
// 8-bit code page cannot hold: the print reads the design back from the
// scratch label file.
TEST_F(PrintCommandTest, PrintedTextIsTheTypedTextInAnyScript) {
  // Apart from the first, each caption holds characters outside ASCII, such as the euro sign, the
  // Œ ligature, Greek or Cyrillic.
  const QStringList captions = {"Plain ASCII", "Grüße € Œuvre", "Ωμέγα € Ok", "Привет мир"};
  for (const QString& caption : captions) {
    SCOPED_TRACE(caption.toStdString());
    Screen->LabelPanel->ClearAll();
    auto* text = new TGPLabel(Screen.get());
    Screen->LabelPanel->AddObject(text, QRect(10, 10, 200, 30));
    text->SetCaption(caption);
    const QString pdf = Dir.filePath("text.pdf");
    QFile::remove(pdf);
    // Capturing by reference works because the handler runs during mnuPrintClick in this same
    // iteration, while pdf is still in scope.
    Script.DialogHandlers.push_back([&](QDialog& d) {
      auto& prep = dynamic_cast<TLabelPrintPrep&>(d);
      Script.FileAnswers.push_back(pdf);
      Script.DialogHandlers.push_back([](QDialog& w) {
        dynamic_cast<TLabelPrinter&>(w).RunJob();
        return QDialog::Accepted;
      });
      prep.PrintButtonClick();
      return QDialog::Rejected;
    });
    Screen->mnuPrintClick();
    const std::vector<TPdfWord> words = PdfWords(pdf);
    // The page repeats the label 30 times, so the word count is a multiple of 30. The first
    // count/30 words are one label's caption, for example 3 of 90 words for "Grüße € Œuvre".
    ASSERT_EQ(words.size() % 30, 0u);
    QStringList first;
    for (size_t i = 0; i < words.size() / 30; ++i)
      first << words[i].Text;
    EXPECT_EQ(first.join(' '), caption);
  }
}

} // namespace
