#pragma once

#include <QString>

// The program folder: the folder of the running program file, with a trailing
// separator. Tests point it elsewhere with SetProgramFolder ("" = the real one).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Where the preferences, the private clipboard file and scratch print files
// live: the program folder when it is writable, otherwise the user's data
// folder for Tagora. Always ends with a separator; created when missing.
QString WritableFolder();

// Read-only data shipped with the program (template catalogue, help pages,
// artwork): the program folder first, then the installed data folder. Returns
// the program-folder path when neither has the file.
QString FindDataFile(const QString& name);

// The preferences file ("QX.INI") and the help file ("QX.HLP").
QString PreferencesFileName();
QString HelpFileName();

// Renames an old "qx2.ini" to the preferences file when that does not exist;
// failures are ignored.
void MigrateOldPreferences();
