/*
 * Exercises TBaseReport through TImageReport, which renders each page of a run to an image at a
 * given dpi, optionally with an unprintable offset. Each test sets a paper size and an OnPrint
 * handler, runs the report, and reads pixels back from Images. DrawOnce wraps that for one page,
 * and CountDark counts dark pixels in an area.
 */
#include "report/BaseReport.h"
#include "ReportTestUtil.h"

#include <QLabel>
#include <QPicture>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Runs body on a one-page image report of the given paper size in inches.
QImage DrawOnce(int dpi, double w, double h, const std::function<void(TBaseReport&)>& body) {
  TImageReport r(dpi);
  r.SetPaperSize(0, w, h);
  r.OnPrint = body;
  r.Run();
  // A run that made no page yields a null image here.
  return r.Images.empty() ? QImage() : r.Images.front();
}

long CountDark(const QImage& image, const QRect& area) {
  long n = 0;
  // QRect's right and bottom are inclusive, hence <=: QRect(100, y, 200, 1) counts x from 100 to
  // 299.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (IsDark(image.pixel(x, y))) ++n;
  return n;
}

} // namespace

TEST(BaseReport, PenWidthConversion) {
  struct TCase {
    int Width, Dpi, Pixels;
  } cases[] = {
      {-1, 600, 6}, {-10, 600, 60}, {-1, 1200, 12}, {-1, 72, 1}, // never below one pixel
      {-1, 150, 2}, {-1, 250, 2},   {-3, 250, 8},                // halves to even
      {3, 600, 3},  {1, 1200, 1},   {0, 600, 1},                 // device pixels as given
  };
  // Negative widths act as hundredths of an inch. -1 at 600 dpi is 6 pixels. -1 at 72 gives 0.72,
  // raised to the one-pixel minimum. -1 at 250 gives 2.5, rounded half to even to 2, and -3 gives
  // 7.5, rounded to 8. Zero and positive widths are device pixels, with zero raised to one.
  for (const TCase& c : cases)
    EXPECT_EQ(PenWidthPixels(c.Width, c.Dpi), c.Pixels) << c.Width << " at " << c.Dpi;
}

TEST(BaseReport, PenWidthFollowsTheJobResolution) {
  // A width set before the run is converted with the resolution of the job.
  TImageReport r(600);
  r.SetPaperSize(0, 1, 1);
  // A tenth of an inch is 60 pixels at this report's 600 dpi, so about 60 dark rows cross column
  // 300.
  r.SetPen(Qt::black, Qt::SolidLine, -10);
  int seen = 0;
  r.OnPrint = [&](TBaseReport&) {
    r.MoveTo(0, 0.5);
    r.LineTo(1, 0.5);
  };
  r.Run();
  const QImage& image = r.Images.front();
  for (int y = 0; y < image.height(); ++y)
    if (IsDark(image.pixel(300, y))) ++seen;
  EXPECT_NEAR(seen, 60, 1);
}

TEST(BaseReport, InchesToDevicePixels) {
  struct TCase {
    int Dpi;
    double OffL, OffT;
    double X1, Y1, X2, Y2;
    QRect Expected;
  } cases[] = {
      {600, 0, 0, 0.5, 0.5, 1.5, 1.0, QRect(300, 300, 600, 300)},
      {600, 0.25, 0.125, 1.0, 1.0, 2.0, 2.0, QRect(450, 525, 600, 600)},
      {300, 0.0, 0.0, 2.953, 1.51, 5.578, 2.51, QRect(886, 453, 787, 300)},
      {100, 0.0, 0.0, 0.125, 0.135, 0.145, 0.155, QRect(12, 14, 2, 2)}, // 12.5 -> 12, 13.5 -> 14
  };
  // Device pixels are (inches minus offset) times dpi, rounded at both corners. With offsets 0.25
  // and 0.125, (1.0, 1.0) maps to (450, 525). At 300 dpi, 5.578 gives 1673.4, so the width is 1673
  // - 886 = 787. At 100 dpi, 12.5 and 14.5 round half to even to 12 and 14.
  for (const TCase& c : cases) {
    TImageReport r(c.Dpi, c.OffL, c.OffT);
    r.SetPaperSize(0, 6, 4);
    QRect got;
    r.OnPrint = [&](TBaseReport& rep) {
      got = rep.DeviceRect(c.X1, c.Y1, c.X2, c.Y2);
      EXPECT_EQ(rep.XDpi(), c.Dpi);
      EXPECT_DOUBLE_EQ(rep.PrintableLeft(), c.OffL);
      EXPECT_DOUBLE_EQ(rep.PrintableTop(), c.OffT);
    };
    r.Run();
    EXPECT_EQ(got, c.Expected) << c.Dpi << " dpi, offset " << c.OffL;
  }
}

TEST(BaseReport, FiguresLandWhereAsked) {
  // With an unprintable offset the figure still lands at its inches on paper.
  TImageReport r(100, 0.25, 0.5);
  r.SetPaperSize(0, 3, 3);
  r.OnPrint = [](TBaseReport& rep) {
    rep.SetPen(Qt::black, Qt::NoPen, 1);
    rep.SetBrush(Qt::black, Qt::SolidPattern);
    rep.Rectangle(1, 1, 2, 1.5);
  };
  r.Run();
  const QImage& image = r.Images.front();
  // The image spans the whole paper, so pixel 100 is one inch from its edge despite the offsets;
  // probes sit just inside and outside (100, 100) to (200, 150).
  EXPECT_TRUE(IsDark(image.pixel(101, 101)));
  EXPECT_TRUE(IsDark(image.pixel(198, 148)));
  EXPECT_TRUE(IsWhite(image.pixel(98, 120)));
  EXPECT_TRUE(IsWhite(image.pixel(150, 152)));
}

TEST(BaseReport, StatusFormat) {
  struct TCase {
    const char* Format;
    const char* Expected;
  } cases[] = {
      {"Printing Page %p", "Printing Page 2"},
      {"Page %p\r%0\r%1", "Page 2\rfirst\rsecond"},
      {"%1%0%p%%", "secondfirst2%%"},
      {"100% done %", "100% done %"},
  };
  TImageReport r(50);
  r.SetPaperSize(0, 1, 1);
  r.StatusLine[0] = QStringLiteral("first");
  r.StatusLine[1] = QStringLiteral("second");
  QLabel label;
  r.StatusLabel = &label;
  r.OnPrint = [&](TBaseReport& rep) {
    // The page number is 2 only after this NewPage. %0 and %1 are the StatusLine entries; %% and a
    // lone % come through unchanged.
    rep.NewPage();
    for (const TCase& c : cases) {
      rep.StatusFormat = QString::fromUtf8(c.Format);
      EXPECT_EQ(rep.StatusText(), QString::fromUtf8(c.Expected)) << c.Format;
    }
    rep.StatusFormat = QStringLiteral("Page %p\r%0");
    rep.RefreshStatus();
  };
  r.Run();
  // StatusText keeps the \r separators; the label shows them as line breaks.
  EXPECT_EQ(label.text(), QStringLiteral("Page 2\nfirst"));
}

TEST(BaseReport, RunCallsHandlersInOrderAndAbortIgnoresLaterDrawing) {
  TImageReport r(50);
  r.SetPaperSize(0, 2, 2);
  QStringList calls;
  r.OnBeforePrint = [&](TBaseReport&) { calls << "before"; };
  r.OnPrint = [&](TBaseReport& rep) {
    calls << "print";
    rep.SetBrush(Qt::black, Qt::SolidPattern);
    rep.FillRect(QRect(0, 0, 10, 10));
    rep.Abort();
    rep.FillRect(QRect(20, 20, 10, 10)); // ignored
    rep.NewPage();                       // ignored
    rep.Rectangle(1, 1, 1.5, 1.5);       // ignored
    // After Abort, drawing and NewPage do nothing, so the page stays at one.
    EXPECT_EQ(rep.CurrentPage(), 1);
  };
  r.Run();
  EXPECT_EQ(calls, (QStringList{"before", "print"}));
  EXPECT_TRUE(r.Aborted());
  ASSERT_EQ(r.Images.size(), 1u);
  EXPECT_TRUE(IsDark(r.Images[0].pixel(5, 5)));
  EXPECT_TRUE(IsWhite(r.Images[0].pixel(25, 25)));
  EXPECT_TRUE(IsWhite(r.Images[0].pixel(60, 60)));

  // The next run starts afresh.
  r.OnPrint = [](TBaseReport& rep) { rep.NewPage(); };
  // The new run resets Aborted and Images holds only its pages: the first plus the one NewPage
  // adds. Had the earlier image been kept, there would be three.
  r.Run();
  EXPECT_FALSE(r.Aborted());
  EXPECT_EQ(r.Images.size(), 2u);
}

TEST(BaseReport, HandlerErrorPassesOnAndEndsTheRun) {
  TImageReport r(50);
  r.SetPaperSize(0, 1, 1);
  r.OnPrint = [](TBaseReport&) { throw std::runtime_error("boom"); };
  EXPECT_THROW(r.Run(), std::runtime_error);
  // Run lets the exception out yet still leaves printing ended.
  EXPECT_FALSE(r.Printing());
  r.FillRect(QRect(0, 0, 5, 5)); // outside a run: ignored, no crash
}

TEST(BaseReport, ClipRegionsLimitDrawing) {
  // Each region on a 2 x 2 inch page at 100 dpi; the page is filled black
  // after selecting it. Points: (inside, outside).
  struct TCase {
    const char* Name;
    std::function<void(TBaseReport&)> Push;
    QPoint Inside, Outside;
  } cases[] = {
      {"rect", [](TBaseReport& r) { r.PushClipRect(0.5, 0.5, 1.0, 1.0); }, {75, 75}, {110, 75}},
      {"ellipse", [](TBaseReport& r) { r.PushClipEllipse(0, 0, 2, 2); }, {100, 100}, {8, 8}},
      {"round rect",
       [](TBaseReport& r) { r.PushClipRoundRect(0, 0, 2, 2, 1, 1); },
       {100, 3},
       {4, 4}},
      {"polygon",
       [](TBaseReport& r) {
         // Unlike the other shapes, the polygon is given in device pixels.
         r.PushClipPolygon(QPolygon({{0, 0}, {200, 0}, {0, 200}}));
       },
       {40, 40},
       {160, 160}},
  };
  // On the 200-pixel page the rect spans pixels 50 to 100. The ellipse and the one-inch-radius
  // round rect leave the corners outside. The polygon's edge is x + y = 200.
  for (const auto& c : cases) {
    const QImage image = DrawOnce(100, 2, 2, [&](TBaseReport& r) {
      c.Push(r);
      r.SelectClip();
      r.SetBrush(Qt::black, Qt::SolidPattern);
      r.FillRect(QRect(0, 0, 200, 200));
      r.PopClip();
      EXPECT_EQ(r.ClipDepth(), 0);
    });
    EXPECT_TRUE(IsDark(image.pixel(c.Inside))) << c.Name;
    EXPECT_TRUE(IsWhite(image.pixel(c.Outside))) << c.Name;
  }

  // A popped region still clips until ClearClip; the stack selects its top.
  const QImage image = DrawOnce(100, 2, 2, [](TBaseReport& r) {
    r.SetBrush(Qt::black, Qt::SolidPattern);
    r.PushClipRect(0, 0, 1, 2);
    r.PushClipRect(0, 0, 2, 1);
    // The top region, the upper half, clips the first fill. After ClearClip and PopClip, selecting
    // again applies the left half, so the second fill darkens only the lower-left quarter.
    r.SelectClip();
    r.FillRect(QRect(0, 0, 200, 100));
    r.ClearClip();
    r.PopClip();
    r.SelectClip();
    r.FillRect(QRect(0, 100, 200, 100));
    r.ClearClip();
    r.PopClip();
  });
  EXPECT_TRUE(IsDark(image.pixel(150, 50)));
  EXPECT_TRUE(IsDark(image.pixel(50, 150)));
  EXPECT_TRUE(IsWhite(image.pixel(150, 150)));
}

TEST(BaseReport, TextPathClipsAndStrokes) {
  const auto text = [](TBaseReport& r) {
    r.SetFont(QStringLiteral("Liberation Sans"), 72, TFontStyle::fsBold);
    // The text is collected as a path for ClipToPath and StrokePath rather than printed.
    r.BeginPath();
    r.PrintXY(0.1, 1.2, QStringLiteral("HI"));
    r.EndPath();
  };
  const QImage clipped = DrawOnce(100, 2, 1.5, [&](TBaseReport& r) {
    text(r);
    r.ClipToPath();
    r.SetBrush(Qt::black, Qt::SolidPattern);
    r.FillRect(QRect(0, 0, 200, 150));
    r.ClearClip();
  });
  const QImage plain = DrawOnce(100, 2, 1.5, [](TBaseReport& r) {
    r.SetFont(QStringLiteral("Liberation Sans"), 72, TFontStyle::fsBold);
    r.SetFontColor(Qt::black);
    r.SetBkMode(TBkMode::bkTransparent);
    r.PrintXY(0.1, 1.2, QStringLiteral("HI"));
  });
  // Filling through the text clip paints exactly the letters.
  const long letters = CountDark(plain, plain.rect());
  EXPECT_GT(letters, 1000);
  EXPECT_NEAR(CountDark(clipped, clipped.rect()), letters, letters / 10);
  EXPECT_LT(DifferentPixels(clipped, plain), 0.02);
  EXPECT_TRUE(IsWhite(clipped.pixel(5, 5)));

  const QImage stroked = DrawOnce(100, 2, 1.5, [&](TBaseReport& r) {
    text(r);
    r.SetPen(Qt::black, Qt::SolidLine, 1);
    r.StrokePath();
  });
  // An outline only: fewer dark pixels than the filled letters, but some.
  const long outline = CountDark(stroked, stroked.rect());
  EXPECT_GT(outline, 200);
  EXPECT_LT(outline, letters / 2);
}

TEST(BaseReport, TextBaselineAndLineHeight) {
  TImageReport r(200);
  r.SetPaperSize(0, 3, 2);
  double lineHeight = 0;
  r.OnPrint = [&](TBaseReport& rep) {
    rep.SetFont(QStringLiteral("Liberation Sans"), 36);
    rep.SetFontColor(Qt::black);
    rep.SetBkMode(TBkMode::bkTransparent);
    lineHeight = rep.LineHeight();
    rep.PrintXY(0.5, 1.0, QStringLiteral("HHH"));
  };
  r.Run();
  // Liberation Sans: line spacing about 1.15 em.
  EXPECT_NEAR(lineHeight, 36 * 1.15 / 72, 0.02);
  const QImage& image = r.Images.front();
  int bottom = -1, top = -1;
  for (int y = 0; y < image.height(); ++y)
    if (CountDark(image, QRect(100, y, 200, 1)) > 0) {
      if (top < 0) top = y;
      bottom = y;
    }
  // y in PrintXY is the baseline, row 200 at 200 dpi. H's cap height of about 0.688 em gives 68.8
  // rows.
  EXPECT_NEAR(bottom, 200, 1);                         // the letters stand on the baseline
  EXPECT_NEAR(bottom - top, 36 * 0.688 * 200 / 72, 2); // cap height of H
}

TEST(BaseReport, RecordedPictureKeepsItsSizeAtPrinterResolution) {
  // A label recorded on the screen, 96 by 48 pixels, stretched into one by
  // half an inch of a 1200 dpi page covers exactly that rectangle.
  QPicture picture;
  {
    QPainter p(&picture);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(0, 0, 96, 48);
  }
  picture.setBoundingRect(QRect(0, 0, 96, 48));
  const QImage image =
      DrawOnce(1200, 2, 1, [&](TBaseReport& r) { r.StretchDraw(0.5, 0.25, 1.5, 0.75, picture); });
  // The target covers x 600 to 1799 and y 300 to 899: exactly 1200 * 600 pixels.
  EXPECT_EQ(CountDark(image, image.rect()), 1200L * 600);
  EXPECT_TRUE(IsDark(image.pixel(600, 300)));
  EXPECT_TRUE(IsDark(image.pixel(1799, 899)));
  EXPECT_TRUE(IsWhite(image.pixel(1801, 901)));
}
