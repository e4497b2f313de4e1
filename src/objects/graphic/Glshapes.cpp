/*
 * Draws a rectangle, rounded rectangle or ellipse, filled with a brush and outlined with a pen, in
 * the control's bounds on screen, and prints the same figure in inches through a report. Turning
 * transparency on or off also sets the brush's style, so the flag and the brush stay in step.
 * PrintFigure converts bounds, pen width and corner size to inches for PrintTo. The object menu
 * edits colours, pen width, transparency and, for rounded shapes, the degree of rounding.
 */
#include "objects/graphic/Glshapes.h"

#include "report/BaseReport.h"

#include "design/Gbasepnl.h"
#include "document/Published.h"
#include "platform/Dialogs.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QPainter>

TGLabelShapes::TGLabelShapes(QObject* owner) : TGGraphicControl(owner) {
  resize(25, 25);
  // Pen or brush changes repaint the control.
  FPen.OnChange = [this] { update(); };
  FBrush.OnChange = [this] { update(); };
}

const TPublishedClass& TGLabelShapes::StaticClass() {
  using T = TGLabelShapes;
  static const TPublishedClass C =
      TClassBuilder<T>("TGLabelShapes", &TGGraphicControl::StaticClass())
          .Boolean("Transparent", &T::Transparent, &T::SetTransparent)
          .Object("Brush", TBrush::StaticClass(), [](T& o) { return o.Brush(); })
          .Object("Pen", TPen::StaticClass(), [](T& o) { return o.Pen(); })
          .Integer("RoundPerc", &T::RoundPerc, &T::SetRoundPerc)
          .Default(25)
          .Enum("Shape", &T::Shape, &T::SetShape)
          .Default(TShapeType::stRectangle)
          .Build();
  return C;
}

void TGLabelShapes::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  // Turning transparency off always makes the brush solid, whatever style it had before.
  FBrush.SetStyle(value ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
  update();
}

void TGLabelShapes::SetRoundPerc(int value) {
  value = qBound(0, value, 100); // a percentage, whatever a file says
  // Clamping comes first, so 150 reads as 100 and is a no-op when the value is already 100.
  if (value == FRoundPerc) return;
  FRoundPerc = value;
  update();
}

void TGLabelShapes::SetShape(TShapeType value) {
  if (value == FShape) return;
  FShape = value;
  update();
}

int TGLabelShapes::CanvasPenWidth() const {
  int w = FPen.Width();
  if (Scale() != 1.0f) w = RoundHalfEven(double(FPen.Width()) * Scale());
  // A visible pen never vanishes at small zoom: a 1-pixel pen at 0.4 rounds to 0 and is raised to
  // 1; a 0-width pen stays 0.
  if (w <= 0 && FPen.Width() > 0) w = 1;
  return w;
}

void TGLabelShapes::DrawTo(QPainter& p) const {
  const int W = width(), H = height();
  const int w = CanvasPenWidth(), h = w / 2;
  // With W = 25 and a 3-pixel pen, h = 1, x1 = 1 and x2 = 24, so the rectangle below is QRect(1,
  // 1, 22, 22).
  const int x1 = h, y1 = h, x2 = W - w + 1 + h, y2 = H - w + 1 + h;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setCompositionMode(CompositionFor(FPen.Mode()));
  p.setPen(FPen.QtPen(qMax(w, 1)));
  p.setBrush(FBrush.QtBrush());
  // The figure (x1, y1)-(x2, y2), right and bottom exclusive, with the pen
  // centred on its edge: a 1-pixel pen covers exactly W x H.
  const QRect r(x1, y1, x2 - 1 - x1, y2 - 1 - y1);
  using enum TShapeType;
  switch (FShape) {
  case stRoundRect:
  case stRoundSquare: {
    // The corner ellipse is RoundPerc of the longer side, truncated: 40 x 20 at 25 % gives c = 10
    // and radii of 5.
    const int c = int(qMax(W, H) * FRoundPerc * 0.01);
    p.drawRoundedRect(r, c / 2.0, c / 2.0);
    break;
  }
  case stEllipse:
  case stCircle:
    p.drawEllipse(r);
    break;
  // Rectangle and square draw alike, as do ellipse and circle; nothing here makes the sides equal.
  default:
    p.drawRect(r);
    break;
  }
  p.restore();
}

void TGLabelShapes::Paint(QPainter& p) {
  DrawTo(p);
}

TShapePrintFigure TGLabelShapes::PrintFigure(double x, double y) const {
  const double P = ScreenPixelsPerInch();
  TShapePrintFigure f;
  // Negative hundredths of an inch, truncated: 3 pixels at 96 per inch give 3.125, so -3.
  f.PenWidth = -int(FPen.Width() / P * 100);
  f.X1 = x + Left() / P;
  f.Y1 = y + Top() / P;
  f.X2 = x + (Left() + Width()) / P;
  f.Y2 = y + (Top() + Height()) / P;
  // The longer side in inches, matching the screen's max(W, H): 192 x 96 pixels at 96 per inch and
  // 25 % give 0.5 inch, the corner ellipse's width, twice the screen radius.
  f.Corner =
      Height() < Width() ? FRoundPerc * 0.01 * (f.X2 - f.X1) : FRoundPerc * 0.01 * (f.Y2 - f.Y1);
  return f;
}

void TGLabelShapes::PrintTo(TBaseReport& report, double x, double y) {
  const TShapePrintFigure f = PrintFigure(x, y);
  const QPen pen = FPen.QtPen(1);
  // Unlike a line, the shape passes its pen's mode on to paper.
  report.SetPen(pen.color(), pen.style(), f.PenWidth, FPen.Mode());
  const QBrush brush = FBrush.QtBrush();
  report.SetBrush(brush.color(), brush.style());
  using enum TShapeType;
  switch (FShape) {
  case stRoundRect:
  case stRoundSquare:
    report.RoundRect(f.X1, f.Y1, f.X2, f.Y2, f.Corner, f.Corner);
    break;
  case stEllipse:
  case stCircle:
    report.Ellipse(f.X1, f.Y1, f.X2, f.Y2);
    break;
  default:
    report.Rectangle(f.X1, f.Y1, f.X2, f.Y2);
    break;
  }
}

void TGLabelShapes::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Background Color")), &QAction::triggered, this,
          &TGLabelShapes::BackgroundColorClick);
  connect(m->addAction(QStringLiteral("Line Color")), &QAction::triggered, this,
          &TGLabelShapes::LineColorClick);
  QMenu* thickness = m->addMenu(QStringLiteral("Line Thickness"));
  for (int i = 1; i <= 10; ++i) {
    QAction* a = thickness->addAction(QString::number(i) + QStringLiteral(" Point"));
    a->setCheckable(true);
    a->setData(i);
    connect(a, &QAction::triggered, this, [this, i] { ThicknessClick(i); });
    ThicknessItems[i] = a;
  }
  m->addSeparator();
  TransparentItem = m->addAction(QStringLiteral("Transparent"));
  TransparentItem->setCheckable(true);
  connect(TransparentItem, &QAction::triggered, this, &TGLabelShapes::TransparentClick);
  // The rounding submenu is added only if the shape is round when the menu is built; its seven
  // items, 20 to 80 %, carry no check marks.
  if (FShape == TShapeType::stRoundRect || FShape == TShapeType::stRoundSquare) {
    m->addSeparator();
    RoundingMenu = m->addMenu(QStringLiteral("Degree of Rounding"));
    for (int perc = 20; perc <= 80; perc += 10) {
      QAction* a = RoundingMenu->addAction(QString::number(perc) + QStringLiteral(" %"));
      a->setData(perc);
      connect(a, &QAction::triggered, this, [this, perc] { RoundingClick(perc); });
    }
  }
  connect(m, &QMenu::aboutToShow, this, &TGLabelShapes::UpdateObjectMenu);
}

void TGLabelShapes::UpdateObjectMenu() {
  // The null checks cover a menu not yet built.
  if (TransparentItem) TransparentItem->setChecked(FTransparent);
  for (int i = 1; i <= 10; ++i)
    if (ThicknessItems[i]) ThicknessItems[i]->setChecked(FPen.Width() == i);
}

void TGLabelShapes::BackgroundColorClick() {
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FBrush.Color()))) {
    FBrush.SetColor(ValueFromColor(*c));
    NotifyChanged();
    // A transparent brush is clear, so picking a colour also turns transparency off to make it
    // show.
    SetTransparent(false);
    update();
  }
}

void TGLabelShapes::LineColorClick() {
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FPen.Color()))) {
    FPen.SetColor(ValueFromColor(*c));
    NotifyChanged();
    update();
  }
}

void TGLabelShapes::ThicknessClick(int width) {
  FPen.SetWidth(width);
  NotifyChanged();
}

void TGLabelShapes::TransparentClick() {
  // Toggles, so the brush style flips between clear and solid with it.
  SetTransparent(!FTransparent);
  NotifyChanged();
}

void TGLabelShapes::RoundingClick(int percent) {
  SetRoundPerc(percent);
  NotifyChanged();
}
