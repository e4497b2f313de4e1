#pragma once

// Calibration per printer: the four fine-tuning nudges and a scale per axis,
// kept in a preferences section of their own for each printer that needs
// them. A job on such a printer uses them; any other printer uses the
// program's four nudges at 100 %.

#include <QString>
#include <optional>

struct TProgramSettings;

struct TPrinterCalibration {
  // Whole 1/32 inch steps, as the program's nudges.
  int TopMarginNudge = 0;
  int LeftMarginNudge = 0;
  int VerticalSpacing = 0;
  int HorizontalSpacing = 0;
  // Percent, MinScale to MaxScale in 0.1 steps; labels and their contents
  // scale about the sheet's top-left corner.
  double ScaleX = 100.0;
  double ScaleY = 100.0;

  static constexpr double MinScale = 99.0;
  static constexpr double MaxScale = 101.0;

  bool operator==(const TPrinterCalibration&) const = default;
};

// The program's four nudges at 100 %.
TPrinterCalibration ProgramCalibration(const TProgramSettings& settings);

// The section of the preferences file that holds a printer's calibration.
QString CalibrationSection(const QString& printer);

// The printer's stored calibration; nothing when it has none or when any of
// its values is unreadable or out of range (the program's nudges then apply).
std::optional<TPrinterCalibration> StoredCalibration(const QString& printer);
// Stores or removes a printer's calibration; raise EQXError when the
// preferences file cannot be written.
void StoreCalibration(const QString& printer, const TPrinterCalibration& calibration);
void ForgetCalibration(const QString& printer);

// What a job on this printer uses: its stored calibration, else the
// program's nudges from settings.
TPrinterCalibration CalibrationFor(const QString& printer, const TProgramSettings& settings);
