/*
 * Runs one sheet job inside a status window and reports its progress and outcome. The caller fills
 * Panel, Report, PrintFlag and Job before showing the window. showEvent then queues RunJob, which
 * runs once: it wires the job's callbacks to the status label, runs the job, clears the callbacks
 * and turns the button into Ok with a final message. CancelButtonClick acts on the button's
 * caption, so Cancel or Stop aborts the run and Ok closes the window. Started, Ran and Failed
 * track the run, so closing and Escape are held back until it ends.
 */
#include "print/Printlbl.h"

#include "objects/Gqxpanel32.h"
#include "platform/Dialogs.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

TLabelPrinter::TLabelPrinter(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Print Status Screen"));
  auto* column = new QVBoxLayout(this);
  StatusLabel = new QLabel(this);
  StatusLabel->setAlignment(Qt::AlignCenter);
  StatusLabel->setFrameShape(QFrame::StyledPanel);
  StatusLabel->setMinimumSize(300, 110);
  StatusLabel->setWordWrap(true);
  column->addWidget(StatusLabel, 1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setAutoDefault(false);
  row->addWidget(CancelButton);
  row->addStretch();
  column->addLayout(row);
  connect(CancelButton, &QPushButton::clicked, this, &TLabelPrinter::CancelButtonClick);

  // Defaults for the preview filer; BeforePrintLabels replaces StatusFormat when a run starts.
  FilerReport.Title = QStringLiteral("Tagora");
  FilerReport.StatusFormat = QStringLiteral("Printing page %p");
}

TLabelPrinter::~TLabelPrinter() = default;

void TLabelPrinter::BeforePrintLabels(TBaseReport& report) {
  report.StatusFormat = PrintFlag ? QStringLiteral("Printing Page %p\r%0\r%1")
                                  : QStringLiteral("Preparing Preview Page %p\r%0\r%1");
  // Both status lines are emptied and the status is redrawn as the report begins.
  report.StatusLine[0].clear();
  report.StatusLine[1].clear();
  report.RefreshStatus();
}

void TLabelPrinter::ShowPrinted(TBaseReport& report, qint64 label, int page) {
  // For example, label 7 on page 2 shows "Printed label 7 on page 2". processEvents lets a Cancel
  // or Stop click be handled while the job is still in its loop.
  report.StatusFormat = QStringLiteral("Printed label %1 on page %2").arg(label).arg(page);
  report.RefreshStatus();
  QCoreApplication::processEvents();
}

void TLabelPrinter::RunJob() {
  // Guards against a second run, since showEvent may queue more than one call before the first one
  // starts.
  if (Started) return;
  Started = true;
  setWindowTitle(PrintFlag ? QStringLiteral("Print Status ") : QStringLiteral("Preview Status"));
  CancelButton->setText(PrintFlag ? QStringLiteral("Cancel") : QStringLiteral("Stop"));
  if (!Report) {
    Failed = true;
    Error = QStringLiteral("There is no report to print to.");
  } else {
    // The design lives on this method's stack, so Job.Design must be reset before returning.
    std::optional<TPanelDesign> design;
    if (Panel) design.emplace(*Panel);
    Job.Design = design ? &*design : nullptr;
    // A preview shows one sheet; a merged one the sheets its rows fill.
    if (!PrintFlag && !Job.Merge) Job.Sheets = 1;
    Job.OnBeforePrint = [this](TBaseReport& r) { BeforePrintLabels(r); };
    // The status is repainted and events are handled at most every
    // StatusInterval ms: both cost more than a label. The answer stops a
    // cancelled print or a stopped preview at once.
    constexpr qint64 StatusInterval = 50;
    // Captured by reference in OnLabel, so OnLabel must be cleared before this timer goes out of
    // scope.
    QElapsedTimer sinceStatus;
    sinceStatus.start();
    Job.OnLabel = [this, &sinceStatus](qint64 label, int page) {
      if (sinceStatus.elapsed() >= StatusInterval) {
        ShowPrinted(*Report, label, page);
        sinceStatus.restart();
      }
      if (OnLabelPrinted) OnLabelPrinted(label, page);
      // Returning false makes the job abort the report, which then delivers nothing.
      return !StopFlag && !Report->Aborted();
    };
    Report->StatusLabel = StatusLabel;
    try {
      Job.Run(*Report);
      Ran = true;
    } catch (const std::exception& e) {
      Failed = true;
      Error = QString::fromLocal8Bit(e.what());
    } catch (...) {
      // Any other exception counts as a failure with an empty Error, so the status shows only the
      // failure line.
      Failed = true;
    }
    Report->StatusLabel = nullptr;
    Job.Design = nullptr;
    Job.OnLabel = nullptr;
    Job.OnBeforePrint = nullptr;
  }

  // From here on the button reads Ok, so CancelButtonClick accepts the dialog.
  CancelButton->setText(QStringLiteral("Ok"));
  CancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  // The cast is null when there is no panel or it is of another type; the complex-shapes note is
  // then skipped.
  const auto* panel = qobject_cast<const TGTagoraPanel32*>(Panel);
  QString status;
  if (Failed) {
    // A failure is never reported as a completed job.
    status = (PrintFlag ? QStringLiteral("\rLabel Print Failed!")
                        : QStringLiteral("\rLabel Preview Failed!"));
    if (!Error.isEmpty()) status += QStringLiteral("\r") + Error;
  } else if (Report->Aborted()) {
    status = PrintFlag ? QStringLiteral("\rLabel Print Canceled!")
                       : QStringLiteral("\rLabel Preview Canceled!");
  } else if (panel && panel->HasSurfaceObjects()) {
    status = PrintFlag
                 ? QStringLiteral("Print job completed and sent to printer!\r\rNote: this label "
                                  "contains complex shapes or text.\rPlease be patient while the "
                                  "printer produces its\routput...")
                 : QStringLiteral("Label preview ready to view!\r\rNote: This label contains "
                                  "complex shapes or text.\rPlease be patient while the label "
                                  "previewer\rprepares the viewing page");
  } else {
    status = PrintFlag ? QStringLiteral("Label Print Completed!")
                       : QStringLiteral("\rLabel Preview Ready!");
  }
  StatusLabel->setText(DisplayText(status));
}

bool TLabelPrinter::RunAborted() const {
  // Also true before RunJob has run.
  return !Ran || Failed || !Report || Report->Aborted();
}

void TLabelPrinter::CancelButtonClick() {
  // Compares the upper-cased caption, so "Ok" closes while "Cancel" and "Stop" act on the job.
  const QString caption = CancelButton->text().toUpper();
  if (caption != QLatin1String("CANCEL") && caption != QLatin1String("STOP")) {
    accept();
    return;
  }
  if (!Report) return;
  // A preview stops without asking. StopFlag makes OnLabel return false at the next label.
  if (!PrintFlag) {
    StopFlag = true;
    Report->Abort();
    Report->StatusFormat = QStringLiteral("\rCancelling...!");
    Report->RefreshStatus();
    QCoreApplication::processEvents();
    return;
  }
  // A print asks first; declining lets the job go on.
  if (!AskQuestion(QStringLiteral("Cancel Label Printing?"), QStringLiteral("Confirm"))) return;
  // A printer report cancels its job through AbortJob; any other report is simply aborted.
  if (auto* printer = dynamic_cast<TReportPrinter*>(Report))
    printer->AbortJob();
  else
    Report->Abort();
}

void TLabelPrinter::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs after the window is on screen; RunJob itself runs only once.
  if (!Started) QTimer::singleShot(0, this, &TLabelPrinter::RunJob);
}

void TLabelPrinter::closeEvent(QCloseEvent* event) {
  // The close box acts like the button; the window stays until the job ends.
  if (Started && !Ran && !Failed) {
    event->ignore();
    CancelButtonClick();
    return;
  }
  QDialog::closeEvent(event);
}

void TLabelPrinter::reject() {
  // Escape calls reject, so it is routed to the button during a run as well.
  if (Started && !Ran && !Failed) {
    CancelButtonClick();
    return;
  }
  QDialog::reject();
}
