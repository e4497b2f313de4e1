/*
 * Decides where the program reads and writes its files. A copy counts as installed when a
 * share/tagora folder sits beside its bin folder, or when its own folder is not writable. A
 * portable copy keeps preferences, cache and documents in the program folder. An installed copy
 * uses a tagora folder inside the user's config and cache folders, and the user's documents
 * folder. Data files are looked for in the program folder first, then in the installed data
 * folders, and MigrateOldPreferences moves files left in older places into the current ones.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Set by SetProgramFolder; when non-empty, it replaces the application's folder in every function
// below.
QString PinnedFolder;

QString WithSeparator(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

bool IsWritableFolder(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}

// share/tagora beside the program's bin folder.
QString InstalledDataFolder() {
  const QDir program(ProgramFolder());
  // Only a program inside a folder named bin can have this data folder: /usr/bin gives
  // /usr/share/tagora.
  if (program.dirName() != QLatin1String("bin")) return {};
  const QString data = QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/tagora")));
  return QFileInfo(data).isDir() ? WithSeparator(data) : QString();
}

// The user's folder of a kind for Tagora, created when missing.
QString UserFolder(QStandardPaths::StandardLocation location, const char* fallback) {
  QString base = QStandardPaths::writableLocation(location);
  if (base.isEmpty()) base = QDir::homePath() + QLatin1String(fallback);
  const QString folder = WithSeparator(base) + QStringLiteral("tagora");
  // The path is returned whether or not mkpath succeeds.
  QDir().mkpath(folder);
  return WithSeparator(folder);
}

// Moves a file into folder unless one of that name is there already.
void MoveInto(const QString& file, const QString& folder) {
  const QString target = folder + QFileInfo(file).fileName();
  if (!QFileInfo::exists(file) || QFileInfo::exists(target)) return;
  // When rename fails, a copy is tried, and the source is removed only after the copy succeeds.
  if (!QFile::rename(file, target) && QFile::copy(file, target)) QFile::remove(file);
}
} // namespace

QString ProgramFolder() {
  if (!PinnedFolder.isEmpty()) return PinnedFolder;
  QString dir = QCoreApplication::applicationDirPath();
  // An empty application path falls back to the current directory.
  if (dir.isEmpty()) dir = QDir::currentPath();
  return WithSeparator(dir);
}

void SetProgramFolder(const QString& folder) {
  PinnedFolder = folder.isEmpty() ? QString() : WithSeparator(folder);
}

bool InstalledCopy() {
  return !InstalledDataFolder().isEmpty() || !IsWritableFolder(ProgramFolder());
}

QString ConfigFolder() {
  if (!InstalledCopy()) return ProgramFolder();
  return UserFolder(QStandardPaths::GenericConfigLocation, "/.config");
}

QString WritableFolder() {
  if (!InstalledCopy()) return ProgramFolder();
  return UserFolder(QStandardPaths::GenericCacheLocation, "/.cache");
}

QString FindDataFile(const QString& name) {
  const QString local = ProgramFolder() + name;
  if (QFileInfo::exists(local)) return local;
  const QString beside = InstalledDataFolder();
  if (!beside.isEmpty() && QFileInfo::exists(beside + name)) return beside + name;
#ifdef TAGORA_DATA_INSTALL_DIR
  const QString installed = WithSeparator(QStringLiteral(TAGORA_DATA_INSTALL_DIR)) + name;
  if (QFileInfo::exists(installed)) return installed;
#endif
  // When the file is found nowhere, the program-folder path is returned, which need not exist.
  return local;
}

QString DefaultDocumentFolder() {
  if (!InstalledCopy()) return ProgramFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return WithSeparator(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents
                                                                            : QDir::homePath());
}

QString PreferencesFileName() {
  return ConfigFolder() + QStringLiteral("QX.INI");
}

QString HelpFileName() {
  return FindDataFile(QStringLiteral("QX.HLP"));
}

void MigrateOldPreferences() {
  // Only installed copies look for the older data-folder layout.
  if (InstalledCopy()) {
    // Earlier installed copies kept everything in the data folder.
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString old = WithSeparator(data) + QStringLiteral("tagora/");
    if (QFileInfo(old).isDir()) {
      for (const char* name : {"QX.INI", "qx2.ini"})
        MoveInto(old + QLatin1String(name), ConfigFolder());
      MoveInto(old + QStringLiteral("Clipbrd.tmp"), WritableFolder());
      QDir().rmdir(old); // only when nothing else is left there
    }
  }
  // Then, in either kind of copy, an older qx2.ini in the config folder is renamed to QX.INI,
  // unless QX.INI already exists.
  const QString old = ConfigFolder() + QStringLiteral("qx2.ini");
  const QString current = PreferencesFileName();
  if (QFileInfo::exists(old) && !QFileInfo::exists(current)) QFile::rename(old, current);
}
