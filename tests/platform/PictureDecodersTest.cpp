// Picture decoders: every format decodes the 4 x 2 fixture to the right
// pixels; damaged and oversized files give no picture.
#include "platform/PictureDecoders.h"
#include "platform/Metafile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads a fixture from the test data folder. Because the check uses EXPECT, a missing file is
// reported but the test goes on with empty data.
QByteArray Fixture(const char* name) {
  QFile f(QStringLiteral(TAGORA_TEST_DATA_DIR "/pictures/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// Top row red, green, blue, white; bottom row black, yellow, cyan, magenta.
const QRgb Expected[2][4] = {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                             {0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF}};

// Integer luminance with weights of 30, 59 and 11 percent. Pure red gives 255 * 30 / 100 = 76.
int Gray(QRgb c) {
  return (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100;
}

// Compares all eight pixels channel by channel within the tolerance. With gray set, every channel
// must instead match the gray level of the expected colour, and every pixel must be fully opaque.
void ExpectPixels(const QImage& image, const char* name, int tolerance, bool gray) {
  ASSERT_EQ(image.size(), QSize(4, 2)) << name;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const QRgb got = image.pixel(x, y), want = Expected[y][x];
      const int wr = gray ? Gray(want) : qRed(want), wg = gray ? Gray(want) : qGreen(want),
                wb = gray ? Gray(want) : qBlue(want);
      EXPECT_LE(std::abs(qRed(got) - wr), tolerance) << name << " at " << x << "," << y;
      EXPECT_LE(std::abs(qGreen(got) - wg), tolerance) << name << " at " << x << "," << y;
      EXPECT_LE(std::abs(qBlue(got) - wb), tolerance) << name << " at " << x << "," << y;
      EXPECT_EQ(qAlpha(got), 255) << name;
    }
}

struct TCase {
  const char* File;
  // The format key passed to the decoder, matching what PictureFormatKey gives for the fixture's
  // extension. The PNG and ICO fixtures decode with key 0.
  int Key;
  int Tolerance; // 16-bit TGA and JPEG are not exact
  // Set for the grayscale TGA fixtures, which are checked against Gray of the expected colours.
  bool Gray;
};

// Named by the fixture: a stable, readable test name.
void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.File;
}

class PictureDecodersTest : public ::testing::TestWithParam<TCase> {};

TEST_P(PictureDecodersTest, DecodesTheFixtureToItsPixels) {
  const TCase c = GetParam();
  ExpectPixels(DecodeRasterPicture(Fixture(c.File), c.Key), c.File, c.Tolerance, c.Gray);
}

// A tolerance of 7 covers 16-bit TGA's five bits per channel, and the grayscale TGA cases allow 1
// for rounding of the luminance.
INSTANTIATE_TEST_SUITE_P(
    Formats, PictureDecodersTest,
    ::testing::Values(TCase{"bmp24.bmp", 4, 0, false}, TCase{"dib.dib", 5, 0, false},
                      TCase{"rle8.rle", 6, 0, false}, TCase{"jpeg.jpg", 1, 8, false},
                      TCase{"jif.jif", 3, 8, false}, TCase{"gif.gif", 2, 0, false},
                      TCase{"png.png", 0, 0, false}, TCase{"ico.ico", 0, 0, false},
                      TCase{"pcx24.pcx", 8, 0, false}, TCase{"pcxim8.pcx", 8, 0, false},
                      TCase{"pcx8.pcx", 8, 0, false}, TCase{"pcx4.pcx", 8, 0, false},
                      TCase{"pcx4p.pcx", 8, 0, false}, TCase{"tga2.tga", 7, 0, false},
                      TCase{"tga2top.tga", 7, 0, false}, TCase{"tga2_16.tga", 7, 7, false},
                      TCase{"tga10.tga", 7, 0, false}, TCase{"tga1.tga", 7, 0, false},
                      TCase{"tga9.tga", 7, 0, false}, TCase{"tga3.tga", 7, 1, true},
                      TCase{"tga11.tga", 7, 1, true}));

// Checks only the two left columns: white then black on the top row, and the reverse below.
TEST(PictureDecoders, MonochromePcxIsBlackAndWhite) {
  const QImage image = DecodePcx(Fixture("pcx1.pcx"));
  ASSERT_EQ(image.size(), QSize(4, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

// The key comes from the extension after the last dot, ignoring case, and a dot before a slash
// does not count. No extension, or one not listed, gives 0.
TEST(PictureDecoders, FormatKeysFollowTheLastExtension) {
  const std::pair<const char*, int> cases[] = {
      {"a.jpg", 1}, {"A.GIF", 2}, {"x.y.Jif", 3}, {"c:\\clip\\a.bmp", 4},
      {"a.dib", 5}, {"a.rle", 6}, {"a.tga", 7},   {"a.pcx", 8},
      {"a.wmf", 0}, {"noext", 0}, {"a.png", 0},   {"dir.jpg/a", 0}};
  for (const auto& [name, key] : cases)
    EXPECT_EQ(PictureFormatKey(QString::fromLatin1(name)), key) << name;
}

// Headers that claim huge or impossible pictures, and truncated data.
TEST(PictureDecoders, HostileFilesGiveNoPicture) {
  // Bytes 8 to 11 of a PCX header hold the last column and row; setting them all to 0xFF claims an
  // enormous picture.
  QByteArray pcx = Fixture("pcx24.pcx");
  pcx[8] = char(0xFF), pcx[9] = char(0xFF), pcx[10] = char(0xFF), pcx[11] = char(0xFF);
  QByteArray pcxLine = Fixture("pcx24.pcx");
  pcxLine[66] = 0, pcxLine[67] = 0;             // shorter lines than the width
  QByteArray pcxPadding = Fixture("pcx24.pcx"); // lines of 65290 bytes: a gigabyte to fill
  pcxPadding[66] = char(0x0A), pcxPadding[67] = char(0xFF);
  QByteArray pcxRuns = Fixture("pcx24.pcx"); // 4000 x 4000 from a few runs
  // 0x0F9F is 3999, so with the first column and row at zero the picture is 4000 square, and the
  // bytes per line become 0x0FA0, which is 4000.
  pcxRuns[8] = char(0x9F), pcxRuns[9] = char(0x0F), pcxRuns[10] = char(0x9F), pcxRuns[11] = 0x0F;
  pcxRuns[66] = char(0xA0), pcxRuns[67] = 0x0F;
  QByteArray tgaRuns = Fixture("tga10.tga"); // 6000 x 6000 from a few packets
  // The TGA width and height sit at bytes 12 to 15, and 0x1770 is 6000.
  tgaRuns[12] = char(0x70), tgaRuns[13] = 0x17, tgaRuns[14] = char(0x70), tgaRuns[15] = 0x17;
  QByteArray tga = Fixture("tga10.tga");
  tga[12] = char(0xA0), tga[13] = char(0x86), tga[14] = char(0xA0), tga[15] = char(0x86);
  QByteArray tgaMap = Fixture("tga1.tga");
  tgaMap[18 + 24] = char(200); // an index beyond the colour map
  QByteArray bmp = Fixture("bmp24.bmp");
  bmp[18] = char(0xA0), bmp[19] = char(0x86), bmp[20] = 1; // 100000 wide
  bmp[22] = char(0xA0), bmp[23] = char(0x86), bmp[24] = 1;
  // The truncated copies keep the header but cut off the pixel data. The 18 zero bytes are a bare
  // TGA header with a zero size, and the empty data is tried with the PCX key.
  const std::pair<QByteArray, int> cases[] = {
      {pcx, 8},
      {pcxLine, 8},
      {pcxPadding, 8},
      {pcxRuns, 8},
      {tgaRuns, 7},
      {Fixture("pcx24.pcx").left(140), 8},
      {tga, 7},
      {tgaMap, 7},
      {Fixture("tga10.tga").left(30), 7},
      {Fixture("tga2.tga").left(25), 7},
      {QByteArray(18, '\0'), 7},
      {bmp, 4},
      {QByteArray::fromHex("474946383961"
                           "0004ffff00000000"
                           "2c000000000004000200000318520763"
                           "3b"),
       2},
      {QByteArray("garbage"), 1},
      {QByteArray(), 8},
  };
  // Every case must give a null image; a failure is labelled with its first 20 bytes in hex.
  for (const auto& [data, key] : cases)
    EXPECT_TRUE(DecodeRasterPicture(data, key).isNull()) << data.left(20).toHex().constData();
}

// Both metafile fixtures are recognised, report a size of one inch by half an inch, and convert to
// text containing an svg element. Other input gives empty SVG.
TEST(Metafile, WmfAndEmfConvertToSvgOfTheirSize) {
  const QByteArray wmf = Fixture("wmf.wmf"), emf = Fixture("emf.emf");
  EXPECT_EQ(MetafileKindOf(wmf), TMetafileKind::mkPlaceableWmf);
  EXPECT_EQ(MetafileKindOf(emf), TMetafileKind::mkEmf);
  EXPECT_EQ(MetafileInches(wmf), QSizeF(1.0, 0.5));
  EXPECT_EQ(MetafileInches(emf), QSizeF(1.0, 0.5));
  EXPECT_TRUE(MetafileToSvg(wmf).contains("<svg"));
  EXPECT_TRUE(MetafileToSvg(emf).contains("<svg"));
  EXPECT_TRUE(MetafileToSvg("not a metafile").isEmpty());
  // A damaged metafile costs only its picture, whatever the library does.
  QByteArray damaged = emf.left(120);
  damaged.append(QByteArray(64, '\xFF'));
  // These results are not checked; the calls need only return.
  MetafileToSvg(damaged);
  MetafileToSvg(wmf.left(40));
  // Found by fuzzing: libwmf asks for 2.2 GB for this 123-byte file.
  EXPECT_TRUE(MetafileToSvg(Fixture("wmf-hostile.wmf")).isEmpty());
}

} // namespace
