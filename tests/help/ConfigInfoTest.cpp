// The support report of Configuration Information.
#include "help/ConfigInfo.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"
#include "platform/Screen.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every test gets its own program folder in Folder and a pinned locale, so the number formats and
// the INI section heading in the report are known in advance.
class ConfigInfoTest : public ::testing::Test {
protected:
  // Under the US English locale, counts are grouped with commas, as in 8,000,000,000. TearDown
  // puts back the system locale, so a test that switches locale cannot leak into the next one.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }

  // Fixed facts, so every line of the report can be written out in the expected list.
  static TSystemFacts Facts() {
    TSystemFacts f;
    f.OperatingSystem = "Debian GNU/Linux 12 (bookworm), kernel 6.1.0";
    f.Architecture = "x86_64";
    f.Processor = "Example CPU";
    f.ScreenWidth = 1920;
    f.ScreenHeight = 1080;
    // A depth of 16 bits shows as 65,535 colors in the Video line.
    f.BitsPerPixel = 16;
    // In order, the seven figures become the Memory Load line, then the total and available
    // amounts of the Phys Memory, Page File and Virt Memory lines.
    f.Memory = {42, 8000000000, 4000000000, 1000, 500, 9000000000, 7000000000};
    f.UserLanguage = "English";
    f.SystemLanguage = "German";
    f.UserCountry = "US";
    f.SystemCountry = "DE";
    f.ShortDateFormat = "M/d/yy";
    f.LongDateFormat = "dddd, MMMM d, yyyy";
    f.ShortTimeFormat = "h:mm AP";
    f.LongTimeFormat = "h:mm:ss AP";
    return f;
  }
  // Path() is joined straight to a file name both in the report's INI heading and in the saved
  // file's path, so it must end with a separator.
  TTempProgramFolder Folder;
};

TEST_F(ConfigInfoTest, TheReportHasItsSectionsAndLinesInOrder) {
  // These settings feed the last two lines. The bold flag shows as the 1 after the size in the
  // DeFFont line. LeftMarginNudge -3 and HorizontalSpacing 2 appear as Left and Horz in the Nudges
  // line, while Top and Vert stay 0.
  Settings().DefaultFontName = "DejaVu Sans";
  Settings().DefaultFontSize = 12;
  Settings().DefaultFontBold = true;
  Settings().LeftMarginNudge = -3;
  Settings().HorizontalSpacing = 2;
  TConfigurationInfo dialog;
  dialog.Facts = Facts();
  dialog.FillReport();
  const QStringList expected = {
      "",
      "[Product]",
      "Program:     \tTagora",
      "Version:     \t" TAGORA_VERSION,
      "",
      "[Environment]",
      "Windows:     \tDebian GNU/Linux 12 (bookworm), kernel 6.1.0",
      "CPU:         \tProcessor:  x86_64 Example CPU",
      "Video:       \t1920 x 1080 x 65,535 colors",
      "Font:        \tSmall Fonts in use",
      "Memory Load: \t42",
      "Phys Memory: \tTotal: 8,000,000,000;    Available: 4,000,000,000",
      "Page File:   \tTotal: 1,000;    Available: 500",
      "Virt Memory: \tTotal: 9,000,000,000;    Available: 7,000,000,000",
      "Language:    \tUser: English;    System: German",
      "Country:     \tUser: US;    System: DE",
      "Date Format: \tShort: M/d/yy;    Long: dddd, MMMM d, yyyy",
      "Time Format: \tShort: h:mm AP;    Long: h:mm:ss AP",
      "",
      "[" + Folder.Path() + "QX.INI]",
      "",
      "DeFFont      \tDejaVu Sans,12,1,0,0",
      "Nudges:      \tTop:0,Left:-3,Vert:0,Horz:2   {1/1000ths}",
  };
  // Lines holds one entry more than the expected list: a leading date line whose text changes from
  // day to day, so it is only checked for being non-empty.
  ASSERT_EQ(dialog.Lines.size(), expected.size() + 1);
  EXPECT_EQ(dialog.Lines.mid(1), expected);
  EXPECT_FALSE(dialog.Lines[0].isEmpty()); // today's date
  // The memo joins the lines with newlines but adds no trailing one, unlike copy and save below.
  EXPECT_EQ(dialog.Memo1->toPlainText(), dialog.Lines.join('\n'));
}

// ColorCount maps a depth to a count and FormatCount groups it by the default locale. Depths 24
// and 32 both give 16,777,216, and a depth outside the known ones, such as 30, comes back as the
// number itself.
TEST_F(ConfigInfoTest, ColourCountsFollowTheDepthWithTheLocalesSeparator) {
  const struct {
    int Bits;
    const char* Text;
  } cases[] = {{1, "2"},       {4, "16"},          {8, "256"},         {15, "32,768"},
               {16, "65,535"}, {24, "16,777,216"}, {32, "16,777,216"}, {30, "30"}};
  for (const auto& c : cases)
    EXPECT_EQ(TConfigurationInfo::FormatCount(TConfigurationInfo::ColorCount(c.Bits)), c.Text)
        << c.Bits;
  // Under German grouping the separator is a full stop; TearDown restores the locale afterwards.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TConfigurationInfo::FormatCount(65535), "65.535");
}

// The font line depends only on the pixels per inch: 96 gives small fonts, 120 large fonts, and
// 144 falls to the custom text.
TEST_F(ConfigInfoTest, TheFontLineFollowsThePixelsPerInch) {
  TConfigurationInfo dialog;
  const struct {
    int Ppi;
    const char* Text;
  } cases[] = {
      {96, "Small Fonts in use"}, {120, "Large Fonts in use"}, {144, "Custom font size in use"}};
  for (const auto& c : cases) {
    SetScreenPixelsPerInch(c.Ppi);
    EXPECT_EQ(dialog.GetFontSize(), c.Text) << c.Ppi;
  }
}

// These facts come from the running machine, so only loose bounds are checked: a kernel in the
// system text, a positive physical total with no more available than that total, and a load of at
// most 100.
TEST_F(ConfigInfoTest, TheFactsOfThisSystemAreFilledIn) {
  const TSystemFacts f = CurrentSystemFacts();
  EXPECT_TRUE(f.OperatingSystem.contains(", kernel ")) << f.OperatingSystem.toStdString();
  EXPECT_GT(f.Memory[1], 0u);
  EXPECT_LE(f.Memory[2], f.Memory[1]);
  EXPECT_LE(f.Memory[0], 100u);
  EXPECT_FALSE(f.LongDateFormat.isEmpty());
}

// TScriptedDialogs answers file dialogs from FileAnswers and records each information message, so
// both buttons run without anyone at the screen.
TEST_F(ConfigInfoTest, CopyAndSaveHandOverTheWholeReport) {
  TScriptedDialogs script;
  TConfigurationInfo dialog;
  dialog.Facts = Facts();
  dialog.FillReport();
  QTest::mouseClick(dialog.CopyButton, Qt::LeftButton);
  // Copy and save both hand over the lines joined by newlines plus one trailing newline, and the
  // save writes that text as UTF-8.
  EXPECT_EQ(QApplication::clipboard()->text(), dialog.Lines.join('\n') + '\n');
  EXPECT_EQ(script.Informations, QStringList{"Information copied to the clipboard"});

  const QString file = Folder.Path() + "ConfigInfo.txt";
  script.FileAnswers.push_back(file);
  QTest::mouseClick(dialog.SaveAsButton, Qt::LeftButton);
  ASSERT_EQ(script.FileRequests.size(), 1u);
  EXPECT_EQ(script.FileRequests[0].FileName, "ConfigInfo.txt");
  EXPECT_EQ(script.FileRequests[0].Filter, "Text files (*.TXT)|*.TXT");
  EXPECT_EQ(script.FileRequests[0].DefaultExt, "TXT");
  EXPECT_EQ(ReadAll(file), (dialog.Lines.join('\n') + '\n').toUtf8());
  EXPECT_EQ(script.Informations.last(), "Information was saved as: " + file);

  // A null answer cancels the file dialog, so no third information message is added.
  script.FileAnswers.push_back(std::nullopt); // cancelled: nothing more
  QTest::mouseClick(dialog.SaveAsButton, Qt::LeftButton);
  EXPECT_EQ(script.Informations.size(), 2);
}

} // namespace
