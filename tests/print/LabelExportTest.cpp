// The label exported as PNG and SVG.
#include "print/LabelExport.h"

#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "objects/graphic/Gsshape.h"
#include "objects/text/Gplabel.h"
#include "print/SheetJob.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LabelExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // 254 by 96 pixels is the 2.65 by 1 inch label at 96 pixels per inch (2.65 × 96 = 254.4), so
    // 24 pixels is a quarter inch.
    Panel.resize(254, 96);
    auto* box = new TGLabelShapes(&Owner);
    Panel.AddObject(box, QRect(24, 24, 48, 48)); // 0.25 to 0.75 inch
    box->Brush()->SetColor(0x0000FF);            // red (BGR)
    auto* text = new TGPLabel(&Owner);
    Panel.AddObject(text, QRect(100, 20, 140, 40));
    text->SetCaption(QStringLiteral("Export"));
    // Printing mode stays on for the whole test and is switched off in TearDown.
    Panel.SetPrinting(true);
    Layout.Assign(DefaultLabelLayout()); // 2.65 x 1 inch
  }
  void TearDown() override { Panel.SetPrinting(false); }
  QWidget Owner;
  // Owner is declared before Panel, so Panel is destroyed first and its parent is still alive at
  // that time.
  TGTagoraPanel32 Panel{&Owner};
  TWindowLayout Layout;
  QTemporaryDir Dir;
};

TEST_F(LabelExportTest, PngAtTheChosenResolutionWhiteOrTransparent) {
  TPanelDesign design(Panel);
  const QString file = Dir.filePath("label.png");
  TExportOptions options;
  options.Dpi = 200;
  ASSERT_EQ(ExportLabel(design, Layout, file, options), QString());
  QImage image(file);
  // 2.65 by 1 inch at 200 dpi gives 530 by 200 pixels.
  ASSERT_EQ(image.size(), QSize(530, 200));
  // Pixel 100 is 0.5 inch in at 200 dpi, inside the box that spans 0.25 to 0.75 inch.
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));   // the box
  // (250, 190) is 1.25 inch across and 0.95 inch down, which is below both the box and the text.
  EXPECT_EQ(image.pixelColor(250, 190), QColor(Qt::white)); // the label
  // Dots per metre times 0.0254 gives dots per inch.
  EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 200, 0.5);

  options.Transparent = true;
  ASSERT_EQ(ExportLabel(design, Layout, file, options), QString());
  image.load(file);
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(250, 190).alpha(), 0);

  options.Dpi = 5000; // refused, the file stays
  // A non-empty return is the error message, and the PNG already written keeps its 530 by 200
  // size.
  EXPECT_NE(ExportLabel(design, Layout, file, options), QString());
  EXPECT_TRUE(QImage(file).size() == QSize(530, 200));
  // A .gif name is refused as well, even with the default options.
  EXPECT_NE(ExportLabel(design, Layout, Dir.filePath("label.gif")), QString());
}

TEST_F(LabelExportTest, SvgHoldsVectorsAndRendersLikeTheLabel) {
  TPanelDesign design(Panel);
  const QString file = Dir.filePath("label.svg");
  ASSERT_EQ(ExportLabel(design, Layout, file), QString());
  const QString svg = QString::fromUtf8(ReadAll(file));
  EXPECT_TRUE(svg.contains(QStringLiteral("<text"))) << "text stays text";
  EXPECT_TRUE(svg.contains(QStringLiteral(">Export<")));
  EXPECT_FALSE(svg.contains(QStringLiteral("<image"))) << "no embedded picture";
  // 2.65 inches is 190.8 points, so the viewBox width starts with 190.
  EXPECT_TRUE(svg.contains(QStringLiteral("viewBox=\"0 0 190")));

  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  // The rendering half of the test needs the external rsvg-convert tool and is skipped without it.
  if (rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is missing";
  const QString png = Dir.filePath("rendered.png");
  QProcess p;
  p.start(rsvg, {QStringLiteral("-d"), QStringLiteral("100"), QStringLiteral("-p"),
                 QStringLiteral("100"), QStringLiteral("-o"), png, file});
  ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().data();
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  // At 100 dpi the 2.65 inch label renders about 265 pixels wide.
  EXPECT_NEAR(image.width(), 265, 2);
  // (50, 50) is half an inch in, inside the red box.
  EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(10, 90).alpha(), 0); // no background in a drawing
}

// Surface fills paint through clip paths, which the SVG writer drops: such a
// label goes in as a picture, so the fill stays inside its figure.
TEST_F(LabelExportTest, SurfaceFillsStayInsideTheirFiguresInSvg) {
  // The star joins the box and text added in SetUp, and its 150 to 240 by 10 to 90 pixel rectangle
  // overlaps the text.
  auto* star = new TSuperShape(&Owner);
  Panel.AddObject(star, QRect(150, 10, 90, 80));
  star->SetShape(TGPShapeType::gstStar);
  star->SetSurfaceType(TSurfaceType::stGradientFill);
  TPanelDesign design(Panel);
  const QString file = Dir.filePath("surface.svg");
  ASSERT_EQ(ExportLabel(design, Layout, file), QString());
  // The gradient fill makes the exporter embed a picture.
  EXPECT_TRUE(QString::fromUtf8(ReadAll(file)).contains(QStringLiteral("<image")));
  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  if (rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is missing";
  const QString png = Dir.filePath("surface.png");
  QProcess p;
  p.start(rsvg, {QStringLiteral("-d"), QStringLiteral("96"), QStringLiteral("-p"),
                 QStringLiteral("96"), QStringLiteral("-o"), png, file});
  // At 96 dpi one SVG pixel is one panel pixel, so (153, 13) is just inside the star's rectangle
  // corner and (195, 55) is near its centre.
  ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0);
  const QImage image(png);
  EXPECT_EQ(image.pixelColor(153, 13).alpha(), 0); // the star's bounds, outside its points
  EXPECT_GT(image.pixelColor(195, 55).alpha(), 0); // its middle
}

} // namespace
