// Sheet printing benchmark: whole processes side by side. tagora-batch prints
// the default 3 x 10 layout, each label holding a rectangle, a text and a
// counter, to PDF; its bare twin draws the same page content with a bare
// QPainter on a QPdfWriter at 600 dpi (no clipping, no save/restore). Both
// are timed from process start to exit, several runs each (the median
// counts), with their peak memory, and the ratio is printed.
//
//   print_bench [--runs R] [--batch PATH]   1 and 1000 sheets side by side,
//                                           then the peak memory by sheets
//   print_bench --bare N OUT.pdf            the bare twin alone
//   print_bench --design OUT.qx             writes the bench's design
//   print_bench --photo-design OUT.qx       the same with a 300 x 300 photo
//
// The photo job (each label also holding a 300 x 300 photo) is set beside the
// text-only job at 1000 sheets: its PDF must be the text-only PDF plus about
// one encoded copy of the photo, and take at most 1.5 times its time.

#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Gimage.h"
#include "objects/graphic/Glshapes.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The design: a rectangle round the label, a text and a counter "No. n", in
// pixels at 96 per inch (the panel's zoom 1 in the offscreen platform).
constexpr QRect RectangleBounds(4, 4, 240, 84);
constexpr QRect TextBounds(12, 10, 200, 24);
constexpr QRect CounterBounds(12, 50, 120, 24);
const char* const TextCaption = "Jane Doe, 12 Sample Street";
const char* const CounterBefore = "No. ";

constexpr QRect PhotoBounds(160, 8, 80, 80);

// A 300 x 300 picture with a photograph's detail (smooth shading and fine
// noise), so that it does not compress to nothing.
TPicture Photo() {
  QImage image(300, 300, QImage::Format_RGB32);
  quint32 seed = 12345;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = int(seed >> 28) - 8;
      const auto c = [&](int v) { return std::clamp(v + noise, 0, 255); };
      image.setPixel(x, y, qRgb(c(x * 255 / 300), c(y * 255 / 300), c(255 - (x + y) * 255 / 600)));
    }
  return TPicture::FromImage(image);
}

void WriteDesign(const QString& fileName, bool photo = false) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  auto* rect = new TGLabelShapes(&owner);
  rect->SetShape(TShapeType::stRectangle);
  panel.AddObject(rect, RectangleBounds);
  auto* text = new TGPLabel(&owner);
  panel.AddObject(text, TextBounds);
  text->SetCaption(QString::fromLatin1(TextCaption));
  auto* counter = new TGCounterLabel(&owner);
  panel.AddObject(counter, CounterBounds);
  counter->SetTextBefore(QString::fromLatin1(CounterBefore));
  counter->SetStartingnumber(1);
  if (photo) {
    auto* image = new TGImage(&owner);
    panel.AddObject(image, PhotoBounds);
    image->SetPicture(Photo());
  }
  TGLabelObjectFiler().WriteLabelFile(&panel, fileName, DefaultLabelLayout());
}

// The same pages drawn the plainest way Qt allows.
int BareTwin(int sheets, const QString& output) {
  const TLabelLayout l = DefaultLabelLayout();
  constexpr double Dpi = 600, Design = 96, S = Dpi / Design;
  QPdfWriter writer(output);
  writer.setResolution(int(Dpi));
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setPageMargins(QMarginsF());
  QPainter p(&writer);
  QFont font(QStringLiteral("Arial"));
  font.setKerning(false);
  font.setPointSizeF(13 * S * 72 / Dpi); // the label's 13 pixels at 600 dpi
  p.setFont(font);
  const double ascent = QFontMetricsF(font, &writer).ascent();
  const QPen pen(Qt::black, Dpi / 100); // one hundredth of an inch
  int number = 1;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    if (sheet > 0) writer.newPage();
    for (int r = 0; r < l.Down; ++r)
      for (int c = 0; c < l.Across; ++c) {
        const double x = (l.LeftMargin + c * l.HorizontalPitch) * Dpi;
        const double y = (l.TopMargin + r * l.VerticalPitch) * Dpi;
        p.setPen(pen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x + RectangleBounds.x() * S, y + RectangleBounds.y() * S,
                          RectangleBounds.width() * S, RectangleBounds.height() * S));
        p.setPen(Qt::black);
        p.drawText(QPointF(x + TextBounds.x() * S, y + TextBounds.y() * S + ascent),
                   QString::fromLatin1(TextCaption));
        p.drawText(QPointF(x + CounterBounds.x() * S, y + CounterBounds.y() * S + ascent),
                   QString::fromLatin1(CounterBefore) + QString::number(number++));
      }
  }
  return p.end() ? 0 : 1;
}

struct TRun {
  double Seconds = 0;    // wall time
  double CpuSeconds = 0; // user and system time
  long PeakKiB = 0;
  bool Ok = false;
};

// Runs a program to its end: wall time and its own peak memory.
TRun Spawn(const QStringList& args) {
  std::vector<QByteArray> bytes;
  for (const QString& a : args)
    bytes.push_back(QFile::encodeName(a));
  std::vector<char*> argv;
  for (QByteArray& b : bytes)
    argv.push_back(b.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  TRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.PeakKiB = usage.ru_maxrss;
    run.CpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// The median wall time and, apart, the median processor time.
TRun Median(std::vector<TRun> runs) {
  std::sort(runs.begin(), runs.end(),
            [](const TRun& a, const TRun& b) { return a.CpuSeconds < b.CpuSeconds; });
  const double cpu = runs[runs.size() / 2].CpuSeconds;
  std::sort(runs.begin(), runs.end(),
            [](const TRun& a, const TRun& b) { return a.Seconds < b.Seconds; });
  TRun median = runs[runs.size() / 2];
  median.CpuSeconds = cpu;
  return median;
}

int SideBySide(const QString& self, const QString& batch, int runs) {
  QTemporaryDir dir;
  const QString design = dir.filePath(QStringLiteral("bench.qx"));
  WriteDesign(design);
  const QString out = dir.filePath(QStringLiteral("batch.pdf"));
  const QString bare = dir.filePath(QStringLiteral("bare.pdf"));
  auto batchArgs = [&](int sheets) {
    return QStringList{batch,
                       design,
                       QStringLiteral("-o"),
                       out,
                       QStringLiteral("--sheets"),
                       QString::number(sheets),
                       QStringLiteral("--no-nudges")};
  };
  auto bareArgs = [&](int sheets) {
    return QStringList{self, QStringLiteral("--bare"), QString::number(sheets), bare};
  };

  std::printf("%s against a bare QPainter on QPdfWriter, whole processes, median of %d\n",
              qPrintable(QFileInfo(batch).fileName()), runs);
  std::printf("%7s %9s %7s %6s %9s %7s %6s %11s %9s %11s %9s\n", "sheets", "tagora s", "bare s",
              "ratio", "tagora cpu", "bare cpu", "ratio", "tagora MiB", "bare MiB", "tagora KiB",
              "bare KiB");
  for (const int sheets : {1, 1000}) {
    std::vector<TRun> ours, theirs;
    for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine
      ours.push_back(Spawn(batchArgs(sheets)));
      theirs.push_back(Spawn(bareArgs(sheets)));
      if (!ours.back().Ok || !theirs.back().Ok) {
        std::printf("%7d failed\n", sheets);
        return 1;
      }
    }
    const TRun a = Median(ours), b = Median(theirs);
    std::printf("%7d %9.3f %7.3f %6.2f %9.3f %7.3f %6.2f %11.1f %9.1f %11.0f %9.0f\n", sheets,
                a.Seconds, b.Seconds, a.Seconds / b.Seconds, a.CpuSeconds, b.CpuSeconds,
                a.CpuSeconds / b.CpuSeconds, a.PeakKiB / 1024.0, b.PeakKiB / 1024.0,
                QFileInfo(out).size() / 1024.0, QFileInfo(bare).size() / 1024.0);
  }
  // The photo job beside the text-only job.
  const QString photoDesign = dir.filePath(QStringLiteral("photo.qx"));
  WriteDesign(photoDesign, true);
  const QString photoOut = dir.filePath(QStringLiteral("photo.pdf"));
  auto photoArgs = [&](int sheets) {
    QStringList a = batchArgs(sheets);
    a[1] = photoDesign;
    a[3] = photoOut;
    return a;
  };
  std::printf("\nthe same with a 300 x 300 photo on every label, against the text-only job\n");
  std::printf("%7s %9s %9s %6s %11s %11s %14s\n", "sheets", "photo s", "text s", "ratio",
              "photo KiB", "text KiB", "photo - text");
  for (const int sheets : {1, 1000}) {
    std::vector<TRun> photo, text;
    for (int i = 0; i < runs; ++i) {
      photo.push_back(Spawn(photoArgs(sheets)));
      text.push_back(Spawn(batchArgs(sheets)));
      if (!photo.back().Ok || !text.back().Ok) {
        std::printf("%7d failed\n", sheets);
        return 1;
      }
    }
    const TRun a = Median(photo), b = Median(text);
    const double photoKiB = QFileInfo(photoOut).size() / 1024.0;
    const double textKiB = QFileInfo(out).size() / 1024.0;
    std::printf("%7d %9.3f %9.3f %6.2f %11.0f %11.0f %10.0f KiB\n", sheets, a.Seconds, b.Seconds,
                a.Seconds / b.Seconds, photoKiB, textKiB, photoKiB - textKiB);
  }

  std::printf("peak memory of tagora-batch by sheets:");
  for (const int sheets : {1, 100, 1000, 3000}) {
    const TRun r = Spawn(batchArgs(sheets));
    std::printf("  %d: %.1f MiB", sheets, r.PeakKiB / 1024.0);
  }
  std::printf("\n");
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 4 && std::strcmp(argv[1], "--bare") == 0) {
    QGuiApplication app(argc, argv); // a bare program needs no widgets
    return BareTwin(std::max(1, std::atoi(argv[2])), QString::fromLocal8Bit(argv[3]));
  }
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QLatin1String("--design")) {
    WriteDesign(args[2]);
    return 0;
  }
  if (args.size() == 3 && args[1] == QLatin1String("--photo-design")) {
    WriteDesign(args[2], true);
    return 0;
  }
  QString batch = QDir(app.applicationDirPath()).filePath(QStringLiteral("tagora-batch"));
  int runs = 5;
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
    if (args[i] == QLatin1String("--batch")) batch = args[i + 1];
  }
  return SideBySide(app.applicationFilePath(), batch, runs);
}
