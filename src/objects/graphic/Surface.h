#pragma once

// Placeholder until the shared surface fills arrive: the enumerations only.

#include "platform/EnumInfo.h"

enum class TSurfaceType { stBrushTransparent, stBrushPattern, stBrushImage, stGradientFill };
template <> struct TEnumInfo<TSurfaceType> {
  static constexpr std::array Names{"stBrushTransparent", "stBrushPattern", "stBrushImage",
                                    "stGradientFill"};
};
enum class TFillDirection { gdUp, gdDown, gdLeft, gdRight };
template <> struct TEnumInfo<TFillDirection> {
  static constexpr std::array Names{"gdUp", "gdDown", "gdLeft", "gdRight"};
};

#include "report/BaseReport.h"

#include <QImage>
#include <QPainter>

struct TPrintPlacement {
  TBaseReport* Report = nullptr;
  void Fill(TBaseReport& report, double, double, bool) { Report = &report; }
};
inline void SurfaceGradientBitmap(QImage& bitmap, int w, int h, qint32 from, qint32,
                                  TFillDirection) {
  bitmap = QImage(qMax(1, w), qMax(1, h), QImage::Format_RGB32);
  bitmap.fill(QColor(from & 0xFF, (from >> 8) & 0xFF, (from >> 16) & 0xFF));
}
inline void SurfaceTileBitmap(QPainter& p, const QImage& bitmap, int w, int h, float) {
  if (!bitmap.isNull()) p.drawTiledPixmap(QRect(0, 0, w, h), QPixmap::fromImage(bitmap));
}
inline void SurfacePrintTiles(TPrintPlacement& pl, const QRect& d, const QImage& bitmap) {
  if (!bitmap.isNull()) pl.Report->StretchDraw(d, bitmap);
}
inline void SurfacePrintGradient(TPrintPlacement& pl, const QRect& d, qint32 from, qint32,
                                 TFillDirection) {
  pl.Report->SetBrush(QColor(from & 0xFF, (from >> 8) & 0xFF, (from >> 16) & 0xFF),
                      Qt::SolidPattern);
  pl.Report->FillRect(d);
}
