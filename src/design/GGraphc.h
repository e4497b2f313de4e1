#pragma once

// The label object base: flags, zoom, right-button menu, bounds tracking and printing hooks.

#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

class TBaseReport;
class TGBasePanel;
class TPublishedClass;

using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseEvent =
    std::function<void(QObject* sender, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>;
using TMouseMoveEvent =
    std::function<void(QObject* sender, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)>;

// Shows a popup menu at a screen point without blocking. The menu's
// aboutToShow handlers run first. A hook (tests) may take over the showing.
void ShowPopupMenu(QMenu& menu, const QPoint& screenPos);
void SetPopupMenuHook(std::function<void(QMenu&, const QPoint&)> hook);

// Base of every object that can stand on a label design: a windowless child
// of a design panel with the Locked and Unselectable flags, a zoom factor,
// the right-button menu with the common commands and the print entry points.
class TGGraphicControl : public QWidget {
  Q_OBJECT
public:
  // The owner names the object's owning component (the main window); the
  // design panel becomes the widget parent.
  explicit TGGraphicControl(QObject* owner = nullptr);
  ~TGGraphicControl() override;

  // Published properties: Tag, Left, Top, Width, Height, Cursor, Hint,
  // Locked, Unselectable.
  static const TPublishedClass& StaticClass();

  QObject* Owner() const { return FOwner; }

  int Tag() const { return FTag; }
  void SetTag(int value) { FTag = value; }
  int Left() const { return x(); }
  void SetLeft(int value) { SetBounds(value, y(), width(), height()); }
  int Top() const { return y(); }
  void SetTop(int value) { SetBounds(x(), value, width(), height()); }
  int Width() const { return width(); }
  void SetWidth(int value) { SetBounds(x(), y(), value, height()); }
  int Height() const { return height(); }
  void SetHeight(int value) { SetBounds(x(), y(), width(), value); }
  // One bounds change; runs CheckBoundsChanged unless loading.
  void SetBounds(int left, int top, int width, int height);
  QRect BoundsRect() const { return geometry(); }
  int CursorId() const { return FCursorId; }
  void SetCursorId(int value) { FCursorId = value; }
  QString Hint() const { return FHint; }
  void SetHint(const QString& value) { FHint = value; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool value);
  bool Unselectable() const { return FUnselectable; }
  void SetUnselectable(bool value);

  // Zoom factor of the current coordinates.
  float Scale() const { return FScale; }
  // Rescales the bounds to s in one change (round half to even). The zoomed
  // bounds always derive from the bounds at zoom 1, so that any sequence of
  // zoom steps ends where it started and saves the same coordinates.
  void SetScale(float s);
  // Takes the factor without rescaling (objects adopted by a panel): the
  // current bounds are taken as bounds at that zoom.
  void SetScaleField(float s);
  // The bounds at zoom 1: the truth the zoomed bounds derive from. A change
  // made at another zoom updates only what it changes (a move keeps the size).
  QRect UnscaledBounds() const;
  // The bounds the stream writes as Left, Top, Width and Height: the current
  // ones, or the unscaled ones while the panel writes at zoom 1.
  QRect StoredBounds() const;

  // The object is being read from a stream: setters neither notify nor
  // touch the menu.
  bool Loading() const { return FLoading; }
  void BeginLoading() { FLoading = true; }
  void EndLoading();

  // The right-button menu, built by BuildObjectMenu when it is first asked
  // for: a design of thousands of objects shows few of their menus, and a
  // menu with its actions costs more than the object itself.
  QMenu* ObjectMenu();
  bool HasObjectMenu() const { return FObjectMenu != nullptr; }
  // Items kept for their checks; null until the menu is built.
  QAction* LockedItem = nullptr;
  // Double click on the only selected object calls this instead of the menu.
  TNotifyEvent OnEditAction;

  // Mouse events, assigned by the design panel.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnDblClick;

  // The parent design panel, or nothing.
  TGBasePanel* Panel() const;

  virtual void BuildObjectMenu();
  // Draws the object's content; the base draws nothing (the selection
  // markers are drawn by the panel's selection handle).
  virtual void Paint(QPainter& painter);
  virtual void CheckBoundsChanged();
  virtual void UpdateObjectMenu() {}
  virtual void ApplyFont(const QFont&) {}
  virtual void NextLabel() {}
  virtual void StartPrintRun() {}
  // Draws the object at a label whose top-left corner is (x, y) inches.
  // Text objects print through their one drawing routine, stretched into
  // place. Shapes and lines are the exception: they print through the report
  // engine's own figures in inches, with the pen width in hundredths of an
  // inch and the half-pen offsets of their print geometry, so that a line
  // keeps its printed width whatever the screen's pixels per inch; a scaled
  // screen drawing could not reproduce those widths and offsets.
  virtual void PrintTo(TBaseReport& report, double x, double y);
  // True for objects whose surface (gradients, textures) makes the printer
  // slow; the print status then asks the user to be patient.
  virtual bool HasComplexSurface() const { return false; }

  // Reports a user-visible change to the panel (not while printing).
  void NotifyChanged();
  // The selection markers in panel coordinates, when the object is selected.
  void DrawSelectionMarkers(QPainter& painter) const;
  // The topmost sibling of exactly this object's class, or nothing.
  TGGraphicControl* FindNewestSibling() const;

  // Object menu commands.
  void BringToFrontClick();
  void SendToBackClick();
  void CutClick();
  void CopyClick();
  void DeleteClick();
  void CloneCommand();
  void LockedClick();
  void UnselectableClick();
  void CenterVerticallyClick();
  void CenterHorizontallyClick();

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

  std::unique_ptr<QMenu> FObjectMenu;

  // Bounds that follow from the zoom (not from the user), such as a text
  // label refitting itself at 150 %: at zoom 1 they are the truth, at any
  // other zoom they leave the unscaled bounds alone.
  void SetDerivedBounds(int left, int top, int w, int h);

private:
  void KeepUnscaled(const QRect& old);

  QPointer<QObject> FOwner;
  bool CheckingBounds = false;
  float FScale = 1.0f;
  QRect FUnscaled;
  bool FUnscaledKnown = false;
  bool FDerivedBounds = false;
  // Bounds last seen by CheckBoundsChanged (left, top, right, bottom); all
  // zero until the first check.
  int LastLeft = 0, LastTop = 0, LastRight = 0, LastBottom = 0;
  bool FLocked = false;
  bool FUnselectable = false;
  bool FLoading = false;
  bool FShowWhenLoaded = false; // given a parent while being read
  int FTag = 0;
  int FCursorId = 0;
  QString FHint;
};
