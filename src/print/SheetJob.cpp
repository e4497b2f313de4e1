#include "print/SheetJob.h"

#include "design/Gbasepnl.h"
#include "platform/ProgramSettings.h"

#include <algorithm>

void TPanelDesign::StartPrintRun() {
  Panel.StartPrintRunAll();
}

void TPanelDesign::PrintLabel(TBaseReport& report, double x, double y) {
  Panel.PrintAll(report, x, y);
}

void TPanelDesign::NextLabel() {
  Panel.NextLabelAll();
}

TLabelLayout NudgedLayout(const TWindowLayout& layout, const TProgramSettings& nudges) {
  TLabelLayout l = layout.Record();
  l.TopMargin += nudges.TopMarginNudge * NudgeStep;
  l.LeftMargin += nudges.LeftMarginNudge * NudgeStep;
  l.HorizontalPitch += nudges.HorizontalSpacing * NudgeStep;
  l.VerticalPitch += nudges.VerticalSpacing * NudgeStep;
  return l;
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
  if (paper != 0) report.SetPaperSize(paper, 0, 0);
  report.SetOrientation(PaperLandscape(Layout.PaperSize) ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
  if (Design) Design->StartPrintRun();
  // The handlers point into this job: they go when the run ends, however.
  struct THandlers {
    TBaseReport& Report;
    ~THandlers() {
      Report.OnPrint = nullptr;
      Report.OnBeforePrint = nullptr;
    }
  } handlers{report};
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

  const int sheets = std::max(Sheets, 1);
  for (int sheet = 0; sheet < sheets; ++sheet) {
    if (sheet > 0) report.NewPage();
    for (const qint64 index : positions) {
      const QPointF at =
          LabelPosition(Layout, int(index / Layout.Across), int(index % Layout.Across));
      report.SetBrush(Qt::black, Qt::NoBrush);
      report.SetPen(Qt::black, Qt::SolidLine, -1);
      report.SetFont(QStringLiteral("Arial"), 8);
      if (Design) {
        Design->PrintLabel(report, at.x(), at.y());
        Design->NextLabel();
      }
      if (OnLabel && !OnLabel(index + 1, sheet + 1)) {
        StoppedEarly = true;
        report.Abort();
        return;
      }
    }
  }
}
