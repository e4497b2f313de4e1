#pragma once

// The printer report: draws the pages on a QPrinter. Its printer list holds the
// system's (CUPS) printers and the PDF printer. Every job is first drawn into a
// temporary PDF; only a finished, not aborted job becomes the user's PDF file
// (renamed into place) or is handed to the CUPS queue with `lp`, so an aborted
// or failed job never reaches the printer and a failed hand-over is reported.

#include "report/BaseReport.h"

#include <QStringList>
#include <memory>

class QPagedPaintDevice;
class QPrinter;

// Which printers a printer report offers.
enum class TPrinterSet {
  SystemAndPdf, // the system's printers (asked for at once) and the PDF printer
  PdfOnly       // the PDF printer alone: the system is not asked
};

class TReportPrinter : public TBaseReport {
public:
  explicit TReportPrinter(TPrinterSet printers = TPrinterSet::SystemAndPdf);
  ~TReportPrinter() override;

  // Printers in list order: the system's, then the PDF printer when offered.
  QStringList Printers() const { return PrinterList; }
  // Re-reads the system's printers, keeping the current printer by name.
  void RefreshPrinters();
  // -1 when there is no printer. Setting an index out of range is ignored.
  int PrinterIndex() const { return Current; }
  void SetPrinterIndex(int index);
  QString PrinterName() const;
  bool PdfPrinterSelected() const;

  // The printer set-up dialog (TPrinterSetup) through the dialog seam; on OK
  // the printers are read again and the chosen one becomes current. Returns
  // true on OK.
  bool PrinterSetupDialog();

  // Base name of the suggested PDF file (the design's name).
  QString DocumentName;
  // When set, the PDF printer writes this file without asking for a name.
  QString PdfFileName;
  // The folder the PDF file name is suggested in; a PDF written sets it to
  // its own folder. When empty or gone, DefaultPdfFolder().
  QString PdfFolder;
  // The user's documents folder when it exists, else the home folder.
  static QString DefaultPdfFolder();
  // The PDF file the last job wrote, or the CUPS request id it was given.
  QString OutputFileName() const { return LastFile; }
  QString JobId() const { return LastJob; }

  // Aborts the report and cancels a job already handed to the spooler.
  void AbortJob();

protected:
  QPainter* BeginDocument() override;
  QPainter* StartNewPage() override;
  void EndDocument() override;
  void DiscardDocument() override;

private:
  void SetUpSystemPrinter(QPrinter& job);
  void CloseJob();
  void SendToQueue();

  QStringList PrinterList;
  int Current = -1;
  // The page device: a QPrinter for a system printer, a QPdfWriter for the
  // PDF printer (which needs nothing from the printing system).
  std::unique_ptr<QPagedPaintDevice> Job;
  std::unique_ptr<QPainter> JobPainter;
  QString TempFile;   // the PDF being drawn
  QString TargetFile; // the user's PDF file (PDF printer)
  QString LastFile;
  QString LastJob;
};
