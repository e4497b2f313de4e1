// Report engine benchmark: 100 Letter pages of 30 labels (a text line, a
// rectangle and a line each) printed to PDF through TReportPrinter, recorded
// through TReportFiler (plus rendering one page of the preview), and drawn
// with a bare QPainter on a QPdfWriter for comparison. Each measure runs in a
// child process of its own so that its peak memory is its own.
//
//   report_bench [pages]          runs all three and prints a summary
//   report_bench --mode M [pages] runs one measure (printer, filer, bare)

#include "platform/Dialogs.h"
#include "report/FilePreview.h"
#include "report/ReportFiler.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// A page holds Across × Down = 30 labels, three columns of ten rows, and the summary line reports
// this product.
constexpr int Across = 3, Down = 10;
constexpr double LabelW = 2.625, LabelH = 1.0, PitchX = 2.75, PitchY = 1.0, Left = 0.188, Top = 0.5;

// The seam returns File for every save-file request, whatever the options, so any file name asked
// for while it is installed comes back as the benchmark's path without a dialog.
class TFixedFile : public TDialogSeam {
public:
  explicit TFixedFile(QString file) : File(std::move(file)) {}
  std::optional<QString> SaveFile(const TFileDialogOptions&) override { return File; }
  QString File;
};

// Pen, brush and font are set again for every label, as the bare loop does, so both measures issue
// the same calls per label; n keeps counting across pages, so the labels are numbered 1 to pages ×
// 30.
void EngineLabels(TBaseReport& r, int pages) {
  int n = 0;
  for (int p = 0; p < pages; ++p) {
    if (p > 0) r.NewPage();
    for (int row = 0; row < Down; ++row)
      for (int col = 0; col < Across; ++col) {
        const double x = Left + col * PitchX, y = Top + row * PitchY;
        r.SetPen(Qt::black, Qt::SolidLine, -1);
        r.SetBrush(Qt::black, Qt::NoBrush);
        r.Rectangle(x, y, x + LabelW, y + LabelH);
        r.MoveTo(x + 0.1, y + 0.7);
        r.LineTo(x + LabelW - 0.1, y + 0.7);
        r.SetFont(QStringLiteral("Liberation Sans"), 10);
        r.PrintXY(x + 0.1, y + 0.4, QStringLiteral("Label number %1").arg(++n));
      }
  }
}

// ru_maxrss is this process's peak resident size, which Linux reports in kilobytes.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Prints one line, "mode ms peakKiB bytes extraMs", that main splits on spaces and reads by
// position, and returns 0; an unknown mode writes nothing to standard output and returns 2.
int RunMode(const QString& mode, int pages) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
  QElapsedTimer timer;
  double extraMs = 0;
  qint64 bytes = 0;
  timer.start();
  if (mode == QLatin1String("printer")) {
    TFixedFile seam(pdf);
    // The seam lives on this block's stack, so it is unhooked before the block ends; otherwise the
    // hook would point at a destroyed object.
    SetDialogSeam(&seam);
    TReportPrinter printer;
    printer.SetPaperSize(1);
    printer.OnPrint = [pages](TBaseReport& r) { EngineLabels(r, pages); };
    printer.Run();
    SetDialogSeam(nullptr);
    // This is the size of the file the printer reports having written.
    bytes = QFileInfo(printer.OutputFileName()).size();
  } else if (mode == QLatin1String("filer")) {
    QBuffer buffer;
    TReportFiler filer(&buffer);
    filer.SetPaperSize(1);
    filer.OnPrint = [pages](TBaseReport& r) { EngineLabels(r, pages); };
    filer.Run();
    bytes = buffer.size();
    QElapsedTimer render;
    render.start();
    TReportFile file;
    file.Open(&buffer);
    // 816 × 1056 pixels is 8.5 × 11 inches at the 96 pixels per inch passed to RenderPage, one
    // Letter page at 100 %.
    QImage image(816, 1056, QImage::Format_RGB32);
    QPainter painter(&image);
    // Renders the middle page: with 100 recorded pages this is index 50, and with one page it is
    // index 0.
    file.RenderPage(painter, file.PageCount() / 2, 96);
    painter.end();
    extraMs = render.nsecsElapsed() / 1e6;
  } else if (mode == QLatin1String("bare")) {
    // The bare measure draws in device units at 600 per inch with no margins, so each inch figure
    // above is multiplied by 600 from the paper's corner.
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF());
    QPainter p(&writer);
    int n = 0;
    for (int page = 0; page < pages; ++page) {
      if (page > 0) writer.newPage();
      for (int row = 0; row < Down; ++row)
        for (int col = 0; col < Across; ++col) {
          const double x = (Left + col * PitchX) * 600, y = (Top + row * PitchY) * 600;
          // A 6-unit pen is 0.01 inch at this resolution.
          p.setPen(QPen(Qt::black, 6));
          p.setBrush(Qt::NoBrush);
          p.drawRect(QRectF(x, y, LabelW * 600, LabelH * 600));
          // The offsets 60, 420 and the 240 used for the text are the engine loop's 0.1, 0.7 and
          // 0.4 inch times 600.
          p.drawLine(QPointF(x + 60, y + 420), QPointF(x + (LabelW - 0.1) * 600, y + 420));
          QFont f(QStringLiteral("Liberation Sans"));
          f.setPointSizeF(10);
          p.setFont(f);
          p.drawText(QPointF(x + 60, y + 240), QStringLiteral("Label number %1").arg(++n));
        }
    }
    // Ending the painter finishes the PDF before its size is read.
    p.end();
    bytes = QFileInfo(pdf).size();
  } else {
    std::fprintf(stderr, "unknown mode\n");
    return 2;
  }
  // The preview render's own time is taken out, so ms covers the recording alone; extraMs stays 0
  // in the other modes.
  const double ms = timer.nsecsElapsed() / 1e6 - extraMs;
  std::printf("%s %.1f %ld %lld %.1f\n", qPrintable(mode), ms, PeakKiB(),
              static_cast<long long>(bytes), extraMs);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  // The platform is offscreen unless the caller chose one, so the benchmark runs without a
  // display, and the children inherit this environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.size() >= 2 && args[0] == QLatin1String("--mode"))
    return RunMode(args[1], args.size() > 2 ? args[2].toInt() : 100);
  // A count below 1, or text that is not a number, becomes 1.
  const int pages = args.isEmpty() ? 100 : std::max(1, args[0].toInt());

  struct TResult {
    double Ms = 0, ExtraMs = 0;
    long PeakKiB = 0;
    long long Bytes = 0;
  };
  std::map<QString, TResult> results;
  for (const char* mode : {"bare", "printer", "filer"}) {
    TResult best;
    for (int run = 0; run < 3; ++run) { // best of three
      QProcess child;
      child.start(app.applicationFilePath(),
                  {QStringLiteral("--mode"), QString::fromLatin1(mode), QString::number(pages)});
      child.waitForFinished(-1);
      const QStringList f = QString::fromLocal8Bit(child.readAllStandardOutput()).split(' ');
      // Fewer than five fields means the child printed no result line, for instance after a crash,
      // and the whole benchmark then stops with 1.
      if (f.size() < 5) {
        std::fprintf(stderr, "%s failed\n", mode);
        return 1;
      }
      TResult r{f[1].toDouble(), f[4].toDouble(), f[2].toLong(), f[3].toLongLong()};
      // The best run is the one with the lowest ms, and all of that run's figures are kept
      // together.
      if (run == 0 || r.Ms < best.Ms) best = r;
    }
    // The map orders modes by name, so the summary lists bare, filer and printer in that order.
    results[QString::fromLatin1(mode)] = best;
  }
  std::printf("%d Letter pages of %d labels (text, rectangle, line), best of 3\n", pages,
              Across * Down);
  // Pages per second is pages × 1000 / ms, so 100 pages in 250 ms give 400.
  for (const auto& [mode, r] : results)
    std::printf("  %-8s %8.1f ms  %7.1f pages/s  peak %6.1f MiB  output %7.1f KiB\n",
                qPrintable(mode), r.Ms, pages * 1000.0 / r.Ms, r.PeakKiB / 1024.0,
                r.Bytes / 1024.0);
  std::printf("  preview render of one recorded page at 100 %%: %.1f ms\n",
              results[QStringLiteral("filer")].ExtraMs);
  // This ratio is above 1 when printing through the engine takes longer than bare QPainter.
  std::printf("  engine / bare QPainter time: %.2f\n",
              results[QStringLiteral("printer")].Ms / results[QStringLiteral("bare")].Ms);
  return 0;
}
