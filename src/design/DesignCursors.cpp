/*
 * Maps cursor ids to Qt cursors and applies them program-wide. Standard ids map to Qt's built-in
 * shapes. The two hands and the magnifier are painted into 32 x 32 pixmaps on first use and kept
 * in function-local statics. SetScreenCursorId records the id for ScreenCursorId, then either
 * restores the widgets' own cursors or sets the mapped cursor.
 */
#include "design/DesignCursors.h"

#include "platform/Cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// Starts at crDefault, so ScreenCursorId reports crDefault before any call.
TCursorId LastCursorId = TCursorId::crDefault;

// Small drawn cursors: a dark figure with a white rim so they show on any
// background. 32 x 32, drawn at the device pixel ratio of 1.
QPixmap CursorCanvas() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  return pm;
}

// Strokes the path twice: a 3-pixel white pen as the rim, then a 1.2-pixel black pen with a white
// fill on top, which leaves a thin white halo outside the black outline.
void Outline(QPainter& p, const QPainterPath& path) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(path);
}

// A hand: palm with four fingers; closed (grab) or with the index finger up.
QCursor HandCursor(bool pointing) {
  QPixmap pm = CursorCanvas();
  QPainter p(&pm);
  QPainterPath path;
  if (pointing) {
    path.addRoundedRect(QRectF(9, 2, 4, 14), 2, 2); // index finger
    path.addRoundedRect(QRectF(13, 9, 4, 8), 2, 2);
    path.addRoundedRect(QRectF(17, 10, 4, 8), 2, 2);
    path.addRoundedRect(QRectF(21, 11, 4, 8), 2, 2);
    path.addRoundedRect(QRectF(8, 14, 17, 12), 4, 4);
  } else {
    for (int i = 0; i < 4; ++i)
      path.addRoundedRect(QRectF(8 + 4 * i, 8, 4, 7), 2, 2);
    path.addRoundedRect(QRectF(7, 11, 18, 13), 4, 4);
  }
  // simplified() merges the overlapping finger and palm rectangles into one outline, so the edges
  // inside the overlaps are not stroked.
  Outline(p, path.simplified());
  p.end();
  // Hotspot at the raised fingertip (11, 2), the middle of the finger at x 9..13; the closed hand
  // uses a point inside the palm.
  return QCursor(pm, pointing ? 11 : 16, pointing ? 2 : 14);
}

QCursor MagnifyCursor() {
  QPixmap pm = CursorCanvas();
  QPainter p(&pm);
  QPainterPath glass;
  glass.addEllipse(QRectF(3, 3, 16, 16));
  QPainterPath handle;
  handle.moveTo(17, 17);
  handle.lineTo(27, 27);
  p.setRenderHint(QPainter::Antialiasing);
  // The handle goes first so the glass drawn by Outline covers its start; white 6 under black 4
  // leaves a 1-pixel rim on each side.
  p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(handle);
  p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(handle);
  Outline(p, glass);
  p.end();
  // Hotspot at the centre of the glass, which spans 3..19.
  return QCursor(pm, 11, 11);
}
} // namespace

QCursor CursorFromId(TCursorId id) {
  using enum TCursorId;
  switch (id) {
  case crSizeNESW:
    return QCursor(Qt::SizeBDiagCursor);
  case crSizeNS:
    return QCursor(Qt::SizeVerCursor);
  case crSizeNWSE:
    return QCursor(Qt::SizeFDiagCursor);
  case crSizeWE:
    return QCursor(Qt::SizeHorCursor);
  case crHandPoint: {
    // Painted once on first use and then returned as copies of the same cursor.
    static const QCursor c = HandCursor(true);
    return c;
  }
  case crHandGrab: {
    static const QCursor c = HandCursor(false);
    return c;
  }
  case crMagnify: {
    static const QCursor c = MagnifyCursor();
    return c;
  }
  case crDrag:
    return QCursor(Qt::CrossCursor);
  case crNoDrop:
    return QCursor(Qt::ForbiddenCursor);
  default:
    return QCursor(Qt::ArrowCursor);
  }
}

void SetScreenCursorId(TCursorId id) {
  LastCursorId = id;
  if (id == TCursorId::crDefault || id == TCursorId::crArrow)
    SetDefaultCursor();
  else
    SetScreenCursor(CursorFromId(id));
}

TCursorId ScreenCursorId() {
  return LastCursorId;
}
