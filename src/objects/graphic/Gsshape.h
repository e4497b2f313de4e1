#pragma once

// SuperShape: rectangles, rounded rectangles, ellipses, diamonds, stars, triangles and polygons
// with a solid, texture or gradient surface, a drop shadow and an outline.

#include "design/GGraphc.h"
#include "design/PenBrush.h"
#include "objects/graphic/Surface.h"

#include <QImage>
#include <QPainterPath>
#include <QPolygon>
#include <QString>

enum class TGPShapeType {
  gstRectangle,
  gstRoundRect,
  gstEllipse,
  gstDiamond,
  gstStar,
  gstTriangleLeft,
  gstTriangleRight,
  gstTriangleUp,
  gstTriangleDown,
  gstPolyGon
};
template <> struct TEnumInfo<TGPShapeType> {
  static constexpr std::array Names{
      "gstRectangle",    "gstRoundRect",     "gstEllipse",    "gstDiamond",      "gstStar",
      "gstTriangleLeft", "gstTriangleRight", "gstTriangleUp", "gstTriangleDown", "gstPolyGon"};
};

// The vertices of a polygon figure (diamond, triangles, star, polygon) on a rectangle; empty for
// the rectangle, rounded rectangle and ellipse. A star or polygon has `vectors` vertices.
QPolygon FigureVertices(TGPShapeType shape, const TLTRB& r, int vectors, int startingAngle,
                        int inVectorPercent);

class TSuperShape : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TSuperShape(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  qint32 BackColor() const { return FBackColor; }
  void SetBackColor(qint32 value);
  TFillDirection FillDirection() const { return FFillDirection; }
  void SetFillDirection(TFillDirection value);
  qint32 ForeColor() const { return FForeColor; }
  void SetForeColor(qint32 value);
  qint32 GradientToColor() const { return FGradientToColor; }
  void SetGradientToColor(qint32 value);
  // The texture; assigning copies it, an empty bitmap empties it.
  const TSurfaceBitmap& Image() const { return FImage; }
  void SetImage(const TSurfaceBitmap& value);
  int InVectorPercent() const { return FInVectorPercent; }
  void SetInVectorPercent(int value); // 0 to 100
  qint32 OutlineColor() const { return FOutlineColor; }
  void SetOutlineColor(qint32 value);
  TPenStyle OutlineStyle() const { return FOutlineStyle; }
  void SetOutlineStyle(TPenStyle value);
  int OutlineWidth() const { return FOutlineWidth; }
  void SetOutlineWidth(int value);
  TBrushStyle Pattern() const { return FPattern; }
  void SetPattern(TBrushStyle value);
  int RoundPerc() const { return FRoundPerc; }
  void SetRoundPerc(int value);
  qint32 ShadowColor() const { return FShadowColor; }
  void SetShadowColor(qint32 value);
  int ShadowDepth() const { return FShadowDepth; }
  void SetShadowDepth(int value); // at most half the width and half the height
  TShadowOrient ShadowOrient() const { return FShadowOrient; }
  void SetShadowOrient(TShadowOrient value);
  TGPShapeType Shape() const { return FShape; }
  void SetShape(TGPShapeType value);
  int StartingAngle() const { return FStartingAngle; }
  void SetStartingAngle(int value); // 0 to 359
  TSurfaceType SurfaceType() const { return FSurfaceType; }
  void SetSurfaceType(TSurfaceType value);
  int Vectors() const { return FVectors; }
  void SetVectors(int value); // 3 to 60
  QString LastBitmapFileNameandPath;

  // The surface caches; the gradient follows the size.
  const QImage& GradientBitmap();
  const QImage& SolidBitmap() const { return FSolidBitmap; }
  void BuildGradientBitmap();
  void BuildSolidBitmap();

  // Shape and shadow rectangles at the current size and zoom.
  TSurfaceRects Rects() const;
  // The figure on a rectangle: its polygon (polygon figures) and its outline as a path in the
  // object's pixels, for the surface clip.
  QPolygon Vertices(const TLTRB& r) const;
  QPainterPath FigurePath(const TLTRB& r) const;
  // Shadow, surface and outline in the object's own pixels.
  void DrawTo(QPainter& painter);
  void Paint(QPainter& painter) override;
  void PrintTo(TBaseReport& report, double x, double y) override;
  bool HasComplexSurface() const override;

  // Takes over every property and the size of another SuperShape (the dialog's preview).
  void CopyFrom(const TSuperShape& source);
  // Takes the properties from the dialog's preview through the setters, in the order that lets
  // the preview's star values and surface win.
  void AssignFromPreview(const TSuperShape& preview);

  void BuildObjectMenu() override;
  // The "Super Shape Properties" dialog; on OK the object takes the preview.
  void PropertiesClick();
  // Run by the design panel right after the SuperShape tool made the object.
  void EditProperties() { PropertiesClick(); }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Changed();
  // Rebuilds a gradient whose size no longer fits (a resize of a hidden widget
  // reports no resize until it shows).
  void UpdateGradient();
  // The outline width drawing works with (a file may hold any number).
  int DrawOutlineWidth() const;
  int CornerSize() const;
  void DrawFigure(QPainter& p, const TLTRB& r) const;
  void PrintFigure(const TPrintPlacement& pl, const TLTRB& r, bool clip) const;

  qint32 FBackColor = 0x0000FF;
  TFillDirection FFillDirection = TFillDirection::gdUp;
  qint32 FForeColor = 0;
  qint32 FGradientToColor = 0xFF0000;
  TSurfaceBitmap FImage;
  int FInVectorPercent = 50;
  qint32 FOutlineColor = 0;
  TPenStyle FOutlineStyle = TPenStyle::psSolid;
  int FOutlineWidth = 1;
  TBrushStyle FPattern = TBrushStyle::bsClear;
  int FRoundPerc = 25;
  qint32 FShadowColor = 0;
  int FShadowDepth = 5;
  TShadowOrient FShadowOrient = TShadowOrient::soNone;
  TGPShapeType FShape = TGPShapeType::gstStar;
  int FStartingAngle = 90;
  TSurfaceType FSurfaceType = TSurfaceType::stGradientFill;
  int FVectors = 10;

  QImage FGradientBitmap;
  QImage FSolidBitmap;
};
