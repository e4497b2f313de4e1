/*
 * Checks circle text, starting with LayOutCircleLetters. That function turns a caption, an arc
 * from dg90 to dg360, a starting vector, a box size, TH and AW into a centre, a radius, a step,
 * and each letter's point and escapement. TGPCircleText draws that layout on screen, prints it as
 * vectors and as PDF text, and streams its properties. The panel tests create the object with its
 * tool and drive TCircleTextProperties, whose preview holds the edits until OK copies them to the
 * object. Zoom and font-size stepping and TColorButton come last.
 */
#include "objects/graphic/Gpcirct.h"

#include "../design/DesignFixture.h"
#include "common/TestSeams.h"
#include "document/Filer.h"
#include "document/Published.h"
#include "objects/ColorButton.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/gpcirctprop.h"
#include "platform/Help.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"
#include "report/ReportTestUtil.h"

#include "common/TestStream.h"
#include <QBuffer>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The object read; the caller frees it (it has no parent).
std::unique_ptr<QObject> Read(const QByteArray& data, QObject* owner) {
  // Wraps ReadComponent so the object read is freed at the end of each test.
  return std::unique_ptr<QObject>(ReadComponent(data, owner));
}

// TH 16 and AW 7 are fixed so the expected numbers below can be worked out by hand; the box
// defaults to 200 by 200.
TCircleLayoutInput Input(const QString& caption, TDegrees degrees, TDegrees start, int w = 200,
                         int h = 200) {
  TCircleLayoutInput in;
  in.Caption = caption;
  in.Degrees = degrees;
  in.StartingVector = start;
  in.W = w;
  in.H = h;
  in.TH = 16;
  in.AW = 7;
  return in;
}

using enum TDegrees;

// Worked through: the centre sits at x = 200 / 2 = 100 and y = 200 - 16 = 184, the radius is 100 -
// 4 - 16 = 80, and four letters over 180 degrees step 180 / 3 = 60. Escapement is the letter's
// angle less 90, in tenths of a degree modulo 3600: A at 180 gives 900, B at 120 gives 300, and C
// at 60 gives -300, that is 3300. B's point is 100 + 80 cos 120 = 60 and 184 - 80 sin 120 ≈ 115.
TEST(CircleTextLayout, HalfCircleFromTheLeft) {
  const TCircleLayout l = LayOutCircleLetters(Input("ABCD", dg180, dg180));
  EXPECT_EQ(l.CX, 100);
  EXPECT_EQ(l.CY, 184);
  EXPECT_EQ(l.Radius, 80);
  EXPECT_FLOAT_EQ(l.Step, 60);
  const std::vector<TCircleLetter> expected{
      {"A", 20, 184, 900}, {"B", 60, 115, 300}, {"C", 140, 115, 3300}, {"D", 180, 184, 2700}};
  EXPECT_EQ(l.Letters, expected);
}

struct TCentreCase {
  TDegrees Degrees, Start;
  int CX, CY, Radius;
};
class CircleTextCentre : public ::testing::TestWithParam<TCentreCase> {};

// In a 300 by 200 box, a half circle from the left centres at (150, 184) with radius 150 - 4 - 16
// = 130. A quarter arc centres near a corner, 7 or 16 in from the edges, with radius 200 - 4 - 16
// = 164.
TEST_P(CircleTextCentre, CentreAndRadiusFollowArcAndStart) {
  const TCentreCase c = GetParam();
  // 300 x 200, th 16, aw 7: r = min(rx, ry) - 4 - th.
  const TCircleLayout l = LayOutCircleLetters(Input("AB", c.Degrees, c.Start, 300, 200));
  EXPECT_EQ(l.CX, c.CX);
  EXPECT_EQ(l.CY, c.CY);
  EXPECT_EQ(l.Radius, c.Radius);
}

INSTANTIATE_TEST_SUITE_P(Table, CircleTextCentre,
                         ::testing::Values(TCentreCase{dg90, dg90, 7, 184, 164},
                                           TCentreCase{dg90, dg180, 293, 184, 164},
                                           TCentreCase{dg90, dg270, 293, 16, 164},
                                           TCentreCase{dg90, dg360, 7, 16, 164},
                                           TCentreCase{dg180, dg90, 7, 100, 80},
                                           TCentreCase{dg180, dg180, 150, 184, 130},
                                           TCentreCase{dg180, dg270, 293, 100, 80},
                                           TCentreCase{dg180, dg360, 150, 16, 130},
                                           TCentreCase{dg270, dg90, 150, 100, 80},
                                           TCentreCase{dg360, dg270, 150, 100, 80}));

// Five letters share the circle evenly at 72 degrees each. From six letters the step is 355 / 6
// instead, which leaves a 5-degree gap between the last letter and the first.
TEST(CircleTextLayout, FullCircleLeavesAGapFromSixLetters) {
  const TCircleLayout five = LayOutCircleLetters(Input("ABCDE", dg360, dg90));
  EXPECT_FLOAT_EQ(five.Step, 72);
  const TCircleLayout six = LayOutCircleLetters(Input("ABCDEF", dg360, dg90));
  EXPECT_FLOAT_EQ(six.Step, 355.0f / 6);
  ASSERT_EQ(six.Letters.size(), 6u);
  // From the top (escapement 0) clockwise; the last letter is not moved to
  // the arc's end on a full circle.
  EXPECT_EQ(six.Letters[0].Escapement, 0);
  // On a full circle the centre is (100, 100), so the letter at the top stands at y = 100 - 80 =
  // 20.
  EXPECT_EQ(six.Letters[0].X, 100);
  EXPECT_EQ(six.Letters[0].Y, 100 - 80);
  EXPECT_EQ(six.Letters[5].Escapement, 3600 - 2958); // round(-5 x 591.67)
}

// A single letter gives no step to take. On a part circle it goes to the arc's end, (180, 184)
// with escapement 2700, while on a full circle it stays at the start, x = 100 - 80 = 20 with
// escapement 900.
TEST(CircleTextLayout, OneLetterSitsAtTheEndOfTheArc) {
  const TCircleLayout l = LayOutCircleLetters(Input("A", dg180, dg180));
  const std::vector<TCircleLetter> expected{{"A", 180, 184, 2700}};
  EXPECT_EQ(l.Letters, expected);
  // On a full circle it stays at the start.
  const TCircleLayout full = LayOutCircleLetters(Input("A", dg360, dg180));
  ASSERT_EQ(full.Letters.size(), 1u);
  EXPECT_EQ(full.Letters[0].X, 100 - 80);
  EXPECT_EQ(full.Letters[0].Escapement, 900);
}

TEST(CircleTextLayout, MirrorTurnsInwardsOnlyWithAngledLetters) {
  TCircleLayoutInput in = Input("ABCD", dg180, dg180);
  in.Mirror = true;
  in.DrawLettersAngled = false; // mirror has no effect: same as unmirrored
  const TCircleLayout upright = LayOutCircleLetters(in);
  EXPECT_EQ(upright.Letters, LayOutCircleLetters(Input("ABCD", dg180, dg180)).Letters);

  in.DrawLettersAngled = true;
  const TCircleLayout m = LayOutCircleLetters(in);
  EXPECT_EQ(m.Radius, 96); // letters grow inwards: the cell height is not taken off
  // Mirrored, the order is reversed so D comes first. With radius 96 its point is x = 100 - 96 =
  // 4, and each escapement drops by 600, which is 60 degrees in tenths, from 2700 down to 900.
  const std::vector<TCircleLetter> expected{
      {"D", 4, 184, 2700}, {"C", 52, 101, 2100}, {"B", 148, 101, 1500}, {"A", 196, 184, 900}};
  EXPECT_EQ(m.Letters, expected);
}

TEST(CircleTextLayout, LettersOutsideTheBoundsAreLeftOut) {
  // A small box: the radius comes out negative and the letters land outside.
  EXPECT_TRUE(LayOutCircleLetters(Input("ABCDEFG", dg360, dg180, 10, 10)).Letters.empty());
  // An empty caption gives no letters.
  EXPECT_TRUE(LayOutCircleLetters(Input("", dg180, dg180)).Letters.empty());
  // Degenerate sizes lay out nothing and divide by nothing.
  for (const int size : {0, 1})
    EXPECT_TRUE(LayOutCircleLetters(Input("ABC", dg90, dg90, size, size)).Letters.empty());
}

// Dark pixels of an image, as a bounding box.
QRect DarkBox(const QImage& img, QRect area = {}) {
  // A null area means the whole image, and any other area is clipped to the image. Pixels with
  // gray below 128 count as dark, and with no dark pixel the box stays null.
  area = area.isNull() ? img.rect() : area & img.rect();
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

// Renders onto a white image of the object's size, so any dark pixel comes from DrawTo.
QImage Render(TGPCircleText& c) {
  QImage img(c.size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  c.DrawTo(p);
  return img;
}

// The drawing, file and dialog tests below rely on these starting values, above all the caption
// and the transparent background.
TEST(CircleText, StartsAsAFullCircleFromTheLeftInBoldArial) {
  TGPCircleText c;
  EXPECT_EQ(c.size(), QSize(142, 33));
  EXPECT_EQ(c.Caption(), "ABC DEF GHI JKL");
  EXPECT_EQ(c.Degrees(), dg360);
  EXPECT_EQ(c.StartingVector(), dg180);
  EXPECT_TRUE(c.DrawLettersAngled());
  EXPECT_FALSE(c.Mirror());
  EXPECT_TRUE(c.ControlTransparent());
  EXPECT_EQ(c.BGColor(), 0xFFFFFF);
  EXPECT_EQ(c.Font().Name, "Arial");
  EXPECT_EQ(c.Font().Size(), 10);
  EXPECT_EQ(c.Font().Style, TFontStyles(TFontStyle::fsBold));
}

// "I" is much higher than wide, so a turned letter shows up as a box wider than it is high.
TEST(CircleText, LettersAreDrawnAtTheirPlacesTurned) {
  TGPCircleText c;
  c.setGeometry(0, 0, 200, 200);
  c.SetCaption("IIII");
  c.SetDegrees(dg180);
  c.SetStartingVector(dg180);
  const QImage img = Render(c);
  const TCircleLayout l = c.Layout();
  ASSERT_EQ(l.Letters.size(), 4u);
  // The first letter is turned a quarter to the left: its cell lies left of
  // its point, as wide as the cell is high and about as high as the letter.
  const TCircleLetter& a = l.Letters[0];
  // The search strip is 60 pixels high around the first point and ends at its x, so only the first
  // letter's cell can fall inside it.
  const QRect first = DarkBox(img, QRect(0, a.Y - 30, a.X + 1, 60));
  ASSERT_FALSE(first.isNull());
  EXPECT_LE(first.right(), a.X);
  EXPECT_GT(first.width(), first.height()); // "I" lying on its side
  // Nothing is drawn below the circle's centre line but the two end letters.
  EXPECT_TRUE(DarkBox(img, QRect(60, 190, 80, 10)).isNull());

  // Upright letters stand above their points.
  c.SetDrawLettersAngled(false);
  const QImage up = Render(c);
  // The upright search box runs from 30 pixels above the point down to the point itself.
  const QRect upright = DarkBox(up, QRect(a.X - 15, a.Y - 30, 30, 31));
  ASSERT_FALSE(upright.isNull());
  EXPECT_LE(upright.bottom(), a.Y);
  EXPECT_GT(upright.height(), 5);
}

TEST(CircleText, EmptyCaptionDrawsBackgroundAndBorderOnly) {
  TGPCircleText c;
  c.setGeometry(0, 0, 60, 40);
  c.SetCaption("");
  c.SetControlTransparent(false);
  // Colours are stored blue, green, red, so 0xFF0000 paints qRgb(0, 0, 255). The single border is
  // black at the corners, while the middle shows the background.
  c.SetBGColor(0xFF0000); // blue
  c.SetBorderStyle(TBorderStyle::bsSingle);
  const QImage img = Render(c);
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(59, 39), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(30, 20), qRgb(0, 0, 255));
}

TEST(CircleText, PrintsTheScreenDrawingAsVectorsAtAnyResolution) {
  TGPCircleText c;
  c.setGeometry(48, 24, 192, 192);
  c.SetCaption("OOOOOOOO");
  const QImage screen = Render(c);
  const QRect onScreen = DarkBox(screen);
  ASSERT_FALSE(onScreen.isNull());
  for (const int dpi : {96, 600}) {
    SCOPED_TRACE(dpi);
    TImageReport report(dpi);
    report.OnPrint = [&](TBaseReport& r) { c.PrintTo(r, 1.0, 1.0); };
    report.Run();
    // k converts screen pixels to report pixels, 600 / 96 = 6.25 at 600 dpi, and each tolerance
    // grows with it so rounding at either resolution passes.
    const double k = dpi / 96.0;
    // The label's corner is at (1 + 0.5, 1 + 0.25) inches.
    const QRect area(std::lround(1.5 * dpi), std::lround(1.25 * dpi), std::lround(192 * k),
                     std::lround(192 * k));
    // Shifting by the area's corner makes the printed box relative to the object, comparable with
    // the on-screen box.
    const QRect printed = DarkBox(report.Images.front(), area).translated(-area.topLeft());
    // Same place and size as on screen, scaled; no pixel blocks at 600 dpi.
    EXPECT_NEAR(printed.left(), onScreen.left() * k, 2 * k);
    EXPECT_NEAR(printed.top(), onScreen.top() * k, 2 * k);
    EXPECT_NEAR(printed.width(), onScreen.width() * k, 3 * k);
    EXPECT_NEAR(printed.height(), onScreen.height() * k, 3 * k);
  }
}

// PDF coordinates are in points, 72 per inch. The object prints one inch in, so pixel x on the
// object lies at 72 + x × 72 / 96 points.
TEST(CircleText, PdfHoldsTheLettersAsTextAtTheirPlaces) {
  TScriptedDialogs dialogs;
  QTemporaryDir dir;
  const QString file = dir.filePath("circle.pdf");
  dialogs.FileAnswers.push_back(file);
  TGPCircleText c;
  c.setGeometry(0, 0, 200, 200);
  c.SetCaption("ABCD");
  c.SetDegrees(dg180);
  c.SetStartingVector(dg180);
  const TCircleLayout l = c.Layout();
  ASSERT_EQ(l.Letters.size(), 4u);
  TReportPrinter printer;
  ASSERT_TRUE(printer.PdfPrinterSelected());
  printer.OnPrint = [&](TBaseReport& r) { c.PrintTo(r, 1.0, 1.0); };
  printer.Run();
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(PdfImageCount(file), 0); // vectors, no picture
  QString text;
  double aRight = 0, dLeft = 0;
  for (const TPdfWord& w : PdfWords(file)) {
    text += w.Text;
    if (w.Text == "A") aRight = w.XMax;
    if (w.Text == "D") dLeft = w.XMin;
  }
  for (const char* letter : {"A", "B", "C", "D"})
    EXPECT_TRUE(text.contains(letter)) << letter;
  // Turned outwards: "A" lies left of its point, "D" right of its point.
  const double toPoints = 72.0 / 96;
  // A's right edge may pass its point by at most 1 point but must lie within 20 pixels of it; D's
  // left edge is held the same way on the other side.
  EXPECT_LE(aRight, 72 + l.Letters[0].X * toPoints + 1);
  EXPECT_GT(aRight, 72 + (l.Letters[0].X - 20) * toPoints);
  EXPECT_GE(dLeft, 72 + l.Letters[3].X * toPoints - 1);
  EXPECT_LT(dLeft, 72 + (l.Letters[3].X + 20) * toPoints);
}

// Each case must draw, print and round-trip within 5 seconds: an empty caption, boxes of zero and
// one pixel, font heights of 0, 10000 and -10000, and a 5000-letter caption.
TEST(CircleText, BadValuesDrawPrintAndSaveQuickly) {
  TGTagoraPanel32::RegisterObjectClasses();
  struct TCase {
    QString Caption;
    QSize Size;
    int FontHeight;
  };
  const TCase cases[] = {{"", {100, 100}, -13},
                         {"ABC", {0, 0}, -13},
                         {"ABC", {1, 1}, -13},
                         {"ABCDEFG", {100, 100}, 0},
                         {"ABCDEFG", {100, 100}, 10000},
                         {"ABCDEFG", {300, 300}, -10000},
                         {QString(5000, QChar('W')), {300, 300}, -13}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Caption.size());
    SCOPED_TRACE(k.FontHeight);
    QObject owner;
    TGPCircleText c;
    c.setObjectName("C");
    c.setGeometry(QRect(QPoint(5, 5), k.Size));
    c.SetCaption(k.Caption);
    TGFont f = c.Font();
    f.Height = k.FontHeight;
    c.SetFont(f);
    QElapsedTimer timer;
    timer.start();
    // A zero-size object is not rendered, as a zero-size image has nothing to paint on.
    if (k.Size.width() > 0) Render(c);
    TImageReport report(300);
    report.OnPrint = [&](TBaseReport& r) { c.PrintTo(r, 0.5, 0.5); };
    report.Run();
    const QByteArray data = WriteComponent(&c);
    const auto read = Read(data, &owner);
    auto* back = qobject_cast<TGPCircleText*>(read.get());
    ASSERT_TRUE(back);
    // The name is set back on the object read, so the written bytes can differ only in its
    // properties.
    back->setObjectName("C");
    if (!k.Caption.isEmpty()) { // an empty one reads back as the starting caption
      EXPECT_EQ(WriteComponent(back), data);
    }
    EXPECT_LT(timer.elapsed(), 5000);
  }
}

// Bounds of 0 by -5 are raised to a 1 by 1 object.
TEST(CircleText, SizeNeverDropsBelowOnePixel) {
  TGTagoraPanel32 panel;
  auto* c = new TGPCircleText(&panel);
  panel.AddObject(c, QRect(10, 10, 50, 50));
  c->SetBounds(10, 10, 0, -5);
  EXPECT_EQ(c->size(), QSize(1, 1));
}

// Props lists the published properties in the order they are written, so this list is the record's
// order.
TEST(CircleTextFile, PropertiesInStreamOrder) {
  QStringList names;
  for (const TPropInfo& p : TGPCircleText::StaticClass().Props)
    names << p.Name;
  EXPECT_EQ(names, QStringList({"Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint", "Locked",
                                "Unselectable", "StartingVector", "Degrees", "PopupMenu", "Font",
                                "Mirror", "DrawLettersAngled", "BorderStyle", "ControlTransparent",
                                "BGColor", "Caption"}));
}

TEST(CircleTextFile, RoundTripKeepsEverythingAndTheBytes) {
  TGTagoraPanel32::RegisterObjectClasses();
  QObject owner;
  TGPCircleText c;
  c.setObjectName("Special1");
  const QByteArray plain = WriteComponent(&c);
  // All but Caption-when-empty and the unset menu are always written.
  for (const char* name : {"StartingVector", "Degrees", "Mirror", "DrawLettersAngled",
                           "BorderStyle", "ControlTransparent", "BGColor", "Font.Height"})
    EXPECT_TRUE(plain.contains(name)) << name;
  // An unset popup menu is left out, while the white background is written by its colour name
  // rather than as a number.
  EXPECT_FALSE(plain.contains("PopupMenu"));
  EXPECT_TRUE(plain.contains("\x07\x07"
                             "clWhite"));

  // Every property is moved away from its start, including a 300-letter caption with non-ASCII
  // letters, so each one must travel through the stream.
  c.setGeometry(12, 14, 180, 90);
  c.SetDegrees(dg270);
  c.SetStartingVector(dg90);
  c.SetMirror(true);
  c.SetDrawLettersAngled(false);
  c.SetBorderStyle(TBorderStyle::bsSingle);
  c.SetControlTransparent(false);
  c.SetBGColor(0x123456);
  c.SetCaption(QString(300, QChar('x')) + "Grüße");
  TGFont f;
  f.Name = "DejaVu Serif";
  f.Height = -21;
  f.Color = 0x0000FF;
  c.SetFont(f);
  const QByteArray data = WriteComponent(&c);
  const auto read = Read(data, &owner);
  auto* back = qobject_cast<TGPCircleText*>(read.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->geometry(), c.geometry());
  EXPECT_EQ(back->Degrees(), dg270);
  EXPECT_EQ(back->StartingVector(), dg90);
  EXPECT_TRUE(back->Mirror());
  EXPECT_FALSE(back->DrawLettersAngled());
  EXPECT_EQ(back->BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_FALSE(back->ControlTransparent());
  EXPECT_EQ(back->BGColor(), 0x123456);
  EXPECT_EQ(back->Caption(), c.Caption());
  EXPECT_EQ(back->Font(), c.Font());
  EXPECT_TRUE(back->ObjectMenu()); // built once reading ends
  back->setObjectName("Special1");
  // With the same name set back, the copy must write exactly the original bytes.
  EXPECT_EQ(WriteComponent(back), data);

  // An empty caption is left out, so a file gives the starting caption.
  c.SetCaption("");
  EXPECT_FALSE(WriteComponent(&c).contains("Caption"));
  const auto readEmpty = Read(WriteComponent(&c), &owner);
  auto* empty = qobject_cast<TGPCircleText*>(readEmpty.get());
  ASSERT_TRUE(empty);
  // The caption is missing from the record, so reading leaves the starting caption in place.
  EXPECT_EQ(empty->Caption(), "ABC DEF GHI JKL");
}

TEST(CircleTextFile, PopupMenuIsWrittenByNameAndOnlyAMenuIsTaken) {
  TGTagoraPanel32::RegisterObjectClasses();
  QWidget form;
  form.setObjectName("Form");
  auto* menu = new QMenu(&form);
  menu->setObjectName("PopupMenu1");
  auto* c = new TGPCircleText(&form);
  c->setParent(&form);
  c->setObjectName("Circle");
  c->SetPopupMenu(menu);
  // Owned by another component than the root: owner's name, full stop, name.
  EXPECT_TRUE(WriteComponent(c).contains("\x09PopupMenu\x07\x0f"
                                         "Form.PopupMenu1"));
  // SetPopupMenu keeps only a QMenu; any other object sets the property to null.
  c->SetPopupMenu(&form); // not a menu
  EXPECT_EQ(c->PopupMenu(), nullptr);
}

class CircleTextPanelTest : public TDesignTest {
protected:
  TScriptedDialogs Dialogs;
  // Drags the circle text tool from (20, 10) to (180, 90), giving a 160 by 80 object.
  TGPCircleText* Create() {
    return CreateWithTool<TGPCircleText>(TLPanelState::psCircleText, {20, 10}, {180, 90});
  }
};

TEST_F(CircleTextPanelTest, ToolCreatesTheObjectAndOpensItsDialog) {
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& p = dynamic_cast<TCircleTextProperties&>(d);
    // The preview took the object's size and settings.
    EXPECT_EQ(p.Preview->size(), QSize(160, 80));
    EXPECT_EQ(p.CaptionText->text(), "ABC DEF GHI JKL");
    // The bars count in quarter turns: DegreesBar 4 is 360 degrees, and StartingAngleBar 2 is 180.
    EXPECT_EQ(p.DegreesBar->value(), 4);
    EXPECT_EQ(p.DegreesLabel->text(), "360 degrees");
    EXPECT_EQ(p.StartingAngleBar->value(), 2);
    EXPECT_EQ(p.StartingAngleLabel->text(), "180 degrees");
    EXPECT_TRUE(p.cbDrawLettersAngled->isChecked());
    EXPECT_FALSE(p.cbMirrored->isChecked());
    return int(QDialog::Rejected);
  });
  TGPCircleText* c = Create();
  ASSERT_TRUE(c);
  EXPECT_EQ(Dialogs.DialogTitles, QStringList{"CircleText Properties"});
  EXPECT_EQ(c->geometry(), QRect(20, 10, 160, 80));
  EXPECT_EQ(c->Caption(), "ABC DEF GHI JKL"); // cancelled: starting values
  EXPECT_EQ(Panel->PanelState(), TLPanelState::psPointing);
  ASSERT_TRUE(c->ObjectMenu());
  QStringList captions;
  for (QAction* a : c->ObjectMenu()->actions())
    captions << a->text();
  // The object menu ends with a separator, whose caption is empty, followed by five commands.
  EXPECT_EQ(captions.mid(captions.size() - 6),
            QStringList({"", "Font", "Transparent", "Background Color", "Border", "Properties"}));
}

TEST_F(CircleTextPanelTest, DialogChangesThePreviewAndOkCopiesItBack) {
  // Cancels the dialog opened on creation, so the second handler serves PropertiesClick.
  Dialogs.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  TGPCircleText* c = Create();
  ASSERT_TRUE(c);
  // Changes is reset so that only the edits copied back by OK are counted.
  Changes = 0;
  Dialogs.DialogHandlers.push_back([this](QDialog& d) {
    auto& p = dynamic_cast<TCircleTextProperties&>(d);
    // An empty caption is refused with a message, and the result stays 0.
    p.CaptionText->setText("");
    p.OKButtonClick(); // refused
    EXPECT_EQ(Dialogs.Informations, QStringList{"Please enter some text"});
    EXPECT_EQ(p.result(), 0);
    p.CaptionText->setText("HELLO");
    p.DegreesBar->setValue(2);
    EXPECT_EQ(p.DegreesLabel->text(), "180 degrees");
    p.StartingAngleBar->setValue(4);
    p.cbMirrored->setChecked(true);
    // Palette entry 1 is stored as 255, that is 0x0000FF in blue, green, red order. One size step
    // raises the starting 10 to 15.
    p.FontColorButton->ChoosePaletteColor(1); // red
    p.FontSizeUpButton->click();
    EXPECT_EQ(p.Preview->Caption(), "HELLO");
    EXPECT_EQ(p.Preview->Degrees(), dg180);
    EXPECT_EQ(p.Preview->StartingVector(), dg360);
    EXPECT_TRUE(p.Preview->Mirror());
    EXPECT_EQ(p.Preview->Font().Color, 255);
    EXPECT_EQ(p.Preview->Font().Size(), 15);
    // The preview's zoom does not reach the object.
    p.ZoomMinusButtonClick();
    // 90% of the 160-pixel preview width is 144.
    EXPECT_EQ(p.Preview->width(), 144);
    p.OKButtonClick();
    return p.result();
  });
  c->PropertiesClick();
  EXPECT_EQ(c->Caption(), "HELLO");
  EXPECT_EQ(c->Degrees(), dg180);
  EXPECT_EQ(c->StartingVector(), dg360);
  EXPECT_TRUE(c->Mirror());
  EXPECT_EQ(c->Font().Color, 255);
  EXPECT_EQ(c->Font().Size(), 15);
  EXPECT_EQ(c->size(), QSize(160, 80));
  EXPECT_GT(Changes, 0);
}

// Each minus step takes off 10 percent and stops at 50%, so the sixth step repeats 50%. Six plus
// steps bring it back to 100%.
TEST(CircleTextProperties, ZoomStepsBetweenHalfAndFull) {
  TCircleTextProperties p;
  p.Preview->SetBounds(0, 0, 200, 100);
  const char* down[] = {"90%", "80%", "70%", "60%", "50%", "50%"};
  for (const char* text : down) {
    p.ZoomMinusButtonClick();
    EXPECT_EQ(p.ZoomLabel->text(), text);
  }
  // Half of 200 by 100.
  EXPECT_EQ(p.Preview->size(), QSize(100, 50));
  for (int i = 0; i < 6; ++i)
    p.ZoomPlusButtonClick();
  EXPECT_EQ(p.Zoom(), 1.0f);
  EXPECT_EQ(p.ZoomLabel->text(), "100%");
  EXPECT_EQ(p.Preview->size(), QSize(200, 100));
}

// A rapid step moves the size by 5, and only within its limits. 148 rises to 153, which is not
// below 150 and so stays; 12 drops to 7, which also stays.
TEST(CircleTextProperties, FontSizeStepsStopAtTheirLimits) {
  TCircleTextProperties p;
  TGFont f = p.Preview->Font();
  f.SetSize(148);
  p.Preview->SetFont(f);
  p.RapidChangeFontSizeUp();
  EXPECT_EQ(p.Preview->Font().Size(), 153);
  p.RapidChangeFontSizeUp(); // 153 is not below 150
  EXPECT_EQ(p.Preview->Font().Size(), 153);
  f.SetSize(12);
  p.Preview->SetFont(f);
  p.RapidChangeFontSizeDown();
  EXPECT_EQ(p.Preview->Font().Size(), 7);
  p.RapidChangeFontSizeDown();
  EXPECT_EQ(p.Preview->Font().Size(), 7);
}

// The hook records each help topic asked for; the dialog's help button must ask for 40017.
TEST(CircleTextProperties, HelpOpensItsTopic) {
  std::vector<int> topics;
  SetHelpTopicHook([&](int topic) { topics.push_back(topic); });
  TCircleTextProperties p;
  p.Helpbutton->click();
  EXPECT_EQ(topics, std::vector<int>{40017});
}

// The change handler fires only when the colour really changes. Two palette picks and one dialog
// answer make three calls, while the repeated pick and the cancelled dialog add none.
TEST(ColorButton, PaletteAndOtherColourReportChanges) {
  TScriptedDialogs dialogs;
  TColorButton b;
  int changes = 0;
  b.OnColorChange = [&](TColorButton&) { ++changes; };
  b.ChoosePaletteColor(0);
  EXPECT_EQ(b.Color(), 16777215);
  b.ChoosePaletteColor(19);
  EXPECT_EQ(b.Color(), 10461087);
  b.ChoosePaletteColor(19); // the same colour again: no change
  EXPECT_EQ(changes, 2);
  dialogs.ColorAnswers.push_back(QColor(1, 2, 3));
  b.OtherClick();
  // QColor(1, 2, 3) is stored with red in the low byte, giving 0x030201.
  EXPECT_EQ(b.Color(), 0x030201);
  dialogs.ColorAnswers.push_back(std::nullopt);
  b.OtherClick(); // cancelled
  EXPECT_EQ(b.Color(), 0x030201);
  EXPECT_EQ(changes, 3);
}

} // namespace
