/*
 * Prints from the command line without any window. ParsePositions turns a 1-based list such as
 * "1,2,5-9" into sorted, distinct 0-based positions. BatchPrint checks the options, picks the
 * positions and sets up the PDF or system printer and the calibration. It then either prints the
 * layout's test sheet or runs one sheet job of the design, optionally merged with a data source.
 * Failures come back as a message string, and an empty string means success.
 */
#include "print/BatchPrint.h"

#include "platform/PrinterCalibration.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"
#include "print/SheetJob.h"
#include "print/TestSheet.h"
#include "report/ReportPrinter.h"

#include <algorithm>
#include <limits>
#include <memory>

std::optional<std::vector<qint64>> ParsePositions(const QString& text, qint64 count,
                                                  QString* error) {
  auto fail = [&](const QString& why) -> std::optional<std::vector<qint64>> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::vector<qint64> positions;
  const QStringList parts = text.split(QLatin1Char(','));
  for (const QString& raw : parts) {
    const QString part = raw.trimmed();
    // A leading minus or a second dash gives an empty end or more than two ends, so "-3" and
    // "1-2-3" fail as bad lists, as does an empty text.
    const QStringList ends = part.split(QLatin1Char('-'));
    bool ok1 = false, ok2 = false;
    qint64 from = 0, to = 0;
    if (ends.size() == 1) {
      from = to = ends[0].trimmed().toLongLong(&ok1);
      ok2 = ok1;
    } else if (ends.size() == 2) {
      from = ends[0].trimmed().toLongLong(&ok1);
      to = ends[1].trimmed().toLongLong(&ok2);
    }
    if (!ok1 || !ok2 || from > to)
      return fail(QStringLiteral("Bad position list \"%1\".").arg(part));
    // With count 30, "0" reports position 0 and "28-31" reports 31.
    if (from < 1 || to > count)
      return fail(QStringLiteral("Position %1 is not on the sheet (1 to %2).")
                      .arg(from < 1 ? from : to)
                      .arg(count));
    // The limit is checked before the range is added and before duplicates are removed, so
    // repeated positions count toward it.
    if (to - from + 1 > MaxChosenPositions - qint64(positions.size()))
      return fail(QStringLiteral("At most %1 positions can be printed on a sheet.")
                      .arg(MaxChosenPositions));
    for (qint64 i = from; i <= to; ++i)
      positions.push_back(i - 1);
  }
  // For example, "3,1-3" gives 0, 1, 2.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

void LoadNudges() {
  LoadSettings(); // the nudges come with the other preferences
}

QString BatchPrint(TSheetDesign& design, const TWindowLayout& layout,
                   const TBatchPrintOptions& options) {
  if (options.Sheets < 1) return QStringLiteral("The number of sheets must be at least 1.");
  if (options.Sheets > 9999) return QStringLiteral("At most 9999 sheets can be printed at once.");
  // A layout with no columns or rows has 0 positions, so any list fails and the default list is
  // empty, which ends at the check below.
  const qint64 count = layout.Across > 0 && layout.Down > 0 ? layout.LabelsPerPage() : 0;
  TSheetJob job;
  if (options.Positions.isEmpty()) {
    // Every position, as far as the print dialog can hold them.
    for (qint64 i = 0; i < std::min(count, MaxChosenPositions); ++i)
      job.Positions.push_back(i);
  } else {
    QString error;
    const auto positions = ParsePositions(options.Positions, count, &error);
    if (!positions) return error;
    job.Positions = *positions;
  }
  if (job.Positions.empty()) return QStringLiteral("Need at least one label selected");

  // The PDF printer would ask for its file in a dialog.
  if (options.Printer == PdfPrinterName())
    return QStringLiteral("Give -o OUT.pdf to print to a PDF file.");
  // The system's printers are asked for only when one is wanted.
  TReportPrinter printer(options.Printer.isEmpty() ? TPrinterSet::PdfOnly
                                                   : TPrinterSet::SystemAndPdf);
  if (options.Printer.isEmpty()) {
    // Without a named printer the job goes to the PDF printer and needs an output file.
    if (options.Output.isEmpty()) return QStringLiteral("No output file was given.");
    if (!printer.PdfPrinterSelected()) return QStringLiteral("The PDF printer is not available.");
    printer.PdfFileName = options.Output;
  } else {
    // The name must match an entry of the printer list exactly.
    const int index = static_cast<int>(printer.Printers().indexOf(options.Printer));
    if (index < 0) return QStringLiteral("There is no printer named \"%1\".").arg(options.Printer);
    printer.SetPrinterIndex(index);
  }

  TPrinterCalibration calibration;
  // With nudges off, the calibration stays default-constructed.
  if (options.Nudges) {
    if (!options.Calibration.isEmpty()) {
      const auto stored = StoredCalibration(options.Calibration);
      if (!stored)
        return QStringLiteral("No calibration is remembered for the printer \"%1\".")
            .arg(options.Calibration);
      calibration = *stored;
    } else {
      calibration = CalibrationFor(options.Printer, Settings());
    }
  }
  // The test sheet returns here, after the positions were checked but before the design, the sheet
  // count and the merge are used.
  if (options.TestSheet) {
    try {
      PrintTestSheet(printer, layout, calibration);
    } catch (const std::exception& e) {
      // Exceptions from printing become the returned message, with their text read as local 8-bit.
      return QString::fromLocal8Bit(e.what());
    }
    return printer.Aborted() ? QStringLiteral("The print job was cancelled.") : QString();
  }
  job.Design = &design;
  job.Calibrate(layout, calibration);
  job.Sheets = options.Sheets;
  std::unique_ptr<TMergeData> data;
  if (!options.Merge.FileName.isEmpty()) {
    data = std::make_unique<TMergeData>(options.Merge);
    qint64 labels = 0, sheets = 0;
    // PrepareMerge gets the positions per sheet and gives back the label and sheet counts. Its
    // sheet count replaces options.Sheets, so the 9999 limit does not apply to it.
    const QString error = PrepareMerge(*data, design, qint64(job.Positions.size()), labels, sheets);
    if (!error.isEmpty()) return error;
    if (sheets > std::numeric_limits<int>::max()) return QStringLiteral("Too many rows.");
    if (!data->Warning().isEmpty() && options.OnWarning) options.OnWarning(data->Warning());
    job.Merge = data.get();
    job.Sheets = int(sheets);
  }
  const int totalSheets = job.Sheets;
  // A sheet is done when the next one starts, and at the end.
  int lastSheet = 1;
  // Reports the previous sheet when a label of a new sheet arrives; with 3 sheets, the first
  // labels of sheets 2 and 3 report 1 and 2, and the call after the run reports 3. It returns true
  // for every label.
  job.OnLabel = [&options, &lastSheet, totalSheets](qint64, int sheet) {
    if (sheet != lastSheet && options.OnSheet) options.OnSheet(lastSheet, totalSheets);
    lastSheet = sheet;
    return true;
  };
  try {
    job.Run(printer);
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
  if (printer.Aborted()) return QStringLiteral("The print job was cancelled.");
  if (options.OnSheet) options.OnSheet(totalSheets, totalSheets);
  return QString();
}
