#pragma once

#include <QString>

// The program's preferences, kept in the preferences file ("QX.INI") and shared
// by the main window, print preparation, the fine-tuning dialog and the
// command-line printer. One table in ProgramSettings.cpp gives each field its
// section, key and default; the initial values below are not those defaults.
struct TProgramSettings {
  // Printer fine-tuning nudges, whole 1/32 inch steps (may be negative).
  int TopMarginNudge = 0;
  int LeftMarginNudge = 0;
  int VerticalSpacing = 0;
  int HorizontalSpacing = 0;
  // The user-defined layout dialog starts in millimetres.
  bool UseMM = false;
  // Last folders of the open and save dialogs.
  QString FileOpenLastPath;
  QString FileSaveLastPath;
  // The main window's default font for new text objects.
  QString DefaultFontName;
  int DefaultFontSize = 0;
  bool DefaultFontBold = false;
  bool DefaultFontItalic = false;
  bool DefaultFontUnderline = false;
  // The check mark of "Show Hints".
  bool ShowHints = false;

  bool operator==(const TProgramSettings&) const = default;
};

TProgramSettings& Settings();

// Reads every preference of the preferences file into Settings(), looking at
// the file once; a missing key or file, or an unreadable value, gives the
// preference's default.
void LoadSettings();
// Writes every preference from Settings() in one rewrite of the preferences
// file; raises EQXError (and writes nothing) when the file cannot be written.
void SaveSettings();

// The folder of the last PDF file printed from the program, kept in a section
// of its own ("PDF Output", key "LastFolder"); empty when none. Saving raises
// EQXError when the preferences file cannot be written.
QString LastPdfFolder();
void SaveLastPdfFolder(const QString& folder);

// One nudge step in inches.
constexpr double NudgeStep = 0.03125;
