#pragma once

// SuperText: one line of large text whose letter shapes are filled with a
// colour, a tiled texture or a gradient, outlined and given a drop shadow.

#include "design/GGraphc.h"
#include "design/PenBrush.h"
#include "objects/GFont.h"
#include "objects/graphic/Surface.h"
#include "objects/text/Gpbasel.h" // TBorderStyle, TLRect

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QString>

class QAction;

enum class TShadowOrientation { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };
template <> struct TEnumInfo<TShadowOrientation> {
  static constexpr std::array Names{"sdNone",      "sdRight",    "sdLeft",
                                    "sdDownRight", "sdDownLeft", "sdDown"};
};

// What CalcLayout places: the main text and its shadow copy, each as a
// rectangle and the top-left corner of its text cell.
struct TSuperTextLayout {
  TLRect MainRect, ShadowRect;
  QPoint MainPoint, ShadowPoint;
  int TH = 0; // height of the caption
  int TW = 0; // width of the caption followed by one blank
};

class TGSuperText : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGSuperText(QObject* owner = nullptr);
  ~TGSuperText() override;
  static const TPublishedClass& StaticClass();

  int ShadowDepth() const { return FShadowDepth; }
  void SetShadowDepth(int value);
  TShadowOrientation ShadowOrientation() const { return FShadowOrientation; }
  void SetShadowOrientation(TShadowOrientation value);
  qint32 Shadowcolor() const { return FShadowcolor; }
  void SetShadowcolor(qint32 value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool ControlTransparent() const { return FControlTransparent; }
  void SetControlTransparent(bool value);
  qint32 BGColor() const { return FBGColor; }
  void SetBGColor(qint32 value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  const TGFont& Font() const { return FFont; }
  TGFont* FontObject() { return &FFont; }
  // Takes a font (colour included): relayout and repaint.
  void SetFont(const TGFont& value);
  bool ParentFont() const { return FParentFont; }
  TFillDirection FillDirection() const { return FFillDirection; }
  void SetFillDirection(TFillDirection value);
  qint32 GradientToColor() const { return FGradientToColor; }
  void SetGradientToColor(qint32 value);
  qint32 GradientFromColor() const { return FGradientFromColor; }
  void SetGradientFromColor(qint32 value);
  // The texture; a copy is taken, an empty picture empties it. No repaint.
  const QImage& Image() const { return FImage.Image(); }
  void SetImage(const QImage& value);
  const TSurfaceBitmap& ImageBitmap() const { return FImage; }
  void SetImageBitmap(const TSurfaceBitmap& value) { FImage = value; }
  qint32 OutlineColor() const { return FOutlineColor; }
  void SetOutlineColor(qint32 value);
  TPenStyle OutlineStyle() const { return FOutlineStyle; }
  void SetOutlineStyle(TPenStyle value);
  int OutlineWidth() const { return FOutlineWidth; }
  void SetOutlineWidth(int value);
  TSurfaceType SurfaceType() const { return FSurfaceType; }
  void SetSurfaceType(TSurfaceType value);
  QString LastBitmapFileNameandPath() const { return FLastBitmapFileNameandPath; }
  void SetLastBitmapFileNameandPath(const QString& value) { FLastBitmapFileNameandPath = value; }

  QPoint ShadowOffset() const { return FShadowOffset; }
  QPoint TextOrigin() const { return FTextOrigin; }
  const TSuperTextLayout& Layout() const { return FLayout; }
  bool NeedsLayout() const { return FNeedsLayout; }
  void SetNeedsLayout() { FNeedsLayout = true; }
  const QImage& GradientBitmap() const { return FGradientBitmap; }
  void BuildGradientBitmap();

  // The font the letters are measured and drawn with at the current zoom; a
  // picture font that is not installed is drawn through its stand-in.
  QFont CanvasFont() const;
  // The caption as drawn: for a stand-in picture font, its pictures.
  QString DrawingCaption() const;
  // Measures the caption, fits the bounds and places the text and its
  // shadow (when a layout is due).
  void CalcLayout();
  // The drawn caption cut letter by letter from the right until it fits the
  // width left of the text's start; empty when not one letter fits.
  QString FittingCaption() const;
  // The outline of text whose cell's top-left corner is at, in font.
  static QPainterPath TextPath(const QString& text, const QFont& font, QPointF at);
  // Background, shadow, surface and outline in the object's own pixels.
  void DrawTo(QPainter& painter);
  void Paint(QPainter& painter) override;
  // Prints through the report's text paths: the letters stay vector
  // outlines with the surface filled through them as a clip.
  void PrintTo(TBaseReport& report, double x, double y) override;
  bool HasComplexSurface() const override { return true; }
  void CheckBoundsChanged() override;
  void ApplyFont(const QFont& font) override;
  // The font dialog preset to Font; on OK the text takes the font.
  virtual void ChooseFont();
  // Sizes the object to its text (the properties dialog's preview).
  void FitToText();
  // Takes over another SuperText's look, text and size.
  void CopyFrom(const TGSuperText& source);
  // The "SuperText Properties" dialog; on OK the text takes the preview's
  // surface, outline, shadow, font and caption.
  void EditProperties();

  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;
  void FontClick() { ChooseFont(); }
  void TransparentClick();
  void BackgroundColorClick();
  void BorderClick();
  void PropertiesClick() { EditProperties(); }

  QAction* BorderItem = nullptr;
  QAction* TransparentItem = nullptr;

private:
  void Changed();
  void UpdateShadowOffset();
  // The shadow offset at the current zoom.
  QPoint ScaledShadowOffset() const;
  // e: where the text and its shadow start, the larger left edge.
  int TextStart() const;
  void RebuildGradientIfShown();

  int FShadowDepth = 0;
  TShadowOrientation FShadowOrientation = TShadowOrientation::sdDownRight;
  qint32 FShadowcolor = 0x808080;
  TBorderStyle FBorderStyle = TBorderStyle::bsNone;
  bool FControlTransparent = true;
  qint32 FBGColor = 0xFFFFFF;
  QString FCaption = QStringLiteral("Text");
  TGFont FFont;
  bool FParentFont = false;
  TFillDirection FFillDirection = TFillDirection::gdUp;
  qint32 FGradientToColor = 0x00FFFF;
  qint32 FGradientFromColor = 0xFF0000;
  TSurfaceBitmap FImage;
  qint32 FOutlineColor = 0;
  TPenStyle FOutlineStyle = TPenStyle::psSolid;
  int FOutlineWidth = 1;
  TSurfaceType FSurfaceType = TSurfaceType::stBrushTransparent;
  QString FLastBitmapFileNameandPath;

  QPoint FShadowOffset, FTextOrigin;
  TSuperTextLayout FLayout;
  bool FNeedsLayout = true;
  bool FLayingOut = false;
  bool FPainting = false;
  QImage FGradientBitmap;
};
