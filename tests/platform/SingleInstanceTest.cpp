/*
 * Tests TSingleInstance across real processes. Each test starts this same executable with
 * "--helper-single KEY", and RunHelperProcess is the code those copies run. The first copy prints
 * "listening" once its guard is set up, and the test waits for that line before starting a second
 * copy with the same key, so the two never race. The second copy is expected to exit with 3 and
 * print nothing. The first copy prints the handed-over files and "activated", then exits with 0.
 * Each key carries a fresh UUID so that runs do not collide. The last test checks in one process
 * that a key is free again once its guard is destroyed.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QUuid>
#include <cstring>
#include <gtest/gtest.h>

// Helper process: "--helper-single KEY [FILE...]". Exit 3 when another copy
// runs (after handing it the files and asking it forward); otherwise wait to be
// asked forward, print "open FILE" for each file handed over, then "activated",
// and exit 0 (exit 4 when nobody asks within the time limit).
int RunHelperProcess(int argc, char** argv) {
  // Any other command line returns 2, which is distinct from the results 0, 3 and 4 used below.
  if (argc < 3 || std::strcmp(argv[1], "--helper-single") != 0) return 2;
  QStringList files;
  for (int i = 3; i < argc; ++i)
    files << QString::fromUtf8(argv[i]);
  // The key is read in the local 8-bit encoding, while the files are read as UTF-8.
  TSingleInstance guard(QString::fromLocal8Bit(argv[2]), files);
  if (guard.OtherCopyRunning()) return 3;
  int result = 4;
  // Each handler flushes stdout so that the parent can read every line while this process is still
  // running.
  guard.OnOpenFile = [](const QString& file) {
    std::printf("open %s\n", file.toUtf8().constData());
    std::fflush(stdout);
  };
  guard.OnActivate = [&result] {
    result = 0;
    std::puts("activated");
    std::fflush(stdout);
    QTimer::singleShot(100, qApp, &QCoreApplication::quit);
  };
  std::puts("listening");
  std::fflush(stdout);
  // The 10-second timer bounds the wait; if it fires before any activation, result stays at 4.
  QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  return result;
}

namespace {

TEST(SingleInstance, SecondCopyBringsTheFirstForwardAndEnds) {
  const QString key = QStringLiteral("TagoraTest-") + QUuid::createUuid().toString(QUuid::Id128);
  const QString self = QCoreApplication::applicationFilePath();

  QProcess first;
  first.start(self, {"--helper-single", key});
  ASSERT_TRUE(first.waitForStarted());
  // Waiting for "listening" ensures the first copy holds the key before the second copy starts.
  ASSERT_TRUE(first.waitForReadyRead(5000));
  ASSERT_TRUE(first.readLine().startsWith("listening"));

  QProcess second;
  second.start(self, {"--helper-single", key});
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitCode(), 3);                       // ended at once
  EXPECT_TRUE(second.readAllStandardOutput().isEmpty()); // showed nothing

  ASSERT_TRUE(first.waitForFinished(5000));
  EXPECT_EQ(first.exitCode(), 0);
  EXPECT_TRUE(first.readAllStandardOutput().contains("activated"));
}

TEST(SingleInstance, SecondCopyHandsItsFilesToTheFirst) {
  const QString key = QStringLiteral("TagoraFiles-") + QUuid::createUuid().toString(QUuid::Id128);
  const QString self = QCoreApplication::applicationFilePath();
  QProcess first;
  first.start(self, {"--helper-single", key});
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(first.waitForReadyRead(5000));
  ASSERT_TRUE(first.readLine().startsWith("listening"));

  QProcess second;
  // One name holds a space and one holds non-ASCII letters, to check that both arguments and the
  // handover keep the text intact.
  second.start(self, {"--helper-single", key, "/tmp/a label.qx", "/tmp/été.qx"});
  ASSERT_TRUE(second.waitForFinished(5000));
  EXPECT_EQ(second.exitCode(), 3);

  ASSERT_TRUE(first.waitForFinished(5000));
  // The files must arrive in the order given, and each one before the activation.
  EXPECT_EQ(QString::fromUtf8(first.readAllStandardOutput()),
            "open /tmp/a label.qx\nopen /tmp/été.qx\nactivated\n");
}

TEST(SingleInstance, TheNameIsFreeAgainWhenTheFirstCopyEnds) {
  const QString key = QStringLiteral("TagoraStale-") + QUuid::createUuid().toString(QUuid::Id128);
  {
    // The guard lives only inside this block, so its destructor has run before the second guard
    // asks for the same key.
    TSingleInstance first(key);
    EXPECT_FALSE(first.OtherCopyRunning());
  }
  TSingleInstance again(key);
  EXPECT_FALSE(again.OtherCopyRunning());
}

} // namespace
