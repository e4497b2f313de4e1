/*
 * Tests the preview window against reports recorded into an in-memory buffer. The fixture records
 * a given number of Letter pages through a report filer. Each test then hands that stream to a
 * preview form and checks its caption, its page buttons, zooming by mouse clicks, keyboard
 * scrolling, and the placement written when it closes. Record must run before SetReportStream,
 * because the form shows whatever the filer has already written to Stream.
 */
#include "print/PreviewForm.h"

#include "common/TestSeams.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "report/FilePreview.h"
#include "report/ReportFiler.h"

#include <QBuffer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class PreviewTest : public ::testing::Test {
protected:
  // Records a report of the given number of Letter pages into Stream.
  void Record(int pages) {
    TReportFiler filer(&Stream);
    // Every page after the first begins with NewPage, so a loop over 0..pages-1 yields exactly
    // pages pages, each drawing the same rectangle.
    filer.OnPrint = [pages](TBaseReport& r) {
      for (int p = 0; p < pages; ++p) {
        if (p > 0) r.NewPage();
        r.Rectangle(1, 1, 3, 2);
      }
    };
    filer.Run();
  }
  TTempProgramFolder Folder;
  TScriptedDialogs Script;
  QBuffer Stream;
};

TEST_F(PreviewTest, OnePageShowsNoPageButtonsAndTheCaption) {
  Record(1);
  TPreviewForm form;
  form.SetReportStream(&Stream);
  form.ZoomMode = 100;
  // FormActivate is called directly, without showing the form, which is enough to compute the
  // caption and button visibility; with one page all four navigation buttons stay hidden.
  form.FormActivate();
  EXPECT_EQ(form.windowTitle(), "Preview Page 1 of 1 ( 100% )");
  for (QToolButton* b :
       {form.FirstPageButton, form.PrevPageButton, form.NextPageButton, form.LastPageButton})
    EXPECT_TRUE(b->isHidden());
}

TEST_F(PreviewTest, ClicksOnThePageZoomAndButtonsPage) {
  Record(3);
  TPreviewForm form;
  form.SetReportStream(&Stream);
  form.ZoomMode = 100;
  form.show();
  EXPECT_FALSE(form.NextPageButton->isHidden());
  form.NextPageButton->click();
  EXPECT_EQ(form.windowTitle(), "Preview Page 2 of 3 ( 100% )");
  QWidget* page = form.FilePreview->PageWidget();
  ASSERT_NE(page, nullptr);
  // A left click zooms in one step and a right click zooms out: from 100% one left click gives
  // 110%, then two right clicks give 90%, so each step is 10 points.
  QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(form.windowTitle(), "Preview Page 2 of 3 ( 110% )");
  QTest::mouseClick(page, Qt::RightButton, {}, QPoint(20, 20));
  QTest::mouseClick(page, Qt::RightButton, {}, QPoint(20, 20));
  EXPECT_EQ(form.windowTitle(), "Preview Page 2 of 3 ( 90% )");
  form.LastPageButton->click();
  EXPECT_EQ(form.windowTitle(), "Preview Page 3 of 3 ( 90% )");

  QScrollBar* bar = form.ScrollBox->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  // Down then two Ups: the first Up returns to 0 and the second is held at the minimum, so the
  // check covers both the step size and the lower bound.
  QTest::keyClick(&form, Qt::Key_Down);
  EXPECT_EQ(bar->value(), bar->singleStep());
  QTest::keyClick(&form, Qt::Key_Up);
  QTest::keyClick(&form, Qt::Key_Up);
  EXPECT_EQ(bar->value(), 0);

  form.ZoomPageButton->click();
  // Both factors are doubles computed separately, hence the tolerance.
  EXPECT_NEAR(form.FilePreview->ZoomFactor(), form.FilePreview->ZoomPageFactor(), 1e-9);
  form.OkButton->click();
  EXPECT_FALSE(form.FilePreview->Running());
  // Closing with Ok stops the preview and writes the window placement into the preferences file.
  EXPECT_TRUE(TIniFile(PreferencesFileName()).ValueExists("TPreviewForm_Placement", "Left"));
}

} // namespace
