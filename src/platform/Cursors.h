#pragma once

#include <QCursor>

// The screen cursor: one program-wide cursor that overrides every widget's own
// (hourglass while working, the tools' cursors while creating objects).
void SetScreenCursor(const QCursor& cursor);
void SetHourglassCursor();
// Back to each widget's own cursor.
void SetDefaultCursor();
bool ScreenCursorIsDefault();
