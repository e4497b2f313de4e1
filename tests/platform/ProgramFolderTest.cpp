/*
 * Checks where the program keeps its files in two setups. With a temporary program folder from
 * TTempProgramFolder, the preferences, help, writable and document files all sit beside the
 * program, and MigrateOldPreferences renames an older preferences file only when no current one
 * exists. InstalledCopyTest instead points the program folder at a bin directory under a prefix
 * that also holds share/tagora, and moves HOME and the XDG variables into a temporary root. In
 * that setup it expects preferences in the config folder, scratch files in the cache folder, data
 * read from share/tagora and nothing written under the prefix. SetUp saves the environment before
 * changing it, and TearDown resets the program folder and writes the saved values back, so the
 * tests do not affect each other.
 */
#include "platform/ProgramFolder.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TEST(ProgramFolder, FilesLiveInTheProgramFolder) {
  TTempProgramFolder folder;
  // The expected names are built by plain concatenation, so folder.Path() and ProgramFolder() must
  // end with a separator.
  EXPECT_EQ(ProgramFolder(), folder.Path());
  EXPECT_EQ(PreferencesFileName(), folder.Path() + "QX.INI");
  EXPECT_EQ(HelpFileName(), folder.Path() + "QX.HLP");
}

TEST(ProgramFolder, OldPreferencesAreRenamedOnlyWhenNoCurrentFileExists) {
  TTempProgramFolder folder;
  WriteAll(folder.Path() + "qx2.ini", "old");
  // Only qx2.ini exists at this point, so its contents move to QX.INI and qx2.ini is gone
  // afterwards.
  MigrateOldPreferences();
  EXPECT_EQ(ReadAll(folder.Path() + "QX.INI"), "old");
  EXPECT_FALSE(QFile::exists(folder.Path() + "qx2.ini"));

  WriteAll(folder.Path() + "qx2.ini", "older");
  MigrateOldPreferences(); // both present: both stay
  EXPECT_EQ(ReadAll(folder.Path() + "QX.INI"), "old");
  EXPECT_EQ(ReadAll(folder.Path() + "qx2.ini"), "older");
}

} // namespace

namespace {

// An installed copy: bin/ beside share/tagora, with the user's folders
// (XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME, HOME) in a fresh place.
class InstalledCopyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The values are saved before any qputenv below, so TearDown writes back what the process
    // started with.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "HOME"})
      Saved.emplace_back(name, qgetenv(name));
    Prefix = Root.path() + "/prefix/";
    Home = Root.path() + "/home/";
    QDir().mkpath(Prefix + "bin");
    QDir().mkpath(Prefix + "share/tagora/help");
    QDir().mkpath(Home);
    qputenv("HOME", Home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (Home + ".config").toUtf8());
    qputenv("XDG_CACHE_HOME", (Home + ".cache").toUtf8());
    qputenv("XDG_DATA_HOME", (Home + ".local/share").toUtf8());
    // Pointing the program folder at Prefix/bin, beside share/tagora, is the setup under which
    // InstalledCopy() is expected to be true.
    SetProgramFolder(Prefix + "bin");
  }
  void TearDown() override {
    // The program folder is reset with an empty path before the environment variables are written
    // back.
    SetProgramFolder(QString());
    for (const auto& [name, value] : Saved)
      qputenv(name, value);
  }
  // Every file under the prefix, relative to it.
  QStringList FilesUnder(const QString& folder) const {
    QStringList files;
    // QDir::Hidden is set so that dot-files written under the prefix are also caught.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
      files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
  }
  QTemporaryDir Root;
  QString Prefix, Home;
  std::vector<std::pair<const char*, QByteArray>> Saved;
};

TEST_F(InstalledCopyTest, WritesOnlyIntoTheUsersConfigurationAndCacheFolders) {
  EXPECT_TRUE(InstalledCopy());
  EXPECT_EQ(PreferencesFileName(), Home + ".config/tagora/QX.INI");
  EXPECT_EQ(WritableFolder(), Home + ".cache/tagora/");
  WriteAll(PreferencesFileName(), "[User]\nUseMM=1\n");
  WriteAll(WritableFolder() + "Clipbrd.tmp", "x");
  // When the check fails, the joined list in the message names every stray file.
  EXPECT_TRUE(FilesUnder(Prefix).isEmpty()) << FilesUnder(Prefix).join(' ').toStdString();
}

TEST_F(InstalledCopyTest, DataComesFromShareTagoraAndDialogsStartInTheDocuments) {
  WriteAll(Prefix + "share/tagora/help/index.html", "<html></html>");
  EXPECT_EQ(FindDataFile("help/index.html"), Prefix + "share/tagora/help/index.html");
  EXPECT_EQ(DefaultDocumentFolder(), Home); // no documents folder: home
  QDir().mkpath(Home + "Documents");
  // Once a Documents folder exists it is chosen instead of home, with a trailing slash.
  EXPECT_EQ(DefaultDocumentFolder(), Home + "Documents/");
}

TEST_F(InstalledCopyTest, WhatTheOldDataFolderHeldMovesAndWhatIsThereAlreadyStays) {
  const QString old = Home + ".local/share/tagora/";
  QDir().mkpath(old);
  WriteAll(old + "QX.INI", "old preferences");
  WriteAll(old + "Clipbrd.tmp", "old clipboard");
  MigrateOldPreferences();
  EXPECT_EQ(ReadAll(Home + ".config/tagora/QX.INI"), "old preferences");
  EXPECT_EQ(ReadAll(Home + ".cache/tagora/Clipbrd.tmp"), "old clipboard");
  EXPECT_FALSE(QFileInfo::exists(old)); // emptied and removed

  QDir().mkpath(old);
  WriteAll(old + "QX.INI", "older");
  MigrateOldPreferences(); // the current file wins; the old one stays
  EXPECT_EQ(ReadAll(Home + ".config/tagora/QX.INI"), "old preferences");
  EXPECT_EQ(ReadAll(old + "QX.INI"), "older");
}

// With only a temporary program folder the copy is not installed, and both the writable and the
// document folder fall back to the program folder itself.
TEST(ProgramFolder, AFolderOfItsOwnKeepsEverythingBesideTheProgram) {
  TTempProgramFolder folder;
  EXPECT_FALSE(InstalledCopy());
  EXPECT_EQ(WritableFolder(), folder.Path());
  EXPECT_EQ(DefaultDocumentFolder(), folder.Path());
}

} // namespace
