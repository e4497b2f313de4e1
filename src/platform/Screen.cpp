#include "platform/Screen.h"

#include <QDeadlineTimer>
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
  // Milliseconds of the monotonic clock (since boot, like the system's tick
  // count). 0 is the callers' "nothing pending", so the clock never gives it.
  const quint32 ticks = static_cast<quint32>(QDeadlineTimer::current().deadline());
  return ticks == 0 ? 1 : ticks;
}

void SetTickSource(std::function<quint32()> source) {
  TickSource = std::move(source);
}
