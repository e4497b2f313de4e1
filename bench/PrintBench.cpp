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
//   print_bench --gradient OUT.qx | --texture OUT.qx   writes a SuperShape design
//   print_bench --supertext-design OUT.qx [texture]     writes a SuperText design
//   print_bench --supertext [--runs R]      the SuperText rows alone
//
// Then 100 sheets of SuperShapes beside 100 sheets of the text design: one
// gradient (or textured) SuperShape with a shadow on each of the 30 labels;
// seconds and PDF bytes per sheet.
//   print_bench --design OUT.qx [qr|counter]  writes the bench's design (with a QR code)
//   print_bench --qr [--runs R]             the QR code sheets below alone
// Then the same design with a QR code on every label (30 per sheet), once
// with the same data on every label and once taking the counter's number,
// printed by tagora-batch: the time per sheet.
//   print_bench --rich-design OUT.qx        writes the rich text design
//
// A second design holds one rich text label of mixed fonts, sizes and
// colours; tagora-batch prints it on whole sheets (30 rich text labels
// each), timed per sheet with the PDF's bytes per sheet.
// Then 100 sheets of SuperShapes and of SuperTexts beside 100 sheets of the
// text design: one gradient (or textured) SuperShape with a shadow, or one
// gradient (or textured) SuperText with an outline and a shadow, on each of
// the 30 labels; seconds and PDF bytes per sheet.
//   print_bench --photo-design OUT.qx       the same with a 300 x 300 photo
//
// The photo job (each label also holding a 300 x 300 photo) is set beside the
// text-only job at 1000 sheets: its PDF must be the text-only PDF plus about
// one encoded copy of the photo, and take at most 1.5 times its time.

#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/GBarcode.h"
#include "objects/graphic/Gimage.h"
#include "objects/graphic/Glshapes.h"
#include "objects/graphic/Gsshape.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"
#include "objects/text/Gprichl.h"
#include "objects/text/gsstext.h"
#include "richtext/WPRtfReader.h"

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

constexpr QRect QrBounds(170, 8, 70, 70);

// No QR code, one with fixed data, or one taking the counter's number.
enum class TQr { qrNone, qrFixed, qrCounter };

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

void WriteDesign(const QString& fileName, TQr qr = TQr::qrNone, bool photo = false) {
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
  if (qr != TQr::qrNone) {
    auto* code = new TGBarcode(&owner);
    panel.AddObject(code, QrBounds);
    code->SetKind(TBarcodeKind::bkQRCode);
    code->SetModuleWidth(20);
    code->SetData(QStringLiteral("https://example.org/labels/sheet"));
    if (qr == TQr::qrCounter) code->SetCounter(counter);
  }
  if (photo) {
    auto* image = new TGImage(&owner);
    panel.AddObject(image, PhotoBounds);
    image->SetPicture(Photo());
  }
  TGLabelObjectFiler().WriteLabelFile(&panel, fileName, DefaultLabelLayout());
}

// A design of one SuperText filling the label: a gradient, or a texture
// (a 32 x 32 checker), with an outline and a shadow.
void WriteSuperTextDesign(const QString& fileName, TSurfaceType surface) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  auto* text = new TGSuperText(&owner);
  panel.AddObject(text, QRect(6, 8, 242, 80));
  text->SetCaption(QStringLiteral("Sample"));
  text->SetShadowDepth(3);
  text->SetSurfaceType(surface);
  if (surface == TSurfaceType::stBrushImage) {
    QImage checker(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        checker.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(200, 30, 40) : qRgb(250, 240, 200));
    text->SetImage(checker);
  }
  text->SetBounds(6, 8, 242, 80);
  TGLabelObjectFiler().WriteLabelFile(&panel, fileName, DefaultLabelLayout());
}

// A design of one SuperShape filling the label: a gradient rounded rectangle
// or a textured ellipse, each with a drop shadow.
void WriteSurfaceDesign(const QString& fileName, TSurfaceType surface) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  auto* shape = new TSuperShape(&owner);
  panel.AddObject(shape, RectangleBounds);
  shape->SetSurfaceType(surface);
  shape->SetShadowOrient(TShadowOrient::soLowerRight);
  if (surface == TSurfaceType::stGradientFill) {
    shape->SetShape(TGPShapeType::gstRoundRect);
    shape->SetFillDirection(TFillDirection::gdRight);
  } else {
    shape->SetShape(TGPShapeType::gstEllipse);
    QImage tile(32, 32, QImage::Format_RGB32);
    tile.fill(QColor(250, 220, 120));
    QPainter p(&tile);
    p.fillRect(0, 0, 16, 16, QColor(200, 90, 40));
    p.fillRect(16, 16, 16, 16, QColor(60, 120, 200));
    p.end();
    TSurfaceBitmap texture;
    texture.SetImage(tile);
    shape->SetImage(texture);
  }
  TGLabelObjectFiler().WriteLabelFile(&panel, fileName, DefaultLabelLayout());
}

// The rich text design: a framed rich text label of two fonts, three sizes
// and two colours in two paragraphs.
void WriteRichDesign(const QString& fileName) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  auto* rich = new TGPRichBaseLabel(&owner);
  panel.AddObject(rich, QRect(6, 6, 236, 80));
  QTextDocument doc;
  ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
          "{\\colortbl;\\red0\\green0\\blue160;\\red200\\green0\\blue0;}"
          "\\pard\\qc\\f1\\fs32\\b\\cf1 Jane Doe\\par"
          "\\pard\\ql\\f0\\fs20\\b0\\cf0 12 Sample Street, \\i Springfield\\i0  "
          "\\cf2\\fs16 PRIORITY\\par}",
          doc);
  rich->SetRTFText(doc);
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

// 30 QR codes per sheet: the time a sheet takes, from the difference of 1 and
// 200 sheets (process start and the first encode cancel out), wall and
// processor time.
int QrSheets(const QString& batch, int runs) {
  QTemporaryDir dir;
  const QString design = dir.filePath(QStringLiteral("qr.qx"));
  const QString out = dir.filePath(QStringLiteral("qr.pdf"));
  std::printf("30 QR codes per sheet, tagora-batch, median of %d:\n", runs);
  for (const TQr qr : {TQr::qrNone, TQr::qrFixed, TQr::qrCounter}) {
    WriteDesign(design, qr);
    auto args = [&](int sheets) {
      return QStringList{batch,
                         design,
                         QStringLiteral("-o"),
                         out,
                         QStringLiteral("--sheets"),
                         QString::number(sheets),
                         QStringLiteral("--no-nudges")};
    };
    std::vector<TRun> one, many;
    for (int i = 0; i < runs; ++i) {
      one.push_back(Spawn(args(1)));
      many.push_back(Spawn(args(200)));
      if (!one.back().Ok || !many.back().Ok) {
        std::printf("  failed\n");
        return 1;
      }
    }
    const TRun a = Median(one), b = Median(many);
    const char* name = qr == TQr::qrNone    ? "no QR code"
                       : qr == TQr::qrFixed ? "same data on every label"
                                            : "the counter's number";
    std::printf("  %-26s %7.2f ms per sheet, %6.2f ms processor (200 sheets: %.3f s)\n", name,
                (b.Seconds - a.Seconds) / 199 * 1000, (b.CpuSeconds - a.CpuSeconds) / 199 * 1000,
                b.Seconds);
  }
  return 0;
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
  // SuperShape sheets beside the text sheet, 100 sheets each.
  const QString gradient = dir.filePath(QStringLiteral("gradient.qx"));
  const QString texture = dir.filePath(QStringLiteral("texture.qx"));
  WriteSurfaceDesign(gradient, TSurfaceType::stGradientFill);
  WriteSurfaceDesign(texture, TSurfaceType::stBrushImage);
  const QString gradientText = dir.filePath(QStringLiteral("gradient-text.qx"));
  const QString textureText = dir.filePath(QStringLiteral("texture-text.qx"));
  WriteSuperTextDesign(gradientText, TSurfaceType::stGradientFill);
  WriteSuperTextDesign(textureText, TSurfaceType::stBrushImage);
  constexpr int SurfaceSheets = 100;
  std::printf("%d sheets of 30 labels, median of %d\n", SurfaceSheets, runs);
  std::printf("%-24s %9s %6s %13s %6s %10s\n", "design", "ms/sheet", "ratio", "cpu ms/sheet",
              "ratio", "KiB/sheet");
  double textSeconds = 0, textCpu = 0;
  for (const auto& [name, file] :
       {std::pair{"rectangle, text, counter", design}, std::pair{"gradient SuperShape", gradient},
        std::pair{"textured SuperShape", texture}, std::pair{"gradient SuperText", gradientText},
        std::pair{"textured SuperText", textureText}}) {
    std::vector<TRun> timed;
    for (int i = 0; i < runs; ++i) {
      QStringList args = batchArgs(SurfaceSheets);
      args[1] = file;
      timed.push_back(Spawn(args));
      if (!timed.back().Ok) {
        std::printf("%s failed\n", name);
        return 1;
      }
    }
    const TRun r = Median(timed);
    if (textSeconds == 0) {
      textSeconds = r.Seconds;
      textCpu = r.CpuSeconds;
    }
    std::printf("%-24s %9.2f %6.2f %13.2f %6.2f %10.1f\n", name, r.Seconds * 1000 / SurfaceSheets,
                r.Seconds / textSeconds, r.CpuSeconds * 1000 / SurfaceSheets,
                r.CpuSeconds / textCpu, QFileInfo(out).size() / 1024.0 / SurfaceSheets);
  }

  if (QrSheets(batch, runs) != 0) return 1;
  // Sheets of 30 rich text labels.
  const QString rich = dir.filePath(QStringLiteral("rich.qx"));
  WriteRichDesign(rich);
  std::printf("rich text sheets (30 rich text labels each), median of %d\n", runs);
  std::printf("%7s %9s %11s %10s %11s %11s %13s\n", "sheets", "tagora s", "ms/sheet", "tagora cpu",
              "cpu ms/sheet", "PDF KiB", "bytes/sheet");
  for (const int sheets : {1, 100}) {
    std::vector<TRun> ours;
    QStringList args = batchArgs(sheets);
    args[1] = rich;
    for (int i = 0; i < runs; ++i)
      ours.push_back(Spawn(args));
    if (!ours.back().Ok) {
      std::printf("%7d failed\n", sheets);
      return 1;
    }
    const TRun a = Median(ours);
    const double bytes = double(QFileInfo(out).size());
    std::printf("%7d %9.3f %11.2f %10.3f %11.2f %11.0f %13.0f\n", sheets, a.Seconds,
                a.Seconds * 1000 / sheets, a.CpuSeconds, a.CpuSeconds * 1000 / sheets, bytes / 1024,
                bytes / sheets);
  }
  // The photo job beside the text-only job.
  const QString photoDesign = dir.filePath(QStringLiteral("photo.qx"));
  WriteDesign(photoDesign, TQr::qrNone, true);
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

// 100 sheets of 30 SuperText labels through tagora-batch: seconds and PDF
// bytes per sheet, for a gradient and a texture.
int SuperTextSheets(const QString& batch, int runs) {
  QTemporaryDir dir;
  constexpr int Sheets = 100;
  std::printf("SuperText: %d sheets of 30 labels, tagora-batch, median of %d\n", Sheets, runs);
  std::printf("%9s %9s %12s %13s %11s\n", "surface", "total s", "s per sheet", "PDF KiB",
              "KiB per sheet");
  for (const auto& [name, surface] : {std::pair{"gradient", TSurfaceType::stGradientFill},
                                      std::pair{"texture", TSurfaceType::stBrushImage}}) {
    const QString design = dir.filePath(QStringLiteral("supertext.qx"));
    WriteSuperTextDesign(design, surface);
    const QString out = dir.filePath(QStringLiteral("supertext.pdf"));
    const QStringList args{batch,
                           design,
                           QStringLiteral("-o"),
                           out,
                           QStringLiteral("--sheets"),
                           QString::number(Sheets),
                           QStringLiteral("--no-nudges")};
    std::vector<TRun> all;
    for (int i = 0; i < runs; ++i) {
      all.push_back(Spawn(args));
      if (!all.back().Ok) {
        std::printf("%9s failed\n", name);
        return 1;
      }
    }
    const TRun m = Median(all);
    const double kib = QFileInfo(out).size() / 1024.0;
    std::printf("%9s %9.2f %12.4f %13.0f %11.1f\n", name, m.Seconds, m.Seconds / Sheets, kib,
                kib / Sheets);
  }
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
  if ((args.size() == 3 || args.size() == 4) && args[1] == QLatin1String("--design")) {
    const QString qr = args.value(3);
    WriteDesign(args[2], qr == QLatin1String("qr")        ? TQr::qrFixed
                         : qr == QLatin1String("counter") ? TQr::qrCounter
                                                          : TQr::qrNone);
    return 0;
  }
  if (args.size() >= 3 && args[1] == QLatin1String("--supertext-design")) {
    const bool texture = args.size() > 3 && args[3] == QLatin1String("texture");
    WriteSuperTextDesign(args[2],
                         texture ? TSurfaceType::stBrushImage : TSurfaceType::stGradientFill);
    return 0;
  }
  if (args.size() == 3 &&
      (args[1] == QLatin1String("--gradient") || args[1] == QLatin1String("--texture"))) {
    WriteSurfaceDesign(args[2], args[1] == QLatin1String("--gradient")
                                    ? TSurfaceType::stGradientFill
                                    : TSurfaceType::stBrushImage);
    return 0;
  }
  if (args.size() == 3 && args[1] == QLatin1String("--rich-design")) {
    WriteRichDesign(args[2]);
    return 0;
  }
  if (args.size() == 3 && args[1] == QLatin1String("--photo-design")) {
    WriteDesign(args[2], TQr::qrNone, true);
    return 0;
  }
  QString batch = QDir(app.applicationDirPath()).filePath(QStringLiteral("tagora-batch"));
  int runs = 5;
  bool superText = false;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--supertext")) superText = true;
    if (i + 1 >= args.size()) continue;
    if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
    if (args[i] == QLatin1String("--batch")) batch = args[i + 1];
  }
  if (args.contains(QLatin1String("--qr"))) return QrSheets(batch, runs);
  if (superText) return SuperTextSheets(batch, runs);
  return SideBySide(app.applicationFilePath(), batch, runs);
}
