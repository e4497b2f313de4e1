/*
 * Exercises the settings file against real files in a temporary program folder: integer parsing in
 * decimal and hex forms, defaults for missing or bad values, keeping unknown lines when writing, a
 * cap on read length, damaged input, a failing write, and batched updates that reach the disk only
 * on commit.
 */
#include "platform/IniFile.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct TIntCase {
  const char* Text;
  int Expected;
};

// Lets gtest name each parameterised case by its quoted text instead of printing the struct's raw
// bytes.
void PrintTo(const TIntCase& c, std::ostream* os) {
  *os << '"' << c.Text << '"';
}

class IniIntegerTest : public ::testing::TestWithParam<TIntCase> {};

// Each case writes one Size line and reads it back with a default of 10, so an expected 10 marks
// text that was rejected.
TEST_P(IniIntegerTest, ReadsValueOrDefault) {
  TTempProgramFolder folder;
  const QString path = folder.Path() + "QX.INI";
  WriteAll(path, QByteArray("[Default Font]\nSize=") + GetParam().Text + "\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Default Font", "Size", 10), GetParam().Expected) << GetParam().Text;
}

// Hex may start with 0x, 0X or $, and a minus sign may precede $. Surrounding spaces are ignored,
// but trailing letters, a bare prefix or a value beyond 32 bits gives the default. $FFFFFFFF fits
// in 32 bits and reads as -1.
INSTANTIATE_TEST_SUITE_P(Formats, IniIntegerTest,
                         ::testing::Values(TIntCase{"0x0C", 12}, TIntCase{"0X1f", 31},
                                           TIntCase{"$1F", 31}, TIntCase{"-$10", -16},
                                           TIntCase{"12", 12}, TIntCase{"-3", -3},
                                           TIntCase{"  7  ", 7}, TIntCase{"abc", 10},
                                           TIntCase{"", 10}, TIntCase{"0x", 10}, TIntCase{"$", 10},
                                           TIntCase{"12abc", 10}, TIntCase{"99999999999", 10},
                                           TIntCase{"$FFFFFFFF", -1}, TIntCase{"0x1FFFFFFFF", 10}));

TEST(IniFile, MissingFileAndKeysGiveDefaults) {
  TTempProgramFolder folder;
  TIniFile ini(folder.Path() + "QX.INI");
  EXPECT_EQ(ini.ReadString("Paths", "FileOpenLastPath", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadInteger("Printer", "TopMarginNudge", -2), -2);
  EXPECT_TRUE(ini.ReadBool("Misc", "Show Hints", true));
}

// Any nonzero integer reads as true, as the value 5 shows.
TEST(IniFile, BooleansAreWrittenAsOneAndZeroAndReadAsIntegers) {
  TTempProgramFolder folder;
  const QString path = folder.Path() + "QX.INI";
  TIniFile ini(path);
  ini.WriteBool("Misc", "Show Hints", false);
  ini.WriteBool("User", "UseMM", true);
  EXPECT_TRUE(ReadAll(path).contains("Show Hints=0"));
  EXPECT_TRUE(ReadAll(path).contains("UseMM=1"));
  EXPECT_FALSE(ini.ReadBool("Misc", "Show Hints", true));
  WriteAll(path, "[Misc]\nShow Hints=5\n");
  EXPECT_TRUE(ini.ReadBool("Misc", "Show Hints", false));
}

// The section name is given in lower case, yet the existing Printer section is updated in place,
// and written lines end in CR LF.
TEST(IniFile, WritingKeepsWhatItDoesNotKnow) {
  TTempProgramFolder folder;
  const QString path = folder.Path() + "QX.INI";
  WriteAll(path, "; kept comment\n[Other]\nfoo bar = baz\n[Printer]\nTopMarginNudge=1\nX=2\n");
  TIniFile ini(path);
  ini.WriteInteger("printer", "TopMarginNudge", -3); // names compare without case
  ini.WriteString("Paths", "FileOpenLastPath", "/home/u/labels/");
  EXPECT_EQ(ini.ReadString("Other", "foo bar", ""), "baz");
  EXPECT_EQ(ini.ReadInteger("Printer", "TopMarginNudge", 0), -3);
  EXPECT_EQ(ini.ReadInteger("Printer", "X", 0), 2);
  const QByteArray text = ReadAll(path);
  EXPECT_TRUE(text.startsWith("; kept comment"));
  EXPECT_TRUE(text.contains("[Printer]\r\nTopMarginNudge=-3\r\nX=2"));
  EXPECT_EQ(ini.ReadString("Paths", "FileOpenLastPath", ""), "/home/u/labels/");
}

TEST(IniFile, StringsAreReadUpTo1023Characters) {
  TTempProgramFolder folder;
  TIniFile ini(folder.Path() + "QX.INI");
  ini.WriteString("Default Font", "Name", QString(2000, 'a'));
  EXPECT_EQ(ini.ReadString("Default Font", "Name", "").size(), 1023);
}

// The data holds nul and high bytes, an unclosed section header and a line with no key. The length
// 44 is passed so that the leading nul does not end the array.
TEST(IniFile, GarbledFileStillReadsWhatItCan) {
  TTempProgramFolder folder;
  const QString path = folder.Path() + "QX.INI";
  WriteAll(path, QByteArray("\x00\xff\xfe garbage\n[Misc\n=x\n[Default Font]\nSize=14\n", 44));
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Default Font", "Size", 10), 14);
  EXPECT_EQ(ini.ReadInteger("Misc", "Show Hints", 1), 1);
  ini.WriteInteger("Misc", "Show Hints", 0); // writing still works
  EXPECT_EQ(ini.ReadInteger("Misc", "Show Hints", 1), 0);
}

// No directory under /proc can be created, so this write is expected to throw.
TEST(IniFile, WriteToUnwritablePlaceRaises) {
  TIniFile ini("/proc/tagora-no-such-dir/QX.INI");
  EXPECT_ANY_THROW(ini.WriteInteger("Printer", "TopMarginNudge", 1));
}

} // namespace

namespace {

TEST(IniFile, AnUpdateWritesItsKeysTogetherAtCommitOnly) {
  TTempProgramFolder folder;
  const QString path = folder.Path() + "QX.INI";
  TIniFile ini(path);
  ini.WriteInteger("Printer", "TopMarginNudge", 1);
  {
    TIniFile::TUpdate update(ini);
    ini.WriteInteger("Printer", "TopMarginNudge", 2);
    ini.WriteString("Paths", "FileOpenLastPath", "/x/");
    EXPECT_EQ(ini.ReadInteger("Printer", "TopMarginNudge", 0), 2); // reads see the update
    // A second TIniFile on the same path reads the disk, so it still sees the value from before
    // the update.
    EXPECT_EQ(TIniFile(path).ReadInteger("Printer", "TopMarginNudge", 0), 1); // the file not yet
    update.Commit();
  }
  EXPECT_EQ(TIniFile(path).ReadInteger("Printer", "TopMarginNudge", 0), 2);
  EXPECT_EQ(TIniFile(path).ReadString("Paths", "FileOpenLastPath", ""), "/x/");
  // The update leaves scope through an exception without Commit, so the pending write is dropped,
  // both from the disk and from the object's own reads.
  try {
    TIniFile::TUpdate update(ini);
    ini.WriteInteger("Printer", "TopMarginNudge", 3);
    throw std::runtime_error("a failure half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ini.ReadInteger("Printer", "TopMarginNudge", 0), 2); // nothing half-written
}

} // namespace
