#pragma once

// Pens and brushes of the label objects, with their published properties as label files store them.

#include "platform/EnumInfo.h"
#include "report/PenMode.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QtGlobal>
#include <functional>

class TPublishedClass;

// Colour values: low three bytes red, green, blue.
QColor ColorFromValue(qint32 value);
qint32 ValueFromColor(const QColor& color);

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
template <> struct TEnumInfo<TPenStyle> {
  static constexpr std::array Names{"psSolid",      "psDash",  "psDot",        "psDashDot",
                                    "psDashDotDot", "psClear", "psInsideFrame"};
};
enum class TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
template <> struct TEnumInfo<TBrushStyle> {
  static constexpr std::array Names{"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                    "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
};

// Outline attributes of a figure; width in pixels at 100 % zoom. OnChange
// runs after every change of value.
class TPen {
public:
  static const TPublishedClass& StaticClass();

  qint32 Color() const { return FColor; }
  void SetColor(qint32 value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  static constexpr int MaxWidth = 1000;
  int Width() const { return FWidth; }
  void SetWidth(int value); // kept within 0 .. MaxWidth
  void Assign(const TPen& other);

  // A Qt pen of this colour and style with the given width.
  QPen QtPen(int width) const;

  std::function<void()> OnChange;

private:
  void Changed();
  qint32 FColor = 0;
  TPenMode FMode = TPenMode::pmCopy;
  TPenStyle FStyle = TPenStyle::psSolid;
  int FWidth = 1;
};

// Fill attributes of a figure.
class TBrush {
public:
  static const TPublishedClass& StaticClass();

  qint32 Color() const { return FColor; }
  void SetColor(qint32 value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  void Assign(const TBrush& other);

  QBrush QtBrush() const;

  std::function<void()> OnChange;

private:
  void Changed();
  qint32 FColor = 0xFFFFFF;
  TBrushStyle FStyle = TBrushStyle::bsSolid;
};

// The composition mode that gives a pen mode's effect on screen; each of the
// sixteen has one.
QPainter::CompositionMode CompositionFor(TPenMode mode);
