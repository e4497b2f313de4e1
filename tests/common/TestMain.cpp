// Test main shared by every test program: offscreen platform unless told
// otherwise, one QApplication, 96 logical pixels per inch, and the same
// process-wide state at the start of every test whatever ran before.
#include "common/TestSeams.h"

#include <QApplication>
#include <QEvent>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

// Test programs may act as a helper process when started with this first
// argument (the single-copy hand-over test starts two of them).
int RunHelperProcess(int argc, char** argv) __attribute__((weak));

namespace {
// Deletes what a test left for later deletion and resets the process-wide
// state after every test, so tests pass in any order and repeated.
class TStateReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetProcessState();
  }
};
} // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (argc > 1 && std::strncmp(argv[1], "--helper", 8) == 0 && RunHelperProcess)
    return RunHelperProcess(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ResetProcessState();
  ::testing::UnitTest::GetInstance()->listeners().Append(new TStateReset);
  return RUN_ALL_TESTS();
}
