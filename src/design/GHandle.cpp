/*
 * Implements the selection handle: a transparent widget over the design panel that spans the
 * selected objects with a margin, paints their markers and turns mouse drags and arrow keys into
 * bounds changes. A left press starts a drag at once, or after DragDelay on a move. Moves then
 * draw an XOR frame at the snapped target bounds from DragBounds, and the release applies them
 * through SetHandleBounds to every unlocked selected object. Arrow keys move an XOR key frame one
 * pixel per press and apply it on the real release. Presses it does not handle go to the panel in
 * panel coordinates.
 */
#include "design/GHandle.h"

#include "design/DesignCursors.h"
#include "design/Gbasepnl.h"
#include "design/PenBrush.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <climits>
#include <cmath>

namespace {
// Integer division truncates toward zero: with grid 8, 13 gives 8 and -13 gives -8. A grid of 0 or
// less returns v unchanged.
int Snap(int v, int grid) {
  return grid > 0 ? (v / grid) * grid : v;
} // div truncates
} // namespace

// Kept 24 x 24, disabled and hidden until the first object is selected.
TGHandle::TGHandle(TGBasePanel* panel) : QWidget(panel) {
  // Transparent overlay: the panel and the objects below show through.
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  resize(24, 24);
  setEnabled(false);
  hide();
}

TGBasePanel* TGHandle::Panel() const {
  return qobject_cast<TGBasePanel*>(parentWidget());
}

void TGHandle::SetColor(qint32 value) {
  FColor = value;
  update();
}

void TGHandle::SetSecondaryColor(qint32 value) {
  FSecondaryColor = value;
  update();
}

void TGHandle::SetGridX(int value) {
  if (value == GridStepX) return;
  GridStepX = value;
  // The new step also becomes the active snap grid at once.
  FGridX = value;
  update();
}

void TGHandle::SetGridY(int value) {
  if (value == GridStepY) return;
  GridStepY = value;
  FGridY = value;
  update();
}

void TGHandle::SetSnapToGrid(bool value) {
  if (value) {
    FGridX = GridStepX;
    FGridY = GridStepY;
  } else {
    // Grid 1 means no snapping, since Snap(v, 1) is v.
    FGridX = FGridY = 1;
  }
}

TGGraphicControl* TGHandle::SelectedObject(int i) const {
  return i >= 0 && i < Selected.size() ? Selected[i] : nullptr;
}

int TGHandle::SelectionIndex(const TGGraphicControl* object) const {
  return Selected.indexOf(const_cast<TGGraphicControl*>(object));
}

void TGHandle::Capture() {
  // Grabs only while shown and enabled, that is while something is selected.
  if (isVisible() && isEnabled()) {
    grabMouse();
    setFocus();
  }
}

void TGHandle::ReleaseCapture() {
  // Releases only its own grab and leaves another widget's grab alone.
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void TGHandle::AddToSelection(TGGraphicControl* object) {
  // Unselectable objects are refused before the press time is recorded. A null or already selected
  // object still records it, so a hold on it can still start a delayed drag.
  if (object && object->Unselectable()) return;
  FMouseDownTime = GetTickCount();
  if (!object || Selected.contains(object)) return;
  SetScreenCursorId(TCursorId::crHandGrab);
  if (!Selected.isEmpty()) {
    // Grows the handle to cover the new object as well. The handle reaches 2 pixels left of and 3
    // pixels right of the objects, so a handle (8, 8, 25, 25) gives a right edge of 8 + 25 - 3 =
    // 30, the right edge of an object at 10 of width 20.
    const int l = qMin(x(), object->Left() - 2);
    const int t = qMin(y(), object->Top() - 2);
    const int r = qMax(x() + width() - 3, object->Left() + object->Width());
    const int b = qMax(y() + height() - 3, object->Top() + object->Height());
    setGeometry(l, t, r - l + 3, b - t + 3);
  } else {
    FDragFrame = QRect();
    setEnabled(true);
    show();
    // First object: the handle takes its bounds plus 2 pixels to the left and top and 3 pixels to
    // the right and bottom.
    setGeometry(object->Left() - 2, object->Top() - 2, object->Width() + 5, object->Height() + 5);
  }
  Selected.append(object);
  FGrabZone = TGrabZone::gzBody;
  raise();
  // The grab sends the rest of the press to the handle as a possible drag.
  Capture();
  update();
}

void TGHandle::RemoveFromSelection(TGGraphicControl* object) {
  // Unknown objects are ignored. The rest are re-spanned with the same margins; when the last one
  // leaves, the handle hides and drops its lock flag and its grab.
  if (!Selected.removeOne(object)) return;
  if (!Selected.isEmpty()) {
    QRect u;
    for (TGGraphicControl* o : Selected)
      u = u.united(o->geometry());
    setGeometry(u.x() - 2, u.y() - 2, u.width() + 5, u.height() + 5);
    update();
  } else {
    FLocked = false;
    setEnabled(false);
    hide();
    FDragFrame = QRect();
    ReleaseCapture();
  }
}

void TGHandle::ClearSelection() {
  Selected.clear();
  FLocked = false;
  hide();
  resize(24, 24);
  setEnabled(false);
  // Erases an XOR drag frame still on screen before forgetting it.
  RemoveDragFrame();
  FDragFrame = QRect();
  ReleaseCapture();
}

void TGHandle::FitToSelection() {
  if (Selected.isEmpty()) return;
  raise();
  int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
  for (TGGraphicControl* o : Selected) {
    l = qMin(l, o->Left());
    t = qMin(t, o->Top());
    r = qMax(r, o->Left() + o->Width());
    b = qMax(b, o->Top() + o->Height());
  }
  // One object at (10, 10) of 20 x 20 gives the handle (8, 8, 26, 26).
  setGeometry(l - 2, t - 2, r - l + 6, b - t + 6);
  update();
}

bool TGHandle::PointOnSelection(const QPoint& p) const {
  return SelectedObjectAt(p) != nullptr;
}

TGGraphicControl* TGHandle::SelectedObjectAt(const QPoint& p) const {
  for (TGGraphicControl* o : Selected) {
    const int d = SelectionReach;
    // A point counts as a hit up to SelectionReach pixels outside the object; the first selected
    // object hit wins.
    const QRect g = o->geometry().adjusted(-d, -d, d, d); // right/bottom exclusive
    if (g.contains(p)) return o;
  }
  return nullptr;
}

void TGHandle::BringSelectionToFront() {
  // Nothing moves for an empty or locked selection. After reordering the objects, the handle is
  // raised back above them.
  if (Selected.isEmpty() || FLocked) return;
  for (TGGraphicControl* o : Selected)
    o->raise();
  raise();
  if (isVisible() && isEnabled()) setFocus();
}

void TGHandle::SendSelectionToBack() {
  if (Selected.isEmpty() || FLocked) return;
  for (TGGraphicControl* o : Selected)
    o->lower();
  raise();
  if (isVisible() && isEnabled()) setFocus();
}

void TGHandle::SetHandleBounds(int left, int top, int w, int h) {
  const QRect old = geometry();
  // Each unlocked object takes the handle's change as offsets: a handle moved from x 8 to 18 moves
  // every object 10 pixels right, and a gain in width is added to each width. Locked objects keep
  // their bounds while the handle still takes the new geometry.
  for (TGGraphicControl* o : Selected) {
    if (o->Locked()) continue;
    o->SetBounds(left + o->Left() - old.x(), top + o->Top() - old.y(), w + o->Width() - old.width(),
                 h + o->Height() - old.height());
  }
  setGeometry(left, top, w, h);
}

QRect TGHandle::DragBounds(int px, int py) const {
  // Pointer delta from the drag start, in handle coordinates. The dragged edges follow it and
  // snap, and the opposite edges stay, so the left edge's gain is taken from the width. For a
  // right or bottom edge the size is snapped and 1 is subtracted: with grid 10, width 25 and 12
  // pixels of movement, w is Snap(37, 10) - 1 = 29.
  const int dx = px - DragStart.x(), dy = py - DragStart.y();
  const int L = x(), T = y(), W = width(), H = height();
  int l = L, t = T, w = W, h = H;
  auto snapX = [&](int v) { return Snap(v, FGridX); };
  auto snapY = [&](int v) { return Snap(v, FGridY); };
  using enum TGrabZone;
  switch (FGrabZone) {
  case gzBody:
    l = snapX(L + dx), t = snapY(T + dy);
    break;
  case gzTopLeft:
    l = snapX(L + dx), t = snapY(T + dy);
    w = W - (l - L), h = H - (t - T);
    break;
  case gzTopRight:
    t = snapY(T + dy);
    w = snapX(W + dx) - 1, h = H - (t - T);
    break;
  case gzBottomLeft:
    l = snapX(L + dx);
    w = W - (l - L), h = snapY(H + dy) - 1;
    break;
  case gzBottomRight:
    w = snapX(W + dx) - 1, h = snapY(H + dy) - 1;
    break;
  case gzTop:
    t = snapY(T + dy), h = H - (t - T);
    break;
  case gzLeft:
    l = snapX(L + dx), w = W - (l - L);
    break;
  case gzBottom:
    h = snapY(H + dy) - 1;
    break;
  case gzRight:
    w = snapX(W + dx) - 1;
    break;
  }
  // Sizes below MinDragSize are raised to it.
  return QRect(l, t, qMax(w, MinDragSize), qMax(h, MinDragSize));
}

QPoint TGHandle::Clamp(int px, int py) const {
  TGBasePanel* panel = Panel();
  if (!panel) return QPoint(px, py);
  // Keeps the pointer inside the panel, expressed in handle coordinates: x stays within
  // -x()..panel width - x().
  return QPoint(qBound(-x(), px, panel->width() - x()), qBound(-y(), py, panel->height() - y()));
}

void TGHandle::RemoveDragFrame() {
  // A null rectangle means no frame is on screen. Drawing the same XOR rectangle again erases it;
  // the 2 and 3 pixel insets turn handle bounds into the objects' outline.
  if (FDragFrame.isNull()) return;
  const QRect f = FDragFrame;
  if (TGBasePanel* panel = Panel())
    panel->DrawXorFrame(QRect(f.x() + 2, f.y() + 2, f.width() - 5, f.height() - 5));
  FDragFrame = QRect();
}

void TGHandle::ShowDragFrame(int px, int py) {
  // The old frame is erased first, since an XOR frame can only be erased by drawing the same
  // rectangle again.
  RemoveDragFrame();
  const QRect b = DragBounds(px, py);
  if (TGBasePanel* panel = Panel())
    panel->DrawXorFrame(QRect(b.x() + 2, b.y() + 2, b.width() - 5, b.height() - 5));
  FDragFrame = b;
}

void TGHandle::PassThrough(QEvent::Type type, Qt::MouseButton button, int px, int py) {
  // The label objects are windowless: the press or release goes to the panel.
  TGBasePanel* panel = Panel();
  if (!panel) return;
  // Converts handle coordinates to panel coordinates; the modifiers are not passed on.
  const int x0 = px + x(), y0 = py + y();
  if (type == QEvent::MouseButtonPress)
    panel->MouseDown(button, Qt::NoModifier, x0, y0);
  else
    panel->MouseUp(button, Qt::NoModifier, x0, y0);
}

void TGHandle::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int px, int py) {
  FMouseDownTime = GetTickCount();
  TGBasePanel* panel = Panel();
  if (!panel) return;
  const QPoint p(px + x(), py + y());
  // The second test holds for any non-empty selection, so in pointer mode any left press on the
  // handle counts; it starts a drag unless the handle is locked.
  if (panel->Pointing() && button == Qt::LeftButton &&
      (PointOnSelection(p) || !Selected.isEmpty())) {
    if (!FLocked) {
      DragStart = QPoint(px, py);
      FDragging = true;
    }
    if (OnMouseDown) OnMouseDown(this, button, shift, px, py);
    return;
  }
  if (button == Qt::RightButton) {
    const QPoint screen = QCursor::pos();
    // The object's own menu is used only for a press on the one selected object; otherwise the
    // panel menu is used, if there is one.
    if (PointOnSelection(p) && Selected.size() == 1 && Selected[0]->ObjectMenu())
      ShowPopupMenu(*Selected[0]->ObjectMenu(), screen);
    else if (PanelMenu)
      ShowPopupMenu(*PanelMenu, screen);
    return;
  }
  // Other presses put the arrow back and go on to the panel.
  SetScreenCursorId(TCursorId::crArrow);
  PassThrough(QEvent::MouseButtonPress, button, px, py);
}

void TGHandle::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int px, int py) {
  TGBasePanel* panel = Panel();
  if (!panel) return;
  // A move after a double click cancels any drag that the double click's press started.
  if (DoubleClicked) {
    FDragging = false;
    DoubleClicked = false;
  }
  if (!panel->Pointing()) {
    SetScreenCursorId(TCursorId::crDrag);
    if (OnMouseMove) OnMouseMove(this, buttons, shift, px, py);
    return;
  }
  // With the left button held and no drag, the drag starts once DragDelay ticks have passed since
  // the press; an FMouseDownTime of 0 means no press is pending.
  if ((buttons & Qt::LeftButton) && !FDragging && !FLocked) {
    if (FMouseDownTime > 0 && GetTickCount() - FMouseDownTime > DragDelay) {
      DragStart = QPoint(px, py);
      FDragging = true;
    }
  } else {
    // Without the left button the grab is dropped, and hovering picks the grab zone and the
    // cursor.
    if (!(buttons & Qt::LeftButton)) ReleaseCapture();
    using enum TGrabZone;
    using enum TCursorId;
    TGrabZone zone = gzBody;
    TCursorId cursor = crHandGrab;
    if (Selected.size() == 1) {
      // Zones are tested only for a single selection, against the handle's own edges; several
      // selected objects always move as a whole.
      const int L = 0, T = 0, R = width(), B = height();
      const double hx = (R - L) * 0.5, hy = (B - T) * 0.5;
      auto near = [](double a, double b, int d) { return std::abs(a - b) < d; };
      const bool left = near(px, L, MarkerReach), right = near(px, R, MarkerReach);
      const bool top = near(py, T, MarkerReach), bottom = near(py, B, MarkerReach);
      const bool midX = near(px, hx, MidMarkerReach), midY = near(py, hy, MidMarkerReach);
      // Tried in this order; the last that fits wins.
      if (left && top) zone = gzTopLeft, cursor = crSizeNWSE;
      if (right && bottom) zone = gzBottomRight, cursor = crSizeNWSE;
      if (right && top) zone = gzTopRight, cursor = crSizeNESW;
      if (left && bottom) zone = gzBottomLeft, cursor = crSizeNESW;
      // On a handle narrow enough for the pointer to be near both its left edge and its middle,
      // gzTop overrides gzTopLeft.
      if (midX && top) zone = gzTop, cursor = crSizeNS;
      if (midX && bottom) zone = gzBottom, cursor = crSizeNS;
      if (midY && left) zone = gzLeft, cursor = crSizeWE;
      if (midY && right) zone = gzRight, cursor = crSizeWE;
    }
    if (FLocked) cursor = crNoDrop;
    // The zone is taken only while not dragging, so a drag keeps the zone it started with.
    if (!FDragging) {
      SetScreenCursorId(cursor);
      FGrabZone = zone;
    } else {
      const QPoint c = Clamp(px, py);
      ShowDragFrame(c.x(), c.y());
    }
  }
  if (OnMouseMove) OnMouseMove(this, buttons, shift, px, py);
}

void TGHandle::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int px, int py) {
  // A click leaves everything where it is.
  if (FDragging && GetTickCount() - FMouseDownTime < ClickTime) DragStart = QPoint(px, py);
  FMouseDownTime = 0;
  // Releases that do not end a left drag go on to the panel.
  if (!FDragging || button != Qt::LeftButton) {
    ReleaseCapture();
    PassThrough(QEvent::MouseButtonRelease, button, px, py);
  } else {
    const QPoint c = Clamp(px, py);
    RemoveDragFrame();
    // If the pointer ends where the drag started, nothing is applied.
    if (c != DragStart) {
      update();
      const QRect b = DragBounds(c.x(), c.y());
      SetHandleBounds(b.x(), b.y(), b.width(), b.height());
    }
    if (isVisible() && isEnabled()) setFocus();
    FDragging = false;
    SetScreenCursorId(TCursorId::crArrow);
    ReleaseCapture();
    if (OnMouseUp) OnMouseUp(this, button, shift, px, py);
  }
  update();
}

void TGHandle::DblClick() {
  // The next MouseMove reads this flag to cancel a drag.
  DoubleClicked = true;
  if (OnDblClick) OnDblClick(this);
}

void TGHandle::DrawKeyFrame() {
  if (TGBasePanel* panel = Panel()) panel->DrawXorFrame(KeyRect());
}

void TGHandle::KeyDown(int key, Qt::KeyboardModifiers shift) {
  TGBasePanel* panel = Panel();
  const bool arrow =
      key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
  if (arrow && panel) {
    // A key frame already on screen is erased by drawing it again. The first arrow press starts
    // from the objects' outline: the handle inset by 2 on the left and top and by 3 on the right
    // and bottom.
    if (FKeyMoving) {
      DrawKeyFrame(); // removes it
    } else {
      FKeyMoving = true;
      KeyL = x() + 2, KeyT = y() + 2, KeyR = x() + width() - 3, KeyB = y() + height() - 3;
    }
    // A handle (8, 8, 25, 25) gives KeyL 10 and KeyR 30, so w is 21.
    const int w = KeyR - KeyL + 1, h = KeyB - KeyT + 1;
    // Shift resizes only a single selection, through the right or bottom edge. Left and Up stop at
    // 0 or at MinKeySize; Right and Down move only while the frame's left plus its width stays
    // within the panel.
    const bool resize = (shift & Qt::ShiftModifier) && Selected.size() == 1;
    switch (key) {
    case Qt::Key_Left:
      if (resize) {
        if (w > MinKeySize) --KeyR;
      } else if (KeyL > 0) {
        --KeyL, --KeyR;
      }
      break;
    case Qt::Key_Up:
      if (resize) {
        if (h > MinKeySize) --KeyB;
      } else if (KeyT > 0) {
        --KeyT, --KeyB;
      }
      break;
    case Qt::Key_Right:
      if (panel->width() >= w + KeyL) {
        if (!resize) ++KeyL;
        ++KeyR;
      }
      break;
    case Qt::Key_Down:
      if (panel->height() >= h + KeyT) {
        if (!resize) ++KeyT;
        ++KeyB;
      }
      break;
    }
  }
  // The handler gets every key, arrows included, before the frame is drawn at its new place.
  if (OnKeyDown) OnKeyDown(this, key, shift);
  if (arrow && panel) DrawKeyFrame();
}

void TGHandle::KeyUp(int, Qt::KeyboardModifiers) {
  if (!FKeyMoving) return;
  DrawKeyFrame(); // removes the frame
  FKeyMoving = false;
  // Turns the key frame back into handle geometry: KeyL 10 and KeyR 30 give x 8 and width 25, the
  // geometry the key move started from.
  SetHandleBounds(KeyL - 2, KeyT - 2, KeyR - KeyL + 5, KeyB - KeyT + 5);
  update();
  if (TGBasePanel* panel = Panel()) panel->update();
}

void TGHandle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The markers are drawn in panel coordinates; the translation puts them in place on the handle.
  p.translate(-x(), -y());
  for (TGGraphicControl* o : Selected)
    o->DrawSelectionMarkers(p);
}

void TGHandle::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  MouseDown(e->button(), e->modifiers(), pos.x(), pos.y());
}

void TGHandle::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  MouseMove(e->buttons(), e->modifiers(), pos.x(), pos.y());
}

void TGHandle::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  MouseUp(e->button(), e->modifiers(), pos.x(), pos.y());
}

void TGHandle::mouseDoubleClickEvent(QMouseEvent*) {
  DblClick();
}

void TGHandle::keyPressEvent(QKeyEvent* e) {
  KeyDown(e->key(), e->modifiers());
}

void TGHandle::keyReleaseEvent(QKeyEvent* e) {
  // Holding a key repeats presses; the objects move on the real release.
  if (e->isAutoRepeat()) return;
  KeyUp(e->key(), e->modifiers());
}

void TGHandle::leaveEvent(QEvent*) {
  // The cursor stays as it is during a drag.
  if (FDragging) return;
  if (TGBasePanel* panel = Panel())
    SetScreenCursorId(panel->Pointing() ? TCursorId::crArrow : TCursorId::crDrag);
}
