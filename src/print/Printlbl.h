#pragma once

// The label printer: the status window that runs one print or preview job
// (the sheet job) and reports its progress and outcome.

#include "print/SheetJob.h"
#include "report/ReportFiler.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class TGBasePanel;

class TLabelPrinter : public QDialog {
  Q_OBJECT
public:
  explicit TLabelPrinter(QWidget* parent = nullptr);
  ~TLabelPrinter() override;

  // What the print preparation hands over before the window is shown.
  TGBasePanel* Panel = nullptr;  // the design, at zoom 1 (not owned)
  TBaseReport* Report = nullptr; // the printer report, or FilerReport for a preview
  bool PrintFlag = true;         // false: preview
  bool StopFlag = false;         // set by "Stop" during a preview
  // The layout (nudges included), the chosen positions and the number of
  // sheets, forced to 1 for a preview; the window supplies the rest.
  TSheetJob Job;

  // The report filer a preview records into (its stream is set by the caller).
  TReportFiler FilerReport;

  // Called after every printed label with its position number (from 1) and
  // page (from 1), before the window decides whether the job goes on.
  std::function<void(qint64 label, int page)> OnLabelPrinted;

  // The report's before-print handler: the status texts.
  void BeforePrintLabels(TBaseReport& report);

  // Runs the job: the first call only (the window's activation calls it).
  // Errors are kept, not passed on: the run then counts as failed.
  void RunJob();
  bool JobRan() const { return Ran; }
  bool JobFailed() const { return Failed; }
  QString ErrorMessage() const { return Error; }
  // The run ended by cancelling, failed, or never ran.
  bool RunAborted() const;

  void CancelButtonClick();

  QLabel* StatusLabel = nullptr;
  QPushButton* CancelButton = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  // Shows "Printed label <label> on page <page>" and handles pending events.
  void ShowPrinted(TBaseReport& report, qint64 label, int page);

  bool Started = false;
  bool Ran = false;
  bool Failed = false;
  QString Error;
};
