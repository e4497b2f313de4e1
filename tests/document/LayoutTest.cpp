/*
 * Checks label sheet layouts: the built-in default held at single precision, the narrowing
 * TWindowLayout copy, and a full round trip through TGLabelObjectFiler's label file. It also
 * covers the paper and shape code tables, and LabelPosition. LabelPosition places a label at
 * margin plus pitch and adds a positive gap to the lower rows and the right columns.
 */
#include "document/Layout.h"
#include "document/LabelObjectFiler.h"

#include <QBuffer>
#include <QObject>
#include <gtest/gtest.h>

namespace {

TEST(Layout, DefaultIsAvery5160HeldInSinglePrecision) {
  const TLabelLayout l = DefaultLabelLayout();
  EXPECT_EQ(l.LayoutName, "Avery 5160 Address");
  EXPECT_EQ(l.LabelWidth, static_cast<double>(2.65f));
  // 2.65f widened to double is 2.6500000953674316, so the default holds the float value rather
  // than 2.65.
  EXPECT_EQ(l.LabelWidth, 2.6500000953674316);
  EXPECT_EQ(l.VerticalPitch, static_cast<double>(1.01f));
  EXPECT_EQ(l.Across, 3);
  EXPECT_EQ(l.Down, 10);
  EXPECT_EQ(l.PaperSize, "LTR");
  EXPECT_EQ(l.LabelShape, "RR");
  EXPECT_EQ(l.Description, "ADDRESS/SHIPPING LABELS");
  EXPECT_TRUE(l.ArtName.isEmpty());
}

// Assign stores lengths as float but gaps at full precision, and cuts LayoutName to 60,
// Description to 25 and PaperSize to 5 characters.
TEST(Layout, WindowCopyNarrowsLengthsButKeepsGapsAndCutsStrings) {
  TLabelLayout r = DefaultLabelLayout();
  r.LabelHeight = 1.1;
  r.HorizontalGap = 0.1;
  r.LayoutName = QString(70, 'n');
  r.Description = QString(30, 'D');
  r.PaperSize = "LETTER";
  TWindowLayout w;
  w.Assign(r);
  const TLabelLayout back = w.Record();
  EXPECT_EQ(back.LabelHeight, static_cast<double>(1.1f));
  // 1.1 has no exact float, so the narrowed height differs from the double.
  EXPECT_NE(back.LabelHeight, 1.1);
  EXPECT_EQ(back.HorizontalGap, 0.1);
  EXPECT_EQ(back.LayoutName.size(), 60);
  EXPECT_EQ(back.Description.size(), 25);
  EXPECT_EQ(back.PaperSize, "LETTE");
}

TEST(Layout, EveryFieldRoundTripsThroughTheLabelFile) {
  // Every field holds its own value, so a value written into another field's
  // slot cannot read back unnoticed.
  TLabelLayout l;
  l.LayoutName = "Maker 123 Name";
  l.LabelHeight = 1.25;
  l.LabelWidth = 2.375;
  l.Across = 3;
  l.Down = 7;
  l.TopMargin = 0.5625;
  l.LeftMargin = 0.1875;
  l.HorizontalPitch = 2.75;
  l.VerticalPitch = 1.3125;
  l.PageWidth = 8.25;
  l.PageHeight = 11.75;
  l.HorizontalGap = 0.0625;
  l.VerticalGap = -0.03125;
  l.PrinterType = "IJ";
  l.PaperSize = "A4L";
  l.LabelShape = "EL";
  l.Description = "MISC ROUND LABELS";
  l.ArtName = "DISC.BMP";
  QObject panel;
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  // The read below gets a fresh owner and panel, so the result depends only on the bytes in the
  // buffer.
  TGLabelObjectFiler().WriteLabelFile(&panel, buffer, l);
  buffer.seek(0);
  QObject owner, readPanel;
  TLabelLayout read;
  TGLabelObjectFiler().ReadLabelFile(&owner, &readPanel, read, buffer);
  EXPECT_EQ(read, l);
}

// Codes match exactly: lowercase "ltr" and the unlisted "B5" give number 0, portrait and an empty
// description line.
TEST(Layout, PaperCodesAreExact) {
  struct TCase {
    const char* Code;
    int Number;
    bool Landscape;
    const char* Line;
  } cases[] = {{"LTR", 1, false, "Paper Size: Letter"},
               {"LTRL", 1, true, "Paper Size: Letter Landscape"},
               {"A4", 9, false, "Paper Size: A4"},
               {"A4L", 9, true, "Paper Size: A4 Landscape"},
               {"A5", 11, false, "Paper Size: A5"},
               {"CUST", 0, false, "Paper Size: Custom"},
               {"ltr", 0, false, ""},
               {"B5", 0, false, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(PaperNumber(c.Code), c.Number) << c.Code;
    EXPECT_EQ(PaperLandscape(c.Code), c.Landscape) << c.Code;
    EXPECT_EQ(PaperDescription(c.Code), c.Line) << c.Code;
  }
}

TEST(Layout, ShapeCodes) {
  EXPECT_EQ(ShapeFromCode("RR"), TLabelShapeType::lsRoundRect);
  EXPECT_EQ(ShapeFromCode("SR"), TLabelShapeType::lsRectangle);
  EXPECT_EQ(ShapeFromCode("EL"), TLabelShapeType::lsEllipse);
  EXPECT_FALSE(ShapeFromCode("rr").has_value());
  EXPECT_FALSE(ShapeFromCode("").has_value());
}

// Across is 4, so 4 div 2 = 2 and columns 2 and 3 get the gap: column 2 is 0.25 + 2 × 2 + 0.5 =
// 4.75. A zero or negative gap adds nothing.
TEST(Layout, ColumnsWithAndWithoutGap) {
  TLabelLayout l;
  l.Across = 4;
  l.Down = 1;
  l.LeftMargin = 0.25;
  l.HorizontalPitch = 2;
  l.TopMargin = 0.5;
  const double withGap[] = {0.25, 2.25, 4.75, 6.75};
  const double noGap[] = {0.25, 2.25, 4.25, 6.25};
  for (double gap : {0.5, 0.0, -0.5}) {
    l.HorizontalGap = gap;
    for (int c = 0; c < 4; ++c) {
      const QPointF p = LabelPosition(l, 0, c);
      EXPECT_DOUBLE_EQ(p.x(), gap > 0 ? withGap[c] : noGap[c]) << "gap " << gap << " column " << c;
      EXPECT_DOUBLE_EQ(p.y(), 0.5);
    }
  }
}

TEST(Layout, GapAppliesToTheLowerAndRightHalves) {
  TLabelLayout l;
  l.TopMargin = 1;
  l.VerticalPitch = 1;
  l.VerticalGap = 0.25;
  l.Down = 3; // 3 div 2 = 1: rows 2 and 3 get the gap
  EXPECT_DOUBLE_EQ(LabelPosition(l, 0, 0).y(), 1.0);
  // Row 1 is TopMargin 1 + 1 × pitch 1 + gap 0.25 = 2.25.
  EXPECT_DOUBLE_EQ(LabelPosition(l, 1, 0).y(), 2.25);
  EXPECT_DOUBLE_EQ(LabelPosition(l, 2, 0).y(), 3.25);
  // With one column, 1 div 2 = 0, so column 0 already lies in the right half: x = LeftMargin 0 +
  // 0.5.
  l.Across = 1; // the only column gets the gap
  l.HorizontalGap = 0.5;
  EXPECT_DOUBLE_EQ(LabelPosition(l, 0, 0).x(), 0.5);
}

} // namespace
