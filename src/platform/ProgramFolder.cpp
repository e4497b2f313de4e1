#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString PinnedFolder;

QString WithSeparator(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

bool IsWritableFolder(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}
} // namespace

QString ProgramFolder() {
  if (!PinnedFolder.isEmpty()) return PinnedFolder;
  QString dir = QCoreApplication::applicationDirPath();
  if (dir.isEmpty()) dir = QDir::currentPath();
  return WithSeparator(dir);
}

void SetProgramFolder(const QString& folder) {
  PinnedFolder = folder.isEmpty() ? QString() : WithSeparator(folder);
}

QString WritableFolder() {
  const QString program = ProgramFolder();
  if (IsWritableFolder(program)) return program;
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  data = WithSeparator(data) + QStringLiteral("tagora");
  QDir().mkpath(data);
  return WithSeparator(data);
}

QString FindDataFile(const QString& name) {
  const QString local = ProgramFolder() + name;
  if (QFileInfo::exists(local)) return local;
#ifdef TAGORA_DATA_INSTALL_DIR
  const QString installed = WithSeparator(QStringLiteral(TAGORA_DATA_INSTALL_DIR)) + name;
  if (QFileInfo::exists(installed)) return installed;
#endif
  return local;
}

QString PreferencesFileName() {
  return WritableFolder() + QStringLiteral("QX.INI");
}

QString HelpFileName() {
  return FindDataFile(QStringLiteral("QX.HLP"));
}

void MigrateOldPreferences() {
  const QString old = WritableFolder() + QStringLiteral("qx2.ini");
  const QString current = PreferencesFileName();
  if (QFileInfo::exists(old) && !QFileInfo::exists(current)) QFile::rename(old, current);
}
