/*
 * Checks how a window rectangle is kept on a 1024 by 768 screen, how the saved placement section
 * is named for each screen density, and the rounding helpers.
 */
#include "platform/Placement.h"
#include "platform/Rounding.h"

#include <gtest/gtest.h>

namespace {

TEST(Placement, ClampKeepsTheWindowOnTheScreen) {
  struct TCase {
    QRect In;
    QRect Out;
  } cases[] = {
      // right 1100 on a 1024-pixel screen, left 700: moved to left 624, right 1024
      {QRect(QPoint(700, 100), QPoint(1099, 399)), QRect(QPoint(624, 100), QPoint(1023, 399))},
      {QRect(-50, -20, 300, 200), QRect(1, 1, 300, 200)},
      {QRect(100, 700, 300, 200), QRect(100, 568, 300, 200)},
      // wider than the screen: pushed left, then left becomes 1
      {QRect(10, 10, 1200, 100), QRect(1, 10, 1200, 100)},
      {QRect(10, 10, 300, 200), QRect(10, 10, 300, 200)},
  };
  // Edges are clamped to 1, not 0. A rectangle past the bottom moves up by the overflow: a top of
  // 700 plus a height of 200 passes 768, so the top becomes 568.
  for (const auto& c : cases)
    EXPECT_EQ(ClampToScreen(c.In, QSize(1024, 768)), c.Out) << c.In.x();
}

// Only a density above 96 adds its number to the name, so 72 gets the plain name.
TEST(Placement, SectionNameCarriesPixelsPerInchAbove96) {
  EXPECT_EQ(PlacementSection("TQXMainScreen", 96), "TQXMainScreen_Placement");
  EXPECT_EQ(PlacementSection("TQXMainScreen", 120), "TQXMainScreen_Placement120");
  EXPECT_EQ(PlacementSection("TQXMainScreen", 72), "TQXMainScreen_Placement");
}

TEST(Rounding, RoundAndMulDiv) {
  EXPECT_EQ(RoundHalfEven(254.4), 254);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(MulDiv(10, 96, 72), 13); // 13.33
  EXPECT_EQ(MulDiv(3, 1, 2), 2);     // 1.5 rounds away from zero
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  // A zero divisor gives -1.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

} // namespace
