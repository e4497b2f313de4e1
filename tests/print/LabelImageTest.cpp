// A label design drawn as a picture (thumbnails, exports).
#include "print/LabelImage.h"

#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "print/SheetJob.h"

#include "common/TestSeams.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(LabelImage, TheDesignIsDrawnInsideTheLabelsOutlineAtTheAskedSize) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  panel.resize(254, 96);
  auto* box = new TGLabelShapes(&owner);
  panel.AddObject(box, QRect(24, 24, 48, 48)); // 0.25 to 0.75 inch
  box->Brush()->SetColor(0x0000FF);            // red (BGR)
  panel.SetPrinting(true);
  TPanelDesign design(panel);
  TWindowLayout layout;
  layout.Assign(DefaultLabelLayout()); // 2.65 x 1 inch, rounded corners

  const QImage image = RenderLabelImage(design, layout, 265);
  ASSERT_EQ(image.size(), QSize(265, 100));                // 100 pixels per inch
  EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::red));    // inside the box
  EXPECT_EQ(image.pixelColor(150, 50), QColor(Qt::white)); // on the label
  EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);            // the rounded corner is cut away

  layout.LabelShape = "EL";
  const QImage round = RenderLabelImage(design, layout, 128);
  EXPECT_EQ(round.width(), 127); // 48 pixels per inch
  EXPECT_EQ(round.pixelColor(5, 5).alpha(), 0);
  EXPECT_EQ(round.pixelColor(63, 24), QColor(Qt::white));

  layout.LabelWidth = 0;
  EXPECT_TRUE(RenderLabelImage(design, layout, 128).isNull());
  panel.SetPrinting(false);
}

} // namespace
