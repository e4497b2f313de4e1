// Mail-merge benchmark: whole tagora-batch processes on the default 3 x 10
// layout. A design with three merged text labels per label prints a
// 30,000-row address file (1,000 sheets); its twin with the same texts typed
// in prints 1,000 sheets without merging, and so does a twin of three
// counters (a text of its own on every label, as merged texts are). Pairs
// run in turns and are timed from process start to exit, by processor and
// wall time (the median by processor time of several runs counts), with
// their peak memory. Then the peak memory by the number of rows: 100,000
// rows printed whole, and a 1,000,000-row file read whole twice (checked
// and counted, then read to its last row, which prints).
//
//   merge_bench [--runs R] [--batch PATH] [--million]   (--million: also
//                                           print all 1,000,000 rows)
//   merge_bench --design OUT.qx             writes the merged design

#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Three text labels, in pixels at 96 per inch.
void WriteDesign(const QString& fileName, const QStringList& captions) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  for (int i = 0; i < 3; ++i) {
    auto* text = new TGPLabel(&owner);
    panel.AddObject(text, QRect(10, 8 + 28 * i, 230, 24));
    text->SetCaption(captions[i]);
  }
  TWindowLayout layout;
  layout.Assign(DefaultLabelLayout());
  TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout.Record());
}

// Three counters "Jane Doe n", "n Sample Street", "Springfield, ST n": a
// text of its own on every label without merging.
void WriteCounterDesign(const QString& fileName) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  const char* before[3] = {"Jane Doe ", "", "Springfield, ST "};
  const char* after[3] = {"", " Sample Street", ""};
  for (int i = 0; i < 3; ++i) {
    auto* counter = new TGCounterLabel(&owner);
    panel.AddObject(counter, QRect(10, 8 + 28 * i, 230, 24));
    counter->SetTextBefore(QString::fromLatin1(before[i]));
    counter->SetTextAfter(QString::fromLatin1(after[i]));
    counter->SetStartingnumber(10000 * (i + 1));
  }
  TWindowLayout layout;
  layout.Assign(DefaultLabelLayout());
  TGLabelObjectFiler().WriteLabelFile(&panel, fileName, layout.Record());
}

// rows address rows, written a block at a time.
void WriteRows(const QString& fileName, qint64 rows) {
  QFile f(fileName);
  f.open(QIODevice::WriteOnly);
  f.write("Name,Street,City\n");
  QByteArray block;
  for (qint64 i = 1; i <= rows; ++i) {
    block += "Jane Doe " + QByteArray::number(i) + "," + QByteArray::number(i % 997) +
             " Sample Street,\"Springfield, ST " + QByteArray::number(10000 + i % 89999) + "\"\n";
    if (block.size() > (1 << 20)) {
      f.write(block);
      block.clear();
    }
  }
  f.write(block);
}

struct TRun {
  double Seconds = 0;
  double CpuSeconds = 0; // user + system: less at the mercy of a busy machine
  long PeakKb = 0;
  int Status = -1;
};

// Runs a process with stdout and stderr discarded.
TRun Run(const QStringList& args) {
  std::vector<QByteArray> bytes;
  for (const QString& a : args)
    bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes)
    argv.push_back(b.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  TRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.PeakKb = usage.ru_maxrss;
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  run.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// Runs a and b in turns, so a busy machine weighs on both alike; the median
// by processor time of each.
std::pair<TRun, TRun> Alternate(const QStringList& a, const QStringList& b, int runs) {
  std::vector<TRun> as, bs;
  for (int i = 0; i < runs; ++i) {
    as.push_back(Run(a));
    bs.push_back(Run(b));
  }
  const auto median = [](std::vector<TRun>& all) {
    std::sort(all.begin(), all.end(),
              [](const TRun& x, const TRun& y) { return x.CpuSeconds < y.CpuSeconds; });
    return all[all.size() / 2];
  };
  return {median(as), median(bs)};
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  int runs = 3;
  bool million = false;
  QString batch = QFileInfo(app.applicationDirPath() + "/tagora-batch").absoluteFilePath();
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    if (a == "--runs" && !args.isEmpty()) runs = std::max(1, args.takeFirst().toInt());
    if (a == "--batch" && !args.isEmpty()) batch = args.takeFirst();
    if (a == "--million") million = true;
    if (a == "--design" && !args.isEmpty()) {
      WriteDesign(args.takeFirst(), {"${Name}", "${Street}", "${City}"});
      return 0;
    }
  }
  QTemporaryDir dir;
  const QString merged = dir.filePath("merged.qx"), plain = dir.filePath("plain.qx");
  WriteDesign(merged, {"${Name}", "${Street}", "${City}"});
  WriteDesign(plain, {"Jane Doe 15000", "47 Sample Street", "Springfield, ST 25000"});
  const QString counters = dir.filePath("counters.qx");
  WriteCounterDesign(counters);
  const QString rows30k = dir.filePath("30k.csv"), rows100k = dir.filePath("100k.csv"),
                rows1m = dir.filePath("1m.csv");
  WriteRows(rows30k, 30000);
  WriteRows(rows100k, 100000);
  WriteRows(rows1m, 1000000);
  const QString out = dir.filePath("out.pdf");

  std::printf("1,000 sheets of 30 labels, three text labels each (median of %d runs)\n", runs);
  const auto [without, with] = Alternate({batch, plain, "-o", out, "--sheets", "1000"},
                                         {batch, merged, "-o", out, "--merge", rows30k}, runs);
  const auto show = [](const char* name, const TRun& r) {
    std::printf("  %-22s %7.2f s cpu  %7.2f s wall  peak %7ld KB  (exit %d)\n", name, r.CpuSeconds,
                r.Seconds, r.PeakKb, r.Status);
  };
  show("without merge:", without);
  show("30,000 rows merged:", with);
  std::printf("  ratio merged / plain:  %7.2f cpu  %7.2f wall\n",
              with.CpuSeconds / without.CpuSeconds, with.Seconds / without.Seconds);
  // Texts that differ on every label without merging: the shaping each
  // distinct text costs, which the plain twin never pays.
  const auto [counted, merged2] = Alternate({batch, counters, "-o", out, "--sheets", "1000"},
                                            {batch, merged, "-o", out, "--merge", rows30k}, runs);
  show("three counters:", counted);
  show("30,000 rows merged:", merged2);
  std::printf("  ratio merged / counters: %5.2f cpu  %7.2f wall\n\n",
              merged2.CpuSeconds / counted.CpuSeconds, merged2.Seconds / counted.Seconds);

  std::printf("Peak memory by rows (one run each)\n");
  show("100,000 rows:", Run({batch, merged, "-o", out, "--merge", rows100k}));
  // The last row only: both passes (the check and the print) read every row.
  show("1,000,000 rows read:",
       Run({batch, merged, "-o", out, "--merge", rows1m, "--rows", "1000000-"}));
  if (million) show("1,000,000 rows:", Run({batch, merged, "-o", out, "--merge", rows1m}));
  return 0;
}
