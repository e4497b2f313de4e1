/*
 * Draws one straight line (horizontal, vertical or corner to corner) inside the control's bounds
 * on the design canvas, and prints the same line in inches through a report. DrawTo scales the pen
 * by the zoom, while PrintTo passes the unscaled width as hundredths of an inch. The object menu
 * edits the style, colour and pen width, and its check marks are refreshed each time it opens.
 */
#include "objects/graphic/Glines.h"

#include "report/BaseReport.h"

#include "design/Gbasepnl.h"
#include "document/Published.h"
#include "platform/Dialogs.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QPainter>

TGLineShape::TGLineShape(QObject* owner) : TGGraphicControl(owner) {
  resize(10, 10);
  // Any change to the pen repaints the control.
  FPen.OnChange = [this] { update(); };
}

const TPublishedClass& TGLineShape::StaticClass() {
  using T = TGLineShape;
  // Built once on first call; the style is registered with horizontal as its default, and the pen
  // as a nested object.
  static const TPublishedClass C =
      TClassBuilder<T>("TGLineShape", &TGGraphicControl::StaticClass())
          .Enum("LineStyle", &T::LineStyle, &T::SetLineStyle)
          .Default(TLineStyle::stHorizontal)
          .Object("Pen", TPen::StaticClass(), [](T& o) { return o.Pen(); })
          .Build();
  return C;
}

void TGLineShape::SetLineStyle(TLineStyle value) {
  if (value == FLineStyle) return;
  FLineStyle = value;
  update();
}

int TGLineShape::CanvasPenWidth() const {
  // Rounds half to even: a 3-pixel pen at zoom 1.5 gives 4.5 and then 4, and a 1-pixel pen at zoom
  // 0.4 gives 0, which draws the thinnest line.
  if (Scale() != 1.0f) return RoundHalfEven(double(FPen.Width()) * Scale());
  return FPen.Width();
}

void TGLineShape::DrawTo(QPainter& p) const {
  const int W = width(), H = height();
  // h is half the pen width, so a wide pen's centre sits h pixels in from the top or left: with W
  // = 10 and a 3-pixel pen, h = 1 and the horizontal line runs from (1, 1) to (8, 1).
  const int w = CanvasPenWidth(), h = w / 2;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setCompositionMode(CompositionFor(FPen.Mode()));
  p.setPen(FPen.QtPen(qMax(w, 0))); // 0: the thinnest line
  // End points are exclusive, as the line ends one pixel short.
  using enum TLineStyle;
  switch (FLineStyle) {
  case stHorizontal:
    p.drawLine(h, h, W - w + h, h);
    break;
  case stVertical:
    p.drawLine(h, h, h, H - w + h);
    break;
  case stAngleSlopingUp:
  case stAngleSlopingDown:
    // Corner to corner of the bounds, (W, 0) to (0, H) or (0, 0) to (W, H):
    // the points at x = W or y = H lie outside and are clipped away, so the
    // excluded end point never shows.
    p.setClipRect(QRect(0, 0, W, H), Qt::IntersectClip);
    if (FLineStyle == stAngleSlopingUp)
      p.drawLine(W, 0, 0, H);
    else
      p.drawLine(0, 0, W, H);
    break;
  }
  p.restore();
}

void TGLineShape::Paint(QPainter& p) {
  DrawTo(p);
}

QLineF TGLineShape::PrintLine(double x, double y) const {
  const double P = ScreenPixelsPerInch();
  const int h = FPen.Width() / 2; // the unscaled pen's half width, on y only
  // Pixels become inches through the screen's pixels per inch, offset by the label position: at 96
  // per inch, Left 96, Width 192, Top 48 and a 4-pixel pen (h = 2) give xl = x + 1, xr = x + 3 and
  // yt = y + 50/96.
  const double xl = x + Left() / P, xr = x + (Left() + Width()) / P;
  const double yt = y + (Top() + h) / P, yb = y + (Top() + h + Height()) / P;
  using enum TLineStyle;
  switch (FLineStyle) {
  case stHorizontal:
    return QLineF(xl, yt, xr, yt);
  case stVertical:
    return QLineF(xl, yt, xl, yb);
  case stAngleSlopingUp:
    return QLineF(xl, yb, xr, yt);
  case stAngleSlopingDown:
    return QLineF(xl, yt, xr, yb);
  }
  // Reached only by a value outside the four styles, giving an empty line at the origin.
  return QLineF();
}

void TGLineShape::PrintTo(TBaseReport& report, double x, double y) {
  // Only colour and style come from this pen; the width comes from PrintPenWidth and the mode on
  // paper is always copy.
  const QPen pen = FPen.QtPen(1);
  report.SetPen(pen.color(), pen.style(), PrintPenWidth(), TPenMode::pmCopy);
  const QLineF line = PrintLine(x, y);
  report.MoveTo(line.x1(), line.y1());
  report.LineTo(line.x2(), line.y2());
}

void TGLineShape::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  QMenu* style = m->addMenu(QStringLiteral("Style"));
  // The names follow the enum's order, so index i is cast straight to its style.
  const char* names[4] = {"Horizontal", "Vertical", "Angled Sloping Up", "Angled Sloping Down"};
  for (int i = 0; i < 4; ++i) {
    QAction* a = style->addAction(QString::fromLatin1(names[i]));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { StyleClick(TLineStyle(i)); });
    StyleItems[i] = a;
  }
  connect(m->addAction(QStringLiteral("Color")), &QAction::triggered, this,
          &TGLineShape::ColorClick);
  QMenu* thickness = m->addMenu(QStringLiteral("Line Thickness"));
  for (int i = 1; i <= 10; ++i) {
    QAction* a = thickness->addAction(QString::number(i) + QStringLiteral(" Point"));
    a->setCheckable(true);
    a->setData(i);
    connect(a, &QAction::triggered, this, [this, i] { ThicknessClick(i); });
    // Items sit at index 1 to 10, index 0 staying null.
    ThicknessItems[i] = a;
  }
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Stretch To Edges")), &QAction::triggered, this,
          &TGLineShape::StretchToEdgesClick);
  connect(m, &QMenu::aboutToShow, this, &TGLineShape::UpdateObjectMenu);
}

void TGLineShape::UpdateObjectMenu() {
  // A pen width outside 1 to 10 leaves no thickness checked; the null checks cover items not yet
  // built.
  for (int i = 1; i <= 10; ++i)
    if (ThicknessItems[i]) ThicknessItems[i]->setChecked(FPen.Width() == i);
  for (int i = 0; i < 4; ++i)
    if (StyleItems[i]) StyleItems[i]->setChecked(Ord(FLineStyle) == i);
}

void TGLineShape::StyleClick(TLineStyle style) {
  NotifyChanged();
  SetLineStyle(style);
}

void TGLineShape::ColorClick() {
  // A cancelled dialog changes nothing.
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FPen.Color()))) {
    NotifyChanged();
    FPen.SetColor(ValueFromColor(*c));
    update();
  }
}

void TGLineShape::ThicknessClick(int width) {
  FPen.SetWidth(width);
  NotifyChanged();
}

void TGLineShape::StretchToEdgesClick() {
  TGBasePanel* panel = Panel();
  if (!panel) return;
  // Horizontal lines take the panel's full width from x = 0 and vertical ones its full height from
  // y = 0; sloping lines keep their bounds.
  if (FLineStyle == TLineStyle::stHorizontal)
    SetBounds(0, Top(), panel->width(), Height());
  else if (FLineStyle == TLineStyle::stVertical)
    SetBounds(Left(), 0, Width(), panel->height());
  update();
}
