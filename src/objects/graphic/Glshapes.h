#pragma once

// Rectangle, rounded rectangle and ellipse label objects.

#include "design/GGraphc.h"
#include "design/PenBrush.h"

#include <QRectF>

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
template <> struct TEnumInfo<TShapeType> {
  static constexpr std::array Names{"stRectangle",   "stSquare",  "stRoundRect",
                                    "stRoundSquare", "stEllipse", "stCircle"};
};

// What a shape prints at a label position: the pen width (negative:
// hundredths of an inch) and the figure's corners in inches.
struct TShapePrintFigure {
  int PenWidth = 0;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  double Corner = 0; // rounded rectangle: corner ellipse width and height
};

// A rectangle, rounded rectangle or ellipse filled with a brush and outlined
// with a pen.
class TGLabelShapes : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGLabelShapes(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TBrush* Brush() { return &FBrush; }
  void SetBrush(const TBrush& value) { FBrush.Assign(value); }
  TPen* Pen() { return &FPen; }
  void SetPen(const TPen& value) { FPen.Assign(value); }
  int RoundPerc() const { return FRoundPerc; }
  void SetRoundPerc(int value);
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType value);

  // Pen width on screen at the current zoom (at least 1 for a visible pen).
  int CanvasPenWidth() const;
  // Draws the figure in a W x H area at (0, 0).
  void DrawTo(QPainter& painter) const;
  void Paint(QPainter& painter) override;
  TShapePrintFigure PrintFigure(double x, double y) const;
  void PrintTo(TBaseReport& report, double x, double y) override;

  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;
  void BackgroundColorClick();
  void LineColorClick();
  void ThicknessClick(int width);
  void TransparentClick();
  void RoundingClick(int percent);

  QAction* TransparentItem = nullptr;
  QAction* ThicknessItems[11] = {}; // index 1 to 10
  QMenu* RoundingMenu = nullptr;

private:
  bool FTransparent = false;
  TBrush FBrush;
  TPen FPen;
  int FRoundPerc = 25;
  TShapeType FShape = TShapeType::stRectangle;
};
