#pragma once

#include "design/GGraphc.h"

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QWidget>

class TGBasePanel;

// What a drag on the handle takes hold of: the whole selection (the body),
// or one of the eight resize markers of a single selected object.
enum class TGrabZone {
  gzBody,
  gzTopLeft,
  gzTopRight,
  gzBottomLeft,
  gzBottomRight,
  gzTop,
  gzLeft,
  gzBottom,
  gzRight
};

// The selection handle of a design panel: a transparent child that lies over
// the selected objects and turns mouse drags and arrow keys into moves and
// resizes of them. It keeps the selection list and paints the objects'
// selection markers.
class TGHandle : public QWidget {
  Q_OBJECT
public:
  explicit TGHandle(TGBasePanel* panel);

  // A button held longer than this (ms) before the mouse moves starts a drag.
  static constexpr quint32 DragDelay = 10;
  // A release within this time (ms) of the press is a click: nothing moves.
  static constexpr quint32 ClickTime = 150;
  // A marker is grabbed within this distance (pixels) of its side or corner.
  static constexpr int MarkerReach = 8;
  // A side's middle marker is grabbed within this distance of the middle.
  static constexpr int MidMarkerReach = 6;
  // A point is on a selected object within this distance of its bounds.
  static constexpr int SelectionReach = 2;
  // Smallest width and height (pixels) a drag leaves the handle.
  static constexpr int MinDragSize = 5;
  // Shift+arrow shrinks the key rectangle no further than this width and height.
  static constexpr int MinKeySize = 10;

  // Colour of the markers of a single selection, and of a multiple one.
  qint32 Color() const { return FColor; }
  void SetColor(qint32 value);
  qint32 SecondaryColor() const { return FSecondaryColor; }
  void SetSecondaryColor(qint32 value);
  // A locked handle starts no drags.
  bool Locked() const { return FLocked; }
  void SetLocked(bool value) { FLocked = value; }
  int GridX() const { return FGridX; }
  void SetGridX(int value);
  int GridY() const { return FGridY; }
  void SetGridY(int value);
  bool SnapToGrid() const { return FGridX > 1 || FGridY > 1; }
  void SetSnapToGrid(bool value);

  QMenu* PanelMenu = nullptr;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  std::function<void(QObject* sender, int key, Qt::KeyboardModifiers)> OnKeyDown;

  void AddToSelection(TGGraphicControl* object);
  void RemoveFromSelection(TGGraphicControl* object);
  void ClearSelection();
  void FitToSelection();
  int SelectedCount() const { return Selected.size(); }
  TGGraphicControl* SelectedObject(int i) const;
  int SelectionIndex(const TGGraphicControl* object) const;
  const QList<TGGraphicControl*>& Selection() const { return Selected; }
  // p in panel coordinates: on a selected object grown by SelectionReach on
  // every side.
  bool PointOnSelection(const QPoint& p) const;
  TGGraphicControl* SelectedObjectAt(const QPoint& p) const;
  void BringSelectionToFront();
  void SendSelectionToBack();

  // Sets the handle's bounds and moves/resizes the unlocked selected objects
  // by the same offsets and size changes.
  void SetHandleBounds(int left, int top, int width, int height);
  // New handle bounds for a drag to (x, y) in handle coordinates.
  QRect DragBounds(int x, int y) const;

  // Input, in handle coordinates.
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void DblClick();
  void KeyDown(int key, Qt::KeyboardModifiers shift);
  void KeyUp(int key, Qt::KeyboardModifiers shift);

  // State, readable for the panel and tests.
  TGrabZone GrabZone() const { return FGrabZone; }
  bool Dragging() const { return FDragging; }
  bool KeyMoving() const { return FKeyMoving; }
  QRect DragFrame() const { return FDragFrame; }
  // Arrow-key rectangle as (left, top, right, bottom), right/bottom exclusive.
  QRect KeyRect() const { return QRect(KeyL, KeyT, KeyR - KeyL, KeyB - KeyT); }
  quint32 MouseDownTime() const { return FMouseDownTime; }
  bool DoubleClicked = false;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  TGBasePanel* Panel() const;
  void ShowDragFrame(int x, int y);
  void RemoveDragFrame();
  QPoint Clamp(int x, int y) const;
  void Capture();
  void ReleaseCapture();
  void PassThrough(QEvent::Type type, Qt::MouseButton button, int x, int y);
  void DrawKeyFrame();

  QList<TGGraphicControl*> Selected;
  qint32 FColor = 0;
  qint32 FSecondaryColor = 0x808080;
  bool FLocked = false;
  int FGridX = 1, FGridY = 1;
  int GridStepX = 8, GridStepY = 8;
  quint32 FMouseDownTime = 0;
  QPoint DragStart;
  TGrabZone FGrabZone = TGrabZone::gzBody;
  bool FDragging = false;
  bool FKeyMoving = false;
  // Arrow-key rectangle: left, top, right, bottom (right/bottom exclusive).
  int KeyL = 0, KeyT = 0, KeyR = 0, KeyB = 0;
  QRect FDragFrame; // bounds whose frame is shown; null when none
};
