#include "objects/graphic/Glines.h"
#include "objects/graphic/Glshapes.h"

#include "report/ReportTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Prints one object at (1, 1) inch on a Letter page at 100 dpi.
template <class T> QImage PrintAt100Dpi(T& object) {
  TImageReport report(100);
  report.OnPrint = [&](TBaseReport& r) { object.PrintTo(r, 1.0, 1.0); };
  report.Run();
  return report.Images.front();
}

bool Dark(const QImage& img, int x, int y) {
  return qGray(img.pixel(x, y)) < 100;
}

TEST(ShapesPrint, RectangleLandsAtItsInchesAndScalesItsPen) {
  TGLabelShapes s;
  s.setGeometry(48, 96, 96, 48); // 0.5 in right, 1 in down, 1 x 0.5 inch at 96 ppi
  s.Brush()->SetColor(0xFFFFFF);
  const QImage page = PrintAt100Dpi(s);
  // Corners at (1.5, 2) and (2.5, 2.5) inches: 150..250 by 200..250 pixels.
  EXPECT_TRUE(Dark(page, 150, 225));
  EXPECT_TRUE(Dark(page, 249, 225) || Dark(page, 250, 225));
  EXPECT_TRUE(Dark(page, 200, 200));
  EXPECT_FALSE(Dark(page, 200, 225)); // white inside
  EXPECT_FALSE(Dark(page, 140, 225)); // nothing outside
  EXPECT_FALSE(Dark(page, 200, 190));
}

TEST(ShapesPrint, HorizontalLineCarriesTheHalfPenOffsetDownOnly) {
  TGLineShape line;
  line.setGeometry(0, 0, 100, 20);
  line.SetLineStyle(TLineStyle::stHorizontal);
  line.Pen()->SetWidth(4); // printed 4/100 inch thick; y moved by 2 design pixels
  const QImage page = PrintAt100Dpi(line);
  const int y = 100 + qRound(2 / 96.0 * 100); // 102
  EXPECT_TRUE(Dark(page, 150, y));
  EXPECT_TRUE(Dark(page, 101, y));
  EXPECT_FALSE(Dark(page, 150, y + 6));
  EXPECT_FALSE(Dark(page, 210, y)); // ends at 1 + 100/96 inch
}

} // namespace
