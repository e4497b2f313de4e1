// Surface fills: gradient bands, texture tiles, shadow rectangles and their printed forms.
#include "objects/graphic/Surface.h"

#include "design/PenBrush.h"
#include "report/ReportTestUtil.h"

#include <QElapsedTimer>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Colours are stored blue-green-red, so Red is 0x0000FF and Blue is 0xFF0000.
constexpr qint32 Red = 0x0000FF, Blue = 0xFF0000, White = 0xFFFFFF, Black = 0;

QRgb Rgb(int r, int g, int b) {
  return qRgb(r, g, b);
}

TEST(Surface, GradientDownRunsRowByRowFromTheFromColour) {
  const QImage g = BuildGradientBitmap(100, 256, Red, Blue, TFillDirection::gdDown);
  ASSERT_EQ(g.size(), QSize(100, 256));
  for (int i = 0; i < 256; ++i) {
    // With 256 rows, each row is one step: row i is (255 - i, 0, i), the same in every column.
    ASSERT_EQ(g.pixel(0, i), Rgb(255 - i, 0, i)) << i;
    ASSERT_EQ(g.pixel(99, i), Rgb(255 - i, 0, i)) << i;
  }
}

TEST(Surface, NarrowGradientShowsOneBandPerColumn) {
  const TGradientEnds ends = GradientEnds(TFillDirection::gdRight, Red, Blue);
  const QImage g = BuildGradientBitmap(100, 10, Red, Blue, TFillDirection::gdRight);
  // With only 100 columns, each column shows one of the 256 bands, about 2.56 apart. Columns 0, 1,
  // 98 and 99 show bands 1, 3, 252 and 254.
  for (auto [column, band] : {std::pair{0, 1}, {1, 3}, {98, 252}, {99, 254}})
    EXPECT_EQ(g.pixel(column, 5), ColorFromValue(GradientBandColor(band, ends)).rgb())
        << "column " << column;
  const QImage wide = BuildGradientBitmap(256, 2, Red, Blue, TFillDirection::gdRight);
  // A 256-pixel width gives exactly one band per column.
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(wide.pixel(i, 1), Rgb(255 - i, 0, i)) << i;
}

TEST(Surface, GradientDirectionsPutTheFromColourWhereTheyStart) {
  struct Case {
    TFillDirection Direction;
    QPoint FromAt, ToAt;
  };
  for (const Case& c : {Case{TFillDirection::gdUp, {5, 255}, {5, 0}},
                        Case{TFillDirection::gdDown, {5, 0}, {5, 255}},
                        Case{TFillDirection::gdLeft, {255, 5}, {0, 5}},
                        Case{TFillDirection::gdRight, {0, 5}, {255, 5}}}) {
    // White to black makes the start read gray 255 and the far end gray 0.
    const QImage g = BuildGradientBitmap(256, 256, White, Black, c.Direction);
    EXPECT_EQ(qGray(g.pixel(c.FromAt)), 255) << int(c.Direction);
    EXPECT_EQ(qGray(g.pixel(c.ToAt)), 0) << int(c.Direction);
  }
}

TEST(Surface, HugeGradientKeepsAStripThatPaintsTheSame) {
  const QImage strip = BuildGradientBitmap(5000, 3000, Red, Blue, TFillDirection::gdDown);
  // An oversized vertical gradient is kept as a one-pixel-wide strip of the full height.
  EXPECT_EQ(strip.size(), QSize(1, 3000));
  QImage canvas(40, 3000, QImage::Format_RGB32);
  QPainter p(&canvas);
  PaintSurface(p, TSurfaceType::stGradientFill, {}, {}, strip, 5000, 3000, 1.0f);
  p.end();
  const QImage full = BuildGradientBitmap(40, 3000, Red, Blue, TFillDirection::gdDown);
  // The strip, painted across the 5000-pixel width, must match a full bitmap built at the canvas
  // width.
  EXPECT_EQ(canvas, full);
  // A zero width gives a null image.
  EXPECT_TRUE(BuildGradientBitmap(0, 10, Red, Blue, TFillDirection::gdUp).isNull());
}

// A 40 x 40 texture of four coloured 20 x 20 quarters.
QImage Quarters() {
  QImage t(40, 40, QImage::Format_RGB32);
  QPainter p(&t);
  p.fillRect(0, 0, 20, 20, Qt::red);
  p.fillRect(20, 0, 20, 20, Qt::green);
  p.fillRect(0, 20, 20, 20, Qt::blue);
  p.fillRect(20, 20, 20, 20, Qt::yellow);
  return t;
}

TEST(Surface, TexturesTileFromTheCornerAtTheZoomedSize) {
  const QImage t = Quarters();
  struct Case {
    float Scale;
    int Tile;
  };
  for (const Case c : {Case{1.0f, 40}, Case{0.5f, 20}}) {
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    PaintSurface(p, TSurfaceType::stBrushImage, {}, t, {}, 100, 100, c.Scale);
    p.end();
    // At scale 0.5 the 40-pixel texture becomes 20-pixel tiles, so a 100-pixel canvas holds five
    // tiles per side.
    EXPECT_EQ(TileSize(t, c.Scale, true), QSize(c.Tile, c.Tile));
    const int q = c.Tile / 2;
    for (int k = 0; k < 100 / c.Tile; ++k) {
      const int o = k * c.Tile;
      // Samples each tile along the diagonal, one pixel inside each quarter, to confirm tiles
      // start at the canvas corner.
      EXPECT_EQ(canvas.pixelColor(o, o), QColor(Qt::red)) << c.Scale << " tile " << k;
      EXPECT_EQ(canvas.pixelColor(o + q, o), QColor(Qt::green)) << c.Scale;
      EXPECT_EQ(canvas.pixelColor(o + q - 1, o + q), QColor(Qt::blue)) << c.Scale;
      EXPECT_EQ(canvas.pixelColor(o + q, o + q), QColor(Qt::yellow)) << c.Scale;
    }
  }
  // The solid bitmap and the gradient keep their size at any zoom.
  EXPECT_EQ(TileSize(t, 0.5f, false), QSize(40, 40));
}

TEST(Surface, TinyTilesNeitherStallNorVanish) {
  QImage dot(1, 1, QImage::Format_RGB32);
  dot.fill(Qt::red);
  EXPECT_EQ(TileSize(dot, 0.5f, true), QSize(1, 1)); // trunc(0.5) would be 0
  QImage canvas(300, 300, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QElapsedTimer timer;
  timer.start();
  QPainter p(&canvas);
  TileBitmap(p, dot, 2000000, 2000000, {1, 1}); // clipped to the canvas by the device
  p.end();
  EXPECT_LT(timer.elapsed(), 2000);
  // The far corner is red, so tiling reached the canvas edge even with huge bounds.
  EXPECT_EQ(canvas.pixelColor(299, 299), QColor(Qt::red));
}

TEST(Surface, ShadowRectanglesForEachSide) {
  using enum TShadowOrient;
  struct Case {
    TShadowOrient Orient;
    bool Diamond;
    TLTRB Shape, Shadow;
  };
  // A rectangle gives up the depth on both axes, so with soLowerRight the shape shrinks to 95 x 55
  // and the shadow sits 5 down and 5 right. A diamond gives it up only horizontally.
  const Case cases[] = {
      {soNone, false, {0, 0, 100, 60}, {}},
      {soLowerRight, false, {0, 0, 95, 55}, {5, 5, 100, 60}},
      {soUpperRight, false, {0, 5, 95, 60}, {5, 0, 100, 55}},
      {soUpperLeft, false, {5, 5, 100, 60}, {0, 0, 95, 55}},
      {soLowerLeft, false, {5, 0, 100, 55}, {0, 5, 95, 60}},
      {soNone, true, {0, 0, 100, 60}, {}},
      {soLowerRight, true, {0, 0, 95, 60}, {5, 0, 100, 60}},
      {soUpperRight, true, {0, 0, 95, 60}, {5, 0, 100, 60}},
      {soUpperLeft, true, {5, 0, 100, 60}, {0, 0, 95, 60}},
      {soLowerLeft, true, {5, 0, 100, 60}, {0, 0, 95, 60}},
  };
  for (const Case& c : cases) {
    // The arguments are width, height, outline width, depth, scale, orientation and diamond flag.
    const TSurfaceRects r = ComputeRects(100, 60, 1, 5, 1.0f, c.Orient, c.Diamond);
    EXPECT_EQ(r.Shape, c.Shape) << int(c.Orient) << " diamond " << c.Diamond;
    EXPECT_EQ(r.Shadow, c.Shadow) << int(c.Orient) << " diamond " << c.Diamond;
  }
  // A wide outline insets the figure by half its width; a zoom scales the depth (trunc).
  EXPECT_EQ(ComputeRects(100, 60, 4, 5, 1.0f, soNone, false).Shape, (TLTRB{2, 2, 97, 57}));
  // At scale 0.5, depth 5 becomes trunc(2.5) = 2, so the shadow starts at (2, 2).
  EXPECT_EQ(ComputeRects(100, 60, 1, 5, 0.5f, soLowerRight, false).Shadow, (TLTRB{2, 2, 100, 60}));
}

TEST(Surface, PlacementMapsObjectPixelsToTheDevice) {
  // 600 dpi, with the printable area starting 0.25 inch right and 0.5 inch down on a 3 x 3 inch
  // page.
  TImageReport report(600, 0.25, 0.5);
  report.SetPaperSize(0, 3, 3);
  TPrintPlacement pl;
  report.OnPrint = [&](TBaseReport& r) { pl = TPrintPlacement::Start(r, 1.0, 0.5); };
  report.Run();
  // One object pixel is 600 / 96 = 6.25 device pixels.
  EXPECT_FLOAT_EQ(pl.XRatio, 6.25f);
  // The printable offsets become device origins 0.25 * 600 = 150 and 0.5 * 600 = 300, and the
  // print position becomes DevX 1.0 * 600 = 600 and DevY 0.5 * 600 = 300.
  EXPECT_EQ(pl.OriginX, 150);
  EXPECT_EQ(pl.OriginY, 300);
  EXPECT_EQ(pl.DevX, 600);
  EXPECT_EQ(pl.DevY, 300);
  // L = trunc(10 x 6.25) + 600, R = L + round(25 x 6.25) (156.25 -> 156), B = T + round(187.5)
  // (halves to even: 188).
  EXPECT_EQ(pl.DeviceRect(QRect(10, 20, 25, 30)), (TLTRB{662, 425, 818, 613}));
  // The x offset 3 is added before scaling: trunc(13 * 6.25) = 81 and 20 * 6.25 = 125. The
  // position is added and the origin subtracted.
  EXPECT_EQ(pl.DevicePoint(10, 20, 3, 0), QPoint(81 + 600 - 150, 125 + 300 - 300));
  const QPointF inch = pl.InchPoint(48, 96, 0, 0);
  // 48 / 96 plus the 1.0-inch position gives 1.5, and 96 / 96 plus 0.5 also gives 1.5.
  EXPECT_DOUBLE_EQ(inch.x(), 1.5);
  EXPECT_DOUBLE_EQ(inch.y(), 1.5);
}

// Prints with a 600 dpi image report on a small page.
QImage PrintAt600(const std::function<void(TBaseReport&)>& draw) {
  TImageReport report(600);
  report.SetPaperSize(0, 2, 2);
  report.OnPrint = draw;
  report.Run();
  return report.Images.front();
}

TEST(Surface, PrintedVerticalGradientReachesAQuarterInchBelowTheObject) {
  TLTRB d;
  const QImage page = PrintAt600([&](TBaseReport& r) {
    const TPrintPlacement pl = TPrintPlacement::Start(r, 0.25, 0.25);
    d = pl.DeviceRect(QRect(0, 0, 48, 48)); // half an inch: 300 device pixels
    PrintGradient(pl, d, Red, Blue, TFillDirection::gdDown);
  });
  // The printed gradient reaches a quarter inch (150 device pixels) past the object's bottom, plus
  // one row.
  const int span = d.Bottom - d.Top + 151;
  EXPECT_EQ(d.Bottom - d.Top, 300);
  EXPECT_EQ(page.pixel(d.Left + 10, d.Top), Rgb(255, 0, 0));
  EXPECT_EQ(page.pixel(d.Left + 10, d.Top + span - 1), Rgb(0, 0, 255));
  EXPECT_EQ(page.pixel(d.Left + 10, d.Top + span), Rgb(255, 255, 255));
  EXPECT_EQ(page.pixel(d.Right, d.Top), Rgb(255, 0, 0)); // Wg = R - L + 1
  EXPECT_EQ(page.pixel(d.Right + 1, d.Top), Rgb(255, 255, 255));
}

TEST(Surface, PrintedTilesAreScaledToTheDeviceWithoutSeams) {
  const QImage t = Quarters();
  for (const bool composite : {false, true}) {
    TLTRB d;
    const QImage page = PrintAt600([&](TBaseReport& r) {
      const TPrintPlacement pl = TPrintPlacement::Start(r, 0.25, 0.25);
      // The 40-pixel texture becomes 40 * 6.25 = 250 device pixels per tile.
      d = pl.DeviceRect(QRect(0, 0, 96, 96)); // one inch: 600 pixels, tiles of 250
      r.PushClipRect(0.25, 0.25, 1.25, 1.25);
      r.SelectClip();
      PrintTiles(pl, d, t, composite);
      r.ClearClip();
      r.PopClip();
    });
    for (int k = 0; k < 3; ++k) {
      const int o = k * 250;
      EXPECT_EQ(page.pixelColor(d.Left + o + 2, d.Top + o + 2), QColor(Qt::red)) << composite;
      if (k < 2) {
        // Offset 130 lies past the tile's halfway point of 125, inside the yellow quarter. The
        // third tile is cut by the clip before reaching it.
        EXPECT_EQ(page.pixelColor(d.Left + o + 130, d.Top + o + 130), QColor(Qt::yellow))
            << composite;
      }
    }
    int whites = 0;
    // A row scanned across the whole object must have no white pixel, so adjacent tiles meet
    // without gaps.
    for (int x = d.Left; x < d.Right; ++x)
      whites += IsWhite(page.pixel(x, d.Top + 100));
    EXPECT_EQ(whites, 0) << "seams, composite " << composite;
    EXPECT_TRUE(IsWhite(page.pixel(d.Right + 2, d.Top + 100))); // the clip cuts the last column
  }
}

TEST(Surface, TextureKeepsTheBytesItWasReadFrom) {
  QImage t = Quarters();
  TSurfaceBitmap made;
  made.SetImage(t);
  const QByteArray data = made.StreamData();
  ASSERT_FALSE(data.isEmpty());
  TSurfaceBitmap read;
  read.ReadStreamData(data);
  ASSERT_FALSE(read.Empty());
  EXPECT_EQ(read.Image().pixelColor(30, 30), QColor(Qt::yellow));
  // Reading the written bytes and writing them again gives the same bytes.
  EXPECT_EQ(read.StreamData(), data);
  // Each malformed input empties the texture and also clears the stored bytes.
  for (const QByteArray& bad : {QByteArray("\x04\0\0\0BMxx", 8), QByteArray("\xff\xff", 2)}) {
    read.ReadStreamData(bad);
    EXPECT_TRUE(read.Empty());
    EXPECT_TRUE(read.StreamData().isEmpty());
  }
}

} // namespace
