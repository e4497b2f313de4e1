/*
 * Checks tagora-batch's --dump and --resave modes and its usage errors on designs made of shape
 * objects built here. Batch runs the binary and collects its exit status, standard output and
 * standard error. WriteDesign saves the shapes with fixed names, colour and hint on the default
 * layout in the fixture's temporary folder.
 */
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "platform/Screen.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct TRun {
  int Status = -1;
  QString Out, Err;
};

TRun Batch(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora-batch"), args);
  // Each run gets 30 seconds; a run that did not exit normally reports status -1.
  p.waitForFinished(30000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

class BatchTest : public ::testing::Test {
protected:
  // Writes a design of shapes named Component0, 1, ... with the default layout.
  void WriteDesign(const QString& name, const QList<QRect>& shapes) {
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    panel.resize(254, 96);
    int n = 0;
    for (const QRect& r : shapes) {
      auto* s = new TGLabelShapes(&owner);
      panel.AddObject(s, r);
      // Fixed names make the quoted names in the dump predictable.
      s->setObjectName(QStringLiteral("Component%1").arg(n++));
      s->Brush()->SetColor(0xC0C0C0);
      // The hint holds a quote, which the dump doubles as 'it''s', and the colour dumps as
      // clSilver.
      s->SetHint("it's");
    }
    TWindowLayout layout;
    layout.Assign(DefaultLabelLayout());
    TGLabelObjectFiler().WriteLabelFile(&panel, name, layout.Record());
  }
  QString File(const QString& name) const { return Folder.Path() + name; }
  TTempProgramFolder Folder;
};

TEST_F(BatchTest, DumpPrintsObjectsInFileOrderAndTheLayout) {
  WriteDesign(File("a.qx"), {QRect(10, 20, 60, 30), QRect(80, 20, 40, 30)});
  const TRun run = Batch({"--dump", File("a.qx")});
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  const QString expectedStart = "object 1: TGLabelShapes 'Component0'\n"
                                "  Left = 10\n"
                                "  Top = 20\n"
                                "  Width = 60\n"
                                "  Height = 30\n"
                                "  Hint = 'it''s'\n"
                                "  Locked = False\n"
                                "  Unselectable = False\n"
                                "  Transparent = False\n"
                                "  Brush.Color = clSilver\n"
                                "object 2: TGLabelShapes 'Component1'\n";
  EXPECT_TRUE(run.Out.startsWith(expectedStart)) << run.Out.toStdString();
  // The object count comes before the layout, and LabelWidth shows the stored single-precision
  // value with all its double digits.
  EXPECT_TRUE(run.Out.contains("objects: 2\nlayout\n  LayoutName = 'Avery 5160 Address'\n"
                               "  LabelHeight = 1\n  LabelWidth = 2.6500000953674316\n"
                               "  Across = 3\n"));
  EXPECT_TRUE(run.Out.endsWith("  ArtName = ''\n"));
}

TEST_F(BatchTest, DamagedFilePrintsWhatWasReadAndFails) {
  WriteDesign(File("a.qx"), {QRect(10, 20, 60, 30), QRect(80, 20, 40, 30)});
  const QByteArray data = ReadAll(File("a.qx"));
  QFile cut(File("cut.qx"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // The cut ends 2 bytes past the 10-character name Component1, so the first object is whole and
  // the second is not.
  cut.write(data.left(data.indexOf("Component1") + 12)); // inside the second record
  cut.close();

  TRun run = Batch({"--dump", File("cut.qx")});
  EXPECT_EQ(run.Status, 1);
  // Dump prints the complete first object, reports a count of 1 and stops before the layout, then
  // fails with the read error.
  EXPECT_TRUE(run.Out.contains("object 1: TGLabelShapes 'Component0'"));
  EXPECT_FALSE(run.Out.contains("object 2"));
  EXPECT_TRUE(run.Out.contains("objects: 1\n"));
  EXPECT_FALSE(run.Out.contains("layout"));
  EXPECT_TRUE(run.Err.contains("Stream read error")) << run.Err.toStdString();

  // Resaving the damaged file fails the same way and writes no output file.
  run = Batch({"--resave", File("cut.qx"), File("out.qx")});
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(run.Err.contains("Stream read error"));
  EXPECT_FALSE(QFile::exists(File("out.qx")));
}

TEST_F(BatchTest, ResaveWritesAsTheProgramSaves) {
  // The second shape lies beyond the label's right edge: saving drops it.
  WriteDesign(File("in.qx"), {QRect(10, 20, 60, 30), QRect(250, 20, 40, 30)});
  WriteDesign(File("expected.qx"), {QRect(10, 20, 60, 30)});
  const TRun run = Batch({"--resave", File("in.qx"), File("out.qx")});
  EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
  // Hex with spaces lets a failure show byte by byte where the files differ.
  EXPECT_EQ(ReadAll(File("out.qx")).toHex(' ').toStdString(),
            ReadAll(File("expected.qx")).toHex(' ').toStdString());
}

TEST_F(BatchTest, WrongArgumentsShowTheUsage) {
  struct TCase {
    QStringList Args;
    int Status;
  };
  // No arguments, an unknown option and --resave with only one file exit 2; --help exits 0.
  for (const TCase& c : {TCase{{}, 2}, TCase{{"--frobnicate"}, 2}, TCase{{"--resave", "x.qx"}, 2},
                         TCase{{"--help"}, 0}}) {
    const TRun run = Batch(c.Args);
    EXPECT_EQ(run.Status, c.Status) << c.Args.join(' ').toStdString();
    // The usage text may go to either stream, and --resave with one file prints its own message
    // instead.
    EXPECT_TRUE((run.Out + run.Err).contains("Usage: tagora-batch") ||
                run.Err.contains("takes IN.qx OUT.qx"))
        << c.Args.join(' ').toStdString();
  }
}

} // namespace
