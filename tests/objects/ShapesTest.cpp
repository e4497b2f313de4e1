/*
 * Tests for the line shape and the rectangle shape (TGLabelShapes), covering how the canvas pen
 * width comes from pen width and zoom, which pixels each shape covers, the sixteen pen modes,
 * transparency, geometry converted to inches for printing, the object menu, and stretching a line
 * to its panel. Render draws an object into an image with a 2-pixel margin so that pixels just
 * outside the bounds can be checked. Black and Gray take coordinates relative to the object's
 * origin. Only the last test places a shape on a panel; the others use standalone objects.
 */
#include "design/Gbasepnl.h"
#include "objects/graphic/Glines.h"
#include "objects/graphic/Glshapes.h"
#include "platform/Screen.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {
// Draws the object into a gray (or the given) image with a 2-pixel margin
// around W x H.
template <class T> QImage Render(const T& object, QRgb background = qRgb(128, 128, 128)) {
  // The image is 4 pixels wider and taller than the object, and the translate moves the object's
  // origin to (2, 2), so object coordinates -1 and W both still fall inside the image.
  QImage img(object.width() + 4, object.height() + 4, QImage::Format_RGB32);
  img.fill(background);
  QPainter p(&img);
  p.translate(2, 2);
  object.DrawTo(p);
  return img;
}
// Adds the 2-pixel margin back, so callers pass object coordinates. Gray means the background fill
// was left untouched.
bool Black(const QImage& img, int x, int y) {
  return img.pixel(x + 2, y + 2) == qRgb(0, 0, 0);
}
bool Gray(const QImage& img, int x, int y) {
  return img.pixel(x + 2, y + 2) == qRgb(128, 128, 128);
}
} // namespace

// One case: the design pen width, the zoom passed to SetScaleField, and the CanvasPenWidth
// expected from the two.
struct TPenCase {
  int PenWidth;
  float Scale;
  int CanvasWidth;
};

class TShapePenTest : public ::testing::TestWithParam<TPenCase> {};

// Whatever the width and zoom, the outline must reach all four corner pixels, leave every pixel
// one step outside gray, and keep the centre white. So a thick pen grows inward and never outward.
TEST_P(TShapePenTest, RectangleCoversExactlyItsBounds) {
  const TPenCase& c = GetParam();
  TGLabelShapes s;
  s.resize(20, 12);
  s.Pen()->SetWidth(c.PenWidth);
  s.SetScaleField(c.Scale);
  EXPECT_EQ(s.CanvasPenWidth(), c.CanvasWidth);
  const QImage img = Render(s);
  for (QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 11), QPoint(19, 11)})
    EXPECT_TRUE(Black(img, corner.x(), corner.y())) << corner.x() << "," << corner.y();
  for (QPoint out : {QPoint(-1, 0), QPoint(20, 0), QPoint(0, 12), QPoint(20, 12), QPoint(5, -1)})
    EXPECT_TRUE(Gray(img, out.x(), out.y())) << out.x() << "," << out.y();
  EXPECT_EQ(img.pixel(10 + 2, 6 + 2), qRgb(255, 255, 255)) << "white interior";
}

// Each case is expected width = pen × zoom: 1 × 1.0 = 1, 3 × 1.0 = 3 and 2 × 1.5 = 3.
INSTANTIATE_TEST_SUITE_P(Widths, TShapePenTest,
                         ::testing::Values(TPenCase{1, 1.0f, 1}, TPenCase{3, 1.0f, 3},
                                           TPenCase{2, 1.5f, 3},
                                           // 1 x 0.4 rounds to 0: still a 1-pixel outline.
                                           TPenCase{1, 0.4f, 1}));

// Even with a canvas pen width of 0, the line as constructed covers the whole top row, from x 0 to
// x 29, and nothing below it.
TEST(TGLineShape, ZeroWidthAtZoomStillDrawsTheThinnestLine) {
  TGLineShape line;
  line.resize(30, 10);
  line.SetScaleField(0.4f);
  EXPECT_EQ(line.CanvasPenWidth(), 0);
  const QImage img = Render(line);
  EXPECT_TRUE(Black(img, 0, 0));
  EXPECT_TRUE(Black(img, 29, 0));
  EXPECT_TRUE(Gray(img, 0, 1));
}

// The diagonals run corner to corner of the bounds, (W, 0) to (0, H) and
// (0, 0) to (W, H), their end points excluded: only what lies inside shows.
TEST(TGLineShape, DiagonalsRunFromCornerToCorner) {
  using enum TLineStyle;
  using TPixels = std::vector<std::pair<int, int>>; // x, y in order
  // Each case holds a style, a size, and the exact list of non-background pixels in the order the
  // scan finds them: x in the outer loop, then y.
  struct TCase {
    TLineStyle Style;
    int Width, Height;
    TPixels Pixels;
  } cases[] = {
      {stAngleSlopingUp, 10, 10, {}},
      {stAngleSlopingDown, 10, 10, {}},
      {stAngleSlopingUp, 3, 3, {{1, 2}, {2, 1}}},
  };
  // For 10 x 10, sloping up gives (1, 9) through (9, 1): i = 0 is skipped because (0, 10) is the
  // row below the bounds. Sloping down gives (0, 0) through (9, 9).
  for (int i = 0; i < 10; ++i) {
    if (i > 0) cases[0].Pixels.emplace_back(i, 10 - i);
    cases[1].Pixels.emplace_back(i, i);
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Style) << " " << c.Width << "x" << c.Height);
    TGLineShape line;
    line.resize(c.Width, c.Height);
    line.SetLineStyle(c.Style);
    const QImage img = Render(line);
    TPixels drawn;
    // The scan covers the margin too, so a pixel drawn outside the bounds would show up as an
    // extra entry. Each hit is shifted back into object coordinates.
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y)
        if (img.pixel(x, y) != qRgb(128, 128, 128)) drawn.emplace_back(x - 2, y - 2);
    EXPECT_EQ(drawn, c.Pixels);
  }
}

// Each of the sixteen pen modes combines the pen P with what is drawn D.
TEST(TGLineShape, PenModesCombinePenAndBackground) {
  using enum TPenMode;
  // P and D are in QRgb order, 0xRRGGBB. M keeps only the 24 colour bits, because ~ also flips the
  // alpha byte.
  const QRgb P = 0x33CC55, D = 0x5A0FF0, M = 0xFFFFFF;
  const struct {
    TPenMode Mode;
    QRgb Result;
  } cases[] = {
      {pmBlack, 0},
      {pmWhite, M},
      {pmNop, D},
      {pmNot, ~D},
      {pmCopy, P},
      {pmNotCopy, ~P},
      {pmMergePenNot, P | ~D},
      {pmMaskPenNot, P & ~D},
      {pmMergeNotPen, ~P | D},
      {pmMaskNotPen, ~P & D},
      {pmMerge, P | D},
      {pmNotMerge, ~(P | D)},
      {pmMask, P & D},
      {pmNotMask, ~(P & D)},
      {pmXor, P ^ D},
      {pmNotXor, ~(P ^ D)},
  };
  for (const auto& c : cases) {
    TGLineShape line;
    line.resize(30, 10);
    line.Pen()->SetColor(0x55CC33); // red 0x33, green 0xCC, blue 0x55
    line.Pen()->SetMode(c.Mode);
    // OR-ing in 0xFF000000 makes the background opaque D.
    const QImage img = Render(line, 0xFF000000 | D);
    // Pixel (5, 0) lies on the line; it must equal the mode's bitwise result with alpha masked
    // off.
    EXPECT_EQ(img.pixel(2 + 5, 2 + 0) & M, c.Result & M) << "mode " << int(c.Mode);
    EXPECT_EQ(img.pixel(2 + 5, 2 + 3) & M, D) << "mode " << int(c.Mode) << " off the line";
  }
}

// SetTransparent switches the brush to bsClear, so the gray background shows through the interior.
TEST(TGLabelShapes, TransparentLeavesTheInteriorAlone) {
  TGLabelShapes s;
  s.resize(20, 12);
  s.SetTransparent(true);
  EXPECT_EQ(s.Brush()->Style(), TBrushStyle::bsClear);
  EXPECT_TRUE(Gray(Render(s), 10, 6));
}

// At 96 ppi the geometry is (1, 0.5) inches with a size of 2 x 1 inches. Adding the offset gives
// X1 = 0.5 + 1 = 1.5, Y1 = 0.25 + 0.5 = 0.75, X2 = 3.5 and Y2 = 1.75. The pen comes back negated.
// At 120 screen ppi the width becomes 10 × 96 / 120 = 8.
TEST(TGLabelShapes, PrintsPenWidthInHundredthsOfAnInch) {
  TGLabelShapes s;
  s.setGeometry(96, 48, 192, 96);
  s.Pen()->SetWidth(10);
  TShapePrintFigure f = s.PrintFigure(0.5, 0.25);
  EXPECT_EQ(f.PenWidth, -10);
  EXPECT_DOUBLE_EQ(f.X1, 1.5);
  EXPECT_DOUBLE_EQ(f.Y1, 0.75);
  EXPECT_DOUBLE_EQ(f.X2, 3.5);
  EXPECT_DOUBLE_EQ(f.Y2, 1.75);
  EXPECT_DOUBLE_EQ(f.Corner, 0.5) << "25 % of the wider side";
  SetScreenPixelsPerInch(120);
  EXPECT_EQ(s.PrintFigure(0, 0).PenWidth, -8);
}

// x runs from 96/96 = 1 to (96 + 192)/96 = 3. Sloping up starts at the bottom, so y1 includes the
// height. Both y values carry half the pen, 5 design pixels, unscaled.
TEST(TGLineShape, PrintsWithTheUnscaledHalfPenOnY) {
  TGLineShape line;
  line.setGeometry(96, 48, 192, 96);
  line.Pen()->SetWidth(10);
  line.SetLineStyle(TLineStyle::stAngleSlopingUp);
  EXPECT_EQ(line.PrintPenWidth(), -10);
  const QLineF l = line.PrintLine(0, 0);
  EXPECT_DOUBLE_EQ(l.x1(), 1.0);
  EXPECT_DOUBLE_EQ(l.y1(), (48 + 5 + 96) / 96.0);
  EXPECT_DOUBLE_EQ(l.x2(), 3.0);
  EXPECT_DOUBLE_EQ(l.y2(), (48 + 5) / 96.0);
}

// Item 4 sets width 4. A width of 12 set outside the menu leaves items 1 to 10 all unchecked. The
// fourth rounding action gives 50 percent. A shape left at its default type builds no rounding
// menu.
TEST(TGLabelShapes, MenuThicknessAndRounding) {
  TGLabelShapes s;
  s.SetShape(TShapeType::stRoundRect);
  s.BuildObjectMenu();
  ASSERT_TRUE(s.RoundingMenu);
  s.ThicknessItems[4]->trigger();
  EXPECT_EQ(s.Pen()->Width(), 4);
  s.Pen()->SetWidth(12); // from a stream: no item checked
  s.UpdateObjectMenu();
  for (int i = 1; i <= 10; ++i)
    EXPECT_FALSE(s.ThicknessItems[i]->isChecked());
  s.RoundingMenu->actions().at(3)->trigger();
  EXPECT_EQ(s.RoundPerc(), 50);
  TGLabelShapes plain;
  plain.BuildObjectMenu();
  EXPECT_EQ(plain.RoundingMenu, nullptr);
}

// The first stretch spans the panel's full width and keeps y and height. After switching to
// vertical, a second stretch fills the whole 200 x 80 panel.
TEST(TGLineShape, StretchToEdgesFillsThePanel) {
  TGBasePanel panel;
  panel.resize(200, 80);
  auto* line = new TGLineShape;
  line->BuildObjectMenu();
  panel.AddObject(line, QRect(30, 20, 50, 15));
  line->StretchToEdgesClick();
  EXPECT_EQ(line->geometry(), QRect(0, 20, 200, 15));
  line->StyleClick(TLineStyle::stVertical);
  line->StretchToEdgesClick();
  EXPECT_EQ(line->geometry(), QRect(0, 0, 200, 80));
}
