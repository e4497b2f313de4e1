#pragma once

// Undo and redo for a design panel: snapshots of the design taken through the label filer.

#include "document/Layout.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class TGBasePanel;
class TGGraphicControl;

// One state of a design: its label-file bytes (objects and layout at zoom 1,
// the same bytes as a save), the panel's default font, and the selection as
// positions in the panel's object order.
struct TUndoState {
  QByteArray Design;
  QFont DefaultFont;
  QList<int> Selection;
};

// The history of a design panel's changes. Every kind of object is covered
// without code of its own: a step keeps the whole design from before the
// change as a snapshot, and undoing reads it back as opening a file does.
//
// A change is noted (NoteChange, from the panel's change reports) and
// recorded once the program's main loop is idle again, so that everything one
// command changes, a dialog's OK included, becomes one step; a step that
// changes nothing leaves no entry. Steps are named after the menu command
// that started them, a drag ("Move", "Resize") or what the window names
// (NameStep).
class TUndoHistory : public QObject {
  Q_OBJECT
public:
  static constexpr int MaxSteps = 200;
  static constexpr qint64 MaxBytes = 64 * 1024 * 1024;
  // Arrow-key nudges less than this far apart (ms) are one step.
  static constexpr quint32 NudgeTime = 1000;

  // layout gives the design's layout record; applyLayout puts a restored one
  // in place (the panel's size, captions, artwork).
  TUndoHistory(TGBasePanel* panel, std::function<TLabelLayout()> layout,
               std::function<void(const TLabelLayout&)> applyLayout, QObject* parent = nullptr);
  ~TUndoHistory() override;

  // The window's "Undo" and "Redo" items: the history keeps their captions
  // ("&Undo Move") and enabled states and runs them.
  void SetCommandActions(QAction* undo, QAction* redo);

  // Forgets every step: the design as it is now is the start; when saved, it
  // is also the state last saved or opened.
  void Clear(bool saved);
  // The design changed, or is about to: the step is recorded at the next Settle.
  void NoteChange();
  // Names the step being recorded; replaces any earlier name. A nudge merges
  // with the step before it when that was a nudge of the same name less than
  // NudgeTime earlier.
  void NameStep(const QString& name, bool nudge = false);
  // Ends the step in progress: records it when the design really changed.
  // Runs whenever the main loop is about to wait; also before undo, redo and
  // saving.
  void Settle();
  // The objects outside the label were dropped (saving does): a step of its
  // own when any were there.
  void NoteObjectsOutsideDropped();
  // The design was saved as it is now (after objects outside the label were
  // dropped, which is a step of its own when nothing else was pending).
  void MarkSaved();
  // The design is the one last saved or opened.
  bool AtSavedState() const;

  bool CanUndo() const { return !FUndo.isEmpty(); }
  bool CanRedo() const { return !FRedo.isEmpty(); }
  QString UndoName() const;
  QString RedoName() const;
  int UndoCount() const { return FUndo.size(); }
  int RedoCount() const { return FRedo.size(); }
  // Bytes of all the snapshots kept for undo and redo.
  qint64 Bytes() const;
  void Undo();
  void Redo();

  // The state recorded last.
  const TUndoState& Current() const { return FCurrent; }
  // A snapshot of the design as it is now.
  TUndoState Take();
  // Puts the design of state in place: objects (with the names they had,
  // hooked as when opening a file), layout, default font, selection.
  void Restore(const TUndoState& state);
  // True while a restore or a snapshot runs: their changes are not steps.
  bool Busy() const { return FBusy; }

  // After the steps or their names changed.
  std::function<void()> OnChanged;
  // After a restore, still inside it (its own change reports are ignored):
  // the window refreshes what follows from the design. fontChanged: the
  // default font is another one.
  std::function<void(bool fontChanged)> OnRestored;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
  void ActionTriggered();
  void MainLoopIdle();

private:
  struct TStep {
    QString Name;
    TUndoState State;
  };
  void Watch(QAction* action);
  void Commit();
  void Trim();
  void Changed();
  void RecordSelection();
  QList<int> SelectionIndices() const;
  static QString StepName(const QAction* action);

  QPointer<TGBasePanel> FPanel;
  std::function<TLabelLayout()> FLayout;
  std::function<void(const TLabelLayout&)> FApplyLayout;
  QPointer<QAction> FUndoAction;
  QPointer<QAction> FRedoAction;
  QList<TStep> FUndo; // oldest first
  QList<TStep> FRedo; // the next redo last
  TUndoState FCurrent;
  QByteArray FSaved;
  bool FSavedKnown = false;
  bool FPending = false;
  bool FBusy = false;
  bool FSettling = false;
  QString FName;
  bool FNudge = false;
  bool FLastWasNudge = false;
  quint32 FLastNudgeTick = 0;
  // The selection when the program was last idle: the selection a step's
  // snapshot from before the change gets back.
  QList<int> FQuietSelection;
  QList<TGGraphicControl*> FSelectionSeen;
  bool FSelectionStale = true;
};
