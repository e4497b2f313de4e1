// Rules of the source tree itself: every source file is formatted with the
// project's .clang-format, and a folder of src/ includes only its own and
// lower folders' headers. And the test harness's own promise.
#include "platform/Dialogs.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

const QString SourceDir = QStringLiteral(TAGORA_SOURCE_DIR);

// The C++ files under a folder of the source tree, relative to the tree.
QStringList SourceFiles(const QString& folder) {
  QStringList files;
  QDirIterator it(SourceDir + QLatin1Char('/') + folder,
                  {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(SourceDir).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Layers of src/, lowest first. A folder may include its own headers and
// those of lower layers; folders of one layer are peers and include none of
// each other's.
std::optional<int> Layer(const QString& folder) {
  static const std::map<QString, int> layers = {
      {QStringLiteral("platform"), 0}, {QStringLiteral("report"), 1},
      {QStringLiteral("richtext"), 1}, {QStringLiteral("document"), 2},
      {QStringLiteral("design"), 3},   {QStringLiteral("objects"), 4},
      {QStringLiteral("print"), 5},    {QStringLiteral("help"), 6},
      {QStringLiteral("app"), 7},      {QStringLiteral("tools"), 8},
  };
  const auto it = layers.find(folder);
  if (it == layers.end()) return std::nullopt;
  return it->second;
}

bool MayInclude(const QString& from, const QString& to) {
  return from == to || *Layer(to) < *Layer(from);
}

TEST(IncludeOrder, FoldersIncludeTheirOwnAndLowerFoldersOnly) {
  struct TCase {
    const char* From;
    const char* To;
    bool Allowed;
  } cases[] = {
      {"objects", "objects", true},  {"objects", "design", true},   {"objects", "platform", true},
      {"design", "objects", false},  {"platform", "report", false}, {"report", "richtext", false},
      {"app", "help", true},         {"help", "app", false},        {"tools", "app", true},
      {"report", "document", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(MayInclude(c.From, c.To), c.Allowed) << c.From << " -> " << c.To;
}

TEST(IncludeOrder, NoFolderOfSrcIncludesAHigherOne) {
  static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*["<]([^">]+)[">])"));
  const QStringList files = SourceFiles(QStringLiteral("src"));
  ASSERT_FALSE(files.isEmpty()) << "no sources under " << SourceDir.toStdString();
  QStringList violations;
  for (const QString& file : files) {
    const QString folder = file.section(QLatin1Char('/'), 1, 1); // src/<folder>/...
    if (!Layer(folder)) {
      violations << file + QStringLiteral(": folder \"") + folder +
                        QStringLiteral("\" has no place in the layer order");
      continue;
    }
    QFile f(SourceDir + QLatin1Char('/') + file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    int line = 0;
    while (!f.atEnd()) {
      ++line;
      const QRegularExpressionMatch m = include.match(QString::fromUtf8(f.readLine()));
      if (!m.hasMatch()) continue;
      const QString target = m.captured(1);
      if (!target.contains(QLatin1Char('/'))) continue; // own folder or a library
      const QString to = target.section(QLatin1Char('/'), 0, 0);
      if (Layer(to) && !MayInclude(folder, to))
        violations
            << QStringLiteral("%1:%2: %3 includes %4").arg(file).arg(line).arg(folder, target);
    }
  }
  EXPECT_TRUE(violations.isEmpty()) << violations.join(QLatin1Char('\n')).toStdString();
}

// Debian's clang-format with the project's .clang-format must leave every
// file under src/ and tests/ as it is (format with clang-format -i).
TEST(Formatting, SourcesAreFormattedWithTheProjectStyle) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("clang-format"));
  ASSERT_FALSE(tool.isEmpty()) << "clang-format is not installed (scripts/setup.sh installs it)";
  const QStringList files =
      SourceFiles(QStringLiteral("src")) + SourceFiles(QStringLiteral("tests"));
  ASSERT_FALSE(files.isEmpty());
  QProcess p;
  p.setWorkingDirectory(SourceDir);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(tool, QStringList{QStringLiteral("--style=file"), QStringLiteral("--dry-run"),
                            QStringLiteral("--Werror")} +
                    files);
  ASSERT_TRUE(p.waitForFinished(120000)) << "clang-format did not finish";
  const QString output = QString::fromUtf8(p.readAll());
  // Each difference reports "file:line:col: error: code should be clang-formatted".
  static const QRegularExpression diff(QStringLiteral(R"(^(\S+?):\d+:\d+: error:)"),
                                       QRegularExpression::MultilineOption);
  QStringList unformatted;
  for (auto it = diff.globalMatch(output); it.hasNext();) {
    const QString file = it.next().captured(1);
    if (!unformatted.contains(file)) unformatted << file;
  }
  EXPECT_TRUE(unformatted.isEmpty()) << "not formatted (clang-format -i them):\n"
                                     << unformatted.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(p.exitCode(), 0) << output.left(2000).toStdString();
}

} // namespace

namespace {

// The shared test main installs a dialog seam that fails the test showing a
// dialog it did not script, naming the dialog.
TEST(TestHarness, AnUnscriptedDialogFailsTheTestWithItsTitleAndText) {
  EXPECT_NONFATAL_FAILURE(AskQuestion(QStringLiteral("Delete it?"), QStringLiteral("CONFIRM")),
                          "unscripted dialog \"CONFIRM\": Delete it?");
  EXPECT_NONFATAL_FAILURE(ShowInformation(QStringLiteral("Done.\rReally.")),
                          "unscripted dialog \"Information\": Done.\nReally.");
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Counter"));
  new QLabel(QStringLiteral("Starting Number"), &dialog);
  EXPECT_NONFATAL_FAILURE(ExecuteDialog(dialog),
                          "unscripted dialog \"Counter\": QDialog [Starting Number]");
}

} // namespace
