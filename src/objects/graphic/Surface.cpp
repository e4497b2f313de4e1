#include "objects/graphic/Surface.h"

#include "report/BaseReport.h"

#include "design/PenBrush.h"
#include "document/GraphicData.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <vector>

namespace {

// Beyond this many tiles an area is filled with one pattern brush of the tile instead of tile
// by tile: a tiny texture on a huge object must not draw millions of pictures.
constexpr qint64 MaxTiles = 4096;
// The largest bitmap made for tiling (a tile at device resolution, a composite page).
constexpr qint64 MaxTilePixels = qint64(1) << 24;

qint64 TileCount(qint64 w, qint64 h, int tw, int th) {
  return ((w + tw - 1) / tw + 1) * ((h + th - 1) / th + 1);
}

// The bitmap at the tile size, for a pattern brush; null when too large.
QImage ScaledTile(const QImage& bitmap, QSize tile) {
  if (qint64(tile.width()) * tile.height() > MaxTilePixels) return {};
  if (tile == bitmap.size()) return bitmap;
  return bitmap.scaled(tile, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Longest gradient strip printed as one picture (over 100 inches at 600 dpi); beyond it the
// bands are filled one by one.
constexpr int MaxStripLength = 1 << 16;

// The printed gradient's bands as one row (or column) of pixels, band i over
// [MulDiv(i, length, 256), MulDiv(i + 1, length, 256)). The strips of the last few gradients
// are kept, so that each label of a sheet draws the very same picture: a PDF document embeds it
// once.
const QImage& GradientStrip(const TGradientEnds& ends, bool horizontal, int length) {
  struct TEntry {
    qint32 A, B;
    bool Horizontal;
    int Length;
    QImage Strip;
  };
  static std::vector<TEntry> cache;
  for (TEntry& e : cache)
    if (e.A == ends.A && e.B == ends.B && e.Horizontal == horizontal && e.Length == length)
      return e.Strip;
  QImage strip(horizontal ? length : 1, horizontal ? 1 : length, QImage::Format_RGB32);
  QRgb* pixels = reinterpret_cast<QRgb*>(strip.bits()); // one row or one column: contiguous
  for (int i = 0; i < 256; ++i) {
    const QRgb rgb = ColorFromValue(GradientBandColor(i, ends)).rgb();
    std::fill(pixels + MulDiv(i, length, 256), pixels + MulDiv(i + 1, length, 256), rgb);
  }
  constexpr size_t Kept = 16;
  if (cache.size() == Kept) cache.erase(cache.begin());
  cache.push_back({ends.A, ends.B, horizontal, length, strip});
  return cache.back().Strip;
}

// Draws a picture stretched into a device rectangle, stored without loss: a PDF would keep it
// as JPEG otherwise, and bands and tiles must keep their exact colours.
void DrawLossless(TBaseReport& report, const QRect& device, const QImage& image) {
  report.StretchDraw(device, QRectF(image.rect()), [&image](QPainter& p) {
    p.setRenderHint(QPainter::LosslessImageRendering);
    p.drawImage(QRectF(image.rect()), image);
  });
}

int Channel(qint32 c, int shift) {
  return (c >> shift) & 0xFF;
}

qint32 Resolved(qint32 c) {
  return ValueFromColor(ColorFromValue(c)); // system colours resolve to their values
}

} // namespace

// ---- Gradient

TGradientEnds GradientEnds(TFillDirection direction, qint32 fromColor, qint32 toColor) {
  fromColor = Resolved(fromColor);
  toColor = Resolved(toColor);
  using enum TFillDirection;
  if (direction == gdUp || direction == gdLeft) return {toColor, fromColor};
  return {fromColor, toColor};
}

qint32 GradientBandColor(int band, const TGradientEnds& ends) {
  qint32 c = 0;
  for (int shift : {0, 8, 16}) {
    const int a = Channel(ends.A, shift), b = Channel(ends.B, shift);
    c |= qint32(a + MulDiv(band, b - a, 255)) << shift;
  }
  return c;
}

QSize GradientBitmapSize(int w, int h, TFillDirection direction) {
  if (w < 1 || h < 1) return {};
  // A huge object keeps only the strip across its bands.
  if (qint64(w) * h > MaxGradientBitmapPixels) (Horizontal(direction) ? h : w) = 1;
  return {w, h};
}

QImage BuildGradientBitmap(int w, int h, qint32 fromColor, qint32 toColor,
                           TFillDirection direction) {
  const QSize size = GradientBitmapSize(w, h, direction);
  if (size.isEmpty()) return {};
  const bool horizontal = Horizontal(direction);
  w = size.width();
  h = size.height();
  QImage image(w, h, QImage::Format_RGB32);
  if (image.isNull()) return {};
  const TGradientEnds ends = GradientEnds(direction, fromColor, toColor);
  const int length = horizontal ? w : h;
  for (int i = 0; i < 256; ++i) {
    const int first = MulDiv(i, length, 256), last = MulDiv(i + 1, length, 256);
    if (last <= first) continue; // bands of zero width draw nothing
    const QColor color = ColorFromValue(GradientBandColor(i, ends));
    const QRgb rgb = color.rgb();
    if (horizontal) {
      for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line + first, line + last, rgb);
      }
    } else {
      for (int y = first; y < last; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + w, rgb);
      }
    }
  }
  return image;
}

// ---- Screen

QSize TileSize(const QImage& bitmap, float scale, bool zoomedTexture) {
  if (!zoomedTexture || scale == 1.0f) return bitmap.size();
  // A texture narrower than 1 / scale pixels still tiles in one-pixel tiles.
  return {qMax(1, int(bitmap.width() * double(scale))),
          qMax(1, int(bitmap.height() * double(scale)))};
}

void TileBitmap(QPainter& p, const QImage& bitmap, int w, int h, QSize tile) {
  if (bitmap.width() < 1 || bitmap.height() < 1 || w < 1 || h < 1) return;
  const int tw = qMax(1, tile.width()), th = qMax(1, tile.height());
  if (TileCount(w, h, tw, th) > MaxTiles) {
    const QImage pattern = ScaledTile(bitmap, {tw, th});
    if (!pattern.isNull()) p.fillRect(QRect(0, 0, w, h), QBrush(pattern));
    return;
  }
  for (int y = 0; y < h; y += th)
    for (int x = 0; x < w; x += tw)
      p.drawImage(QRect(x, y, tw, th), bitmap);
}

void PaintSurface(QPainter& p, TSurfaceType type, const QImage& solidBitmap, const QImage& texture,
                  const QImage& gradientBitmap, int w, int h, float scale) {
  using enum TSurfaceType;
  switch (type) {
  case stBrushPattern:
    TileBitmap(p, solidBitmap, w, h, solidBitmap.size());
    break;
  case stBrushImage:
    TileBitmap(p, texture, w, h, TileSize(texture, scale, true));
    break;
  case stGradientFill:
    // Object-sized, so one tile (a strip for a huge object, stretched alike).
    if (!gradientBitmap.isNull() && w > 0 && h > 0) p.drawImage(QRect(0, 0, w, h), gradientBitmap);
    break;
  case stBrushTransparent:
    break;
  }
}

// ---- Shadow geometry

TSurfaceRects ComputeRects(int w, int h, int outlineWidth, int shadowDepth, float scale,
                           TShadowOrient orient, bool diamond) {
  // Widths and depths from a file can be anything: far beyond any object, the arithmetic
  // stays within int.
  constexpr int Limit = 1 << 24;
  const int ow = qBound(-Limit, outlineWidth, Limit), hw = ow / 2;
  const int W = w - ow + 1, H = h - ow + 1;
  const int depth = qBound(-Limit, shadowDepth, Limit);
  const int s = scale == 1.0f ? depth : int(depth * double(scale));
  using enum TShadowOrient;
  if (diamond && orient != soNone) {
    if (orient == soLowerRight || orient == soUpperRight)
      return {{hw, hw, W - s, H}, {hw + s, hw, W, H}};
    return {{hw + s, hw, W, H}, {hw, hw, W - s, H}};
  }
  switch (orient) {
  case soLowerRight:
    return {{hw, hw, W - s, H - s}, {hw + s, hw + s, W, H}};
  case soUpperRight:
    return {{hw, hw + s, W - s, H}, {hw + s, hw, W, H - s}};
  case soUpperLeft:
    return {{hw + s, hw + s, W, H}, {hw, hw, W - s, H - s}};
  case soLowerLeft:
    return {{hw + s, hw, W, H - s}, {hw, hw + s, W - s, H}};
  case soNone:
    break;
  }
  return {{hw, hw, W, H}, {}};
}

// ---- Printing

TPrintPlacement TPrintPlacement::Start(TBaseReport& report, double x, double y) {
  TPrintPlacement p;
  const double ppi = ScreenPixelsPerInch();
  p.Report = &report;
  p.XRatio = float(report.XDpi() / ppi);
  p.YRatio = float(report.YDpi() / ppi);
  p.OriginX = int(report.PrintableLeft() * report.XDpi());
  p.OriginY = int(report.PrintableTop() * report.YDpi());
  p.DevX = int(report.XDpi() * x);
  p.DevY = int(report.YDpi() * y);
  p.InchX = float(x);
  p.InchY = float(y);
  const int depth = ScreenColorDepth();
  p.ScreenColours = depth > 0 ? qint64(1) << qMin(depth, 62) : 256;
  return p;
}

QPointF TPrintPlacement::InchPoint(int left, int top, double x, double y) const {
  const float ppi = float(ScreenPixelsPerInch());
  return {double(InchX + float(x + left) / ppi), double(InchY + float(y + top) / ppi)};
}

QPoint TPrintPlacement::DevicePoint(int left, int top, int x, int y) const {
  return {int((qint64(left) + x) * double(XRatio)) + DevX - OriginX,
          int((qint64(top) + y) * double(YRatio)) + DevY - OriginY};
}

TLTRB TPrintPlacement::DeviceRect(const QRect& bounds) const {
  TLTRB r;
  r.Left = int(bounds.x() * double(XRatio)) + DevX;
  r.Top = int(bounds.y() * double(YRatio)) + DevY;
  r.Right = r.Left + RoundHalfEven(bounds.width() * double(XRatio));
  r.Bottom = r.Top + RoundHalfEven(bounds.height() * double(YRatio));
  return r;
}

void PrintGradient(const TPrintPlacement& pl, const TLTRB& d, qint32 fromColor, qint32 toColor,
                   TFillDirection direction) {
  TBaseReport& report = *pl.Report;
  const int wg = d.Right - d.Left + 1;
  const int hg = d.Bottom - d.Top + 1 + int(report.YDpi() * 0.25);
  if (wg < 1 || hg < 1) return;
  report.SetPen(Qt::black, Qt::SolidLine, -1, TPenMode::pmCopy);
  const TGradientEnds ends = GradientEnds(direction, fromColor, toColor);
  const bool horizontal = Horizontal(direction);
  const int dx = d.Left - pl.OriginX, dy = d.Top - pl.OriginY;
  const int length = horizontal ? wg : hg;
  if (length <= MaxStripLength) {
    // The bands as a strip one device pixel per pixel across them: one picture per gradient,
    // shared by every label that prints it. A rectangle per band costs a sheet of labels about
    // fifteen times the time and ten times the bytes of its text.
    const QImage& strip = GradientStrip(ends, horizontal, length);
    DrawLossless(report, QRect(dx, dy, wg, hg), strip);
    return;
  }
  for (int i = 0; i < 256; ++i) {
    QRect band;
    if (horizontal) {
      const int x1 = MulDiv(i, wg, 256), x2 = MulDiv(i + 1, wg, 256);
      band = QRect(x1, 0, x2 - x1, hg);
    } else {
      const int y1 = MulDiv(i, hg, 256), y2 = MulDiv(i + 1, hg, 256);
      band = QRect(0, y1, wg, y2 - y1);
    }
    if (band.isEmpty()) continue;
    report.SetBrush(ColorFromValue(GradientBandColor(i, ends)), Qt::SolidPattern);
    report.FillRect(band.translated(dx, dy));
  }
}

void PrintTiles(const TPrintPlacement& pl, const TLTRB& d, const QImage& bitmap, bool composite) {
  if (bitmap.width() < 1 || bitmap.height() < 1) return;
  TBaseReport& report = *pl.Report;
  const double hres = report.XDpi(), vres = report.YDpi();
  // A tile that rounds to nothing at a coarse resolution still advances.
  const int tw = qMax(1, RoundHalfEven(bitmap.width() * double(pl.XRatio)));
  const int th = qMax(1, RoundHalfEven(bitmap.height() * double(pl.YRatio)));
  const int w = d.Right - d.Left, h = d.Bottom - d.Top;
  if (w < 0 || h < 0) return;
  if (TileCount(w, h, tw, th) > MaxTiles) {
    // Too many tiles for one by one: a pattern brush of the tile over the rectangle.
    const QImage pattern = ScaledTile(bitmap, {tw, th});
    if (pattern.isNull() || w < 1 || h < 1) return;
    const QRect target(d.Left - pl.OriginX, d.Top - pl.OriginY, w, h);
    report.StretchDraw(target, QRectF(0, 0, w, h),
                       [&](QPainter& p) { p.fillRect(QRect(0, 0, w, h), QBrush(pattern)); });
    return;
  }
  if (composite && qint64(w + 1) * (h + 1) <= MaxTilePixels) {
    QImage page(w + 1, h + 1, QImage::Format_RGB32);
    if (!page.isNull()) {
      page.fill(Qt::white);
      {
        QPainter p(&page);
        for (int y = 0; y < h + th; y += th)
          for (int x = 0; x < w + tw; x += tw)
            p.drawImage(QRect(x, y, tw, th), bitmap);
      }
      DrawLossless(report,
                   report.DeviceRect(d.Left / hres, d.Top / vres, d.Right / hres, d.Bottom / vres),
                   page);
      return;
    }
  }
  // Each tile in its inch rectangle; the 0.01-inch overlap hides seams between neighbours.
  // The loops run one tile past the rectangle; a tile that starts beyond it lies wholly
  // outside the clip and is left out.
  std::vector<QRect> tiles;
  QRect area;
  for (int y = 0; y < h + th && y < qMax(h, 1); y += th)
    for (int x = 0; x < w + tw && x < qMax(w, 1); x += tw) {
      const double x1 = (d.Left + x) / hres, y1 = (d.Top + y) / vres;
      tiles.push_back(report.DeviceRect(x1, y1, x1 + tw / hres + 0.01, y1 + th / vres + 0.01));
      area |= tiles.back();
    }
  // All tiles in one drawing on the device's own pixels.
  report.StretchDraw(area, QRectF(area), [&](QPainter& p) {
    p.setRenderHint(QPainter::LosslessImageRendering);
    for (const QRect& tile : tiles)
      if (!tile.isEmpty()) p.drawImage(QRectF(tile), bitmap);
  });
}

// ---- Texture bitmap

void TSurfaceBitmap::SetImage(const QImage& image) {
  FImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  FBmp.clear();
}

void TSurfaceBitmap::Clear() {
  FImage = QImage();
  FBmp.clear();
}

bool TSurfaceBitmap::LoadBmp(const QByteArray& bmpFile) {
  Clear();
  QBuffer buffer;
  buffer.setData(bmpFile);
  QImageReader reader(&buffer, "BMP");
  QImage image = reader.read();
  if (image.isNull()) return false;
  FImage = image.convertToFormat(QImage::Format_RGB32);
  FBmp = bmpFile;
  return true;
}

QByteArray TSurfaceBitmap::StreamData() const {
  if (Empty()) return {};
  QByteArray bmp = FBmp;
  if (bmp.isEmpty()) {
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "BMP").write(FImage.convertToFormat(QImage::Format_RGB888));
  }
  return BitmapData(bmp);
}

void TSurfaceBitmap::ReadStreamData(const QByteArray& data) {
  try {
    LoadBmp(BitmapFile(data));
  } catch (const EQXError&) {
    Clear(); // a texture that does not decode is no texture; the file still opens
  }
}
