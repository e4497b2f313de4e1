#include "platform/Screen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

namespace {
int PinnedPixelsPerInch = 0;
std::function<quint32()> TickSource;
} // namespace

int ScreenPixelsPerInch() {
  if (PinnedPixelsPerInch > 0) return PinnedPixelsPerInch;
  if (auto* screen = QGuiApplication::primaryScreen()) {
    const int ppi = qRound(screen->logicalDotsPerInch());
    if (ppi > 0) return ppi;
  }
  return 96;
}

void SetScreenPixelsPerInch(int ppi) {
  PinnedPixelsPerInch = ppi > 0 ? ppi : 0;
}

int ScreenColorDepth() {
  if (auto* screen = QGuiApplication::primaryScreen()) return screen->depth();
  return 24;
}

quint32 GetTickCount() {
  if (TickSource) return TickSource();
  static QElapsedTimer timer;
  if (!timer.isValid()) timer.start();
  return static_cast<quint32>(timer.elapsed());
}

void SetTickSource(std::function<quint32()> source) {
  TickSource = std::move(source);
}
