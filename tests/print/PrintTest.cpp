/*
 * Tests the label print preparation dialog and the jobs it starts, using the fixture whose mark
 * object prints a counting L<n> word at each chosen position onto a PDF printer. The tests cover
 * the sheet thumbnail and selection by click, and where each label lands on paper under layouts
 * and nudges, read back from the PDF's words. They also cover counting across sheets, preview runs
 * against print runs, cancelling and failing jobs, paper sizes, and layouts too large or too
 * absurd to hold.
 */
#include "print/PrintFixture.h"
#include "report/PdfTools.h"

#include "print/PreviewForm.h"
#include "report/FilePreview.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <map>

namespace {

TEST_F(PrintTest, ThumbnailOfTheDefaultLayoutAt96PixelsPerInch) {
  ASSERT_EQ(Prep->PixelsPerInch, 96);
  // The default layout has three columns and ten rows in row order; columns are 53 pixels apart
  // and rows 19, so Rects[29] at row 9, column 2 sits at (13+2*53, 19+9*19) = (119, 190).
  EXPECT_EQ(Prep->PageRect(), QRect(QPoint(10, 10), QPoint(173, 221))); // 163 x 211
  ASSERT_EQ(Prep->Rects.size(), 30u);
  EXPECT_EQ(Prep->Rects[0], QRect(13, 19, 50, 19));
  EXPECT_EQ(Prep->Rects[4], QRect(66, 38, 50, 19)); // row 1, column 1
  EXPECT_EQ(Prep->Rects[29], QRect(119, 190, 50, 19));
  EXPECT_EQ(Prep->CountCaption->text(), "(30 labels per page)");

  QImage image(200, 240, QImage::Format_RGB32);
  image.fill(Qt::gray);
  Prep->NoneButtonClick();
  Prep->Selected[4] = true;
  QPainter p(&image);
  Prep->PaintSheet(p);
  p.end();
  // Rects[4] covers x 66..115 and y 38..56, so (90,45) lies inside it, (40,25) lies inside
  // Rects[0], and (66,38) is Rects[4]'s corner, drawn as outline.
  EXPECT_EQ(image.pixel(90, 45), QColor(255, 128, 128).rgb()); // selected
  EXPECT_EQ(image.pixel(40, 25), QColor(Qt::white).rgb());     // not selected
  EXPECT_EQ(image.pixel(66, 38), QColor(Qt::black).rgb());     // outline
}

TEST_F(PrintTest, AClickTogglesThePositionUnderThePoint) {
  // All positions start selected, so one click inside Rects[4] clears it and leaves exactly one
  // false entry.
  Prep->SheetClick(90, 45);
  EXPECT_FALSE(Prep->Selected[4]);
  EXPECT_EQ(std::count(Prep->Selected.begin(), Prep->Selected.end(), false), 1);
  Prep->SheetClick(90, 45);
  EXPECT_TRUE(Prep->Selected[4]);
  // (116,57) is one pixel past Rects[4] and short of Rects[5] at x 119, so it toggles nothing.
  Prep->SheetClick(116, 57); // right and bottom edges are outside
  EXPECT_TRUE(Prep->AnyChecked());
  EXPECT_EQ(std::count(Prep->Selected.begin(), Prep->Selected.end(), false), 0);
}

TEST_F(PrintTest, NothingSelectedRefusesToStart) {
  Prep->NoneButtonClick();
  EXPECT_FALSE(Prep->AnyChecked());
  // Print and preview both refuse with the same message and open no dialog, so the mark object
  // never prints.
  Prep->PrintButtonClick();
  Prep->PreviewButtonClick();
  EXPECT_EQ(Script.Informations,
            QStringList({"Need at least one label selected", "Need at least one label selected"}));
  EXPECT_TRUE(Script.DialogTitles.isEmpty());
  EXPECT_TRUE(Mark->Printed.empty());
}

struct TPositionCase {
  const char* Name;
  TLabelLayout Layout;
  int Nudges[4];                   // top margin, left margin, vertical and horizontal spacing
  std::map<int, QPointF> Expected; // label number -> corner, inches
};

// Two across and four down, with pitch, size and gap all non-zero; label 2 is expected at 3.75,
// which differs from margin plus pitch (3.25).
TLabelLayout GapLayout() {
  TLabelLayout l = DefaultLabelLayout();
  l.Across = 2;
  l.Down = 4;
  l.LabelWidth = 2.5;
  l.LabelHeight = 1.5;
  l.LeftMargin = 0.25;
  l.TopMargin = 0.5;
  l.HorizontalPitch = 3;
  l.VerticalPitch = 2;
  l.HorizontalGap = 0.5;
  l.VerticalGap = 0.25;
  return l;
}

TEST_F(PrintTest, EveryLabelLandsWhereThePositionRulePutsItOnPaper) {
  // The float literals carry the same rounding as single-precision layout values when widened to
  // double.
  const double left = 0.188f, top = 0.5f, hp = 2.765f, vp = 1.01f;
  // A nudge of n shifts by n/32 inch: margins move every label, while spacing nudges widen each
  // pitch, so label 30 at column 2, row 9 moves by twice the horizontal and nine times the
  // vertical nudge; -8 gives -0.25.
  const std::vector<TPositionCase> cases = {
      {"default",
       DefaultLabelLayout(),
       {0, 0, 0, 0},
       {{1, {left, top}}, {5, {left + hp, top + vp}}, {30, {left + 2 * hp, top + 9 * vp}}}},
      {"gaps",
       GapLayout(),
       {0, 0, 0, 0},
       {{1, {0.25, 0.5}},
        {2, {3.75, 0.5}},
        {4, {3.75, 2.5}},
        {5, {0.25, 4.75}},
        {8, {3.75, 6.75}}}},
      {"nudges 1 2 3 4",
       DefaultLabelLayout(),
       {1, 2, 3, 4},
       {{1, {left + 2 / 32.0, top + 1 / 32.0}},
        {30, {left + 2 / 32.0 + 2 * (hp + 4 / 32.0), top + 1 / 32.0 + 9 * (vp + 3 / 32.0)}}}},
      {"nudges -8",
       DefaultLabelLayout(),
       {-8, -8, -8, -8},
       {{1, {left - 0.25, top - 0.25}},
        {30, {left - 0.25 + 2 * (hp - 0.25), top - 0.25 + 9 * (vp - 0.25)}}}},
  };
  for (const TPositionCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetLayout(c.Layout);
    Settings().TopMarginNudge = c.Nudges[0];
    Settings().LeftMarginNudge = c.Nudges[1];
    Settings().VerticalSpacing = c.Nudges[2];
    Settings().HorizontalSpacing = c.Nudges[3];
    const QString pdf = PrintPdf(QString::fromLatin1(c.Name) + ".pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << Status.toStdString();
    std::map<QString, TPdfWord> words;
    for (const TPdfWord& w : PdfWords(pdf))
      words.emplace(w.Text, w);
    // Each label prints a distinct L<n> word, so a full print gives one map entry per position.
    EXPECT_EQ(int(words.size()), c.Layout.Across * c.Layout.Down);
    // The text starts 0.1 inch right of the corner; its baseline is 0.5 inch
    // below it, so the bottom of every word lies the same distance from it.
    double descent = 0;
    bool first = true;
    for (const auto& [label, at] : c.Expected) {
      SCOPED_TRACE(label);
      const auto it = words.find(QStringLiteral("L%1").arg(label));
      ASSERT_NE(it, words.end());
      // PDF coordinates are points, 72 per inch; XMin is where the word starts, 0.1 inch right of
      // the corner.
      EXPECT_NEAR(it->second.XMin, (at.x() + 0.1) * 72, 0.3);
      const double d = it->second.YMax - (at.y() + 0.5) * 72;
      // The font's descent is not known in advance, so the first label fixes it and every other
      // label must match it within 0.3 point.
      if (first) descent = d, first = false;
      EXPECT_NEAR(d, descent, 0.3);
      EXPECT_GT(d, 0);
      EXPECT_LT(d, 4);
    }
  }
}

TEST_F(PrintTest, OneSelectedPositionOnThreeSheetsCountsOnFromSheetToSheet) {
  Prep->NoneButtonClick();
  Prep->Selected[4] = true;
  Mark->Start = 7;
  Prep->PagesSpin->setValue(3);
  const QString pdf = PrintPdf();
  EXPECT_EQ(PdfPageCount(pdf), 3);
  ASSERT_EQ(Mark->Printed.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Mark->Printed[i].Page, i + 1);
    EXPECT_EQ(Mark->Printed[i].Value, 7 + i);
    // Position 4 is column 1, row 1, so its corner is 0.188 + 2.765 = 2.953 by 0.5 + 1.01 = 1.51
    // inches on every sheet, while the value counts 7, 8, 9.
    EXPECT_NEAR(Mark->Printed[i].X, 2.953, 1e-6);
    EXPECT_NEAR(Mark->Printed[i].Y, 1.51, 1e-6);
  }
  EXPECT_EQ(Status, "Label Print Completed!");
  EXPECT_FALSE(WasAborted);
}

TEST_F(PrintTest, UnselectedPositionsNeitherPrintNorCount) {
  Prep->NoneButtonClick();
  Prep->Selected[1] = Prep->Selected[29] = true;
  Prep->PagesSpin->setValue(2);
  PrintPdf();
  ASSERT_EQ(Mark->Printed.size(), 4u);
  const int pages[] = {1, 1, 2, 2};
  // Position 29 is row 9, so y is 0.5 + 9*1.01 = 9.59; values run 1..4 over printed labels only,
  // so skipped positions do not advance the counter.
  const double ys[] = {0.5, 9.59, 0.5, 9.59};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Mark->Printed[i].Page, pages[i]);
    EXPECT_EQ(Mark->Printed[i].Value, i + 1);
    EXPECT_NEAR(Mark->Printed[i].Y, ys[i], 1e-6);
  }
}

TEST_F(PrintTest, APreviewHasOnePageAndAFollowingPrintRestartsTheCounters) {
  Prep->PagesSpin->setValue(3);
  int previewPages = 0;
  QString caption;
  ScriptJob();
  // Handlers are consumed in order: first the status window of the preview job, then the preview
  // form it opens.
  Script.DialogHandlers.push_back([&](QDialog& d) {
    auto& preview = dynamic_cast<TPreviewForm&>(d);
    EXPECT_EQ(preview.windowTitle(), "Preview Labels");
    preview.FormActivate();
    previewPages = preview.FilePreview->Pages();
    caption = preview.windowTitle();
    return QDialog::Accepted;
  });
  Prep->DoPrint(false);
  // The preview renders one sheet although three are asked for, with all 30 positions on it.
  EXPECT_EQ(previewPages, 1);
  EXPECT_EQ(caption, "Preview Page 1 of 1 ( 100% )");
  EXPECT_EQ(Status, "\nLabel Preview Ready!");
  ASSERT_EQ(Mark->Printed.size(), 30u);
  EXPECT_TRUE(Prep->Panel->PreviewMode());
  EXPECT_FALSE(Prep->Panel->Printing());

  Mark->Printed.clear();
  Prep->PagesSpin->setValue(2);
  PrintPdf();
  ASSERT_EQ(Mark->Printed.size(), 60u);
  EXPECT_EQ(Mark->Printed.front().Value, 1);
  EXPECT_EQ(Mark->Printed.back().Value, 60);
  // The later print calls StartPrintRun again, so its values restart at 1 and run to 60 over two
  // sheets.
  EXPECT_EQ(Mark->Runs, 2);
}

TEST_F(PrintTest, CancellingAPrintDiscardsItAndEndsTheJobAtOnce) {
  // Answering yes to the cancel question stops the job after the third label and removes the
  // partial PDF, leaving no file in the folder, hidden ones included.
  Script.Answers = {true};
  Script.FileAnswers.push_back(Dir.filePath("cancelled.pdf"));
  ScriptJob([](TLabelPrinter& w, int label) {
    if (label == 3) w.CancelButtonClick();
  });
  Prep->DoPrint(true);
  EXPECT_EQ(Script.Questions, QStringList({"Cancel Label Printing?"}));
  EXPECT_EQ(Status, "\nLabel Print Canceled!");
  EXPECT_TRUE(WasAborted);
  EXPECT_FALSE(QFile::exists(Dir.filePath("cancelled.pdf")));
  EXPECT_EQ(Mark->Printed.size(), 3u);
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(PrintTest, AnsweringNoGoesOnPrinting) {
  // Answering no keeps printing, so all 30 words reach the file.
  Script.Answers = {false};
  Script.FileAnswers.push_back(Dir.filePath("kept.pdf"));
  ScriptJob([](TLabelPrinter& w, int label) {
    if (label == 3) w.CancelButtonClick();
  });
  Prep->DoPrint(true);
  EXPECT_EQ(Status, "Label Print Completed!");
  EXPECT_EQ(PdfWords(Dir.filePath("kept.pdf")).size(), 30u);
}

TEST_F(PrintTest, StoppingAPreviewEndsTheLoopAndShowsNoPreview) {
  ScriptJob([](TLabelPrinter& w, int label) {
    if (label == 3) w.CancelButtonClick();
  });
  // Only the status window opens, so a stopped preview never shows the preview form.
  Prep->DoPrint(false);
  EXPECT_EQ(Mark->Printed.size(), 3u);
  EXPECT_EQ(Status, "\nLabel Preview Canceled!");
  EXPECT_EQ(Script.DialogTitles.size(), 1); // the status window only
}

TEST_F(PrintTest, AFailedPrintIsNotReportedAsCompleted) {
  // The folder does not exist, so the PDF cannot be written and the job ends aborted with a
  // failure status.
  Script.FileAnswers.push_back(Dir.filePath("missing/folder/out.pdf"));
  ScriptJob();
  Prep->DoPrint(true);
  EXPECT_TRUE(WasAborted);
  EXPECT_TRUE(Status.startsWith("\nLabel Print Failed!")) << Status.toStdString();
}

TEST_F(PrintTest, TheJobRunsOncePerWindow) {
  Script.FileAnswers.push_back(Dir.filePath("once.pdf"));
  Script.DialogHandlers.push_back([](QDialog& d) {
    auto& w = dynamic_cast<TLabelPrinter&>(d);
    w.RunJob();
    w.RunJob(); // a second activation
    // The second RunJob does not print again, so 30 labels are printed rather than 60.
    EXPECT_EQ(w.CancelButton->text(), "Ok");
    return QDialog::Accepted;
  });
  Prep->DoPrint(true);
  EXPECT_EQ(Mark->Printed.size(), 30u);
}

TEST_F(PrintTest, PaperCodesChooseSizeAndOrientation) {
  struct TCase {
    const char* Code;
    double Width, Height; // points
  } cases[] = {{"A5", 419.5, 595.3}, {"LTRL", 792, 612}, {"A4", 595.3, 841.9}, {"LTR", 612, 792}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Code);
    TLabelLayout l = DefaultLabelLayout();
    l.PaperSize = QString::fromLatin1(c.Code);
    SetLayout(l);
    int rotation = -1;
    const QSizeF size = PdfPageSize(PrintPdf(QString::fromLatin1(c.Code) + ".pdf"), &rotation);
    EXPECT_NEAR(size.width(), c.Width, 0.5);
    EXPECT_NEAR(size.height(), c.Height, 0.5);
    EXPECT_EQ(rotation, 0);
  }
}

TEST_F(PrintTest, ALayoutWithMorePositionsThanAFixedTableIsSizedFromTheLayout) {
  TLabelLayout l = DefaultLabelLayout();
  l.Across = 25;
  l.Down = 30; // 750 positions
  l.LabelWidth = l.HorizontalPitch = 0.3;
  l.LabelHeight = l.VerticalPitch = 0.3;
  l.LeftMargin = l.TopMargin = 0.25;
  SetLayout(l);
  // 25 across by 30 down gives 750 positions; the last, index 749, is column 24, row 29, so it
  // prints at 0.25 + 24*0.3 by 0.25 + 29*0.3 inches.
  ASSERT_EQ(Prep->PositionCount(), 750);
  ASSERT_EQ(Prep->Rects.size(), 750u);
  Prep->NoneButtonClick();
  const QRect last = Prep->Rects.back();
  Prep->SheetClick(last.x() + 1, last.y() + 1);
  EXPECT_TRUE(Prep->Selected.back());
  PrintPdf();
  ASSERT_EQ(Mark->Printed.size(), 1u);
  EXPECT_NEAR(Mark->Printed[0].X, 0.25 + 24 * double(0.3f), 1e-6);
  EXPECT_NEAR(Mark->Printed[0].Y, 0.25 + 29 * double(0.3f), 1e-6);

  l.Across = 2000000;
  l.Down = 2000000; // far too many: stored up to the limit, nothing beyond
  SetLayout(l);
  // 2,000,000 squared is 4e12 positions, beyond int; PositionCount stops at MaxPositions, while
  // the caption still shows the full count.
  EXPECT_EQ(Prep->PositionCount(), TLabelPrintPrep::MaxPositions);
  EXPECT_EQ(Prep->CountCaption->text(), "(4000000000000 labels per page)");
  // The picture shows the page only; one chosen position prints at once.
  QImage picture(Prep->PageRect().right() + 11, 60, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  QPainter p(&picture);
  Prep->PaintSheet(p);
  p.end();
  EXPECT_EQ(picture.pixel(Prep->Rects[0].center()), QColor(Qt::white).rgb());
  Prep->NoneButtonClick();
  Prep->Selected[7] = true;
  Mark->Printed.clear();
  PrintPdf(QStringLiteral("huge.pdf"));
  ASSERT_EQ(Mark->Printed.size(), 1u);
  // Index 7 is still in the first row of 2,000,000 columns, so x is 0.25 + 7*0.3.
  EXPECT_NEAR(Mark->Printed[0].X, 0.25 + 7 * double(0.3f), 1e-6);
  l.Across = -3;
  SetLayout(l);
  // A negative count yields no positions, so nothing can be selected.
  EXPECT_EQ(Prep->PositionCount(), 0);
  EXPECT_FALSE(Prep->AnyChecked());
}

TEST_F(PrintTest, PrinterChoiceAndPageCountReset) {
  // The fixture's printer source lists no printers, so the PDF printer is the only choice.
  EXPECT_EQ(Prep->PrinterCombo->count(), 1);
  EXPECT_EQ(Prep->PrinterCombo->currentText(), PdfPrinterName());
  Prep->PagesSpin->setValue(5);
  Prep->FormActivate(); // each activation starts from one sheet again
  EXPECT_EQ(Prep->PagesSpin->value(), 1);
  Prep->PagesSpin->findChild<QLineEdit*>()->setText("0"); // typed 0: one sheet
  EXPECT_EQ(Prep->PagesToPrint(), 1);
}

} // namespace

namespace {

// A layout read from a damaged file may hold any numbers: the thumbnail and a
// print must still be computed without overflow.
TEST_F(PrintTest, AbsurdLengthsNeitherOverflowNorHang) {
  // Each value is used for every length at once: huge, huge negative, NaN, and 3e9, which lies
  // beyond int's range.
  for (const double length : {1e300, -1e300, std::nan(""), 3e9}) {
    SCOPED_TRACE(length);
    TLabelLayout l = DefaultLabelLayout();
    l.LabelWidth = l.HorizontalPitch = l.LeftMargin = length;
    l.LabelHeight = l.VerticalPitch = l.TopMargin = length;
    l.PageWidth = l.PageHeight = length;
    SetLayout(l);
    QImage sheet(300, 300, QImage::Format_RGB32);
    QPainter p(&sheet);
    Prep->PaintSheet(p);
    p.end();
    PrintPdf();
    // Whatever happens, the job must still end with some status text.
    EXPECT_FALSE(Status.isEmpty());
  }
}

} // namespace
