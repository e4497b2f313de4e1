/*
 * Drives print jobs for the printer report: a list of system queues plus, when offered, the PDF
 * printer, a current index into that list, and a job that is always drawn first into a temporary
 * PDF file. BeginDocument picks the destination, creates the temporary file and opens the page
 * device. StartNewPage adds pages. EndDocument either renames the finished file over the user's
 * PDF or hands it to the queue with lp, keeping the request id for AbortJob. DiscardDocument and
 * the destructor close the device and delete the temporary file, so an abandoned job leaves
 * nothing behind.
 */
#include "report/ReportPrinter.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Printers.h"
#include "report/PrinterSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace {
constexpr int PdfResolution = 600;

// Runs a CUPS client command; returns its output, throws with its message.
QString RunCupsCommand(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForStarted(10000))
    throw EQXError(
        QStringLiteral("The printing system could not be reached (%1 is missing).").arg(program));
  // Closing standard input makes a command that reads it see end of file at once instead of
  // waiting for input.
  process.closeWriteChannel();
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished(1000);
    throw EQXError(QStringLiteral("The printing system did not answer."));
  }
  const QString err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    throw EQXError(QStringLiteral("The printer refused the job: %1").arg(err));
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}
} // namespace

TReportPrinter::TReportPrinter(TPrinterSet printers) {
  // With PdfOnly the system is never asked: the list is the PDF printer alone, already selected,
  // or it stays empty with Current at -1.
  if (printers == TPrinterSet::SystemAndPdf) {
    RefreshPrinters();
  } else if (PdfPrinterOffered()) {
    PrinterList << PdfPrinterName();
    Current = 0;
  }
}

TReportPrinter::~TReportPrinter() {
  // A job still open here was neither ended nor discarded, so its device is closed and its
  // temporary file removed.
  if (Job) DiscardDocument();
}

void TReportPrinter::RefreshPrinters() {
  const QString previous = PrinterName();
  PrinterList.clear();
  QString defaultName;
  try {
    PrinterList = SystemPrinterNames();
    defaultName = DefaultPrinterName();
  } catch (const std::exception&) {
    // A failed query still leaves the PDF printer below, so the list can be non-empty when the
    // system is unreachable.
    PrinterList.clear(); // the system could not be asked: no system printer
  }
  if (PdfPrinterOffered()) PrinterList << PdfPrinterName();
  Current = -1;
  // The choice goes to the printer that was current, found by name, then to the system default,
  // then to the first entry. Current stays -1 only when the list is empty. For example, if the
  // previous printer has gone and there is no default, index 0 is chosen.
  if (!previous.isEmpty()) Current = static_cast<int>(PrinterList.indexOf(previous));
  if (Current < 0 && !defaultName.isEmpty())
    Current = static_cast<int>(PrinterList.indexOf(defaultName));
  if (Current < 0 && !PrinterList.isEmpty()) Current = 0;
}

void TReportPrinter::SetPrinterIndex(int index) {
  if (index >= 0 && index < PrinterList.size()) Current = index;
}

QString TReportPrinter::PrinterName() const {
  return Current >= 0 && Current < PrinterList.size() ? PrinterList[Current] : QString();
}

bool TReportPrinter::PdfPrinterSelected() const {
  // The PDF printer counts only as the last entry with its own name, so a system queue with the
  // same name earlier in the list is not taken for it.
  return PdfPrinterOffered() && Current >= 0 && Current == PrinterList.size() - 1 &&
         PrinterList[Current] == PdfPrinterName();
}

bool TReportPrinter::PrinterSetupDialog() {
  TPrinterSetup dialog(PrinterList, Current);
  if (ExecuteDialog(dialog) != QDialog::Accepted) return false;
  const QString chosen = dialog.ChosenPrinter();
  // The list is read again after OK and the chosen printer is looked up by name. If it is no
  // longer there, the selection that RefreshPrinters made stands.
  RefreshPrinters();
  const int i = static_cast<int>(PrinterList.indexOf(chosen));
  if (i >= 0) Current = i;
  return true;
}

QString TReportPrinter::DefaultPdfFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void TReportPrinter::AbortJob() {
  Abort();
  // LastJob is set only when lp reported a request id, so a PDF job, or a reply that could not be
  // parsed, cancels nothing.
  if (!LastJob.isEmpty()) {
    try {
      RunCupsCommand(QStringLiteral("cancel"), {LastJob});
    } catch (const EQXError&) {
      // The job may already be printed; nothing more can be done.
    }
  }
}

void TReportPrinter::SetUpSystemPrinter(QPrinter& job) {
  // Ask the queue for its resolution and unprintable margins. The PDF engine
  // places the printable area's corner in whole points, so the margins are
  // taken in whole points too: the page origin the report computes with is
  // then exactly where the drawing starts (inches rounded to 0.01 would be
  // up to half a point off).
  QPrinter native(QPrinter::HighResolution);
  native.setPrinterName(PrinterName());
  native.setPageOrientation(PageOrientation);
  native.setPageSize(Paper);
  QPageLayout layout = native.pageLayout();
  layout.setUnits(QPageLayout::Point);
  const QMarginsF minimum = layout.minimumMargins();
  // A hundredth of a point is taken off before rounding up, so a margin that is a whole point plus
  // float noise stays that point. For example, 12.004 gives 12, while 12.3 gives 13.
  const QMarginsF margins(std::ceil(minimum.left() - 0.01), std::ceil(minimum.top() - 0.01),
                          std::ceil(minimum.right() - 0.01), std::ceil(minimum.bottom() - 0.01));
  // A queue that reports no resolution falls back to the PDF resolution.
  const int dpi = native.resolution() > 0 ? native.resolution() : PdfResolution;
  job.setResolution(dpi);
  job.setFullPage(false);
  job.setPageLayout(QPageLayout(Paper, PageOrientation, margins, QPageLayout::Point));
  // The offsets are passed on in inches: an 18-point left margin becomes 0.25 inch.
  SetDeviceFacts(dpi, dpi, margins.left() / 72.0, margins.top() / 72.0);
}

QPainter* TReportPrinter::BeginDocument() {
  LastFile.clear();
  LastJob.clear();
  if (Current < 0) throw EQXError(QStringLiteral("No printer is selected."));
  QString folder;
  // A preset PdfFileName skips the dialog. The folder is taken from the absolute path, so a
  // relative name resolves against the working folder.
  if (PdfPrinterSelected() && !PdfFileName.isEmpty()) {
    TargetFile = QFileInfo(PdfFileName).absoluteFilePath();
    folder = QFileInfo(TargetFile).absolutePath();
  } else if (PdfPrinterSelected()) {
    TFileDialogOptions options;
    options.Title = QStringLiteral("Print to PDF File");
    // A folder that exists: nothing is created behind the user's back.
    options.InitialFolder =
        !PdfFolder.isEmpty() && QFileInfo(PdfFolder).isDir() ? PdfFolder : DefaultPdfFolder();
    options.Filter = QStringLiteral("PDF File|*.pdf");
    options.DefaultExt = QStringLiteral("pdf");
    const QString base = DocumentName.isEmpty() ? QStringLiteral("Labels")
                                                : QFileInfo(DocumentName).completeBaseName();
    options.FileName = QDir(options.InitialFolder).filePath(base + QStringLiteral(".pdf"));
    options.OverwritePrompt = true;
    const std::optional<QString> chosen = Dialogs().SaveFile(options);
    // A cancelled save dialog returns nullptr before any file is created.
    if (!chosen || chosen->isEmpty()) return nullptr;
    TargetFile = *chosen;
    folder = QFileInfo(TargetFile).absolutePath();
  } else {
    TargetFile.clear();
    folder = QDir::tempPath();
  }

  // The job is drawn into a temporary file next to its destination.
  QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".tagora-XXXXXX.pdf")));
  // Auto-removal is off so the file outlives this object. It is closed so the page device can open
  // it by name, and TempFile records it for the later cleanup.
  temp.setAutoRemove(false);
  if (!temp.open())
    throw EQXError(
        QStringLiteral("Cannot write in the folder %1.").arg(QDir::toNativeSeparators(folder)));
  TempFile = temp.fileName();
  temp.close();

  const QString title = Title.isEmpty() ? QStringLiteral("Tagora") : Title;
  // An empty TargetFile means a system printer: a QPrinter writes PDF with the queue's resolution
  // and margins. Otherwise QPdfWriter draws the full sheet with no margins and a zero printable
  // offset.
  if (TargetFile.isEmpty()) {
    auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job->setOutputFormat(QPrinter::PdfFormat);
    job->setOutputFileName(TempFile);
    job->setDocName(title);
    job->setCreator(QStringLiteral("Tagora"));
    SetUpSystemPrinter(*job);
    Job = std::move(job);
  } else {
    auto job = std::make_unique<QPdfWriter>(TempFile);
    job->setTitle(title);
    job->setCreator(QStringLiteral("Tagora"));
    job->setResolution(PdfResolution);
    job->setPageLayout(QPageLayout(Paper, PageOrientation, QMarginsF(), QPageLayout::Inch));
    SetDeviceFacts(PdfResolution, PdfResolution, 0, 0);
    Job = std::move(job);
  }
  JobPainter = std::make_unique<QPainter>();
  // If the painter cannot begin, the temporary file is deleted before the error is thrown.
  if (!JobPainter->begin(Job.get())) {
    DiscardDocument();
    throw EQXError(QStringLiteral("The print job could not be started."));
  }
  return JobPainter.get();
}

QPainter* TReportPrinter::StartNewPage() {
  if (!Job || !Job->newPage())
    throw EQXError(QStringLiteral("The printer could not start a page."));
  return JobPainter.get();
}

void TReportPrinter::CloseJob() {
  // The painter ends before its device is destroyed; ending it is what finishes writing the PDF.
  if (JobPainter && JobPainter->isActive()) JobPainter->end();
  JobPainter.reset();
  Job.reset();
}

void TReportPrinter::EndDocument() {
  CloseJob();
  try {
    if (!TargetFile.isEmpty()) {
      // Replace the user's file only with a complete document, readable as
      // any new file of the user's would be (temporary files are private).
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::chmod(QFile::encodeName(TempFile).constData(), 0666 & ~mask);
      // rename replaces an existing target in one step, so the user's file is either the old one
      // or the complete new one.
      if (std::rename(QFile::encodeName(TempFile).constData(),
                      QFile::encodeName(TargetFile).constData()) != 0)
        throw EQXError(
            QStringLiteral("Cannot write the file %1.").arg(QDir::toNativeSeparators(TargetFile)));
      LastFile = TargetFile;
      PdfFolder = QFileInfo(TargetFile).absolutePath();
    } else {
      // The temporary file is removed only once lp has returned.
      SendToQueue();
      QFile::remove(TempFile);
    }
  } catch (...) {
    QFile::remove(TempFile);
    TempFile.clear();
    throw;
  }
  TempFile.clear();
}

void TReportPrinter::SendToQueue() {
  QStringList args{QStringLiteral("-d"), PrinterName(), QStringLiteral("-t"),
                   Title.isEmpty() ? QStringLiteral("Tagora") : Title};
  // A size of its own goes as CUPS names custom media, so that a label
  // printer's driver picks its label of that size.
  const QSizeF inches = Paper.size(QPageSize::Inch);
  // Letter, A4 and A5 go by their page-size key. Every other size becomes custom media in inches
  // with up to six significant digits, so a 4 by 6 inch label gives Custom.4x6in.
  const QPageSize::PageSizeId id = Paper.id();
  const bool standard = id == QPageSize::Letter || id == QPageSize::A4 || id == QPageSize::A5;
  const QString media = !standard ? QStringLiteral("Custom.%1x%2in")
                                        .arg(inches.width(), 0, 'g', 6)
                                        .arg(inches.height(), 0, 'g', 6)
                                  : Paper.key();
  if (!media.isEmpty()) args << QStringLiteral("-o") << QStringLiteral("media=") + media;
  if (PageOrientation == QPageLayout::Landscape)
    args << QStringLiteral("-o") << QStringLiteral("landscape");
  // The sheet must come out at its own size whatever the queue's or the
  // user's defaults say: a page scaled to fit misses every label.
  args << QStringLiteral("-o") << QStringLiteral("print-scaling=none") << QStringLiteral("-o")
       << QStringLiteral("fit-to-page=false");
  // The "--" ends the options, so the file path is never read as one.
  args << QStringLiteral("--") << TempFile;
  const QString out = RunCupsCommand(QStringLiteral("lp"), args);
  static const QRegularExpression requestId(QStringLiteral("request id is (\\S+)"));
  const QRegularExpressionMatch m = requestId.match(out);
  // Without a match LastJob stays empty, which AbortJob treats as nothing to cancel.
  LastJob = m.hasMatch() ? m.captured(1) : QString();
}

void TReportPrinter::DiscardDocument() {
  CloseJob();
  if (!TempFile.isEmpty()) QFile::remove(TempFile);
  TempFile.clear();
}
