#include "design/UndoHistory.h"

#include "design/GHandle.h"
#include "design/Gbasepnl.h"
#include "document/LabelObjectFiler.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>
#include <algorithm>
#include <exception>

namespace {

// Sets a flag for one scope.
class TFlagScope {
public:
  explicit TFlagScope(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
  ~TFlagScope() { Flag = Was; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& Flag;
  bool Was;
};

// Pending repaints run now: text objects that refit themselves as they paint
// (a label grown to a larger font) do so inside the step that changed them.
void PaintNow() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

const QString UnnamedStep = QStringLiteral("Change");

} // namespace

TUndoHistory::TUndoHistory(TGBasePanel* panel, std::function<TLabelLayout()> layout,
                           std::function<void(const TLabelLayout&)> applyLayout, QObject* parent)
    : QObject(parent), FPanel(panel), FLayout(std::move(layout)),
      FApplyLayout(std::move(applyLayout)) {
  // Menu commands name their steps: the actions of the menus that exist now,
  // and of every menu built later (object menus are built when first shown).
  for (QWidget* w : QApplication::allWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w))
      for (QAction* a : menu->actions())
        Watch(a);
  qApp->installEventFilter(this);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TUndoHistory::MainLoopIdle);
  Clear(true);
}

TUndoHistory::~TUndoHistory() {
  qApp->removeEventFilter(this);
}

void TUndoHistory::SetCommandActions(QAction* undo, QAction* redo) {
  FUndoAction = undo;
  FRedoAction = redo;
  connect(undo, &QAction::triggered, this, &TUndoHistory::Undo);
  connect(redo, &QAction::triggered, this, &TUndoHistory::Redo);
  Changed();
}

void TUndoHistory::Watch(QAction* action) {
  if (action && action != FUndoAction && action != FRedoAction)
    connect(action, &QAction::triggered, this, &TUndoHistory::ActionTriggered,
            Qt::UniqueConnection);
}

QString TUndoHistory::StepName(const QAction* action) {
  // A choice in a submenu (a thickness, a rotation) is named by the submenu.
  QString text = action->text();
  for (QObject* o : action->associatedObjects()) {
    auto* menu = qobject_cast<QMenu*>(o);
    if (!menu) continue;
    const QList<QObject*> holders = menu->menuAction()->associatedObjects();
    if (std::any_of(holders.begin(), holders.end(),
                    [](QObject* h) { return qobject_cast<QMenu*>(h) != nullptr; }))
      text = menu->title();
    break;
  }
  // Without accelerators, and without what a caption shows after the command's
  // name ("Default Font: Arial, 10 pt", "Change Label Layout    (Avery 5160)").
  QString name;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('(') || c == QLatin1Char(':')) break;
    if (c == QLatin1Char('&')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) name += text[++i];
      continue;
    }
    name += c;
  }
  if (name.endsWith(QLatin1String("..."))) name.chop(3);
  return name.simplified();
}

void TUndoHistory::ActionTriggered() {
  auto* action = qobject_cast<QAction*>(sender());
  if (!action || action == FUndoAction || action == FRedoAction) return;
  // The menus of a dialog (a colour palette) belong to the command that
  // opened the dialog.
  if (QApplication::activeModalWidget()) return;
  if (FName.isEmpty()) {
    FName = StepName(action);
    FNudge = false;
  }
}

bool TUndoHistory::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::ActionAdded:
    if (qobject_cast<QMenu*>(watched)) Watch(static_cast<QActionEvent*>(event)->action());
    break;
  case QEvent::MouseButtonRelease:
    // The end of a drag of the selection handle: the objects move or resize now.
    if (TGHandle* handle = FPanel ? FPanel->Handle() : nullptr;
        handle && watched == handle && handle->Dragging() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      NameStep(handle->GrabZone() == TGrabZone::gzBody ? QStringLiteral("Move")
                                                       : QStringLiteral("Resize"));
    break;
  case QEvent::MouseButtonDblClick:
    // A double click on the selection opens the object's own editor (rich text).
    if (FPanel && watched == FPanel->Handle()) NameStep(QStringLiteral("Edit"));
    break;
  case QEvent::KeyRelease:
    // The end of an arrow-key nudge: the objects move (or, with Shift, resize) now.
    if (TGHandle* handle = FPanel ? FPanel->Handle() : nullptr;
        handle && watched == handle && handle->KeyMoving() &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
      const bool resized = handle->KeyRect().size() != handle->size() - QSize(5, 5);
      NameStep(resized ? QStringLiteral("Resize") : QStringLiteral("Move"), true);
    }
    break;
  default:
    break;
  }
  return false;
}

void TUndoHistory::MainLoopIdle() {
  // Only the program's own loop: inside a dialog or a menu's loop the command
  // that opened it has not finished.
  if (QThread::currentThread()->loopLevel() <= 1) Settle();
}

void TUndoHistory::NoteChange() {
  if (!FBusy) FPending = true;
}

void TUndoHistory::NameStep(const QString& name, bool nudge) {
  FName = name;
  FNudge = nudge;
}

void TUndoHistory::Settle() {
  if (FBusy || FSettling || !FPanel) return;
  TFlagScope settling(FSettling);
  if (FPending) Commit();
  FName.clear();
  FNudge = false;
  RecordSelection();
}

QList<int> TUndoHistory::SelectionIndices() const {
  QList<int> indices;
  const QList<TGGraphicControl*>& selection = FPanel->Handle()->Selection();
  if (selection.isEmpty()) return indices;
  const QObjectList objects = TGLabelObjectFiler::LabelObjects(FPanel);
  QHash<const QObject*, int> position;
  position.reserve(objects.size());
  for (int i = 0; i < objects.size(); ++i)
    position.insert(objects[i], i);
  for (const TGGraphicControl* o : selection)
    if (const auto it = position.constFind(o); it != position.constEnd()) indices.append(*it);
  return indices;
}

void TUndoHistory::RecordSelection() {
  const QList<TGGraphicControl*>& selection = FPanel->Handle()->Selection();
  if (!FSelectionStale && selection == FSelectionSeen) return;
  FSelectionSeen = selection;
  FQuietSelection = SelectionIndices();
  FSelectionStale = false;
}

TUndoState TUndoHistory::Take() {
  TFlagScope busy(FBusy);
  TUndoState state;
  FPanel->WriteAtZoomOne([&] {
    QBuffer buffer(&state.Design);
    buffer.open(QIODevice::WriteOnly);
    TGLabelObjectFiler().WriteLabelFile(FPanel, buffer, FLayout ? FLayout() : DefaultLabelLayout());
  });
  state.DefaultFont = FPanel->font();
  state.Selection = SelectionIndices();
  return state;
}

void TUndoHistory::Commit() {
  PaintNow();
  FPending = false;
  TUndoState after;
  try {
    after = Take();
  } catch (const std::exception&) {
    return; // a design that cannot be written has no snapshot: no step
  }
  if (after.Design == FCurrent.Design && after.DefaultFont == FCurrent.DefaultFont) return;
  const QString name = FName.isEmpty() ? UnnamedStep : FName;
  const quint32 now = GetTickCount();
  const bool merge = FNudge && FLastWasNudge && now - FLastNudgeTick < NudgeTime &&
                     !FUndo.isEmpty() && FUndo.last().Name == name;
  if (merge) {
    // One step for a run of nudges; none when the run ends where it began.
    const TUndoState& start = FUndo.last().State;
    if (start.Design == after.Design && start.DefaultFont == after.DefaultFont) {
      FUndo.removeLast();
      FNudge = false;
    }
  } else {
    TUndoState before = FCurrent;
    before.Selection = FQuietSelection;
    FUndo.append({name, before});
  }
  FRedo.clear();
  FCurrent = after;
  FLastWasNudge = FNudge;
  FLastNudgeTick = now;
  FSelectionStale = true;
  Trim();
  Changed();
}

void TUndoHistory::Trim() {
  qint64 bytes = Bytes();
  while (!FUndo.isEmpty() && (FUndo.size() > MaxSteps || bytes > MaxBytes)) {
    bytes -= FUndo.first().State.Design.size();
    FUndo.removeFirst();
  }
}

qint64 TUndoHistory::Bytes() const {
  qint64 bytes = 0;
  for (const QList<TStep>* steps : {&FUndo, &FRedo})
    for (const TStep& s : *steps)
      bytes += s.State.Design.size();
  return bytes;
}

void TUndoHistory::Clear(bool saved) {
  FUndo.clear();
  FRedo.clear();
  FPending = false;
  FName.clear();
  FNudge = FLastWasNudge = false;
  if (FPanel) {
    try {
      FCurrent = Take();
    } catch (const std::exception&) {
      FCurrent = TUndoState();
    }
    FSelectionStale = true;
    RecordSelection();
  }
  FSavedKnown = saved;
  FSaved = saved ? FCurrent.Design : QByteArray();
  Changed();
}

void TUndoHistory::NoteObjectsOutsideDropped() {
  if (!FPending) NameStep(QStringLiteral("Delete Objects Outside"));
  NoteChange();
}

void TUndoHistory::MarkSaved() {
  NoteObjectsOutsideDropped();
  Settle();
  FSaved = FCurrent.Design;
  FSavedKnown = true;
  Changed();
}

bool TUndoHistory::AtSavedState() const {
  return FSavedKnown && FCurrent.Design == FSaved;
}

QString TUndoHistory::UndoName() const {
  return FUndo.isEmpty() ? QString() : FUndo.last().Name;
}

QString TUndoHistory::RedoName() const {
  return FRedo.isEmpty() ? QString() : FRedo.last().Name;
}

void TUndoHistory::Undo() {
  Settle(); // a change not yet recorded is the one undone
  if (FUndo.isEmpty() || !FPanel) return;
  TStep step = FUndo.takeLast();
  TUndoState present = FCurrent;
  present.Selection = SelectionIndices();
  FRedo.append({step.Name, present});
  Restore(step.State);
  Changed();
}

void TUndoHistory::Redo() {
  Settle();
  if (FRedo.isEmpty() || !FPanel) return;
  TStep step = FRedo.takeLast();
  TUndoState present = FCurrent;
  present.Selection = SelectionIndices();
  FUndo.append({step.Name, present});
  Restore(step.State);
  Changed();
}

void TUndoHistory::Restore(const TUndoState& state) {
  TFlagScope busy(FBusy);
  const QFont oldFont = FPanel->font();
  FPanel->ClearAll();
  TLabelLayout record = FLayout ? FLayout() : DefaultLabelLayout();
  FPanel->AtObjectZoomOne([&] {
    QBuffer buffer;
    buffer.setData(state.Design);
    buffer.open(QIODevice::ReadOnly);
    try {
      TGLabelObjectFiler filer;
      filer.KeepNames = true;
      filer.ReadLabelFile(FPanel->Owner(), FPanel, record, buffer);
    } catch (const std::exception&) {
      // Snapshots are the filer's own bytes; as with files, what was read stays.
    }
  });
  FPanel->HookAllObjects();
  if (FApplyLayout) FApplyLayout(record);
  const bool fontChanged = state.DefaultFont != oldFont;
  if (fontChanged) FPanel->setFont(state.DefaultFont);
  TGHandle* handle = FPanel->Handle();
  const QObjectList objects = TGLabelObjectFiler::LabelObjects(FPanel);
  for (int i : state.Selection)
    if (auto* o = qobject_cast<TGGraphicControl*>(objects.value(i))) handle->AddToSelection(o);
  // Selecting takes hold of the pointer for a drag that starts with the
  // press; after Undo there is no press, and the next click (on a menu, say)
  // must go where it points instead of dragging the selection.
  ReleasePointerGrab();
  FPanel->update();
  PaintNow();
  FCurrent = state;
  FCurrent.DefaultFont = FPanel->font();
  FPending = false;
  FName.clear();
  FNudge = FLastWasNudge = false;
  FSelectionStale = true;
  RecordSelection();
  if (OnRestored) OnRestored(fontChanged);
}

void TUndoHistory::Changed() {
  if (FUndoAction) {
    FUndoAction->setText(CanUndo() ? QStringLiteral("&Undo ") + UndoName()
                                   : QStringLiteral("&Undo"));
    FUndoAction->setEnabled(CanUndo());
  }
  if (FRedoAction) {
    FRedoAction->setText(CanRedo() ? QStringLiteral("&Redo ") + RedoName()
                                   : QStringLiteral("&Redo"));
    FRedoAction->setEnabled(CanRedo());
  }
  if (OnChanged) OnChanged();
}
