/*
 * A single-line label that draws its caption up to three times: a shadow copy, then a highlight
 * copy, then the main text. Each copy is offset by a depth in a direction, and the whole label can
 * be turned by 90, 180 or 270 degrees. Setters store their value and set FNeedsLayout. CalcLayout
 * runs lazily from painting, printing and fitting; it measures the caption, adjusts the bounds and
 * places each copy's clip rectangle and reference point. DrawCopy draws the caption shaped by
 * CaptionLayout, whose font, width and ink caches are keyed by font, resolution and caption.
 * PrintTo forms a merged caption for each row and puts the design bounds back afterwards.
 */
#include "objects/text/Gpbasel.h"

#include "design/MergeFields.h"
#include "design/PenBrush.h"
#include "document/Published.h"
#include "objects/text/Gf3d.h"
#include "objects/text/SymbolFonts.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {
// Offsets are taken from depths within this range, so that no depth read
// from a file can overflow the layout's sums.
constexpr int MaxDepth = MaxShadowDepth;

// Scales by 1.2 and truncates toward zero: 40 gives 48, and 37 gives 44 (from 44.4).
int Trunc12(int value) {
  return int(std::trunc(1.2L * value));
}

// An offset turned with the text.
QPoint Turned(QPoint p, int angle) {
  // At 90, (3, 2) becomes (2, -3). At 180 both signs flip. Any other angle leaves the offset as it
  // is.
  switch (angle) {
  case 90:
    return {p.y(), -p.x()};
  case 180:
    return {-p.x(), -p.y()};
  case 270:
    return {-p.y(), p.x()};
  default:
    return p;
  }
}

// A caption with every digit read as 0: captions alike in all but their
// digits have the same width and glyph positions in a font whose digits are
// all as wide.
QString DigitsAsZero(QString caption) {
  // Only 1 to 9 are replaced, since 0 is already the key digit. "No. 7" and "No. 9" both become
  // "No. 0".
  for (QChar& c : caption)
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) c = QLatin1Char('0');
  return caption;
}

// Whether the font's ten digits are all as wide.
bool DigitsAlike(const QFont& font) {
  const QFontMetricsF fm(font);
  // Each digit's fractional advance is compared exactly with that of 0, so digits that differ by
  // any fraction make the font count as unlike.
  const qreal zero = fm.horizontalAdvance(QLatin1Char('0'));
  for (char d = '1'; d <= '9'; ++d)
    if (fm.horizontalAdvance(QLatin1Char(d)) != zero) return false;
  return true;
}

// Where a rotated text starts: the corner its cell's top-left turns into.
QPoint ReferencePoint(const TLRect& r, int angle) {
  // At 90 the text runs upward from the cell's bottom-left. At 180 it starts at the bottom-right,
  // and at 270 at the top-right.
  switch (angle) {
  case 90:
    return {r.Left, r.Bottom};
  case 180:
    return {r.Right, r.Bottom};
  case 270:
    return {r.Right, r.Top};
  default:
    return {r.Left, r.Top};
  }
}
} // namespace

TTextMetrics TextMetricsOf(const QFont& font) {
  const QFontMetrics fm(font);
  TTextMetrics m;
  m.CellHeight = fm.ascent() + fm.descent();
  // The em height is the pixel size when one is set. Otherwise it is the point size at the
  // screen's resolution: 12 pt at 96 ppi gives 16 px. The part of the cell beyond the em is the
  // internal leading, and it is never negative.
  const int em = font.pixelSize() > 0
                     ? font.pixelSize()
                     : int(std::lround(font.pointSizeF() * ScreenPixelsPerInch() / 72.0));
  m.InternalLeading = qMax(0, m.CellHeight - em);
  m.ExternalLeading = qMax(0, fm.leading());
  return m;
}

TGBaseLabel::TGBaseLabel(QObject* owner) : TGGraphicControl(owner) {
  resize(142, 33);
}

TGBaseLabel::~TGBaseLabel() = default;

const TPublishedClass& TGBaseLabel::StaticClass() {
  using T = TGBaseLabel;
  // Registers the published properties with their readers, writers and defaults. The font is
  // stored only when the label has its own font rather than its parent's.
  static const TPublishedClass C =
      TClassBuilder<T>("TGBaseLabel", &TGGraphicControl::StaticClass())
          .Enum("Alignment", &T::Alignment, &T::SetAlignment)
          .Default(TAlignment::taLeftJustify)
          .Integer("DepthHighlight", &T::DepthHighlight, &T::SetDepthHighlight)
          .Default(0)
          .Integer("DepthShadow", &T::DepthShadow, &T::SetDepthShadow)
          .Default(0)
          .Enum("DirectionHighlight", &T::DirectionHighlight, &T::SetDirectionHighlight)
          .Default(THighlightDirection::hdUpLeft)
          .Enum("DirectionShadow", &T::DirectionShadow, &T::SetDirectionShadow)
          .Default(TShadowDirection::sdDownRight)
          .Color("colorHighlight", &T::ColorHighlight, &T::SetColorHighlight)
          .Default(0xFFFF00)
          .Color("colorShadow", &T::ColorShadow, &T::SetColorShadow)
          .Default(0x808080)
          .Integer("Angle", &T::Angle, &T::SetAngle)
          .Default(0)
          .Text("Caption", &T::Caption, &T::SetCaption)
          .Object("Font", TGFont::StaticClass(), [](T& t) { return t.FontObject(); })
          .StoredIf([](T& t) { return !t.ParentFont(); })
          .Boolean("Transparent", &T::Transparent, &T::SetTransparent)
          .Color("BackColor", &T::BackColor, &T::SetBackColor)
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle)
          // The font is changed in place while reading: lay out afresh.
          .OnLoaded([](T& t) {
            // The layout is marked stale before loading ends, so the first paint after reading
            // lays out with the font and offsets that were read.
            t.SetNeedsLayout();
            t.EndLoading();
          })
          .Build();
  return C;
}

void TGBaseLabel::Changed() {
  // Setters call this instead of NotifyChanged, so reading a stored label reports no changes.
  if (!Loading()) NotifyChanged();
}

void TGBaseLabel::SetAlignment(TAlignment value) {
  // An equal value returns early, so no relayout, repaint or change report follows.
  if (value == FAlignment) return;
  FAlignment = value;
  FNeedsLayout = true;
  update();
  Changed();
}

// The depth and direction setters only recompute the offset and repaint; they send no change
// report. EffectsClick sends one after applying its dialog.
void TGBaseLabel::SetDepthHighlight(int value) {
  if (value == FDepthHighlight) return;
  FDepthHighlight = value;
  UpdateHighlightOffset();
}

void TGBaseLabel::SetDirectionHighlight(THighlightDirection value) {
  if (value == FDirectionHighlight) return;
  FDirectionHighlight = value;
  UpdateHighlightOffset();
}

void TGBaseLabel::SetDepthShadow(int value) {
  if (value == FDepthShadow) return;
  FDepthShadow = value;
  UpdateShadowOffset();
}

void TGBaseLabel::SetDirectionShadow(TShadowDirection value) {
  if (value == FDirectionShadow) return;
  FDirectionShadow = value;
  UpdateShadowOffset();
}

std::optional<QPoint> ShadowOffsetOf(TShadowDirection direction, int depth) {
  // Depths are clamped to ±MaxShadowDepth, so 200000 becomes 100000. A negative depth reverses the
  // direction: sdRight at -3 gives (-3, 0).
  const int d = std::clamp(depth, -MaxShadowDepth, MaxShadowDepth);
  using enum TShadowDirection;
  switch (direction) {
  case sdNone:
    return QPoint(0, 0);
  case sdRight:
    return QPoint(d, 0);
  case sdLeft:
    return QPoint(-d, 0);
  case sdDownRight:
    return QPoint(d, d);
  case sdDownLeft:
    return QPoint(-d, d);
  case sdDown:
    return QPoint(0, d);
  }
  // This is reached only by a value outside the six named directions.
  return std::nullopt;
}

void TGBaseLabel::UpdateShadowOffset() {
  // An unknown direction leaves the offset.
  FShadowOffset = ShadowOffsetOf(FDirectionShadow, FDepthShadow).value_or(FShadowOffset);
  // A new offset moves the copies, so the layout is redone at the next drawing.
  FNeedsLayout = true;
  update();
}

void TGBaseLabel::UpdateHighlightOffset() {
  // The same clamp and signs as ShadowOffsetOf, but going up instead of down: hdUpLeft at depth 2
  // gives (-2, -2). An unknown direction falls to default and keeps the old offset.
  const int d = std::clamp(FDepthHighlight, -MaxDepth, MaxDepth);
  using enum THighlightDirection;
  switch (FDirectionHighlight) {
  case hdNone:
    FHighlightOffset = {0, 0};
    break;
  case hdright:
    FHighlightOffset = {d, 0};
    break;
  case hdLeft:
    FHighlightOffset = {-d, 0};
    break;
  case hdUpRight:
    FHighlightOffset = {d, -d};
    break;
  case hdUpLeft:
    FHighlightOffset = {-d, -d};
    break;
  case hdUp:
    FHighlightOffset = {0, -d};
    break;
  default:
    break;
  }
  FNeedsLayout = true;
  update();
}

// Colours affect neither the layout nor the change report; they only cause a repaint.
void TGBaseLabel::SetColorHighlight(qint32 value) {
  if (value == FColorHighlight) return;
  FColorHighlight = value;
  update();
}

void TGBaseLabel::SetColorShadow(qint32 value) {
  if (value == FColorShadow) return;
  FColorShadow = value;
  update();
}

void TGBaseLabel::SetAngle(int value) {
  // Only quarter turns are accepted; 45 or -90 is ignored without effect.
  if (value != 0 && value != 90 && value != 180 && value != 270) return;
  if (value == FAngle) return;
  FAngle = value;
  FNeedsLayout = true;
  // Turned text is left-justified, since CalcLayout applies alignment only at angle 0.
  if (value != 0) SetAlignment(TAlignment::taLeftJustify);
  const int w = width(), h = height();
  const bool upright = value == 0 || value == 180;
  // Width and height are swapped when the box's long side no longer runs along the text. A 142×33
  // label turned to 90 becomes 33×142, and turning it back to 0 or 180 makes it wide again.
  if ((upright && w < h) || (!upright && h < w)) SetBounds(x(), y(), h, w);
  update();
}

void TGBaseLabel::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  Changed();
  update();
}

void TGBaseLabel::SetCaptionField(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  update();
}

void TGBaseLabel::SetFont(const TGFont& value) {
  // Even an equal font clears the parent-font flag and marks the layout, so the font is stored
  // from now on.
  FParentFont = false;
  FNeedsLayout = true;
  if (value == FFont) return;
  FFont = value;
  update();
  Changed();
}

void TGBaseLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
  update();
}

void TGBaseLabel::SetBackColor(qint32 value) {
  if (value == FBackColor) return;
  FBackColor = value;
  Changed();
  update();
}

void TGBaseLabel::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  update();
  Changed();
}

QFont TGBaseLabel::CanvasFont() const {
  const int ppi = ScreenPixelsPerInch();
  // The font is rebuilt when any of the three keys differs, for example after the zoom changes.
  // Its pixel size comes from the label's font at the current scale and is passed through
  // SymbolDrawingFont.
  if (FCanvasPpi != ppi || FCanvasScale != Scale() || !(FCanvasFontOf == FFont)) {
    FCanvasFont = SymbolDrawingFont(FFont.QtFont(FFont.PixelSizeAt(Scale())));
    FCanvasFontOf = FFont;
    FCanvasScale = Scale();
    FCanvasPpi = ppi;
  }
  return FCanvasFont;
}

QString TGBaseLabel::DrawingCaption() const {
  // While a merged row prints, PrintTo's formed caption is used, so merging and symbol mapping run
  // once per row instead of once per copy drawn.
  if (FPrintCaption) return *FPrintCaption;
  return SymbolDrawingText(FFont.Name, MergeText(FCaption));
}

void TGBaseLabel::CalcLayout() {
  const QFont font = CanvasFont();
  const TTextMetrics m = TextMetricsOf(font);
  // For example, a cell of 18 with internal leading 2 and external leading 1 gives a TH of 21.
  const int TH = m.CellHeight + m.InternalLeading + m.ExternalLeading;
  const int TW = CaptionWidth(font);
  const int Sx = FShadowOffset.x(), Sy = FShadowOffset.y();
  const int Hx = FHighlightOffset.x(), Hy = FHighlightOffset.y();

  // Ox and Oy are how far any copy reaches left of or above the main text, so the main text starts
  // that far in. A shadow of (-3, 2) and a highlight of (-1, -1) give an origin of (3, 1).
  int Ox = 0, Oy = 0;
  if (Sx < 0) Ox = -Sx;
  if (Hx < 0) Ox = qMax(Ox, -Hx);
  if (Sy < 0) Oy = -Sy;
  if (Hy < 0) Oy = qMax(Oy, -Hy);
  FTextOrigin = {Ox, Oy};
  // N is the height that the text and its copies need. It is TH plus the shadow's drop plus the
  // highlight's rise: TH 20, shadow down 2 and highlight up 1 give 23.
  const int N = TH + Sy - Hy;

  const bool upright = FAngle == 0 || FAngle == 180;
  int W = width(), H = height();
  // For upright text, a height above 1.2·N shrinks to it and a height below N grows to it. With N
  // 23, a height of 40 becomes 27 and a height of 20 becomes 23. A width of 5 or less takes the
  // caption's width, and at 180 the width is held to twice the caption's width.
  if (upright) {
    if (FAngle == 180 && 2 * TW < W) W = 2 * TW;
    if (W <= 5) W = TW;
    if (1.2L * N < H) H = Trunc12(N);
    if (N > H) H = N;
  } else {
    if (1.2L * TW < H) H = Trunc12(TW);
    if (H < 5) H = TW;
    if (1.2L * N < W) W = Trunc12(N);
    if (N > W) W = N;
  }
  if (W != width() || H != height()) SetDerivedBounds(x(), y(), W, H);
  // Width and height are read back instead of kept from W and H, so the rectangles follow the
  // bounds the control actually has.
  W = width();
  H = height();

  // The main cell spans TH from the origin. When turned, its coordinates swap so that it runs
  // along the height, from Oy to H - Oy.
  TLRect R = upright ? TLRect{Ox, Oy, W, Oy + TH} : TLRect{Oy, Ox, Oy + TH, H - Oy};
  const int RW = R.Right - R.Left + 1, RH = R.Bottom - R.Top + 1;
  // At 90 the cell is pushed to the bottom, and at 180 to the right, which are the corners
  // ReferencePoint starts those turns from.
  if (FAngle == 90) R = R.Moved(0, H - RH + Hx);
  if (FAngle == 180) R = R.Moved(W - RW - Sy, 0);
  // Each copy's rectangle is the main one moved by that copy's offset, turned with the text. The
  // reference points are the corners ReferencePoint picks for the angle.
  const QPoint s = Turned(FShadowOffset, FAngle), h = Turned(FHighlightOffset, FAngle);

  TTextLayout& L = FLayout;
  L.TH = TH;
  L.TW = TW;
  L.MainRect = R;
  L.ShadowRect = R.Moved(s.x(), s.y());
  L.HighlightRect = R.Moved(h.x(), h.y());
  L.MainPoint = ReferencePoint(L.MainRect, FAngle);
  L.ShadowPoint = ReferencePoint(L.ShadowRect, FAngle);
  L.HighlightPoint = ReferencePoint(L.HighlightRect, FAngle);
  // Alignment applies only to unturned text. Right-justified text starts TW before the cell's
  // right edge: with Right 142 and TW 60 it starts at 82. The copies keep their offsets from X.
  if (FAngle == 0) {
    int X = R.Left;
    if (FAlignment == TAlignment::taRightJustify) X = R.Right - TW;
    if (FAlignment == TAlignment::taCenter) X = (R.Right - R.Left) / 2 - TW / 2; // measured from 0
    L.MainPoint.setX(X);
    L.HighlightPoint.setX(X + Hx);
    L.ShadowPoint.setX(X + Sx);
  }
  FNeedsLayout = false;
}

int TGBaseLabel::CaptionWidth(const QFont& font) {
  // A different font drops every cached width and tests again whether its digits are alike.
  if (!FWidthsFontKept || FWidthsFont != font) {
    FWidthsFontKept = true;
    FWidthsFont = font;
    FWidths.clear();
    FDigitsAlike = DigitsAlike(font);
  }
  const QString caption = DrawingCaption();
  const QString key = FDigitsAlike ? DigitsAsZero(caption) : caption;
  if (const auto it = FWidths.constFind(key); it != FWidths.cend()) return *it;
  // The caption is measured with one blank appended, matching TW. The cache holds at most 64 keys
  // and is emptied all at once when full, not trimmed.
  const int width = QFontMetrics(font).horizontalAdvance(caption + QLatin1Char(' '));
  if (FWidths.size() >= 64) FWidths.clear();
  FWidths.insert(key, width);
  return width;
}

const QTextLayout& TGBaseLabel::CaptionLayout(const QFont& font, const QPaintDevice* device) {
  // Without a device the resolution key is 0, and the font is used as it is.
  const int dpi = device ? device->logicalDpiY() : 0;
  if (!FCaptionFontKept || FCaptionFont != font || FCaptionDpi != dpi) {
    FCaptionFontKept = true;
    FCaptionFont = font;
    FCaptionDpi = dpi;
    // The font is set to the device's resolution, so a printer's layout is shaped at the printer's
    // own dpi.
    FCaptionDeviceFont = device ? QFont(font, device) : font;
    QFont unhinted(font);
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    // Hinting is turned off so the outline boxes do not depend on the device's hinting. An invalid
    // raw font turns ink measuring off.
    FInkFont = QRawFont::fromFont(unhinted);
    FInks.clear();
    FInkDigitsAlike = DigitsAlike(FCaptionDeviceFont) && FInkFont.isValid();
    FDigitGlyphs.clear();
    FDigitInk = QRectF();
    // The ten digit boxes are united into one box, which stands for any digit wherever it appears.
    if (FInkDigitsAlike) {
      FDigitGlyphs = FInkFont.glyphIndexesForString(QStringLiteral("0123456789"));
      for (const quint32 g : FDigitGlyphs)
        FDigitInk |= FInkFont.boundingRect(g);
    }
    // The shaped layout depends on the font and resolution, so it is rebuilt after either of them
    // changes.
    FCaptionLayout.reset();
  }
  const QString text = DrawingCaption();
  // Only the text is compared here; the font and resolution keys were checked above.
  if (!FCaptionLayout || FCaptionLayout->text() != text) {
    // The device's font is kept, so its engine is looked up once.
    FCaptionLayout = std::make_unique<QTextLayout>(text, FCaptionDeviceFont);
    // One line, left to right, as QPainter::drawText lays out a caption.
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    FCaptionLayout->setTextOption(option);
    FCaptionLayout->setCacheEnabled(true); // keeps the shaped glyphs
    FCaptionLayout->beginLayout();
    QTextLine line = FCaptionLayout->createLine();
    if (line.isValid()) line.setLineWidth(1);
    FCaptionLayout->endLayout();
    // A counter's captions differ in their digits only: their ink is found
    // once for all of them, with every digit counted as wide as any digit.
    const QString key = FInkDigitsAlike ? DigitsAsZero(text) : text;
    // Cached ink is reused, including a cached "none". The cache holds at most 64 captions and is
    // emptied all at once when full.
    if (const auto it = FInks.constFind(key); it != FInks.cend()) {
      FCaptionInk = *it;
    } else {
      FCaptionInk = CaptionInk();
      if (FInks.size() >= 64) FInks.clear();
      FInks.insert(key, FCaptionInk);
    }
  }
  return *FCaptionLayout;
}

std::optional<QRectF> TGBaseLabel::CaptionInk() const {
  // Lines drawn with the text and synthesized styles reach beyond the glyphs'
  // outlines.
  const QFont& f = FCaptionFont;
  if (f.underline() || f.strikeOut() || f.overline() || f.bold() || f.italic()) return {};
  if (!FInkFont.isValid()) return {};
  QRectF ink;
  // Each glyph's box is moved to its shaped position, and the union of these boxes is the ink. A
  // single run in another family, style or pixel size gives none for the whole caption.
  for (const QGlyphRun& run : FCaptionLayout->glyphRuns()) {
    const QRawFont used = run.rawFont();
    // Glyphs from another font (a fallback) are not measured here.
    if (used.familyName() != FInkFont.familyName() || used.styleName() != FInkFont.styleName() ||
        used.pixelSize() != FInkFont.pixelSize())
      return {};
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i) {
      // The unhinted outline's box, rounded outwards to whole pixels; a
      // digit's covers every digit.
      const QRectF box = FInkDigitsAlike && FDigitGlyphs.contains(glyphs[i])
                             ? FDigitInk
                             : FInkFont.boundingRect(glyphs[i]);
      // Blanks have empty boxes and add nothing to the ink.
      if (!box.isEmpty()) ink |= box.translated(at[i]);
    }
  }
  return ink;
}

void TGBaseLabel::DrawCopy(QPainter& p, const TLRect& clip, QPoint at, qint32 color,
                           const QFont& font) {
  QTransform turn;
  turn.translate(at.x(), at.y());
  // Turning about the reference point makes that point the text's origin, so the layout is drawn
  // at (0, 0).
  if (FAngle != 0) turn.rotate(-FAngle); // counter-clockwise on screen
  // The text's cell starts at the reference point (top-left alignment). The
  // shaped caption is kept while caption, font and resolution stay the same.
  const QTextLayout& caption = CaptionLayout(font, p.device());
  // The clip in the turned units. It changes nothing when the ink lies inside
  // it, and on a printed page a clip costs a clip path and a fresh graphics
  // state: then it is left out.
  const QRectF cell = turn.inverted().mapRect(QRectF(clip.ToQRect()));
  // The clip is left out only when the ink is known and lies wholly inside the cell; unknown ink
  // is always clipped.
  const bool clipped = !FCaptionInk || !cell.contains(*FCaptionInk);
  // Only a clip is undone by a restore; a restore makes a printed page write
  // out a whole graphics state, so the transform is put back by itself.
  const QTransform base = p.transform();
  if (clipped) p.save();
  p.setFont(font);
  p.setPen(ColorFromValue(color));
  p.setBrush(Qt::NoBrush);
  // The turn is combined with the painter's current transform, so any scaling the caller has set
  // still applies.
  p.setTransform(turn, true);
  if (clipped) p.setClipRect(cell, Qt::IntersectClip);
  caption.draw(&p, QPointF(0, 0));
  if (clipped)
    p.restore();
  else
    p.setTransform(base);
}

void TGBaseLabel::DrawTo(QPainter& p) {
  // Save and restore keep the caller's painter state. PrintTo calls DrawContent directly inside
  // StretchDraw.
  p.save();
  DrawContent(p);
  p.restore();
}

void TGBaseLabel::DrawContent(QPainter& p) {
  // The layout runs first because the rectangles, the points and the bounds all come from it.
  if (FNeedsLayout) CalcLayout();
  const int W = width(), H = height();
  if (!FTransparent) p.fillRect(QRect(0, 0, W, H), ColorFromValue(FBackColor));
  const QFont font = CanvasFont();
  // Shadow, then highlight, then main text, so the main text lies on top. A copy is drawn only for
  // a positive depth and a direction other than none; a negative depth still moves the layout but
  // draws no copy.
  if (FDepthShadow > 0 && FDirectionShadow != TShadowDirection::sdNone)
    DrawCopy(p, FLayout.ShadowRect, FLayout.ShadowPoint, FColorShadow, font);
  if (FDepthHighlight > 0 && FDirectionHighlight != THighlightDirection::hdNone)
    DrawCopy(p, FLayout.HighlightRect, FLayout.HighlightPoint, FColorHighlight, font);
  const bool border = FBorderStyle == TBorderStyle::bsSingle;
  DrawCopy(p, FLayout.MainRect, FLayout.MainPoint, FFont.Color, font);
  // The border is drawn last, without antialiasing, along the outermost pixels: for a 142×33 label
  // its edges lie at x 0 and 141 and at y 0 and 32.
  if (border) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, W - 1, H - 1));
  }
}

void TGBaseLabel::Paint(QPainter& p) {
  // A box smaller than 5 pixels either way is laid out again on every paint, where CalcLayout
  // enlarges it to fit the text.
  if (width() < 5 || height() < 5) FNeedsLayout = true;
  DrawTo(p);
}

void TGBaseLabel::PrintTo(TBaseReport& report, double x, double y) {
  // A merged caption is formed once per label. It is laid out for its row
  // only where its width counts (turned, aligned right or centred, or no
  // width of its own); the bounds it may fit stay the design's, so every row
  // starts from the same box.
  const bool merged = MergeActive() && HasMergeFields(FCaption);
  // This guard clears FPrintCaption on every way out of PrintTo, so later screen paints go through
  // DrawingCaption's usual path.
  struct TPrintCaption {
    std::optional<QString>& Caption;
    ~TPrintCaption() { Caption.reset(); }
  } formed{FPrintCaption};
  if (merged) FPrintCaption = SymbolDrawingText(FFont.Name, MergeText(FCaption));
  const bool relayout =
      merged && (FAngle != 0 || FAlignment != TAlignment::taLeftJustify || width() <= 5);
  // The design bounds are saved before CalcLayout can resize the box to this row's caption.
  const QRect bounds = geometry();
  if (FNeedsLayout || relayout) CalcLayout(); // the drawing has the laid-out size
  const double P = ScreenPixelsPerInch();
  // Pixel bounds are divided by the screen's pixels per inch, so a Left of 96 at 96 ppi gives x +
  // 1. The drawing's own pixel rectangle is stretched into that box.
  report.StretchDraw(x + Left() / P, y + Top() / P, x + (Left() + Width()) / P,
                     y + (Top() + Height()) / P, QRectF(0, 0, width(), height()),
                     [this](QPainter& p) { DrawContent(p); });
  // After a row that was laid out again, the design bounds come back and the layout is marked
  // stale, so the next row and the screen start from the design box.
  if (relayout) {
    if (geometry() != bounds)
      SetDerivedBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    FNeedsLayout = true;
  }
}

void TGBaseLabel::CheckBoundsChanged() {
  TGGraphicControl::CheckBoundsChanged();
  // Any move or resize makes the layout stale. A zero or negative side is raised to 1 pixel.
  FNeedsLayout = true;
  if (width() <= 0 || height() <= 0)
    SetDerivedBounds(x(), y(), qMax(1, width()), qMax(1, height()));
}

void TGBaseLabel::ApplyFont(const QFont& font) {
  // The current TGFont is copied first, so whatever AssignQFont does not set keeps its value.
  TGFont f = FFont;
  f.AssignQFont(font);
  SetFont(f);
}

void TGBaseLabel::ChooseFont() {
  // Cancelling the dialog returns nothing and leaves the font unchanged.
  if (const auto chosen = Dialogs().ChooseFont(FFont.ToQFont())) {
    TGFont f = FFont;
    f.AssignQFont(*chosen);
    SetFont(f);
  }
}

void TGBaseLabel::FitToText() {
  // Turned labels are left as they are.
  if (FAngle != 0) return;
  if (FNeedsLayout) CalcLayout(); // the rectangles must belong to the current offsets
  const QFontMetrics fm(CanvasFont());
  const TTextLayout& L = FLayout;
  // The largest left and top among the three cells is where the copy lying furthest in starts. The
  // text needs that much space plus its own extent.
  const int left = std::max({L.MainRect.Left, L.ShadowRect.Left, L.HighlightRect.Left});
  const int top = std::max({L.MainRect.Top, L.ShadowRect.Top, L.HighlightRect.Top});
  // Five blanks after the caption leave room on the right. The bounds only ever grow: a 142-wide
  // box that needs 120 keeps 142.
  const int w = left + fm.horizontalAdvance(DrawingCaption() + QStringLiteral("     "));
  const int h = top + fm.ascent() + fm.descent();
  if (w > width() || h > height()) SetBounds(x(), y(), qMax(w, width()), qMax(h, height()));
  FNeedsLayout = true;
  update();
}

void TGBaseLabel::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Font")), &QAction::triggered, this, [this] { FontClick(); });
  connect(m->addAction(QStringLiteral("3D Effects")), &QAction::triggered, this,
          &TGBaseLabel::EffectsClick);
  QMenu* alignment = m->addMenu(QStringLiteral("Alignment"));
  // AlignmentItems is filled through Ord(v) rather than i, so its slots follow TAlignment's order
  // and not the menu's order.
  const char* names[3] = {"Left", "Center", "Right"};
  using enum TAlignment;
  const TAlignment values[3] = {taLeftJustify, taCenter, taRightJustify};
  for (int i = 0; i < 3; ++i) {
    QAction* a = alignment->addAction(QString::fromLatin1(names[i]));
    a->setCheckable(true);
    const TAlignment v = values[i];
    connect(a, &QAction::triggered, this, [this, v] { AlignmentClick(v); });
    AlignmentItems[Ord(v)] = a;
  }
  TransparentItem = m->addAction(QStringLiteral("Transparent"));
  TransparentItem->setCheckable(true);
  TransparentItem->setChecked(FTransparent);
  connect(TransparentItem, &QAction::triggered, this, &TGBaseLabel::TransparentClick);
  connect(m->addAction(QStringLiteral("Background Color")), &QAction::triggered, this,
          &TGBaseLabel::BackgroundColorClick);
  BorderItem = m->addAction(QStringLiteral("Border"));
  BorderItem->setCheckable(true);
  connect(BorderItem, &QAction::triggered, this, &TGBaseLabel::BorderClick);
  // Check marks are set again just before the menu opens, so they follow changes made elsewhere,
  // such as in the effects dialog.
  connect(m, &QMenu::aboutToShow, this, [this] { UpdateObjectMenu(); });
}

void TGBaseLabel::BuildRotationMenu() {
  QMenu* m = ObjectMenu();
  m->addSeparator();
  QMenu* rotation = m->addMenu(QStringLiteral("Rotation"));
  const char* names[4] = {"No Rotation", "90 Degrees", "180 Degrees", "270 Degrees"};
  for (int i = 0; i < 4; ++i) {
    QAction* a = rotation->addAction(QString::fromLatin1(names[i]));
    a->setCheckable(true);
    // Item i stands for i quarter turns: 0, 90, 180 or 270 degrees.
    const int angle = i * 90;
    connect(a, &QAction::triggered, this, [this, angle] { RotationClick(angle); });
    RotationItems[i] = a;
  }
  // UpdateObjectMenu reads RotationItems only when this flag is set; labels without the submenu
  // leave those items null.
  RotationMenuBuilt = true;
}

void TGBaseLabel::UpdateObjectMenu() {
  if (BorderItem) BorderItem->setChecked(FBorderStyle == TBorderStyle::bsSingle);
  for (int i = 0; i < 3; ++i)
    if (AlignmentItems[i]) AlignmentItems[i]->setChecked(Ord(FAlignment) == i);
  if (TransparentItem) TransparentItem->setChecked(FTransparent);
  if (RotationMenuBuilt)
    for (int i = 0; i < 4; ++i)
      RotationItems[i]->setChecked(FAngle == i * 90);
}

void TGBaseLabel::EffectsClick() {
  // Changes from the dialog are reported once, after ApplyTo, and only when the dialog is
  // accepted.
  TGFont3DEffects dialog(*this, MainForm());
  if (ExecuteDialog(dialog) == QDialog::Accepted) {
    dialog.ApplyTo(*this);
    NotifyChanged();
  }
}

void TGBaseLabel::AlignmentClick(TAlignment value) {
  SetAlignment(value);
  // An alignment chosen from the menu always reports a change, even when it equals the current
  // one.
  NotifyChanged();
}

void TGBaseLabel::TransparentClick() {
  SetTransparent(!FTransparent);
  if (TransparentItem) TransparentItem->setChecked(FTransparent);
}

void TGBaseLabel::BackgroundColorClick() {
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FBackColor))) {
    SetBackColor(ValueFromColor(*c));
    // A chosen colour also makes the label opaque so that the colour shows. Cancelling changes
    // nothing.
    SetTransparent(false);
    if (TransparentItem) TransparentItem->setChecked(false);
    update();
  }
}

void TGBaseLabel::BorderClick() {
  using enum TBorderStyle;
  SetBorderStyle(FBorderStyle == bsSingle ? bsNone : bsSingle);
}

void TGBaseLabel::RotationClick(int angle) {
  const int before = FAngle;
  // SetAngle ignores anything but quarter turns and equal angles, so comparing with before shows
  // whether the turn took place.
  SetAngle(angle);
  // A turn that keeps the bounds still changes the design.
  if (FAngle != before) NotifyChanged();
}
