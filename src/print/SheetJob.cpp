#include "print/SheetJob.h"

#include "design/GGraphc.h"
#include "design/Gbasepnl.h"
#include "platform/PrinterCalibration.h"
#include "platform/ProgramSettings.h"
#include "platform/Screen.h"
#include "print/MergeData.h"
#include "report/ReportPrinter.h"

#include <algorithm>
#include <stdexcept>

void TPanelDesign::StartPrintRun() {
  Panel.StartPrintRunAll();
}

void TPanelDesign::PrintLabel(TBaseReport& report, double x, double y) {
  Panel.PrintAll(report, x, y);
}

void TPanelDesign::NextLabel() {
  Panel.NextLabelAll();
}

bool TPanelDesign::FitsLabel(double width, double height) const {
  const double P = ScreenPixelsPerInch();
  const QRectF label(0, 0, width * P, height * P);
  for (const TGGraphicControl* o : Panel.LabelObjects())
    if (!label.contains(QRectF(o->BoundsRect()))) return false;
  return true;
}

bool TPanelDesign::PaintsThroughClipPaths() const {
  for (const TGGraphicControl* o : Panel.LabelObjects())
    if (o->HasComplexSurface()) return true;
  return false;
}

TLabelLayout NudgedLayout(const TWindowLayout& layout, const TProgramSettings& nudges) {
  return NudgedLayout(layout, ProgramCalibration(nudges));
}

TLabelLayout NudgedLayout(const TWindowLayout& layout, const TPrinterCalibration& c) {
  TLabelLayout l = layout.Record();
  l.TopMargin += c.TopMarginNudge * NudgeStep;
  l.LeftMargin += c.LeftMarginNudge * NudgeStep;
  l.HorizontalPitch += c.HorizontalSpacing * NudgeStep;
  l.VerticalPitch += c.VerticalSpacing * NudgeStep;
  return l;
}

TPrinterCalibration JobCalibration(const TReportPrinter* printer,
                                   const TProgramSettings& settings) {
  if (!printer || printer->PdfPrinterSelected()) return ProgramCalibration(settings);
  return CalibrationFor(printer->PrinterName(), settings);
}

void TSheetJob::Calibrate(const TWindowLayout& layout, const TPrinterCalibration& calibration) {
  Layout = NudgedLayout(layout, calibration);
  ScaleX = calibration.ScaleX / 100.0;
  ScaleY = calibration.ScaleY / 100.0;
}

std::vector<qint64> ChosenPositions(const std::vector<bool>& selected) {
  std::vector<qint64> positions;
  for (size_t i = 0; i < selected.size(); ++i)
    if (selected[i]) positions.push_back(qint64(i));
  return positions;
}

void TSheetJob::Run(TBaseReport& report) {
  StoppedEarly = false;
  const int paper = PaperNumber(Layout.PaperSize);
  const double w = Layout.PageWidth, h = Layout.PageHeight;
  if (paper != 0) report.SetPaperSize(paper, 0, 0);
  if (paper == 0 && CustomPaper(Layout.PaperSize) && w > 0 && h > 0 &&
      w <= TLabelLayout::MaxLabelInches && h <= TLabelLayout::MaxLabelInches) {
    // A label printer's media: its narrow side runs across the print head,
    // and a label wider than high is printed turned.
    report.SetPaperSize(0, std::min(w, h), std::max(w, h));
    report.SetOrientation(w > h ? QPageLayout::Landscape : QPageLayout::Portrait);
  } else {
    report.SetOrientation(PaperLandscape(Layout.PaperSize) ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
  }
  if (Design) Design->StartPrintRun();
  // The handlers point into this job: they go when the run ends, however.
  struct THandlers {
    TBaseReport& Report;
    ~THandlers() {
      Report.OnPrint = nullptr;
      Report.OnBeforePrint = nullptr;
      Report.SetPageScale(1.0, 1.0);
    }
  } handlers{report};
  report.SetPageScale(ScaleX, ScaleY);
  report.OnBeforePrint = OnBeforePrint;
  report.OnPrint = [this](TBaseReport& r) { PrintLabels(r); };
  report.Run();
}

void TSheetJob::PrintLabels(TBaseReport& report) {
  // Only positions on the sheet, each once, row by row.
  const qint64 count = Layout.Across > 0 && Layout.Down > 0 ? Layout.LabelsPerPage() : 0;
  std::vector<qint64> positions;
  positions.reserve(Positions.size());
  for (const qint64 p : Positions)
    if (p >= 0 && p < count) positions.push_back(p);
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

  // What lies outside the label would land on its neighbour or the backing
  // sheet: when an object reaches beyond the label, each label is clipped to
  // its rectangle, as the panel clips it on screen (one clip per label).
  const bool clip = Design && !Design->FitsLabel(Layout.LabelWidth, Layout.LabelHeight);
  const int sheets = std::max(Sheets, 1);
  // With a data source, a row is at hand before each label is placed, so
  // no page is begun that would stay empty.
  const auto nextRow = [this] {
    if (Merge->NextLabel()) return true;
    if (!Merge->Error().isEmpty()) throw std::runtime_error(Merge->Error().toStdString());
    return false;
  };
  bool more = !Merge || nextRow();
  for (int sheet = 0; sheet < sheets && more; ++sheet) {
    if (sheet > 0) report.NewPage();
    for (const qint64 index : positions) {
      if (!more) break;
      const QPointF at =
          LabelPosition(Layout, int(index / Layout.Across), int(index % Layout.Across));
      report.SetBrush(Qt::black, Qt::NoBrush);
      report.SetPen(Qt::black, Qt::SolidLine, -1);
      report.SetFont(QStringLiteral("Arial"), 8);
      if (Design) {
        if (clip) {
          report.PushClipRect(at.x(), at.y(), at.x() + Layout.LabelWidth,
                              at.y() + Layout.LabelHeight);
          report.SelectClip();
        }
        {
          const TMergeScope row(Merge ? Merge->Row() : nullptr);
          Design->PrintLabel(report, at.x(), at.y());
        }
        if (clip) {
          report.ClearClip();
          report.PopClip();
        }
        Design->NextLabel();
      }
      if (Merge) more = nextRow();
      if (OnLabel && !OnLabel(index + 1, sheet + 1)) {
        StoppedEarly = true;
        report.Abort();
        return;
      }
    }
  }
}
