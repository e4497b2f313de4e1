#include "print/BatchPrint.h"

#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "print/LabelPrintPrep.h"
#include "print/Printlbl.h"
#include "report/ReportPrinter.h"

#include <QDialog>
#include <QFileInfo>
#include <QSpinBox>
#include <memory>

namespace {
// Answers the print path's dialogs: the PDF file is the output, the status
// window runs its job at once, messages are collected.
class TBatchDialogs : public TDialogSeam {
public:
  explicit TBatchDialogs(QString output) : Output(std::move(output)) { SetDialogSeam(this); }
  ~TBatchDialogs() override { SetDialogSeam(nullptr); }
  void Information(const QString& text) override { Messages << DisplayText(text); }
  bool Question(const QString&, const QString&) override { return false; }
  std::optional<QString> SaveFile(const TFileDialogOptions&) override { return Output; }
  int Execute(QDialog& dialog) override {
    auto* window = qobject_cast<TLabelPrinter*>(&dialog);
    if (!window) return QDialog::Rejected;
    window->RunJob();
    if (window->JobFailed())
      Messages << (window->ErrorMessage().isEmpty() ? QStringLiteral("The print job failed.")
                                                    : window->ErrorMessage());
    else if (window->RunAborted())
      Messages << QStringLiteral("The print job was cancelled.");
    return QDialog::Accepted;
  }
  QString Output;
  QStringList Messages;
};
} // namespace

std::optional<std::vector<bool>> ParsePositions(const QString& text, int count, QString* error) {
  std::vector<bool> selected(size_t(std::max(count, 0)), false);
  auto fail = [&](const QString& why) -> std::optional<std::vector<bool>> {
    if (error) *error = why;
    return std::nullopt;
  };
  const QStringList parts = text.split(QLatin1Char(','));
  for (const QString& raw : parts) {
    const QString part = raw.trimmed();
    const QStringList ends = part.split(QLatin1Char('-'));
    bool ok1 = false, ok2 = false;
    int from = 0, to = 0;
    if (ends.size() == 1) {
      from = to = ends[0].trimmed().toInt(&ok1);
      ok2 = ok1;
    } else if (ends.size() == 2) {
      from = ends[0].trimmed().toInt(&ok1);
      to = ends[1].trimmed().toInt(&ok2);
    }
    if (!ok1 || !ok2 || from > to)
      return fail(QStringLiteral("Bad position list \"%1\".").arg(part));
    if (from < 1 || to > count)
      return fail(QStringLiteral("Position %1 is not on the sheet (1 to %2).")
                      .arg(from < 1 ? from : to)
                      .arg(count));
    for (int i = from; i <= to; ++i)
      selected[size_t(i - 1)] = true;
  }
  return selected;
}

void LoadNudges() {
  LoadSettings(); // the nudges come with the other preferences
}

QString BatchPrint(TLabelPrintPrep& prep, const TBatchPrintOptions& options) {
  TReportPrinter* printer = prep.ReportPrinter;
  if (!printer) return QStringLiteral("There is no printer.");
  if (options.Printer.isEmpty()) {
    if (options.Output.isEmpty()) return QStringLiteral("No output file was given.");
    const int pdf = static_cast<int>(printer->Printers().indexOf(PdfPrinterName()));
    if (pdf < 0) return QStringLiteral("The PDF printer is not available.");
    printer->SetPrinterIndex(pdf);
  } else {
    const int index = static_cast<int>(printer->Printers().indexOf(options.Printer));
    if (index < 0) return QStringLiteral("There is no printer named \"%1\".").arg(options.Printer);
    printer->SetPrinterIndex(index);
  }
  if (options.Sheets < 1) return QStringLiteral("The number of sheets must be at least 1.");
  if (options.Sheets > 9999) return QStringLiteral("At most 9999 sheets can be printed at once.");
  if (!options.Positions.isEmpty()) {
    QString error;
    const auto selected = ParsePositions(options.Positions, prep.PositionCount(), &error);
    if (!selected) return error;
    prep.Selected = *selected;
  }
  if (!options.Nudges) {
    TProgramSettings& s = Settings();
    s.TopMarginNudge = s.LeftMarginNudge = s.VerticalSpacing = s.HorizontalSpacing = 0;
  }
  prep.PagesSpin->setValue(options.Sheets);
  printer->DocumentName = QFileInfo(options.Output).completeBaseName();

  TBatchDialogs dialogs(QFileInfo(options.Output).absoluteFilePath());
  const int sheets = options.Sheets;
  prep.OnJobWindow = [&options, sheets](TLabelPrinter& window) {
    if (!options.OnSheet) return;
    // A sheet is done when the next one starts, and at the end.
    auto lastPage = std::make_shared<int>(1);
    window.OnLabelPrinted = [&options, sheets, lastPage](int, int page) {
      if (page != *lastPage) {
        options.OnSheet(*lastPage, sheets);
        *lastPage = page;
      }
    };
  };
  try {
    prep.DoPrint(true);
  } catch (const std::exception& e) {
    dialogs.Messages << QString::fromLocal8Bit(e.what());
  }
  prep.OnJobWindow = nullptr;
  if (!dialogs.Messages.isEmpty()) return dialogs.Messages.join(QLatin1Char('\n'));
  if (options.OnSheet) options.OnSheet(sheets, sheets);
  return QString();
}
