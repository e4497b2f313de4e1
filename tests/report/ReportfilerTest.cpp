/*
 * Checks that TReportFiler's recording replays like direct drawing. Each case draws the same two
 * pages once with TImageReport and once through TReportFiler into a buffer. TReportFile then reads
 * the buffer back, and each recorded page is replayed into an image at 100 dpi and compared pixel
 * by pixel with the direct page. SamplePages gives both reports the same paper and content, and
 * RenderRecorded sizes its image from the recorded page's paper size.
 */
#include "report/Reportfiler.h"
#include "ReportTestUtil.h"
#include "report/Filepreview.h"

#include <QBuffer>
#include <QScrollArea>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

void SamplePages(TBaseReport& r, int pages) {
  r.SetPaperSize(1);
  // The lambda copies pages; each page after the first starts with NewPage and gets two labels.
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
  // The gray fill differs from the direct pages' white by about 95 per channel, more than the
  // tolerance of 48, so any area the replay leaves unpainted counts as different.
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
  // At 100 dpi, with and without a 0.25 in offset, at most 0.1% of pixels may differ; a 600 dpi
  // recording replayed at 100 dpi may differ in up to 1%.
  for (const TCase c : {TCase{100, 0.0, 0.001}, TCase{100, 0.25, 0.001}, TCase{600, 0.0, 0.01}}) {
    const double offset = c.Offset;
    SCOPED_TRACE(c.FilerDpi);
    SCOPED_TRACE(offset);
    // The direct rendering uses the same 100 dpi as the replay, so the image sizes match.
    TImageReport direct(100, offset, offset);
    SamplePages(direct, 2);
    direct.Run();
    ASSERT_EQ(direct.Images.size(), 2u);

    QBuffer buffer;
    TReportFiler filer(&buffer);
    // The resolution and offset are set before Run so the recording is made with them.
    filer.SetResolution(c.FilerDpi, c.FilerDpi);
    filer.SetPrintableOffset(offset, offset);
    SamplePages(filer, 2);
    filer.Run();
    TReportFile file;
    // The file is read back from the same buffer the filer wrote.
    ASSERT_TRUE(file.Open(&buffer));
    ASSERT_EQ(file.PageCount(), 2);
    for (int i = 0; i < 2; ++i) {
      const QImage replay = RenderRecorded(file, i, 100);
      EXPECT_LT(DifferentPixels(direct.Images[i], replay), c.Tolerance) << "page " << i;
    }
  }
}
