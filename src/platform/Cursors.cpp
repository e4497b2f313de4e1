/*
 * Keeps one application override cursor, changing it in place rather than pushing another onto
 * Qt's stack.
 */
#include "platform/Cursors.h"

#include <QGuiApplication>

void SetScreenCursor(const QCursor& cursor) {
  if (QGuiApplication::overrideCursor())
    QGuiApplication::changeOverrideCursor(cursor);
  else
    QGuiApplication::setOverrideCursor(cursor);
}

void SetHourglassCursor() {
  SetScreenCursor(QCursor(Qt::WaitCursor));
}

// Loops because Qt keeps a stack of override cursors and one restore pops only one level.
void SetDefaultCursor() {
  while (QGuiApplication::overrideCursor())
    QGuiApplication::restoreOverrideCursor();
}

bool ScreenCursorIsDefault() {
  return QGuiApplication::overrideCursor() == nullptr;
}
