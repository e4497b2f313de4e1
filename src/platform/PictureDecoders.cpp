/*
 * Turns raster picture bytes into QImage values. A file name's extension gives a numeric format
 * key, and DecodeRasterPicture sends each key to the hand-written PCX or TGA decoder or to Qt's
 * image readers. Every path checks the picture's dimensions with PictureSizeAllowed before
 * allocating. The PCX and TGA decoders also require the file to be long enough to fill the
 * picture, so a small file cannot demand a large buffer. TBytes gives those two decoders bounds
 * checks and little-endian reads over the raw data, and NewImage makes their output; any failure
 * yields a null QImage.
 */
#include "platform/PictureDecoders.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <array>

// Both sides are limited and so is their product. The product is computed in qint64, so two sides
// of 16384 give 268435456, which exceeds MaxPicturePixels and is refused rather than overflowing.
bool PictureSizeAllowed(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
         width * height <= MaxPicturePixels;
}

// Only the name part is searched, so a dot in a folder name does not count. Upper-casing makes the
// match case-insensitive: "scan.tga" gives "TGA", the seventh entry, so 7, and "README" with no
// dot gives 0.
int PictureFormatKey(const QString& fileName) {
  const QString name = QFileInfo(fileName).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return 0;
  const QString ext = name.mid(dot + 1).toUpper();
  static const std::array<const char*, 8> Keys{"JPG", "GIF", "JIF", "BMP",
                                               "DIB", "RLE", "TGA", "PCX"};
  // The key is the position in Keys plus one, which leaves 0 for unknown extensions.
  for (size_t i = 0; i < Keys.size(); ++i)
    if (ext == QLatin1String(Keys[i])) return int(i) + 1;
  return 0;
}

namespace {

// Bounds-checked little-endian reading of a byte array.
class TBytes {
public:
  explicit TBytes(const QByteArray& data)
      : P(reinterpret_cast<const uchar*>(data.constData())), N(data.size()) {}
  qsizetype Size() const { return N; }
  // Has is the only check. U8, U16 and At read without one, so a caller must call Has for every
  // offset before reading it.
  bool Has(qsizetype at, qsizetype count) const { return at >= 0 && count >= 0 && at + count <= N; }
  uchar U8(qsizetype at) const { return P[at]; }
  // Little-endian: the bytes 0x34 0x12 give 0x1234.
  int U16(qsizetype at) const { return P[at] | (P[at + 1] << 8); }
  const uchar* At(qsizetype at) const { return P + at; }

private:
  const uchar* P;
  qsizetype N;
};

// The size is checked before any memory is asked for. ARGB32 is used only when the caller wants
// alpha, otherwise RGB32.
QImage NewImage(int width, int height, bool alpha) {
  if (!PictureSizeAllowed(width, height)) return {};
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return image; // null when the memory is not there
}

// PCX --------------------------------------------------------------------

QImage Pcx(const QByteArray& data) {
  const TBytes b(data);
  // The header is 128 bytes. Byte 0 must be 0x0A, and byte 2 is the encoding, 0 for plain or 1 for
  // run-length, so anything above 1 is refused.
  if (!b.Has(0, 128) || b.U8(0) != 0x0A || b.U8(2) > 1) return {};
  // Bits per pixel are at byte 3, planes at byte 65, and bytes per plane line at bytes 66-67.
  const int bpp = b.U8(3), planes = b.U8(65), bytesPerLine = b.U16(66);
  const int xmin = b.U16(4), ymin = b.U16(6), xmax = b.U16(8), ymax = b.U16(10);
  if (xmax < xmin || ymax < ymin) return {};
  // The bounds are inclusive: xmin 0 and xmax 639 give width 640.
  const int width = xmax - xmin + 1, height = ymax - ymin + 1;
  // Two layouts are accepted. RGB is 8 bits in three or four planes. Indexed is either packed
  // indices in one plane, or one bit per plane over two to four planes.
  const bool rgb = bpp == 8 && (planes == 3 || planes == 4);
  const bool indexed = (planes == 1 && (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8)) ||
                       (bpp == 1 && planes >= 2 && planes <= 4);
  if (!rgb && !indexed) return {};
  // These are the bytes one plane line needs: width 640 at 1 bit gives (640+7)/8 = 80.
  const qint64 needed = (qint64(width) * bpp + 7) / 8;
  // Lines hold the pixels plus a little padding, no more.
  if (bytesPerLine < needed || bytesPerLine > needed + 16) return {};
  if (!PictureSizeAllowed(width, height)) return {};
  // The data must be able to fill the picture (a run gives at most 63
  // bytes), so memory grows only with the file.
  const qint64 lineBytes = qint64(planes) * bytesPerLine;
  const qint64 body = b.Size() - 128;
  // With RLE one body byte can expand to at most 63 output bytes, while plain data needs one body
  // byte per output byte. For example, 3 planes of 100 bytes for 200 lines need 60000 bytes, so
  // the RLE body must be at least 953 bytes (952 * 63 = 59976).
  if (b.U8(2) == 1 ? body * 63 < lineBytes * height : body < lineBytes * height) return {};
  // Alpha is used only for four-plane RGB, whose fourth plane is read as alpha.
  QImage image = NewImage(width, height, rgb && planes == 4);
  if (image.isNull()) return {};

  // The whole pixel stream; runs may cross scan lines.
  QByteArray pixels(lineBytes * height, '\0');
  auto* out = reinterpret_cast<uchar*>(pixels.data());
  const qint64 total = pixels.size();
  qsizetype at = 128;
  // A byte with its top two bits set is a count in its low six bits, followed by the value byte;
  // any other byte is one literal. So C3 FF writes three 0xFF bytes.
  if (b.U8(2) == 1) {
    qint64 n = 0;
    while (n < total) {
      if (!b.Has(at, 1)) return {};
      uchar c = b.U8(at++);
      qint64 run = 1;
      if ((c & 0xC0) == 0xC0) {
        // A count byte of 0xC0 gives run 0 and writes nothing, but it still consumes its value
        // byte.
        run = c & 0x3F;
        if (!b.Has(at, 1)) return {};
        c = b.U8(at++);
      }
      // Clamping keeps the last run inside the buffer. Stream bytes beyond the picture are
      // ignored.
      run = qMin(run, total - n);
      memset(out + n, c, size_t(run));
      n += run;
    }
  } else {
    if (!b.Has(at, total)) return {};
    memcpy(out, b.At(at), size_t(total));
  }

  // Unused entries stay black. With 256 entries, any index of up to 8 bits is in range, and the
  // accepted layouts never exceed 8 index bits.
  QList<QRgb> palette(256, qRgb(0, 0, 0));
  if (indexed) {
    const int colors = 1 << (bpp * planes);
    if (bpp == 8) {
      // An 8-bit palette fills the last 769 bytes: a 0x0C marker, then 256 RGB triples. It counts
      // only if it starts after the header; otherwise the indices are shown as greys.
      const qsizetype p = b.Size() - 769;
      if (p >= 128 && b.U8(p) == 0x0C) {
        for (int i = 0; i < 256; ++i)
          palette[i] = qRgb(b.U8(p + 1 + 3 * i), b.U8(p + 2 + 3 * i), b.U8(p + 3 + 3 * i));
      } else {
        for (int i = 0; i < 256; ++i)
          palette[i] = qRgb(i, i, i);
      }
    } else {
      // Fewer than 8 bits per pixel take the 16-entry palette in the header, at bytes 16 to 63.
      for (int i = 0; i < 16; ++i)
        palette[i] = qRgb(b.U8(16 + 3 * i), b.U8(17 + 3 * i), b.U8(18 + 3 * i));
      // Monochrome files often leave the header palette empty.
      if (colors == 2 && (palette[0] & 0xFFFFFF) == 0 && (palette[1] & 0xFFFFFF) == 0)
        palette[1] = qRgb(255, 255, 255);
    }
  }

  // In the stream, each scan line holds its planes one after another, each bytesPerLine long.
  for (int y = 0; y < height; ++y) {
    const uchar* line = out + y * lineBytes;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (rgb) {
        // For RGB, red, green, blue and any alpha come from the same column in successive planes.
        const int r = line[x], g = line[bytesPerLine + x], bl = line[2 * bytesPerLine + x];
        const int a = planes == 4 ? line[3 * bytesPerLine + x] : 255;
        dst[x] = qRgba(r, g, bl, a);
      } else if (planes == 1) {
        const int bit = x * bpp;
        // Packed pixels start at the most significant bit. At 2 bpp, x 5 is bit 10: byte 1,
        // shifted right by 8-2-2 = 4, masked with 3.
        const int v = (line[bit >> 3] >> (8 - bpp - (bit & 7))) & ((1 << bpp) - 1);
        dst[x] = palette[v];
      } else {
        int v = 0;
        // In planar data, bit x of plane p supplies bit p of the index, with plane 0 as the lowest
        // bit.
        for (int p = 0; p < planes; ++p)
          v |= ((line[p * bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1) << p;
        dst[x] = palette[v];
      }
    }
  }
  return image;
}

// TGA --------------------------------------------------------------------

QRgb Tga16(int v) {
  // Each 5-bit channel is widened to 8 bits by repeating its top bits: 31 becomes 255 and 16
  // becomes 132.
  const auto five = [](int c) { return (c << 3) | (c >> 2); };
  // Red is bits 10-14, green bits 5-9 and blue bits 0-4. Bit 15 is ignored, so the colour is
  // opaque.
  return qRgb(five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31));
}

QImage Tga(const QByteArray& data) {
  const TBytes b(data);
  if (!b.Has(0, 18)) return {};
  const int idLength = b.U8(0), mapType = b.U8(1), type = b.U8(2);
  const int mapFirst = b.U16(3), mapLength = b.U16(5), mapBits = b.U8(7);
  const int width = b.U16(12), height = b.U16(14), depth = b.U8(16), desc = b.U8(17);
  // Bit 8 of the type marks run-length data, and base is the layout: 1 colour-mapped, 2 true
  // colour, 3 grey. Types 9, 10 and 11 map to 1, 2 and 3.
  const int base = type & ~8;
  if (type > 11 || base < 1 || base > 3) return {};
  if (mapType > 1) return {};
  if (base == 1 && (mapType != 1 || (depth != 8 && depth != 16))) return {};
  if (base == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return {};
  if (base == 3 && depth != 8 && depth != 16) return {};

  // Map and pixel data start after the 18-byte header and the image ID.
  qsizetype at = 18 + idLength;
  QList<QRgb> map;
  if (mapType == 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return {};
    // The entry size in bytes: 15 and 16 bits take 2, 24 bits take 3, 32 bits take 4.
    const int entry = (mapBits + 7) / 8;
    if (!b.Has(at, qsizetype(mapLength) * entry)) return {};
    map.reserve(mapLength);
    for (int i = 0; i < mapLength; ++i, at += entry) {
      // Colour-map entries are stored blue, green, red, then alpha.
      if (entry == 2)
        map << Tga16(b.U16(at));
      else
        map << qRgba(b.U8(at + 2), b.U8(at + 1), b.U8(at), entry == 4 ? b.U8(at + 3) : 255);
    }
  }

  // Alpha is used only when the descriptor's low four bits are non-zero and the pixels can carry
  // it: 32-bit pixels, 16-bit grey with its second byte, or a map of 32-bit entries.
  const bool alpha = (desc & 0x0F) > 0 &&
                     (depth == 32 || (base == 3 && depth == 16) || (base == 1 && mapBits == 32));
  // The data must be able to fill the picture (a packet gives at most 128
  // pixels), so memory grows only with the file.
  if (!PictureSizeAllowed(width, height)) return {};
  const qint64 body = b.Size() - at;
  const qint64 pixels = qint64(width) * height;
  // An RLE packet yields at most 128 pixels, at least one body byte each, while plain data needs
  // pixelBytes per pixel. So a 100 by 100 RLE picture needs at least 79 body bytes.
  if ((type & 8) ? body * 128 < pixels : body < pixels * ((depth + 7) / 8)) return {};
  QImage image = NewImage(width, height, alpha);
  if (image.isNull()) return {};

  const int pixelBytes = (depth + 7) / 8;
  const auto colour = [&](const uchar* p, QRgb& out) {
    switch (base) {
    case 1: {
      // Indices are offset by the first map entry. An index outside the map fails the whole
      // picture.
      const int index = (pixelBytes == 1 ? p[0] : (p[0] | (p[1] << 8))) - mapFirst;
      if (index < 0 || index >= map.size()) return false;
      out = map[index];
      return true;
    }
    case 3:
      // 16-bit grey uses its second byte as alpha.
      out = qRgba(p[0], p[0], p[0], pixelBytes == 2 ? p[1] : 255);
      return true;
    default:
      if (pixelBytes == 2)
        out = Tga16(p[0] | (p[1] << 8));
      else
        out = qRgba(p[2], p[1], p[0], pixelBytes == 4 ? p[3] : 255);
      return true;
    }
  };

  // Rows run bottom-up unless descriptor bit 5 puts row 0 at the top. Bit 4 puts column 0 on the
  // right.
  const bool topDown = desc & 0x20, rightToLeft = desc & 0x10;
  const qint64 total = qint64(width) * height;
  // Places the n-th pixel in file order. Without alpha, the top byte is forced to 0xFF.
  const auto put = [&](qint64 n, QRgb c) {
    const int row = int(n / width), col = int(n % width);
    const int y = topDown ? row : height - 1 - row;
    const int x = rightToLeft ? width - 1 - col : col;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = alpha ? c : (c | 0xFF000000u);
  };
  qint64 n = 0;
  if (type & 8) {
    while (n < total) {
      if (!b.Has(at, 1)) return {};
      // A packet byte holds count minus one in its low seven bits. With the top bit set, one pixel
      // follows for the whole run; otherwise count raw pixels follow. So 0x83 repeats one pixel
      // four times.
      const int packet = b.U8(at++);
      // Clamping stops a packet from writing past the last pixel.
      const qint64 count = qMin<qint64>((packet & 0x7F) + 1, total - n);
      if (packet & 0x80) {
        QRgb c = 0;
        if (!b.Has(at, pixelBytes) || !colour(b.At(at), c)) return {};
        at += pixelBytes;
        for (qint64 i = 0; i < count; ++i)
          put(n++, c);
      } else {
        if (!b.Has(at, count * pixelBytes)) return {};
        for (qint64 i = 0; i < count; ++i, at += pixelBytes) {
          QRgb c = 0;
          if (!colour(b.At(at), c)) return {};
          put(n++, c);
        }
      }
    }
  } else {
    if (!b.Has(at, total * pixelBytes)) return {};
    for (; n < total; ++n, at += pixelBytes) {
      QRgb c = 0;
      if (!colour(b.At(at), c)) return {};
      put(n, c);
    }
  }
  return image;
}

} // namespace

QImage DecodePcx(const QByteArray& data) {
  return Pcx(data);
}

QImage DecodeTga(const QByteArray& data) {
  return Tga(data);
}

QImage DecodeWithQt(const QByteArray& data, const QByteArray& format) {
  QByteArray bytes = data; // shared, not copied
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // With no format named, Qt chooses from the bytes; a named format is forced.
  reader.setDecideFormatFromContent(format.isEmpty());
  // Orientation metadata is not applied, so the image keeps its stored orientation.
  reader.setAutoTransform(false);
  // Qt's GIF reader fills the whole logical screen, which its header names
  // before Qt reports any size.
  if (data.startsWith("GIF8") && data.size() >= 10) {
    const TBytes b(data);
    // The logical screen's width and height are at bytes 6 and 8. Zero counts as 1, so only a
    // screen that is too large is refused.
    if (!PictureSizeAllowed(qMax(1, b.U16(6)), qMax(1, b.U16(8)))) return {};
  }
  const QSize size = reader.size();
  // The size is invalid when the reader cannot tell it before decoding. In that case only the
  // decoded image is checked.
  if (size.isValid() && !PictureSizeAllowed(size.width(), size.height())) return {};
  QImage image = reader.read();
  if (image.isNull() || !PictureSizeAllowed(image.width(), image.height())) return {};
  return image;
}

// Keys 7 and 8 are those PictureFormatKey gives to TGA and PCX.
QImage DecodeRasterPicture(const QByteArray& data, int formatKey) {
  switch (formatKey) {
  case 7:
    return DecodeTga(data);
  case 8:
    return DecodePcx(data);
  case 5: {
    // A DIB may be a whole BMP file or the bitmap without its file header.
    QImage image = DecodeWithQt(data, "bmp");
    return image.isNull() ? DecodeWithQt(data, "dib") : image;
  }
  // Every other key, 0 included, tries Qt's content detection first and then the icon reader.
  default: {
    // Qt's icon reader is not chosen by content.
    QImage image = DecodeWithQt(data);
    return image.isNull() ? DecodeWithQt(data, "ico") : image;
  }
  }
}
