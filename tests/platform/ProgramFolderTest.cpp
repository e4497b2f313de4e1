#include "platform/ProgramFolder.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ProgramFolder, FilesLiveInTheProgramFolder) {
  TTempProgramFolder folder;
  EXPECT_EQ(ProgramFolder(), folder.Path());
  EXPECT_EQ(PreferencesFileName(), folder.Path() + "QX.INI");
  EXPECT_EQ(HelpFileName(), folder.Path() + "QX.HLP");
}

TEST(ProgramFolder, OldPreferencesAreRenamedOnlyWhenNoCurrentFileExists) {
  TTempProgramFolder folder;
  WriteAll(folder.Path() + "qx2.ini", "old");
  MigrateOldPreferences();
  EXPECT_EQ(ReadAll(folder.Path() + "QX.INI"), "old");
  EXPECT_FALSE(QFile::exists(folder.Path() + "qx2.ini"));

  WriteAll(folder.Path() + "qx2.ini", "older");
  MigrateOldPreferences(); // both present: both stay
  EXPECT_EQ(ReadAll(folder.Path() + "QX.INI"), "old");
  EXPECT_EQ(ReadAll(folder.Path() + "qx2.ini"), "older");
}

} // namespace
