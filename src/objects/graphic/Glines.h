#pragma once

#include "design/GGraphc.h"
#include "design/PenBrush.h"

#include <QLineF>

enum class TLineStyle { stHorizontal, stVertical, stAngleSlopingUp, stAngleSlopingDown };
template <> struct TEnumInfo<TLineStyle> {
  static constexpr std::array Names{"stHorizontal", "stVertical", "stAngleSlopingUp",
                                    "stAngleSlopingDown"};
};

// One straight line inside the object's bounds.
class TGLineShape : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGLineShape(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  TLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TLineStyle value);
  TPen* Pen() { return &FPen; }
  void SetPen(const TPen& value) { FPen.Assign(value); }

  // Pen width on screen at the current zoom (0: the thinnest line).
  int CanvasPenWidth() const;
  void DrawTo(QPainter& painter) const;
  void Paint(QPainter& painter) override;
  // The printed line in inches and its pen width (negative: hundredths of an inch).
  QLineF PrintLine(double x, double y) const;
  int PrintPenWidth() const { return -FPen.Width(); }
  void PrintTo(TBaseReport& report, double x, double y) override;

  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;
  void StyleClick(TLineStyle style);
  void ColorClick();
  void ThicknessClick(int width);
  void StretchToEdgesClick();

  QAction* StyleItems[4] = {};
  QAction* ThicknessItems[11] = {}; // index 1 to 10

private:
  TLineStyle FLineStyle = TLineStyle::stHorizontal;
  TPen FPen;
};
