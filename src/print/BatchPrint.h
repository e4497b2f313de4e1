#pragma once

// Printing without windows: the command-line printer runs the same print
// preparation and label printer as the dialog, answering their dialogs itself
// (the PDF file name, the status window) and showing nothing.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TLabelPrintPrep;

struct TBatchPrintOptions {
  QString Output;  // PDF file (with the PDF printer)
  QString Printer; // a system printer instead of the PDF printer
  int Sheets = 1;
  QString Positions;  // "1,2,5-9" (from 1); empty: every position
  bool Nudges = true; // apply the fine-tuning nudges of the preferences
  // Called after each finished sheet with its number and the total.
  std::function<void(int sheet, int sheets)> OnSheet;
};

// The selection of "1,2,5-9" for count positions; nothing (and error set)
// for a malformed list or a position outside 1..count.
std::optional<std::vector<bool>> ParsePositions(const QString& text, int count, QString* error);

// Loads the nudges of the preferences file into the program settings.
void LoadNudges();

// Prints the design on prep's panel as options say. Returns an empty string on
// success, else what went wrong.
QString BatchPrint(TLabelPrintPrep& prep, const TBatchPrintOptions& options);
