// The picture model: graphics re-save with their bytes, load from every file
// format by the loader's keys, and draw.
#include "document/Picture.h"
#include "document/GraphicData.h"
#include "document/Published.h"
#include "platform/Screen.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

QString FixturePath(const char* name) {
  return QStringLiteral(TAGORA_SOURCE_DIR "/tests/platform/pictures/") + QLatin1String(name);
}
// When the file cannot be opened the expectation fails but an empty array is still returned, so
// the test goes on.
QByteArray Fixture(const char* name) {
  QFile f(FixturePath(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// Each block is the prefixed form of one graphic class, and parsing then re-saving must give the
// same bytes. The unknown class keeps its bytes but counts as empty. An SVG uses the bitmap
// four-byte prefix. Raster fixtures are 4 × 2 pixels and vector ones 96 × 48.
TEST(PictureTest, EachGraphicClassReSavesByteIdentical) {
  const QByteArray blocks[] = {
      PictureData("TBitmap", BitmapData(Fixture("bmp24.bmp"))),
      PictureData("TMetafile", MetafileData(Fixture("wmf.wmf"))),
      PictureData("TMetafile", MetafileData(Fixture("emf.emf"))),
      PictureData("TIcon", Fixture("ico.ico")),
      PictureData("TSVGGraphic", BitmapData(Fixture("svg.svg"))),
      PictureData("TJPEGImage", "kept as it is"),
  };
  const TGraphicKind kinds[] = {TGraphicKind::gkBitmap,   TGraphicKind::gkMetafile,
                                TGraphicKind::gkMetafile, TGraphicKind::gkIcon,
                                TGraphicKind::gkSvg,      TGraphicKind::gkUnknown};
  for (size_t i = 0; i < std::size(blocks); ++i) {
    const TPicture p = TPicture::FromPictureData(blocks[i]);
    EXPECT_EQ(p.Kind(), kinds[i]) << i;
    EXPECT_EQ(p.PictureData(), blocks[i]) << i;
    EXPECT_EQ(p.IsEmpty(), kinds[i] == TGraphicKind::gkUnknown) << i;
    const bool raster = kinds[i] == TGraphicKind::gkBitmap || kinds[i] == TGraphicKind::gkIcon;
    if (!p.IsEmpty()) {
      EXPECT_EQ(p.Size(), raster ? QSize(4, 2) : QSize(96, 48)) << i;
    }
  }
  // A damaged length prefix is the stream's read error.
  EXPECT_THROW(TPicture::FromPictureData(PictureData("TBitmap", "\x40\0\0\0BM")), EReadError);
  // The metafile prefix of 2 is smaller than the four bytes it has to count.
  EXPECT_THROW(TPicture::FromPictureData(PictureData("TMetafile", "\x02\0\0\0")), EReadError);
}

TEST(PictureTest, LoaderGivesEachFormatItsKindAndSize) {
  // Fixes the screen resolution before any load, so the sizes compared below do not depend on the
  // machine running the test.
  SetScreenPixelsPerInch(96);
  const std::pair<const char*, TGraphicKind> cases[] = {
      {"bmp24.bmp", TGraphicKind::gkBitmap}, {"dib.dib", TGraphicKind::gkBitmap},
      {"rle8.rle", TGraphicKind::gkBitmap},  {"jpeg.jpg", TGraphicKind::gkBitmap},
      {"jif.jif", TGraphicKind::gkBitmap},   {"gif.gif", TGraphicKind::gkBitmap},
      {"png.png", TGraphicKind::gkBitmap},   {"pcx8.pcx", TGraphicKind::gkBitmap},
      {"tga9.tga", TGraphicKind::gkBitmap},  {"ico.ico", TGraphicKind::gkIcon},
      {"wmf.wmf", TGraphicKind::gkMetafile}, {"emf.emf", TGraphicKind::gkMetafile},
      {"svg.svg", TGraphicKind::gkSvg}};
  // Each file goes through the loader, which picks the kind from the file; BMP and decoded formats
  // such as JPEG, PNG, PCX and TGA all come back as bitmaps.
  for (const auto& [name, kind] : cases) {
    const TPicture p = LoadPictureFile(FixturePath(name));
    EXPECT_EQ(p.Kind(), kind) << name;
    const bool vector = kind == TGraphicKind::gkMetafile || kind == TGraphicKind::gkSvg;
    EXPECT_EQ(p.Size(), vector ? QSize(96, 48) : QSize(4, 2)) << name;
    // Every picture draws: red at the top left (the metafiles' rectangle).
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    p.Draw(painter, QRectF(0, 0, 96, 48));
    painter.end();
    const QRgb c = image.pixel(10, 10); // JPEG is near
    // The loose bounds let lossy colours pass while still requiring a clear red.
    EXPECT_TRUE(qRed(c) > 240 && qGreen(c) < 16 && qBlue(c) < 16) << name;
  }
  // A BMP file keeps its bytes; a decoded picture becomes a BMP bitmap.
  EXPECT_EQ(LoadPictureFile(FixturePath("bmp24.bmp")).GraphicData(),
            BitmapData(Fixture("bmp24.bmp")));
  // A PCX is converted on load, so its stored bitmap data begins with the BMP signature.
  EXPECT_TRUE(BitmapFile(LoadPictureFile(FixturePath("pcx24.pcx")).GraphicData()).startsWith("BM"));
  // A missing file and a file that is not an image both give an empty picture rather than an
  // exception.
  EXPECT_TRUE(LoadPictureFile(FixturePath("missing.bmp")).IsEmpty());
  EXPECT_TRUE(LoadPictureFile(FixturePath("make-fixtures.py")).IsEmpty());
}

// A metafile is turned into an SVG renderer once. A copy shares the same renderer pointer, Image()
// stays null, and ToBitmap draws it at its 96 × 48 size.
TEST(PictureTest, MetafileIsVectorAndDecodedOnce) {
  const TPicture p = TPicture::FromMetafileFile(Fixture("wmf.wmf"));
  ASSERT_TRUE(p.IsVector());
  QSvgRenderer* renderer = p.Renderer();
  ASSERT_NE(renderer, nullptr);
  const TPicture copy = p;
  EXPECT_EQ(copy.Renderer(), renderer);
  EXPECT_TRUE(p.Image().isNull());
  EXPECT_EQ(p.ToBitmap().size(), QSize(96, 48));

  const TPicture b = LoadPictureFile(FixturePath("tga2.tga"));
  // A raster copy shares its QImage, so both report the same cache key.
  EXPECT_EQ(b.Image().cacheKey(), TPicture(b).Image().cacheKey());
}

} // namespace
