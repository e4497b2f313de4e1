/*
 * Turns a widget into a label design surface: graphic objects are its child widgets, a TGHandle
 * lies over the selected ones and a TGFrameOverlay draws dotted frames above both. Mouse input
 * from the objects and from the handle is converted to panel coordinates and routed to
 * ObjectMouseDown, HandleMouseDown and the shared MouseDown/MouseMove/MouseUp. In pointing mode
 * (FPointing) these select objects; otherwise a rubber band is drawn and passed to CreateObject.
 * Cut, copy and paste go through a single object filer shared by all panels and a clipboard file
 * in the writable folder. Zooming keeps the zoom-1 size as the reference and rescales each object,
 * and the background image is cached until a setter or a resize invalidates it.
 */
#include "design/Gbasepnl.h"

#include "design/DesignCursors.h"
#include "design/GHandle.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QChildEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <bitset>
#include <functional>

namespace {
constexpr int CornerSize = 24; // rounded outline corners, fixed whatever the zoom

// Clip shape for the pictures and the grid mask in ComposeBackground, over (0, 0)-(w + 1, h + 1),
// one pixel wider and taller than the image; the rounded corners get radius CornerSize / 2 = 12.
QPainterPath OutlinePath(TLabelShapeType shape, int w, int h) {
  QPainterPath path;
  const QRectF r(0, 0, w + 1, h + 1);
  using enum TLabelShapeType;
  switch (shape) {
  case lsRectangle:
    path.addRect(r);
    break;
  case lsRoundRect:
    path.addRoundedRect(r, CornerSize / 2.0, CornerSize / 2.0);
    break;
  case lsEllipse:
    path.addEllipse(r);
    break;
  }
  return path;
}

// A function-local static, so every panel shares one filer through SetObjectFiler and ObjectFiler;
// while it is null, paste, cut and copy return without doing anything.
TGObjectFiler*& FilerSlot() {
  static TGObjectFiler* filer = nullptr;
  return filer;
}

// Exclusive right/bottom; a rectangle of zero area meets nothing.
bool Intersects(const QRect& a, int l, int t, int r, int b) {
  return qMax(a.x(), l) < qMin(a.x() + a.width(), r) &&
         qMax(a.y(), t) < qMin(a.y() + a.height(), b);
}

// (l, t)-(r, b) with the corners put in order; may be empty.
QRect Ordered(int l, int t, int r, int b) {
  return QRect(qMin(l, r), qMin(t, b), qAbs(r - l), qAbs(b - t));
}
} // namespace

// Dotted frames over the whole panel: the rubber band, the drag frame and
// the arrow-key frame. Drawn black on white dots so they show on any
// background, and removed by repainting, so they leave no traces.
class TGFrameOverlay : public QWidget {
public:
  // Clicks pass through the overlay to the panel, the handle and the objects below it; it stays
  // hidden until Toggle adds a frame.
  explicit TGFrameOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
  }
  QList<QRect> Frames; // (left, top, right, bottom) as QRect, right/bottom exclusive

  // Works like an XOR draw: toggling a rectangle that is already listed removes it, otherwise it
  // is added, so two toggles of the same rectangle leave nothing behind. The area is invalidated
  // whether the frame is added or removed. While any frame remains, the overlay covers the parent
  // and is raised above its siblings.
  void Toggle(const QRect& r) {
    update(Area(r));
    if (!Frames.removeOne(r)) Frames.append(r);
    if (Frames.isEmpty()) {
      hide();
    } else {
      setGeometry(parentWidget()->rect());
      raise();
      show();
    }
  }

protected:
  // Grown by one pixel on every side, so the repaint also covers the outline's edge pixels.
  static QRect Area(const QRect& r) { return r.normalized().adjusted(-1, -1, 1, 1); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (const QRect& r : Frames) {
      // The outline of (left, top)-(right, bottom), right/bottom exclusive.
      const QRect n = r.normalized();
      // drawRect with a zero-width pen covers width + 1 pixels, hence the -1: (0, 0, 10, 5)
      // becomes outline (0, 0, 9, 4), which covers pixels 0..9 and 0..4.
      const QRect outline(n.x(), n.y(), qMax(0, n.width() - 1), qMax(0, n.height() - 1));
      p.setBrush(Qt::NoBrush);
      // A solid white line goes under the black dotted one, so the gaps between the dots show
      // white.
      p.setPen(QPen(Qt::white, 0));
      p.drawRect(outline);
      p.setPen(QPen(Qt::black, 0, Qt::DotLine));
      p.drawRect(outline);
    }
  }
};

// The handle's callbacks are set here, because HookObject only handles graphic controls. The
// handle's up and move events reach ObjectMouseUp and ObjectMouseMove, which add the handle's own
// position to get panel coordinates.
TGBasePanel::TGBasePanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  FHandle = new TGHandle(this);
  FHandle->OnMouseDown = [this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x,
                                int y) { HandleMouseDown(s, b, m, x, y); };
  FHandle->OnMouseUp = [this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x,
                              int y) { ObjectMouseUp(s, b, m, x, y); };
  FHandle->OnMouseMove = [this](QObject* s, Qt::MouseButtons b, Qt::KeyboardModifiers m, int x,
                                int y) { ObjectMouseMove(s, b, m, x, y); };
  FHandle->OnDblClick = [this](QObject* s) { ObjectDblClick(s); };
  FHandle->OnKeyDown = [this](QObject*, int key, Qt::KeyboardModifiers m) { KeyDown(key, m); };
  // Snapping starts off; the panel's SetSnapToGrid switches it on later.
  FHandle->SetSnapToGrid(false);
  FOverlay = new TGFrameOverlay(this);
  // Hidden holder for freed objects until they are deleted (see FreeObject).
  FFreed = new QWidget(this);
  FFreed->hide();
  FClipboardFile = WritableFolder() + QStringLiteral("Clipbrd.tmp");
  FTempFileName = WritableFolder() + QStringLiteral("TempFile.tmp");
  BuildPanelMenu();
}

// Removal failures are ignored. FPanelMenu has no parent (BuildPanelMenu), so it is deleted here.
TGBasePanel::~TGBasePanel() {
  if (FOwnsClipboardFile)
    for (const QString& name : {FClipboardFile, FTempFileName})
      if (QFile::exists(name)) QFile::remove(name); // failures ignored
  delete FPanelMenu;
}

// UniqueName and paste search under this object: FOwner when set, otherwise the top-level window.
QObject* TGBasePanel::Owner() const {
  if (FOwner) return FOwner;
  return window();
}

void TGBasePanel::SetObjectFiler(TGObjectFiler* filer) {
  FilerSlot() = filer;
}
TGObjectFiler* TGBasePanel::ObjectFiler() {
  return FilerSlot();
}

// Only direct children that are graphic controls, in children() order. Objects parked under FFreed
// are excluded because they are not direct children.
QList<TGGraphicControl*> TGBasePanel::LabelObjects() const {
  QList<TGGraphicControl*> list;
  for (QObject* child : children())
    if (auto* o = qobject_cast<TGGraphicControl*>(child)) list.append(o);
  return list;
}

bool TGBasePanel::SomethingSelected() const {
  return FHandle->SelectedCount() > 0;
}

// While FRescaling is set, DoLabelChanged stays silent. The zoom-1 size is taken again when the
// panel was resized since the last zoom. Example: FScale 2, size 201x100 that differs from
// FZoomedSize gives RoundHalfEven(100.5) = 100 and 50, so the size is 100x50; s = 1.5 then resizes
// to 150x75.
void TGBasePanel::SetScale(float s) {
  if (s == FScale) return;
  FRescaling = true;
  // A zero scale is treated as 1 before it is used as a divisor below.
  if (FScale * 10 == 0) FScale = 1.0f;
  // The label's size at zoom 1 is the truth; zoomed sizes derive from it.
  // Sized by its owner since the last zoom: that size is the new truth.
  if (FScale == 1.0f)
    FUnscaledSize = size();
  else if (size() != FZoomedSize)
    FUnscaledSize =
        QSize(RoundHalfEven(double(width()) / FScale), RoundHalfEven(double(height()) / FScale));
  if (s == 1.0f)
    resize(FUnscaledSize);
  else
    resize(RoundHalfEven(double(FUnscaledSize.width()) * s),
           RoundHalfEven(double(FUnscaledSize.height()) * s));
  FZoomedSize = size();
  FScale = s;
  for (TGGraphicControl* o : LabelObjects())
    o->SetScale(s);
  // Pending events from the resizes run while FRescaling is still true, so any DoLabelChanged they
  // trigger reports nothing.
  QApplication::processEvents();
  FRescaling = false;
}

// Runs work with every object at scale 1 while the panel keeps its zoomed size. TBack's destructor
// restores each object's scale and the previous FRescaling value even if work throws, so nested
// calls keep the outer flag.
void TGBasePanel::AtObjectZoomOne(const std::function<void()>& work) {
  if (FScale == 1.0f) {
    work();
    return;
  }
  const bool rescaling = FRescaling;
  FRescaling = true;
  struct TBack {
    TGBasePanel* Panel;
    bool Rescaling;
    ~TBack() {
      for (TGGraphicControl* o : Panel->LabelObjects())
        o->SetScale(Panel->FScale);
      // Text objects refit to the zoom as they paint: while the change
      // reports are still off, as after a zoom.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
      Panel->FRescaling = Rescaling;
    }
  } back{this, rescaling};
  for (TGGraphicControl* o : LabelObjects())
    o->SetScale(1.0f);
  work();
}

// Only sets FWritingAtZoomOne for the duration of work and restores its previous value afterwards,
// also on an exception; a nested call leaves it set until the outermost call ends.
void TGBasePanel::WriteAtZoomOne(const std::function<void()>& work) {
  const bool writing = FWritingAtZoomOne;
  FWritingAtZoomOne = true;
  struct TBack {
    bool& Flag;
    bool Was;
    ~TBack() { Flag = Was; }
  } back{FWritingAtZoomOne, writing};
  work();
}

void TGBasePanel::SetShape(TLabelShapeType shape) {
  FShape = shape;
  InvalidateBackground();
}

void TGBasePanel::SetDrawOutline(bool value) {
  FDrawOutline = value;
  InvalidateBackground();
}

// The handle snaps whenever a grid step is above 1, so setting the steps turns snapping on, and it
// is switched off again when the panel does not snap. gs4x4 gives a step of 4; any other size
// gives 8.
void TGBasePanel::SetGridSize(TGridSize value) {
  FGridSize = value;
  const int step = value == TGridSize::gs4x4 ? 4 : 8;
  FHandle->SetGridX(step);
  FHandle->SetGridY(step);
  if (!FSnapToGrid) FHandle->SetSnapToGrid(false);
  InvalidateBackground();
}

void TGBasePanel::SetShowGrid(bool value) {
  FShowGrid = value;
  InvalidateBackground();
}

// The handle's snapping follows its grid steps, so turning it on sets the steps again from
// FGridSize.
void TGBasePanel::SetSnapToGrid(bool value) {
  if (value == FSnapToGrid) return;
  FSnapToGrid = value;
  FHandle->SetSnapToGrid(value);
  if (value) {
    const int step = FGridSize == TGridSize::gs4x4 ? 4 : 8;
    FHandle->SetGridX(step);
    FHandle->SetGridY(step);
    FHandle->SetSnapToGrid(true);
  }
}

void TGBasePanel::SetPicture(const QPixmap& picture) {
  FPicture = picture;
  InvalidateBackground();
}

void TGBasePanel::SetColorPicture(const QPixmap& picture) {
  FColorPicture = picture;
  InvalidateBackground();
}

void TGBasePanel::DoLabelChanged() {
  if (!FRescaling && LabelChangedEvent) LabelChangedEvent(this);
}

// FHandleUpdatePosted is cleared before FitToSelection runs, so a bounds change caused by the
// refit can post one more refit.
void TGBasePanel::PostHandleUpdate() {
  // One refit for all the bounds changes of one event (a zoom moves every object).
  if (FHandleUpdatePosted) return;
  FHandleUpdatePosted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FHandleUpdatePosted = false;
        FHandle->FitToSelection();
      },
      Qt::QueuedConnection);
}

// Routes an object's mouse and double-click callbacks to the panel's handlers; other kinds of
// object are left untouched.
void TGBasePanel::HookObject(QObject* object) {
  auto* o = qobject_cast<TGGraphicControl*>(object);
  if (!o) return;
  o->OnMouseDown = [this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    ObjectMouseDown(s, b, m, x, y); // virtual: a derived panel's override is used
  };
  o->OnMouseUp = [this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    ObjectMouseUp(s, b, m, x, y);
  };
  o->OnMouseMove = [this](QObject* s, Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y) {
    ObjectMouseMove(s, b, m, x, y);
  };
  o->OnDblClick = [this](QObject* s) { ObjectDblClick(s); };
}

// Objects pasted from the filer come with no callbacks, so every object is hooked again and given
// the current zoom through SetScaleField.
void TGBasePanel::HookAllObjects() {
  for (TGGraphicControl* o : LabelObjects()) {
    HookObject(o);
    o->SetScaleField(FScale);
  }
}

// The object stays hidden while it is reparented, named and sized, and is never smaller than
// 10x15. The handle is raised so it stays above the new object.
void TGBasePanel::AddObject(TGGraphicControl* object, const QRect& rect) {
  object->hide();
  object->setParent(this);
  object->setObjectName(UniqueName(QStringLiteral("Special")));
  object->SetBounds(rect.x(), rect.y(), qMax(rect.width(), 10), qMax(rect.height(), 15));
  HookObject(object);
  object->SetScaleField(FScale);
  object->show();
  FHandle->raise();
  DoLabelChanged();
  QApplication::processEvents();
}

// Returns prefix plus the lowest free number in 1..1000, and an empty string when all are taken.
// Only canonical numbers count as used: with Special1, Special2 and Special03, "03" differs from
// "3", so the result is Special3. A name equal to the prefix is skipped by the size check.
QString TGBasePanel::UniqueName(const QString& prefix) const {
  // One pass over the owner and all its components marks the numbers in use,
  // instead of one search of a design of thousands of objects per number.
  constexpr int Last = 1000;
  std::bitset<Last + 1> used;
  const std::function<void(const QObject*)> mark = [&](const QObject* o) {
    const QString& name = o->objectName();
    if (name.size() > prefix.size() && name.startsWith(prefix)) {
      const QStringView digits = QStringView(name).mid(prefix.size());
      bool ok = false;
      const int n = digits.toInt(&ok);
      if (ok && n >= 1 && n <= Last && digits == QString::number(n)) used.set(size_t(n));
    }
    for (const QObject* child : o->children())
      mark(child);
  };
  mark(Owner());
  for (int i = 1; i <= Last; ++i)
    if (!used.test(size_t(i))) return prefix + QString::number(i);
  return QString();
}

// Removed from its panel's selection and hidden first. Deletion waits for the event loop, and
// until then the object sits under FFreed and is no longer listed by LabelObjects.
void TGBasePanel::FreeObject(TGGraphicControl* object) {
  if (!object) return;
  TGBasePanel* panel = object->Panel();
  if (panel) panel->Handle()->RemoveFromSelection(object);
  object->hide();
  if (panel) {
    // Off the panel but not out of its window: leaving the window walks the
    // window's whole focus chain, once per object, thousands of objects when a
    // design is cleared. The name goes at once, free for the next object.
    object->setObjectName(QString());
    object->setParent(panel->FFreed);
  } else {
    object->setParent(nullptr);
  }
  object->deleteLater(); // its menu may be the one running this command
}

// A paste is ignored when it comes within 1000 ms of the end of the previous paste; the first
// paste only records the time. Example: a paste finishing at tick 5200 and another at 5800 gives
// 600 < 1000, so the second is dropped. The unsigned subtraction still works when the tick count
// wraps.
void TGBasePanel::ClipboardAction(TClipboardKind kind) {
  using enum TClipboardKind;
  TGObjectFiler* filer = ObjectFiler();
  if (kind == ckPaste) {
    if (!filer) return;
    const quint32 now = GetTickCount();
    if (LastPasteTime == 0)
      LastPasteTime = now;
    else if (now - LastPasteTime < 1000)
      return; // the same shortcut seen twice
    filer->ReadPasted(Owner(), *this, FClipboardFile);
    HookAllObjects();
    DoLabelChanged();
    QApplication::processEvents();
    LastPasteTime = GetTickCount();
    return;
  }
  // Copy with nothing selected writes nothing; Cut with nothing selected deletes nothing. Delete
  // skips this block and needs no filer.
  if (kind == ckCut || kind == ckCopy) {
    // Without the filer the selection cannot be kept: cut deletes nothing.
    if (!filer) return;
    if (SomethingSelected() && !filer->WriteObjects(FHandle->Selection(), FClipboardFile))
      return; // not kept: cut deletes nothing
    if (kind == ckCopy) return;
  }
  // Works on a copy, because RemoveFromSelection changes the live list; every object freed reports
  // one label change.
  const QList<TGGraphicControl*> selection = FHandle->Selection();
  for (int i = selection.size() - 1; i >= 0; --i) {
    FHandle->RemoveFromSelection(selection[i]);
    FreeObject(selection[i]);
    DoLabelChanged();
  }
}

// A selected object stands for the whole selection. Otherwise only this object is affected, and a
// paste on an unselected object does nothing.
void TGBasePanel::ObjectClipboardAction(TGGraphicControl* object, TClipboardKind kind) {
  using enum TClipboardKind;
  if (FHandle->SelectionIndex(object) >= 0) {
    ClipboardAction(kind);
    return;
  }
  if (kind == ckCut || kind == ckCopy) {
    TGObjectFiler* filer = ObjectFiler();
    if (!filer || !filer->WriteObjects({object}, FClipboardFile)) return;
  }
  if (kind == ckCut || kind == ckDelete) {
    DoLabelChanged();
    FHandle->RemoveFromSelection(object);
    FreeObject(object);
  }
}

// Selection is cleared first, then every object is freed from the top of the stack down.
void TGBasePanel::ClearAll() {
  FHandle->ClearSelection();
  const QList<TGGraphicControl*> objects = LabelObjects();
  for (int i = objects.size() - 1; i >= 0; --i)
    FreeObject(objects[i]);
}

void TGBasePanel::NextLabelAll() {
  for (TGGraphicControl* o : LabelObjects())
    o->NextLabel();
}

void TGBasePanel::StartPrintRunAll() {
  for (TGGraphicControl* o : LabelObjects())
    o->StartPrintRun();
}

void TGBasePanel::PrintAll(TBaseReport& report, double x, double y) {
  for (TGGraphicControl* o : LabelObjects())
    o->PrintTo(report, x, y);
}

// Only objects past the right or bottom edge move: top at most height - 10, left at most width -
// 20.
void TGBasePanel::PullObjectsInside() {
  FHandle->ClearSelection();
  for (TGGraphicControl* o : LabelObjects()) {
    if (o->Top() > height() - 10) o->SetTop(height() - 10);
    if (o->Left() > width() - 20) o->SetLeft(width() - 20);
  }
}

// Frees objects whose top is below height - 10 or whose left is past width - 10 (not the width -
// 20 used by PullObjectsInside), and objects with zero width or height.
void TGBasePanel::DeleteObjectsOutside() {
  FHandle->ClearSelection();
  const QList<TGGraphicControl*> objects = LabelObjects();
  for (int i = objects.size() - 1; i >= 0; --i) {
    TGGraphicControl* o = objects[i];
    if (o->Top() > height() - 10 || o->Left() > width() - 10 || o->Width() < 1 || o->Height() < 1)
      FreeObject(o);
  }
}

// Does nothing here; MouseUp calls it with the rubber rectangle when the panel is not in pointing
// mode.
void TGBasePanel::CreateObject(const QRect&) {}

// x and y are object coordinates; adding the object's Left/Top gives panel coordinates. An
// unselectable object, or any object outside pointing mode, acts like the bare panel (rubber band
// or panel menu). A right-click opens the object's menu only when it is the sole selection.
void TGBasePanel::ObjectMouseDown(QObject* sender, Qt::MouseButton button,
                                  Qt::KeyboardModifiers shift, int x, int y) {
  auto* object = qobject_cast<TGGraphicControl*>(sender);
  if (!object) return;
  if (!FPointing || object->Unselectable()) {
    MouseDown(button, shift, x + object->Left(), y + object->Top());
    return;
  }
  if (!(shift & Qt::ShiftModifier)) FHandle->ClearSelection();
  FHandle->AddToSelection(object);
  FHandle->update();
  if (FHandle->SelectedCount() == 1 && button == Qt::RightButton && object->ObjectMenu())
    ShowPopupMenu(*object->ObjectMenu(), QCursor::pos());
}

// The sender may be an object or the handle; the hand cursor is shown only over objects in
// pointing mode.
void TGBasePanel::ObjectMouseMove(QObject* sender, Qt::MouseButtons buttons,
                                  Qt::KeyboardModifiers shift, int x, int y) {
  auto* w = qobject_cast<QWidget*>(sender);
  if (!w) return;
  if (qobject_cast<TGGraphicControl*>(sender) && FPointing)
    SetScreenCursorId(TCursorId::crHandPoint);
  MouseMove(buttons, shift, x + w->x(), y + w->y());
}

void TGBasePanel::ObjectMouseUp(QObject* sender, Qt::MouseButton button,
                                Qt::KeyboardModifiers shift, int x, int y) {
  auto* w = qobject_cast<QWidget*>(sender);
  if (!w) return;
  MouseUp(button, shift, x + w->x(), y + w->y());
}

// In pointing mode only a shift-click does anything: it deselects every selected object whose
// geometry contains the point. Example: A and B selected and a shift-click inside A leaves only B.
// Other clicks are left to the handle.
void TGBasePanel::HandleMouseDown(QObject*, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                  int x, int y) {
  if (!FPointing) {
    MouseDown(button, shift, x + FHandle->x(), y + FHandle->y());
    return;
  }
  if (!(shift & Qt::ShiftModifier)) return;
  const QPoint p(x + FHandle->x(), y + FHandle->y());
  QList<TGGraphicControl*> keep = FHandle->Selection();
  FHandle->ClearSelection();
  QApplication::processEvents();
  keep.removeIf([&](TGGraphicControl* o) { return o->geometry().contains(p); });
  for (TGGraphicControl* o : keep)
    FHandle->AddToSelection(o);
}

// From the handle, this works only for a single selection: the object under the cursor, else the
// first selected, runs its edit action or, if it has none, shows its menu.
void TGBasePanel::ObjectDblClick(QObject* sender) {
  const QPoint screen = QCursor::pos();
  if (sender == FHandle) {
    if (FHandle->SelectedCount() > 1) return;
    TGGraphicControl* o = FHandle->SelectedObjectAt(mapFromGlobal(screen));
    if (!o) o = FHandle->SelectedObject(0);
    if (o) {
      if (o->OnEditAction)
        o->OnEditAction(this);
      else if (o->ObjectMenu())
        ShowPopupMenu(*o->ObjectMenu(), screen);
    }
  } else if (auto* o = qobject_cast<TGGraphicControl*>(sender)) {
    if (o->ObjectMenu()) ShowPopupMenu(*o->ObjectMenu(), screen);
  }
  FHandle->DoubleClicked = true;
}

// Every button sets the rubber corners to the point, but only the left button starts banding;
// right and middle open the panel menu.
void TGBasePanel::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  RubberL = RubberR = x;
  RubberT = RubberB = y;
  if (button == Qt::RightButton || button == Qt::MiddleButton) {
    ShowPopupMenu(*FPanelMenu, QCursor::pos());
  } else if (button == Qt::LeftButton) {
    FRubberBanding = true;
    SetScreenCursorId(TCursorId::crHandPoint);
  }
}

// The previous frame is toggled off before the corner moves and the new frame is toggled on after
// it.
void TGBasePanel::MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
  if (!FRubberBanding) return;
  SetScreenCursorId(TCursorId::crHandPoint);
  DrawXorFrame(Ordered(RubberL, RubberT, RubberR, RubberB));
  RubberR = x;
  RubberB = y;
  DrawXorFrame(Ordered(RubberL, RubberT, RubberR, RubberB));
}

// After these swaps RubberL/RubberT are the smaller corner, taken from the release point. Example:
// a drag from x = 50 released at x = 20 gives RubberL = 20 and RubberR = 50.
void TGBasePanel::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y) {
  if (!FRubberBanding) return;
  // Remove the frame drawn on the last move.
  const QRect shown = Ordered(RubberL, RubberT, RubberR, RubberB);
  // Only if the frame is still listed; a zero-size frame was never added.
  if (FOverlay->Frames.contains(shown)) DrawXorFrame(shown);
  if (RubberR < RubberL) {
    RubberR = RubberL;
    RubberL = x;
  }
  if (RubberB < RubberT) {
    RubberB = RubberT;
    RubberT = y;
  }
  update(RubberRect());
  FRubberBanding = false;
  if (FPointing) {
    SelectInRect(RubberRect(), shift);
    FHandle->update();
  } else {
    CreateObject(RubberRect());
    if (DroppedObjectEvent) DroppedObjectEvent(this);
  }
  if (FPointing) SetScreenCursorId(TCursorId::crArrow);
}

// Without Shift, the new selection is the objects meeting r. With Shift, each object meeting r
// flips its state relative to the old selection. Objects are visited from the top of the stack
// down.
void TGBasePanel::SelectInRect(const QRect& r, Qt::KeyboardModifiers shift) {
  const bool withShift = shift & Qt::ShiftModifier;
  QList<TGGraphicControl*> list;
  if (withShift) list = FHandle->Selection();
  FHandle->ClearSelection();
  const QList<TGGraphicControl*> objects = LabelObjects();
  const int l = r.x(), t = r.y(), rr = r.x() + r.width(), b = r.y() + r.height();
  for (int i = objects.size() - 1; i >= 0; --i) {
    TGGraphicControl* o = objects[i];
    if (!Intersects(o->geometry(), l, t, rr, b)) continue;
    if (withShift && list.contains(o))
      list.removeOne(o);
    else
      list.append(o);
  }
  for (TGGraphicControl* o : list)
    FHandle->AddToSelection(o);
}

// Returns true for Ctrl+C, Ctrl+V, Ctrl+X and Delete; any other key returns false, so
// keyPressEvent passes it on to QWidget.
bool TGBasePanel::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  using enum TClipboardKind;
  if (modifiers & Qt::ControlModifier) {
    switch (key) {
    case Qt::Key_C:
      ClipboardAction(ckCopy);
      return true;
    case Qt::Key_V:
      ClipboardAction(ckPaste);
      return true;
    case Qt::Key_X:
      ClipboardAction(ckCut);
      return true;
    default:
      return false;
    }
  }
  if (key == Qt::Key_Delete) {
    ClipboardAction(ckDelete);
    return true;
  }
  return false;
}

void TGBasePanel::BuildPanelMenu() {
  using enum TClipboardKind;
  // Created without a parent and deleted in the destructor; the handle gets the same pointer
  // through PanelMenu.
  FPanelMenu = new QMenu;
  QMenu* m = FPanelMenu;
  auto add = [&](const char* caption, void (TGBasePanel::*slot)()) {
    QAction* a = m->addAction(QString::fromLatin1(caption));
    connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return a;
  };
  mnuBringToFront = add("Bring To Front", &TGBasePanel::BringToFrontClick);
  mnuSendToBack = add("Send To Back", &TGBasePanel::SendToBackClick);
  m->addSeparator();
  mnuCut = m->addAction(QStringLiteral("Cut"), this, [this] { ClipboardAction(ckCut); });
  mnuCopy = m->addAction(QStringLiteral("Copy"), this, [this] { ClipboardAction(ckCopy); });
  mnuPaste = m->addAction(QStringLiteral("Paste"), this, [this] { ClipboardAction(ckPaste); });
  m->addSeparator();
  mnuDelete = m->addAction(QStringLiteral("Delete"), this, [this] { ClipboardAction(ckDelete); });
  m->addSeparator();
  mnuAlignLeft = add("Align Left", &TGBasePanel::AlignLeftClick);
  mnuAlignRight = add("Align Right", &TGBasePanel::AlignRightClick);
  mnuAlignTops = add("Align Tops", &TGBasePanel::AlignTopsClick);
  mnuAlignBottoms = add("Align Bottoms", &TGBasePanel::AlignBottomsClick);
  m->addSeparator();
  mnuCenterVertically = add("Center Vertically", &TGBasePanel::CenterVerticallyClick);
  mnuCenterHorizontally = add("Center Horizontally", &TGBasePanel::CenterHorizontallyClick);
  m->addSeparator();
  mnuLockAll = add("Lock All", &TGBasePanel::LockAllClick);
  mnuUnlockAll = add("Unlock All", &TGBasePanel::UnlockAllClick);
  m->addSeparator();
  mnuMarkAllSelectable = add("Mark All Selectable", &TGBasePanel::MarkAllSelectableClick);
  mnuMarkAllUnselectable = add("Mark All Unselectable", &TGBasePanel::MarkAllUnselectableClick);
  mnuSelectAll = add("Select All", &TGBasePanel::SelectAllClick);
  m->addSeparator();
  mnuFont = add("Font", &TGBasePanel::FontClick);
  // The enabled state of the actions is recomputed each time the menu opens.
  connect(m, &QMenu::aboutToShow, this, &TGBasePanel::UpdatePanelMenu);
  FHandle->PanelMenu = m;
}

void TGBasePanel::UpdatePanelMenu() {
  const bool selected = SomethingSelected();
  // Paste, Select All and the Mark All entries are not in this list.
  for (QAction* a :
       {mnuBringToFront, mnuSendToBack, mnuCut, mnuCopy, mnuDelete, mnuAlignLeft, mnuAlignRight,
        mnuAlignTops, mnuAlignBottoms, mnuCenterVertically, mnuCenterHorizontally, mnuFont})
    a->setEnabled(selected);
  // Paste is enabled whenever a clipboard file exists, even one written by another panel.
  mnuPaste->setEnabled(QFile::exists(FClipboardFile));
  const bool several = !LabelObjects().isEmpty(); // more children than the handle
  mnuLockAll->setEnabled(several);
  mnuUnlockAll->setEnabled(several);
}

void TGBasePanel::BringToFrontClick() {
  if (!SomethingSelected()) return;
  FHandle->BringSelectionToFront();
  DoLabelChanged();
}

// Selection is cleared after the objects are moved to the back.
void TGBasePanel::SendToBackClick() {
  if (!SomethingSelected()) return;
  FHandle->SendSelectionToBack();
  FHandle->ClearSelection();
  DoLabelChanged();
}

// The lefts are compared starting from width(). Example: lefts 30, 12 and 45 all become 12.
void TGBasePanel::AlignLeftClick() {
  if (!SomethingSelected()) return;
  DoLabelChanged();
  int m = width();
  for (TGGraphicControl* o : FHandle->Selection())
    m = qMin(m, o->Left());
  for (TGGraphicControl* o : FHandle->Selection())
    o->SetLeft(m);
  update();
}

// Example: an object 10 wide at left 40 and one 20 wide at left 5 give m = 50, so the lefts become
// 40 and 30.
void TGBasePanel::AlignRightClick() {
  if (!SomethingSelected()) return;
  DoLabelChanged();
  int m = 0;
  for (TGGraphicControl* o : FHandle->Selection())
    m = qMax(m, o->Left() + o->Width());
  for (TGGraphicControl* o : FHandle->Selection())
    o->SetLeft(m - o->Width());
  update();
}

void TGBasePanel::AlignTopsClick() {
  if (!SomethingSelected()) return;
  DoLabelChanged();
  int m = height();
  for (TGGraphicControl* o : FHandle->Selection())
    m = qMin(m, o->Top());
  for (TGGraphicControl* o : FHandle->Selection())
    o->SetTop(m);
  update();
}

void TGBasePanel::AlignBottomsClick() {
  if (!SomethingSelected()) return;
  DoLabelChanged();
  int m = 0;
  for (TGGraphicControl* o : FHandle->Selection())
    m = qMax(m, o->Top() + o->Height());
  for (TGGraphicControl* o : FHandle->Selection())
    o->SetTop(m - o->Height());
  update();
}

// The objects' commands let pending events run, which may change the
// selection: the loops below go over a copy of it.
void TGBasePanel::CenterVerticallyClick() {
  const QList<TGGraphicControl*> selection = FHandle->Selection();
  for (TGGraphicControl* o : selection)
    o->CenterVerticallyClick();
  update();
}

void TGBasePanel::CenterHorizontallyClick() {
  const QList<TGGraphicControl*> selection = FHandle->Selection();
  for (TGGraphicControl* o : selection)
    o->CenterHorizontallyClick();
  update();
}

// Objects that are already locked are not touched.
void TGBasePanel::LockAllClick() {
  for (TGGraphicControl* o : LabelObjects())
    if (!o->Locked()) o->SetLocked(true);
}

void TGBasePanel::UnlockAllClick() {
  for (TGGraphicControl* o : LabelObjects())
    if (o->Locked()) o->SetLocked(false);
}

void TGBasePanel::MarkAllSelectableClick() {
  for (TGGraphicControl* o : LabelObjects())
    o->SetUnselectable(false);
}

void TGBasePanel::MarkAllUnselectableClick() {
  for (TGGraphicControl* o : LabelObjects())
    o->SetUnselectable(true);
}

void TGBasePanel::SelectAllClick() {
  FHandle->ClearSelection();
  for (TGGraphicControl* o : LabelObjects())
    FHandle->AddToSelection(o);
}

// The dialog starts from the panel's font; the loop works on a copy of the selection, as the
// center commands do.
void TGBasePanel::FontClick() {
  if (!SomethingSelected()) return;
  if (const auto f = Dialogs().ChooseFont(font())) {
    const QList<TGGraphicControl*> selection = FHandle->Selection();
    for (TGGraphicControl* o : selection)
      o->ApplyFont(*f);
    update();
  }
}

// A zero-size frame is never toggled, so it can never remain in Frames with nothing visible to
// remove it.
void TGBasePanel::DrawXorFrame(const QRect& r) {
  if (r.width() > 0 && r.height() > 0) FOverlay->Toggle(r); // an empty frame draws nothing
}

QList<QRect> TGBasePanel::XorFrames() const {
  return FOverlay->Frames;
}

void TGBasePanel::InvalidateBackground() {
  BackgroundValid = false;
  update();
}

// The image is rebuilt only after an invalidation or when the panel's size no longer matches it.
const QImage& TGBasePanel::Background() {
  if (!BackgroundValid || FBackground.size() != size()) ComposeBackground();
  return FBackground;
}

// Layers in order: white fill, the picture and then the colour picture, each stretched to w×h and
// clipped to the shape, then the outline, then the grid. Width and height are at least 1, so the
// image is never null.
void TGBasePanel::ComposeBackground() {
  const int w = qMax(1, width()), h = qMax(1, height());
  FBackground = QImage(w, h, QImage::Format_RGB32);
  FBackground.fill(Qt::white);
  QPainter p(&FBackground);
  const QPainterPath clip = OutlinePath(FShape, w, h);
  bool pictureDrawn = false;
  for (const QPixmap* picture : {&FPicture, &FColorPicture}) {
    if (picture->isNull()) continue;
    p.save();
    p.setClipPath(clip);
    p.drawPixmap(QRect(0, 0, w, h), *picture);
    p.restore();
    pictureDrawn = true;
  }
  if (FDrawOutline) {
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(pictureDrawn ? Qt::NoBrush : QBrush(Qt::white));
    // The outline of (0, 0, W, H), right and bottom exclusive, in whole
    // pixels: a 1-pixel pen without antialiasing, so no grey fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    // drawRect covers one pixel more than the rectangle, so (0, 0, w - 1, h - 1) fills exactly
    // w×h.
    const QRect r(0, 0, w - 1, h - 1);
    using enum TLabelShapeType;
    switch (FShape) {
    case lsRectangle:
      p.drawRect(r);
      break;
    case lsRoundRect:
      p.drawRoundedRect(r, CornerSize / 2.0, CornerSize / 2.0);
      break;
    case lsEllipse:
      p.drawEllipse(r);
      break;
    }
    p.restore();
  }
  p.end();
  if (FShowGrid) {
    // Green dots every 4 (or 8) screen pixels, the first at (2, 2), inside
    // the outline: each dot pixel is ANDed with green (white turns green,
    // black stays black). The grid does not scale with the zoom.
    QImage mask(w, h, QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter mp(&mask);
    mp.fillPath(clip, Qt::white);
    mp.end();
    const int step = FGridSize == TGridSize::gs4x4 ? 4 : 8;
    for (int y = 2; y < h; y += step) {
      auto* line = reinterpret_cast<QRgb*>(FBackground.scanLine(y));
      const uchar* m = mask.constScanLine(y);
      for (int x = 2; x < w; x += step)
        if (m[x]) line[x] &= 0xFF008000;
    }
  }
  BackgroundValid = true;
}

void TGBasePanel::Paint(QPainter& p) {
  p.drawImage(0, 0, Background());
}

// The handle stays above every object, and the overlay, when shown, stays above the handle.
void TGBasePanel::KeepHandleOnTop() {
  if (!FHandle) return;
  FHandle->raise();
  if (FOverlay && FOverlay->isVisible()) FOverlay->raise();
}

// Does the raise that childEvent deferred while objects were being loaded.
void TGBasePanel::ObjectLoaded() {
  if (!FHandleRaisePending) return;
  FHandleRaisePending = false;
  KeepHandleOnTop();
}

// The handle, the overlay, FFreed and non-widget children are ignored.
void TGBasePanel::childEvent(QChildEvent* e) {
  QWidget::childEvent(e);
  // A new child is stacked on top: objects read, pasted or cloned.
  if (e->type() != QEvent::ChildAdded || e->child() == FHandle || e->child() == FOverlay ||
      e->child() == FFreed || !e->child()->isWidgetType())
    return;
  // Objects being read are all added before the first of them is loaded:
  // one raise after the read, not a search of the children per object.
  auto* object = qobject_cast<TGGraphicControl*>(e->child());
  if (object && object->Loading())
    FHandleRaisePending = true;
  else
    KeepHandleOnTop();
}

void TGBasePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p);
}

void TGBasePanel::resizeEvent(QResizeEvent*) {
  BackgroundValid = false;
  // The overlay is refitted to the new size only while it is shown; Toggle refits it when it next
  // appears.
  if (FOverlay->isVisible()) FOverlay->setGeometry(rect());
}

void TGBasePanel::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  MouseDown(e->button(), e->modifiers(), pos.x(), pos.y());
}

void TGBasePanel::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  MouseMove(e->buttons(), e->modifiers(), pos.x(), pos.y());
}

void TGBasePanel::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  MouseUp(e->button(), e->modifiers(), pos.x(), pos.y());
}

// A double click on the bare panel only calls OnDblClick.
void TGBasePanel::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDblClick) OnDblClick(this);
}

void TGBasePanel::keyPressEvent(QKeyEvent* e) {
  // Keys KeyDown does not handle go to QWidget's default handling.
  if (!KeyDown(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
}
