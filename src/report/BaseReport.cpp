/*
 * Implements the page canvas. Run asks a subclass for a painter through BeginDocument, puts the
 * page scale and the current tools on it, calls the two handlers, and then ends or discards the
 * document; NewPage repeats that setup on each fresh page's painter. Drawing calls take inches,
 * which XD and YD turn into device pixels from the resolution and printable offset that
 * SetDeviceFacts records. They do nothing unless a painter is active and the run is not aborted.
 * Pen, brush and font are kept on the report and copied to the painter by ApplyTools, so settings
 * made before a run hold for it. Between BeginPath and EndPath, figures go into a path that can
 * later clip, stroke or fill.
 */
#include "report/BaseReport.h"

#include "platform/Rounding.h"

#include "platform/Dialogs.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPaintEngine>
#include <cmath>

int PenWidthPixels(int width, int dpi) {
  if (width >= 0) return std::max(width, 1);
  // -w hundredths of an inch; the scale and zoom percentages are both 100.
  const double pixels = -static_cast<double>(width) * dpi * 100.0 * 100.0 * 1e-6;
  return std::max(RoundHalfEven(pixels), 1);
}

QPageSize PaperFromNumber(int number) {
  switch (number) {
  case 1:
    return QPageSize(QPageSize::Letter);
  case 9:
    return QPageSize(QPageSize::A4);
  case 11:
    return QPageSize(QPageSize::A5);
  default:
    return QPageSize();
  }
}

void DrawPictureStretched(QPainter& painter, const QPicture& picture, const QRectF& target,
                          const QRectF& source) {
  if (source.width() <= 0 || source.height() <= 0 || target.isEmpty()) return;
  QPaintDevice* device = painter.device();
  painter.save();
  painter.translate(target.topLeft());
  // Example: a 600-pixel-wide target and a 100-unit-wide source scale by 6.
  painter.scale(target.width() / source.width(), target.height() / source.height());
  painter.translate(-source.topLeft());
  // Innermost, so that it cancels the rescaling QPicture::play applies.
  painter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                double(picture.logicalDpiY()) / device->logicalDpiY());
  // With a picture recorded at 96 dpi played on a 1200 dpi device, the inner scale of 0.08 and
  // play's factor of 12.5 cancel.
  painter.drawPicture(0, 0, picture);
  painter.restore();
}

TBaseReport::TBaseReport() : Paper(QPageSize::Letter) {
  CurPen = QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  CurBrush = QBrush(Qt::white, Qt::SolidPattern);
}

TBaseReport::~TBaseReport() = default;

void TBaseReport::SetPaperSize(int paperNumber, double width, double height) {
  QPageSize size = PaperFromNumber(paperNumber);
  // An unknown number falls back to the width and height in inches, so (0, 4, 6) gives a 4 × 6
  // inch page. If neither gives a valid size, the paper stays as it was.
  if (!size.isValid() && width > 0 && height > 0)
    size = QPageSize(QSizeF(width, height), QPageSize::Inch, QString(), QPageSize::ExactMatch);
  if (size.isValid()) Paper = size;
}

void TBaseReport::SetOrientation(QPageLayout::Orientation orientation) {
  PageOrientation = orientation;
}

double TBaseReport::PageWidth() const {
  const QSizeF s = Paper.size(QPageSize::Inch);
  // Landscape swaps the sides: Letter gives 11 inches across.
  return PageOrientation == QPageLayout::Landscape ? s.height() : s.width();
}

double TBaseReport::PageHeight() const {
  const QSizeF s = Paper.size(QPageSize::Inch);
  return PageOrientation == QPageLayout::Landscape ? s.width() : s.height();
}

QString TBaseReport::StatusText() const {
  QString out;
  for (qsizetype i = 0; i < StatusFormat.size(); ++i) {
    const QChar c = StatusFormat[i];
    // A '%' that ends the format or is followed by any other character is copied as it stands, so
    // "%x" stays "%x". With Page 3, "Page %p" reads "Page 3".
    if (c == QLatin1Char('%') && i + 1 < StatusFormat.size()) {
      const QChar n = StatusFormat[i + 1];
      if (n == QLatin1Char('p')) {
        out += QString::number(Page);
        ++i;
        continue;
      }
      if (n == QLatin1Char('0') || n == QLatin1Char('1')) {
        out += StatusLine[n == QLatin1Char('1')];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

void TBaseReport::RefreshStatus() {
  if (StatusLabel) StatusLabel->setText(DisplayText(StatusText()));
}

void TBaseReport::Run() {
  IsAborted = false;
  // Page stays 0 when the user cancels.
  Page = 0;
  InPath = false;
  OpenPath = ClosedPath = QPainterPath();
  // A run starts with no path and no clip regions left over from a previous one.
  ClipStack.clear();
  Painter = BeginDocument();
  if (!Painter) {
    // The user declined (for example the file dialog was cancelled).
    IsAborted = true;
    return;
  }
  Page = 1;
  PenPos = QPoint();
  ApplyPageScale();
  ApplyTools();
  try {
    if (OnBeforePrint) OnBeforePrint(*this);
    if (OnPrint) OnPrint(*this);
  } catch (...) {
    // The painter is forgotten before the document is dropped, so Drawing() is false from here on
    // and later calls draw nothing.
    Painter = nullptr;
    DiscardDocument();
    throw;
  }
  Painter = nullptr;
  // An Abort from a handler leaves IsAborted set, so the whole document is dropped instead of
  // delivered.
  if (IsAborted)
    DiscardDocument();
  else
    EndDocument();
}

void TBaseReport::NewPage() {
  // No page is started outside a run or after an abort, and Page does not change.
  if (!Drawing()) return;
  Painter = StartNewPage();
  ++Page;
  InPath = false;
  OpenPath = QPainterPath();
  // Clipping is switched off on the fresh page, but ClipStack and the closed path are kept.
  // SelectClip or ClipToPath must be called again to clip this page.
  Painter->setClipping(false);
  // The painter may be a new one, so the scale and every tool are set on it again.
  ApplyPageScale();
  ApplyTools();
}

void TBaseReport::SetPageScale(double sx, double sy) {
  // NaN, infinities, zero and negative values all become 1.
  Scale[0] = std::isfinite(sx) && sx > 0 ? sx : 1.0;
  Scale[1] = std::isfinite(sy) && sy > 0 ? sy : 1.0;
}

void TBaseReport::ApplyPageScale() {
  if (Scale[0] == 1.0 && Scale[1] == 1.0) return;
  // About the paper's corner, which lies at minus the printable offset.
  const double cx = -Offset[0] * Dpi[0], cy = -Offset[1] * Dpi[1];
  QTransform t;
  t.translate(cx, cy);
  t.scale(Scale[0], Scale[1]);
  t.translate(-cx, -cy);
  Painter->setWorldTransform(t);
}

void TBaseReport::Abort() {
  IsAborted = true;
}

void TBaseReport::SetDeviceFacts(int xdpi, int ydpi, double offsetLeft, double offsetTop) {
  // A resolution that is not positive is taken as 600.
  Dpi[0] = xdpi > 0 ? xdpi : 600;
  Dpi[1] = ydpi > 0 ? ydpi : 600;
  Offset[0] = offsetLeft;
  Offset[1] = offsetTop;
}

double TBaseReport::DeviceFontScale() const {
  if (!Painter || !Painter->device()) return 1.0;
  // Example: a report at 600 dpi drawing on a device of 96 logical dpi gets 6.25. A 10 point font
  // is then set as 62.5 points, so its text matches the report's pixels.
  return double(Dpi[1]) / Painter->device()->logicalDpiY();
}

namespace {
// Device coordinates far beyond any page: inches from damaged data end up
// here instead of overflowing the arithmetic of rectangles.
constexpr int DeviceLimit = 1 << 24;
int DeviceCoordinate(double pixels) {
  // The value is rounded by RoundHalfEven, then held within ±2^24.
  return qBound(-DeviceLimit, RoundHalfEven(pixels), DeviceLimit);
}
} // namespace

int TBaseReport::XD(double x) const {
  // Example: x = 1 inch with a 0.25 inch printable left at 600 dpi gives 450. Points left of the
  // printable area come out negative.
  return DeviceCoordinate((x - Offset[0]) * Dpi[0]);
}

int TBaseReport::YD(double y) const {
  return DeviceCoordinate((y - Offset[1]) * Dpi[1]);
}

QRect TBaseReport::DeviceRect(double x1, double y1, double x2, double y2) const {
  const int l = XD(x1), t = YD(y1), r = XD(x2), b = YD(y2);
  // Each edge is rounded on its own and the size is taken between them, so two rectangles that
  // share an inch edge also share the same device edge.
  return QRect(l, t, r - l, b - t);
}

// ---- drawing tools

void TBaseReport::SetPen(const QColor& color, Qt::PenStyle style, int width, TPenMode mode) {
  CurPen.setColor(color);
  CurPen.setStyle(style);
  // Kept as asked: the device width depends on the resolution of the job.
  PenWidthAsked = width;
  PenMode = mode;
  ApplyTools(TTool::tlPen);
}

void TBaseReport::SetBrush(const QColor& color, Qt::BrushStyle style, const QImage* bitmap) {
  const QBrush brush =
      bitmap && !bitmap->isNull() && style != Qt::NoBrush ? QBrush(*bitmap) : QBrush(color, style);
  // QPainter tells brushes apart by identity: keep the one it has when equal.
  if (brush == CurBrush) return;
  CurBrush = brush;
  ApplyTools(TTool::tlBrush);
}

void TBaseReport::SetFont(const QString& name, double sizePoints, TFontStyles styles) {
  // A size that is not positive becomes 1 point, both here and in the comparison below.
  sizePoints = sizePoints > 0 ? sizePoints : 1;
  // Resolving a font is the dearest tool change; labels set the same one often.
  if (name == FontFamily && sizePoints == FontPoints && styles == FontStyleSet) return;
  FontFamily = name;
  FontPoints = sizePoints;
  FontStyleSet = styles;
  ApplyTools(TTool::tlFont);
}

void TBaseReport::SetFontColor(const QColor& color) {
  CurFontColor = color;
}

QFont FontOfFamily(const QString& family) {
  QFont f(family);
  if (f.families().isEmpty()) f.setFamilies(QFont().families());
  return f;
}

namespace {
QFont MakeFont(const QString& family, double points, TFontStyles styles) {
  QFont f = FontOfFamily(family);
  f.setPointSizeF(points);
  f.setBold(styles.testFlag(TFontStyle::fsBold));
  f.setItalic(styles.testFlag(TFontStyle::fsItalic));
  f.setUnderline(styles.testFlag(TFontStyle::fsUnderline));
  f.setStrikeOut(styles.testFlag(TFontStyle::fsStrikeOut));
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}
} // namespace

double TBaseReport::LineHeight() const {
  // Measured at this report's own resolution, whatever device records it.
  QImage probe(1, 1, QImage::Format_Mono);
  // Dots per metre from dots per inch: 600 dpi gives 23622.
  probe.setDotsPerMeterX(RoundHalfEven(Dpi[0] / 0.0254));
  probe.setDotsPerMeterY(RoundHalfEven(Dpi[1] / 0.0254));
  const QFontMetricsF fm(QFont(MakeFont(FontFamily, FontPoints, FontStyleSet), &probe));
  // Line spacing in pixels at Dpi[1], divided back into inches.
  return fm.lineSpacing() / Dpi[1];
}

void TBaseReport::ApplyTools(TTools tools) {
  if (!Painter) return;
  if (tools.testFlag(TTool::tlBrush)) Painter->setBrush(CurBrush);
  if (tools.testFlag(TTool::tlFont)) {
    // Made once per font and device: a font made anew is looked up anew.
    const double points = FontPoints * DeviceFontScale();
    // The font is rebuilt only when its size, family or styles differ from the last one built;
    // otherwise the kept QFont is set again.
    if (!DeviceFontKept || DeviceFontPoints != points || DeviceFontOf != FontFamily ||
        DeviceFontStyles != FontStyleSet) {
      DeviceFont = MakeFont(FontFamily, points, FontStyleSet);
      DeviceFontKept = true;
      DeviceFontPoints = points;
      DeviceFontOf = FontFamily;
      DeviceFontStyles = FontStyleSet;
    }
    Painter->setFont(DeviceFont);
  }
  if (!tools.testFlag(TTool::tlPen)) return;
  QPen pen = CurPen;
  // The width is converted again on each apply, so a width asked in hundredths follows Dpi[0] of
  // the current job.
  pen.setWidth(PenWidthPixels(PenWidthAsked, Dpi[0]));
  Painter->setPen(pen);
  QPainter::CompositionMode cm = QPainter::CompositionMode_SourceOver;
  // Xor and not-xor need raster operations from the paint engine; without them, painting falls
  // back to plain source-over.
  if (Painter->paintEngine() && Painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
    if (PenMode == TPenMode::pmXor) cm = QPainter::RasterOp_SourceXorDestination;
    if (PenMode == TPenMode::pmNotXor) cm = QPainter::RasterOp_NotSourceXorDestination;
  }
  Painter->setCompositionMode(cm);
}

// ---- figures

QPainterPath TBaseReport::RectPath(double x1, double y1, double x2, double y2) const {
  QPainterPath p;
  p.addRect(QRectF(DeviceRect(x1, y1, x2, y2)));
  return p;
}

QPainterPath TBaseReport::RoundRectPath(double x1, double y1, double x2, double y2, double cw,
                                        double ch) const {
  QPainterPath p;
  // Corner size is the ellipse's full width and height; Qt takes radii.
  p.addRoundedRect(QRectF(DeviceRect(x1, y1, x2, y2)), cw * Dpi[0] / 2, ch * Dpi[1] / 2);
  return p;
}

QPainterPath TBaseReport::EllipsePath(double x1, double y1, double x2, double y2) const {
  QPainterPath p;
  p.addEllipse(QRectF(DeviceRect(x1, y1, x2, y2)));
  return p;
}

void TBaseReport::AddOrDraw(const QPainterPath& figure, bool fill) {
  if (!Drawing()) return;
  if (InPath) {
    OpenPath.addPath(figure);
    return;
  }
  // Filled figures use drawPath, which applies both pen and brush; otherwise only the pen outlines
  // the figure.
  if (fill)
    Painter->drawPath(figure);
  else
    Painter->strokePath(figure, Painter->pen());
}

void TBaseReport::Rectangle(double x1, double y1, double x2, double y2) {
  if (!Drawing()) return;
  // Inside a path the rectangle joins the path; outside it is drawn directly with pen and brush.
  if (InPath)
    AddOrDraw(RectPath(x1, y1, x2, y2), true);
  else
    Painter->drawRect(QRectF(DeviceRect(x1, y1, x2, y2)));
}

void TBaseReport::RoundRect(double x1, double y1, double x2, double y2, double cornerW,
                            double cornerH) {
  AddOrDraw(RoundRectPath(x1, y1, x2, y2, cornerW, cornerH), true);
}

void TBaseReport::Ellipse(double x1, double y1, double x2, double y2) {
  if (!Drawing()) return;
  if (InPath)
    AddOrDraw(EllipsePath(x1, y1, x2, y2), true);
  else
    Painter->drawEllipse(QRectF(DeviceRect(x1, y1, x2, y2)));
}

void TBaseReport::MoveTo(double x, double y) {
  // The position is kept even when nothing is drawn, so a following LineTo starts from here.
  PenPos = PointD(x, y);
  if (Drawing() && InPath) OpenPath.moveTo(PenPos);
}

void TBaseReport::LineTo(double x, double y) {
  const QPoint to = PointD(x, y);
  if (Drawing()) {
    if (InPath) {
      // A moveTo is added only when the path ends elsewhere, so consecutive LineTo calls form one
      // connected subpath.
      if (OpenPath.currentPosition() != QPointF(PenPos)) OpenPath.moveTo(PenPos);
      OpenPath.lineTo(to);
    } else {
      Painter->drawLine(PenPos, to);
    }
  }
  PenPos = to;
}

void TBaseReport::Polygon(const QPolygon& points) {
  // Fewer than two points draw nothing.
  if (!Drawing() || points.size() < 2) return;
  if (InPath) {
    OpenPath.addPolygon(QPolygonF(points));
    OpenPath.closeSubpath();
  } else {
    Painter->drawPolygon(points, Qt::WindingFill);
  }
}

void TBaseReport::FillRect(const QRect& rect) {
  // With no brush, nothing is filled.
  if (!Drawing() || CurBrush.style() == Qt::NoBrush) return;
  Painter->fillRect(rect, CurBrush);
}

// ---- text

void TBaseReport::PrintXY(double x, double y, const QString& text) {
  if (!Drawing() || text.isEmpty()) return;
  const QPoint at = PointD(x, y);
  // Uses the painter's font, which ApplyTools has already scaled for the device.
  const QFont font = Painter->font();
  if (InPath) {
    // Text in a path becomes glyph outlines, measured on the painter's device.
    OpenPath.addText(at, QFont(font, Painter->device()), text);
    return;
  }
  if (BkMode == TBkMode::bkOpaque) {
    const QFontMetricsF fm(font, Painter->device());
    // The opaque box starts one ascent above the baseline, is as wide as the text advances and is
    // one font height tall.
    Painter->fillRect(QRectF(at.x(), at.y() - fm.ascent(), fm.horizontalAdvance(text), fm.height()),
                      BkColor);
  }
  const QPen pen = Painter->pen();
  // drawText paints with the pen, so the pen is swapped for the font colour and put back
  // afterwards.
  Painter->setPen(CurFontColor);
  Painter->drawText(at, text);
  Painter->setPen(pen);
}

void TBaseReport::PrintLineAt(double x, double top, const QString& text) {
  // Example: a top of 1.0 with a 0.2 inch line height puts the baseline at 1.176.
  PrintXY(x, top + 0.88 * LineHeight(), text);
}

// ---- paths

void TBaseReport::BeginPath() {
  if (!Drawing()) return;
  InPath = true;
  OpenPath = QPainterPath();
  OpenPath.setFillRule(Qt::WindingFill);
}

void TBaseReport::EndPath() {
  if (!InPath) return;
  InPath = false;
  // ClosedPath keeps the path after it ends, so it can be clipped to, stroked and filled in turn;
  // a later EndPath replaces it.
  ClosedPath = OpenPath;
  OpenPath = QPainterPath();
}

void TBaseReport::ClipToPath() {
  if (!Drawing()) return;
  Painter->setClipPath(ClosedPath, Qt::ReplaceClip);
}

void TBaseReport::StrokePath() {
  if (!Drawing()) return;
  Painter->strokePath(ClosedPath, Painter->pen());
}

void TBaseReport::FillPath() {
  if (!Drawing()) return;
  Painter->fillPath(ClosedPath, CurBrush);
}

// ---- clip regions

void TBaseReport::PushClipRect(double x1, double y1, double x2, double y2) {
  // Regions are built in device pixels with the resolution and offset current when pushed. They
  // need no active painter and are kept across pages.
  ClipStack.push_back(RectPath(x1, y1, x2, y2));
}

void TBaseReport::PushClipRoundRect(double x1, double y1, double x2, double y2, double cornerW,
                                    double cornerH) {
  ClipStack.push_back(RoundRectPath(x1, y1, x2, y2, cornerW, cornerH));
}

void TBaseReport::PushClipEllipse(double x1, double y1, double x2, double y2) {
  ClipStack.push_back(EllipsePath(x1, y1, x2, y2));
}

void TBaseReport::PushClipPolygon(const QPolygon& points) {
  QPainterPath p;
  p.setFillRule(Qt::WindingFill);
  p.addPolygon(QPolygonF(points));
  p.closeSubpath();
  ClipStack.push_back(p);
}

void TBaseReport::SelectClip() {
  if (!Drawing() || ClipStack.empty()) return;
  // Only the top region clips; regions below it are not combined with it.
  Painter->setClipPath(ClipStack.back(), Qt::ReplaceClip);
}

void TBaseReport::ClearClip() {
  if (Drawing()) Painter->setClipping(false);
}

void TBaseReport::PopClip() {
  if (!ClipStack.empty()) ClipStack.pop_back();
}

// ---- pictures

void TBaseReport::StretchDraw(const QRect& deviceRect, const QPicture& picture) {
  if (!Drawing()) return;
  DrawPictureStretched(*Painter, picture, QRectF(deviceRect), QRectF(picture.boundingRect()));
}

void TBaseReport::StretchDraw(double x1, double y1, double x2, double y2, const QPicture& picture) {
  StretchDraw(DeviceRect(x1, y1, x2, y2), picture);
}

void TBaseReport::StretchDraw(const QRect& deviceRect, const QRectF& source,
                              const std::function<void(QPainter&)>& draw) {
  if (!Drawing() || source.width() <= 0 || source.height() <= 0 || deviceRect.isEmpty()) return;
  QPainter& p = *Painter;
  // What the drawer may change is put back piece by piece: a restore of the
  // whole painter makes a PDF page write out a whole graphics state, whether
  // anything is drawn in it or not.
  const QTransform transform = p.transform();
  const Qt::BGMode background = p.backgroundMode();
  const QPainter::RenderHints hints = p.renderHints();
  p.translate(QPointF(deviceRect.topLeft()));
  p.scale(deviceRect.width() / source.width(), deviceRect.height() / source.height());
  p.translate(-source.topLeft());
  p.setBackgroundMode(Qt::TransparentMode);
  draw(p);
  p.setTransform(transform);
  p.setBackgroundMode(background);
  // Clearing every hint outside the saved set and then setting the saved ones gives back exactly
  // the saved hints.
  p.setRenderHints(~hints, false);
  p.setRenderHints(hints, true);
  // Puts back the report's pen, brush, font and composition mode, which the drawer may have
  // changed.
  ApplyTools();
}

void TBaseReport::StretchDraw(double x1, double y1, double x2, double y2, const QRectF& source,
                              const std::function<void(QPainter&)>& draw) {
  StretchDraw(DeviceRect(x1, y1, x2, y2), source, draw);
}

void TBaseReport::StretchDraw(const QRect& deviceRect, const QImage& image) {
  if (!Drawing() || image.isNull() || deviceRect.isEmpty()) return;
  // The whole image is scaled to fill the rectangle.
  Painter->drawImage(QRectF(deviceRect), image);
}

void TBaseReport::PrintBitmapRect(double x1, double y1, double x2, double y2,
                                  const QImage& bitmap) {
  StretchDraw(DeviceRect(x1, y1, x2, y2), bitmap);
}
