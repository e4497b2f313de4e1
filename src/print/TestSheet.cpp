/*
 * Prints one alignment page by filling a sheet job. The job is calibrated from the layout and
 * calibration, given a design that draws each label's outline, centre cross and number, and given
 * the first positions of a page. The rulers are drawn from the job's before-print handler, ahead
 * of any label. StartPrintRun resets the design's number and NextLabel raises it, so each label
 * shows its place in the order the job prints them.
 */
#include "print/TestSheet.h"

#include "platform/PrinterCalibration.h"
#include "print/SheetJob.h"
#include "report/BaseReport.h"

#include <algorithm>
#include <cmath>

namespace {
// One label of the test sheet: outline, centre cross, position number.
class TTestSheetDesign : public TSheetDesign {
public:
  TTestSheetDesign(double width, double height) : Width(width), Height(height) {}
  void StartPrintRun() override { Number = 1; }
  void PrintLabel(TBaseReport& r, double x, double y) override {
    // Width -1 is one hundredth of an inch, so the outline keeps its thickness at any resolution:
    // 6 pixels at 600 dpi.
    r.SetPen(Qt::black, Qt::SolidLine, -1);
    r.SetBrush(Qt::white, Qt::NoBrush);
    r.Rectangle(x, y, x + Width, y + Height);
    const double cx = x + Width / 2, cy = y + Height / 2;
    r.MoveTo(cx - TestSheetCrossArm, cy);
    r.LineTo(cx + TestSheetCrossArm, cy);
    r.MoveTo(cx, cy - TestSheetCrossArm);
    r.LineTo(cx, cy + TestSheetCrossArm);
    r.SetFont(QStringLiteral("Arial"), 7);
    r.SetFontColor(Qt::black);
    r.SetBkMode(TBkMode::bkTransparent);
    r.PrintXY(cx + TestSheetNumberDx, cy + TestSheetNumberDy, QString::number(Number));
  }
  void NextLabel() override { ++Number; }

private:
  double Width, Height;
  int Number = 1;
};

// Tick length for the n-th 1/32 inch: longer at every 1/8, 1/2 and inch.
double TickLength(int n) {
  // Tested from the coarsest mark down: n = 48 (1.5 inches) fails the inch test and passes the 16
  // test, giving 0.2.
  if (n % 32 == 0) return 0.3;
  if (n % 16 == 0) return 0.2;
  if (n % 4 == 0) return 0.13;
  if (n % 2 == 0) return 0.08;
  return 0.05;
}

void DrawRulers(TBaseReport& r) {
  r.SetPen(Qt::black, Qt::SolidLine, 1);
  r.SetFont(QStringLiteral("Arial"), 6);
  r.SetFontColor(Qt::black);
  r.SetBkMode(TBkMode::bkTransparent);
  const double line = TestSheetRulerLine;
  // Counts the whole 1/32 steps that fit on the page: 8.5 inches gives 272.
  const int across = int(std::floor(r.PageWidth() * 32));
  const int down = int(std::floor(r.PageHeight() * 32));
  r.MoveTo(line, line);
  r.LineTo(across / 32.0, line);
  r.MoveTo(line, line);
  r.LineTo(line, down / 32.0);
  for (int n = 1; n <= across; ++n) {
    const double x = n / 32.0;
    // Ticks at or before the ruler line are skipped. With the line at 0.4 inches, the first drawn
    // tick is n = 13 (0.40625).
    if (x <= line) continue;
    r.MoveTo(x, line);
    r.LineTo(x, line - TickLength(n));
    if (n % 32 == 0) r.PrintXY(x + 0.02, line - 0.22, QString::number(n / 32));
  }
  for (int n = 1; n <= down; ++n) {
    const double y = n / 32.0;
    if (y <= line) continue;
    r.MoveTo(line, y);
    r.LineTo(line - TickLength(n), y);
    if (n % 32 == 0) r.PrintXY(line - 0.22, y - 0.02, QString::number(n / 32));
  }
}
} // namespace

void PrintTestSheet(TBaseReport& report, const TWindowLayout& layout,
                    const TPrinterCalibration& calibration) {
  TSheetJob job;
  job.Calibrate(layout, calibration);
  TTestSheetDesign design(job.Layout.LabelWidth, job.Layout.LabelHeight);
  job.Design = &design;
  // Positions are 0 up to count - 1, capped by MaxChosenPositions.
  const qint64 count = std::min(job.Layout.LabelsPerPage(), MaxChosenPositions);
  for (qint64 i = 0; i < count; ++i)
    job.Positions.push_back(i);
  job.Sheets = 1;
  job.OnBeforePrint = [](TBaseReport& r) { DrawRulers(r); };
  job.Run(report);
}
