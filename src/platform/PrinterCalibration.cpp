/*
 * Reads, writes and erases per-printer calibration in the preferences file, one section per
 * printer name, and picks what a print job uses. The four nudges and the two scales are reached
 * through parallel tables of key names and member pointers, so reading and writing loop in the
 * same order. A stored section is used only when every value parses and is in range. Otherwise the
 * program's nudges at 100 % apply.
 */
#include "platform/PrinterCalibration.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"

#include <cmath>

namespace {
// A nudge outside -8 to 8 makes the whole stored calibration unusable.
constexpr int MaxNudge = 8;
const char* const NudgeKeys[4] = {"TopMarginNudge", "LeftMarginNudge", "VerticalSpacing",
                                  "HorizontalSpacing"};
// These are in the same order as NudgeKeys, so index i pairs a key with its field.
int TPrinterCalibration::*const NudgeFields[4] = {
    &TPrinterCalibration::TopMarginNudge, &TPrinterCalibration::LeftMarginNudge,
    &TPrinterCalibration::VerticalSpacing, &TPrinterCalibration::HorizontalSpacing};
const char* const ScaleKeys[2] = {"ScaleX", "ScaleY"};
double TPrinterCalibration::*const ScaleFields[2] = {&TPrinterCalibration::ScaleX,
                                                     &TPrinterCalibration::ScaleY};

// A scale as the file keeps it: one decimal, "100.0".
bool ParseScale(const QString& text, double& value) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  // The small tolerance still accepts 99.0 and 101.0 read back from text.
  if (v < TPrinterCalibration::MinScale - 1e-9 || v > TPrinterCalibration::MaxScale + 1e-9)
    return false;
  // The value is rounded to one decimal: 100.04 becomes 100.0.
  value = std::round(v * 10) / 10;
  return true;
}
} // namespace

TPrinterCalibration ProgramCalibration(const TProgramSettings& s) {
  TPrinterCalibration c;
  c.TopMarginNudge = s.TopMarginNudge;
  c.LeftMarginNudge = s.LeftMarginNudge;
  c.VerticalSpacing = s.VerticalSpacing;
  c.HorizontalSpacing = s.HorizontalSpacing;
  return c;
}

QString CalibrationSection(const QString& printer) {
  return QStringLiteral("Printer Calibration ") + printer;
}

std::optional<TPrinterCalibration> StoredCalibration(const QString& printer) {
  if (printer.isEmpty()) return std::nullopt;
  TIniFile ini(PreferencesFileName());
  TIniFile::TUpdate once(ini); // one read of the file
  const QString section = CalibrationSection(printer);
  // An empty or missing section means no calibration.
  if (ini.ReadSection(section).isEmpty()) return std::nullopt;
  TPrinterCalibration c;
  for (int i = 0; i < 4; ++i) {
    // Missing keys default to 0 and 100.0, so a section holding only some keys still loads.
    const QString text = ini.ReadString(section, QLatin1String(NudgeKeys[i]), QStringLiteral("0"));
    int v = 0;
    if (!TIniFile::ParseInteger(text.trimmed(), v) || v < -MaxNudge || v > MaxNudge)
      return std::nullopt;
    c.*NudgeFields[i] = v;
  }
  for (int i = 0; i < 2; ++i) {
    const QString text =
        ini.ReadString(section, QLatin1String(ScaleKeys[i]), QStringLiteral("100.0"));
    if (!ParseScale(text, c.*ScaleFields[i])) return std::nullopt;
  }
  return c;
}

void StoreCalibration(const QString& printer, const TPrinterCalibration& c) {
  TIniFile ini(PreferencesFileName());
  TIniFile::TUpdate update(ini);
  const QString section = CalibrationSection(printer);
  for (int i = 0; i < 4; ++i)
    ini.WriteInteger(section, QLatin1String(NudgeKeys[i]), c.*NudgeFields[i]);
  // Scales are written with one decimal, the form ParseScale reads back.
  for (int i = 0; i < 2; ++i)
    ini.WriteString(section, QLatin1String(ScaleKeys[i]),
                    QString::number(c.*ScaleFields[i], 'f', 1));
  update.Commit();
}

void ForgetCalibration(const QString& printer) {
  TIniFile ini(PreferencesFileName());
  // Only a section that exists is erased.
  if (!ini.ReadSection(CalibrationSection(printer)).isEmpty())
    ini.EraseSection(CalibrationSection(printer));
}

TPrinterCalibration CalibrationFor(const QString& printer, const TProgramSettings& settings) {
  if (const auto stored = StoredCalibration(printer)) return *stored;
  return ProgramCalibration(settings);
}
