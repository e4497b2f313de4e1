// Test main shared by every test program: offscreen platform unless told
// otherwise, one QApplication, 96 logical pixels per inch.
#include "platform/Screen.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

// Test programs may act as a helper process when started with this first
// argument (the single-copy hand-over test starts two of them).
int RunHelperProcess(int argc, char** argv) __attribute__((weak));

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (argc > 1 && std::strncmp(argv[1], "--helper", 8) == 0 && RunHelperProcess)
    return RunHelperProcess(argc, argv);
  SetScreenPixelsPerInch(96);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
