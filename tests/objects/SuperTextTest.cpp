/*
 * Checks the TGSuperText object: its starting values, where layout puts the text origin, main
 * point and shadow point, how the caption is cut to fit, how each surface fills the letters, and
 * how it prints to image and PDF reports, streams, and edits through its properties dialog,
 * texture browser and symbol picker. The helpers render the object onto a white RGB32 image and
 * measure it by counting pixels near a colour or runs of dark pixels along a row, so most checks
 * come from pixel geometry rather than exact images. The layout tests depend on call order: bounds
 * and properties are set first, then CalcLayout is called before Layout() is read. After a scale
 * change, SetNeedsLayout is called so the layout is computed again. Dialogs are answered by
 * TScriptedDialogs handlers that are queued before the call that opens them.
 */
#include "objects/text/gsstext.h"

#include "../design/DesignFixture.h"
#include "common/TestSeams.h"
#include "common/TestStream.h"
#include "document/GraphicData.h"
#include "document/Published.h"
#include "objects/ColorButton.h"
#include "objects/Gqxpanel32.h"
#include "objects/text/gstprop.h"
#include "objects/text/gstpropGetSym.h"
#include "objects/text/gstpropGetTexture.h"
#include "platform/Help.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"
#include "report/ReportTestUtil.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <memory>

namespace {

using enum TSurfaceType;

// Takes ownership of the object ReadComponent returns, so it is deleted when the pointer leaves
// scope. Each test declares its owner QObject before this pointer, so the pointer is destroyed
// first.
std::unique_ptr<QObject> Read(const QByteArray& data, QObject* owner) {
  return std::unique_ptr<QObject>(ReadComponent(data, owner));
}

// The canvas matches the object's current size, and the white fill makes every unpainted pixel
// count as white in CountColour and as not dark in IsDark.
QImage Render(TGSuperText& t) {
  QImage img(t.size(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  t.Paint(p);
  return img;
}

// Gray levels 0 to 99 count as dark, so black outline strokes pass while the white background does
// not.
bool IsDark(QRgb c) {
  return qGray(c) < 100;
}

// Pixels of a colour (within a small tolerance) in an area.
int CountColour(const QImage& img, QRgb colour, QRect area = {}) {
  // A null area means the whole image. Any other area is clipped to the image, so callers may pass
  // rectangles that run past its edge.
  area = area.isNull() ? img.rect() : area & img.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = img.pixel(x, y);
      // Every channel must be within 7 of the target, so qRgb(250, 3, 0) still counts as red.
      if (std::abs(qRed(c) - qRed(colour)) < 8 && std::abs(qGreen(c) - qGreen(colour)) < 8 &&
          std::abs(qBlue(c) - qBlue(colour)) < 8)
        ++n;
    }
  return n;
}

// Widths of the runs of dark pixels along one row.
std::vector<int> DarkRuns(const QImage& img, int y) {
  std::vector<int> runs;
  int run = 0;
  for (int x = 0; x < img.width(); ++x) {
    // Example: a row that is dark at x = 2..3 and x = 7..9 gives {2, 3}.
    if (IsDark(img.pixel(x, y))) {
      ++run;
    } else if (run) {
      runs.push_back(run);
      run = 0;
    }
  }
  // A run that reaches the right edge has no light pixel after it, so it is added here.
  if (run) runs.push_back(run);
  return runs;
}

// A small test texture: four coloured quarters.
QImage Quarters(int size = 8) {
  // The red fill is left showing in the top-right and bottom-left quarters. With size 8, each
  // quarter is 4 x 4.
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(Qt::red);
  QPainter p(&img);
  p.fillRect(0, 0, size / 2, size / 2, Qt::green);
  p.fillRect(size / 2, size / 2, size / 2, size / 2, Qt::blue);
  return img;
}

TEST(SuperText, StartsAsBoldArialTextInAGradient) {
  TGSuperText t;
  EXPECT_EQ(t.size(), QSize(142, 33));
  EXPECT_EQ(t.Caption(), "Text");
  EXPECT_EQ(t.Font().Name, "Arial");
  EXPECT_EQ(t.Font().Size(), 48);
  EXPECT_EQ(t.Font().Style, TFontStyles(TFontStyle::fsBold));
  EXPECT_EQ(t.SurfaceType(), stGradientFill);
  EXPECT_EQ(t.FillDirection(), TFillDirection::gdRight);
  EXPECT_EQ(t.GradientFromColor(), 0xFF0000);
  EXPECT_EQ(t.GradientToColor(), 0x00FFFF);
  EXPECT_EQ(t.OutlineStyle(), TPenStyle::psSolid);
  EXPECT_EQ(t.OutlineWidth(), 1);
  EXPECT_EQ(t.ShadowOrientation(), TShadowOrientation::sdDownRight);
  EXPECT_EQ(t.ShadowOffset(), QPoint(0, 0));
  EXPECT_TRUE(t.ControlTransparent());
  // A new object has not been laid out yet.
  EXPECT_TRUE(t.NeedsLayout());
  // The constructor already built the gradient, at the object's size.
  EXPECT_EQ(t.GradientBitmap().size(), QSize(142, 33));
}

// Origin is what TextOrigin() should return, and Main and Shadow are the layout points expected
// for this orientation and depth.
struct TLayoutCase {
  TShadowOrientation Orientation;
  int Depth;
  QPoint Origin, Main, Shadow;
};
class SuperTextLayout : public ::testing::TestWithParam<TLayoutCase> {};

// The main point is always 5 pixels right of the origin. A shadow that falls left pushes the
// origin right by the depth. Example: sdDownLeft with depth 4 gives origin (4, 0), main (9, 0) and
// shadow (9 - 4, 0 + 4) = (5, 4).
TEST_P(SuperTextLayout, TextStartsFivePixelsInAndMakesRoomForItsShadow) {
  const TLayoutCase c = GetParam();
  TGSuperText t;
  t.SetBounds(0, 0, 300, 200);
  t.SetShadowDepth(c.Depth);
  t.SetShadowOrientation(c.Orientation);
  t.CalcLayout();
  EXPECT_FALSE(t.NeedsLayout());
  EXPECT_EQ(t.TextOrigin(), c.Origin);
  EXPECT_EQ(t.Layout().MainPoint, c.Main);
  EXPECT_EQ(t.Layout().ShadowPoint, c.Shadow);
  // A transparent text without a frame shrinks to 1.2 times its line.
  const int N = t.Layout().TH + std::abs(c.Shadow.y() - c.Main.y());
  EXPECT_EQ(t.height(), int(1.2L * N));
}

using enum TShadowOrientation;
INSTANTIATE_TEST_SUITE_P(Table, SuperTextLayout,
                         ::testing::Values(TLayoutCase{sdNone, 6, {0, 0}, {5, 0}, {5, 0}},
                                           TLayoutCase{sdDownRight, 6, {0, 0}, {5, 0}, {11, 6}},
                                           TLayoutCase{sdLeft, 6, {6, 0}, {11, 0}, {5, 0}},
                                           TLayoutCase{sdDownLeft, 4, {4, 0}, {9, 0}, {5, 4}},
                                           TLayoutCase{sdDown, 3, {0, 0}, {5, 0}, {5, 3}}));

// Only the transparent object without a border should drop below its 400-pixel height. An opaque
// object or one with a single border keeps it.
TEST(SuperText, OnlyATransparentUnframedTextGivesUpExtraHeight) {
  struct TCase {
    bool Transparent;
    TBorderStyle Border;
    bool Shrinks;
  } cases[] = {{true, TBorderStyle::bsNone, true},
               {false, TBorderStyle::bsNone, false},
               {true, TBorderStyle::bsSingle, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Transparent);
    TGSuperText t;
    t.SetControlTransparent(c.Transparent);
    t.SetBorderStyle(c.Border);
    t.SetBounds(0, 0, 300, 400);
    t.CalcLayout();
    EXPECT_EQ(t.height() < 400, c.Shrinks);
    // Too low for the text: every kind grows to the line.
    t.SetBounds(0, 0, 300, 10);
    t.CalcLayout();
    EXPECT_EQ(t.height(), t.Layout().TH);
  }
}

TEST(SuperText, ZoomDoublesShadowAndFontButNotTheOutline) {
  TGSuperText t;
  t.SetCaption("I");
  // With the hollow surface the letters are not filled, so the measured dark runs come from the
  // outline alone.
  t.SetSurfaceType(stBrushPattern); // hollow: the outline alone shows
  t.SetOutlineWidth(4);
  t.SetShadowDepth(3);
  t.SetShadowOrientation(sdDownRight);
  t.SetBounds(0, 0, 200, 300);
  t.CalcLayout();
  const TSuperTextLayout one = t.Layout();
  const QImage atOne = Render(t);
  // This is the canvas font's pixel size at scale 1, compared below with the size at scale 2.
  const int pixelsAtOne = QFontInfo(t.CanvasFont()).pixelSize();

  t.SetScale(2.0f);
  t.SetBounds(0, 0, 400, 600);
  // Marks the layout stale so CalcLayout computes it at the new scale and bounds.
  t.SetNeedsLayout();
  t.CalcLayout();
  const TSuperTextLayout two = t.Layout();
  // Shadow depth 3 at scale 2 becomes an offset of 6 on both axes, against 3 at scale 1.
  EXPECT_EQ(two.ShadowPoint - two.MainPoint, QPoint(6, 6));
  EXPECT_EQ(one.ShadowPoint - one.MainPoint, QPoint(3, 3));
  EXPECT_EQ(QFontInfo(t.CanvasFont()).pixelSize(), 2 * pixelsAtOne);
  // Font metrics round separately at each size, so the doubled line height may differ by up to 2
  // pixels.
  EXPECT_NEAR(two.TH, 2 * one.TH, 2);

  // The stem of the hollow "I" is two outline strokes, as wide at both zooms
  // (the shadow is in grey, not dark).
  t.SetShadowDepth(0);
  const QImage atTwo = Render(t);
  // A row halfway down the line crosses the stem of the hollow "I", where the left and right
  // outline strokes each form one dark run.
  const std::vector<int> runsOne = DarkRuns(atOne, one.MainPoint.y() + one.TH / 2);
  const std::vector<int> runsTwo = DarkRuns(atTwo, two.MainPoint.y() + two.TH / 2);
  ASSERT_EQ(runsOne.size(), 2u);
  ASSERT_EQ(runsTwo.size(), 2u);
  // Every stroke stays near the outline width of 4 at both scales, because the zoom does not widen
  // the outline.
  for (const int w : {runsOne[0], runsOne[1], runsTwo[0], runsTwo[1]})
    EXPECT_NEAR(w, 4, 1);
}

TEST(SuperText, CaptionIsCutLetterByLetterAndACrossedBoxShowsWhenNothingFits) {
  TGSuperText t;
  t.SetCaption("WWWW");
  t.SetBounds(0, 0, 400, 80);
  t.CalcLayout();
  EXPECT_EQ(t.FittingCaption(), "WWWW");
  const QFontMetrics fm(t.CanvasFont());
  // Advance of two letters in the same canvas font the layout uses.
  const int w = fm.horizontalAdvance("WW");
  // The text starts 5 pixels in, so this width leaves one spare pixel beyond two letters. The next
  // width, 5 + w - 1, is one pixel short, so only one letter fits.
  t.SetBounds(0, 0, 5 + w + 1, 80); // room for two letters
  t.CalcLayout();
  EXPECT_EQ(t.FittingCaption(), "WW");
  t.SetBounds(0, 0, 5 + w - 1, 80);
  t.CalcLayout();
  EXPECT_EQ(t.FittingCaption(), "W");

  // Not one letter: a crossed box on screen, nothing on paper.
  t.SetBounds(0, 0, 20, 80);
  t.CalcLayout();
  EXPECT_EQ(t.FittingCaption(), "");
  const QImage img = Render(t);
  const int W = t.width(), H = t.height();
  // All four corners are dark because of the box frame.
  for (const QPoint p : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1)})
    EXPECT_TRUE(IsDark(img.pixel(p))) << p.x() << "," << p.y();
  EXPECT_EQ(DarkRuns(img, H / 2).size(), 3u); // frame, crossing, frame
  // Near the top centre, the two diagonals are still far apart, so this pixel stays light.
  EXPECT_FALSE(IsDark(img.pixel(W / 2, 2)));
  TImageReport report(96);
  report.OnPrint = [&](TBaseReport& r) { t.PrintTo(r, 0, 0); };
  report.Run();
  // The printed page must be white over the whole W x H area at the print origin.
  EXPECT_EQ(CountColour(report.Images.front(), qRgb(255, 255, 255), QRect(0, 0, W, H)), W * H);
}

TEST(SuperText, SurfacesFillTheLettersOnly) {
  TGSuperText t;
  t.SetCaption("H");
  t.SetBounds(0, 0, 100, 80);
  t.SetOutlineStyle(TPenStyle::psClear);
  TGFont f = t.Font();
  // Font colours are stored blue-green-red, so 0x0000FF shows as qRgb(255, 0, 0).
  f.Color = 0x0000FF; // red
  t.SetFont(f);
  t.SetSurfaceType(stBrushTransparent);
  QImage img = Render(t);
  const int red = CountColour(img, qRgb(255, 0, 0));
  // This is the number of pixels the plain brush fills. The texture case below must colour the
  // same count.
  EXPECT_GT(red, 300);
  // Left of the text's start nothing is drawn.
  EXPECT_EQ(CountColour(img, qRgb(255, 255, 255), QRect(0, 0, 5, t.height())), 5 * t.height());

  t.SetSurfaceType(stBrushImage);
  t.SetImage(Quarters());
  img = Render(t);
  // The texture colours exactly the pixels the plain brush filled, split among its red, green and
  // blue quarters, so it fills the letters and nothing else.
  EXPECT_EQ(CountColour(img, qRgb(255, 0, 0)) + CountColour(img, qRgb(0, 255, 0)) +
                CountColour(img, qRgb(0, 0, 255)),
            red);

  t.SetSurfaceType(stBrushPattern);
  EXPECT_EQ(t.OutlineStyle(), TPenStyle::psSolid); // hollow text keeps an outline
  img = Render(t);
  // No red fill remains, and more than 20 black pixels show the outline.
  EXPECT_EQ(CountColour(img, qRgb(255, 0, 0)), 0);
  EXPECT_GT(CountColour(img, qRgb(0, 0, 0)), 20);
}

TEST(SuperText, SurfaceSetterKeepsOrDropsTheTexture) {
  TGSuperText t;
  t.SetSurfaceType(stBrushImage);
  t.SetImage(Quarters());
  // Setting the same texture surface again does not clear the image.
  t.SetSurfaceType(stBrushImage);
  EXPECT_FALSE(t.Image().isNull());
  t.SetSurfaceType(stGradientFill);
  // Leaving the texture surface drops the image and rebuilds the gradient at the object's size.
  EXPECT_TRUE(t.Image().isNull());
  EXPECT_EQ(t.GradientBitmap().size(), t.size());

  // A clear outline turns solid only for hollow letters.
  t.SetOutlineStyle(TPenStyle::psClear);
  t.SetSurfaceType(stBrushTransparent);
  EXPECT_EQ(t.OutlineStyle(), TPenStyle::psClear);
  t.SetSurfaceType(stBrushPattern);
  EXPECT_EQ(t.OutlineStyle(), TPenStyle::psSolid);
}

TEST(SuperText, FitToTextSizesTheBoxToTheCaption) {
  TGSuperText t;
  t.SetBounds(7, 9, 20, 20);
  t.SetCaption("Hello");
  t.SetShadowDepth(4);
  t.FitToText();
  const QFontMetrics fm(t.CanvasFont());
  // a is the caption's advance and b the line height from ascent plus descent.
  const int a = fm.horizontalAdvance("Hello"), b = fm.ascent() + fm.descent();
  EXPECT_EQ(t.pos(), QPoint(7, 9));
  // Example: with a = 100, the width is int(5 + 4 + 120) = 129.
  EXPECT_EQ(t.width(), int(5 + 4 + 1.2L * a)); // from where the shadow starts
  // Example: with b = 55, the height is int(59 * 1.2) = 70.
  EXPECT_EQ(t.height(), int((b + 4) * 1.2L));
  // Laying out again keeps that size.
  t.CalcLayout();
  EXPECT_EQ(t.height(), int((b + 4) * 1.2L));
}

TEST(SuperText, PrintsVectorLettersWhereTheScreenShowsThem) {
  TGSuperText t;
  t.SetBounds(20, 10, 200, 80);
  t.SetCaption("Hi");
  t.SetSurfaceType(stBrushTransparent);
  TGFont f = t.Font();
  f.Color = 0x00FF00; // green
  t.SetFont(f);
  t.SetOutlineColor(0xFF0000);
  t.SetShadowDepth(4);
  t.SetShadowcolor(0x0000FF);
  t.CalcLayout();
  const QImage screen = Render(t);
  // The same object is printed at screen resolution and at 300 dpi.
  for (const int dpi : {96, 300}) {
    SCOPED_TRACE(dpi);
    TImageReport report(dpi);
    // The object is placed one inch right of and one inch below the page origin, plus its own
    // position.
    report.OnPrint = [&](TBaseReport& r) { t.PrintTo(r, 1.0, 1.0); };
    report.Run();
    // k converts screen pixels to device pixels, because the object's pixels are 1/96 inch.
    const double k = dpi / 96.0;
    // At 300 dpi the left edge is lround(1.2083 * 300) = lround(362.5) = 363, the top is
    // lround(331.25) = 331, and the width is 200 * 3.125 = 625.
    const QRect area(std::lround((1 + 20 / 96.0) * dpi), std::lround((1 + 10 / 96.0) * dpi),
                     std::lround(t.width() * k), std::lround(t.height() * k));
    const QImage printed = report.Images.front().copy(area);
    for (const QRgb c : {qRgb(0, 255, 0), qRgb(255, 0, 0)}) {
      const double onScreen = CountColour(screen, c), onPaper = CountColour(printed, c);
      // The area grows with k squared. Dividing by k * k makes the green fill and red outline
      // counts comparable with the screen, within 35 %.
      EXPECT_NEAR(onPaper / (k * k), onScreen, onScreen * 0.35) << qRed(c);
    }
  }
}

TEST(SuperText, PrintedTilesStayPutOnAPrinterWithMargins) {
  // The texture's tiles are placed from the paper's edge: a printer whose
  // printable area starts a fifth of an inch in prints the same page.
  TGSuperText t;
  t.SetBounds(10, 10, 200, 80);
  t.SetCaption("HM");
  t.SetOutlineStyle(TPenStyle::psClear);
  t.SetSurfaceType(stBrushImage);
  t.SetImage(Quarters(12));
  std::vector<QImage> pages;
  for (const double offset : {0.0, 0.2}) {
    // The second report's printable area starts 0.2 inch in on both axes.
    TImageReport report(150, offset, offset);
    report.OnPrint = [&](TBaseReport& r) { t.PrintTo(r, 0.5, 0.5); };
    report.Run();
    pages.push_back(report.Images.front());
  }
  // The green tile quarters must show, or the comparison below would prove nothing.
  const int green = CountColour(pages[0], qRgb(0, 255, 0));
  EXPECT_GT(green, 100);
  // Tile edges may round a pixel apart; tiles placed from the printable
  // area instead would move the pattern by 30 pixels (0.16 % of the page).
  EXPECT_NEAR(CountColour(pages[1], qRgb(0, 255, 0)), green, green * 0.05);
  EXPECT_LT(DifferentPixels(pages[0], pages[1]), 0.0004);
}

// The images a PDF file draws: width, height and object number of each
// drawing (an image drawn many times has the same object number each time).
struct TPdfImage {
  int Width, Height;
  QString Object;
};
// Runs pdfimages -list and skips its first two output lines. Each remaining line is split on
// whitespace, columns 3, 4 and 11 are kept, and lines with 11 or fewer columns are ignored.
std::vector<TPdfImage> PdfImages(const QString& file) {
  const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  std::vector<TPdfImage> images;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList cols = lines[i].simplified().split(QLatin1Char(' '));
    if (cols.size() > 11) images.push_back({cols[3].toInt(), cols[4].toInt(), cols[11]});
  }
  return images;
}

TEST(SuperText, PdfHoldsOutlinesAndATextureOnce) {
  TScriptedDialogs dialogs;
  QTemporaryDir dir;
  const QString gradientFile = dir.filePath("gradient.pdf");
  const QString textureFile = dir.filePath("texture.pdf");
  TGSuperText t;
  t.SetBounds(0, 0, 200, 80);
  t.SetCaption("Hi");
  for (const QString& file : {gradientFile, textureFile}) {
    if (file == textureFile) {
      t.SetSurfaceType(stBrushImage);
      t.SetImage(Quarters(16));
    }
    // The answer is queued before Run, so the file question asked during printing gets this path.
    dialogs.FileAnswers.push_back(file);
    TReportPrinter printer;
    printer.OnPrint = [&](TBaseReport& r) {
      // Prints the object three times, one inch apart, so each file should list at least three
      // image drawings.
      for (int i = 0; i < 3; ++i)
        t.PrintTo(r, 0.5, 0.5 + i);
    };
    printer.Run();
    ASSERT_TRUE(QFile::exists(file));
  }
  // The letters are outlines; what fills them is one shared picture: the
  // gradient's strip of bands, or the texture's tile. Never the label.
  for (const QString& file : {gradientFile, textureFile}) {
    SCOPED_TRACE(file.toStdString());
    const std::vector<TPdfImage> images = PdfImages(file);
    ASSERT_GE(images.size(), 3u);
    QSet<QString> objects;
    for (const TPdfImage& i : images) {
      objects.insert(i.Object);
      // A gradient is stored as a strip one pixel thick, and a texture as its 16 x 16 tile.
      if (file == gradientFile)
        EXPECT_EQ(std::min(i.Width, i.Height), 1);
      else
        EXPECT_EQ(QSize(i.Width, i.Height), QSize(16, 16));
    }
    // Every drawing in a file uses one image object, so the picture is stored once however often
    // it is drawn.
    EXPECT_EQ(objects.size(), 1);
  }
}

TEST(SuperText, BadValuesDrawPrintAndSaveQuickly) {
  TGTagoraPanel32::RegisterObjectClasses();
  struct TCase {
    QString Caption;
    QSize Size;
    int FontHeight;
    int Depth, Outline;
  };
  // The cases cover an empty caption, a zero size, a zero font height, huge positive and negative
  // font heights, extreme shadow depths and outline widths at both ends of int, and a
  // 200000-letter caption.
  const TCase cases[] = {{"", {100, 100}, -13, 0, 1},
                         {"ABC", {0, 0}, -13, 0, 1},
                         {"ABC", {100, 100}, 0, 5, 1},
                         {"ABC", {300, 300}, 10000, 0, 1},
                         {"ABC", {300, 300}, -10000, INT_MAX, INT_MAX},
                         {"ABC", {300, 300}, -13, INT_MIN, INT_MIN},
                         {QString(200000, QChar('W')), {300, 60}, -13, 2, 2}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Caption.size());
    SCOPED_TRACE(k.FontHeight);
    QObject owner;
    TGSuperText t;
    t.setObjectName("S");
    t.SetCaption(k.Caption);
    TGFont f = t.Font();
    f.Height = k.FontHeight;
    t.SetFont(f);
    t.SetShadowDepth(k.Depth);
    t.SetOutlineWidth(k.Outline);
    t.setGeometry(QRect(QPoint(5, 5), k.Size));
    QElapsedTimer timer;
    timer.start();
    // A zero-size object gives an empty image that cannot be painted on, so only the screen render
    // is skipped. Print, fit and stream still run.
    if (!t.size().isEmpty()) Render(t);
    TImageReport report(300);
    report.OnPrint = [&](TBaseReport& r) { t.PrintTo(r, 0.5, 0.5); };
    report.Run();
    t.FitToText();
    const QByteArray data = WriteComponent(&t);
    const auto read = Read(data, &owner);
    ASSERT_TRUE(qobject_cast<TGSuperText*>(read.get()));
    // The whole sequence for each case must finish within five seconds.
    EXPECT_LT(timer.elapsed(), 5000);
  }
}

TEST(SuperTextFile, PropertiesInStreamOrder) {
  QStringList names;
  for (const TPropInfo& p : TGSuperText::StaticClass().Props)
    names << p.Name;
  // The expected list fixes both the names and their order.
  EXPECT_EQ(names, QStringList({"Tag",
                                "Left",
                                "Top",
                                "Width",
                                "Height",
                                "Cursor",
                                "Hint",
                                "Locked",
                                "Unselectable",
                                "ShadowDepth",
                                "ShadowOrientation",
                                "Shadowcolor",
                                "BorderStyle",
                                "ControlTransparent",
                                "BGColor",
                                "Caption",
                                "Font",
                                "FillDirection",
                                "GradientToColor",
                                "GradientFromColor",
                                "Image",
                                "OutlineColor",
                                "OutlineStyle",
                                "OutlineWidth",
                                "SurfaceType",
                                "LastBitmapFileNameandPath"}));
}

// A BMP file of an 8-bit palette picture, as other programs write them (Qt
// would write this picture back with other bytes).
QByteArray PaletteBmp() {
  QImage img(6, 3, QImage::Format_Indexed8);
  img.setColorTable({qRgb(200, 10, 10), qRgb(10, 200, 10)});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      img.setPixel(x, y, (x + y) % 2);
  QByteArray bmp;
  QBuffer b(&bmp);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "BMP");
  bmp[6] = 'Q'; // a reserved header byte that no writer would set so
  return bmp;
}

TEST(SuperTextFile, RoundTripKeepsEverythingAndTheBytes) {
  TGTagoraPanel32::RegisterObjectClasses();
  QObject owner;
  TGSuperText t;
  t.setObjectName("SuperText1");
  const QByteArray plain = WriteComponent(&t);
  // A default object writes these properties even at their starting values.
  for (const char* name : {"BorderStyle", "ControlTransparent", "BGColor", "Caption", "Font.Height",
                           "FillDirection", "GradientToColor", "GradientFromColor", "OutlineColor",
                           "OutlineStyle", "OutlineWidth", "SurfaceType"})
    EXPECT_TRUE(plain.contains(name)) << name;
  // The shadow properties, the empty texture and the empty file name are left out of a default
  // object's stream.
  for (const char* name : {"ShadowDepth", "ShadowOrientation", "Shadowcolor", "Image.Data",
                           "LastBitmapFileNameandPath"})
    EXPECT_FALSE(plain.contains(name)) << name;

  t.setGeometry(12, 14, 180, 90);
  t.SetShadowDepth(3);
  t.SetShadowOrientation(sdLeft);
  t.SetShadowcolor(0x112233);
  t.SetBorderStyle(TBorderStyle::bsSingle);
  t.SetControlTransparent(false);
  t.SetBGColor(0x445566);
  t.SetCaption("Grüße");
  TGFont f;
  f.Name = "DejaVu Serif";
  f.Height = -37;
  f.Color = 0x0000FF;
  t.SetFont(f);
  t.SetFillDirection(TFillDirection::gdDown);
  t.SetGradientToColor(0x010203);
  t.SetGradientFromColor(0x040506);
  t.SetSurfaceType(stBrushImage);
  TSurfaceBitmap bitmap;
  bitmap.ReadStreamData(BitmapData(PaletteBmp()));
  ASSERT_FALSE(bitmap.Empty());
  t.SetImageBitmap(bitmap);
  t.SetOutlineColor(0x778899);
  t.SetOutlineStyle(TPenStyle::psDashDot);
  t.SetOutlineWidth(3);
  t.SetLastBitmapFileNameandPath("/textures/red.bmp");
  const QByteArray data = WriteComponent(&t);
  // The stream holds the file's bytes unchanged, including the odd reserved byte, so a re-encoded
  // picture would fail this check.
  EXPECT_TRUE(data.contains(PaletteBmp())); // the texture's file as it came

  const auto read = Read(data, &owner);
  auto* back = qobject_cast<TGSuperText*>(read.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->geometry(), t.geometry());
  // sdLeft with depth 3 becomes an offset of (-3, 0).
  EXPECT_EQ(back->ShadowOffset(), QPoint(-3, 0));
  EXPECT_EQ(back->Shadowcolor(), 0x112233);
  EXPECT_EQ(back->BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_FALSE(back->ControlTransparent());
  EXPECT_EQ(back->BGColor(), 0x445566);
  EXPECT_EQ(back->Caption(), "Grüße");
  EXPECT_EQ(back->Font(), f);
  EXPECT_EQ(back->FillDirection(), TFillDirection::gdDown);
  EXPECT_EQ(back->GradientToColor(), 0x010203);
  EXPECT_EQ(back->GradientFromColor(), 0x040506);
  EXPECT_EQ(back->Image().size(), QSize(6, 3));
  EXPECT_EQ(back->OutlineStyle(), TPenStyle::psDashDot);
  EXPECT_EQ(back->OutlineWidth(), 3);
  EXPECT_EQ(back->SurfaceType(), stBrushImage);
  EXPECT_EQ(back->LastBitmapFileNameandPath(), "/textures/red.bmp");
  // The read object is given the same name, so its stream can be compared with the original byte
  // for byte.
  back->setObjectName("SuperText1");
  EXPECT_EQ(WriteComponent(back), data);

  // A texture that does not decode leaves the text without one.
  QByteArray damaged = data;
  // The first "BM" in the stream is taken as the bitmap's signature. Changing its second byte
  // stops the texture from decoding.
  const qsizetype at = damaged.indexOf("BM");
  ASSERT_GT(at, 0);
  damaged[at + 1] = 'X';
  const auto bad = Read(damaged, &owner);
  auto* noTexture = qobject_cast<TGSuperText*>(bad.get());
  ASSERT_TRUE(noTexture);
  EXPECT_TRUE(noTexture->Image().isNull());
  EXPECT_EQ(noTexture->Caption(), "Grüße"); // the rest is read
  // The object without a texture must still paint.
  Render(*noTexture);
}

class SuperTextPanelTest : public TDesignTest {
protected:
  TScriptedDialogs Dialogs;
  TGSuperText* Create() {
    return CreateWithTool<TGSuperText>(TLPanelState::psSuperText, {20, 10}, {180, 70});
  }
};

TEST_F(SuperTextPanelTest, ToolCreatesTheObjectAndOpensItsDialog) {
  // The handler is queued before Create because placing an object with the tool opens its dialog.
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& p = dynamic_cast<TSuperTextProperties&>(d);
    EXPECT_EQ(p.CaptionText->text(), "Text");
    EXPECT_EQ(p.CaptionText->font().family(), "Arial");
    EXPECT_EQ(p.SurfaceTypeCombo->currentText(), "Gradient Fill");
    EXPECT_TRUE(p.GradientPanel->isVisibleTo(&p));
    EXPECT_FALSE(p.TexturePanel->isVisibleTo(&p));
    EXPECT_EQ(p.FillDirectionCombo->currentText(), "Right");
    EXPECT_EQ(p.ShadowOrientationCombo->currentText(), "Down and Right");
    EXPECT_EQ(p.OutlineStyleCombo->currentText(), "Solid Line");
    return int(QDialog::Rejected);
  });
  TGSuperText* t = Create();
  ASSERT_TRUE(t);
  EXPECT_EQ(Dialogs.DialogTitles, QStringList{"SuperText Properties"});
  EXPECT_EQ(t->Caption(), "Text"); // cancelled: the starting text
  EXPECT_EQ(t->SurfaceType(), stGradientFill);
  EXPECT_EQ(t->Font().Size(), 48);
  // After placing the object, the panel returns to pointing.
  EXPECT_EQ(Panel->PanelState(), TLPanelState::psPointing);
  QStringList captions;
  for (QAction* a : t->ObjectMenu()->actions())
    captions << a->text();
  // Compares the last six menu entries, the first of which has no text.
  EXPECT_EQ(captions.mid(captions.size() - 6),
            QStringList({"", "Font", "Transparent", "Background Color", "Border", "Properties"}));
}

TEST_F(SuperTextPanelTest, DialogEditsThePreviewAndOkCopiesItBack) {
  // Dismisses the dialog that opens on creation, so only the second dialog edits the object.
  Dialogs.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  TGSuperText* t = Create();
  ASSERT_TRUE(t);
  t->SetBorderStyle(TBorderStyle::bsSingle);
  const QSize size = t->size();
  // Resets the change counter, so the check at the end counts only edits made through the dialog.
  Changes = 0;
  Dialogs.DialogHandlers.push_back([this](QDialog& d) {
    auto& p = dynamic_cast<TSuperTextProperties&>(d);
    p.CaptionText->setText("");
    // With an empty caption, OK shows a message and leaves the dialog open with result 0.
    p.OKButtonClick(); // refused
    EXPECT_EQ(Dialogs.Informations, QStringList{"Please enter some text"});
    EXPECT_EQ(p.result(), 0);
    p.CaptionText->setText("Sale");
    p.SurfaceTypeCombo->setCurrentIndex(0); // "Normal"
    EXPECT_TRUE(p.NormalPanel->isVisibleTo(&p));
    p.FontColorButton->ChoosePaletteColor(1); // red
    p.ShadowOrientationCombo->setCurrentIndex(1);
    p.ShadowDepthSpinner->setValue(4);
    p.ShadowColorButton->ChoosePaletteColor(3); // blue
    p.OutlineStyleCombo->setCurrentIndex(5);    // "Clear"
    p.OutLineWidthSpinner->setValue(2);
    // One step down takes the 48-point font to 43.
    p.FontSizeDownButton->click();
    // The preview's border is changed here, but the check below shows the object keeps its own.
    p.Preview->SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_EQ(p.Preview->Caption(), "Sale");
    // Orientation index 1 with depth 4 gives an offset of (4, 0), which is sdRight after OK.
    EXPECT_EQ(p.Preview->ShadowOffset(), QPoint(4, 0));
    p.OKButtonClick();
    return p.result();
  });
  t->PropertiesClick();
  EXPECT_EQ(t->Caption(), "Sale");
  EXPECT_EQ(t->SurfaceType(), stBrushTransparent);
  // 255 is 0x0000FF, the red chosen from the palette.
  EXPECT_EQ(t->Font().Color, 255);
  EXPECT_EQ(t->Font().Size(), 43);
  EXPECT_EQ(t->ShadowOrientation(), sdRight);
  EXPECT_EQ(t->ShadowDepth(), 4);
  EXPECT_EQ(t->Shadowcolor(), 0xFF0000);
  EXPECT_EQ(t->OutlineStyle(), TPenStyle::psClear);
  EXPECT_EQ(t->OutlineWidth(), 2);
  // Size and frame stay the object's own.
  EXPECT_EQ(t->BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_EQ(t->width(), size.width());
  EXPECT_GT(Changes, 0);
}

TEST(SuperTextProperties, TypingRefitsThePreviewOnTheTimer) {
  TSuperTextProperties p;
  // The preview is fitted first, so the width recorded next is the fitted width of the starting
  // caption.
  p.Preview->FitToText();
  const int w = p.Preview->width();
  p.CaptionText->setText("Much longer text");
  EXPECT_EQ(p.Preview->Caption(), "Much longer text");
  EXPECT_TRUE(p.FitPending());
  EXPECT_EQ(p.Preview->width(), w); // not yet
  EXPECT_EQ(p.Timer1->interval(), 200);
  // Calling the timer slot directly performs the delayed fit without waiting the 200 ms.
  p.Timer1Timer();
  EXPECT_FALSE(p.FitPending());
  EXPECT_GT(p.Preview->width(), w);
}

TEST(SuperTextProperties, FontSizeStepsStopAtTheirLimits) {
  TSuperTextProperties p;
  TGFont f = p.Preview->Font();
  f.SetSize(148);
  p.Preview->SetFont(f);
  // The step is 5 points: 148 goes to 153, and a second step up leaves 153. Downward, 12 goes to 7
  // and stops there.
  p.RapidChangeFontSizeUp();
  EXPECT_EQ(p.Preview->Font().Size(), 153);
  p.RapidChangeFontSizeUp();
  EXPECT_EQ(p.Preview->Font().Size(), 153);
  f.SetSize(12);
  p.Preview->SetFont(f);
  p.RapidChangeFontSizeDown();
  EXPECT_EQ(p.Preview->Font().Size(), 7);
  p.RapidChangeFontSizeDown();
  EXPECT_EQ(p.Preview->Font().Size(), 7);
}

// A folder of textures: a good bitmap, a damaged one and a JPEG.
class TextureFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Textures live in a "bmbrush" folder under the temporary program folder.
    Textures = QDir(Folder.Path()).filePath("bmbrush");
    QDir().mkpath(Textures);
    Quarters(16).save(Textures + "/quarters.bmp", "BMP");
    Quarters(10).save(Textures + "/photo.jpg", "JPG");
    QFile bad(Textures + "/broken.bmp");
    bad.open(QIODevice::WriteOnly);
    // The file starts with the bitmap signature but holds no valid bitmap, so it is not rejected
    // by its name.
    bad.write("BMnot a bitmap");
  }
  TTempProgramFolder Folder;
  TScriptedDialogs Dialogs;
  QString Textures;
};

TEST_F(TextureFolderTest, BrowserStartsInTheTextureFolderAndLoadsByExtension) {
  const QString current = QDir::currentPath();
  {
    TSuperTextBrushImageBrowser b;
    EXPECT_EQ(QDir(b.Folder()), QDir(Textures));
    QStringList files;
    for (int i = 0; i < b.FileList->count(); ++i)
      files << b.FileList->item(i)->text();
    // The folder's files are listed by name in alphabetical order.
    EXPECT_EQ(files, QStringList({"broken.bmp", "photo.jpg", "quarters.bmp"}));
    b.FileList->setCurrentRow(2);
    // Selecting a row loads that file at once.
    EXPECT_EQ(b.Texture().Image().size(), QSize(16, 16));
    QFile bmp(Textures + "/quarters.bmp");
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.Texture().StreamData(), BitmapData(bmp.readAll())); // stored as it came
    EXPECT_EQ(b.FileName(), QDir(Textures).absoluteFilePath("quarters.bmp"));
    b.FileList->setCurrentRow(1);
    EXPECT_EQ(b.Texture().Image().size(), QSize(10, 10));
    EXPECT_TRUE(Dialogs.Informations.isEmpty());
    b.FileList->setCurrentRow(0);
    EXPECT_TRUE(b.Texture().Empty());
    // A file that fails to load leaves the texture empty and shows one message.
    EXPECT_EQ(Dialogs.Informations, QStringList{"Error loading file!"});
    // Changes the working folder while the browser is open, so the check after the scope shows it
    // is put back.
    QDir::setCurrent(QDir::tempPath());
  }
  EXPECT_EQ(QDir::currentPath(), current); // put back when the browser closes

  // Next time it starts at the last texture.
  TSuperTextBrushImageBrowser again;
  again.SetLastBitmapFileNameandPath(Textures + "/photo.jpg");
  EXPECT_EQ(again.FileList->currentItem()->text(), "photo.jpg");
}

TEST_F(TextureFolderTest, TextureSurvivesAGradientDetourInTheDialogOnly) {
  TSuperTextProperties p;
  Dialogs.DialogHandlers.push_back([this](QDialog& d) {
    auto& b = dynamic_cast<TSuperTextBrushImageBrowser&>(d);
    // The handler loads the file directly, standing in for a choice in the list.
    b.LoadFile(Textures + "/quarters.bmp");
    return int(QDialog::Accepted);
  });
  p.SurfaceTypeCombo->setCurrentIndex(2); // "Texture"
  EXPECT_TRUE(p.TexturePanel->isVisibleTo(&p));
  p.LoadImageButtonClick();
  EXPECT_EQ(p.Preview->Image().size(), QSize(16, 16));
  EXPECT_EQ(p.LastBitmapFileNameandPath(), QDir(Textures).absoluteFilePath("quarters.bmp"));
  p.SurfaceTypeCombo->setCurrentIndex(3); // "Gradient Fill"
  // The gradient surface clears the preview's texture, but the dialog keeps its own copy and
  // restores it when the texture surface is chosen again.
  EXPECT_TRUE(p.Preview->Image().isNull());
  p.SurfaceTypeCombo->setCurrentIndex(2); // and back
  EXPECT_EQ(p.Preview->Image().size(), QSize(16, 16));

  // On the object itself, leaving the texture surface drops the texture.
  TGSuperText t;
  // CopyFrom carries the texture over to the object.
  t.CopyFrom(*p.Preview);
  EXPECT_EQ(t.Image().size(), QSize(16, 16));
  t.SetSurfaceType(stGradientFill);
  t.SetSurfaceType(stBrushImage);
  EXPECT_TRUE(t.Image().isNull());
}

TEST(SuperTextProperties, SymbolPickerPutsTheSymbolAndItsFontInTheText) {
  TScriptedDialogs dialogs;
  TSuperTextProperties p;
  dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& s = dynamic_cast<TSuperTextGetSymbol&>(d);
    EXPECT_EQ(s.windowTitle(), "Symbol Selector");
    EXPECT_TRUE(s.SymbolSets->currentText().toUpper().contains("WINGDING"));
    EXPECT_EQ(s.SelectedIndex(), 0);
    // The symbol grid has 15 columns.
    EXPECT_EQ(s.SymbolList->columnCount(), 15);
    s.SetSelectedIndex(74 - 32); // Wingdings' smiling face
    return int(QDialog::Accepted);
  });
  p.SelectSymbolbuttonClick();
  // The caption becomes the chosen character, and the font of both the edit box and the preview
  // switches to the symbol set.
  EXPECT_EQ(p.CaptionText->text(), "J");
  EXPECT_EQ(p.Preview->Caption(), "J");
  EXPECT_TRUE(p.Preview->Font().Name.toUpper().contains("WINGDING"));
  EXPECT_EQ(p.CaptionText->font().family(), p.Preview->Font().Name);
}

TEST(SuperTextProperties, HelpOpensItsTopics) {
  std::vector<int> topics;
  // The hook records each help topic instead of opening help.
  SetHelpTopicHook([&](int topic) { topics.push_back(topic); });
  TSuperTextProperties p;
  p.Helpbutton->click();
  TSuperTextBrushImageBrowser b;
  b.Helpbutton->click();
  // Topics arrive in click order: the properties dialog first, then the browser.
  EXPECT_EQ(topics, (std::vector<int>{40014, 40012}));
}

} // namespace
