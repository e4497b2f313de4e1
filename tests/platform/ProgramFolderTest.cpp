#include "platform/ProgramFolder.h"

#include "common/TestSeams.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ProgramFolder, FilesLiveInTheProgramFolder) {
  TTempProgramFolder folder;
  EXPECT_EQ(ProgramFolder(), folder.Path());
  EXPECT_EQ(PreferencesFileName(), folder.Path() + "QX.INI");
  EXPECT_EQ(HelpFileName(), folder.Path() + "QX.HLP");
}

TEST(ProgramFolder, OldPreferencesAreRenamedOnlyWhenNoCurrentFileExists) {
  TTempProgramFolder folder;
  WriteFile(folder.Path() + "qx2.ini", "old");
  MigrateOldPreferences();
  EXPECT_EQ(ReadFile(folder.Path() + "QX.INI"), "old");
  EXPECT_FALSE(QFile::exists(folder.Path() + "qx2.ini"));

  WriteFile(folder.Path() + "qx2.ini", "older");
  MigrateOldPreferences(); // both present: both stay
  EXPECT_EQ(ReadFile(folder.Path() + "QX.INI"), "old");
  EXPECT_EQ(ReadFile(folder.Path() + "qx2.ini"), "older");
}

} // namespace
