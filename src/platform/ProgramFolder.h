#pragma once

#include <QString>

// The program folder: the folder of the running program file, with a trailing
// separator. Tests point it elsewhere with SetProgramFolder ("" = the real one).
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Whether the program runs as an installed copy: its folder is a "bin" folder
// beside "share/tagora", or is not writable. An installed copy writes nothing
// beside itself.
bool InstalledCopy();

// Where the preferences live: the program folder, or for an installed copy the
// user's configuration folder for Tagora (~/.config/tagora/). Always ends with
// a separator; created when missing.
QString ConfigFolder();
// Where the private clipboard file and scratch print files live: the program
// folder, or for an installed copy the user's cache folder for Tagora
// (~/.cache/tagora/). Always ends with a separator; created when missing.
QString WritableFolder();

// Read-only data shipped with the program (template catalogue, help pages,
// artwork): the program folder first, then the installed data folder
// (share/tagora beside the program's bin folder, then the configured one).
// Returns the program-folder path when none has the file.
QString FindDataFile(const QString& name);

// Where the open and save dialogs start before the user has chosen a folder:
// the program folder, or for an installed copy the user's documents folder
// (the home folder when there is none).
QString DefaultDocumentFolder();

// The preferences file ("QX.INI") and the help file ("QX.HLP").
QString PreferencesFileName();
QString HelpFileName();

// Renames an old "qx2.ini" to the preferences file when that does not exist,
// and moves what an installed copy used to keep in ~/.local/share/tagora to
// the configuration and cache folders; failures are ignored.
void MigrateOldPreferences();
