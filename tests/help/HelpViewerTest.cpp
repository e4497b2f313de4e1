// The help pages and the help window.
#include "help/HelpViewer.h"
#include "platform/Help.h"

#include "common/TestSeams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The pages are read from the source tree's help data. SetUp points the help lookup here, and
// TearDown clears it so later tests see no help folder.
const QString Pages = QStringLiteral(TAGORA_SOURCE_DIR "/data/help/");

class HelpViewerTest : public ::testing::Test {
protected:
  void SetUp() override { SetHelpFolder(Pages); }
  void TearDown() override { SetHelpFolder(QString()); }
};

// HelpPageName turns a topic number into a file name. Each listed number must name an existing
// page, because ShowTopic shows the contents page for a number without one, as 12345 does below.
TEST_F(HelpViewerTest, EveryTopicTheProgramOpensHasItsPage) {
  // The main window, its Help menu and Quick Tips, and every dialog's Help button.
  const int topics[] = {911,   1015,  1073,  40001, 40003, 40004, 40005, 40006, 40008, 40011,
                        40012, 40013, 40014, 40017, 41001, 41002, 41003, 41004, 41005, 41010};
  for (const int topic : topics)
    EXPECT_TRUE(QFile::exists(Pages + HelpPageName(topic))) << topic;
  EXPECT_TRUE(QFile::exists(Pages + HelpContentsPage));
}

TEST_F(HelpViewerTest, EveryLinkOfEveryPageLeadsToAPageAndEveryPageIsInTheContents) {
  // Each captured href is checked as a file name inside the help folder, so a link carrying an
  // anchor or an outside address would fail here.
  static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
  const QStringList pages = QDir(Pages).entryList({"*.html"}, QDir::Files);
  // Requiring more than 20 pages stops an empty or wrong folder from letting the loops below pass
  // with nothing checked.
  ASSERT_GT(pages.size(), 20);
  QFile index(Pages + HelpContentsPage);
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QString contents = QString::fromUtf8(index.readAll());
  for (const QString& page : pages) {
    QFile f(Pages + page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
    for (auto it = link.globalMatch(html); it.hasNext();) {
      const QString target = it.next().captured(1);
      EXPECT_TRUE(QFile::exists(Pages + target))
          << page.toStdString() << " -> " << target.toStdString();
    }
    // The contents page must link to every other page by its exact file name; only the contents
    // page itself is exempt.
    if (page != QLatin1String(HelpContentsPage)) {
      EXPECT_TRUE(contents.contains("href=\"" + page + "\"")) << page.toStdString();
    }
  }
}

// ShowTopic keeps a history. Back is off after the first page and on after the second, and Forward
// returns to the page that Back left.
TEST_F(HelpViewerTest, TopicsOpenByNumberWithHistory) {
  THelpViewer viewer;
  viewer.ShowTopic(41004);
  EXPECT_EQ(viewer.CurrentPage(), "41004.html");
  EXPECT_EQ(viewer.Browser->documentTitle(), "Printer Fine-Tuning");
  EXPECT_FALSE(viewer.BackButton->isEnabled());
  viewer.ShowTopic(12345); // no such page: the contents
  EXPECT_EQ(viewer.CurrentPage(), HelpContentsPage);
  ASSERT_TRUE(viewer.BackButton->isEnabled());
  QTest::mouseClick(viewer.BackButton, Qt::LeftButton);
  EXPECT_EQ(viewer.CurrentPage(), "41004.html");
  QTest::mouseClick(viewer.ForwardButton, Qt::LeftButton);
  EXPECT_EQ(viewer.CurrentPage(), HelpContentsPage);
}

TEST_F(HelpViewerTest, SearchListsThePagesHoldingEveryWord) {
  // Words are split on any run of spaces and matched regardless of case, and a page must hold
  // every word. So "zzqx nudge" finds nothing, and a query of only blanks also finds nothing.
  const QStringList nudges = SearchHelpPages(Pages, "NUDGE  spacing");
  EXPECT_TRUE(nudges.contains("41004.html"));
  EXPECT_FALSE(nudges.contains("40017.html"));
  EXPECT_TRUE(SearchHelpPages(Pages, "zzqx nudge").isEmpty());
  EXPECT_TRUE(SearchHelpPages(Pages, "   ").isEmpty());

  THelpViewer viewer;
  viewer.SearchEdit->setText("fine-tuning");
  // Pressing Return in the search box fills the browser with the matching pages, shown by their
  // titles.
  QTest::keyClick(viewer.SearchEdit, Qt::Key_Return);
  EXPECT_TRUE(viewer.Browser->toHtml().contains("Printer Fine-Tuning"));
}

TEST_F(HelpViewerTest, HelpButtonsOpenTheHelpWindowOnceInstalled) {
  // Once InstallHelpViewer has run, ShowHelpTopic opens one shared window, which HelpViewer()
  // returns, and later topics reuse that same window.
  InstallHelpViewer();
  ShowHelpTopic(40006);
  THelpViewer* viewer = HelpViewer();
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->CurrentPage(), "40006.html");
  ShowHelpTopic(HelpTopic::Contents);
  EXPECT_EQ(HelpViewer(), viewer); // the same window
  EXPECT_EQ(viewer->CurrentPage(), HelpContentsPage);
  viewer->close();
}

TEST_F(HelpViewerTest, WithoutPagesTheWindowSaysWhereItLooked) {
  // A help folder that does not exist gives an explanatory page rather than an empty browser.
  SetHelpFolder("/nonexistent/help");
  THelpViewer viewer;
  viewer.ShowTopic(1073);
  EXPECT_TRUE(viewer.Browser->toPlainText().contains("not installed"));
}

} // namespace
