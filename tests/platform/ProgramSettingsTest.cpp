/*
 * Checks loading and saving of the global Settings() object through the preferences file in a
 * temporary program folder. The fixture assigns a default-constructed TProgramSettings before and
 * after each test, because that object is shared between tests. One test expects a missing file to
 * give specific defaults and not create the file. The other writes values and checks the exact
 * bytes saved: CRLF line ends, a fixed section order, and an existing [MRU] section kept in front.
 * It then reads those values back unchanged.
 */
#include "platform/ProgramSettings.h"
#include "platform/ProgramFolder.h"

#include "common/TestSeams.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ProgramSettingsTest : public ::testing::Test {
protected:
  void SetUp() override { Settings() = TProgramSettings(); }
  void TearDown() override { Settings() = TProgramSettings(); }
  TTempProgramFolder Folder;
};

TEST_F(ProgramSettingsTest, AMissingFileGivesEveryDefault) {
  // A non-default value set first shows that LoadSettings overwrites fields instead of leaving
  // them as they were.
  Settings().TopMarginNudge = 5;
  LoadSettings();
  TProgramSettings expected;
  // These four fields are the only defaults that differ from a default-constructed
  // TProgramSettings.
  expected.FileOpenLastPath = expected.FileSaveLastPath = ProgramFolder();
  expected.DefaultFontName = "Arial";
  expected.DefaultFontSize = 10;
  expected.ShowHints = true;
  EXPECT_EQ(Settings(), expected);
  EXPECT_FALSE(QFile::exists(PreferencesFileName())) << "loading writes nothing";
}

// Sections, keys, order and value formats of the file, and the same values read back.
TEST_F(ProgramSettingsTest, SavedBytesAndReadBack) {
  {
    // An [MRU] section written ahead of time must survive the save, unchanged and first in the
    // file.
    QFile f(PreferencesFileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[MRU]\r\nF0=/x.qx\r\n");
  }
  TProgramSettings& s = Settings();
  s.TopMarginNudge = 3;
  s.LeftMarginNudge = -2;
  s.HorizontalSpacing = 1;
  s.UseMM = true;
  s.FileOpenLastPath = "/open/";
  s.FileSaveLastPath = "/save/";
  s.DefaultFontName = "DejaVu Sans";
  s.DefaultFontSize = 12;
  s.DefaultFontItalic = true;
  s.ShowHints = false;
  const TProgramSettings saved = s;
  SaveSettings();

  QFile f(PreferencesFileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(),
            QByteArray("[MRU]\r\nF0=/x.qx\r\n\r\n"
                       "[Printer]\r\nTopMarginNudge=3\r\nLeftMarginNudge=-2\r\n"
                       "VerticalSpacing=0\r\nHorizontalSpacing=1\r\n\r\n"
                       "[User]\r\nUseMM=1\r\n\r\n"
                       "[Paths]\r\nFileOpenLastPath=/open/\r\nFileSaveLastPath=/save/\r\n"
                       "\r\n[Default Font]\r\nName=DejaVu Sans\r\nSize=12\r\nBold=0\r\n"
                       "Italic=1\r\nUnderline=0\r\n\r\n"
                       "[Misc]\r\nShow Hints=0\r\n"));
  // The settings are cleared before loading, so equality proves the values came from the file.
  Settings() = TProgramSettings();
  LoadSettings();
  EXPECT_EQ(Settings(), saved);
}

} // namespace
