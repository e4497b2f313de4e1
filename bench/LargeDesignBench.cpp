// Large design benchmark: label files of 100, 1,000, 5,000 and 10,000 objects
// (rectangles, texts and counters, repeated over the label) opened in the
// main window, zoomed in one step and printed (one sheet of 30 labels, to
// PDF) through the program's own commands. Each size runs in a child process
// of its own, so that its peak memory is its own.
//
//   large_bench                  every size, a summary
//   large_bench --objects N [--output FILE.pdf]   one run (keeping the sheet), one result line:
//       objects open paint zoom print sheet reopen base-KB open-peak-KB peak-KB
// with each time as wall-ms/processor-ms.
//
// "print" is the whole print command (the scratch copy of the design written
// and read into print preparation, then the sheet); "sheet" the sheet alone;
// "reopen" opens the design again over itself, at the zoom reached.
// Memory: resident size before opening, the peak once opened, the peak at the
// end (printing included).

#include "BenchDesign.h"
#include "app/Main.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "print/LabelPrintPrep.h"
#include "print/Printlbl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long PeakKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long ResidentKB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> f = statm.readAll().split(' ');
  return f.size() > 1 ? f[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Wall-clock and processor time of one step, in milliseconds: on a busy
// machine the processor time is the steadier figure.
class TStopwatch {
public:
  TStopwatch() { Restart(); }
  void Restart() {
    Wall.start();
    Cpu = CpuMs();
  }
  QString Lap() const {
    return QStringLiteral("%1/%2").arg(Wall.elapsed()).arg(qRound64(CpuMs() - Cpu));
  }

private:
  static double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  }
  QElapsedTimer Wall;
  double Cpu = 0;
};

// Answers the print command's dialogs: one sheet of every position to a PDF.
class TBenchDialogs : public TDialogSeam {
public:
  explicit TBenchDialogs(QString output) : Output(std::move(output)) { SetDialogSeam(this); }
  ~TBenchDialogs() override { SetDialogSeam(nullptr); }
  void Information(const QString& text) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  bool Question(const QString&, const QString&) override { return false; }
  std::optional<QString> SaveFile(const TFileDialogOptions&) override { return Output; }
  int Execute(QDialog& dialog) override {
    if (auto* prep = qobject_cast<TLabelPrintPrep*>(&dialog)) {
      prep->PagesSpin->setValue(1);
      TStopwatch t;
      prep->PrintButtonClick();
      Sheet = t.Lap();
      return QDialog::Accepted;
    }
    if (auto* window = qobject_cast<TLabelPrinter*>(&dialog)) {
      window->RunJob();
      return QDialog::Accepted;
    }
    return QDialog::Rejected;
  }
  QString Output;
  QString Sheet;
};

int RunOnce(int count, const QString& output) {
  QTemporaryDir dir;
  SetProgramFolder(dir.path() + QLatin1Char('/'));
  SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
  const QString design = dir.filePath(QStringLiteral("large.qx"));
  WriteLargeDesign(design, count);
  TBenchDialogs dialogs(output.isEmpty() ? dir.filePath(QStringLiteral("sheet.pdf")) : output);

  TQXMainScreen w;
  w.resize(900, 600);
  w.show();
  w.FormActivate();
  QApplication::processEvents();
  const long base = ResidentKB();

  TStopwatch t;
  w.OpenLabelFile(design);
  QApplication::processEvents(); // the panel is painted
  const QString open = t.Lap();
  const long openPeak = PeakKB();
  if (w.FileName != design) {
    std::fprintf(stderr, "the design did not open\n");
    return 1;
  }

  t.Restart();
  w.LabelPanel->repaint();
  const QString paint = t.Lap();

  t.Restart();
  w.ZoomSpinnerUpClick();
  QApplication::processEvents();
  const QString zoom = t.Lap();

  t.Restart();
  w.mnuPrintClick();
  const QString print = t.Lap();
  if (dialogs.Sheet.isEmpty() || !QFile::exists(dialogs.Output)) {
    std::fprintf(stderr, "nothing was printed\n");
    return 1;
  }

  // Opening it again replaces every object (at the zoom the user chose).
  t.Restart();
  w.OpenLabelFile(design);
  QApplication::processEvents();
  const QString reopen = t.Lap();

  std::printf("%d %s %s %s %s %s %s %ld %ld %ld\n", count, qPrintable(open), qPrintable(paint),
              qPrintable(zoom), qPrintable(print), qPrintable(dialogs.Sheet), qPrintable(reopen),
              base, openPeak, PeakKB());
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 3 && args[1] == QLatin1String("--objects"))
    return RunOnce(args[2].toInt(),
                   args.size() >= 5 && args[3] == QLatin1String("--output") ? args[4] : QString());

  std::printf("Seconds as wall clock / processor time; memory as resident size before opening,\n"
              "peak once opened, peak after printing.\n\n");
  std::printf("%8s %13s %13s %13s %13s %13s %13s %8s %9s %8s\n", "objects", "open", "paint", "zoom",
              "print", "sheet", "reopen", "base MB", "opened MB", "peak MB");
  for (int count : {100, 1000, 5000, 10000}) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(app.applicationFilePath(), {QStringLiteral("--objects"), QString::number(count)});
    child.waitForFinished(-1);
    const QStringList f =
        QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (f.size() < 10) {
      std::printf("%8d failed\n", count);
      continue;
    }
    auto seconds = [](const QString& lap) {
      const QStringList ms = lap.split(QLatin1Char('/'));
      return QStringLiteral("%1 / %2")
          .arg(ms.value(0).toDouble() / 1000, 0, 'f', 3)
          .arg(ms.value(1).toDouble() / 1000, 0, 'f', 3);
    };
    std::printf("%8d %13s %13s %13s %13s %13s %13s %8.1f %9.1f %8.1f\n", count,
                qPrintable(seconds(f[1])), qPrintable(seconds(f[2])), qPrintable(seconds(f[3])),
                qPrintable(seconds(f[4])), qPrintable(seconds(f[5])), qPrintable(seconds(f[6])),
                f[7].toDouble() / 1024, f[8].toDouble() / 1024, f[9].toDouble() / 1024);
    std::fflush(stdout);
  }
  return 0;
}
