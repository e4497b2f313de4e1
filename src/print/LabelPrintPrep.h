#pragma once

// Print preparation: a picture of the sheet on which the user picks the label
// positions to print, the number of sheets and the printer; starts a print or
// a preview of the design held on its own hidden design panel.

#include "document/Layout.h"
#include "print/MergeData.h"
#include "print/SheetJob.h"

#include <QDialog>
#include <QRect>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TGTagoraPanel32;
class TReportPrinter;

// What the print command shows when anything on its way fails.
extern const char* const PrintErrorText;

class TLabelPrintPrep : public QDialog {
  Q_OBJECT
public:
  // printer: the report engine's printer (not owned) that jobs print to.
  explicit TLabelPrintPrep(TReportPrinter* printer, QWidget* parent = nullptr);
  ~TLabelPrintPrep() override;

  // Positions beyond this many are neither shown nor printed; the storage is
  // sized from the layout up to it.
  static constexpr int MaxPositions = int(MaxChosenPositions);
  // More positions than this are not drawn in the picture (they could not
  // be told apart there); they can still be clicked.
  static constexpr int MaxPictureCells = 5000;

  // Takes the layout as the main window holds it; selects every position.
  void SetLayout(const TWindowLayout& layout);
  int PositionCount() const { return static_cast<int>(Selected.size()); }

  // Thumbnail scale: 0.2 x the screen's pixels per inch.
  double ThumbScale() const { return 0.2 * PixelsPerInch; }
  // The white page rectangle of the picture.
  QRect PageRect() const;
  void DetermineRectangles();
  void FillLabelRect(QPainter& painter, const QRect& rect, bool selected) const;
  void PaintSheet(QPainter& painter) const;
  // A click on the picture at (x, y) toggles, in every row, the first
  // position from the left that holds the point.
  void SheetClick(int x, int y);
  bool AnyChecked() const;
  void AllButtonClick();
  void NoneButtonClick();
  void PrinterComboChange(int index);
  void SetupButtonClick();
  // Runs a print (true) or preview (false) job. Errors pass on.
  void DoPrint(bool print);
  // The button handlers: DoPrint, showing the print error on failure.
  void PrintButtonClick();
  void PreviewButtonClick();
  // Each activation: sizes the picture, recomputes the rectangles and sets the
  // page count back to 1.
  void FormActivate();
  // The page count to print: the spin box's value, at least 1.
  int PagesToPrint() const;

  // A data source for the design: its rows are counted at once; the page
  // spin then shows the sheets they fill at the chosen positions and cannot
  // be edited. None: the spin works as without merging.
  void SetMerge(const std::optional<TMergeSettings>& settings);
  // Shows the sheets the rows fill for the current selection.
  void UpdateMergeSheets();
  // The most sheets a merged preview shows.
  static constexpr int MaxPreviewSheets = 100;
  std::optional<TMergeSettings> Merge;
  qint64 MergeLabels = 0;
  QString MergeError; // from counting the rows; shown when printing
  QLabel* MergeCaption = nullptr;

  int PixelsPerInch = 96;
  TWindowLayout Layout;
  std::vector<QRect> Rects;   // index row * Across + column
  std::vector<bool> Selected; // same index
  bool PrintFlag = true;
  TReportPrinter* ReportPrinter = nullptr;

  // The hidden design panel receiving the design (its objects belong to this dialog).
  TGTagoraPanel32* Panel = nullptr;
  QWidget* SheetPicture = nullptr;
  QPushButton *AllButton = nullptr, *NoneButton = nullptr;
  QComboBox* PrinterCombo = nullptr;
  QSpinBox* PagesSpin = nullptr;
  QLabel* CountCaption = nullptr;
  QPushButton *CancelButton = nullptr, *PrintButton = nullptr, *PreviewButton = nullptr,
              *SetupButton = nullptr, *HelpButton = nullptr;

protected:
  bool event(QEvent* event) override;

private:
  void FillPrinterList();
};
