#pragma once

// Printing from the command line: one sheet job straight onto the printer
// report, to a PDF file or a system printer, without any window or dialog.

#include "document/Layout.h"
#include "print/MergeData.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TSheetDesign;

struct TBatchPrintOptions {
  QString Output;  // PDF file (with the PDF printer)
  QString Printer; // a system printer instead of the PDF printer
  int Sheets = 1;
  QString Positions;  // "1,2,5-9" (from 1); empty: every position
  bool Nudges = true; // apply the fine-tuning nudges of the program settings
  // A printer whose remembered calibration a PDF job uses; a job on a system
  // printer uses that printer's own, else the program's nudges.
  QString Calibration;
  // Print the alignment test sheet of the layout instead of the design.
  bool TestSheet = false;
  // Write the label as a picture (.png or .svg) instead of printing.
  QString Export;
  int ExportDpi = 300;
  bool ExportTransparent = false;
  // With a data source: the column whose cells name the exported files (one
  // file per row); empty: the row numbers.
  QString ExportNameColumn;
  // A data source (FileName set): one label per row, the rows setting the
  // number of sheets.
  TMergeSettings Merge;
  // Told what the data source reports without failing (extra cells).
  std::function<void(const QString&)> OnWarning;
  // Called after each finished sheet with its number and the total.
  std::function<void(int sheet, int sheets)> OnSheet;
};

// The positions (from 0, ascending) of "1,2,5-9" on a sheet of count
// positions; nothing (and error set) for a malformed list, a position outside
// 1..count or more positions than a job takes.
std::optional<std::vector<qint64>> ParsePositions(const QString& text, qint64 count,
                                                  QString* error);

// Loads the nudges of the preferences file into the program settings.
void LoadNudges();

// Prints the design on the layout as options say. Returns an empty string on
// success, else what went wrong.
QString BatchPrint(TSheetDesign& design, const TWindowLayout& layout,
                   const TBatchPrintOptions& options);
