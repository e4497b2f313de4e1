/*
 * Print preparation dialog: a thumbnail of the sheet where label positions are toggled, plus the
 * page count, printer choice and print or preview. The dialog keeps the layout, one Selected flag
 * per position and one Rects entry per position in the same row-major order. TSheetPicture paints
 * through PaintSheet and forwards clicks to SheetClick. SetLayout sizes Selected and then calls
 * FormActivate, which runs again on every window activation to size the picture, recompute Rects
 * and reset the page count. With a data source, UpdateMergeSheets disables the page spin and shows
 * the sheets the rows fill. DoPrint builds a TLabelPrinter job and sends it to the printer or to a
 * memory stream shown in a preview.
 */
#include "print/LabelPrintPrep.h"

#include "platform/PrinterCalibration.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "objects/Gqxpanel32.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/ProgramSettings.h"
#include "platform/Screen.h"
#include "print/PreviewForm.h"
#include "print/Printlbl.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

// The button handlers show this for any exception that DoPrint lets through.
const char* const PrintErrorText =
    "An error was encountered trying Print/Preview.\r (possibly Printer Driver related)";

namespace {
// The sheet picture: paints and forwards clicks to the dialog.
class TSheetPicture : public QWidget {
public:
  explicit TSheetPicture(TLabelPrintPrep* prep, QWidget* parent) : QWidget(parent), Prep(prep) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    Prep->PaintSheet(p);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The event position is fractional, and toPoint rounds it to the pixel grid the rectangles
    // use.
    const QPoint pos = e->position().toPoint();
    Prep->SheetClick(pos.x(), pos.y());
  }

private:
  TLabelPrintPrep* Prep;
};

// Thumbnail lengths are truncated toward zero and kept where widget geometry
// can hold them: a damaged layout may hold any numbers.
constexpr int ThumbLimit = 1 << 20;
// NaN becomes 0 because clamp cannot order it. Other values truncate toward zero (-2.7 gives -2)
// and are held within plus or minus 1048576.
int Trunc(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), double(-ThumbLimit), double(ThumbLimit)));
}
// Used for the 64-bit sums that build rectangle corners, so an int is never overflowed.
int Bounded(qint64 v) {
  return int(std::clamp<qint64>(v, -ThumbLimit, ThumbLimit));
}
} // namespace

TLabelPrintPrep::TLabelPrintPrep(TReportPrinter* printer, QWidget* parent)
    : QDialog(parent), ReportPrinter(printer) {
  setWindowTitle(QStringLiteral("Labels Print"));
  // Read once at construction; ThumbScale and every rectangle depend on it.
  PixelsPerInch = ScreenPixelsPerInch();

  auto* row = new QHBoxLayout(this);
  auto* sheetBox = new QGroupBox(QStringLiteral(" Select Labels To Print"), this);
  auto* sheetColumn = new QVBoxLayout(sheetBox);
  SheetPicture = new TSheetPicture(this, sheetBox);
  sheetColumn->addWidget(SheetPicture, 0, Qt::AlignHCenter);
  auto* allNone = new QHBoxLayout;
  AllButton = new QPushButton(QStringLiteral("&All"), sheetBox);
  NoneButton = new QPushButton(QStringLiteral("&None"), sheetBox);
  for (QPushButton* b : {AllButton, NoneButton}) {
    b->setAutoDefault(false);
    allNone->addWidget(b);
  }
  sheetColumn->addLayout(allNone);
  row->addWidget(sheetBox);

  auto* side = new QVBoxLayout;
  auto* printerLabel = new QLabel(QStringLiteral("P&rinter"), this);
  PrinterCombo = new QComboBox(this);
  PrinterCombo->setMinimumWidth(200);
  printerLabel->setBuddy(PrinterCombo);
  side->addWidget(printerLabel);
  side->addWidget(PrinterCombo);
  auto* pagesLabel = new QLabel(QStringLiteral("# of &Pages to print"), this);
  PagesSpin = new QSpinBox(this);
  PagesSpin->setRange(1, 9999);
  PagesSpin->setValue(1);
  pagesLabel->setBuddy(PagesSpin);
  side->addWidget(pagesLabel);
  side->addWidget(PagesSpin);
  CountCaption = new QLabel(this);
  side->addWidget(CountCaption);
  MergeCaption = new QLabel(this);
  MergeCaption->setWordWrap(true);
  MergeCaption->setMaximumWidth(220);
  MergeCaption->hide();
  side->addWidget(MergeCaption);
  side->addStretch();
  PrintButton = new QPushButton(QStringLiteral("&Print"), this);
  PreviewButton = new QPushButton(QStringLiteral("Pre&view"), this);
  SetupButton = new QPushButton(QStringLiteral("&Setup"), this);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  for (QPushButton* b : {PrintButton, PreviewButton, SetupButton, CancelButton, HelpButton}) {
    b->setAutoDefault(false);
    side->addWidget(b);
  }
  side->addWidget(CreateMouseHelpButton(this));
  ConnectHelpButton(HelpButton, HelpTopic::LabelsPrint);
  // Every other button has autoDefault off, so Enter closes the dialog rather than printing.
  CancelButton->setDefault(true);
  row->addLayout(side);

  // The design to print lives here, hidden, at zoom 1.
  Panel = new TGTagoraPanel32(this);
  Panel->SetOwner(this);
  Panel->hide();

  connect(AllButton, &QPushButton::clicked, this, &TLabelPrintPrep::AllButtonClick);
  connect(NoneButton, &QPushButton::clicked, this, &TLabelPrintPrep::NoneButtonClick);
  connect(PrintButton, &QPushButton::clicked, this, &TLabelPrintPrep::PrintButtonClick);
  connect(PreviewButton, &QPushButton::clicked, this, &TLabelPrintPrep::PreviewButtonClick);
  connect(SetupButton, &QPushButton::clicked, this, &TLabelPrintPrep::SetupButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // The list is filled before the change handler is connected, so filling never sets the printer
  // index.
  FillPrinterList();
  connect(PrinterCombo, &QComboBox::currentIndexChanged, this,
          &TLabelPrintPrep::PrinterComboChange);
}

TLabelPrintPrep::~TLabelPrintPrep() = default;

void TLabelPrintPrep::FillPrinterList() {
  // Without the blocker, clear() and addItems would report temporary indexes such as -1 to
  // SetPrinterIndex.
  const QSignalBlocker block(PrinterCombo);
  PrinterCombo->clear();
  if (!ReportPrinter) return;
  PrinterCombo->addItems(ReportPrinter->Printers());
  if (ReportPrinter->PrinterIndex() >= 0)
    PrinterCombo->setCurrentIndex(ReportPrinter->PrinterIndex());
}

void TLabelPrintPrep::SetLayout(const TWindowLayout& layout) {
  Layout = layout;
  // Sized from the layout, never beyond MaxPositions; a broken count gives none.
  const qint64 count = Layout.Across > 0 && Layout.Down > 0 ? Layout.LabelsPerPage() : 0;
  Selected.assign(size_t(std::min<qint64>(count, MaxPositions)), true);
  // The caption shows the layout's own count, even beyond the cap.
  CountCaption->setText(QStringLiteral("(%1 labels per page)").arg(Layout.LabelsPerPage()));
  FormActivate();
}

QRect TLabelPrintPrep::PageRect() const {
  // At 96 pixels per inch the scale is 19.2. An 8.5 x 11 inch page spans (10,10) to (173,221),
  // both corners inclusive.
  const double s = ThumbScale();
  return QRect(QPoint(10, 10),
               QPoint(Trunc(Layout.PageWidth * s) + 10, Trunc(Layout.PageHeight * s) + 10));
}

void TLabelPrintPrep::DetermineRectangles() {
  const TWindowLayout& l = Layout;
  const double s = ThumbScale();
  Rects.assign(Selected.size(), QRect());
  for (size_t i = 0; i < Selected.size(); ++i) {
    // Row-major order: with Across 3, index 7 is row 2, column 1. Across is positive whenever
    // Selected is non-empty.
    const int r = int(i / size_t(l.Across)), c = int(i % size_t(l.Across));
    // Margin and pitch are truncated separately before multiplying. qint64 holds the sum until
    // Bounded clamps it.
    qint64 left = Trunc(l.LeftMargin * s) + qint64(c) * Trunc(l.HorizontalPitch * s) + 10;
    // The gap shifts the columns past the middle: with Across 4, columns 2 and 3 (from 0); with
    // Across 3, columns 1 and 2.
    if (c + 1 > l.Across / 2 && l.HorizontalGap > 0) left += Trunc(l.HorizontalGap * s);
    qint64 top = Trunc(l.TopMargin * s) + qint64(r) * Trunc(l.VerticalPitch * s) + 10;
    if (r + 1 > l.Down / 2 && l.VerticalGap > 0) top += Trunc(l.VerticalGap * s);
    // Right and bottom exclusive.
    Rects[i] =
        QRect(Bounded(left), Bounded(top), Trunc(l.LabelWidth * s), Trunc(l.LabelHeight * s));
  }
}

void TLabelPrintPrep::FillLabelRect(QPainter& painter, const QRect& rect, bool selected) const {
  painter.setBrush(selected ? QColor(0xFF, 0x80, 0x80) : QColor(Qt::white));
  // The rectangle shrinks by one because a one-pixel pen draws one pixel past width minus one;
  // this keeps the outline within the cell.
  painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void TLabelPrintPrep::PaintSheet(QPainter& painter) const {
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(PageRect().adjusted(0, 0, -1, -1));
  // Past MaxPictureCells only the blank page is drawn, but the rectangles still take clicks.
  if (Rects.size() > size_t(MaxPictureCells)) return;
  for (size_t i = 0; i < Rects.size() && i < Selected.size(); ++i)
    FillLabelRect(painter, Rects[i], Selected[i]);
}

void TLabelPrintPrep::SheetClick(int x, int y) {
  // A negative Across counts as zero, and then no position is touched.
  const size_t across = size_t(std::max(Layout.Across, 0));
  if (across == 0) return;
  const QPoint at(x, y);
  for (size_t rowStart = 0; rowStart < Rects.size(); rowStart += across) {
    // break leaves only this inner loop, so the scan goes on to the next row.
    for (size_t i = rowStart; i < Rects.size() && i < rowStart + across; ++i) {
      if (Rects[i].contains(at)) {
        // Rects is always sized from Selected, so every index found here is valid in Selected.
        Selected[i] = !Selected[i];
        break;
      }
    }
  }
  SheetPicture->update();
  // The number of chosen positions sets the merge sheet count, so it is recomputed on each toggle.
  UpdateMergeSheets();
}

bool TLabelPrintPrep::AnyChecked() const {
  for (bool b : Selected)
    if (b) return true;
  return false;
}

void TLabelPrintPrep::AllButtonClick() {
  Selected.assign(Selected.size(), true);
  SheetPicture->update();
  UpdateMergeSheets();
}

void TLabelPrintPrep::NoneButtonClick() {
  Selected.assign(Selected.size(), false);
  SheetPicture->update();
  UpdateMergeSheets();
}

void TLabelPrintPrep::PrinterComboChange(int index) {
  if (ReportPrinter) ReportPrinter->SetPrinterIndex(index);
}

void TLabelPrintPrep::SetupButtonClick() {
  if (!ReportPrinter) return;
  ReportPrinter->PrinterSetupDialog();
  // Pending events from the setup dialog are handled before the printer list and current printer
  // are read again.
  QApplication::processEvents();
  FillPrinterList();
}

int TLabelPrintPrep::PagesToPrint() const {
  // Guards the result even though the spin's minimum is already 1.
  return std::max(1, PagesSpin->value());
}

void TLabelPrintPrep::FormActivate() {
  const QRect page = PageRect();
  // The page's right and bottom are inclusive, so +11 leaves the same 10-pixel margin the page has
  // on its left and top.
  SheetPicture->setFixedSize(page.right() + 11, page.bottom() + 11);
  DetermineRectangles();
  // A typed count is lost on each activation, for example on return from setup or preview. When
  // merging, UpdateMergeSheets then sets the count again.
  PagesSpin->setValue(1);
  SheetPicture->update();
  UpdateMergeSheets();
}

void TLabelPrintPrep::SetMerge(const std::optional<TMergeSettings>& settings) {
  Merge = settings;
  MergeLabels = 0;
  MergeError.clear();
  QString warning;
  if (Merge) {
    // This reading only feeds the caption and is closed at the end of the block; DoPrint reads the
    // data again.
    TMergeData data(*Merge);
    MergeError = data.Open();
    if (MergeError.isEmpty()) MergeError = data.CountLabels(MergeLabels);
    warning = data.Warning();
  }
  MergeCaption->setVisible(bool(Merge));
  if (Merge) {
    // "-" is the name TMergeData reads from standard input.
    const QString name = Merge->FileName == QLatin1String("-")
                             ? QStringLiteral("standard input")
                             : QFileInfo(Merge->FileName).fileName();
    MergeCaption->setText(
        MergeError.isEmpty() ? QStringLiteral("Merging %1: %2 labels").arg(name).arg(MergeLabels) +
                                   (warning.isEmpty() ? QString() : QStringLiteral("\n") + warning)
                             : QStringLiteral("Merging %1: %2").arg(name, DisplayText(MergeError)));
  }
  UpdateMergeSheets();
}

void TLabelPrintPrep::UpdateMergeSheets() {
  PagesSpin->setEnabled(!Merge);
  if (!Merge) return;
  const qint64 perSheet = qint64(ChosenPositions(Selected).size());
  // Rounded up: 95 labels at 10 positions need 10 sheets. With no positions chosen this gives 0,
  // which the clamp raises to 1.
  const qint64 sheets = perSheet > 0 ? (MergeLabels + perSheet - 1) / perSheet : 0;
  PagesSpin->setValue(int(std::clamp<qint64>(sheets, 1, PagesSpin->maximum())));
}

bool TLabelPrintPrep::event(QEvent* e) {
  // Picture, rectangles and page count are refreshed on every activation, not only the first.
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(e);
}

void TLabelPrintPrep::DoPrint(bool print) {
  PrintFlag = print;
  if (!AnyChecked()) {
    ShowInformation(QStringLiteral("Need at least one label selected"));
    return;
  }

  TLabelPrinter window(this);
  window.Panel = Panel;
  window.PrintFlag = print;
  // The printer's own calibration when it has one, for the preview too.
  window.Job.Calibrate(Layout, JobCalibration(ReportPrinter, Settings()));
  window.Job.Positions = ChosenPositions(Selected);
  window.Job.Sheets = PagesToPrint();
  // With a data source: its fields and rows are checked before anything is
  // printed, and the rows set the number of sheets.
  std::unique_ptr<TMergeData> data;
  if (Merge) {
    data = std::make_unique<TMergeData>(*Merge);
    TPanelDesign design(*Panel);
    qint64 labels = 0, sheets = 0;
    // Read afresh: the file may have changed since the dialog counted it.
    const QString error =
        PrepareMerge(*data, design, qint64(window.Job.Positions.size()), labels, sheets);
    if (!error.isEmpty()) {
      ShowInformation(error);
      return;
    }
    // The job borrows data, and the unique_ptr keeps it alive until DoPrint returns, past both
    // dialogs.
    window.Job.Merge = data.get();
    // 5000 labels at 30 positions fill 167 sheets: a print takes all of them, a preview at most
    // 100.
    window.Job.Sheets = int(std::min<qint64>(sheets, print ? INT_MAX : MaxPreviewSheets));
  }
  Panel->SetPrinting(true);
  if (!print) Panel->SetPreviewMode(true);

  std::unique_ptr<QBuffer> stream;
  if (print) {
    // PrintButtonClick catches this and shows PrintErrorText.
    if (!ReportPrinter) throw std::runtime_error("No printer");
    window.Report = ReportPrinter;
    window.setWindowTitle(QStringLiteral("Print Status"));
    window.CancelButton->setText(QStringLiteral("Cancel"));
  } else {
    // The preview is rendered into this memory stream, which must outlive the preview form below.
    stream = std::make_unique<QBuffer>();
    window.FilerReport.SetStream(stream.get());
    window.Report = &window.FilerReport;
    window.setWindowTitle(QStringLiteral("Preview Status"));
    window.CancelButton->setText(QStringLiteral("Stop"));
  }

  bool aborted = true;
  // Any exception from the job counts as aborted, so no preview opens, and printing mode is still
  // switched off below.
  try {
    ExecuteDialog(window);
    aborted = window.RunAborted();
  } catch (...) {
    aborted = true;
  }

  if (!print && !aborted) {
    TPreviewForm preview(this);
    preview.setWindowTitle(QStringLiteral("Preview Labels"));
    preview.SetReportStream(stream.get());
    preview.ZoomMode = 100;
    ExecuteDialog(preview);
  }
  Panel->SetPrinting(false);
}

void TLabelPrintPrep::PrintButtonClick() {
  try {
    // On any exception, printing mode is switched off before the general message is shown.
    DoPrint(true);
  } catch (...) {
    Panel->SetPrinting(false);
    ShowInformation(QString::fromLatin1(PrintErrorText));
  }
}

void TLabelPrintPrep::PreviewButtonClick() {
  try {
    DoPrint(false);
  } catch (...) {
    Panel->SetPrinting(false);
    ShowInformation(QString::fromLatin1(PrintErrorText));
  }
}
