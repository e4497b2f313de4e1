/*
 * Checks the length-prefixed graphic payloads and their readers. PictureData puts a one-byte
 * length before the class name. BitmapData puts a four-byte length before the bytes, and
 * MetafileData a four-byte length that also counts itself. The Split and File readers strip these
 * prefixes, or throw EReadError when a length does not fit.
 */
#include "document/GraphicData.h"
#include "document/Published.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphicDataTest, PayloadsHaveTheirPrefixes) {
  EXPECT_EQ(PictureData("TBitmap", "xy"), QByteArray("\x07TBitmapxy"));
  // A 70-character class name is cut, so the prefixed result is 64 bytes.
  EXPECT_EQ(PictureData(QString(70, 'T'), "").size(), 64);
  EXPECT_EQ(BitmapData("BM12"), QByteArray("\x04\0\0\0BM12", 8));
  EXPECT_EQ(MetafileData("EMF"), QByteArray("\x07\0\0\0EMF", 7));

  const TPictureData p = SplitPictureData(PictureData("TMetafile", MetafileData("EMF")));
  EXPECT_EQ(p.GraphicClass, "TMetafile");
  EXPECT_EQ(MetafileFile(p.GraphicData), "EMF");
  EXPECT_EQ(BitmapFile(BitmapData("BM12")), "BM12");
}

TEST(GraphicDataTest, DamagedPayloadsAreRejected) {
  // The last block declares a name length of 64 and carries all 64 bytes, yet it is still
  // rejected.
  const QByteArray bad[] = {QByteArray(), QByteArray("\x05TBit"),
                            QByteArray("\x40") + QByteArray(64, 'T')};
  for (const QByteArray& b : bad)
    EXPECT_THROW(SplitPictureData(b), EReadError) << b.toHex().constData();
  EXPECT_THROW(BitmapFile(QByteArray("\x09\0\0\0BM", 6)), EReadError);
  EXPECT_THROW(BitmapFile(QByteArray("\xff\xff\xff\xff", 4)), EReadError);
  EXPECT_THROW(MetafileFile(QByteArray("\x03\0\0\0", 4)), EReadError);
  EXPECT_THROW(MetafileFile(QByteArray("\x09\0\0\0EMF", 7)), EReadError);
}

} // namespace
