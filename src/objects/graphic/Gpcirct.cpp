/*
 * Lays a caption's letters out along a quarter, half or full circle inside the control and draws
 * each letter at its point, turned to follow the arc when asked. LayOutCircleLetters works only
 * from its input of caption, bounds, font metrics and arc settings; Layout fills that input from
 * the control, DrawTo paints the result, and PrintTo stretches the same drawing onto paper. Some
 * setters report changes through Changed, which stays quiet while a file is loading. The
 * properties dialog edits a preview copy that CopyFrom fills and reads back.
 */
#include "objects/graphic/Gpcirct.h"

#include "design/MergeFields.h"
#include "design/PenBrush.h"
#include "document/Published.h"
#include "objects/graphic/gpcirctprop.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The caption's letters, one per code point, so that a letter outside the
// basic plane stays whole.
QStringList LettersOf(const QString& caption) {
  QStringList letters;
  letters.reserve(caption.size());
  // A high surrogate followed by a low one makes one letter and an unpaired surrogate stands
  // alone, so a 4-unit caption with one pair gives 3 letters.
  for (qsizetype i = 0; i < caption.size();) {
    const qsizetype len = caption.at(i).isHighSurrogate() && i + 1 < caption.size() &&
                                  caption.at(i + 1).isLowSurrogate()
                              ? 2
                              : 1;
    letters << caption.mid(i, len);
    i += len;
  }
  return letters;
}

TDegrees DegreesIn(TDegrees value) {
  return TDegrees(std::clamp(Ord(value), 0, 3)); // a value beyond the four quarters
}
} // namespace

TCircleLayout LayOutCircleLetters(const TCircleLayoutInput& in) {
  TCircleLayout out;
  const QStringList letters = LettersOf(in.Caption);
  const int n = int(letters.size());
  const int W = in.W, H = in.H, th = in.TH, aw = in.AW;
  const TDegrees degrees = DegreesIn(in.Degrees), start = DegreesIn(in.StartingVector);
  // Ordinal 0 means 90 degrees, so ordinal 2 gives SV = 270.
  const int SV = (Ord(start) + 1) * 90;
  int span = (Ord(degrees) + 1) * 90;
  if (degrees == TDegrees::dg360 && n > 5) span = 355; // a gap between last and first letter
  const bool mirrored = in.Mirror && in.DrawLettersAngled;

  int cx = W / 2, cy = H / 2, rx = cx, ry = cy;
  using enum TDegrees;
  // A quarter arc is centred at a corner set in by one average letter width and one text height;
  // the starting vector picks it, e.g. starting at 90 gives the bottom left, (aw, H - th).
  if (degrees == dg90) {
    rx = W - aw;
    ry = H - th;
    cx = start == dg90 || start == dg360 ? aw : W - aw;
    cy = start == dg90 || start == dg180 ? H - th : th;
  } else if (degrees == dg180) {
    switch (start) {
    case dg90:
      cx = aw;
      rx = W - aw;
      break;
    case dg180:
      cy = H - th;
      ry = H - th;
      break;
    case dg270:
      cx = W - aw;
      rx = W - aw;
      break;
    case dg360:
      cy = th;
      ry = H - th;
      break;
    }
  }
  // The smaller radius less 4 pixels, and less a text height too unless mirrored.
  int r = std::min(rx, ry) - 4;
  if (!mirrored) r -= th; // the letters grow outwards from the circle
  out.CX = cx;
  out.CY = cy;
  out.Radius = r;
  if (n == 0) return out;

  // A full circle divides by n so the last letter does not land on the first; a partial arc
  // divides by n - 1 so the first and last letters sit at its two ends, e.g. 180 degrees and 5
  // letters give 45.
  const float step = n == 1             ? float(span)
                     : degrees == dg360 ? float(span) / n
                                        : float(span) / (n - 1);
  out.Step = step;
  // Escapements are in tenths of a degree, starting at SV - 90.
  const long double A0 = (SV - 90) * 10.0L;
  constexpr long double Rad = std::numbers::pi_v<long double> / 180;
  out.Letters.reserve(letters.size());
  for (int b = 0; b < n; ++b) {
    long double e = A0 - b * (long double)step * 10;
    long double theta = b * (long double)step - SV;
    // The last letter of a partial arc is placed from the span itself, not from b times the float
    // step, so it sits exactly at the arc's end.
    if (b == n - 1 && degrees != dg360) {
      e = A0 - span * 10.0L;
      theta = span - SV;
    }
    int esc = RoundHalfEven(double(e));
    // Trace: a half arc starting at 180 in 200 x 100 with th 20 and aw 10 gives centre (100, 80)
    // and r 56; three letters at step 90 land at (44, 80), (100, 24) and (156, 80), with
    // escapements 900, 0 and -900 wrapped to 2700.
    if (esc < 0) esc += 3600;
    // A half turn: 900 becomes 2700, 2700 becomes 900, and 1800 becomes 3600, not 0.
    if (mirrored) esc = esc + 1800 <= 3600 ? esc + 1800 : esc - 1800;
    const int x = cx + RoundHalfEven(double(std::cos(theta * Rad) * r));
    const int y = cy + RoundHalfEven(double(std::sin(theta * Rad) * r));
    if (x < 0 || y < 0 || x >= W || y >= H) continue; // outside the bounds: left out
    // Skipped letters leave Letters shorter than the caption.
    out.Letters.push_back({mirrored ? letters[n - 1 - b] : letters[b], x, y, esc});
  }
  return out;
}

TGPCircleText::TGPCircleText(QObject* owner) : TGGraphicControl(owner) {
  resize(142, 33);
  FFont.SetSize(10);
  FFont.Style = TFontStyle::fsBold;
}

const TPublishedClass& TGPCircleText::StaticClass() {
  using T = TGPCircleText;
  static const TPublishedClass C =
      TClassBuilder<T>("TGPCircleText", &TGGraphicControl::StaticClass())
          .Enum("StartingVector", &T::StartingVector, &T::SetStartingVector)
          .Enum("Degrees", &T::Degrees, &T::SetDegrees)
          .Component("PopupMenu", &T::PopupMenu, &T::SetPopupMenu)
          .Object("Font", TGFont::StaticClass(), [](T& t) { return t.FontObject(); })
          .StoredIf([](T& t) { return !t.ParentFont(); })
          .Boolean("Mirror", &T::Mirror, &T::SetMirror)
          .Boolean("DrawLettersAngled", &T::DrawLettersAngled, &T::SetDrawLettersAngled)
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle)
          .Boolean("ControlTransparent", &T::ControlTransparent, &T::SetControlTransparent)
          .Color("BGColor", &T::BGColor, &T::SetBGColor)
          .Text("Caption", &T::Caption, &T::SetCaption)
          // The font is changed in place while reading: draw afresh.
          .OnLoaded([](T& t) {
            // Ends the loading state in which Changed reports nothing.
            t.EndLoading();
            t.update();
          })
          .Build();
  return C;
}

void TGPCircleText::Changed() {
  // Changes made while a file is read do not mark the design changed.
  if (!Loading()) NotifyChanged();
}

void TGPCircleText::SetStartingVector(TDegrees value) {
  value = DegreesIn(value);
  if (value == FStartingVector) return;
  FStartingVector = value;
  update();
}

void TGPCircleText::SetDegrees(TDegrees value) {
  value = DegreesIn(value);
  if (value == FDegrees) return;
  FDegrees = value;
  update();
}

void TGPCircleText::SetPopupMenu(QObject* value) {
  // Only a menu can be the pop-up menu, whatever name a file gives.
  FPopupMenu = qobject_cast<QMenu*>(value);
}

void TGPCircleText::SetFont(const TGFont& value) {
  // Any explicit font, even an equal one, stops following the parent font, so it is stored with
  // the object.
  FParentFont = false;
  if (value == FFont) return;
  FFont = value;
  update();
  Changed();
}

// This setter and those for the starting vector, degrees and transparency repaint without calling
// Changed; TransparentClick and PropertiesClick report the change themselves.
void TGPCircleText::SetMirror(bool value) {
  if (value == FMirror) return;
  FMirror = value;
  update();
}

void TGPCircleText::SetDrawLettersAngled(bool value) {
  if (value == FDrawLettersAngled) return;
  FDrawLettersAngled = value;
  update();
  Changed();
}

void TGPCircleText::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  update();
  Changed();
}

void TGPCircleText::SetControlTransparent(bool value) {
  if (value == FControlTransparent) return;
  FControlTransparent = value;
  update();
}

void TGPCircleText::SetBGColor(qint32 value) {
  if (value == FBGColor) return;
  FBGColor = value;
  update();
  Changed();
}

void TGPCircleText::SetCaption(const QString& value) {
  if (value == FCaption) return;
  FCaption = value;
  update();
  Changed();
}

QFont TGPCircleText::CanvasFont() const {
  return FFont.QtFont(FFont.PixelSizeAt(Scale()));
}

TCircleLayout TGPCircleText::Layout() const {
  const QFontMetrics fm(CanvasFont());
  TCircleLayoutInput in;
  // Merge fields are replaced first, so the laid-out text can differ from the stored caption.
  in.Caption = MergeText(FCaption);
  in.Degrees = FDegrees;
  in.StartingVector = FStartingVector;
  in.Mirror = FMirror;
  in.DrawLettersAngled = FDrawLettersAngled;
  in.W = width();
  in.H = height();
  // Text height and average letter width set the arc in from the bounds so letters at its ends
  // stay inside.
  in.TH = fm.ascent() + fm.descent();
  in.AW = fm.averageCharWidth();
  return LayOutCircleLetters(in);
}

void TGPCircleText::DrawTo(QPainter& p) {
  const int W = width(), H = height();
  p.save();
  // Letters end at the bounds, on screen as on paper.
  p.setClipRect(QRect(0, 0, W, H), Qt::IntersectClip);
  const bool border = FBorderStyle == TBorderStyle::bsSingle;
  if (!FControlTransparent) p.fillRect(QRect(0, 0, W, H), ColorFromValue(FBGColor));
  if (border) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    // Ends at W - 1, H - 1 so the 1-pixel border stays inside the clip.
    p.drawRect(QRect(0, 0, W - 1, H - 1));
  }
  if (!MergeText(FCaption).isEmpty()) {
    const QFont font = CanvasFont();
    const QFontMetrics fm(font);
    p.setFont(font);
    p.setPen(ColorFromValue(FFont.Color));
    p.setBrush(Qt::NoBrush);
    // Each letter's transform is applied before the painter's existing one, so zoom and print
    // scaling still hold.
    const QTransform base = p.transform();
    for (const TCircleLetter& l : Layout().Letters) {
      // The letter's reference point is the bottom centre of its cell.
      QTransform t;
      t.translate(l.X, l.Y);
      if (FDrawLettersAngled) t.rotate(-l.Escapement / 10.0); // counter-clockwise on screen
      p.setTransform(t * base);
      // A letter 8 pixels wide with descent 3 is drawn from (-4, -3), putting its bottom centre at
      // (X, Y).
      p.drawText(QPoint(-(fm.horizontalAdvance(l.Text) / 2), -fm.descent()), l.Text);
    }
  }
  p.restore();
}

void TGPCircleText::Paint(QPainter& p) {
  // Nested paints are dropped; CopyFrom sets the same flag so nothing is drawn while it copies.
  if (FPainting) return;
  FPainting = true;
  DrawTo(p);
  FPainting = false;
}

void TGPCircleText::PrintTo(TBaseReport& report, double x, double y) {
  const double P = ScreenPixelsPerInch();
  // Bounds become inches at screen resolution, and the report stretches the W x H screen drawing
  // into them, so paper shows the same layout.
  report.StretchDraw(x + Left() / P, y + Top() / P, x + (Left() + Width()) / P,
                     y + (Top() + Height()) / P, QRectF(0, 0, width(), height()),
                     [this](QPainter& p) { DrawTo(p); });
}

void TGPCircleText::CheckBoundsChanged() {
  TGGraphicControl::CheckBoundsChanged();
  // Zero or negative sizes are raised to 1 pixel after the base class's check.
  if (width() <= 0 || height() <= 0)
    SetDerivedBounds(x(), y(), qMax(1, width()), qMax(1, height()));
}

void TGPCircleText::ApplyFont(const QFont& font) {
  // Starts from the current font, so whatever AssignQFont leaves untouched is kept.
  TGFont f = FFont;
  f.AssignQFont(font);
  SetFont(f);
}

void TGPCircleText::CopyFrom(const TGPCircleText& source) {
  FPainting = true;
  SetCaption(source.FCaption);
  SetFont(source.FFont);
  SetControlTransparent(source.FControlTransparent);
  SetBGColor(source.FBGColor);
  SetBorderStyle(source.FBorderStyle);
  // Size is copied, position kept.
  SetBounds(x(), y(), source.width(), source.height());
  SetStartingVector(source.FStartingVector);
  SetDegrees(source.FDegrees);
  SetDrawLettersAngled(source.FDrawLettersAngled);
  SetMirror(source.FMirror);
  FPainting = false;
  update();
}

void TGPCircleText::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Font")), &QAction::triggered, this,
          &TGPCircleText::FontClick);
  TransparentItem = m->addAction(QStringLiteral("Transparent"));
  TransparentItem->setCheckable(true);
  connect(TransparentItem, &QAction::triggered, this, &TGPCircleText::TransparentClick);
  connect(m->addAction(QStringLiteral("Background Color")), &QAction::triggered, this,
          &TGPCircleText::BackgroundColorClick);
  BorderItem = m->addAction(QStringLiteral("Border"));
  BorderItem->setCheckable(true);
  connect(BorderItem, &QAction::triggered, this, &TGPCircleText::BorderClick);
  connect(m->addAction(QStringLiteral("Properties")), &QAction::triggered, this,
          &TGPCircleText::PropertiesClick);
  connect(m, &QMenu::aboutToShow, this, &TGPCircleText::UpdateObjectMenu);
}

void TGPCircleText::UpdateObjectMenu() {
  if (BorderItem) BorderItem->setChecked(FBorderStyle == TBorderStyle::bsSingle);
  if (TransparentItem) TransparentItem->setChecked(FControlTransparent);
}

void TGPCircleText::FontClick() {
  if (const auto chosen = Dialogs().ChooseFont(FFont.ToQFont())) ApplyFont(*chosen);
}

void TGPCircleText::TransparentClick() {
  SetControlTransparent(!FControlTransparent);
  NotifyChanged(); // the design looks different
}

void TGPCircleText::BackgroundColorClick() {
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FBGColor))) {
    SetBGColor(ValueFromColor(*c));
    NotifyChanged();
    // The fill is skipped while transparent, so choosing a colour also turns transparency off.
    SetControlTransparent(false);
    update();
  }
}

void TGPCircleText::BorderClick() {
  using enum TBorderStyle;
  // Any style other than single becomes single; SetBorderStyle reports the change itself.
  SetBorderStyle(FBorderStyle == bsSingle ? bsNone : bsSingle);
}

void TGPCircleText::PropertiesClick() {
  TCircleTextProperties dialog(MainForm());
  // The dialog works on a preview copy, and this object changes only when it is accepted.
  dialog.Preview->CopyFrom(*this);
  dialog.LoadFromPreview();
  if (ExecuteDialog(dialog) != QDialog::Accepted) return;
  dialog.Preview->SetScale(1.0f);
  CopyFrom(*dialog.Preview);
  update();
  NotifyChanged();
}
