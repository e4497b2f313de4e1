// Sheet printing benchmark: the default 3 x 10 layout, each label holding a
// text, a counter and a rectangle, printed to PDF through the same path as
// the print dialog and the command-line printer (print preparation, label
// printer, printer report). Each run is a child process of its own so that
// its peak memory is its own.
//
//   print_bench                 1, 100 and 1000 sheets, a summary
//   print_bench --sheets N      one run, one result line
//   print_bench --sheets N --output FILE   the same, keeping the PDF

#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"
#include "platform/Printers.h"
#include "print/BatchPrint.h"
#include "print/LabelPrintPrep.h"
#include "report/ReportPrinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// The bench's label design, built in code.
void FillDesign(TGBasePanel& panel, QObject* owner) {
  auto* rect = new TGLabelShapes(owner);
  rect->SetShape(TShapeType::stRectangle);
  panel.AddObject(rect, QRect(4, 4, 240, 84));
  auto* text = new TGPLabel(owner);
  panel.AddObject(text, QRect(12, 10, 200, 24));
  text->SetCaption(QStringLiteral("Jane Doe, 12 Sample Street"));
  auto* counter = new TGCounterLabel(owner);
  panel.AddObject(counter, QRect(12, 50, 120, 24));
  counter->SetTextBefore(QStringLiteral("No. "));
  counter->SetStartingnumber(1);
}

int RunOnce(int sheets, const QString& output) {
  QTemporaryDir dir;
  SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
  TReportPrinter printer;
  TLabelPrintPrep prep(&printer);
  TWindowLayout layout;
  layout.Assign(DefaultLabelLayout());
  prep.SetLayout(layout);
  FillDesign(*prep.Panel, &prep);

  std::vector<qint64> sheetEnd; // ms at the end of each sheet
  QElapsedTimer timer;
  TBatchPrintOptions options;
  options.Output = output.isEmpty() ? dir.filePath(QStringLiteral("bench.pdf")) : output;
  options.Sheets = sheets;
  options.Nudges = false;
  options.OnSheet = [&](int, int) { sheetEnd.push_back(timer.elapsed()); };
  timer.start();
  const QString error = BatchPrint(prep, options);
  const qint64 ms = timer.elapsed();
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  double first = -1, last = -1;
  if (sheetEnd.size() >= 200) {
    first = double(sheetEnd[99]);
    last = double(sheetEnd.back() - sheetEnd[sheetEnd.size() - 101]);
  }
  std::printf("%d %lld %ld %.0f %.0f %lld\n", sheets, static_cast<long long>(ms), usage.ru_maxrss,
              first, last, static_cast<long long>(QFileInfo(options.Output).size()));
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 3 && args[1] == QLatin1String("--sheets"))
    return RunOnce(args[2].toInt(),
                   args.size() >= 5 && args[3] == QLatin1String("--output") ? args[4] : QString());

  std::printf("%8s %10s %10s %10s %12s %12s %10s\n", "sheets", "time s", "sheets/s", "peak MB",
              "first 100 s", "last 100 s", "PDF KB");
  for (int sheets : {1, 100, 1000}) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(app.applicationFilePath(), {QStringLiteral("--sheets"), QString::number(sheets)});
    child.waitForFinished(-1);
    const QStringList f =
        QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    if (f.size() < 6) {
      std::printf("%8d failed\n", sheets);
      continue;
    }
    const double seconds = f[1].toDouble() / 1000.0;
    std::printf(
        "%8d %10.3f %10.1f %10.1f %12s %12s %10.0f\n", sheets, seconds,
        seconds > 0 ? sheets / seconds : 0.0, f[2].toDouble() / 1024.0,
        f[3].toDouble() < 0 ? "-" : qPrintable(QString::number(f[3].toDouble() / 1000.0, 'f', 3)),
        f[4].toDouble() < 0 ? "-" : qPrintable(QString::number(f[4].toDouble() / 1000.0, 'f', 3)),
        f[5].toDouble() / 1024.0);
  }
  return 0;
}
