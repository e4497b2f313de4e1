// SuperShape: figures, setter rules, painting and printing, its file form, the properties
// dialog and the texture browser.
#include "objects/graphic/Gsshape.h"

#include "../design/DesignFixture.h"
#include "common/TestSeams.h"
#include "common/TestStream.h"
#include "design/PanelObjectFiler.h"
#include "document/LabelObjectFiler.h"
#include "document/Published.h"
#include "objects/ColorDrop.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Gbimageb.h"
#include "objects/graphic/Gssprop.h"
#include "platform/Help.h"
#include "platform/ProgramFolder.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"
#include "report/ReportTestUtil.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using enum TGPShapeType;

// Builds a QPolygon from a brace list, so expected vertices compare directly with Vertices().
QPolygon Points(std::initializer_list<QPoint> points) {
  return QPolygon(QList<QPoint>(points));
}

// Renders the widget over white, so any pixel the shape leaves unpainted reads white.
QImage Render(QWidget& w) {
  QImage image(w.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  w.render(&image);
  return image;
}

// A 40 x 40 tile split into four 20-pixel quadrants: red, green, blue and yellow. Sampling one
// pixel tells which quadrant, and therefore which tile offset, landed there.
QImage Quarters() {
  QImage t(40, 40, QImage::Format_RGB32);
  QPainter p(&t);
  p.fillRect(0, 0, 20, 20, Qt::red);
  p.fillRect(20, 0, 20, 20, Qt::green);
  p.fillRect(0, 20, 20, 20, Qt::blue);
  p.fillRect(20, 20, 20, 20, Qt::yellow);
  return t;
}

// Wraps the tile as a TSurfaceBitmap for SetImage.
TSurfaceBitmap Texture() {
  TSurfaceBitmap b;
  b.SetImage(Quarters());
  return b;
}

// A default object is 25 x 25. Its star's ten vertices alternate outer and inner, starting at the
// top. The outer points keep a 4-pixel gap: x 4 and 20 on 25 pixels, y 4 on 100 pixels.
TEST(SuperShape, StarVerticesRoundHalfToEven) {
  TSuperShape s;
  ASSERT_EQ(s.size(), QSize(25, 25));
  EXPECT_EQ(s.Vertices(s.Rects().Shape), Points({{12, 4},
                                                 {14, 9},
                                                 {20, 10},
                                                 {16, 13},
                                                 {17, 18},
                                                 {12, 16},
                                                 {7, 18},
                                                 {8, 13},
                                                 {4, 10},
                                                 {10, 9}}));
  // At 100 x 100 the first three vertices are top, inner and right-outer, each rounded to whole
  // pixels.
  s.resize(100, 100);
  EXPECT_EQ(s.Vertices(s.Rects().Shape).mid(0, 3), Points({{50, 4}, {64, 31}, {94, 36}}));
  // Without an inward vector the vertices lie on one circle: a regular polygon.
  s.SetShape(gstPolyGon);
  // With 6 vectors and a starting angle of 0, the first vertex is at the right, (96, 50). The
  // next, (73, 90), is lower on screen, so vertices go clockwise as displayed.
  s.SetVectors(6);
  s.SetInVectorPercent(0);
  s.SetStartingAngle(0);
  EXPECT_EQ(s.Vertices(s.Rects().Shape),
            Points({{96, 50}, {73, 90}, {27, 90}, {4, 50}, {27, 10}, {73, 10}}));
}

// The diamond's vertices are edge midpoints, and its right and bottom ones sit on the last pixel,
// 99 and 49.
TEST(SuperShape, DiamondAndTriangleWithShadow) {
  TSuperShape s;
  s.resize(100, 50);
  s.SetShape(gstDiamond);
  EXPECT_EQ(s.Vertices(s.Rects().Shape), Points({{50, 0}, {99, 25}, {50, 49}, {0, 25}}));

  s.resize(60, 40);
  s.SetShape(gstTriangleDown);
  s.SetShadowOrient(TShadowOrient::soLowerRight);
  // Rects() shrinks the shape by the default depth of 5 (60 x 40 to 55 x 35) and offsets the
  // shadow by (5, 5) toward the lower right. The triangle's far corners use the inclusive edges 54
  // and 34, and its apex is at 54 / 2 = 27.
  const TSurfaceRects r = s.Rects();
  EXPECT_EQ(r.Shape, (TLTRB{0, 0, 55, 35}));
  EXPECT_EQ(s.Vertices(r.Shape), Points({{0, 0}, {27, 34}, {54, 0}}));
  EXPECT_EQ(s.Vertices(r.Shadow), Points({{5, 5}, {32, 39}, {59, 5}}));
}

TEST(SuperShape, SettersRefuseValuesOutOfRange) {
  TSuperShape s;
  s.resize(40, 18);
  struct Case {
    const char* Name;
    std::function<void()> Set;
    std::function<int()> Get;
    int Old;
  };
  // Each setter gets a value just past its range and must keep the default given as Old. Limits
  // shown here: vectors 3 to 60, angle 0 to 359, in-vector percent up to 100, shadow depth up to
  // half the height, and orientation below 5.
  const Case cases[] = {
      {"Vectors 61", [&] { s.SetVectors(61); }, [&] { return s.Vectors(); }, 10},
      {"Vectors 2", [&] { s.SetVectors(2); }, [&] { return s.Vectors(); }, 10},
      {"StartingAngle 360", [&] { s.SetStartingAngle(360); }, [&] { return s.StartingAngle(); },
       90},
      {"StartingAngle -1", [&] { s.SetStartingAngle(-1); }, [&] { return s.StartingAngle(); }, 90},
      {"InVectorPercent 101", [&] { s.SetInVectorPercent(101); },
       [&] { return s.InVectorPercent(); }, 50},
      {"ShadowDepth 10 on 18 high", [&] { s.SetShadowDepth(10); }, [&] { return s.ShadowDepth(); },
       5},
      {"ShadowOrient 5", [&] { s.SetShadowOrient(TShadowOrient(5)); },
       [&] { return int(s.ShadowOrient()); }, 0},
  };
  for (const Case& c : cases) {
    c.Set();
    EXPECT_EQ(c.Get(), c.Old) << c.Name;
  }
  // 9 is exactly half of 18, so it is accepted, while 10 was refused above.
  s.SetShadowDepth(9); // half the height is still taken
  EXPECT_EQ(s.ShadowDepth(), 9);
}

// Choosing the star overwrites whatever the polygon had with 10 vectors (5 points), angle 90 and
// in-vector 50.
TEST(SuperShape, StarImposesItsPointsAndAngle) {
  TSuperShape s;
  s.SetShape(gstPolyGon);
  s.SetVectors(6);
  s.SetStartingAngle(30);
  s.SetInVectorPercent(0);
  s.SetShape(gstStar);
  EXPECT_EQ(s.Vectors(), 10);
  EXPECT_EQ(s.StartingAngle(), 90);
  EXPECT_EQ(s.InVectorPercent(), 50);
}

// Leaving the image surface empties the texture, and switching back does not restore it. The
// pattern surface's solid bitmap shows red at (3, 3). Going transparent resets shadow to none,
// pattern to clear and outline to solid.
TEST(SuperShape, SurfaceChangesDropTheTextureAndSettleTheRest) {
  TSuperShape s;
  s.SetSurfaceType(TSurfaceType::stBrushImage);
  s.SetImage(Texture());
  s.SetSurfaceType(TSurfaceType::stBrushPattern);
  EXPECT_TRUE(s.Image().Empty());
  EXPECT_EQ(s.SolidBitmap().pixelColor(3, 3), QColor(Qt::red));
  s.SetSurfaceType(TSurfaceType::stBrushImage);
  EXPECT_TRUE(s.Image().Empty()); // gone on the object itself
  s.SetShadowOrient(TShadowOrient::soUpperLeft);
  s.SetPattern(TBrushStyle::bsCross);
  s.SetOutlineStyle(TPenStyle::psClear);
  s.SetSurfaceType(TSurfaceType::stBrushTransparent);
  EXPECT_EQ(s.ShadowOrient(), TShadowOrient::soNone);
  EXPECT_EQ(s.Pattern(), TBrushStyle::bsClear);
  EXPECT_EQ(s.OutlineStyle(), TPenStyle::psSolid);
}

// The gradient bitmap tracks the object's size. Filling down runs from red on row 0 to
// GradientToColor on the last row, 255.
TEST(SuperShape, GradientFollowsSizeAndColours) {
  TSuperShape s;
  s.resize(100, 256);
  EXPECT_EQ(s.GradientBitmap().size(), QSize(100, 256));
  s.SetFillDirection(TFillDirection::gdDown);
  EXPECT_EQ(s.GradientBitmap().pixel(50, 0), qRgb(255, 0, 0));
  s.SetGradientToColor(0x00FF00);
  EXPECT_EQ(s.GradientBitmap().pixel(50, 255), qRgb(0, 255, 0));
}

// Colours here are 0xBBGGRR, so 0x0000FF is red and 0x00FFFF is yellow. The depth-5 shadow shows
// at x 97, right of the shrunken surface, with a black edge at 99. The area below on the left
// stays white.
TEST(SuperShape, PaintsShadowSurfaceAndOutlineInOrder) {
  TSuperShape s;
  s.resize(100, 60);
  s.SetShape(gstRectangle);
  s.SetSurfaceType(TSurfaceType::stBrushPattern);
  s.SetBackColor(0x00FFFF); // yellow
  s.SetShadowColor(0x808080);
  s.SetShadowOrient(TShadowOrient::soLowerRight);
  s.SetOutlineColor(0x0000FF);
  const QImage img = Render(s);
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));         // outline corner
  EXPECT_EQ(img.pixelColor(40, 30), QColor(Qt::yellow));    // surface
  EXPECT_EQ(img.pixelColor(97, 40), QColor(128, 128, 128)); // shadow beside the shape
  EXPECT_EQ(img.pixelColor(99, 40), QColor(Qt::black));     // its black edge
  EXPECT_EQ(img.pixelColor(2, 58), QColor(Qt::white));      // nothing below left
  // Transparent: the shadow shows through the figure.
  s.SetSurfaceType(TSurfaceType::stBrushTransparent);
  // Set again because switching to transparent resets the orientation to none.
  s.SetShadowOrient(TShadowOrient::soLowerRight);
  EXPECT_EQ(Render(s).pixelColor(40, 30), QColor(128, 128, 128));
}

// Tiles start at the object's corner. At zoom 1, (41, 41) is tile pixel (1, 1), which is red, and
// (61, 61) is (21, 21), which is yellow. At 0.5 the tile halves, so (21, 21) maps to (2, 2), red,
// and (31, 31) maps to (22, 22), yellow.
TEST(SuperShape, TextureTilesFromTheObjectsCornerAtItsZoom) {
  TSuperShape s;
  s.resize(100, 100);
  s.SetShape(gstRectangle);
  s.SetOutlineStyle(TPenStyle::psClear);
  s.SetSurfaceType(TSurfaceType::stBrushImage);
  s.SetImage(Texture());
  QImage img = Render(s);
  EXPECT_EQ(img.pixelColor(41, 41), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(61, 61), QColor(Qt::yellow));
  s.SetScaleField(0.5f);
  img = Render(s);
  EXPECT_EQ(img.pixelColor(21, 21), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(31, 31), QColor(Qt::yellow));
}

// Every figure and surface prints where and how the screen shows it (96 dpi: one device pixel
// per screen pixel).
TEST(SuperShape, PrintMatchesTheScreen) {
  // Every shape value up to gstPolyGon is combined with each of the three opaque surfaces.
  for (int shape = 0; shape <= int(gstPolyGon); ++shape)
    for (const TSurfaceType surface :
         {TSurfaceType::stBrushPattern, TSurfaceType::stBrushImage, TSurfaceType::stGradientFill}) {
      SCOPED_TRACE(
          QStringLiteral("shape %1 surface %2").arg(shape).arg(int(surface)).toStdString());
      QWidget parent;
      parent.resize(300, 300);
      auto* s = new TSuperShape(&parent);
      s->setParent(&parent);
      s->setGeometry(20, 30, 120, 90);
      s->SetShape(TGPShapeType(shape));
      s->SetSurfaceType(surface);
      if (surface == TSurfaceType::stBrushImage) s->SetImage(Texture());
      s->SetFillDirection(TFillDirection::gdRight);
      s->SetShadowOrient(TShadowOrient::soLowerLeft);
      s->SetOutlineWidth(2);
      const QImage screen = Render(*s);
      // At 96 dpi one inch is 96 pixels. Printing at 0.5 inch adds 48 pixels to the object's
      // position, which is where the crop below starts.
      TImageReport report(96);
      report.SetPaperSize(0, 3, 3);
      report.OnPrint = [&](TBaseReport& r) { s->PrintTo(r, 0.5, 0.5); };
      report.Run();
      const QImage printed = report.Images.front().copy(48 + 20, 48 + 30, 120, 90);
      // Edges may fall one pixel apart (the printed figures' corners are in inches).
      EXPECT_LT(DifferentPixels(screen, printed), 0.1);
    }
}

TEST(SuperShape, APrintedTextureIsEmbeddedOnceForAllLabels) {
  TScriptedDialogs dialogs;
  QTemporaryDir dir;
  const QString file = dir.filePath("tex.pdf");
  dialogs.FileAnswers.push_back(file);
  TSuperShape s;
  s.setGeometry(0, 0, 150, 80);
  s.SetSurfaceType(TSurfaceType::stBrushImage);
  s.SetImage(Texture());
  TReportPrinter printer;
  ASSERT_TRUE(printer.PdfPrinterSelected());
  printer.OnPrint = [&](TBaseReport& r) {
    for (int i = 0; i < 6; ++i)
      s.PrintTo(r, 0.5 + i % 2 * 3, 0.5 + i / 2 * 2);
  };
  printer.Run();
  // mid(2) drops the listing's two header lines; each remaining line is one placed image.
  const QStringList lines =
      RunTool("pdfimages", {"-list", file}).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_GT(lines.size(), 6); // several tiles on each of six labels
  QSet<QString> objects;
  for (const QString& line : lines)
    objects.insert(line.simplified().section(' ', 10, 10)); // the image's object number
  EXPECT_EQ(objects.size(), 1);
}

// Every property name must appear in the stream. A read-back copy must match geometry, shape,
// depth and texture, and writing it again must give identical bytes.
TEST(SuperShapeFile, RoundTripKeepsEverythingAndTheBytes) {
  TGTagoraPanel32::RegisterObjectClasses();
  QObject owner;
  TSuperShape s;
  s.setGeometry(5, 6, 80, 60);
  s.SetShape(gstTriangleLeft);
  s.SetSurfaceType(TSurfaceType::stBrushImage);
  s.SetImage(Texture());
  s.SetShadowOrient(TShadowOrient::soUpperRight);
  s.SetShadowDepth(7);
  s.SetOutlineStyle(TPenStyle::psDashDot);
  s.SetRoundPerc(40);
  s.LastBitmapFileNameandPath = "/tmp/x.bmp";
  const QByteArray bytes = WriteComponent(&s);
  for (const char* name :
       {"BackColor", "FillDirection", "ForeColor", "GradientToColor", "Image.Data",
        "InVectorPercent", "OutlineColor", "OutlineStyle", "OutlineWidth", "Pattern", "RoundPerc",
        "ShadowColor", "ShadowDepth", "ShadowOrient", "Shape", "StartingAngle", "SurfaceType",
        "Vectors", "LastBitmapFileNameandPath"})
    EXPECT_TRUE(bytes.contains(name)) << name;
  auto* read = qobject_cast<TSuperShape*>(ReadComponent(bytes, &owner));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->geometry(), s.geometry());
  EXPECT_EQ(read->Shape(), gstTriangleLeft);
  EXPECT_EQ(read->ShadowDepth(), 7);
  EXPECT_EQ(read->Image().Image().pixelColor(30, 30), QColor(Qt::yellow));
  EXPECT_EQ(WriteComponent(read), bytes);
  // Neither an empty texture nor an empty file name is written.
  TSuperShape plain;
  const QByteArray p = WriteComponent(&plain);
  EXPECT_FALSE(p.contains("Image.Data"));
  EXPECT_FALSE(p.contains("LastBitmap"));
}

// In-range values are written, then patched in the raw bytes to values just outside the limits.
// Reading must keep each default instead.
TEST(SuperShapeFile, OutOfRangeValuesInAFileKeepTheOldValues) {
  TGTagoraPanel32::RegisterObjectClasses();
  QObject owner;
  TSuperShape s;
  s.setGeometry(0, 0, 40, 18);
  s.SetVectors(59);
  s.SetInVectorPercent(99);
  s.SetShadowDepth(9);
  s.SetStartingAngle(44);
  QByteArray bytes = WriteComponent(&s);
  // Small integers are written as one byte after the tag 2.
  auto patch = [&](const char* name, char from, char to) {
    // The key is a length byte, the name and the integer tag 2; the value byte follows. char(-1)
    // is written as 0xFF and read as -1.
    const QByteArray key = QByteArray(1, char(qstrlen(name))) + name + '\x02';
    const qsizetype at = bytes.indexOf(key + from);
    ASSERT_GE(at, 0) << name;
    bytes[at + key.size()] = to;
  };
  patch("Vectors", 59, 61);
  patch("InVectorPercent", 99, 101);
  patch("ShadowDepth", 9, 10);
  patch("StartingAngle", 44, char(-1));
  auto* read = qobject_cast<TSuperShape*>(ReadComponent(bytes, &owner));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Vectors(), 10);
  EXPECT_EQ(read->InVectorPercent(), 50);
  EXPECT_EQ(read->ShadowDepth(), 5);
  EXPECT_EQ(read->StartingAngle(), 90);
}

TEST(SuperShapeFile, ATextureThatDoesNotDecodeLeavesTheShapeWithout) {
  TGTagoraPanel32::RegisterObjectClasses();
  QObject owner;
  TSuperShape s;
  s.SetSurfaceType(TSurfaceType::stBrushImage);
  s.SetImage(Texture());
  QByteArray bytes = WriteComponent(&s);
  const qsizetype bm = bytes.indexOf("BM");
  ASSERT_GT(bm, 0);
  // The 14-byte BMP file header is followed by the info header's size field, so this byte corrupts
  // it.
  bytes[bm + 14] = '\x7f'; // a header size no bitmap has
  auto* read = qobject_cast<TSuperShape*>(ReadComponent(bytes, &owner));
  ASSERT_TRUE(read);
  // The texture is dropped while the surface type stays image, and painting must still work.
  EXPECT_TRUE(read->Image().Empty());
  EXPECT_EQ(read->SurfaceType(), TSurfaceType::stBrushImage);
  Render(*read); // paints nothing inside, but paints
}

// Dialogs answers each modal dialog in turn. Create drags the super shape tool from (20, 10) to
// (120, 90).
class SuperShapePanelTest : public TDesignTest {
protected:
  TScriptedDialogs Dialogs;
  TSuperShape* Create() {
    return CreateWithTool<TSuperShape>(TLPanelState::psSuperShape, {20, 10}, {120, 90});
  }
};

// Creation opens the properties dialog once. It shows a 100 x 80 preview at (10, 10) and the
// defaults: a star with 5 points (10 vectors) and an upward gradient. Only the panels for star and
// gradient are visible.
TEST_F(SuperShapePanelTest, ToolCreatesAStarAndOpensItsDialog) {
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& p = dynamic_cast<TSuperShapeProperties&>(d);
    EXPECT_EQ(p.Preview->size(), QSize(100, 80));
    EXPECT_EQ(p.Preview->pos(), QPoint(10, 10));
    EXPECT_EQ(p.ShapeCombo->currentText(), "Star");
    EXPECT_EQ(p.PointsOnStar->value(), 5);
    EXPECT_EQ(p.SurfaceTypeCombo->currentText(), "Gradient Fill");
    EXPECT_EQ(p.FillDirectionCombo->currentText(), "Up");
    EXPECT_FALSE(p.StarPanel->isHidden());
    EXPECT_TRUE(p.RoundRectPanel->isHidden());
    EXPECT_FALSE(p.GradientPanel->isHidden());
    EXPECT_TRUE(p.SolidPanel->isHidden());
    EXPECT_TRUE(p.TexturePanel->isHidden());
    return int(QDialog::Rejected);
  });
  TSuperShape* s = Create();
  ASSERT_TRUE(s);
  EXPECT_EQ(Dialogs.DialogTitles, QStringList{"Super Shape Properties"});
  EXPECT_EQ(s->Shape(), gstStar);
  EXPECT_EQ(s->geometry(), QRect(20, 10, 100, 80));
  EXPECT_TRUE(Panel->HasSurfaceObjects());
  QStringList captions;
  for (QAction* a : s->ObjectMenu()->actions())
    captions << a->text();
  // The menu ends with a separator (empty text) and then Properties.
  EXPECT_EQ(captions.mid(captions.size() - 2), QStringList({"", "Properties"}));
}

TEST_F(SuperShapePanelTest, DialogEditsThePreviewAndOkCopiesItBack) {
  // The first dialog comes at creation and is rejected. Changes is reset so only the edits below
  // count.
  Dialogs.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  TSuperShape* s = Create();
  ASSERT_TRUE(s);
  Changes = 0;
  // 8 points gives 16 preview vectors, two per point. Changing shape or surface shows the matching
  // panel. The second colour combo follows the first. OK copies every edit onto the object and
  // keeps its size.
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& p = dynamic_cast<TSuperShapeProperties&>(d);
    p.PointsOnStar->setValue(8);
    p.PercentinVector->setValue(20);
    EXPECT_EQ(p.Preview->Vectors(), 16);
    p.ShapeCombo->setCurrentIndex(1); // Round Rectangle
    EXPECT_FALSE(p.RoundRectPanel->isHidden());
    EXPECT_TRUE(p.StarPanel->isHidden());
    p.RoundPercent->setValue(35);
    p.SurfaceTypeCombo->setCurrentIndex(1); // Solid
    EXPECT_FALSE(p.SolidPanel->isHidden());
    p.BackGroundColorCombo->setCurrentIndex(11); // Yellow
    EXPECT_EQ(p.Preview->BackColor(), 0x00FFFF);
    EXPECT_EQ(p.BackGroundColorCombo2->SelectedColor(), 0x00FFFF); // follows
    p.ShadowOrientationCombo->setCurrentIndex(3);
    p.ShadowDepthSpinner->setValue(8);
    p.OutlineStyleCombo->setCurrentIndex(2);
    p.OutLineWidthSpinner->setValue(3);
    p.OKButton->click();
    return p.result();
  });
  s->PropertiesClick();
  EXPECT_EQ(s->Shape(), gstRoundRect);
  EXPECT_EQ(s->Vectors(), 16);
  EXPECT_EQ(s->InVectorPercent(), 20);
  EXPECT_EQ(s->RoundPerc(), 35);
  EXPECT_EQ(s->SurfaceType(), TSurfaceType::stBrushPattern);
  EXPECT_EQ(s->BackColor(), 0x00FFFF);
  EXPECT_EQ(s->ShadowOrient(), TShadowOrient::soUpperLeft);
  EXPECT_EQ(s->ShadowDepth(), 8);
  EXPECT_EQ(s->OutlineStyle(), TPenStyle::psDot);
  EXPECT_EQ(s->OutlineWidth(), 3);
  EXPECT_EQ(s->size(), QSize(100, 80));
  EXPECT_GT(Changes, 0);
}

TEST_F(SuperShapePanelTest, OpeningAFileIsNoChangeAndItResavesTheSameBytes) {
  QObject owner;
  TLabelLayout layout = DefaultLabelLayout();
  QByteArray bytes;
  {
    // A star from the tool and a textured diamond are written to a label file and then deleted.
    Dialogs.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    TSuperShape* star = Create();
    ASSERT_TRUE(star);
    auto* diamond = new TSuperShape(Panel);
    Panel->AddObject(diamond, QRect(130, 10, 90, 70));
    diamond->SetShape(gstDiamond);
    diamond->SetSurfaceType(TSurfaceType::stBrushImage);
    diamond->SetImage(Texture());
    diamond->SetShadowOrient(TShadowOrient::soLowerLeft);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TGLabelObjectFiler().WriteLabelFile(Panel, out, layout);
    bytes = out.data();
    delete star;
    delete diamond;
  }
  // Pending events are processed before Changes is reset, so nothing queued by writing or deleting
  // is counted.
  QCoreApplication::processEvents();
  Changes = 0;
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  TGLabelObjectFiler().ReadLabelFile(&owner, Panel, layout, in);
  QCoreApplication::processEvents();
  ASSERT_EQ(Panel->LabelObjects().size(), 2);
  EXPECT_EQ(Changes, 0);
  Panel->grab(); // painting builds the caches and is no change either
  EXPECT_EQ(Changes, 0);
  QBuffer again;
  again.open(QIODevice::WriteOnly);
  TGLabelObjectFiler().WriteLabelFile(Panel, again, layout);
  // The names read become Component0 and Component1.
  bytes.replace("\x08Special1", "\x0A"
                                "Component0");
  bytes.replace("\x08Special2", "\x0A"
                                "Component1");
  EXPECT_EQ(again.data().toHex(' '), bytes.toHex(' '));
}

TEST_F(SuperShapePanelTest, ACloneCarriesFigureSurfaceAndTexture) {
  // Cloning goes through the panel object filer registered here. The copy is appended last to
  // LabelObjects.
  TGBasePanel::SetObjectFiler(&TGPanelObjectFiler::Instance());
  Dialogs.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  TSuperShape* s = Create();
  ASSERT_TRUE(s);
  s->SetShape(gstTriangleUp);
  s->SetSurfaceType(TSurfaceType::stBrushImage);
  s->SetImage(Texture());
  s->CloneCommand();
  auto* clone = qobject_cast<TSuperShape*>(Panel->LabelObjects().last());
  ASSERT_TRUE(clone);
  ASSERT_NE(clone, s);
  EXPECT_EQ(clone->Shape(), gstTriangleUp);
  EXPECT_EQ(clone->Image().StreamData(), s->Image().StreamData());
}

// Loading clamps 25 points to the spinner's maximum of 20 and applies that back, giving 40
// vectors. A polygon has no combo entry, so the index is -1 and the shape is left alone.
TEST(SuperShapeProperties, LoadingClampsAndAppliesWhatItShows) {
  TSuperShapeProperties p;
  p.Preview->resize(100, 100);
  p.Preview->SetVectors(50); // a 25-point star
  p.Preview->SetShape(gstPolyGon);
  p.LoadFromPreview();
  EXPECT_EQ(p.PointsOnStar->value(), 20);
  EXPECT_EQ(p.Preview->Vectors(), 40);
  EXPECT_EQ(p.ShapeCombo->currentIndex(), -1); // a polygon has no entry
  EXPECT_EQ(p.Preview->Shape(), gstPolyGon);
  // A shown value that stays the same applies nothing.
  p.Preview->SetVectors(41);
  p.LoadFromPreview();
  EXPECT_EQ(p.Preview->Vectors(), 41);
}

// Unlike the object itself, the dialog brings the texture back when the surface returns to Texture
// after Solid.
TEST(SuperShapeProperties, TextureComesBackAfterAnotherSurface) {
  TSuperShapeProperties p;
  p.Preview->SetSurfaceType(TSurfaceType::stBrushImage);
  p.Preview->SetImage(Texture());
  p.LoadFromPreview();
  EXPECT_FALSE(p.TexturePanel->isHidden());
  p.SurfaceTypeCombo->setCurrentIndex(1); // Solid
  EXPECT_TRUE(p.Preview->Image().Empty());
  p.SurfaceTypeCombo->setCurrentIndex(2); // Texture
  ASSERT_FALSE(p.Preview->Image().Empty());
  EXPECT_EQ(p.Preview->Image().Image().pixelColor(30, 30), QColor(Qt::yellow));
}

// Each help button sends its own topic to the hook: the properties dialog first, then the browser.
TEST(SuperShapeProperties, HelpOpensItsTopics) {
  std::vector<int> topics;
  SetHelpTopicHook([&](int t) { topics.push_back(t); });
  TSuperShapeProperties p;
  p.Helpbutton->click();
  TGBrushImageBrowser b;
  b.Helpbutton->click();
  EXPECT_EQ(topics, (std::vector<int>{40011, 40012}));
}

// Sets up a temporary program folder whose bmbrush folder holds a valid bitmap, a JPEG named
// .png.jpg, a broken bitmap and a text file. Only the three picture files are expected in the
// list.
class TextureBrowserTest : public ::testing::Test {
protected:
  void SetUp() override {
    QDir(Folder.Path()).mkpath("bmbrush");
    Quarters().save(Folder.Path() + "bmbrush/quarters.bmp");
    Quarters().save(Folder.Path() + "bmbrush/q.png.jpg", "JPG");
    QFile bad(Folder.Path() + "bmbrush/broken.bmp");
    bad.open(QIODevice::WriteOnly);
    bad.write("BM not a bitmap");
    QFile notes(Folder.Path() + "bmbrush/notes.txt");
    notes.open(QIODevice::WriteOnly);
  }
  TTempProgramFolder Folder;
  TScriptedDialogs Dialogs;
};

// The browser opens on bmbrush, lists picture files alphabetically, and sizes its example like the
// preview. Row 2 is quarters.bmp. Accepting hands back the texture, the file's path and the
// dialog's LastPicture.
TEST_F(TextureBrowserTest, OpensOnTheBrushFolderAndHandsTheTextureBack) {
  TSuperShapeProperties p;
  p.Preview->resize(80, 80);
  p.Preview->SetSurfaceType(TSurfaceType::stBrushImage);
  p.LoadFromPreview();
  Dialogs.DialogHandlers.push_back([&](QDialog& d) {
    auto& b = dynamic_cast<TGBrushImageBrowser&>(d);
    EXPECT_EQ(b.windowTitle(), "Load Texture Image");
    EXPECT_EQ(QDir(b.Directory()), QDir(Folder.Path() + "bmbrush"));
    QStringList files;
    for (int i = 0; i < b.FileList->count(); ++i)
      files << b.FileList->item(i)->text();
    EXPECT_EQ(files, QStringList({"broken.bmp", "q.png.jpg", "quarters.bmp"}));
    EXPECT_EQ(b.Example->size(), QSize(80, 80));
    b.FileList->setCurrentRow(2);
    EXPECT_EQ(b.Example->Image().Image().pixelColor(30, 30), QColor(Qt::yellow));
    return int(QDialog::Accepted);
  });
  p.LoadImageButton->click();
  EXPECT_EQ(p.Preview->Image().Image().pixelColor(30, 30), QColor(Qt::yellow));
  EXPECT_EQ(QFileInfo(p.LastBitmapFileNameandPath).fileName(), "quarters.bmp");
  EXPECT_FALSE(p.LastPicture.Empty());
  // Next time the browser opens on that file.
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& b = dynamic_cast<TGBrushImageBrowser&>(d);
    EXPECT_EQ(b.FileList->currentItem()->text(), "quarters.bmp");
    return int(QDialog::Rejected);
  });
  p.LoadImageButton->click();
}

// A broken bitmap raises exactly one error and leaves the example empty. The JPEG still loads,
// without an error.
TEST_F(TextureBrowserTest, ABitmapThatFailsSaysSoOtherPicturesFailSilently) {
  TGBrushImageBrowser b;
  b.SetDirectory(Folder.Path() + "bmbrush");
  b.FileList->setCurrentRow(0); // broken.bmp
  EXPECT_EQ(Dialogs.Errors, QStringList{"Error loading file!"});
  EXPECT_TRUE(b.Example->Image().Empty());
  b.FileList->setCurrentRow(1); // a JPEG through the picture loader
  EXPECT_FALSE(b.Example->Image().Empty());
  // JPEG compression shifts colours, so only green above 200 is checked, which fits the yellow
  // quadrant.
  EXPECT_GT(b.Example->Image().Image().pixelColor(30, 30).green(), 200); // yellow, near enough
  EXPECT_EQ(Dialogs.Errors.size(), 1);
}

} // namespace
