#pragma once

#include "report/BaseReport.h"

#include <QFont>
#include <QString>
#include <QtGlobal>

class TPublishedClass;

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
template <> struct TEnumInfo<TFontPitch> {
  static constexpr std::array Names{"fpDefault", "fpVariable", "fpFixed"};
};

// The font of a text object as a label file stores it: the height in pixels
// at the screen's pixels per inch (negative: character height without the
// internal leading), never the point size. Colour is the text colour.
class TGFont {
public:
  // Charset, Color, Height, Name, Pitch, Style.
  static const TPublishedClass& StaticClass();

  int Charset = 1; // the system's default character set
  qint32 Color = 0;
  static constexpr int MaxHeight = 10000; // pixels; more than any label holds
  int Height = -13;                       // 10 points at 96 pixels per inch
  QString Name = QStringLiteral("Arial");
  TFontPitch Pitch = TFontPitch::fpDefault;
  TFontStyles Style;

  bool operator==(const TGFont&) const = default;

  // Size in points: -MulDiv(Height, 72, pixels per inch), taken positive.
  int Size() const;
  void SetSize(int points);
  // Pixel height of the em square at zoom 1.0 (what Height describes).
  int PixelSize() const;
  // Pixel height at a zoom factor: the size becomes trunc(size x zoom)
  // points unless zoom is exactly 1.0. Never below 1.
  int PixelSizeAt(float zoom) const;
  // A Qt font of this face and style whose em square is pixelSize pixels.
  QFont QtFont(int pixelSize) const;
  // The font as the font dialog and the design panel know it (point size).
  QFont ToQFont() const;
  // Face, size and style from a Qt font; colour, pitch and charset stay.
  void AssignQFont(const QFont& font);
};
