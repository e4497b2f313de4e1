// tagora-batch --thumbnail: label files as pictures for file managers.
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Starts tagora-batch with the given arguments, waits up to 30 seconds, and copies its stderr into
// err when asked. It returns the exit code, or -1 if the process did not exit normally.
int RunBatch(const QStringList& args, QString* err = nullptr) {
  QProcess p;
  p.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora-batch"), args);
  p.waitForFinished(30000);
  if (err) *err = QString::fromUtf8(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(Thumbnail, DrawsTheDesignAtTheAskedSize) {
  TTempProgramFolder folder;
  {
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    // The design is 254 by 96, and the box takes its left half, 127 by 96.
    panel.resize(254, 96);
    auto* box = new TGLabelShapes(&owner);
    panel.AddObject(box, QRect(0, 0, 127, 96));
    box->Brush()->SetColor(0x000000);
    TWindowLayout layout;
    layout.Assign(DefaultLabelLayout());
    TGLabelObjectFiler().WriteLabelFile(&panel, folder.Path() + "a.qx", layout.Record());
  }
  const QString png = folder.Path() + "a.png";
  QString err;
  ASSERT_EQ(RunBatch({"--thumbnail", folder.Path() + "a.qx", png, "--size", "128"}, &err), 0)
      << err.toStdString();
  const QImage image(png);
  // At size 128 the 254 by 96 design is drawn at half scale, 127 by 48, keeping its shape.
  ASSERT_EQ(image.size(), QSize(127, 48));
  // After scaling, the box spans about x 0 to 63, so x 30 falls inside it and x 100 falls outside.
  EXPECT_EQ(image.pixelColor(30, 24), QColor(Qt::black)); // the left half is the box
  EXPECT_EQ(image.pixelColor(100, 24), QColor(Qt::white));
}

TEST(Thumbnail, WrongArgumentsAndUnreadableFilesFail) {
  TTempProgramFolder folder;
  WriteAll(folder.Path() + "bad.qx", "not a label file");
  const QString out = folder.Path() + "out.png";
  const struct {
    QStringList Args;
    int Status;
  } cases[] = {
      {{"--thumbnail", folder.Path() + "bad.qx", out, "--size", "64"}, 1},
      {{"--thumbnail", folder.Path() + "bad.qx", out, "--size", "0"}, 2},
      {{"--thumbnail", folder.Path() + "bad.qx", out, "--width", "64"}, 2},
      {{"--thumbnail", folder.Path() + "bad.qx", out}, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunBatch(c.Args), c.Status) << c.Args.join(' ').toStdString();
  // No failing run may leave an image behind.
  EXPECT_FALSE(QFile::exists(out));
}

} // namespace
