/*
 * Implements the base label object: a child widget of a design panel that keeps its bounds at zoom
 * 1 beside the zoomed ones, reports changes to the panel and offers a right-button menu that is
 * built when first needed. Bounds pass through SetBounds. SetBounds clamps them, sets the geometry
 * and updates the unscaled bounds through KeepUnscaled. Unless loading, it then runs
 * CheckBoundsChanged, which notifies the panel and posts a handle update. Between BeginLoading and
 * EndLoading the setters skip notifications, and showing waits until EndLoading. The menu commands
 * work through the panel and its selection handle, and do nothing when the object has no panel.
 */
#include "design/GGraphc.h"

#include "design/DesignCursors.h"
#include "design/GHandle.h"
#include "design/Gbasepnl.h"
#include "design/PenBrush.h"
#include "document/Published.h"
#include "platform/Dialogs.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Empty until SetPopupMenuHook sets it; while it is empty, ShowPopupMenu falls back to
// QMenu::popup.
std::function<void(QMenu&, const QPoint&)>& PopupHook() {
  static std::function<void(QMenu&, const QPoint&)> hook;
  return hook;
}
} // namespace

void ShowPopupMenu(QMenu& menu, const QPoint& screenPos) {
  // The press that opens the menu may have let the selection handle capture
  // the pointer; the menu, and any dialog its command opens, needs it.
  ReleasePointerGrab();
  if (PopupHook()) {
    // popup() would emit aboutToShow itself; the hook path emits it by hand, so the menu's
    // handlers run in both paths.
    emit menu.aboutToShow();
    PopupHook()(menu, screenPos);
  } else {
    menu.popup(screenPos); // emits aboutToShow
  }
}

void SetPopupMenuHook(std::function<void(QMenu&, const QPoint&)> hook) {
  PopupHook() = std::move(hook);
}

// No widget parent yet; the Parent callback of StaticClass sets it. The background is left
// unpainted so the panel shows through where Paint draws nothing, and mouse tracking sends moves
// to OnMouseMove without a pressed button.
TGGraphicControl::TGGraphicControl(QObject* owner) : QWidget(nullptr), FOwner(owner) {
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
}

TGGraphicControl::~TGGraphicControl() {
  // A freed object leaves the selection.
  if (TGBasePanel* panel = Panel())
    if (panel->Handle()) panel->Handle()->RemoveFromSelection(this);
}

const TPublishedClass& TGGraphicControl::StaticClass() {
  using T = TGGraphicControl;
  // Built once. Left, Top, Width and Height are read through StoredBounds, so a panel writing at
  // zoom 1 stores the unscaled coordinates; they are written back through SetBounds.
  static const TPublishedClass C =
      TClassBuilder<T>("TGGraphicControl")
          .Integer("Tag", &T::Tag, &T::SetTag)
          .Default(0)
          .Integer(
              "Left", [](const T& o) { return o.StoredBounds().x(); }, &T::SetLeft)
          .Integer(
              "Top", [](const T& o) { return o.StoredBounds().y(); }, &T::SetTop)
          .Integer(
              "Width", [](const T& o) { return o.StoredBounds().width(); }, &T::SetWidth)
          .Integer(
              "Height", [](const T& o) { return o.StoredBounds().height(); }, &T::SetHeight)
          .Cursor("Cursor", &T::CursorId, &T::SetCursorId)
          .Default(0)
          .Text("Hint", &T::Hint, &T::SetHint)
          .Boolean("Locked", &T::Locked, &T::SetLocked)
          .Boolean("Unselectable", &T::Unselectable, &T::SetUnselectable)
          .Factory(nullptr)
          .Parent([](T& object, QObject* parent) {
            // qobject_cast gives null for a parent that is not a widget, which leaves the object
            // without a widget parent.
            object.setParent(qobject_cast<QWidget*>(parent));
            // An object being read is shown once it is complete: its
            // properties change nothing on screen on the way.
            if (object.Loading())
              object.FShowWhenLoaded = true;
            else
              object.show();
          })
          .OnLoading([](T& object) { object.BeginLoading(); })
          .OnLoaded([](T& object) { object.EndLoading(); })
          .Build();
  return C;
}

TGBasePanel* TGGraphicControl::Panel() const {
  return qobject_cast<TGBasePanel*>(parentWidget());
}

// Clears FLoading first, so later move and resize events run CheckBoundsChanged again; EndLoading
// itself runs no bounds check.
void TGGraphicControl::EndLoading() {
  FLoading = false;
  if (FShowWhenLoaded) {
    FShowWhenLoaded = false;
    show();
  }
  if (TGBasePanel* panel = Panel()) panel->ObjectLoaded();
}

// The menu is built on the first call; later calls return the same menu, owned by FObjectMenu.
QMenu* TGGraphicControl::ObjectMenu() {
  if (!FObjectMenu) BuildObjectMenu();
  return FObjectMenu.get();
}

void TGGraphicControl::SetBounds(int left, int top, int w, int h) {
  // Bounds from a file can be anything: keep them where widget geometry (and
  // the arithmetic on it) stays defined. Far beyond any label either way.
  constexpr int Limit = 1 << 22;
  left = qBound(-Limit, left, Limit);
  top = qBound(-Limit, top, Limit);
  w = qBound(0, w, Limit);
  h = qBound(0, h, Limit);
  // Unchanged bounds return here: no geometry change, no unscaled update and no notification.
  if (left == x() && top == y() && w == width() && h == height()) return;
  const QRect old = geometry();
  setGeometry(left, top, w, h);
  // KeepUnscaled compares with the old geometry to tell a move from a resize.
  KeepUnscaled(old);
  if (!FLoading) CheckBoundsChanged();
}

void TGGraphicControl::SetDerivedBounds(int left, int top, int w, int h) {
  // The change counts as derived only at a zoom other than 1, so that KeepUnscaled leaves
  // FUnscaled alone. At zoom 1 the new bounds become the unscaled ones. The caller's flag is
  // restored afterwards.
  const bool derived = FDerivedBounds;
  FDerivedBounds = derived || FScale != 1.0f;
  SetBounds(left, top, w, h);
  FDerivedBounds = derived;
}

namespace {
QRect Unscale(const QRect& r, float s) {
  // Divides by the zoom and rounds half to even; at zoom 1.5, x 150 gives 100 and width 75 gives
  // 50.
  auto u = [s](int v) { return RoundHalfEven(double(v) / double(s)); };
  return QRect(u(r.x()), u(r.y()), u(r.width()), u(r.height()));
}
} // namespace

QRect TGGraphicControl::UnscaledBounds() const {
  // Uses the recorded bounds when KeepUnscaled, SetScale or SetScaleField has set them; otherwise
  // derives them from the current geometry.
  if (FUnscaledKnown) return FUnscaled;
  return FScale == 1.0f ? geometry() : Unscale(geometry(), FScale);
}

QRect TGGraphicControl::StoredBounds() const {
  // The unscaled bounds are used only when zoomed and the panel writes at zoom 1; otherwise the
  // current geometry is written.
  if (FScale != 1.0f)
    if (const TGBasePanel* panel = Panel(); panel && panel->WritingAtZoomOne())
      return UnscaledBounds();
  return geometry();
}

void TGGraphicControl::KeepUnscaled(const QRect& old) {
  if (FDerivedBounds) return;
  const QRect g = geometry();
  // At zoom 1 the geometry is the truth. At another zoom with nothing recorded yet, the whole
  // rectangle is unscaled once.
  if (FScale == 1.0f || !FUnscaledKnown) {
    FUnscaled = FScale == 1.0f ? g : Unscale(g, FScale);
    FUnscaledKnown = true;
    return;
  }
  // Only the part that changed is updated. At zoom 1.5 with FUnscaled (10, 10, 20, 20), a move to
  // x 45 sets the left to 30 and keeps 20 x 20, so the rounding of an untouched size cannot drift.
  const QRect u = Unscale(g, FScale);
  if (g.topLeft() != old.topLeft()) FUnscaled.moveTo(u.topLeft());
  if (g.size() != old.size()) FUnscaled.setSize(u.size());
}

// The geometry is left as it is and counts as bounds at zoom s; its unscaled form is recorded.
void TGGraphicControl::SetScaleField(float s) {
  if (s == FScale) return;
  FScale = s;
  FUnscaled = s == 1.0f ? geometry() : Unscale(geometry(), s);
  FUnscaledKnown = true;
}

void TGGraphicControl::SetLocked(bool value) {
  if (value == FLocked) return;
  FLocked = value;
  if (FLoading) return;
  if (LockedItem) LockedItem->setChecked(value);
  NotifyChanged();
}

void TGGraphicControl::SetUnselectable(bool value) {
  if (value == FUnselectable) return;
  FUnselectable = value;
  if (FLoading) return;
  NotifyChanged();
  if (value)
    if (TGBasePanel* panel = Panel()) panel->Handle()->RemoveFromSelection(this);
}

void TGGraphicControl::SetScale(float s) {
  if (s == FScale) return;
  // The zoom-1 bounds are recorded before resizing, so the new geometry derives from them and not
  // from the previous zoomed geometry.
  const QRect u = UnscaledBounds();
  FUnscaled = u;
  FUnscaledKnown = true;
  // One bounds change; the check follows once Scale is set. Neither changes
  // the unscaled bounds: both follow from the zoom.
  const bool loading = FLoading, derived = FDerivedBounds;
  // FLoading keeps SetBounds and the move and resize events from checking, and FDerivedBounds
  // keeps KeepUnscaled from overwriting FUnscaled with rounded values.
  FLoading = FDerivedBounds = true;
  if (s == 1.0f)
    SetBounds(u.x(), u.y(), u.width(), u.height());
  else
    SetBounds(RoundHalfEven(double(u.x()) * s), RoundHalfEven(double(u.y()) * s),
              RoundHalfEven(double(u.width()) * s), RoundHalfEven(double(u.height()) * s));
  FLoading = loading;
  // The check runs once, after the new factor is in place and on the final bounds.
  FScale = s;
  CheckBoundsChanged();
  FDerivedBounds = derived;
}

// Does nothing without a panel or while the panel prints.
void TGGraphicControl::NotifyChanged() {
  if (TGBasePanel* panel = Panel())
    if (!panel->Printing()) panel->DoLabelChanged();
}

void TGGraphicControl::CheckBoundsChanged() {
  // Re-entry guard: a nested call while a check runs returns at once.
  if (CheckingBounds) return;
  CheckingBounds = true;
  const int l = x(), t = y(), r = x() + width(), b = y() + height();
  // All-zero last bounds count as never checked, so the first call records the current bounds
  // without notifying. This path is also taken whenever the last recorded bounds were (0, 0, 0,
  // 0).
  if (LastLeft == 0 && LastTop == 0 && LastRight == 0 && LastBottom == 0) {
    LastLeft = l, LastTop = t, LastRight = r, LastBottom = b;
  }
  if (l != LastLeft || t != LastTop || r != LastRight || b != LastBottom) {
    NotifyChanged();
    LastLeft = l, LastTop = t, LastRight = r, LastBottom = b;
    if (TGBasePanel* panel = Panel()) panel->PostHandleUpdate();
  }
  CheckingBounds = false;
}

void TGGraphicControl::DrawSelectionMarkers(QPainter& p) const {
  TGBasePanel* panel = Panel();
  if (!panel || !panel->Handle()) return;
  const TGHandle& handle = *panel->Handle();
  // Draws only for a selected object. A single selection uses the handle's main colour and adds
  // the edge-midpoint markers; several use the secondary colour and the corners only.
  if (handle.SelectionIndex(this) < 0) return;
  const bool single = handle.SelectedCount() == 1;
  const QColor color = ColorFromValue(single ? handle.Color() : handle.SecondaryColor());
  // The 5 x 5 markers overlap the bounds by 2 pixels: an object at (10, 10) of 20 x 20 gives L 8
  // and R 32, and its top-left marker covers 8..12.
  const int L = x() - 2, T = y() - 2, R = x() + width() + 2, B = y() + height() + 2;
  auto fill = [&](int l, int t, int r, int b) { p.fillRect(QRect(l, t, r - l, b - t), color); };
  fill(L, T, L + 5, T + 5);
  fill(R - 5, T, R, T + 5);
  fill(R - 5, B - 5, R, B);
  fill(L, B - 5, L + 5, B);
  if (single) {
    // Truncated halves: for R - L 25, hx is L + 12 and the midpoint marker spans hx - 2..hx + 2.
    const int hx = L + int((R - L) * 0.5), hy = T + int((B - T) * 0.5);
    fill(hx - 2, T, hx + 3, T + 5);
    fill(hx - 2, B - 5, hx + 3, B);
    fill(L, hy - 2, L + 5, hy + 3);
    fill(R - 5, hy - 2, R, hy + 3);
  }
}

// Walks the children from the end; Qt keeps a widget's children in stacking order, so the first
// match is the topmost. Comparing metaObject() excludes subclasses.
TGGraphicControl* TGGraphicControl::FindNewestSibling() const {
  QWidget* parent = parentWidget();
  if (!parent) return nullptr;
  const QObjectList& children = parent->children();
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto* sibling = qobject_cast<TGGraphicControl*>(*it);
    if (sibling && sibling->metaObject() == metaObject()) return sibling;
  }
  return nullptr;
}

void TGGraphicControl::BuildObjectMenu() {
  FObjectMenu = std::make_unique<QMenu>();
  QMenu* m = FObjectMenu.get();
  // Each action calls a member through a pointer to member; the connection's context is this
  // object, so the connection goes when the object does.
  auto add = [&](const char* caption, void (TGGraphicControl::*slot)()) {
    QAction* a = m->addAction(QString::fromLatin1(caption));
    connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return a;
  };
  add("Bring To Front", &TGGraphicControl::BringToFrontClick);
  add("Send To Back", &TGGraphicControl::SendToBackClick);
  add("Cut", &TGGraphicControl::CutClick);
  add("Copy", &TGGraphicControl::CopyClick);
  add("Delete", &TGGraphicControl::DeleteClick);
  add("Clone", &TGGraphicControl::CloneCommand);
  m->addSeparator();
  // Kept so that SetLocked and LockedClick can update the check mark.
  LockedItem = add("Locked", &TGGraphicControl::LockedClick);
  LockedItem->setCheckable(true);
  LockedItem->setChecked(FLocked);
  add("Unselectable", &TGGraphicControl::UnselectableClick);
  m->addSeparator();
  add("Center Vertically", &TGGraphicControl::CenterVerticallyClick);
  add("Center Horizontally", &TGGraphicControl::CenterHorizontallyClick);
}

void TGGraphicControl::BringToFrontClick() {
  if (!Panel()) return;
  NotifyChanged();
  raise();
}

void TGGraphicControl::SendToBackClick() {
  TGBasePanel* panel = Panel();
  if (!panel) return;
  NotifyChanged();
  lower();
  panel->Handle()->ClearSelection();
}

void TGGraphicControl::CutClick() {
  TGBasePanel* panel = Panel();
  if (!panel) return;
  NotifyChanged();
  panel->ObjectClipboardAction(this, TClipboardKind::ckCut);
}

void TGGraphicControl::CopyClick() {
  if (TGBasePanel* panel = Panel()) panel->ObjectClipboardAction(this, TClipboardKind::ckCopy);
}

void TGGraphicControl::DeleteClick() {
  TGBasePanel* panel = Panel();
  if (!panel) return;
  NotifyChanged();
  panel->ObjectClipboardAction(this, TClipboardKind::ckDelete);
}

void TGGraphicControl::CloneCommand() {
  TGBasePanel* panel = Panel();
  TGObjectFiler* filer = TGBasePanel::ObjectFiler();
  // Without a panel or a registered filer the command does nothing.
  if (!panel || !filer) return; // needs the label filer
  filer->CloneObject(*this, FOwner, *panel);
  QApplication::processEvents();
  // The copy is looked up as the topmost sibling of the same class; finding none, or this object
  // itself, ends the command.
  TGGraphicControl* copy = FindNewestSibling();
  if (!copy || copy == this) return;
  // Moved 25 pixels down so it does not cover the original, raised, and put in the original's
  // place in the selection when the original was selected.
  copy->SetTop(Top() + 25);
  copy->raise();
  TGHandle* handle = panel->Handle();
  if (handle->SelectionIndex(this) >= 0) {
    handle->RemoveFromSelection(this);
    handle->AddToSelection(copy);
  }
  panel->HookAllObjects();
  panel->AfterClone();
  NotifyChanged();
}

void TGGraphicControl::LockedClick() {
  if (!Panel()) return;
  // Toggles the field directly instead of calling SetLocked, then updates the check mark and
  // notifies.
  FLocked = !FLocked;
  if (LockedItem) LockedItem->setChecked(FLocked);
  NotifyChanged();
}

void TGGraphicControl::UnselectableClick() {
  TGBasePanel* panel = Panel();
  if (!panel) return;
  SetUnselectable(true);
  NotifyChanged();
  if (FUnselectable) panel->Handle()->RemoveFromSelection(this);
}

void TGGraphicControl::CenterVerticallyClick() {
  TGBasePanel* panel = Panel();
  if (!panel) return;
  // Integer halves: a panel height of 101 and an object height of 20 give a top of 50 - 10 = 40.
  SetTop(panel->height() / 2 - Height() / 2);
  NotifyChanged();
  QApplication::processEvents();
  panel->update();
}

void TGGraphicControl::CenterHorizontallyClick() {
  TGBasePanel* panel = Panel();
  if (!panel) return;
  SetLeft(panel->width() / 2 - Width() / 2);
  NotifyChanged();
  QApplication::processEvents();
  panel->update();
}

void TGGraphicControl::Paint(QPainter&) {}

void TGGraphicControl::PrintTo(TBaseReport&, double, double) {}

// The base Paint draws nothing; subclasses draw their content there.
void TGGraphicControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p);
}

void TGGraphicControl::mousePressEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  // Positions are widget-local, rounded to whole pixels by toPoint().
  if (OnMouseDown) OnMouseDown(this, e->button(), e->modifiers(), pos.x(), pos.y());
}

void TGGraphicControl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (OnMouseMove) OnMouseMove(this, e->buttons(), e->modifiers(), pos.x(), pos.y());
}

void TGGraphicControl::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  if (OnMouseUp) OnMouseUp(this, e->button(), e->modifiers(), pos.x(), pos.y());
}

void TGGraphicControl::mouseDoubleClickEvent(QMouseEvent*) {
  if (OnDblClick) OnDblClick(this);
}

void TGGraphicControl::moveEvent(QMoveEvent*) {
  // Geometry changes made outside SetBounds reach the change check as well, except while loading.
  if (!FLoading) CheckBoundsChanged();
}

void TGGraphicControl::resizeEvent(QResizeEvent*) {
  if (!FLoading) CheckBoundsChanged();
}

void TGGraphicControl::leaveEvent(QEvent*) {
  // Falls back to the arrow in pointer mode and to the drawing tools' cursor otherwise.
  if (TGBasePanel* panel = Panel())
    SetScreenCursorId(panel->Pointing() ? TCursorId::crArrow : TCursorId::crDrag);
}

bool TGGraphicControl::event(QEvent* e) {
  // Raised above the others ("Bring To Front", a clone): the handle stays on top.
  if (e->type() == QEvent::ZOrderChange)
    if (TGBasePanel* panel = Panel()) panel->KeepHandleOnTop();
  // Shown (or changed during a paint): the parent repaints the object's area.
  // The thousands of objects of a design read at once so make one dirty area
  // of the panel, not thousands of dirty widgets that each would be checked
  // against every sibling above them.
  if (e->type() == QEvent::UpdateLater)
    if (QWidget* parent = parentWidget()) {
      // Returning true consumes the event, so QWidget's own handling is skipped.
      parent->update(geometry());
      return true;
    }
  return QWidget::event(e);
}

void TGGraphicControl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Font changes are reported as design changes, except while loading.
  if (e->type() == QEvent::FontChange && !FLoading) NotifyChanged();
}
