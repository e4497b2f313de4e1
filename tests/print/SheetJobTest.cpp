/*
 * Checks that a sheet job prints a design's labels at chosen positions on each of several sheets,
 * either into a PDF printer or into a recorded report. TCounterDesign draws a counter on each
 * label and records its page, position and value, so tests can compare placement without
 * rendering. The fixture gives the job that design and the default layout. It installs a printer
 * source with no printers for each test and clears it afterwards.
 */
#include "print/SheetJob.h"

#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "objects/text/Gplabel.h"
#include "objects/text/gsstext.h"
#include "platform/Screen.h"

#include "common/TestSeams.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "report/PdfTools.h"
#include "report/ReportFiler.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A design without widgets: one counter "C<n>" that remembers where each
// label went and checks that no widget exists while it prints.
class TCounterDesign : public TSheetDesign {
public:
  // One recorded label: the report's page at that moment, the inch position the job passed in, and
  // the counter value drawn there.
  struct TLabel {
    int Page;
    double X, Y;
    int Value;
  };
  int Start = 1, Value = 1;
  std::vector<TLabel> Printed;
  bool WidgetSeen = false;
  // Each run restarts the counter at Start, so cases that rerun Record on one fixture all expect
  // values counting from 1.
  void StartPrintRun() override { Value = Start; }
  void PrintLabel(TBaseReport& r, double x, double y) override {
    // Sticky: a widget seen during any label keeps the flag set.
    WidgetSeen = WidgetSeen || !QApplication::allWidgets().isEmpty();
    Printed.push_back({r.CurrentPage(), x, y, Value});
    r.SetFont(QStringLiteral("Liberation Sans"), 10);
    r.PrintXY(x + 0.1, y + 0.5, QStringLiteral("C%1").arg(Value));
  }
  // The counter carries over from sheet to sheet, as the three-sheet case expecting 1, 2, 3 shows.
  void NextLabel() override { ++Value; }
};

class SheetJobTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both lambdas report nothing, so the job sees no printers and an empty name whatever the
    // machine has.
    SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
    Job.Design = &Design;
    Job.Layout = DefaultLabelLayout();
  }
  void TearDown() override { SetPrinterSource({}); }
  // Runs the job into a recorded report (the preview's).
  void Record() {
    // Records into an in-memory buffer; only the page count, read once the run has ended, is kept.
    QBuffer stream;
    TReportFiler filer(&stream);
    Job.Run(filer);
    Pages = filer.CurrentPage();
  }
  TCounterDesign Design;
  TSheetJob Job;
  int Pages = 0;
};

TEST_F(SheetJobTest, PrintsWithoutAnyWidget) {
  // Widgets that earlier tests only scheduled for deletion are destroyed first, so the assertion
  // sees what exists now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(QApplication::allWidgets().isEmpty());
  QTemporaryDir dir;
  TReportPrinter printer(TPrinterSet::PdfOnly);
  printer.PdfFileName = dir.filePath("job.pdf");
  Job.Positions = {0, 29};
  Job.Sheets = 2;
  int calls = 0;
  Job.OnLabel = [&](qint64, int) {
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());
    // Always true, so the job never stops: two positions on two sheets give four calls.
    return ++calls > 0;
  };
  Job.Run(printer);
  EXPECT_EQ(calls, 4);
  EXPECT_FALSE(Design.WidgetSeen);
  EXPECT_FALSE(printer.Aborted());
  EXPECT_EQ(PdfPageCount(printer.OutputFileName()), 2);
  EXPECT_FALSE(printer.OnPrint);
}

TEST_F(SheetJobTest, ChosenPositionsOnEverySheetAndCountersGoOn) {
  TLabelLayout gaps = DefaultLabelLayout();
  gaps.Across = 2;
  gaps.Down = 4;
  gaps.LeftMargin = 0.25;
  gaps.TopMargin = 0.5;
  gaps.HorizontalPitch = 3;
  gaps.VerticalPitch = 2;
  gaps.HorizontalGap = 0.5;
  gaps.VerticalGap = 0.25;
  // With three labels across, position 4 is row 1, column 1. In the second case -1 and 30 fall off
  // the 30-label sheet, the repeated 1 prints once, and 1 prints before 29 (row 9, column 2). In
  // the gaps layout, position 3 (row 1, column 1) gets x = 0.25 + 3 + 0.5 = 3.75 but y = 0.5 + 2 =
  // 2.5, since row 1 of 4 is in the upper half; position 4 (row 2) gets y = 0.5 + 4 + 0.25 = 4.75.
  const struct {
    const char* Name;
    TLabelLayout Layout;
    std::vector<qint64> Positions;
    int Sheets;
    std::vector<TCounterDesign::TLabel> Expected;
  } cases[] = {
      {"one position, three sheets",
       DefaultLabelLayout(),
       {4},
       3,
       {{1, 0.188f + 2.765f, 0.5f + 1.01f, 1},
        {2, 0.188f + 2.765f, 0.5f + 1.01f, 2},
        {3, 0.188f + 2.765f, 0.5f + 1.01f, 3}}},
      {"row by row, each once, none off the sheet",
       DefaultLabelLayout(),
       {29, 1, -1, 30, 1},
       1,
       {{1, 0.188f + 2.765f, 0.5, 1}, {1, 0.188f + 2 * 2.765f, 0.5f + 9 * 1.01f, 2}}},
      {"gaps in the right and lower halves",
       gaps,
       {0, 3, 4},
       1,
       {{1, 0.25, 0.5, 1}, {1, 3.75, 2.5, 2}, {1, 0.25, 4.75, 3}}},
  };
  // Design outlives the cases, so its record is cleared each time; StartPrintRun resets the
  // counter.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Design.Printed.clear();
    Job.Layout = c.Layout;
    Job.Positions = c.Positions;
    Job.Sheets = c.Sheets;
    Record();
    EXPECT_EQ(Pages, c.Sheets);
    ASSERT_EQ(Design.Printed.size(), c.Expected.size());
    for (size_t i = 0; i < c.Expected.size(); ++i) {
      EXPECT_EQ(Design.Printed[i].Page, c.Expected[i].Page);
      EXPECT_NEAR(Design.Printed[i].X, c.Expected[i].X, 1e-6);
      EXPECT_NEAR(Design.Printed[i].Y, c.Expected[i].Y, 1e-6);
      EXPECT_EQ(Design.Printed[i].Value, c.Expected[i].Value);
    }
  }
}

TEST_F(SheetJobTest, TimeFollowsTheChosenPositionsNotTheSheet) {
  // Two million across and down makes four million million positions per sheet, beyond 32 bits;
  // the chosen one is column and row 1999999.
  Job.Layout.Across = Job.Layout.Down = 2000000;
  Job.Layout.HorizontalPitch = Job.Layout.VerticalPitch = 0.001;
  Job.Positions = {Job.Layout.LabelsPerPage() - 1};
  Job.Sheets = 2;
  Record(); // four million million positions: a hang if each were visited
  ASSERT_EQ(Design.Printed.size(), 2u);
  EXPECT_NEAR(Design.Printed[1].X, 0.188f + 1999999 * 0.001, 1e-6);
  EXPECT_NEAR(Design.Printed[1].Y, 0.5 + 1999999 * 0.001, 1e-6);
  EXPECT_EQ(Design.Printed[1].Page, 2);
}

TEST_F(SheetJobTest, NudgesMoveMarginsAndPitchesBy32ndsOfAnInch) {
  TWindowLayout window;
  window.Assign(DefaultLabelLayout());
  TProgramSettings nudges;
  // Nudges count 32nds of an inch: top +1/32, left -2/32, vertical pitch +3/32, horizontal pitch
  // -8/32 = -0.25. Label width and paper size stay as laid out.
  nudges.TopMarginNudge = 1;
  nudges.LeftMarginNudge = -2;
  nudges.VerticalSpacing = 3;
  nudges.HorizontalSpacing = -8;
  const TLabelLayout l = NudgedLayout(window, nudges);
  EXPECT_DOUBLE_EQ(l.TopMargin, double(0.5f) + 1 / 32.0);
  EXPECT_DOUBLE_EQ(l.LeftMargin, double(0.188f) - 2 / 32.0);
  EXPECT_DOUBLE_EQ(l.VerticalPitch, double(1.01f) + 3 / 32.0);
  EXPECT_DOUBLE_EQ(l.HorizontalPitch, double(2.765f) - 0.25);
  EXPECT_DOUBLE_EQ(l.LabelWidth, double(2.65f));
  EXPECT_EQ(l.PaperSize, "LTR");
}

TEST_F(SheetJobTest, StoppingPartWayEndsAtOnceAndLeavesNoPdf) {
  QTemporaryDir dir;
  TReportPrinter printer(TPrinterSet::PdfOnly);
  printer.PdfFileName = dir.filePath("stopped.pdf");
  Job.Positions = ChosenPositions(std::vector<bool>(30, true));
  Job.Sheets = 5;
  // 30 positions on 5 sheets would make 150 labels; the handler refuses once label reaches 3, so
  // three reach the design.
  Job.OnLabel = [](qint64 label, int) { return label < 3; };
  Job.Run(printer);
  EXPECT_TRUE(Job.Stopped());
  EXPECT_TRUE(printer.Aborted());
  EXPECT_EQ(Design.Printed.size(), 3u);
  EXPECT_EQ(Design.Value, 4); // the stopping label was counted
  // Hidden files count too, so no leftover output passes under any name.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// An object reaching beyond the label prints only inside the label, as the
// panel shows it: nothing lands on the neighbouring label.
TEST_F(SheetJobTest, EachLabelIsClippedToItsRectangle) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  // At 96 pixels per inch, 254 by 96 pixels is about the 2.65 by 1 inch label.
  panel.resize(254, 96);
  auto* wide = new TGLabelShapes(&owner);
  panel.AddObject(wide, QRect(200, 20, 150, 40)); // 96 pixels past the right edge
  wide->SetBounds(200, 20, 150, 40);
  TPanelDesign design(panel);
  Job.Design = &design;
  Job.Positions = {0};
  QTemporaryDir dir;
  TReportPrinter printer(TPrinterSet::PdfOnly);
  printer.PdfFileName = dir.filePath("clip.pdf");
  Job.Run(printer);
  // At 96 dpi one page pixel is one panel pixel, so panel coordinates carry over once the label's
  // origin is added.
  RunTool(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
           QStringLiteral("-singlefile"), printer.OutputFileName(), dir.filePath("page")});
  const QImage page(dir.filePath("page.png"));
  ASSERT_FALSE(page.isNull());
  const int left = qRound(Job.Layout.LeftMargin * 96), top = qRound(Job.Layout.TopMargin * 96);
  // Rows top+15 to top+65 cover the shape's 20 to 60. The inside band starts before the shape's
  // left edge at 200, and the outside band starts 3 pixels past the label's right edge at 254.
  auto dark = [&](int x0, int x1) {
    int n = 0;
    for (int y = top + 15; y < top + 65; ++y)
      for (int x = x0; x < x1; ++x)
        n += qGray(page.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_GT(dark(left + 195, left + 252), 0) << "the part inside the label prints";
  EXPECT_EQ(dark(left + 257, left + 360), 0) << "nothing beyond the label's right edge";
}

} // namespace

// A label file may name no font. Such text records for the preview (Qt fails
// on a recorded font without a family) and shows in the default family.
TEST(SheetJobPreview, TextWithoutAFontNameRecordsForThePreview) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  panel.resize(254, 96);
  auto* text = new TGPLabel(&owner);
  panel.AddObject(text, QRect(10, 10, 150, 30));
  text->SetCaption(QStringLiteral("Nameless"));
  auto* super = new TGSuperText(&owner);
  panel.AddObject(super, QRect(10, 45, 200, 40));
  // Clearing Name on a copy of each font and setting it back leaves both objects naming no family.
  TGFont nameless = text->Font();
  nameless.Name.clear();
  text->SetFont(nameless);
  nameless = super->Font();
  nameless.Name.clear();
  super->SetFont(nameless);
  TPanelDesign design(panel);
  TSheetJob job;
  job.Design = &design;
  job.Layout = DefaultLabelLayout();
  job.Positions = {0};
  QBuffer stream;
  TReportFiler filer(&stream);
  // TReportFile then reads this same buffer back as the preview would.
  job.Run(filer);
  TReportFile file;
  ASSERT_TRUE(file.Open(&stream));
  ASSERT_EQ(file.PageCount(), 1);
  // 850 by 1100 pixels is 8.5 by 11 inches at the 100 dpi passed to RenderPage; the counted area
  // starts near the label's corner at (19, 50).
  QImage page(850, 1100, QImage::Format_RGB32);
  {
    QPainter painter(&page);
    file.RenderPage(painter, 0, 100);
  }
  int dark = 0;
  for (int y = 50; y < 150; ++y)
    for (int x = 20; x < 280; ++x)
      dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 50);
}
