/*
 * Answers printer queries from the installed TPrinterSource functions when they are set, and from
 * Qt's QPrinterInfo otherwise. It also holds the switch for the built-in PDF printer. Both are
 * file-level state shared by every caller.
 */
#include "platform/Printers.h"

#include <QPrinterInfo>
#include <exception>

namespace {
TPrinterSource Source;
bool PdfOffered = true;
} // namespace

QStringList SystemPrinterNames() {
  if (Source.Names) return Source.Names();
  return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName() {
  if (Source.DefaultName) return Source.DefaultName();
  return QPrinterInfo::defaultPrinterName();
}

void SetPrinterSource(TPrinterSource source) {
  Source = std::move(source);
}

QString PdfPrinterName() {
  return QStringLiteral("PDF File");
}

bool PdfPrinterOffered() {
  return PdfOffered;
}

void SetPdfPrinterOffered(bool offered) {
  PdfOffered = offered;
}

bool SystemPrinterPresent() {
  try {
    // The default printer is asked for only when some printer is listed.
    return !SystemPrinterNames().isEmpty() && !DefaultPrinterName().isEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

bool PrinterPresent() {
  return SystemPrinterPresent() || PdfPrinterOffered();
}
