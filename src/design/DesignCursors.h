#pragma once

// The cursors of the design surface, by cursor id.

#include <QCursor>

// Screen cursor ids of the design surface. Negative ids are the standard
// cursors; HANDGRAB (6), HANDPOINT (-10) and MAGNIFY are the program's own.
enum class TCursorId {
  crDefault = 0,
  crArrow = -2,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crHandPoint = -10, // replaces the standard up-arrow cursor
  crDrag = -12,      // also the creation cursor of the drawing tools
  crNoDrop = -13,
  crHandGrab = 6,
  crMagnify = 7
};

// The cursor of an id (unknown ids give the arrow).
QCursor CursorFromId(TCursorId id);
// Sets the program-wide screen cursor; crDefault and crArrow restore the
// widgets' own cursors.
void SetScreenCursorId(TCursorId id);
// The id last set with SetScreenCursorId.
TCursorId ScreenCursorId();
