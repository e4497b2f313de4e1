#include "objects/text/Gpbasel.h"

#include "design/PenBrush.h"
#include "document/Published.h"
#include "objects/text/Gf3d.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {
// Offsets are taken from depths within this range, so that no depth read
// from a file can overflow the layout's sums.
constexpr int MaxDepth = 100000;

int Trunc12(int value) {
  return int(std::trunc(1.2L * value));
}

// An offset turned with the text.
QPoint Turned(QPoint p, int angle) {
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

// Where a rotated text starts: the corner its cell's top-left turns into.
QPoint ReferencePoint(const TLRect& r, int angle) {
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
// Where a caption laid out at (0, 0) puts ink: the glyphs' boxes, which hold
// every pixel a glyph covers; empty when that is not known (decorations are
// drawn outside the glyphs).
QRectF InkOf(const QTextLayout& layout, const QFont& font) {
  if (font.underline() || font.strikeOut() || font.overline()) return QRectF();
  QRectF ink;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
      ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
  }
  return ink;
}

// Captions shaped lately, shared by every text label: a design repeats its
// texts, and all its counters show the same number on one label of a sheet.
// A full cache starts afresh; a label keeps the caption it draws.
class TCaptionCache {
public:
  static TCaptionCache& Instance() {
    // Never destroyed: no font may outlive the application.
    static auto* cache = new TCaptionCache;
    return *cache;
  }
  std::shared_ptr<const TShapedCaption> Shape(const QString& text, const QFont& font,
                                              const QPaintDevice* device, int dpi) {
    const TKey key{text, font, dpi};
    if (const auto it = Shapes.constFind(key); it != Shapes.cend()) return *it;
    auto shaped = std::make_shared<const TShapedCaption>(text, font, device, dpi);
    if (Shapes.size() >= Capacity) Shapes.clear();
    Shapes.insert(key, shaped);
    return shaped;
  }
  // The width of text followed by one blank.
  int Advance(const QString& text, const QFont& font) {
    const TKey key{text, font, 0};
    if (const auto it = Advances.constFind(key); it != Advances.cend()) return *it;
    const int width = QFontMetrics(font).horizontalAdvance(text + QLatin1Char(' '));
    if (Advances.size() >= Capacity) Advances.clear();
    Advances.insert(key, width);
    return width;
  }
  void Clear() {
    Shapes.clear();
    Advances.clear();
  }

private:
  struct TKey {
    QString Text;
    QFont Font;
    int Dpi;
    bool operator==(const TKey&) const = default;
    friend size_t qHash(const TKey& k, size_t seed = 0) {
      return qHashMulti(seed, k.Text, k.Font, k.Dpi);
    }
  };
  static constexpr qsizetype Capacity = 256;
  QHash<TKey, std::shared_ptr<const TShapedCaption>> Shapes;
  QHash<TKey, int> Advances;
};

// Labels alive: the last one to go empties the cache.
int LiveLabels = 0;
} // namespace

TTextMetrics TextMetricsOf(const QFont& font) {
  const QFontMetrics fm(font);
  TTextMetrics m;
  m.CellHeight = fm.ascent() + fm.descent();
  const int em = font.pixelSize() > 0
                     ? font.pixelSize()
                     : int(std::lround(font.pointSizeF() * ScreenPixelsPerInch() / 72.0));
  m.InternalLeading = qMax(0, m.CellHeight - em);
  m.ExternalLeading = qMax(0, fm.leading());
  return m;
}

TShapedCaption::TShapedCaption(const QString& text, const QFont& font, const QPaintDevice* device,
                               int dpi)
    : Text(text), Font(font), Dpi(dpi), Layout(text, font, device) {
  // One line, left to right, as QPainter::drawText lays out a caption.
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setTextDirection(Qt::LeftToRight);
  Layout.setTextOption(option);
  Layout.setCacheEnabled(true); // keeps the shaped glyphs
  Layout.beginLayout();
  QTextLine line = Layout.createLine();
  if (line.isValid()) line.setLineWidth(1);
  Layout.endLayout();
  Ink = InkOf(Layout, font);
}

TGBaseLabel::TGBaseLabel(QObject* owner) : TGGraphicControl(owner) {
  resize(142, 33);
  ++LiveLabels;
}

TGBaseLabel::~TGBaseLabel() {
  if (--LiveLabels == 0) TCaptionCache::Instance().Clear();
}

const TPublishedClass& TGBaseLabel::StaticClass() {
  using T = TGBaseLabel;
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
            t.SetNeedsLayout();
            t.EndLoading();
          })
          .Build();
  return C;
}

void TGBaseLabel::Changed() {
  if (!Loading()) NotifyChanged();
}

void TGBaseLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  FNeedsLayout = true;
  update();
  Changed();
}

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

void TGBaseLabel::UpdateShadowOffset() {
  const int d = std::clamp(FDepthShadow, -MaxDepth, MaxDepth);
  using enum TShadowDirection;
  switch (FDirectionShadow) {
  case sdNone:
    FShadowOffset = {0, 0};
    break;
  case sdRight:
    FShadowOffset = {d, 0};
    break;
  case sdLeft:
    FShadowOffset = {-d, 0};
    break;
  case sdDownRight:
    FShadowOffset = {d, d};
    break;
  case sdDownLeft:
    FShadowOffset = {-d, d};
    break;
  case sdDown:
    FShadowOffset = {0, d};
    break;
  default:
    break; // an unknown direction leaves the offset
  }
  FNeedsLayout = true;
  update();
}

void TGBaseLabel::UpdateHighlightOffset() {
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
  if (value != 0 && value != 90 && value != 180 && value != 270) return;
  if (value == FAngle) return;
  FAngle = value;
  FNeedsLayout = true;
  if (value != 0) SetAlignment(TAlignment::taLeftJustify);
  const int w = width(), h = height();
  const bool upright = value == 0 || value == 180;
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

const TGBaseLabel::TCanvasFont& TGBaseLabel::CanvasFontCache() const {
  const int ppi = ScreenPixelsPerInch();
  if (!FCanvas || FCanvas->Of != FFont || FCanvas->Scale != Scale() || FCanvas->Ppi != ppi) {
    const QFont font = FFont.QtFont(FFont.PixelSizeAt(Scale()));
    FCanvas =
        std::make_unique<TCanvasFont>(TCanvasFont{FFont, Scale(), ppi, font, TextMetricsOf(font)});
  }
  return *FCanvas;
}

QFont TGBaseLabel::CanvasFont() const {
  return CanvasFontCache().Font;
}

void TGBaseLabel::CalcLayout() {
  const TCanvasFont& canvas = CanvasFontCache();
  const QFont& font = canvas.Font;
  const TTextMetrics& m = canvas.Metrics;
  const int TH = m.CellHeight + m.InternalLeading + m.ExternalLeading;
  const int TW = TCaptionCache::Instance().Advance(FCaption, font);
  const int Sx = FShadowOffset.x(), Sy = FShadowOffset.y();
  const int Hx = FHighlightOffset.x(), Hy = FHighlightOffset.y();

  int Ox = 0, Oy = 0;
  if (Sx < 0) Ox = -Sx;
  if (Hx < 0) Ox = qMax(Ox, -Hx);
  if (Sy < 0) Oy = -Sy;
  if (Hy < 0) Oy = qMax(Oy, -Hy);
  FTextOrigin = {Ox, Oy};
  const int N = TH + Sy - Hy;

  const bool upright = FAngle == 0 || FAngle == 180;
  int W = width(), H = height();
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
  W = width();
  H = height();

  TLRect R = upright ? TLRect{Ox, Oy, W, Oy + TH} : TLRect{Oy, Ox, Oy + TH, H - Oy};
  const int RW = R.Right - R.Left + 1, RH = R.Bottom - R.Top + 1;
  if (FAngle == 90) R = R.Moved(0, H - RH + Hx);
  if (FAngle == 180) R = R.Moved(W - RW - Sy, 0);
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

const TShapedCaption& TGBaseLabel::CaptionLayout(const QFont& font, const QPaintDevice* device) {
  const int dpi = device ? device->logicalDpiY() : 0;
  if (!FShaped || FShaped->Text != FCaption || FShaped->Font != font || FShaped->Dpi != dpi)
    FShaped = TCaptionCache::Instance().Shape(FCaption, font, device, dpi);
  return *FShaped;
}

void TGBaseLabel::DrawCopy(QPainter& p, const TLRect& clip, QPoint at, qint32 color,
                           const QFont& font, bool restore) {
  // Saving and restoring only when more follows keeps a printed page free of
  // needless graphics state changes.
  if (restore) p.save();
  p.setFont(font);
  p.setPen(ColorFromValue(color));
  p.setBrush(Qt::NoBrush);
  QTransform turn;
  turn.translate(at.x(), at.y());
  if (FAngle != 0) turn.rotate(-FAngle); // counter-clockwise on screen
  p.setTransform(turn, true);
  // The text's cell starts at the reference point (top-left alignment). The
  // shaped caption is kept while caption, font and resolution stay the same.
  const TShapedCaption& caption = CaptionLayout(font, p.device());
  // The clip in the turned units: one change of the painter's transform. A
  // clip that cuts nothing off the caption is left out: on a printed page
  // every clip costs a whole new graphics state.
  const QRectF area = turn.inverted().mapRect(QRectF(clip.ToQRect()));
  if (caption.Ink.isEmpty() || !area.contains(caption.Ink)) p.setClipRect(area, Qt::IntersectClip);
  caption.Layout.draw(&p, QPointF(0, 0));
  if (restore) p.restore();
}

void TGBaseLabel::DrawTo(QPainter& p) {
  p.save();
  DrawContent(p);
  p.restore();
}

void TGBaseLabel::DrawContent(QPainter& p) {
  if (FNeedsLayout) CalcLayout();
  const int W = width(), H = height();
  if (!FTransparent) p.fillRect(QRect(0, 0, W, H), ColorFromValue(FBackColor));
  const QFont font = CanvasFont();
  if (FDepthShadow > 0 && FDirectionShadow != TShadowDirection::sdNone)
    DrawCopy(p, FLayout.ShadowRect, FLayout.ShadowPoint, FColorShadow, font, true);
  if (FDepthHighlight > 0 && FDirectionHighlight != THighlightDirection::hdNone)
    DrawCopy(p, FLayout.HighlightRect, FLayout.HighlightPoint, FColorHighlight, font, true);
  const bool border = FBorderStyle == TBorderStyle::bsSingle;
  DrawCopy(p, FLayout.MainRect, FLayout.MainPoint, FFont.Color, font, border);
  if (border) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, W - 1, H - 1));
  }
}

void TGBaseLabel::Paint(QPainter& p) {
  if (width() < 5 || height() < 5) FNeedsLayout = true;
  DrawTo(p);
}

void TGBaseLabel::PrintTo(TBaseReport& report, double x, double y) {
  if (FNeedsLayout) CalcLayout(); // the drawing has the laid-out size
  const double P = ScreenPixelsPerInch();
  report.StretchDraw(x + Left() / P, y + Top() / P, x + (Left() + Width()) / P,
                     y + (Top() + Height()) / P, QRectF(0, 0, width(), height()),
                     [this](QPainter& p) { DrawContent(p); });
}

void TGBaseLabel::CheckBoundsChanged() {
  TGGraphicControl::CheckBoundsChanged();
  FNeedsLayout = true;
  if (width() <= 0 || height() <= 0)
    SetDerivedBounds(x(), y(), qMax(1, width()), qMax(1, height()));
}

void TGBaseLabel::ApplyFont(const QFont& font) {
  TGFont f = FFont;
  f.AssignQFont(font);
  SetFont(f);
}

void TGBaseLabel::ChooseFont() {
  if (const auto chosen = Dialogs().ChooseFont(FFont.ToQFont())) {
    TGFont f = FFont;
    f.AssignQFont(*chosen);
    SetFont(f);
  }
}

void TGBaseLabel::FitToText() {
  if (FAngle != 0) return;
  if (FNeedsLayout) CalcLayout(); // the rectangles must belong to the current offsets
  const QFontMetrics fm(CanvasFont());
  const TTextLayout& L = FLayout;
  const int left = std::max({L.MainRect.Left, L.ShadowRect.Left, L.HighlightRect.Left});
  const int top = std::max({L.MainRect.Top, L.ShadowRect.Top, L.HighlightRect.Top});
  const int w = left + fm.horizontalAdvance(FCaption + QStringLiteral("     "));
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
    const int angle = i * 90;
    connect(a, &QAction::triggered, this, [this, angle] { RotationClick(angle); });
    RotationItems[i] = a;
  }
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
  TGFont3DEffects dialog(*this, MainForm());
  if (ExecuteDialog(dialog) == QDialog::Accepted) {
    dialog.ApplyTo(*this);
    NotifyChanged();
  }
}

void TGBaseLabel::AlignmentClick(TAlignment value) {
  SetAlignment(value);
  NotifyChanged();
}

void TGBaseLabel::TransparentClick() {
  SetTransparent(!FTransparent);
  if (TransparentItem) TransparentItem->setChecked(FTransparent);
}

void TGBaseLabel::BackgroundColorClick() {
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FBackColor))) {
    SetBackColor(ValueFromColor(*c));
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
  SetAngle(angle);
  // A turn that keeps the bounds still changes the design.
  if (FAngle != before) NotifyChanged();
}
