/*
 * Tests the print fine-tune dialog, which holds four nudges in thirty-seconds of an inch: top
 * margin, left margin, vertical spacing and horizontal spacing. The Down arrow raises a nudge by
 * one and the Up arrow lowers it, within -8..8. A caption shows each value as None, or as Increase
 * or Decrease by n/32. Values loaded from the program settings may lie outside the arrow range.
 * Only Ok writes the nudges back to the settings.
 */
#include "print/PrintFineTune.h"

#include "common/TestSeams.h"
#include "platform/ProgramSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using enum TNudge;

class FineTuneTest : public ::testing::Test {};

TEST_F(FineTuneTest, ArrowsStepWithinEightThirtySecondsEitherWay) {
  TPrintFineTune dialog;
  // Nine clicks where eight reach the limit, so the ninth checks that the value stays at 8.
  for (int i = 0; i < 9; ++i)
    dialog.DownButton[Ord(ndVerticalSpacing)]->click();
  EXPECT_EQ(dialog.Value(ndVerticalSpacing), 8);
  EXPECT_EQ(dialog.ValueLabel[Ord(ndVerticalSpacing)]->text(), "Increase by 8/32\"");
  for (int i = 0; i < 9; ++i)
    dialog.UpButton[Ord(ndTopMargin)]->click();
  EXPECT_EQ(dialog.Value(ndTopMargin), -8);
  EXPECT_EQ(dialog.ValueLabel[Ord(ndTopMargin)]->text(), "Decrease by 8/32\"");
  // A nudge that was not clicked still shows None.
  EXPECT_EQ(dialog.ValueLabel[Ord(ndLeftMargin)]->text(), "None");
}

TEST_F(FineTuneTest, CaptionsForEveryValueAndBeyond) {
  // The cases include 12 and -20, beyond the arrow range, so the caption has no range limit of its
  // own.
  const struct {
    int Value;
    const char* Caption;
  } cases[] = {{0, "None"},
               {1, "Increase by 1/32\""},
               {-1, "Decrease by 1/32\""},
               {12, "Increase by 12/32\""},
               {-20, "Decrease by 20/32\""}};
  for (const auto& c : cases)
    EXPECT_EQ(TPrintFineTune::NudgeCaption(c.Value), c.Caption) << c.Value;
}

TEST_F(FineTuneTest, ValuesBeyondTheRangeOnlyComeBackTowardsIt) {
  // A stored 12 lies above the range of 8: Down, which would raise it, leaves it at 12, while Up
  // lowers it to 11, so such a value can only move back towards the range.
  Settings().HorizontalSpacing = 12;
  TPrintFineTune dialog;
  EXPECT_EQ(dialog.ValueLabel[Ord(ndHorizontalSpacing)]->text(), "Increase by 12/32\"");
  dialog.DownClick(ndHorizontalSpacing);
  EXPECT_EQ(dialog.Value(ndHorizontalSpacing), 12);
  dialog.UpClick(ndHorizontalSpacing);
  EXPECT_EQ(dialog.Value(ndHorizontalSpacing), 11);
}

TEST_F(FineTuneTest, OkStoresTheNudgesCancelAndDefaultDoNot) {
  Settings().TopMarginNudge = 3;
  Settings().LeftMarginNudge = -2;
  {
    TPrintFineTune dialog;
    EXPECT_EQ(dialog.Value(ndTopMargin), 3);
    EXPECT_EQ(dialog.ValueLabel[Ord(ndLeftMargin)]->text(), "Decrease by 2/32\"");
    // Default resets the shown nudges to None, but Cancel then discards that, so the stored 3 and
    // -2 survive the dialog.
    dialog.DefaultButtonClick();
    EXPECT_EQ(dialog.ValueLabel[Ord(ndTopMargin)]->text(), "None");
    dialog.CancelButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(Settings().TopMarginNudge, 3);
  EXPECT_EQ(Settings().LeftMarginNudge, -2);
  {
    TPrintFineTune dialog;
    // Down raises vertical spacing from 0 to 1 and Up lowers horizontal spacing to -1; Ok stores
    // both and keeps the untouched top margin at 3.
    dialog.DownClick(ndVerticalSpacing);
    dialog.UpClick(ndHorizontalSpacing);
    dialog.OkButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Settings().TopMarginNudge, 3);
  EXPECT_EQ(Settings().VerticalSpacing, 1);
  EXPECT_EQ(Settings().HorizontalSpacing, -1);
}

} // namespace

namespace {

// The four panels line up: their titles are equally high and their arrows
// sit at the same place in every panel, whatever the length of the explanation.
TEST_F(FineTuneTest, PanelsHaveEqualTitlesAndAlignedArrows) {
  TPrintFineTune dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QList<int> titleHeights;
  QList<QPoint> arrows;
  for (int i = 0; i < 4; ++i) {
    // Each panel's frame is found as the parent of its Up arrow, and the label nearest its top is
    // taken as the title.
    QWidget* frame = dialog.UpButton[i]->parentWidget();
    QLabel* title = nullptr;
    for (QLabel* l : frame->findChildren<QLabel*>())
      if (!title || l->y() < title->y()) title = l;
    ASSERT_NE(title, nullptr);
    titleHeights << title->height();
    // Positions are relative to each frame, so equal points mean the arrows sit at the same place
    // within their panels.
    arrows << dialog.UpButton[i]->pos();
  }
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(titleHeights[i], titleHeights[0]) << i;
    EXPECT_EQ(arrows[i], arrows[0]) << i;
  }
}

} // namespace
