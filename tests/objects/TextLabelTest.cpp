/*
 * Tests text label layout, drawing and printing, then the label's menus and dialogs on a design
 * panel. CalcLayout works out the text origin, the TH/TW text size and the main, shadow and
 * highlight rectangles. It also settles the label's height between N and 1.2 N, where N is TH plus
 * the shadow and highlight depths. Drawing tests render the label to images and check where the
 * ink lands at each turn, on a print page and after settings change. The panel tests queue dialog
 * answers in TScriptedDialogs and watch the Changes counter, which the fixture updates as the
 * label is edited.
 */
#include "objects/TextTestUtil.h"

#include "common/TestSeams.h"
#include "design/DesignFixture.h"
#include "objects/ColorDrop.h"
#include "objects/text/Gf3d.h"
#include "objects/text/Gplabel.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "report/ReportTestUtil.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPaintEngine>
#include <functional>
#include <gtest/gtest.h>

namespace {
// TH and TW of a caption in a label's canvas font.
int TextHeight(const TGBaseLabel& l) {
  // TH is the cell height plus the internal and external leading, as in the layout's own TH.
  const TTextMetrics m = TextMetricsOf(l.CanvasFont());
  return m.CellHeight + m.InternalLeading + m.ExternalLeading;
}
// TW is the advance width of the string in the label's canvas font.
int TextWidth(const TGBaseLabel& l, const QString& s) {
  return QFontMetrics(l.CanvasFont()).horizontalAdvance(s);
}
} // namespace

TEST(TextMetricsTest, TenPointArialHasTheSystemsCellAndLeading) {
  // Arial (Liberation Sans) at -13 pixels: cell 15 = ascent 12 + descent 3,
  // internal leading 2, no external leading; TH = 17.
  TGBaseLabel label;
  EXPECT_EQ(label.Font().Height, -13);
  EXPECT_EQ(label.Font().Size(), 10);
  const TTextMetrics m = TextMetricsOf(label.CanvasFont());
  EXPECT_EQ(m.CellHeight, 15);
  EXPECT_EQ(m.InternalLeading, 2);
  EXPECT_EQ(m.ExternalLeading, 0);
  EXPECT_EQ(TextHeight(label), 17);
}

struct TLayoutCase {
  const char* Name;
  int Width, Height;
  TShadowDirection Shadow;
  int ShadowDepth;
  THighlightDirection Highlight;
  int HighlightDepth;
  QPoint Origin;
  int Settled; // the height after the layout: between N and 1.2 N (N = TH + depths)
};

// Runs OriginHeightAndRectangles once for each TLayoutCase.
class TCalcLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(TCalcLayoutTest, OriginHeightAndRectangles) {
  const TLayoutCase& c = GetParam();
  TGBaseLabel label;
  label.resize(c.Width, c.Height);
  label.SetDirectionShadow(c.Shadow);
  label.SetDepthShadow(c.ShadowDepth);
  label.SetDirectionHighlight(c.Highlight);
  label.SetDepthHighlight(c.HighlightDepth);
  // CalcLayout may change the label's height but must keep its width.
  label.CalcLayout();
  const int TH = TextHeight(label);
  EXPECT_EQ(label.TextOrigin(), c.Origin);
  EXPECT_FALSE(label.NeedsLayout());
  EXPECT_EQ(label.height(), c.Settled);
  EXPECT_EQ(label.width(), c.Width);
  const TTextLayout& L = label.Layout();
  // The main rectangle spans from the origin to the label's width and is TH high.
  EXPECT_EQ(L.MainRect, (TLRect{c.Origin.x(), c.Origin.y(), c.Width, c.Origin.y() + TH}));
  const QPoint s = label.ShadowOffset(), h = label.HighlightOffset();
  // The shadow and highlight rectangles are the main one moved by their offsets.
  EXPECT_EQ(L.ShadowRect, L.MainRect.Moved(s.x(), s.y()));
  EXPECT_EQ(L.HighlightRect, L.MainRect.Moved(h.x(), h.y()));
  EXPECT_EQ(L.MainPoint, c.Origin);
}

// In ShadowLeftUpHighlight the 4-pixel down-left shadow moves the origin 4 right, and the 1-pixel
// up highlight moves it 1 down; N = 17 + 4 + 1 = 22, so 33 settles at trunc(26.4) = 26. In TooLow
// the highlight has no direction, so its depth of 3 counts for nothing: N = 17 + 2 = 19.
INSTANTIATE_TEST_SUITE_P(Cases, TCalcLayoutTest,
                         ::testing::Values(
                             // TH = 17 = N: 33 high settles at 1.2 N = 20.
                             TLayoutCase{"NoEffects",
                                         142,
                                         33,
                                         TShadowDirection::sdDownRight,
                                         0,
                                         THighlightDirection::hdUpLeft,
                                         0,
                                         {0, 0},
                                         20},
                             // Shadow 3 down-right, highlight 2 up-left: origin (2, 2), N = TH + 5
                             // = 22, 1.2 N = 26.4.
                             TLayoutCase{"ShadowAndHighlight",
                                         142,
                                         33,
                                         TShadowDirection::sdDownRight,
                                         3,
                                         THighlightDirection::hdUpLeft,
                                         2,
                                         {2, 2},
                                         26},
                             TLayoutCase{"ShadowLeftUpHighlight",
                                         142,
                                         33,
                                         TShadowDirection::sdDownLeft,
                                         4,
                                         THighlightDirection::hdUp,
                                         1,
                                         {4, 1},
                                         26},
                             // A low label grows to N = TH + 2.
                             TLayoutCase{"TooLow",
                                         142,
                                         8,
                                         TShadowDirection::sdDown,
                                         2,
                                         THighlightDirection::hdNone,
                                         3,
                                         {0, 0},
                                         19}),
                         [](const auto& info) { return std::string(info.param.Name); });

namespace {
// A paint device that draws nothing and counts the clips set on it.
class TClipCounter : public QPaintDevice, public QPaintEngine {
public:
  // The engine reports every feature, so QPainter passes its clip changes to updateState here.
  TClipCounter() : QPaintEngine(QPaintEngine::AllFeatures) {}
  // The device and its engine are one object.
  QPaintEngine* paintEngine() const override { return const_cast<TClipCounter*>(this); }
  // A 400 by 400 device at 96 dpi, large enough that the device's own edge never cuts the label.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
    case PdmWidth:
    case PdmHeight:
      return 400;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    default:
      return 1;
    }
  }
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  // Counts only updates that change the clip and leave clipping on, so turning the clip off is not
  // counted.
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled) &&
        state.isClipEnabled())
      ++Clips;
  }
  // Drawing is ignored; only the state changes matter.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  Type type() const override { return User; }
  int Clips = 0;
};
} // namespace

// The caption is cut at its rectangle; a clip that would cut nothing is left
// out (on a printed page each costs a whole graphics state).
TEST(TextClipTest, CaptionIsCutOnlyWhereItOverflows) {
  struct {
    int Angle, Width;
    bool Cut;
  } cases[] = {{0, 142, false}, {0, 40, true}, {90, 142, false}, {90, 40, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.Angle << ", width " << c.Width);
    TGBaseLabel label;
    label.SetCaption(QStringLiteral("WWWWWWWWWW"));
    label.SetAngle(c.Angle);
    // A turned label swaps its sides, so the test length always runs along the text.
    if (c.Angle == 0)
      label.resize(c.Width, 33);
    else
      label.resize(33, c.Width);
    label.CalcLayout();
    TClipCounter counter;
    QPainter p(&counter);
    label.DrawTo(p);
    p.end();
    // A clip is set only when the text overflows.
    EXPECT_EQ(counter.Clips > 0, c.Cut);
    // Drawn where nothing else clips: no ink beyond the rectangle.
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter ip(&img);
    ip.translate(50, 50);
    label.DrawTo(ip);
    ip.end();
    // The black ink drawn without any outside clip must stay inside the main rectangle.
    const QRect ink = PixelsOf(img, qRgb(0, 0, 0), 200);
    ASSERT_FALSE(ink.isEmpty());
    const QRect main = label.Layout().MainRect.ToQRect().translated(50, 50);
    EXPECT_TRUE(main.contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    if (c.Cut) { // the text runs to the rectangle's far edge (upwards when turned)
      EXPECT_EQ(c.Angle == 0 ? ink.right() : ink.top(), c.Angle == 0 ? main.right() : main.top());
    }
  }
}

// Highlight 2 up-left places the origin at (2, 2), so the highlight sits at 0 and the shadow at 2
// + 3 = 5.
TEST(TCalcLayoutTest, HighlightAtOriginShadowFivePixelsFurther) {
  TGBaseLabel label;
  label.SetDepthShadow(3);
  label.SetDepthHighlight(2);
  label.CalcLayout();
  EXPECT_EQ(label.Layout().HighlightRect.Left, 0);
  EXPECT_EQ(label.Layout().HighlightRect.Top, 0);
  EXPECT_EQ(label.Layout().ShadowPoint, QPoint(5, 5));
}

// A 3-pixel label widens to the default caption "Text" plus one blank.
TEST(TCalcLayoutTest, NarrowLabelGrowsToTheTextWidth) {
  TGBaseLabel label;
  label.resize(3, 33);
  label.CalcLayout();
  EXPECT_EQ(label.width(), TextWidth(label, "Text "));
}

TEST(TCalcLayoutTest, AlignmentPlacesTheTextFromZero) {
  TGBaseLabel label;
  label.SetDepthShadow(4); // origin (0, 0), shadow right of the text
  label.SetAlignment(TAlignment::taRightJustify);
  label.CalcLayout();
  const int TW = TextWidth(label, "Text ");
  EXPECT_EQ(label.Layout().TW, TW);
  // The text ends one blank before the right edge.
  EXPECT_EQ(label.Layout().MainPoint.x() + TextWidth(label, "Text") + TextWidth(label, " "), 142);
  // Right-justified, the main text starts at 142 - TW; the 4-pixel shadow lies 4 further right.
  EXPECT_EQ(label.Layout().ShadowPoint.x(), 142 - TW + 4);
  label.SetDirectionHighlight(THighlightDirection::hdLeft);
  label.SetDepthHighlight(6); // origin x 6: the centre still counts from 0
  label.SetAlignment(TAlignment::taCenter);
  label.CalcLayout();
  // The centre is taken from 0 over 142 - 6 = 136 pixels, not from the origin at 6, and the
  // highlight lies 6 to the left of the text.
  EXPECT_EQ(label.Layout().MainPoint.x(), (142 - 6) / 2 - TW / 2);
  EXPECT_EQ(label.Layout().HighlightPoint.x(), (142 - 6) / 2 - TW / 2 - 6);
}

TEST(TCalcLayoutTest, QuarterTurnSwapsBoundsAndFitsToTheText) {
  TGBaseLabel label;
  label.SetAlignment(TAlignment::taCenter);
  // Only quarter turns are taken; 45 leaves the angle at 0.
  label.SetAngle(45);
  EXPECT_EQ(label.Angle(), 0);
  label.SetAngle(90);
  // Turning swaps the bounds, 142 by 33 to 33 by 142, and resets the alignment to left.
  EXPECT_EQ(label.size(), QSize(33, 142));
  EXPECT_EQ(label.Alignment(), TAlignment::taLeftJustify);
  label.CalcLayout();
  // TH = 17 and TW = 29 of "Text ": 1.2 times each, truncated.
  EXPECT_EQ(TextWidth(label, "Text "), 29);
  // trunc(1.2 * 17) = 20 wide and trunc(1.2 * 29) = 34 high.
  EXPECT_EQ(label.size(), QSize(20, 34));
  // Reference corner bottom-left; R moved down by H - RH.
  EXPECT_EQ(label.Layout().MainRect, (TLRect{0, -1, 17, 33}));
  EXPECT_EQ(label.Layout().MainPoint, QPoint(0, 33));
  label.SetAngle(180);
  // At 180 the label is upright again, with width and height swapped back.
  EXPECT_EQ(label.size(), QSize(34, 20)); // upright again: width >= height
}

TEST(TCalcLayoutTest, ZoomTruncatesThePointSize) {
  TGBaseLabel label;
  // 10 points times the zoom, truncated: 15 at 1.5, 7 for 7.5, and 6 at 0.7, because 0.7f times 10
  // comes to just under 7.
  for (auto [zoom, points] : {std::pair{1.5f, 15}, {0.75f, 7}, {0.7f, 6}}) {
    label.SetScaleField(zoom);
    EXPECT_EQ(label.CanvasFont().pixelSize(), MulDiv(points, 96, 72)) << zoom;
  }
}

struct TOffsetCase {
  int Direction;
  QPoint Shadow, Highlight;
};
class TOffsetTest : public ::testing::TestWithParam<TOffsetCase> {};
TEST_P(TOffsetTest, DirectionAndDepth) {
  const TOffsetCase& c = GetParam();
  TGBaseLabel label;
  label.SetDepthShadow(4);
  label.SetDepthHighlight(4);
  label.SetDirectionShadow(TShadowDirection(c.Direction));
  label.SetDirectionHighlight(THighlightDirection(c.Direction));
  EXPECT_EQ(label.ShadowOffset(), c.Shadow);
  EXPECT_EQ(label.HighlightOffset(), c.Highlight);
}
// With depth 4, direction 1 moves both copies right and 2 both left; 3 and 4 put the shadow below
// and the highlight above, to the right and to the left; 5 is straight down and up.
INSTANTIATE_TEST_SUITE_P(
    Directions, TOffsetTest,
    ::testing::Values(TOffsetCase{0, {0, 0}, {0, 0}}, TOffsetCase{1, {4, 0}, {4, 0}},
                      TOffsetCase{2, {-4, 0}, {-4, 0}}, TOffsetCase{3, {4, 4}, {4, -4}},
                      TOffsetCase{4, {-4, 4}, {-4, -4}}, TOffsetCase{5, {0, 4}, {0, -4}},
                      // An unknown direction (from a file) keeps the offset.
                      TOffsetCase{9, {4, 4}, {-4, -4}}));

// The shadow colour is given with red in the low byte, so 0x0000FF draws as pure red.
TEST(TextLabelDrawTest, EveryTurnDrawsInsideItsBoundsWithCopiesBehind) {
  for (int angle : {0, 90, 180, 270}) {
    TGBaseLabel label;
    label.SetCaption("Hamburg");
    label.SetAngle(angle);
    label.SetDepthShadow(2);
    label.SetColorShadow(0x0000FF); // red
    const QImage img = RenderLabel(label);
    const QRect black = PixelsOf(img, qRgb(0, 0, 0));
    const QRect red = PixelsOf(img, qRgb(255, 0, 0));
    ASSERT_FALSE(black.isEmpty()) << angle;
    ASSERT_FALSE(red.isEmpty()) << angle;
    // The text runs along its turn: long side horizontal for 0 and 180.
    EXPECT_EQ(black.width() > black.height(), angle % 180 == 0) << angle;
    // The shadow lies down-right of the text, turned with it.
    const QPoint d = red.center() - black.center();
    // The 2-pixel down-right shadow turns with the text, so at 90 degrees it lies right and up.
    const QPoint expect = angle == 0     ? QPoint(2, 2)
                          : angle == 90  ? QPoint(2, -2)
                          : angle == 180 ? QPoint(-2, -2)
                                         : QPoint(-2, 2);
    // One pixel of slack allows for rounding of the ink centres.
    EXPECT_NEAR(d.x(), expect.x(), 1) << angle;
    EXPECT_NEAR(d.y(), expect.y(), 1) << angle;
  }
}

TEST(TextLabelDrawTest, BackgroundAndBorder) {
  TGBaseLabel label;
  label.SetTransparent(false);
  label.SetBackColor(0x00FF00);
  label.SetBorderStyle(TBorderStyle::bsSingle);
  const QImage img = RenderLabel(label);
  const int W = label.width(), H = label.height();
  // The single border draws black on all four corner pixels.
  for (QPoint corner : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1)})
    EXPECT_EQ(img.pixel(corner), qRgb(0, 0, 0));
  // Just inside the border the green background shows.
  EXPECT_EQ(img.pixel(W - 2, H - 2), qRgb(0, 255, 0));
}

TEST(TextLabelPrintTest, PrintsAtTheLabelOffsetInInches) {
  TGBaseLabel label;
  // 96 pixels is 1 inch and 48 pixels is 0.5 inch at the screen's 96 dpi.
  label.setGeometry(96, 48, 142, 20); // 1 inch, 0.5 inch
  label.SetCaption("Hamburg");
  label.SetTransparent(false);
  label.SetBackColor(0xFFFF00); // aqua
  label.CalcLayout();
  const QImage screen = RenderLabel(label);
  TImageReport report(300);
  report.SetPaperSize(1);
  // The label's own offset plus the print offset: 1.5 inches and 0.75 inch, i.e. 450 and 225
  // pixels at 300 dpi.
  report.OnPrint = [&](TBaseReport& r) { label.PrintTo(r, 0.5, 0.25); };
  report.Run();
  ASSERT_EQ(report.Images.size(), 1u);
  const QImage& page = report.Images[0];
  // k = 3.125 printer pixels per screen pixel, so the 142-pixel background prints about 444 pixels
  // wide.
  const double k = 300.0 / 96;
  const QRect back = PixelsOf(page, qRgb(0, 255, 255), 20);
  EXPECT_NEAR(back.left(), 1.5 * 300, 1);
  EXPECT_NEAR(back.top(), 0.75 * 300, 1);
  EXPECT_NEAR(back.width(), 142 * k, 2);
  // The text keeps its size and place at the printer's resolution.
  const QRect onScreen = PixelsOf(screen, qRgb(0, 0, 0), 100);
  const QRect printed = PixelsOf(page, qRgb(0, 0, 0), 100).translated(-back.topLeft());
  // The text's ink box, measured from the background corner, is the screen's scaled by k, within a
  // few screen pixels.
  EXPECT_NEAR(printed.width(), onScreen.width() * k, 3 * k);
  EXPECT_NEAR(printed.height(), onScreen.height() * k, 2 * k);
  EXPECT_NEAR(printed.left(), onScreen.left() * k, 2 * k);
}

// A label keeps its shaped caption between drawings: after a change it must
// draw exactly as a label made with the new settings.
struct TRedrawCase {
  const char* Name;
  std::function<void(TGBaseLabel&)> Change;
};

class TTextRedrawTest : public ::testing::TestWithParam<TRedrawCase> {};

TEST_P(TTextRedrawTest, DrawsAsAFreshLabelAfterTheChange) {
  TGBaseLabel used, fresh;
  for (TGBaseLabel* l : {&used, &fresh}) {
    l->resize(200, 40);
    l->SetCaption("Kiel 24103");
  }
  // Only the used label is drawn before the change, so any state kept from that drawing would show
  // in its next render.
  const QImage original = RenderLabel(used);
  for (TGBaseLabel* l : {&used, &fresh}) {
    GetParam().Change(*l);
    // A change may refit the label, so both are set back to the same bounds before drawing.
    l->resize(200, 40); // the same bounds to lay out from
  }
  const QImage before = RenderLabel(fresh);
  // Every change must alter the picture, or the comparison below would prove nothing.
  EXPECT_NE(before, original);
  EXPECT_EQ(RenderLabel(used), before);
  // Drawn on a device of another resolution, then back on screen.
  QImage printed(600, 300, QImage::Format_RGB32);
  printed.setDotsPerMeterX(11811); // 300 dpi
  printed.setDotsPerMeterY(11811);
  QPainter p(&printed);
  used.DrawTo(p);
  p.end();
  EXPECT_EQ(RenderLabel(used), before);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TTextRedrawTest,
    ::testing::Values(TRedrawCase{"Caption", [](TGBaseLabel& l) { l.SetCaption("Lübeck 23552"); }},
                      TRedrawCase{"FontSize",
                                  [](TGBaseLabel& l) {
                                    TGFont f = l.Font();
                                    f.SetSize(16);
                                    l.SetFont(f);
                                  }},
                      TRedrawCase{"FontStyle",
                                  [](TGBaseLabel& l) {
                                    TGFont f = l.Font();
                                    f.Style = TFontStyle::fsBold | TFontStyle::fsItalic;
                                    l.SetFont(f);
                                  }},
                      TRedrawCase{"FontName",
                                  [](TGBaseLabel& l) {
                                    TGFont f = l.Font();
                                    f.Name = QStringLiteral("Courier New");
                                    l.SetFont(f);
                                  }}),
    [](const auto& info) { return std::string(info.param.Name); });

// ------------------------------------------------------------ on the panel

class TTextPanelTest : public TDesignTest {
protected:
  // Places a 142 by 33 label at (10, 10), processes pending events, and zeroes Changes so each
  // test counts only its own edits.
  TGPLabel* AddLabel() {
    auto* l = new TGPLabel(Panel);
    l->BuildObjectMenu();
    Panel->AddObject(l, QRect(10, 10, 142, 33));
    QCoreApplication::processEvents();
    Changes = 0;
    return l;
  }
  TScriptedDialogs Dialogs;
};

TEST_F(TTextPanelTest, BackgroundColorMakesTheLabelOpaque) {
  TGPLabel* l = AddLabel();
  Dialogs.ColorAnswers.push_back(QColor(255, 0, 0));
  // Showing the menu brings its check marks up to date; a new label starts transparent.
  emit l->ObjectMenu()->aboutToShow();
  EXPECT_TRUE(l->TransparentItem->isChecked());
  l->BackgroundColorClick();
  EXPECT_FALSE(l->Transparent());
  // Red chosen in the dialog is stored with red in the low byte: 0x0000FF.
  EXPECT_EQ(l->BackColor(), 0x0000FF);
  EXPECT_FALSE(l->TransparentItem->isChecked());
  EXPECT_GT(Changes, 0);
}

TEST_F(TTextPanelTest, MenuChecksFollowTheLabel) {
  TGPLabel* l = AddLabel();
  // Centre, a border and rotation item 3 (270 degrees) are picked in turn; the turn puts the
  // alignment back to left.
  l->AlignmentItems[Ord(TAlignment::taCenter)]->trigger();
  l->BorderItem->trigger();
  l->RotationItems[3]->trigger();
  emit l->ObjectMenu()->aboutToShow();
  EXPECT_EQ(l->Alignment(), TAlignment::taLeftJustify); // a turn resets the alignment
  EXPECT_TRUE(l->AlignmentItems[Ord(TAlignment::taLeftJustify)]->isChecked());
  EXPECT_FALSE(l->AlignmentItems[Ord(TAlignment::taCenter)]->isChecked());
  EXPECT_TRUE(l->BorderItem->isChecked());
  EXPECT_EQ(l->Angle(), 270);
  EXPECT_TRUE(l->RotationItems[3]->isChecked());
  EXPECT_FALSE(l->RotationItems[0]->isChecked());
  EXPECT_EQ(l->TextItem->data().toInt(), 1000);
  // A half turn keeps the bounds of an upright label but still changes it.
  l->RotationItems[0]->trigger();
  Changes = 0;
  l->RotationItems[2]->trigger();
  EXPECT_EQ(Changes, 1);
}

TEST_F(TTextPanelTest, TextToolMakesALabelAndOpensTheTextDialog) {
  Panel->SetPanelState(TLPanelState::psLabel);
  // The text dialog is cancelled, but the label stays with its placeholder caption.
  Dialogs.DialogHandlers.push_back([](QDialog&) { return QDialog::Rejected; });
  Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, 30, 40);
  Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, 30, 40);
  ASSERT_EQ(Panel->LabelObjects().size(), 1);
  auto* l = qobject_cast<TGPLabel*>(Panel->LabelObjects()[0]);
  ASSERT_TRUE(l);
  EXPECT_EQ(Dialogs.DialogTitles, QStringList{"Text"});
  EXPECT_EQ(l->Caption(), "<text>");
  EXPECT_EQ(l->geometry().topLeft(), QPoint(30, 40));
  EXPECT_EQ(l->width(), 50);
  EXPECT_EQ(l->height(), qMax(15, TextHeight(*l))); // 15 high, then grown to the text
  // The first placed object is named "Special1".
  EXPECT_EQ(l->objectName(), "Special1");
  EXPECT_EQ(Panel->PanelState(), TLPanelState::psPointing);

  // Editing the text grows the bounds to it.
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    d.findChild<QLineEdit*>("LabelText")->setText("A much longer caption");
    return QDialog::Accepted;
  });
  l->TextItem->trigger();
  EXPECT_EQ(l->Caption(), "A much longer caption");
  // Accepted, the new caption refits the width to its advance with five trailing blanks.
  EXPECT_EQ(l->width(), TextWidth(*l, "A much longer caption     "));
  EXPECT_GE(l->height(), 15);
}

TEST_F(TTextPanelTest, FontDialogFitsTheTextLabel) {
  TGPLabel* l = AddLabel();
  QFont big("Arial");
  big.setPointSize(24);
  big.setBold(true);
  Dialogs.FontAnswers.push_back(big);
  l->FontClick();
  // 24 points at 96 dpi: -MulDiv(24, 96, 72) = -32.
  EXPECT_EQ(l->Font().Height, -32);
  EXPECT_EQ(l->Font().Style, TFontStyle::fsBold);
  // The label grows to at least the default "Text" with five trailing blanks in the new font.
  EXPECT_GE(l->width(), TextWidth(*l, "Text     "));
  EXPECT_GT(Changes, 0);
}

TEST_F(TTextPanelTest, EffectsDialogShowsAndAppliesTheEffects) {
  TGPLabel* l = AddLabel();
  // Depth 12 has no entry in the dialog's list, and 0x123456 matches no named colour.
  l->SetDepthShadow(12);       // beyond the dialog's list
  l->SetColorShadow(0x123456); // not a listed colour
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& e = dynamic_cast<TGFont3DEffects&>(d);
    // Values the lists cannot show leave no entry selected (index -1) and the colour combo at its
    // first colour, while the sample keeps the true depth.
    EXPECT_EQ(e.ShadowDepth->currentIndex(), -1);
    EXPECT_EQ(e.ShadowDirection->currentIndex(), Ord(TShadowDirection::sdDownRight));
    EXPECT_EQ(e.ShadowColorCombo->SelectedColor(), 0); // left as it was
    EXPECT_EQ(e.Sample->DepthShadow(), 12);
    e.HighLightDepth->setCurrentIndex(3);
    e.HighlightDirection->setCurrentIndex(Ord(THighlightDirection::hdUp));
    e.HighLightColorCombo->setCurrentIndex(9); // Red
    e.FontColorCombo->setCurrentIndex(4);      // Navy
    // The sample shows each change at once.
    EXPECT_EQ(e.Sample->HighlightOffset(), QPoint(0, -3));
    EXPECT_EQ(e.Sample->ColorHighlight(), 0x0000FF);
    EXPECT_EQ(e.Sample->Font().Color, 0x800000);
    return QDialog::Accepted;
  });
  l->EffectsClick();
  EXPECT_EQ(l->DepthHighlight(), 3);
  EXPECT_EQ(l->DirectionHighlight(), THighlightDirection::hdUp);
  EXPECT_EQ(l->ColorHighlight(), 0x0000FF);
  EXPECT_EQ(l->Font().Color, 0x800000);
  // The shadow depth and colour the dialog could not show are kept, not replaced.
  EXPECT_EQ(l->DepthShadow(), 12);
  EXPECT_EQ(l->ColorShadow(), 0x123456);
  EXPECT_GT(Changes, 0);

  // A cancelled dialog leaves the shadow depth at 12, although its list was changed.
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    dynamic_cast<TGFont3DEffects&>(d).ShadowDepth->setCurrentIndex(1);
    return QDialog::Rejected;
  });
  l->EffectsClick();
  EXPECT_EQ(l->DepthShadow(), 12);
}

TEST(TColorDropTest, NamedColoursInOrderFirstMatchWins) {
  TColorDrop drop;
  // 18 named colours, Black first and White last.
  ASSERT_EQ(drop.count(), 18);
  EXPECT_EQ(drop.itemText(0), "Black");
  EXPECT_EQ(drop.itemText(15), "Light Gray");
  EXPECT_EQ(drop.itemText(17), "White");
  int changes = 0;
  drop.OnChange = [&](TColorDrop&) { ++changes; };
  // 0x808080 matches both Gray and Dark Gray; the earlier entry, Gray at 7, wins.
  drop.SetSelectedColor(0x808080);
  EXPECT_EQ(drop.currentIndex(), 7); // Gray, not Dark Gray
  // An unlisted colour is ignored, and a change made in code does not call OnChange.
  drop.SetSelectedColor(0x123456);   // not listed: ignored
  EXPECT_EQ(drop.currentIndex(), 7);
  EXPECT_EQ(drop.SelectedColor(), 0x808080);
  EXPECT_EQ(changes, 0);
  drop.setCurrentIndex(12); // the user picks Blue
  // Only a pick by the user calls OnChange, once; Blue is 0xFF0000 with blue in the high byte.
  EXPECT_EQ(drop.SelectedColor(), 0xFF0000);
  EXPECT_EQ(changes, 1);
}
