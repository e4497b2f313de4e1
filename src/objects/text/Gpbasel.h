#pragma once

// The text label base: one line of text with shadow and highlight copies, rotation and printing.

#include "design/GGraphc.h"
#include "objects/GFont.h"

#include <QHash>
#include <QPicture>
#include <QPoint>
#include <QRawFont>
#include <QRect>
#include <memory>
#include <optional>

class QTextLayout;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
template <> struct TEnumInfo<TAlignment> {
  static constexpr std::array Names{"taLeftJustify", "taRightJustify", "taCenter"};
};
enum class THighlightDirection { hdNone, hdright, hdLeft, hdUpRight, hdUpLeft, hdUp };
template <> struct TEnumInfo<THighlightDirection> {
  static constexpr std::array Names{"hdNone", "hdright", "hdLeft", "hdUpRight", "hdUpLeft", "hdUp"};
};
enum class TShadowDirection { sdNone, sdRight, sdLeft, sdDownRight, sdDownLeft, sdDown };
template <> struct TEnumInfo<TShadowDirection> {
  static constexpr std::array Names{"sdNone",      "sdRight",    "sdLeft",
                                    "sdDownRight", "sdDownLeft", "sdDown"};
};
// The offset of a shadow copy in a direction at a depth (the depth held
// within MaxShadowDepth, so that no depth read from a file overflows the
// layout's sums); nothing for a value outside the enumeration.
constexpr int MaxShadowDepth = 100000;
std::optional<QPoint> ShadowOffsetOf(TShadowDirection direction, int depth);
enum class TBorderStyle { bsNone, bsSingle };
template <> struct TEnumInfo<TBorderStyle> {
  static constexpr std::array Names{"bsNone", "bsSingle"};
};

// A rectangle as left, top, right, bottom (right and bottom exclusive).
struct TLRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TLRect&) const = default;
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  TLRect Moved(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
};

// What CalcLayout computes: the clip rectangle and the reference point of the
// main text and of its shadow and highlight copies, with the text measures.
struct TTextLayout {
  TLRect MainRect, ShadowRect, HighlightRect;
  QPoint MainPoint, ShadowPoint, HighlightPoint;
  int TH = 0; // cell height + internal leading + external leading
  int TW = 0; // width of the caption followed by one blank
};

// The text measures the layout works with, in the system's terms.
struct TTextMetrics {
  int CellHeight = 0;      // ascent + descent
  int InternalLeading = 0; // cell height - em height
  int ExternalLeading = 0; // the font's leading
};
TTextMetrics TextMetricsOf(const QFont& font);

// A single line of text in one font, turned by a quarter, half or
// three-quarter turn if wanted, with a shadow and a highlight copy behind it,
// an alignment, an optional background and an optional border.
class TGBaseLabel : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGBaseLabel(QObject* owner = nullptr);
  ~TGBaseLabel() override;
  static const TPublishedClass& StaticClass();

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  int DepthHighlight() const { return FDepthHighlight; }
  void SetDepthHighlight(int value);
  int DepthShadow() const { return FDepthShadow; }
  void SetDepthShadow(int value);
  THighlightDirection DirectionHighlight() const { return FDirectionHighlight; }
  void SetDirectionHighlight(THighlightDirection value);
  TShadowDirection DirectionShadow() const { return FDirectionShadow; }
  void SetDirectionShadow(TShadowDirection value);
  qint32 ColorHighlight() const { return FColorHighlight; }
  void SetColorHighlight(qint32 value);
  qint32 ColorShadow() const { return FColorShadow; }
  void SetColorShadow(qint32 value);
  int Angle() const { return FAngle; }
  void SetAngle(int value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  const TGFont& Font() const { return FFont; }
  TGFont* FontObject() { return &FFont; }
  // Takes a font (colour included): relayout, repaint, change report.
  void SetFont(const TGFont& value);
  // The label uses its parent's font (then no font is stored). Objects of
  // the program always have their own.
  bool ParentFont() const { return FParentFont; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  qint32 BackColor() const { return FBackColor; }
  void SetBackColor(qint32 value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  QPoint ShadowOffset() const { return FShadowOffset; }
  QPoint HighlightOffset() const { return FHighlightOffset; }
  QPoint TextOrigin() const { return FTextOrigin; }
  const TTextLayout& Layout() const { return FLayout; }
  bool NeedsLayout() const { return FNeedsLayout; }
  void SetNeedsLayout() { FNeedsLayout = true; }

  // The font the label measures and draws with at its zoom (no rotation);
  // a picture font that is not installed is drawn through its stand-in.
  QFont CanvasFont() const;
  // The caption as drawn: for a stand-in picture font, its pictures.
  QString DrawingCaption() const;
  // Measures the caption, fits the bounds and places the three copies.
  void CalcLayout();
  // Draws the label in its own pixel coordinates (laying it out first when
  // needed).
  void DrawTo(QPainter& painter);
  void Paint(QPainter& painter) override;
  // Draws the label straight onto the report, stretched into its place as
  // its recording would be.
  void PrintTo(TBaseReport& report, double x, double y) override;
  void CheckBoundsChanged() override;
  void ApplyFont(const QFont& font) override;
  // The font dialog preset to Font; on OK the label takes the font.
  virtual void ChooseFont();
  // Grows the bounds to the caption (angle 0 only).
  void FitToText();

  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;

  // Menu commands.
  void FontClick() { ChooseFont(); }
  void EffectsClick();
  void AlignmentClick(TAlignment value);
  void TransparentClick();
  void BackgroundColorClick();
  void BorderClick();
  void RotationClick(int angle);

  QAction* BorderItem = nullptr;
  QAction* AlignmentItems[3] = {}; // by TAlignment
  QAction* TransparentItem = nullptr;
  QAction* RotationItems[4] = {}; // 0, 90, 180, 270
  bool RotationMenuBuilt = false;

protected:
  // Separator and the "Rotation" submenu (text and counter labels).
  void BuildRotationMenu();
  // NotifyChanged, except while the label is being read.
  void Changed();
  // Sets the caption without a change report (formed captions).
  void SetCaptionField(const QString& value);

private:
  void UpdateShadowOffset();
  void UpdateHighlightOffset();
  // DrawTo without its save and restore: the painter keeps the pen, brush,
  // font and render hints the drawing set, but not its transforms and clips.
  void DrawContent(QPainter& painter);
  // One copy of the caption, clipped to its cell; the painter's transform
  // and clip are left as they were.
  void DrawCopy(QPainter& painter, const TLRect& clip, QPoint at, qint32 color, const QFont& font);
  // The width of the caption and one blank in font. A counter changes its
  // caption with every label but its width only with its number of digits:
  // when the font's digits are all as wide, a caption is measured once per
  // distinct width.
  int CaptionWidth(const QFont& font);
  // The caption shaped in font for a device of that resolution, made afresh
  // only when one of them changes.
  const QTextLayout& CaptionLayout(const QFont& font, const QPaintDevice* device);
  // The union of the laid-out caption's glyph outlines (unhinted, rounded
  // outwards to whole pixels; a digit counts as every digit when the digits
  // are all as wide); none for underlined, struck-out, bold or italic text
  // and for glyphs from a fallback font.
  std::optional<QRectF> CaptionInk() const;

  TAlignment FAlignment = TAlignment::taLeftJustify;
  int FDepthHighlight = 0;
  int FDepthShadow = 0;
  THighlightDirection FDirectionHighlight = THighlightDirection::hdUpLeft;
  TShadowDirection FDirectionShadow = TShadowDirection::sdDownRight;
  qint32 FColorHighlight = 0xFFFF00;
  qint32 FColorShadow = 0x808080;
  int FAngle = 0;
  QString FCaption = QStringLiteral("Text");
  TGFont FFont;
  bool FParentFont = false;
  bool FTransparent = true;
  qint32 FBackColor = 0xFFFFFF;
  TBorderStyle FBorderStyle = TBorderStyle::bsNone;

  QPoint FShadowOffset, FHighlightOffset, FTextOrigin;
  TTextLayout FLayout;
  bool FNeedsLayout = true;

  QHash<QString, int> FWidths; // by caption, every digit read as 0 when alike
  QFont FWidthsFont;
  bool FWidthsFontKept = false;
  bool FDigitsAlike = false;
  std::unique_ptr<QTextLayout> FCaptionLayout;
  QFont FCaptionFont;
  int FCaptionDpi = 0;
  bool FCaptionFontKept = false;
  QFont FCaptionDeviceFont; // FCaptionFont at FCaptionDpi
  QRawFont FInkFont;        // FCaptionFont without hinting
  // The caption's ink in CaptionLayout's units; none when it cannot be told.
  std::optional<QRectF> FCaptionInk;
  QHash<QString, std::optional<QRectF>> FInks; // by caption, digits as 0 when alike
  bool FInkDigitsAlike = false;                // in the device's font
  QList<quint32> FDigitGlyphs;                 // of 0 to 9
  QRectF FDigitInk;                            // every digit's ink at one place
  // CanvasFont, kept while the font, the zoom and the screen's resolution
  // stay: a font made anew has its engine looked up anew.
  mutable QFont FCanvasFont;
  mutable TGFont FCanvasFontOf;
  mutable float FCanvasScale = 0;
  mutable int FCanvasPpi = 0;
  // The merged caption of the label being printed.
  std::optional<QString> FPrintCaption;
};
