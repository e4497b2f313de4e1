#pragma once

#include <QString>

// Program-wide preference values shared by the main window, print preparation
// and the fine-tuning dialog. The main window loads and saves them.
struct TProgramSettings {
  // Printer fine-tuning nudges, whole 1/32 inch steps (may be negative).
  int TopMarginNudge = 0;
  int LeftMarginNudge = 0;
  int VerticalSpacing = 0;
  int HorizontalSpacing = 0;
  // Last folders of the open and save dialogs.
  QString FileOpenLastPath;
  QString FileSaveLastPath;
};

TProgramSettings& Settings();

// One nudge step in inches.
constexpr double NudgeStep = 0.03125;
