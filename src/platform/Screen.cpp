#include "platform/Screen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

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

void SetScreenPixelsPerInch(int ppi) { PinnedPixelsPerInch = ppi > 0 ? ppi : 0; }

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

void SetTickSource(std::function<quint32()> source) { TickSource = std::move(source); }

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const qint64 num = static_cast<qint64>(a) * b;
  qint64 q = num / c;
  const qint64 r = num % c;
  // Round half away from zero.
  if (2 * std::llabs(r) >= std::llabs(static_cast<qint64>(c))) q += ((num < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int>(q);
}
