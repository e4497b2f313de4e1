#include "report/ReportFiler.h"
#include "ReportTestUtil.h"
#include "report/FilePreview.h"

#include <QBuffer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void SamplePages(TBaseReport& r, int pages) {
  r.SetPaperSize(1);
  r.OnPrint = [pages](TBaseReport& rep) {
    for (int p = 0; p < pages; ++p) {
      if (p > 0) rep.NewPage();
      DrawSampleLabel(rep, 0.5, 0.5, QStringLiteral("Page %1 Ag").arg(p + 1));
      DrawSampleLabel(rep, 4.0, 3.0, QStringLiteral("Second label"));
    }
  };
}

QImage RenderRecorded(const TReportFile& file, int index, int dpi) {
  const TReportPage& page = file.PageInfo(index);
  QImage image(std::lround(page.PaperInches.width() * dpi),
               std::lround(page.PaperInches.height() * dpi), QImage::Format_RGB32);
  image.fill(Qt::gray);
  QPainter painter(&image);
  file.RenderPage(painter, index, dpi);
  return image;
}

} // namespace

// The recorded page replays to the same pixels as drawing it directly, with
// and without an unprintable offset, and from a printer-resolution recording.
TEST(ReportFiler, ReplayMatchesDirectRendering) {
  struct TCase {
    int FilerDpi;
    double Offset;
    double Tolerance;
  };
  for (const TCase c : {TCase{100, 0.0, 0.001}, TCase{100, 0.25, 0.001}, TCase{600, 0.0, 0.01}}) {
    const double offset = c.Offset;
    SCOPED_TRACE(c.FilerDpi);
    SCOPED_TRACE(offset);
    TImageReport direct(100, offset, offset);
    SamplePages(direct, 2);
    direct.Run();
    ASSERT_EQ(direct.Images.size(), 2u);

    QBuffer buffer;
    TReportFiler filer(&buffer);
    filer.SetResolution(c.FilerDpi, c.FilerDpi);
    filer.SetPrintableOffset(offset, offset);
    SamplePages(filer, 2);
    filer.Run();
    TReportFile file;
    ASSERT_TRUE(file.Open(&buffer));
    ASSERT_EQ(file.PageCount(), 2);
    for (int i = 0; i < 2; ++i) {
      const QImage replay = RenderRecorded(file, i, 100);
      EXPECT_LT(DifferentPixels(direct.Images[i], replay), c.Tolerance) << "page " << i;
    }
  }
}

namespace {

// A recorded report of the given pages, ready in a buffer.
void Record(QBuffer& buffer, int pages) {
  TReportFiler filer(&buffer);
  SamplePages(filer, pages);
  filer.Run();
}

} // namespace

TEST(ReportFiler, AbortKeepsThePagesBeforeIt) {
  QBuffer buffer;
  TReportFiler filer(&buffer);
  filer.SetPaperSize(9);
  filer.OnPrint = [](TBaseReport& r) {
    DrawSampleLabel(r, 0.5, 0.5, QStringLiteral("kept"));
    r.NewPage();
    DrawSampleLabel(r, 0.5, 0.5, QStringLiteral("kept too"));
    r.Abort();
    DrawSampleLabel(r, 3, 3, QStringLiteral("dropped"));
    r.NewPage();
  };
  filer.Run();
  EXPECT_TRUE(filer.Aborted());
  TReportFile file;
  ASSERT_TRUE(file.Open(&buffer));
  ASSERT_EQ(file.PageCount(), 2);
  EXPECT_NEAR(file.PageInfo(0).PaperInches.width(), 8.27, 0.01);
  const QImage second = RenderRecorded(file, 1, 50);
  EXPECT_FALSE(IsWhite(second.pixel(30, 30)));  // the label before the abort
  EXPECT_TRUE(IsWhite(second.pixel(160, 160))); // nothing after it
}

TEST(ReportFiler, DamagedReportFileNeverCrashes) {
  QBuffer buffer;
  Record(buffer, 3);
  const QByteArray good = buffer.data();
  TReportFile file;
  // Cut anywhere: the complete pages before the cut remain.
  for (qsizetype cut : {qsizetype(0), qsizetype(5), good.size() / 2, good.size() - 5}) {
    QBuffer part;
    part.setData(good.left(cut));
    part.open(QIODevice::ReadOnly);
    const bool ok = file.Open(&part);
    EXPECT_EQ(ok, cut >= 6) << cut;
    EXPECT_LE(file.PageCount(), 3);
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = -1; i <= file.PageCount(); ++i)
      file.RenderPage(painter, i, 10);
  }
  // A page claiming more bytes than there are is not listed.
  QByteArray bad = good;
  const qsizetype sizeAt = 6 + 4 + 8 * 2 + 4 * 2 + 8 * 2;
  bad[sizeAt] = char(0x7f);
  QBuffer damaged(&bad);
  damaged.open(QIODevice::ReadOnly);
  ASSERT_TRUE(file.Open(&damaged));
  EXPECT_EQ(file.PageCount(), 0);
}

// A picture drawn on every label of many pages is stored once, also when each
// label makes its own copy of it; on replay it keeps its place among the
// vector drawing (what is drawn after it covers it) and its clip.
TEST(ReportFiler, PicturesAreStoredOnceAndReplayInPlace) {
  // Blue noise: a picture that does not compress away.
  QImage photo(100, 100, QImage::Format_RGB32);
  quint32 seed = 1;
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      photo.setPixel(x, y, qRgb(0, 0, 200 + int(seed >> 26)));
    }
  const auto drawer = [&photo](int pages) {
    return [&photo, pages](TBaseReport& r) {
      for (int page = 0; page < pages; ++page) {
        if (page > 0) r.NewPage();
        for (int label = 0; label < 30; ++label) {
          const double x = 0.5 + (label % 3) * 2.5, y = 0.5 + (label / 3) * 1.0;
          // Every other label draws a copy of its own.
          const QImage picture = label % 2 ? photo.copy() : photo;
          r.PushClipRect(x, y, x + 0.5, y + 0.5); // the picture's left half only
          r.SelectClip();
          r.PrintBitmapRect(x, y, x + 1, y + 0.5, picture);
          r.ClearClip();
          r.PopClip();
        }
        // Drawn after the first picture: covers its top-left corner.
        r.SetPen(Qt::black, Qt::SolidLine, 1);
        r.SetBrush(Qt::red, Qt::SolidPattern);
        r.Rectangle(0.5, 0.5, 0.7, 0.7);
      }
    };
  };
  const auto record = [&drawer](QBuffer& buffer, int pages) {
    TReportFiler filer(&buffer);
    filer.SetResolution(100, 100);
    filer.SetPaperSize(1);
    filer.OnPrint = drawer(pages);
    filer.Run();
  };
  QBuffer one, buffer;
  record(one, 1);
  record(buffer, 20);
  EXPECT_LT((buffer.size() - one.size()) / 19, photo.sizeInBytes())
      << "a further page of 30 pictures adds less than one copy of the picture";

  TImageReport direct(100);
  direct.SetPaperSize(1);
  direct.OnPrint = drawer(20);
  direct.Run();
  TReportFile file;
  ASSERT_TRUE(file.Open(&buffer));
  ASSERT_EQ(file.PageCount(), 20);
  for (const int page : {0, 19}) {
    SCOPED_TRACE(page);
    const QImage replay = RenderRecorded(file, page, 100);
    EXPECT_LT(DifferentPixels(replay, direct.Images[size_t(page)]), 0.001);
    EXPECT_EQ(replay.pixelColor(60, 60), QColor(Qt::red)); // the rectangle over it
    const QColor picture = replay.pixelColor(90, 70);
    EXPECT_TRUE(picture.red() == 0 && picture.green() == 0 && picture.blue() >= 200);
    EXPECT_TRUE(IsWhite(replay.pixel(120, 70))); // clipped away
  }

  // Cut anywhere, a file with pictures still opens safely.
  const QByteArray good = buffer.data();
  for (const qsizetype cut : {qsizetype(20), qsizetype(30), good.size() / 3, good.size() - 9}) {
    QBuffer part;
    part.setData(good.left(cut));
    part.open(QIODevice::ReadOnly);
    TReportFile damaged;
    damaged.Open(&part);
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = 0; i < damaged.PageCount(); ++i)
      damaged.RenderPage(painter, i, 10);
  }
}

TEST(FilePreview, NavigatesAndZooms) {
  QBuffer buffer;
  Record(buffer, 3);
  QScrollArea box;
  box.resize(600, 500);
  box.show();
  TFilePreview preview(&box);
  QSignalSpy pages(&preview, &TFilePreview::PageChanged);
  QSignalSpy zooms(&preview, &TFilePreview::ZoomChanged);
  preview.SetStream(&buffer);
  ASSERT_TRUE(preview.Start());
  EXPECT_EQ(preview.Pages(), 3);
  EXPECT_EQ(preview.CurrentPage(), 1);
  EXPECT_EQ(pages.count(), 1);

  struct TStep {
    std::function<void()> Action;
    int Page;
  } steps[] = {
      {[&] { preview.ShowNextPage(); }, 2},  {[&] { preview.ShowLastPage(); }, 3},
      {[&] { preview.ShowNextPage(); }, 3},  {[&] { preview.ShowPrevPage(); }, 2},
      {[&] { preview.ShowFirstPage(); }, 1}, {[&] { preview.ShowPrevPage(); }, 1},
      {[&] { preview.GoToPage(99); }, 3},
  };
  for (const TStep& s : steps) {
    s.Action();
    EXPECT_EQ(preview.CurrentPage(), s.Page);
    EXPECT_EQ(pages.last().at(0).toInt(), s.Page);
  }

  // 100 % is the real size on a 96 dpi screen: a Letter page 816 pixels wide.
  EXPECT_DOUBLE_EQ(preview.ZoomFactor(), 100);
  EXPECT_EQ(preview.PageSizePixels(), QSize(816, 1056));
  preview.ZoomIn();
  EXPECT_DOUBLE_EQ(preview.ZoomFactor(), 110);
  preview.ZoomOut();
  preview.ZoomOut();
  EXPECT_DOUBLE_EQ(preview.ZoomFactor(), 90);
  EXPECT_EQ(zooms.count(), 3);
  preview.SetZoomFactor(1);
  EXPECT_DOUBLE_EQ(preview.ZoomFactor(), TFilePreview::MinZoom);

  // The page width factor fits page and margins into the view's width; the
  // whole-page factor fits the height too.
  preview.SetZoomFactor(preview.ZoomPageWidthFactor());
  QCoreApplication::processEvents();
  const int m = qRound(preview.PageSizePixels().width() * 0.025);
  EXPECT_NEAR(preview.PageSizePixels().width() + 2 * m, box.viewport()->width(), 2);
  EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
  preview.SetZoomFactor(preview.ZoomPageFactor());
  QCoreApplication::processEvents();
  EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(box.verticalScrollBar()->maximum(), 0);
  EXPECT_LT(preview.ZoomPageFactor(), preview.ZoomPageWidthFactor());

  preview.Finish();
  EXPECT_FALSE(preview.Running());
}

TEST(FilePreview, ShowsThePageAsRecorded) {
  QBuffer buffer;
  Record(buffer, 1);
  QScrollArea box;
  box.resize(900, 700);
  TFilePreview preview(&box);
  preview.SetStream(&buffer);
  ASSERT_TRUE(preview.Start());
  QSignalSpy clicks(&preview, &TFilePreview::PageClicked);

  // At 100 % the widget shows the page replayed at 96 pixels per inch, inside
  // its margin of 2.5 % of the page width.
  const QImage shown = preview.PageWidget()->grab().toImage();
  const int m = qRound(816 * 0.025);
  EXPECT_EQ(shown.size(), QSize(816 + 2 * m, 1056 + 2 * m));
  const QImage page = shown.copy(m, m, 816, 1056);
  TReportFile file;
  ASSERT_TRUE(file.Open(&buffer));
  EXPECT_LT(DifferentPixels(page, RenderRecorded(file, 0, 96)), 0.001);
  EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(128, 128, 128)); // margin, no shadow
  EXPECT_EQ(QColor(shown.pixel(m + 816 + 1, m + 1056 + 1)), QColor(128, 128, 128));
  if (qEnvironmentVariableIsSet("TAGORA_PREVIEW_SHOTS")) {
    const QString dir = qEnvironmentVariable("TAGORA_PREVIEW_SHOTS");
    box.show();
    for (auto [name, zoom] : {std::pair{"100", 100.0},
                              {"width", preview.ZoomPageWidthFactor()},
                              {"page", preview.ZoomPageFactor()}}) {
      preview.SetZoomFactor(zoom);
      QCoreApplication::processEvents();
      box.grab().save(dir + QStringLiteral("/preview-%1.png").arg(QLatin1String(name)));
    }
  }

  QTest::mouseClick(preview.PageWidget(), Qt::LeftButton);
  QTest::mouseClick(preview.PageWidget(), Qt::RightButton);
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_EQ(clicks[1].at(0).value<Qt::MouseButton>(), Qt::RightButton);
}
