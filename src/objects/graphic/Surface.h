#pragma once

// Surface fills of the effect objects: gradients, tiled textures and solid fills on screen and
// on the printed page, the texture bitmap they store, and the drop-shadow geometry.
//
// Every operation here paints the whole object rectangle; the caller confines it to its figure
// or text outline with a clip.

#include "platform/EnumInfo.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QtGlobal>

class QPainter;
class TBaseReport;

enum class TSurfaceType { stBrushTransparent, stBrushPattern, stBrushImage, stGradientFill };
template <> struct TEnumInfo<TSurfaceType> {
  static constexpr std::array Names{"stBrushTransparent", "stBrushPattern", "stBrushImage",
                                    "stGradientFill"};
};
enum class TFillDirection { gdUp, gdDown, gdLeft, gdRight };
template <> struct TEnumInfo<TFillDirection> {
  static constexpr std::array Names{"gdUp", "gdDown", "gdLeft", "gdRight"};
};
enum class TShadowOrient { soNone, soLowerRight, soUpperRight, soUpperLeft, soLowerLeft };
template <> struct TEnumInfo<TShadowOrient> {
  static constexpr std::array Names{"soNone", "soLowerRight", "soUpperRight", "soUpperLeft",
                                    "soLowerLeft"};
};

// A rectangle by its edges; right and bottom are exclusive for fills.
struct TLTRB {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TLTRB&) const = default;
};

// ---- Gradient

// Colour values of the first (A) and last (B) band for a direction.
struct TGradientEnds {
  qint32 A = 0, B = 0;
};
TGradientEnds GradientEnds(TFillDirection direction, qint32 fromColor, qint32 toColor);
// The colour of band i (0 to 255) from A to B, per channel A + MulDiv(i, B - A, 255).
qint32 GradientBandColor(int band, const TGradientEnds& ends);
// True for the directions whose bands run left to right.
inline bool Horizontal(TFillDirection d) {
  return d == TFillDirection::gdLeft || d == TFillDirection::gdRight;
}

// Objects larger than this many pixels keep their gradient as a strip one pixel thick across
// the bands instead of a full bitmap; drawn stretched over the object it paints the same.
constexpr qint64 MaxGradientBitmapPixels = qint64(1) << 22;
// The size of the gradient bitmap of a w by h object: its own, or the strip's.
QSize GradientBitmapSize(int w, int h, TFillDirection direction);
// The gradient of a w by h object in 256 bands (a null image when w or h is below 1).
QImage BuildGradientBitmap(int w, int h, qint32 fromColor, qint32 toColor,
                           TFillDirection direction);

// ---- Screen

// The tile size of a bitmap: its own size, or for a zoomed texture (the stBrushImage surface
// at a scale other than 1) trunc(size x scale), at least one pixel.
QSize TileSize(const QImage& bitmap, float scale, bool zoomedTexture);
// Paints the bitmap in tiles of the given size from (0, 0) over the w by h area; nothing for
// an empty bitmap.
void TileBitmap(QPainter& painter, const QImage& bitmap, int w, int h, QSize tile);
// The surface of a w by h object: the solid bitmap, the texture (tiled with the zoom rule) or
// the gradient (stretched over the object, one tile), or nothing.
void PaintSurface(QPainter& painter, TSurfaceType type, const QImage& solidBitmap,
                  const QImage& texture, const QImage& gradientBitmap, int w, int h, float scale);

// ---- Shadow geometry

struct TSurfaceRects {
  TLTRB Shape;
  TLTRB Shadow; // all zero when there is no shadow
};
// The shape and shadow rectangles of a w by h object with the given outline width and shadow
// depth (scaled by a zoom other than 1); a diamond's shadow is offset sideways only.
TSurfaceRects ComputeRects(int w, int h, int outlineWidth, int shadowDepth, float scale,
                           TShadowOrient orient, bool diamond);

// ---- Printing

// Resolution ratios, printable origin and label offset of one PrintTo.
struct TPrintPlacement {
  TBaseReport* Report = nullptr;
  float XRatio = 1, YRatio = 1; // device pixels per inch / screen pixels per inch
  int OriginX = 0, OriginY = 0; // device position of the printable area
  int DevX = 0, DevY = 0;       // device position of the label
  float InchX = 0, InchY = 0;   // the label position in inches
  qint64 ScreenColours = 256;

  // The placement for a label at (x, y) inches on the report.
  static TPrintPlacement Start(TBaseReport& report, double x, double y);
  // An object point (x, y) of an object at (left, top) in inches, in single precision.
  QPointF InchPoint(int left, int top, double x, double y) const;
  // An object point as a device point of the report (origin at the printable area).
  QPoint DevicePoint(int left, int top, int x, int y) const;
  // The object's rectangle in device pixels from the page corner.
  TLTRB DeviceRect(const QRect& bounds) const;
  // Tiles go through one page-sized bitmap: a preview on a screen of at most 256 colours.
  bool Composite(bool previewMode) const { return previewMode && ScreenColours <= 256; }
};

// The gradient in 256 bands over the device rectangle and a quarter inch below it.
void PrintGradient(const TPrintPlacement& placement, const TLTRB& device, qint32 fromColor,
                   qint32 toColor, TFillDirection direction);
// The bitmap in tiles over the device rectangle, scaled to the device; composite or one tile at
// a time with a 0.01-inch overlap.
void PrintTiles(const TPrintPlacement& placement, const TLTRB& device, const QImage& bitmap,
                bool composite);

// ---- Texture bitmap

// A texture as label files store it: the bitmap's file bytes are kept as read, so a design
// re-saves unchanged; a picture set in the program is stored as a new BMP file.
class TSurfaceBitmap {
public:
  bool Empty() const { return FImage.isNull(); }
  const QImage& Image() const { return FImage; }
  // Takes a picture (a null image empties it).
  void SetImage(const QImage& image);
  void Clear();
  // The stream's "Data" payload, and reading it back: data that is damaged or does not
  // decode leaves the bitmap empty.
  QByteArray StreamData() const;
  void ReadStreamData(const QByteArray& data);
  // Loads a BMP file's bytes; false (and empty) when they do not decode.
  bool LoadBmp(const QByteArray& bmpFile);

private:
  QImage FImage;
  QByteArray FBmp; // the BMP file behind FImage, when it came from one
};
