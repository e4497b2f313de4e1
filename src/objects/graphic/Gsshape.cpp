/*
 * Implements the SuperShape object: validated property setters, surface caches, painting, printing
 * and the properties dialog hookup. Each setter ignores unchanged or out-of-range values. It
 * rebuilds whichever cache the current surface uses: a gradient image that follows the object's
 * size, or a one-colour image. Painting and printing lay down the same three layers in the same
 * order (shadow, surface clipped to the figure, outline), using the rectangles from Rects() and
 * the figure geometry from FigureVertices or the box shapes. The dialog edits a preview copy
 * filled by CopyFrom; on OK, AssignFromPreview feeds its values back through the setters.
 */
#include "objects/graphic/Gsshape.h"

#include "report/BaseReport.h"

#include "design/Gbasepnl.h"
#include "document/Published.h"
#include "objects/graphic/Gssprop.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QBuffer>
#include <QMenu>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

// Reads the Qt style off a width-1 pen built from the style, so this mapping always matches the
// one TPen itself uses.
Qt::PenStyle QtPenStyle(TPenStyle style) {
  TPen pen;
  pen.SetStyle(style);
  return pen.QtPen(1).style();
}

// True for the figures drawn from vertices (diamond, star, the four triangles, polygon); the other
// three are drawn from their box.
bool PolygonFigure(TGPShapeType shape) {
  using enum TGPShapeType;
  return shape != gstRectangle && shape != gstRoundRect && shape != gstEllipse;
}

} // namespace

// Fixed figures put their vertices on the rectangle's edges, using w - 1 and h - 1 so the right
// and bottom vertices stay in the last pixel column and row. For example, a diamond on (0, 0) with
// w = 20 and h = 10 gives (10,0), (19,5), (10,9), (0,5).
QPolygon FigureVertices(TGPShapeType shape, const TLTRB& r, int vectors, int startingAngle,
                        int inVectorPercent) {
  const int L = r.Left, T = r.Top, w = r.Width(), h = r.Height();
  using enum TGPShapeType;
  switch (shape) {
  case gstDiamond:
    return QPolygon({QPoint(L + w / 2, T), QPoint(L + w - 1, T + h / 2),
                     QPoint(L + w / 2, T + h - 1), QPoint(L, T + h / 2)});
  case gstTriangleLeft:
    return QPolygon({QPoint(L + w - 1, T), QPoint(L + w - 1, T + h - 1), QPoint(L, T + h / 2)});
  case gstTriangleRight:
    return QPolygon({QPoint(L, T), QPoint(L + w - 1, T + h / 2), QPoint(L, T + h - 1)});
  case gstTriangleUp:
    return QPolygon({QPoint(L + w / 2, T), QPoint(L, T + h - 1), QPoint(L + w - 1, T + h - 1)});
  case gstTriangleDown:
    return QPolygon({QPoint(L, T), QPoint(L + w / 2, T + h - 1), QPoint(L + w - 1, T)});
  case gstStar:
  case gstPolyGon: {
    // Clamped to the same 3 to 60 that SetVectors accepts, so a value read from a file outside
    // that range still gives a figure.
    vectors = qBound(3, vectors, 60);
    // Half the smaller side, in integer division, less 4 pixels; e.g. w = 50 and h = 40 give 20 -
    // 4 = 16.
    const double R = std::min(w / 2, h / 2) - 4;
    const int cx = L + w / 2, cy = T + h / 2;
    QPolygon points;
    points.reserve(vectors);
    // Vertex m = vectors repeats the first; the figure uses the first `vectors`.
    for (int m = 0; m < vectors; ++m) {
      // Screen y grows downward, so the angle runs clockwise on screen. Subtracting startingAngle
      // turns the first vertex back: with 90, vertex 0 has theta = -90 degrees, which is cos 0 and
      // sin -1, straight above the centre.
      const double theta = (360.0 / vectors * m - startingAngle) * std::numbers::pi / 180;
      // Even-numbered vertices lie on R and odd ones are pulled in by inVectorPercent; with R = 16
      // and 50 percent, odd vertices sit at radius 8, and with 0 every vertex lies on R, giving a
      // regular polygon.
      const double radius = m % 2 == 0 ? R : R * ((100 - inVectorPercent) * 0.01);
      points << QPoint(cx + RoundHalfEven(std::cos(theta) * radius),
                       cy + RoundHalfEven(std::sin(theta) * radius));
    }
    return points;
  }
  default:
    // Rectangle, rounded rectangle and ellipse have no vertices.
    return {};
  }
}

TSuperShape::TSuperShape(QObject* owner) : TGGraphicControl(owner) {
  resize(25, 25);
}

const TPublishedClass& TSuperShape::StaticClass() {
  using T = TSuperShape;
  // The property table for files: each value read back goes through its setter, so the setters'
  // range checks also apply on load. The image is stored only when it is not empty; it is written
  // as the bitmap's stream data and read into a temporary bitmap before SetImage. The file name is
  // stored only when it is not empty.
  static const TPublishedClass C =
      TClassBuilder<T>("TSuperShape", &TGGraphicControl::StaticClass())
          .Color("BackColor", &T::BackColor, &T::SetBackColor)
          .Enum("FillDirection", &T::FillDirection, &T::SetFillDirection)
          .Color("ForeColor", &T::ForeColor, &T::SetForeColor)
          .Color("GradientToColor", &T::GradientToColor, &T::SetGradientToColor)
          .Data(
              "Image", [](T& o) { return !o.FImage.Empty(); },
              [](T& o, QIODevice& d) { d.write(o.FImage.StreamData()); },
              [](T& o, const QByteArray& b) {
                TSurfaceBitmap image;
                image.ReadStreamData(b);
                o.SetImage(image);
              })
          .Integer("InVectorPercent", &T::InVectorPercent, &T::SetInVectorPercent)
          .Color("OutlineColor", &T::OutlineColor, &T::SetOutlineColor)
          .Enum("OutlineStyle", &T::OutlineStyle, &T::SetOutlineStyle)
          .Integer("OutlineWidth", &T::OutlineWidth, &T::SetOutlineWidth)
          .Enum("Pattern", &T::Pattern, &T::SetPattern)
          .Integer("RoundPerc", &T::RoundPerc, &T::SetRoundPerc)
          .Color("ShadowColor", &T::ShadowColor, &T::SetShadowColor)
          .Integer("ShadowDepth", &T::ShadowDepth, &T::SetShadowDepth)
          .Enum("ShadowOrient", &T::ShadowOrient, &T::SetShadowOrient)
          .Enum("Shape", &T::Shape, &T::SetShape)
          .Integer("StartingAngle", &T::StartingAngle, &T::SetStartingAngle)
          .Enum("SurfaceType", &T::SurfaceType, &T::SetSurfaceType)
          .Integer("Vectors", &T::Vectors, &T::SetVectors)
          .Text(
              "LastBitmapFileNameandPath", [](T& o) { return o.LastBitmapFileNameandPath; },
              [](T& o, const QString& v) { o.LastBitmapFileNameandPath = v; })
          .StoredIf([](T& o) { return !o.LastBitmapFileNameandPath.isEmpty(); })
          .Build();
  return C;
}

// ---- Properties

void TSuperShape::Changed() {
  update();
}

// BackColor is both the gradient's start colour and the solid bitmap's fill, so the cache for the
// current surface is rebuilt; BuildGradientBitmap repaints on its own.
void TSuperShape::SetBackColor(qint32 value) {
  if (value == FBackColor) return;
  FBackColor = value;
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
  if (FSurfaceType == TSurfaceType::stBrushPattern) BuildSolidBitmap();
  Changed();
}

void TSuperShape::SetFillDirection(TFillDirection value) {
  // Rejects values outside the enum, which a cast from a stored or combo index can produce.
  if (Ord(value) < 0 || Ord(value) > Ord(TFillDirection::gdRight)) return;
  if (value == FFillDirection) return;
  FFillDirection = value;
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
  Changed();
}

void TSuperShape::SetForeColor(qint32 value) {
  if (value == FForeColor) return;
  FForeColor = value;
  if (FSurfaceType == TSurfaceType::stBrushPattern) BuildSolidBitmap();
  Changed();
}

void TSuperShape::SetGradientToColor(qint32 value) {
  if (value == FGradientToColor) return;
  FGradientToColor = value;
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
  Changed();
}

void TSuperShape::SetImage(const TSurfaceBitmap& value) {
  FImage = value;
  Changed();
}

// An out-of-range value leaves the old one in place rather than being clamped.
void TSuperShape::SetInVectorPercent(int value) {
  if (value == FInVectorPercent || value < 0 || value > 100) return;
  FInVectorPercent = value;
  Changed();
}

void TSuperShape::SetOutlineColor(qint32 value) {
  if (value == FOutlineColor) return;
  FOutlineColor = value;
  Changed();
}

void TSuperShape::SetOutlineStyle(TPenStyle value) {
  if (value == FOutlineStyle) return;
  FOutlineStyle = value;
  Changed();
}

void TSuperShape::SetOutlineWidth(int value) {
  if (value == FOutlineWidth) return;
  FOutlineWidth = value;
  Changed();
}

void TSuperShape::SetPattern(TBrushStyle value) {
  if (value == FPattern) return;
  FPattern = value;
  BuildSolidBitmap();
  Changed();
}

void TSuperShape::SetRoundPerc(int value) {
  if (value == FRoundPerc) return;
  FRoundPerc = value;
  Changed();
}

void TSuperShape::SetShadowColor(qint32 value) {
  if (value == FShadowColor) return;
  FShadowColor = value;
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
  Changed();
}

void TSuperShape::SetShadowDepth(int value) {
  // Checked against this object's current size: a 25 x 25 object accepts 12 and ignores 13.
  if (value == FShadowDepth || value > width() / 2 || value > height() / 2) return;
  FShadowDepth = value;
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
  Changed();
}

void TSuperShape::SetShadowOrient(TShadowOrient value) {
  if (value == FShadowOrient || Ord(value) < 0 || Ord(value) > Ord(TShadowOrient::soLowerLeft))
    return;
  FShadowOrient = value;
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
  Changed();
}

void TSuperShape::SetShape(TGPShapeType value) {
  if (value == FShape || Ord(value) < 0 || Ord(value) > Ord(TGPShapeType::gstPolyGon)) return;
  FShape = value;
  // Choosing a star forces at least 10 vectors (5 points), an inward percent of 50 if it was 0,
  // and a first vertex straight up. These run only when the shape actually changes, so they also
  // reset a starting angle set earlier.
  if (value == TGPShapeType::gstStar) {
    if (FInVectorPercent == 0) FInVectorPercent = 50;
    if (FVectors < 10) FVectors = 10;
    FStartingAngle = 90;
  }
  Changed();
}

void TSuperShape::SetStartingAngle(int value) {
  if (value == FStartingAngle || value < 0 || value > 359) return;
  FStartingAngle = value;
  Changed();
}

void TSuperShape::SetSurfaceType(TSurfaceType value) {
  if (value == FSurfaceType || Ord(value) < 0 || Ord(value) > Ord(TSurfaceType::stGradientFill))
    return;
  FSurfaceType = value;
  using enum TSurfaceType;
  // Any surface but texture drops the image, so the dialog keeps its own last picture to restore
  // when Texture is chosen again.
  if (value != stBrushImage) FImage.Clear();
  if (value == stGradientFill) BuildGradientBitmap();
  if (value == stBrushPattern) BuildSolidBitmap();
  // A transparent figure loses its shadow and pattern, and a clear outline becomes solid so the
  // figure still shows.
  if (value == stBrushTransparent) {
    FShadowOrient = TShadowOrient::soNone;
    FPattern = TBrushStyle::bsClear;
    if (FOutlineStyle == TPenStyle::psClear) FOutlineStyle = TPenStyle::psSolid;
  }
  Changed();
}

void TSuperShape::SetVectors(int value) {
  // The dialog's 5 to 20 star points reach here doubled, as 10 to 40.
  if (value == FVectors || value < 3 || value > 60) return;
  FVectors = value;
  Changed();
}

// ---- Caches

void TSuperShape::BuildGradientBitmap() {
  // The leading :: calls the free function of the same name, not this method.
  FGradientBitmap =
      ::BuildGradientBitmap(width(), height(), FBackColor, FGradientToColor, FFillDirection);
  update();
}

void TSuperShape::BuildSolidBitmap() {
  // One colour: its size shows nowhere, so a huge object keeps a small one.
  const int w = qMin(width(), 256), h = qMin(height(), 256);
  // A zero-size object gets a null image; DrawTo and PrintTo rebuild a null one before use under a
  // pattern surface.
  if (w < 1 || h < 1) {
    FSolidBitmap = QImage();
    return;
  }
  FSolidBitmap = QImage(w, h, QImage::Format_RGB32);
  FSolidBitmap.fill(ColorFromValue(FBackColor));
}

// Rebuilds only when the cached size differs from what GradientBitmapSize gives for the current
// size and direction, so repeated paints reuse the image.
void TSuperShape::UpdateGradient() {
  if (FSurfaceType == TSurfaceType::stGradientFill &&
      FGradientBitmap.size() != GradientBitmapSize(width(), height(), FFillDirection))
    FGradientBitmap =
        ::BuildGradientBitmap(width(), height(), FBackColor, FGradientToColor, FFillDirection);
}

// Not const because it may rebuild the cache first.
const QImage& TSuperShape::GradientBitmap() {
  UpdateGradient();
  return FGradientBitmap;
}

void TSuperShape::resizeEvent(QResizeEvent* event) {
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
  TGGraphicControl::resizeEvent(event);
}

// ---- Painting

int TSuperShape::DrawOutlineWidth() const {
  return qBound(0, FOutlineWidth, TPen::MaxWidth);
}

// A percent of the longer side, e.g. 25 percent of a 200 x 100 object gives 50, which DrawFigure
// halves to a 25-pixel radius. The clamp keeps a negative or huge RoundPerc inside int.
int TSuperShape::CornerSize() const {
  const double c = std::max(width(), height()) * double(FRoundPerc) * 0.01;
  return int(std::clamp(c, 0.0, double(1 << 24)));
}

TSurfaceRects TSuperShape::Rects() const {
  return ComputeRects(width(), height(), DrawOutlineWidth(), FShadowDepth, Scale(), FShadowOrient,
                      FShape == TGPShapeType::gstDiamond);
}

QPolygon TSuperShape::Vertices(const TLTRB& r) const {
  return FigureVertices(FShape, r, FVectors, FStartingAngle, FInVectorPercent);
}

// Uses the full box, without DrawFigure's one-pixel shrink, since this path is only a clip for the
// surface; winding fill makes the whole figure area count.
QPainterPath TSuperShape::FigurePath(const TLTRB& r) const {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  const QRectF box(r.Left, r.Top, r.Width(), r.Height());
  using enum TGPShapeType;
  switch (FShape) {
  case gstRectangle:
    path.addRect(box);
    break;
  case gstRoundRect:
    path.addRoundedRect(box, CornerSize() / 2.0, CornerSize() / 2.0);
    break;
  case gstEllipse:
    path.addEllipse(box);
    break;
  default:
    path.addPolygon(QPolygonF(Vertices(r)));
    path.closeSubpath();
    break;
  }
  return path;
}

void TSuperShape::DrawFigure(QPainter& p, const TLTRB& r) const {
  // The figure's right and bottom edges are exclusive, as its clip region's.
  const QRect box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  using enum TGPShapeType;
  switch (FShape) {
  case gstRectangle:
    p.drawRect(box);
    break;
  case gstRoundRect:
    p.drawRoundedRect(box, CornerSize() / 2.0, CornerSize() / 2.0);
    break;
  case gstEllipse:
    p.drawEllipse(box);
    break;
  default:
    p.drawPolygon(Vertices(r), Qt::WindingFill);
    break;
  }
}

// Order matters: the shadow goes first, the surface is clipped to the figure over it, and the
// outline is drawn last so the surface never covers it. Antialiasing is off so edges match the
// printed figure's.
void TSuperShape::DrawTo(QPainter& p) {
  using enum TSurfaceType;
  if (FSurfaceType == stBrushPattern && FSolidBitmap.isNull()) BuildSolidBitmap();
  UpdateGradient();
  const TSurfaceRects rects = Rects();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  if (FShadowOrient != TShadowOrient::soNone) {
    p.setBrush(ColorFromValue(FShadowColor));
    p.setPen(QPen(Qt::black, 1));
    DrawFigure(p, rects.Shadow);
  }
  if (FSurfaceType != stBrushTransparent) {
    p.save();
    // IntersectClip keeps any clip already on the painter; the inner save and restore stop this
    // clip from cutting the outline that follows.
    p.setClipPath(FigurePath(rects.Shape), Qt::IntersectClip);
    PaintSurface(p, FSurfaceType, FSolidBitmap, FImage.Image(), FGradientBitmap, width(), height(),
                 Scale());
    p.restore();
  }
  if (FOutlineStyle != TPenStyle::psClear) {
    // No brush, so the outline does not refill the surface just painted.
    p.setBrush(Qt::NoBrush);
    QPen pen(ColorFromValue(FOutlineColor), DrawOutlineWidth());
    pen.setStyle(QtPenStyle(FOutlineStyle));
    p.setPen(pen);
    DrawFigure(p, rects.Shape);
  }
  p.restore();
}

void TSuperShape::Paint(QPainter& p) {
  DrawTo(p);
  CheckBoundsChanged();
}

bool TSuperShape::HasComplexSurface() const {
  return true; // any SuperShape earns the print status's note
}

// ---- Printing

void TSuperShape::PrintFigure(const TPrintPlacement& pl, const TLTRB& r, bool clip) const {
  // With clip set, the figure is pushed as a clip region; otherwise it is drawn with the report's
  // current pen and brush. Polygon points are mapped to device points from the object's left and
  // top; box figures are given in inches, and the corner converts screen pixels to inches at the
  // screen's pixels per inch.
  TBaseReport& report = *pl.Report;
  if (PolygonFigure(FShape)) {
    QPolygon points = Vertices(r);
    for (QPoint& pt : points)
      pt = pl.DevicePoint(Left(), Top(), pt.x(), pt.y());
    clip ? report.PushClipPolygon(points) : report.Polygon(points);
    return;
  }
  const QPointF a = pl.InchPoint(Left(), Top(), r.Left, r.Top);
  const QPointF b = pl.InchPoint(Left(), Top(), r.Right, r.Bottom);
  const double corner = CornerSize() / double(ScreenPixelsPerInch());
  using enum TGPShapeType;
  switch (FShape) {
  case gstRoundRect:
    clip ? report.PushClipRoundRect(a.x(), a.y(), b.x(), b.y(), corner, corner)
         : report.RoundRect(a.x(), a.y(), b.x(), b.y(), corner, corner);
    break;
  case gstEllipse:
    clip ? report.PushClipEllipse(a.x(), a.y(), b.x(), b.y())
         : report.Ellipse(a.x(), a.y(), b.x(), b.y());
    break;
  default:
    clip ? report.PushClipRect(a.x(), a.y(), b.x(), b.y())
         : report.Rectangle(a.x(), a.y(), b.x(), b.y());
    break;
  }
}

// Same layer order as DrawTo. The surface is printed by pushing the figure as a clip, then filling
// the object's whole device rectangle with gradient or tiles so the clip trims them to the figure,
// then clearing and popping that clip.
void TSuperShape::PrintTo(TBaseReport& report, double x, double y) {
  const TPrintPlacement pl = TPrintPlacement::Start(report, x, y);
  using enum TSurfaceType;
  if (FSurfaceType == stBrushPattern && FSolidBitmap.isNull()) BuildSolidBitmap();
  const TSurfaceRects rects = Rects();
  if (FShadowOrient != TShadowOrient::soNone) {
    report.SetBrush(ColorFromValue(FShadowColor), Qt::SolidPattern);
    report.SetPen(Qt::black, Qt::SolidLine, -1, TPenMode::pmCopy);
    PrintFigure(pl, rects.Shadow, false);
  }
  if (FSurfaceType != stBrushTransparent) {
    report.SetBrush(ColorFromValue(FForeColor), Qt::SolidPattern);
    PrintFigure(pl, rects.Shape, true);
    report.SelectClip();
    const TLTRB device = pl.DeviceRect(geometry());
    if (FSurfaceType == stGradientFill) {
      PrintGradient(pl, device, FBackColor, FGradientToColor, FFillDirection);
    } else {
      const TGBasePanel* panel = Panel();
      // Solid surfaces tile the one-colour image and textures the image. The compositing depends
      // on whether the panel is in preview mode, and a missing panel counts as not.
      PrintTiles(pl, device, FSurfaceType == stBrushPattern ? FSolidBitmap : FImage.Image(),
                 pl.Composite(panel && panel->PreviewMode()));
    }
    report.ClearClip();
    report.PopClip();
    // A clip the sheet put round the label is in force again for what follows.
    if (report.ClipDepth() > 0) report.SelectClip();
  }
  // No brush for the outline pass, so only the figure's edge is printed over the surface.
  report.SetBrush(ColorFromValue(FForeColor), Qt::NoBrush);
  report.SetPen(ColorFromValue(FOutlineColor), QtPenStyle(FOutlineStyle), -DrawOutlineWidth(),
                TPenMode::pmCopy);
  PrintFigure(pl, rects.Shape, false);
}

// ---- Dialog

void TSuperShape::CopyFrom(const TSuperShape& s) {
  // Resizes first so the caches rebuilt below take the new size. Fields are assigned directly,
  // bypassing the setters, so no range checks or star defaults apply and the preview becomes an
  // exact copy.
  resize(s.width(), s.height());
  FBackColor = s.FBackColor;
  FFillDirection = s.FFillDirection;
  FForeColor = s.FForeColor;
  FGradientToColor = s.FGradientToColor;
  FImage = s.FImage;
  FInVectorPercent = s.FInVectorPercent;
  FOutlineColor = s.FOutlineColor;
  FOutlineStyle = s.FOutlineStyle;
  FOutlineWidth = s.FOutlineWidth;
  FPattern = s.FPattern;
  FRoundPerc = s.FRoundPerc;
  FShadowColor = s.FShadowColor;
  FShadowDepth = s.FShadowDepth;
  FShadowOrient = s.FShadowOrient;
  FShape = s.FShape;
  FStartingAngle = s.FStartingAngle;
  FSurfaceType = s.FSurfaceType;
  FVectors = s.FVectors;
  LastBitmapFileNameandPath = s.LastBitmapFileNameandPath;
  // Both caches are dropped so none built for the old size or colours survives; only the one the
  // surface uses is rebuilt.
  FGradientBitmap = QImage();
  FSolidBitmap = QImage();
  if (FSurfaceType == TSurfaceType::stGradientFill) BuildGradientBitmap();
  if (FSurfaceType == TSurfaceType::stBrushPattern) BuildSolidBitmap();
  update();
}

// Goes through the setters, so unchanged values cost nothing and invalid ones are ignored.
// SetShape comes before SetStartingAngle and SetVectors because choosing a star resets both.
// SetSurfaceType comes after SetImage, SetShadowOrient and SetPattern, because it may clear the
// image and, for a transparent surface, turn the shadow and pattern off.
void TSuperShape::AssignFromPreview(const TSuperShape& p) {
  SetBackColor(p.BackColor());
  SetFillDirection(p.FillDirection());
  SetForeColor(p.ForeColor());
  SetGradientToColor(p.GradientToColor());
  SetImage(p.Image());
  SetInVectorPercent(p.InVectorPercent());
  SetOutlineColor(p.OutlineColor());
  SetOutlineStyle(p.OutlineStyle());
  SetOutlineWidth(p.OutlineWidth());
  SetPattern(p.Pattern());
  SetRoundPerc(p.RoundPerc());
  SetShadowColor(p.ShadowColor());
  SetShadowDepth(p.ShadowDepth());
  SetShadowOrient(p.ShadowOrient());
  SetShape(p.Shape());
  SetStartingAngle(p.StartingAngle());
  SetSurfaceType(p.SurfaceType());
  SetVectors(p.Vectors());
}

// Adds a separator and a Properties entry after the base class's menu items.
void TSuperShape::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Properties")), &QAction::triggered, this,
          &TSuperShape::PropertiesClick);
}

// The dialog edits only its preview. A cancel returns before anything on this object changes; on
// OK the values, and the file name the dialog may have changed, come back and the change is
// announced.
void TSuperShape::PropertiesClick() {
  TSuperShapeProperties dialog(MainForm());
  dialog.Preview->CopyFrom(*this);
  dialog.LastPicture = FImage;
  dialog.LastBitmapFileNameandPath = LastBitmapFileNameandPath;
  dialog.LoadFromPreview();
  if (ExecuteDialog(dialog) != QDialog::Accepted) return;
  AssignFromPreview(*dialog.Preview);
  LastBitmapFileNameandPath = dialog.LastBitmapFileNameandPath;
  NotifyChanged();
}
