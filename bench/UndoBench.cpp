// Undo benchmark: taking and restoring a snapshot of a design of 500 objects
// (rectangles, texts and counters, as in the large design benchmark) in the
// main window, at 100 % and at 150 % zoom. Each figure is the median of 25
// runs, as wall-clock / processor milliseconds. A restore includes painting
// the restored design, shown on its own as well.
//
//   undo_bench [objects]

#include "BenchDesign.h"
#include "app/Main.h"
#include "design/UndoHistory.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Median wall-clock and processor time of runs of work, in milliseconds.
template <typename F> QString Median(int runs, F work) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    const double c = CpuMs();
    work();
    wall.push_back(t.nsecsElapsed() / 1e6);
    cpu.push_back(CpuMs() - c);
    QApplication::processEvents(); // paints and deferred deletes between runs
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return QStringLiteral("%1 / %2")
      .arg(wall[wall.size() / 2], 0, 'f', 2)
      .arg(cpu[cpu.size() / 2], 0, 'f', 2);
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
  QTemporaryDir dir;
  SetProgramFolder(dir.path() + QLatin1Char('/'));
  SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
  const QString design = dir.filePath(QStringLiteral("design.qx"));
  WriteLargeDesign(design, count);

  TQXMainScreen w;
  w.resize(900, 600);
  w.show();
  w.FormActivate();
  w.OpenLabelFile(design);
  QApplication::processEvents();
  TUndoHistory& history = *w.History;
  const int runs = 25;

  std::printf("%d objects, median of %d runs, ms wall / processor\n", count, runs);
  for (int zoomSteps : {0, 5}) {
    for (int i = 0; i < zoomSteps; ++i)
      w.ZoomSpinnerUpClick();
    QApplication::processEvents();
    TUndoState state;
    const QString take = Median(runs, [&] { state = history.Take(); });
    const QString restore = Median(runs, [&] { history.Restore(state); });
    // Restoring paints the design it put in place: the paint alone, for comparison.
    const QString paint = Median(runs, [&] { w.LabelPanel->repaint(); });
    std::printf("zoom %3.0f %%: snapshot %zu bytes, take %s, restore %s (of which painting %s)\n",
                w.LabelPanel->Scale() * 100.0, size_t(state.Design.size()), qPrintable(take),
                qPrintable(restore), qPrintable(paint));
    if (w.LabelPanel->LabelObjects().size() != count) {
      std::fprintf(stderr, "the restored design has %d objects\n",
                   int(w.LabelPanel->LabelObjects().size()));
      return 1;
    }
  }
  return 0;
}
