#pragma once

// The sheet job: lays one label design into the chosen positions of every
// sheet through the report engine, without any window. The status window
// (print and preview) and the command-line printer run their jobs through it.

#include "document/Layout.h"
#include "report/BaseReport.h"

#include <functional>
#include <vector>

class TGBasePanel;
class TReportPrinter;
struct TPrinterCalibration;
class TMergeFeed;
struct TProgramSettings;

// What a job prints: the objects of one label design.
class TSheetDesign {
public:
  virtual ~TSheetDesign() = default;
  // Before a run: counters restart at their start numbers.
  virtual void StartPrintRun() = 0;
  // Draws every object with the label's top-left corner at (x, y) inches.
  virtual void PrintLabel(TBaseReport& report, double x, double y) = 0;
  // After each printed label: counters advance by one label.
  virtual void NextLabel() = 0;
  // Whether every object lies within a label of this size (inches); the job
  // clips each label to its rectangle only when one does not.
  virtual bool FitsLabel(double /*width*/, double /*height*/) const { return true; }
  // Whether some object paints through a clip path (surface fills of the
  // effect objects), which not every paint device keeps.
  virtual bool PaintsThroughClipPaths() const { return false; }
};

// The label objects on a design panel, in its child order.
class TPanelDesign : public TSheetDesign {
public:
  explicit TPanelDesign(TGBasePanel& panel) : Panel(panel) {}
  void StartPrintRun() override;
  void PrintLabel(TBaseReport& report, double x, double y) override;
  void NextLabel() override;
  bool FitsLabel(double width, double height) const override;
  bool PaintsThroughClipPaths() const override;

private:
  TGBasePanel& Panel;
};

// The layout a job prints on: the window's lengths widened to double
// precision, the fine-tuning nudges added to both margins and both pitches.
TLabelLayout NudgedLayout(const TWindowLayout& layout, const TProgramSettings& nudges);
TLabelLayout NudgedLayout(const TWindowLayout& layout, const TPrinterCalibration& calibration);

// The calibration a job on the report's current printer uses: the printer's
// own when it has one, else the program's nudges; the PDF printer always
// takes the program's nudges.
TPrinterCalibration JobCalibration(const TReportPrinter* printer, const TProgramSettings& settings);

// Positions a job can be given for one sheet at most; a selection is stored
// up to this many positions.
constexpr qint64 MaxChosenPositions = 100000;

// The positions (row * Across + column) set in a selection, ascending.
std::vector<qint64> ChosenPositions(const std::vector<bool>& selected);

class TSheetJob {
public:
  TSheetDesign* Design = nullptr; // not owned
  TLabelLayout Layout;            // margins and pitches with the nudges
  // The page scale of a printer calibration (1.0: unscaled): labels and their
  // contents scale about the sheet's top-left corner.
  double ScaleX = 1.0, ScaleY = 1.0;
  // Sets Layout and the scales from the window's layout and a calibration.
  void Calibrate(const TWindowLayout& layout, const TPrinterCalibration& calibration);
  // The positions printed on every sheet (row * Across + column); positions
  // off the sheet are left out, each position prints once.
  std::vector<qint64> Positions;
  int Sheets = 1;
  // A data source (not owned): each printed label takes its next label's
  // row, and the job ends when they run out, Sheets being then the most it
  // prints. An error reading the rows passes on.
  TMergeFeed* Merge = nullptr;
  // Called after each printed label with its position number and its sheet
  // (both from 1). Returning false ends the job at once: the report is
  // aborted, so it delivers nothing.
  std::function<bool(qint64 label, int sheet)> OnLabel;
  // The report's before-print handler for this job (status texts).
  TReportEvent OnBeforePrint;

  // Takes the paper and orientation from the layout's paper code, restarts
  // the design's counters and runs the report with PrintLabels as its print
  // handler. Errors pass on; the report's handlers are cleared either way.
  void Run(TBaseReport& report);
  // The loop: sheet after sheet, the chosen positions row by row, each label
  // drawn with freshly reset drawing tools, counters advanced after it. Its
  // time follows the chosen positions, not the size of the sheet.
  void PrintLabels(TBaseReport& report);
  // The last run ended because OnLabel said so.
  bool Stopped() const { return StoppedEarly; }

private:
  bool StoppedEarly = false;
};
