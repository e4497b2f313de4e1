/*
 * Implements the super text object: a caption drawn as letter shapes, with an optional drop
 * shadow, a surface that fills the letters (solid colour, tiled image, gradient, or hollow), an
 * outline, and a background and frame. Most setters skip equal values and repaint. The font and
 * shadow setters mark the layout stale, and CalcLayout later computes the text origin and shadow
 * point and may adjust the bounds. DrawTo paints on screen with painter paths. PrintTo replays the
 * same steps on a report, clipping each fill to the letters' text path. The gradient bitmap
 * matches the object's size and is rebuilt only while the gradient surface is chosen.
 */
#include "objects/text/gsstext.h"

#include "design/Gbasepnl.h"
#include "design/MergeFields.h"
#include "document/GraphicData.h"
#include "document/Published.h"
#include "objects/text/SymbolFonts.h"
#include "objects/text/gstprop.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <cmath>

namespace {
// Truncates toward zero, so 2.7 gives 2 and -2.7 gives -2.
int Trunc(long double value) {
  return int(std::trunc(value));
}

// The letters of a text, one per code point, so that a letter outside the
// basic plane is dropped whole.
qsizetype LetterEnd(const QString& text, qsizetype index) {
  // A high surrogate followed by a low one makes one letter of two units; a lone surrogate counts
  // as a letter on its own.
  return text.at(index).isHighSurrogate() && index + 1 < text.size() &&
                 text.at(index + 1).isLowSurrogate()
             ? index + 2
             : index + 1;
}

// Each entry is the end index of one letter; for example, "a" followed by a character outside the
// basic plane gives {1, 3}, and an empty text gives no entries.
QVector<qsizetype> LetterEnds(const QString& text) {
  QVector<qsizetype> ends;
  for (qsizetype i = 0; i < text.size(); i = LetterEnd(text, i))
    ends << LetterEnd(text, i);
  return ends;
}

// The texture's tiles over the fill rectangle D, which is in device pixels
// from the printable area: the tiles' inch positions count from the paper's
// edge, so the printable area's offset is added back.
void PrintTextTiles(const TPrintPlacement& placement, const QRect& D, const QImage& bitmap,
                    bool composite) {
  const TBaseReport& r = *placement.Report;
  const int ox = RoundHalfEven(r.PrintableLeft() * r.XDpi());
  const int oy = RoundHalfEven(r.PrintableTop() * r.YDpi());
  // For example, D.left() 100 with a printable left of 0.25 inch at 600 dpi gives ox 150 and a
  // left edge of 250; right and bottom are left plus width and top plus height.
  const TLTRB d{D.left() + ox, D.top() + oy, D.left() + D.width() + ox, D.top() + D.height() + oy};
  PrintTiles(placement, d, bitmap, composite);
}

// The gradient's bands over the fill rectangle D and a quarter inch beyond it
// to the right (as below): letters reach past their cell.
void PrintTextGradient(const TPrintPlacement& placement, const QRect& D, qint32 from, qint32 to,
                       TFillDirection direction) {
  // At 600 dpi the band runs 150 device pixels past the right edge.
  const TLTRB d{D.left(), D.top(), D.left() + D.width() + int(placement.Report->XDpi() * 0.25),
                D.top() + D.height()};
  PrintGradient(placement, d, from, to, direction);
}

QPen OutlinePen(qint32 color, TPenStyle style, int width) {
  TPen pen;
  pen.SetColor(color);
  pen.SetStyle(style);
  // A width of 0 or less draws at 1, and widths above TPen::MaxWidth are capped.
  return pen.QtPen(qBound(1, width, TPen::MaxWidth));
}
} // namespace

// ---- the object

TGSuperText::TGSuperText(QObject* owner) : TGGraphicControl(owner) {
  resize(142, 33);
  FFont.Name = QStringLiteral("Arial");
  FFont.SetSize(48);
  FFont.Style = TFontStyle::fsBold;
  FFont.Color = 0;
  // The surface is set before the fill direction, because the gradient bitmap is built only while
  // the surface is the gradient fill.
  FSurfaceType = TSurfaceType::stGradientFill;
  SetFillDirection(TFillDirection::gdRight); // builds the gradient bitmap
}

TGSuperText::~TGSuperText() = default;

const TPublishedClass& TGSuperText::StaticClass() {
  using T = TGSuperText;
  // The published properties: Caption and LastBitmapFileNameandPath are stored only when not
  // empty, Font only when it is not the parent's, and Image, as raw stream data, only when the
  // texture holds an image.
  static const TPublishedClass C =
      TClassBuilder<T>("TGSuperText", &TGGraphicControl::StaticClass())
          .Integer("ShadowDepth", &T::ShadowDepth, &T::SetShadowDepth)
          .Default(0)
          .Enum("ShadowOrientation", &T::ShadowOrientation, &T::SetShadowOrientation)
          .Default(TShadowOrientation::sdDownRight)
          .Color("Shadowcolor", &T::Shadowcolor, &T::SetShadowcolor)
          .Default(0x808080)
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle)
          .Boolean("ControlTransparent", &T::ControlTransparent, &T::SetControlTransparent)
          .Color("BGColor", &T::BGColor, &T::SetBGColor)
          .Text("Caption", &T::Caption, &T::SetCaption)
          .StoredIf([](T& t) { return !t.Caption().isEmpty(); })
          .Object("Font", TGFont::StaticClass(), [](T& t) { return t.FontObject(); })
          .StoredIf([](T& t) { return !t.ParentFont(); })
          .Enum("FillDirection", &T::FillDirection, &T::SetFillDirection)
          .Color("GradientToColor", &T::GradientToColor, &T::SetGradientToColor)
          .Color("GradientFromColor", &T::GradientFromColor, &T::SetGradientFromColor)
          .Data(
              "Image", [](T& t) { return !t.FImage.Empty(); },
              [](T& t, QIODevice& d) { d.write(t.FImage.StreamData()); },
              [](T& t, const QByteArray& b) { t.FImage.ReadStreamData(b); })
          .Color("OutlineColor", &T::OutlineColor, &T::SetOutlineColor)
          .Enum("OutlineStyle", &T::OutlineStyle, &T::SetOutlineStyle)
          .Integer("OutlineWidth", &T::OutlineWidth, &T::SetOutlineWidth)
          .Enum("SurfaceType", &T::SurfaceType, &T::SetSurfaceType)
          .Text("LastBitmapFileNameandPath", &T::LastBitmapFileNameandPath,
                &T::SetLastBitmapFileNameandPath)
          .StoredIf([](T& t) { return !t.LastBitmapFileNameandPath().isEmpty(); })
          // The font is changed in place while reading, and the bounds are
          // set without their checks: lay out and build afresh.
          .OnLoaded([](T& t) {
            // Loading ends first, so that Changed reports changes again from here on.
            t.EndLoading();
            t.FNeedsLayout = true;
            t.RebuildGradientIfShown();
            t.update();
          })
          .Build();
  return C;
}

void TGSuperText::Changed() {
  // While loading, changes are not reported.
  if (!Loading()) NotifyChanged();
}

void TGSuperText::UpdateShadowOffset() {
  // The two enumerations name the same directions in the same order.
  static_assert(int(TShadowOrientation::sdDown) == int(TShadowDirection::sdDown));
  // ShadowOffsetOf yields no value for some inputs, and then the previous offset is kept.
  FShadowOffset = ShadowOffsetOf(TShadowDirection(int(FShadowOrientation)), FShadowDepth)
                      .value_or(FShadowOffset);
}

void TGSuperText::SetShadowDepth(int value) {
  if (value == FShadowDepth) return;
  FShadowDepth = value;
  UpdateShadowOffset();
  // The shadow offset moves the text origin and the shadow point, so the layout must be
  // recomputed.
  FNeedsLayout = true;
  update();
}

void TGSuperText::SetShadowOrientation(TShadowOrientation value) {
  if (value == FShadowOrientation) return;
  FShadowOrientation = value;
  UpdateShadowOffset();
  FNeedsLayout = true;
  update();
}

void TGSuperText::SetShadowcolor(qint32 value) {
  if (value == FShadowcolor) return;
  FShadowcolor = value;
  update();
}

void TGSuperText::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  update();
  Changed();
}

void TGSuperText::SetControlTransparent(bool value) {
  if (value == FControlTransparent) return;
  FControlTransparent = value;
  update();
}

void TGSuperText::SetBGColor(qint32 value) {
  if (value == FBGColor) return;
  FBGColor = value;
  update();
  Changed();
}

void TGSuperText::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  update();
  Changed();
}

void TGSuperText::SetFont(const TGFont& value) {
  // Cleared even when the value is equal, so any explicit set makes the font be stored instead of
  // following the parent.
  FParentFont = false;
  if (value == FFont) return;
  FFont = value;
  FNeedsLayout = true;
  update();
}

void TGSuperText::SetFillDirection(TFillDirection value) {
  if (value == FFillDirection) return;
  FFillDirection = value;
  RebuildGradientIfShown();
  update();
}

void TGSuperText::SetGradientToColor(qint32 value) {
  if (value == FGradientToColor) return;
  FGradientToColor = value;
  RebuildGradientIfShown();
  update();
}

void TGSuperText::SetGradientFromColor(qint32 value) {
  if (value == FGradientFromColor) return;
  FGradientFromColor = value;
  Changed();
  RebuildGradientIfShown();
  update();
}

void TGSuperText::SetImage(const QImage& value) {
  // Stores the texture only; the surface type decides whether it is shown.
  FImage.SetImage(value);
}

void TGSuperText::SetOutlineColor(qint32 value) {
  if (value == FOutlineColor) return;
  FOutlineColor = value;
  update();
}

void TGSuperText::SetOutlineStyle(TPenStyle value) {
  if (value == FOutlineStyle) return;
  FOutlineStyle = value;
  update();
}

void TGSuperText::SetOutlineWidth(int value) {
  if (value == FOutlineWidth) return;
  FOutlineWidth = value;
  update();
}

void TGSuperText::SetSurfaceType(TSurfaceType value) {
  if (value == FSurfaceType) return;
  FSurfaceType = value;
  update();
  using enum TSurfaceType;
  if (value != stBrushImage) FImage.Clear(); // the texture goes with its surface
  // The bitmap is built at the object's current size.
  if (value == stGradientFill) BuildGradientBitmap();
  // Hollow letters without an outline would not show at all.
  if (value == stBrushPattern && FOutlineStyle == TPenStyle::psClear)
    SetOutlineStyle(TPenStyle::psSolid);
}

void TGSuperText::RebuildGradientIfShown() {
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
}

void TGSuperText::BuildGradientBitmap() {
  // The bitmap covers exactly width x height, so a change of bounds needs a rebuild, which
  // CheckBoundsChanged does.
  FGradientBitmap = ::BuildGradientBitmap(width(), height(), FGradientFromColor, FGradientToColor,
                                          FFillDirection);
  update();
}

QFont TGSuperText::CanvasFont() const {
  return SymbolDrawingFont(FFont.QtFont(FFont.PixelSizeAt(Scale())));
}

QString TGSuperText::DrawingCaption() const {
  // Merge fields take the current row's cells while a sheet prints.
  return SymbolDrawingText(FFont.Name, MergeText(FCaption));
}

QPoint TGSuperText::ScaledShadowOffset() const {
  const float z = Scale();
  // At scale 1 the offset is returned as is; otherwise each part is truncated, so (3, -3) at 1.5
  // gives (4, -4).
  if (z == 1.0f) return FShadowOffset;
  return {Trunc((long double)FShadowOffset.x() * z), Trunc((long double)FShadowOffset.y() * z)};
}

void TGSuperText::CalcLayout() {
  // Runs only when the layout is stale; a nested call made during the layout returns at once.
  if (!FNeedsLayout || FLayingOut) return;
  FLayingOut = true;
  const QPoint d = ScaledShadowOffset();
  const int dx = d.x(), dy = d.y();
  const QFont font = CanvasFont();
  const QFontMetrics fm(font);
  const int TH = fm.ascent() + fm.descent();
  // A trailing space is included in the measured width.
  const int TW = fm.horizontalAdvance(DrawingCaption() + QLatin1Char(' '));
  // A shadow to the left or top pushes the main text right or down so that the shadow stays
  // inside; for example, dx = -4 gives Ox = 4, and the shadow then starts at x 5.
  const int Ox = dx < 0 ? -dx : 0, Oy = dy < 0 ? -dy : 0;
  FTextOrigin = {Ox, Oy};
  // The height needed is the text height plus the vertical shadow offset; for example, TH 40 with
  // dy 4 gives N = 44.
  const int N = TH + std::abs(dy);
  int W = width(), H = height();
  // A width of 5 or less takes the measured text width.
  if (W <= 5) W = TW;
  // An opaque or framed text keeps any extra height.
  if (1.2L * N < H && FControlTransparent && FBorderStyle == TBorderStyle::bsNone)
    H = Trunc(1.2L * N);
  // The height is never less than N.
  if (N > H) H = N;
  if (W != width() || H != height()) SetDerivedBounds(x(), y(), W, H);
  // The width is read again, since SetDerivedBounds may have set it.
  W = width();
  const TLRect R{Ox + 5, Oy, W, Oy + TH}; // the text starts 5 pixels from the left
  FLayout.TH = TH;
  FLayout.TW = TW;
  FLayout.MainRect = R;
  FLayout.ShadowRect = R.Moved(dx, dy);
  FLayout.MainPoint = {R.Left, R.Top};
  FLayout.ShadowPoint = {R.Left + dx, R.Top + dy};
  FNeedsLayout = false;
  FLayingOut = false;
}

int TGSuperText::TextStart() const {
  // Whichever of the main text and shadow starts later sets where the usable room begins.
  return qMax(FLayout.MainRect.Left, FLayout.ShadowRect.Left);
}

QString TGSuperText::FittingCaption() const {
  const QString text = DrawingCaption();
  const QFontMetrics fm(CanvasFont());
  const int room = width() - TextStart();
  // Text that fits whole is returned without searching.
  if (fm.horizontalAdvance(text) <= room) return text;
  // The longest run of whole letters from the left that fits: letters are
  // dropped from the right one by one, found by halving (a caption from a
  // file may be long).
  const QVector<qsizetype> ends = LetterEnds(text);
  // An empty text never reaches here unless room is negative; then hi is -1, the loop is skipped
  // and the result is empty.
  qsizetype lo = 0, hi = ends.size() - 1; // ends[hi] is the whole text: too wide
  while (lo < hi) {
    // For example, with 5 letters of which 3 fit: mid 2 fits (lo 2), mid 3 fits (lo 3), mid 4 does
    // not (hi 3), so the result is the first 3 letters.
    const qsizetype mid = (lo + hi + 1) / 2; // keeps mid letters
    if (fm.horizontalAdvance(text.left(ends[mid - 1])) <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo == 0 ? QString() : text.left(ends[lo - 1]);
}

QPainterPath TGSuperText::TextPath(const QString& text, const QFont& font, QPointF at) {
  QPainterPath path;
  // Winding fill keeps overlapping glyph contours filled instead of cancelling each other out.
  path.setFillRule(Qt::WindingFill);
  // addText places text by its baseline, so the ascent is added to make `at` the top of the
  // letters.
  path.addText(at.x(), at.y() + QFontMetrics(font).ascent(), font, text);
  return path;
}

void TGSuperText::DrawTo(QPainter& p) {
  // A very small object forces a relayout, which grows the height to at least the text height.
  if (width() < 5 || height() < 5) FNeedsLayout = true;
  CalcLayout();
  const int W = width(), H = height();
  const QFont font = CanvasFont();
  p.save();
  // Antialiasing is off for crisp one-pixel frame lines and is turned on below only for the
  // letters.
  p.setRenderHint(QPainter::Antialiasing, false);
  // Background and frame.
  const bool framed = FBorderStyle == TBorderStyle::bsSingle;
  if (!FControlTransparent) p.fillRect(QRect(0, 0, W, H), ColorFromValue(FBGColor));
  if (framed) {
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, W - 1, H - 1));
  }
  const QString s = FittingCaption();
  if (s.isEmpty()) {
    // A crossed box: the text cannot be shown at this size.
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, W - 1, H - 1));
    p.drawLine(0, 0, W - 1, H - 1);
    p.drawLine(W - 1, 0, 0, H - 1);
    p.restore();
    return;
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  // The shadow is painted first so the letters cover it, always as a solid fill in the shadow
  // colour, whatever the surface.
  if (FShadowDepth > 0 && FShadowOrientation != TShadowOrientation::sdNone)
    p.fillPath(TextPath(s, font, FLayout.ShadowPoint), ColorFromValue(FShadowcolor));
  const QPainterPath letters = TextPath(s, font, FLayout.MainPoint);
  using enum TSurfaceType;
  switch (FSurfaceType) {
  case stBrushTransparent:
    p.fillPath(letters, ColorFromValue(FFont.Color));
    break;
  case stBrushImage:
  case stGradientFill:
    p.save();
    p.setClipPath(letters, Qt::IntersectClip);
    // Clipped to the letters, the image or gradient is painted over the whole object and shows
    // only inside the glyphs.
    PaintSurface(p, FSurfaceType, QImage(), FImage.Image(), FGradientBitmap, W, H, Scale());
    p.restore();
    break;
  case stBrushPattern:
    break; // hollow: only the outline and the shadow show
  }
  // The outline is stroked after the fill so it lies on top, and only when its width is at least
  // 1.
  if (FOutlineStyle != TPenStyle::psClear && FOutlineWidth >= 1)
    p.strokePath(letters, OutlinePen(FOutlineColor, FOutlineStyle, FOutlineWidth));
  p.restore();
}

void TGSuperText::Paint(QPainter& p) {
  // FPainting ignores a paint request that arrives while a paint is already running.
  if (FPainting) return;
  FPainting = true;
  DrawTo(p);
  FPainting = false;
}

void TGSuperText::PrintTo(TBaseReport& report, double X, double Y) {
  const TPrintPlacement placement = TPrintPlacement::Start(report, X, Y);
  // The layout is always recomputed for printing.
  FNeedsLayout = true;
  CalcLayout();
  const double P = ScreenPixelsPerInch();
  const int W = width(), H = height();
  // Object pixels become inches at the screen's pixels per inch, offset by X and Y; for example,
  // Left 96 at 96 ppi gives X + 1.
  const double left = X + Left() / P, top = Y + Top() / P;
  const double right = X + (Left() + W) / P, bottom = Y + (Top() + H) / P;

  const QFont drawing = CanvasFont();
  report.SetFont(drawing.family(), FFont.Size(), FFont.Style);

  // A rectangle is printed only when the label is opaque or framed; a transparent frame uses no
  // brush, and an opaque label without a frame uses no pen.
  if (!FControlTransparent || FBorderStyle == TBorderStyle::bsSingle) {
    if (FControlTransparent)
      report.SetBrush(Qt::white, Qt::NoBrush);
    else
      report.SetBrush(ColorFromValue(FBGColor), Qt::SolidPattern);
    report.SetPen(Qt::black, FBorderStyle == TBorderStyle::bsSingle ? Qt::SolidLine : Qt::NoPen, 1,
                  TPenMode::pmCopy);
    report.Rectangle(left, top, right, bottom);
  }

  // Resets to no brush before the text is printed.
  report.SetBrush(Qt::white, Qt::NoBrush);
  const QString s = FittingCaption();
  if (s.isEmpty()) return; // the crossed box is for the screen only
  auto printAt = [&](QPoint point) {
    // Each point is relative to the object's top left and is converted to inches like the bounds.
    report.PrintLineAt(X + (Left() + point.x()) / P, Y + (Top() + point.y()) / P, s);
  };

  if (FShadowDepth > 0 && FShadowOrientation != TShadowOrientation::sdNone) {
    report.SetFontColor(ColorFromValue(FShadowcolor));
    // The shadow is printed as plain text in the shadow colour, before the letters.
    report.SetBkMode(TBkMode::bkTransparent);
    printAt(FLayout.ShadowPoint);
  }

  report.SetFontColor(ColorFromValue(FFont.Color));
  // The fill reaches a little beyond the object to the left and top, where
  // letters may overhang their cell.
  const QRect D = report.DeviceRect(left - 0.03, top - 0.03, right, bottom);
  using enum TSurfaceType;
  // Each surface except hollow prints the letters as a path, clips to it and fills D, so the fill
  // appears only inside the glyphs.
  if (FSurfaceType != stBrushPattern) {
    report.SetBkMode(TBkMode::bkTransparent);
    report.BeginPath();
    printAt(FLayout.MainPoint);
    report.EndPath();
    report.ClipToPath();
    switch (FSurfaceType) {
    case stBrushTransparent:
      report.SetBrush(ColorFromValue(FFont.Color), Qt::SolidPattern);
      report.FillRect(D);
      break;
    case stBrushImage:
      PrintTextTiles(placement, D, FImage.Image(),
                     placement.Composite(Panel() && Panel()->PreviewMode()));
      break;
    case stGradientFill:
      PrintTextGradient(placement, D, FGradientFromColor, FGradientToColor, FFillDirection);
      break;
    case stBrushPattern:
      break;
    }
    report.ClearClip();
    // The label's own clip, when the sheet set one, holds again.
    if (report.ClipDepth() > 0) report.SelectClip();
  }

  // The outline strokes the same text path again, on top of the fill.
  if (FOutlineStyle != TPenStyle::psClear && FOutlineWidth > 0) {
    report.SetBrush(ColorFromValue(FFont.Color), Qt::NoBrush);
    const QPen pen = OutlinePen(FOutlineColor, FOutlineStyle, FOutlineWidth);
    report.SetPen(pen.color(), pen.style(), -qMin(FOutlineWidth, TPen::MaxWidth), TPenMode::pmCopy);
    report.SetBkMode(TBkMode::bkTransparent);
    report.BeginPath();
    printAt(FLayout.MainPoint);
    report.EndPath();
    report.StrokePath();
  }
}

void TGSuperText::CheckBoundsChanged() {
  TGGraphicControl::CheckBoundsChanged();
  // A change of bounds marks the layout stale, raises a zero or negative side to 1, and rebuilds
  // the gradient at the new size.
  FNeedsLayout = true;
  if (width() <= 0 || height() <= 0)
    SetDerivedBounds(x(), y(), qMax(1, width()), qMax(1, height()));
  RebuildGradientIfShown();
}

void TGSuperText::ApplyFont(const QFont& font) {
  // Starts from a copy of the current font and takes the chosen QFont onto it.
  TGFont f = FFont;
  f.AssignQFont(font);
  SetFont(f);
  FNeedsLayout = true;
}

void TGSuperText::ChooseFont() {
  // Cancelling yields no font, and nothing changes.
  if (const auto chosen = Dialogs().ChooseFont(FFont.ToQFont())) {
    ApplyFont(*chosen);
    Changed();
  }
}

void TGSuperText::FitToText() {
  QApplication::processEvents();
  // Uses the unscaled pixel size, unlike CanvasFont.
  const QFont font = SymbolDrawingFont(FFont.QtFont(FFont.PixelSize()));
  const QFontMetrics fm(font);
  const int a = fm.horizontalAdvance(DrawingCaption());
  const int b = fm.ascent() + fm.descent();
  CalcLayout();
  const int c = TextStart();
  const int d = qMax(FLayout.MainRect.Top, FLayout.ShadowRect.Top);
  // For example, with start c 5 and advance a 100 the width is 5 + 120 = 125; with b 40 and d 0
  // the height is 48.
  SetBounds(x(), y(), Trunc(c + 1.2L * a), Trunc((long double)(b + d) * 1.2L));
  // If the bounds came out smaller than the text, they are grown to 1.5 times the text size.
  if (height() < b) SetHeight(Trunc(1.5L * b));
  if (width() < a) SetWidth(Trunc(1.5L * a));
}

void TGSuperText::CopyFrom(const TGSuperText& source) {
  SetCaption(source.FCaption);
  SetFont(source.FFont);
  SetControlTransparent(source.FControlTransparent);
  SetBGColor(source.FBGColor);
  SetBorderStyle(source.FBorderStyle);
  SetCaption(source.FCaption);
  SetGradientFromColor(source.FGradientFromColor);
  SetFillDirection(source.FFillDirection);
  SetGradientToColor(source.FGradientToColor);
  // The texture is copied directly, with no setter and no repaint.
  FImage = source.FImage;
  SetOutlineColor(source.FOutlineColor);
  SetOutlineStyle(source.FOutlineStyle);
  SetOutlineWidth(source.FOutlineWidth);
  SetShadowcolor(source.FShadowcolor);
  SetShadowDepth(source.FShadowDepth);
  SetShadowOrientation(source.FShadowOrientation);
  // The surface type is set after the image and outline are copied, so its side effects act on the
  // copied values: the texture is cleared for any other surface, and a hollow surface forces a
  // solid outline.
  SetSurfaceType(source.FSurfaceType);
  // Keeps its own position and takes the source's size.
  SetBounds(x(), y(), source.width(), source.height());
}

void TGSuperText::EditProperties() {
  TSuperTextProperties dialog(MainForm());
  // Editing happens on a preview copy; only OK copies the results back.
  dialog.Preview->CopyFrom(*this);
  dialog.SetLastBitmapFileNameandPath(FLastBitmapFileNameandPath);
  dialog.Preview->CalcLayout();
  if (ExecuteDialog(dialog) != QDialog::Accepted) return;
  const TGSuperText& p = *dialog.Preview;
  SetGradientFromColor(p.FGradientFromColor);
  SetFillDirection(p.FFillDirection);
  SetGradientToColor(p.FGradientToColor);
  FImage = p.FImage;
  SetOutlineColor(p.FOutlineColor);
  SetOutlineStyle(p.FOutlineStyle);
  SetOutlineWidth(p.FOutlineWidth);
  SetShadowcolor(p.FShadowcolor);
  SetShadowDepth(p.FShadowDepth);
  SetShadowOrientation(p.FShadowOrientation);
  // Set late for the same reason as in CopyFrom.
  SetSurfaceType(p.FSurfaceType);
  FLastBitmapFileNameandPath = dialog.LastBitmapFileNameandPath();
  TGFont f = FFont;
  f.Color = p.FFont.Color;
  SetFont(f);
  SetFont(p.FFont); // the preview's font, as ApplyFont would take it
  FNeedsLayout = true;
  SetCaption(p.FCaption);
  RebuildGradientIfShown();
  CalcLayout();
  update();
  // One notification after all properties have been taken.
  NotifyChanged();
}

void TGSuperText::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Font")), &QAction::triggered, this, &TGSuperText::FontClick);
  TransparentItem = m->addAction(QStringLiteral("Transparent"));
  TransparentItem->setCheckable(true);
  connect(TransparentItem, &QAction::triggered, this, &TGSuperText::TransparentClick);
  connect(m->addAction(QStringLiteral("Background Color")), &QAction::triggered, this,
          &TGSuperText::BackgroundColorClick);
  BorderItem = m->addAction(QStringLiteral("Border"));
  BorderItem->setCheckable(true);
  // Sets the initial check state; UpdateObjectMenu refreshes it each time the menu is about to
  // show.
  BorderItem->setChecked(FBorderStyle == TBorderStyle::bsSingle);
  connect(BorderItem, &QAction::triggered, this, &TGSuperText::BorderClick);
  connect(m->addAction(QStringLiteral("Properties")), &QAction::triggered, this,
          &TGSuperText::PropertiesClick);
  connect(m, &QMenu::aboutToShow, this, &TGSuperText::UpdateObjectMenu);
  // The gradient is rebuilt here too, at the current size, while it is the chosen surface.
  RebuildGradientIfShown();
}

void TGSuperText::UpdateObjectMenu() {
  if (BorderItem) BorderItem->setChecked(FBorderStyle == TBorderStyle::bsSingle);
  if (TransparentItem) TransparentItem->setChecked(FControlTransparent);
}

void TGSuperText::TransparentClick() {
  SetControlTransparent(!FControlTransparent);
  NotifyChanged(); // the design looks different
}

void TGSuperText::BackgroundColorClick() {
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FBGColor))) {
    SetBGColor(ValueFromColor(*c));
    NotifyChanged();
    // Choosing a colour also makes the label opaque, so the colour shows.
    SetControlTransparent(false);
    update();
  }
}

void TGSuperText::BorderClick() {
  using enum TBorderStyle;
  // A single border turns off; any other style becomes single.
  SetBorderStyle(FBorderStyle == bsSingle ? bsNone : bsSingle);
}
