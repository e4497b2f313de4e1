/*
 * Describes the font's stored properties for reading and writing label files, converts between the
 * stored pixel Height and points through the screen's pixels per inch, and builds Qt fonts from
 * it.
 */
#include "objects/GFont.h"

#include "document/Published.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"

#include <QFontMetrics>
#include <cmath>

const TPublishedClass& TGFont::StaticClass() {
  using F = TGFont;
  static const TPublishedClass C =
      TClassBuilder<F>("TFont")
          .Integer("Charset", &F::Charset, [](F& f, int v) { f.Charset = v; })
          .Default(1)
          .Color("Color", &F::Color, [](F& f, qint32 v) { f.Color = v; })
          // Font heights from a file are kept to what a font can have.
          .Integer("Height", &F::Height,
                   [](F& f, int v) { f.Height = qBound(-F::MaxHeight, v, F::MaxHeight); })
          .Text("Name", &F::Name, [](F& f, const QString& v) { f.Name = v; })
          .Enum("Pitch", &F::Pitch, [](F& f, TFontPitch v) { f.Pitch = v; })
          .Default(TFontPitch::fpDefault)
          .Set("Style", &F::Style, [](F& f, TFontStyles v) { f.Style = v & AllFontStyles; })
          .Build();
  return C;
}

int TGFont::Size() const {
  return std::abs(MulDiv(Height, 72, ScreenPixelsPerInch()));
}

void TGFont::SetSize(int points) {
  Height = -MulDiv(points, ScreenPixelsPerInch(), 72);
}

int TGFont::PixelSize() const {
  if (Height < 0) return qMax(1, -Height);
  if (Height == 0) return MulDiv(10, ScreenPixelsPerInch(), 72); // the system's default size
  // A positive height is the cell height (em plus internal leading).
  const QFontMetrics fm(QtFont(Height));
  const int cell = fm.ascent() + fm.descent();
  // The cell is measured on a font whose em is Height pixels, and the em is scaled by em / cell:
  // if Height 20 measured a cell of 23, the result is 400 / 23, rounded to 17.
  return cell > 0 ? qMax(1, RoundHalfEven(double(Height) * Height / cell)) : Height;
}

int TGFont::PixelSizeAt(float zoom) const {
  // Exactly 1.0 keeps PixelSize's handling of positive and zero heights; other zooms go through
  // whole points: 10 points at 1.25 gives 12 points, 16 pixels at 96 pixels per inch.
  if (zoom == 1.0f) return PixelSize();
  const int points = int(std::trunc(double(Size()) * double(zoom)));
  return qMax(1, MulDiv(points, ScreenPixelsPerInch(), 72));
}

QFont TGFont::QtFont(int pixelSize) const {
  QFont f = FontOfFamily(Name);
  f.setPixelSize(qMax(1, pixelSize));
  f.setBold(Style.testFlag(TFontStyle::fsBold));
  f.setItalic(Style.testFlag(TFontStyle::fsItalic));
  f.setUnderline(Style.testFlag(TFontStyle::fsUnderline));
  f.setStrikeOut(Style.testFlag(TFontStyle::fsStrikeOut));
  if (Pitch == TFontPitch::fpFixed) f.setFixedPitch(true);
  // The labels' measures and output know no kerning (as the system's text
  // output does not).
  f.setKerning(false);
  return f;
}

QFont TGFont::ToQFont() const {
  QFont f = QtFont(PixelSize());
  // setPointSize replaces the pixel size QtFont set, so the result is sized in points while
  // keeping its face and style.
  f.setPointSize(qMax(1, Size()));
  return f;
}

void TGFont::AssignQFont(const QFont& font) {
  Name = font.family();
  // Points win over pixels; with neither set, Height stays as it was.
  if (font.pointSize() > 0)
    SetSize(font.pointSize());
  else if (font.pixelSize() > 0)
    Height = -font.pixelSize();
  // Built from empty, so the four flags read from the font replace the whole style.
  TFontStyles s;
  s.setFlag(TFontStyle::fsBold, font.bold());
  s.setFlag(TFontStyle::fsItalic, font.italic());
  s.setFlag(TFontStyle::fsUnderline, font.underline());
  s.setFlag(TFontStyle::fsStrikeOut, font.strikeOut());
  Style = s;
}
