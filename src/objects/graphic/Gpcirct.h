#pragma once

// CircleText: a one-line caption set along a quarter, half, three-quarter or
// full circle.

#include "design/GGraphc.h"
#include "objects/GFont.h"
#include "objects/text/Gpbasel.h" // TBorderStyle

#include <QPointer>
#include <QString>
#include <vector>

// An arc or a starting point in quarter turns: value n is (n + 1) x 90 degrees.
enum class TDegrees { dg90, dg180, dg270, dg360 };
template <> struct TEnumInfo<TDegrees> {
  static constexpr std::array Names{"dg90", "dg180", "dg270", "dg360"};
};

// One letter of the layout: its text, the bottom centre of its cell in the
// object's pixels and its escapement in tenths of a degree, counter-clockwise.
struct TCircleLetter {
  QString Text;
  int X = 0, Y = 0;
  int Escapement = 0;
  bool operator==(const TCircleLetter&) const = default;
};

// What the letter layout works from.
struct TCircleLayoutInput {
  QString Caption;
  TDegrees Degrees = TDegrees::dg360;
  TDegrees StartingVector = TDegrees::dg180;
  bool Mirror = false;
  bool DrawLettersAngled = true;
  int W = 0, H = 0; // the object's size in pixels
  int TH = 0;       // cell height of the font
  int AW = 0;       // average character width of the font
};

// The layout's result: centre, radius and angular step, and the letters that
// fall inside the bounds, in drawing order.
struct TCircleLayout {
  int CX = 0, CY = 0, Radius = 0;
  float Step = 0;
  std::vector<TCircleLetter> Letters;
};
TCircleLayout LayOutCircleLetters(const TCircleLayoutInput& in);

// Text on a circle or an arc, each letter turned to follow the circle (or
// upright); printed as the same vector drawing, stretched into place.
class TGPCircleText : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGPCircleText(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  TDegrees StartingVector() const { return FStartingVector; }
  void SetStartingVector(TDegrees value);
  TDegrees Degrees() const { return FDegrees; }
  void SetDegrees(TDegrees value);
  // A pop-up menu of the form, by reference (the object menu is not it).
  QObject* PopupMenu() const { return FPopupMenu.data(); }
  void SetPopupMenu(QObject* value);
  const TGFont& Font() const { return FFont; }
  TGFont* FontObject() { return &FFont; }
  void SetFont(const TGFont& value);
  bool ParentFont() const { return FParentFont; }
  bool Mirror() const { return FMirror; }
  void SetMirror(bool value);
  bool DrawLettersAngled() const { return FDrawLettersAngled; }
  void SetDrawLettersAngled(bool value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool ControlTransparent() const { return FControlTransparent; }
  void SetControlTransparent(bool value);
  qint32 BGColor() const { return FBGColor; }
  void SetBGColor(qint32 value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);

  // The font the letters are drawn with at the current zoom.
  QFont CanvasFont() const;
  // The letter layout for the current size, font and settings.
  TCircleLayout Layout() const;
  // Background, border and letters in the object's own pixels.
  void DrawTo(QPainter& painter);
  void Paint(QPainter& painter) override;
  void PrintTo(TBaseReport& report, double x, double y) override;
  void CheckBoundsChanged() override;
  void ApplyFont(const QFont& font) override;
  // Takes over another CircleText's look, text and size.
  void CopyFrom(const TGPCircleText& source);

  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;
  void FontClick();
  void TransparentClick();
  void BackgroundColorClick();
  void BorderClick();
  // The "CircleText Properties" dialog; on OK the object takes the preview.
  void PropertiesClick();
  // Run by the design panel right after the CircleText tool made the object.
  void EditProperties() { PropertiesClick(); }

  QAction* BorderItem = nullptr;
  QAction* TransparentItem = nullptr;

private:
  void Changed();

  TDegrees FStartingVector = TDegrees::dg180;
  TDegrees FDegrees = TDegrees::dg360;
  QPointer<QObject> FPopupMenu;
  TGFont FFont;
  bool FParentFont = false;
  bool FMirror = false;
  bool FDrawLettersAngled = true;
  TBorderStyle FBorderStyle = TBorderStyle::bsNone;
  bool FControlTransparent = true;
  qint32 FBGColor = 0xFFFFFF;
  QString FCaption = QStringLiteral("ABC DEF GHI JKL");
  bool FPainting = false;
};
