#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The system's printers (CUPS). Tests replace the source so the no-printer path
// can be exercised; an empty source restores the system.
struct TPrinterSource {
  std::function<QStringList()> Names;
  std::function<QString()> DefaultName;
};

QStringList SystemPrinterNames();
QString DefaultPrinterName();
void SetPrinterSource(TPrinterSource source);

// The program always offers a PDF printer beside the system's printers, so a
// machine without printers can still print to a file. Tests can withdraw it.
QString PdfPrinterName();
bool PdfPrinterOffered();
void SetPdfPrinterOffered(bool offered);

// True when printing can go anywhere: the system lists at least one printer
// and has a default printer, or the PDF printer is offered. Any failure while
// asking the system counts as no system printer.
bool SystemPrinterPresent();
bool PrinterPresent();
