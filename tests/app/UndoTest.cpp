// Undo and redo in the main window: every command is one step that gives the
// label file's bytes back, driven through the program's own menus and, where
// the step's ends depend on them, through Qt's mouse and key events.
#include "app/Main.h"
#include "design/GHandle.h"
#include "design/UndoHistory.h"
#include "document/LabelObjectFiler.h"
#include "document/UserEditLabelLayout.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "objects/text/Ggettext.h"
#include "objects/text/Gplabel.h"
#include "platform/Screen.h"

#include "common/TestSeams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Public: the command table's cases reach in through a reference.
class UndoTest : public ::testing::Test {
public:
  // The history reads time from Tick, so each test decides by adding to Tick whether changes fall
  // close enough together to merge into one step.
  void SetUp() override {
    SetTickSource([this] { return Tick; });
    W = std::make_unique<TQXMainScreen>();
    W->FormActivate();
    QApplication::setActiveWindow(W.get()); // the window's shortcuts work
    // Both pointers are owned by W and stay valid only until TearDown resets it.
    Panel = W->LabelPanel;
    History = W->History;
  }
  void TearDown() override {
    W.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A rectangle, a text and a second rectangle; the history starts there.
  void ThreeObjects() {
    A = Add(new TGLabelShapes(W.get()), QRect(10, 10, 40, 30));
    auto* text = new TGPLabel(W.get());
    text->SetCaption(QStringLiteral("Jane"));
    B = Add(text, QRect(70, 20, 60, 20));
    C = Add(new TGLabelShapes(W.get()), QRect(150, 40, 50, 30));
    // Clearing here drops the steps made by adding the objects, so each test starts with an empty
    // undo list.
    History->Clear(false);
  }
  // The object menu is built before the object joins the panel, because the tests look up Locked,
  // 90 Degrees and Text in it.
  TGGraphicControl* Add(TGGraphicControl* o, const QRect& r) {
    o->BuildObjectMenu();
    Panel->AddObject(o, r);
    return o;
  }
  void Select(const QList<TGGraphicControl*>& objects) {
    Panel->Handle()->ClearSelection();
    for (TGGraphicControl* o : objects)
      Panel->Handle()->AddToSelection(o);
  }
  // The label file as saving writes it now.
  QByteArray FileBytes() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The scoped zoom-one guard makes the bytes independent of the panel's current scale, which
    // UndoWorksAtAnyZoom relies on.
    TGBasePanel::TAtZoomOne zoomOne(Panel);
    TGLabelObjectFiler().WriteLabelFile(Panel, buffer, W->LabelLayout.Record());
    return buffer.data();
  }
  // Positions in panel order are compared rather than pointers, because undo and redo can replace
  // the objects. An object that is not on the panel gives -1.
  QList<int> SelectedPositions() {
    QList<int> positions;
    const QList<TGGraphicControl*> objects = Panel->LabelObjects();
    for (TGGraphicControl* o : Panel->Handle()->Selection())
      positions.append(objects.indexOf(o));
    return positions;
  }
  // The search goes depth first through submenus and returns the first exact caption match, or
  // nullptr; callers use the result unchecked.
  static QAction* Item(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
      if (a->text() == caption) return a;
      if (a->menu())
        if (QAction* inner = Item(a->menu(), caption)) return inner;
    }
    return nullptr;
  }

  // Mouse events where Qt delivers them: the widget grabbing the mouse, else
  // the one that took the press while the button is held, else the one under
  // the panel point p.
  QWidget* Target(QPoint p, QPoint& local) {
    QWidget* w = QWidget::mouseGrabber();
    if (!w) w = Pressed;
    if (!w) w = Panel->childAt(p);
    if (!w) w = Panel;
    local = w->mapFromGlobal(Panel->mapToGlobal(p));
    return w;
  }
  void Press(QPoint p) {
    QPoint local;
    QWidget* w = Target(p, local);
    // The pressed widget is remembered so moves and the release go where the press went when no
    // widget grabs the mouse. Being a QPointer, it becomes null if that widget is deleted.
    Pressed = w;
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, local);
  }
  void MoveTo(QPoint p) {
    QPoint local;
    QWidget* w = Target(p, local);
    QTest::mouseMove(w, local);
  }
  void Release(QPoint p) {
    QPoint local;
    QWidget* w = Target(p, local);
    // Pressed is cleared only after Target has already chosen w, so this release still reaches the
    // pressed widget.
    Pressed = nullptr;
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, local);
  }
  // Presses at from, moves in steps to to, releases: a drag of the handle.
  void Drag(QPoint from, QPoint to, int moves) {
    MoveTo(from); // hovering chooses what the press takes hold of
    Press(from);
    for (int i = 1; i <= moves; ++i) {
      Tick += 20;
      MoveTo(from + (to - from) * i / moves);
    }
    Release(to);
  }

  TTempProgramFolder Folder;
  TScriptedDialogs Script;
  quint32 Tick = 1000;
  QPointer<QWidget> Pressed;
  std::unique_ptr<TQXMainScreen> W;
  TGTagoraPanel32* Panel = nullptr;
  TUndoHistory* History = nullptr;
  // ThreeObjects sets these. After an undo, the tests read objects back from Panel->LabelObjects()
  // instead of using these pointers.
  TGGraphicControl *A = nullptr, *B = nullptr, *C = nullptr;
};

// One command of the table: what is selected, what runs, the step's name.
struct TCommandCase {
  // This is the expected step name, which is also the suffix shown on the Undo and Redo menu
  // items.
  const char* Name;
  std::function<void(UndoTest&)> Run;
};

TEST_F(UndoTest, EveryCommandIsOneStepThatUndoesAndRedoesTheFileBytes) {
  using T = UndoTest;
  const TCommandCase cases[] = {
      {"Delete",
       [](T& t) {
         t.Select({t.B});
         t.W->mnuDeleteObjects->trigger();
       }},
      {"Cut",
       [](T& t) {
         t.Select({t.A, t.C});
         t.W->mnuCut->trigger();
       }},
      {"Paste",
       [](T& t) {
         t.Select({t.A, t.B});
         t.W->mnuCopy->trigger();
         t.History->Settle(); // copying changes nothing: no step
         t.W->mnuPaste->trigger();
       }},
      {"Clone",
       [](T& t) {
         t.Select({t.C});
         t.W->mnuClone->trigger();
       }},
      {"Bring To Front",
       [](T& t) {
         t.Select({t.A});
         t.Panel->mnuBringToFront->trigger();
       }},
      {"Send To Back",
       [](T& t) {
         t.Select({t.C});
         t.Panel->mnuSendToBack->trigger();
       }},
      {"Align Left",
       [](T& t) {
         t.Select({t.B, t.C});
         t.Panel->mnuAlignLeft->trigger();
       }},
      {"Center Horizontally",
       [](T& t) {
         t.Select({t.A});
         t.Panel->mnuCenterHorizontally->trigger();
       }},
      {"Lock All", [](T& t) { t.Panel->mnuLockAll->trigger(); }},
      {"Locked",
       [](T& t) {
         t.Select({t.A});
         Item(t.A->ObjectMenu(), QStringLiteral("Locked"))->trigger();
       }},
      {"Rotation",
       [](T& t) {
         t.Select({t.B});
         Item(t.B->ObjectMenu(), QStringLiteral("90 Degrees"))->trigger();
       }},
      {"Text",
       [](T& t) {
         t.Select({t.B});
         t.Script.DialogHandlers.push_back([](QDialog& d) {
           static_cast<TGetLabelText&>(d).LabelText->setText(QStringLiteral("Jane Doe, Esq."));
           return int(QDialog::Accepted);
         });
         Item(t.B->ObjectMenu(), QStringLiteral("Text"))->trigger();
       }},
      {"Font",
       [](T& t) {
         t.Select({t.B});
         t.Script.FontAnswers.push_back(QFont(QStringLiteral("Liberation Serif"), 24));
         t.Panel->mnuFont->trigger();
       }},
      {"Change Label Layout",
       [](T& t) {
         t.Select({t.C});
         t.Script.DialogHandlers.push_back([](QDialog& d) {
           auto& edit = static_cast<TUserEditLabelLayout&>(d);
           edit.FormActivate();
           edit.LabelWidthEdit->setText("1.000");
           edit.HorizontalPitchEdit->setText("1.100");
           // The edited widths only apply if OkClick accepts them, and its result decides the
           // dialog's result.
           return edit.OkClick() ? QDialog::Accepted : QDialog::Rejected;
         });
         // The menu's second item ("User Defined Layout"), as the user picks it.
         t.W->mnuChangeLabelLayout->actions().value(1)->trigger();
       }},
  };
  // Each case rebuilds the same three objects with an empty history. It then checks that the
  // command made exactly one named step and that undo and redo restore the exact bytes before and
  // after it.
  for (const TCommandCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ThreeObjects();
    const QByteArray before = FileBytes();
    const QSize panelBefore = Panel->size();
    c.Run(*this);
    // The selection is read before Settle ends the step, and redo must bring back this same
    // selection.
    const QList<int> selectedAfter = SelectedPositions();
    History->Settle();
    const QByteArray after = FileBytes();
    // Without a change in the bytes, the undo check below would prove nothing.
    ASSERT_NE(after, before);
    ASSERT_EQ(History->UndoCount(), 1);
    EXPECT_EQ(History->UndoName(), c.Name);
    EXPECT_EQ(W->mnuUndo->text(), QStringLiteral("&Undo ") + c.Name);

    W->mnuUndo->trigger();
    EXPECT_EQ(FileBytes(), before);
    // The panel size is compared too, since Change Label Layout resizes the panel and undo must
    // size it back.
    EXPECT_EQ(Panel->size(), panelBefore);
    EXPECT_FALSE(W->mnuUndo->isEnabled());
    EXPECT_EQ(W->mnuRedo->text(), QStringLiteral("&Redo ") + c.Name);
    // The objects are hooked to the panel as those of an opened file.
    for (TGGraphicControl* o : Panel->LabelObjects())
      EXPECT_TRUE(o->OnMouseDown != nullptr);

    W->mnuRedo->trigger();
    EXPECT_EQ(FileBytes(), after);
    EXPECT_EQ(SelectedPositions(), selectedAfter);
    EXPECT_EQ(W->mnuUndo->text(), QStringLiteral("&Undo ") + c.Name);
    EXPECT_FALSE(W->mnuRedo->isEnabled());
    // The panel is emptied so the next case's ThreeObjects starts from a bare panel.
    W->LabelPanel->ClearAll();
  }
}

TEST_F(UndoTest, UndoGivesBackTheSelectionOfThatMoment) {
  ThreeObjects();
  Select({A, C});
  History->Settle();
  W->mnuDeleteObjects->trigger();
  History->Settle();
  EXPECT_EQ(Panel->LabelObjects().size(), 1);
  W->mnuUndo->trigger();
  // A and C were at panel positions 0 and 2 before the delete, and undo brings both back selected.
  EXPECT_EQ(SelectedPositions(), (QList<int>{0, 2}));
  // Selected without a press: the next click goes where it points.
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(UndoTest, ADragWithThirtyMovesIsOneStepAndTheKeysWalkTheHistory) {
  ThreeObjects();
  const QByteArray start = FileBytes();
  // The point (20,20) lies inside A at (10,10,40,30), so the click selects A.
  Press({20, 20}); // selects A
  Release({20, 20});
  // The 500-tick pause keeps the click apart from the drag that follows.
  Tick += 500;
  History->Settle();
  EXPECT_EQ(History->UndoCount(), 0) << "selecting is no change";

  Drag({20, 20}, {50, 40}, 30);
  History->Settle();
  // The drag moves A by (30,20), from (10,10) to (40,30).
  EXPECT_EQ(A->geometry(), QRect(40, 30, 40, 30));
  ASSERT_EQ(History->UndoCount(), 1);
  EXPECT_EQ(History->UndoName(), "Move");
  const QByteArray moved = FileBytes();

  // Resizing by the lower right marker.
  Tick += 500;
  const QRect g = A->geometry();
  // QRect's bottomRight is (79,59), so the drag starts on the marker at (81,61) and moves it by
  // (20,10).
  Drag(g.bottomRight() + QPoint(2, 2), g.bottomRight() + QPoint(22, 12), 10);
  History->Settle();
  EXPECT_EQ(A->size(), QSize(59, 39));
  EXPECT_EQ(History->UndoName(), "Resize");

  // Ctrl+Z twice walks back past the resize and the move. Ctrl+Y and Ctrl+Shift+Z each redo one
  // step, so both steps are undoable again and none is left to redo.
  QTest::keyClick(W.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(FileBytes(), moved);
  QTest::keyClick(W.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(FileBytes(), start);
  QTest::keyClick(W.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(FileBytes(), moved);
  QTest::keyClick(W.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(History->UndoCount(), 2);
  EXPECT_EQ(History->RedoCount(), 0);
}

TEST_F(UndoTest, ArrowKeyNudgesWithinASecondAreOneStep) {
  ThreeObjects();
  Select({A});
  History->Settle();
  const QByteArray start = FileBytes();
  auto nudge = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Panel->Handle(), key, modifiers);
    History->Settle();
  };
  // Presses 400 ticks apart fall within a second of the previous one, so three Right nudges move A
  // from x 10 to 13 in one Move step.
  for (int i = 0; i < 3; ++i) {
    Tick += 400;
    nudge(Qt::Key_Right);
  }
  EXPECT_EQ(A->x(), 13);
  ASSERT_EQ(History->UndoCount(), 1);
  EXPECT_EQ(History->UndoName(), "Move");

  Tick += 1500; // a pause: a new step
  nudge(Qt::Key_Down);
  EXPECT_EQ(History->UndoCount(), 2);
  Tick += 100; // Shift+arrow resizes: a step of its own
  // Only 100 ticks after the Down nudge, the resize still opens its own step, because it is a
  // different kind of change from moving.
  nudge(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(History->UndoName(), "Resize");
  EXPECT_EQ(History->UndoCount(), 3);

  History->Undo();
  History->Undo();
  History->Undo();
  EXPECT_EQ(FileBytes(), start);

  // Nudged there and back within a second: nothing changed, no step.
  History->Clear(false);
  // Left then Right within 200 ticks puts A back where it was, so the merged step has no change
  // and is not kept.
  Tick += 2000;
  nudge(Qt::Key_Left);
  Tick += 200;
  nudge(Qt::Key_Right);
  EXPECT_EQ(History->UndoCount(), 0);
}

TEST_F(UndoTest, TheChangeFlagFollowsTheSavedState) {
  ThreeObjects();
  const QString file = Folder.Path() + "undo.qx";
  Script.FileAnswers.push_back(file);
  W->mnuSaveAsClick();
  // Saving marks the current history position as the saved state.
  ASSERT_FALSE(W->ChangesMade);
  const QByteArray saved = FileBytes();

  Select({A});
  W->mnuDeleteObjects->trigger();
  History->Settle();
  EXPECT_TRUE(W->ChangesMade);
  History->Undo();
  EXPECT_FALSE(W->ChangesMade) << "back to the saved design";
  EXPECT_FALSE(W->CancelButton->isVisible());
  History->Redo();
  EXPECT_TRUE(W->ChangesMade);

  // Undo after a save goes back past it: changed; redo to it: unchanged.
  W->mnuSaveClick();
  EXPECT_FALSE(W->ChangesMade);
  // The save was made after the redo, so undoing goes back past the saved point: the bytes equal
  // the earlier save, but the design differs from the file.
  History->Undo();
  EXPECT_EQ(FileBytes(), saved);
  EXPECT_TRUE(W->ChangesMade);
  EXPECT_TRUE(W->SaveButton->isVisible());
  History->Redo();
  EXPECT_FALSE(W->ChangesMade);

  // Opening a file starts a new history, at its saved state.
  History->Undo();
  W->OpenLabelFile(file);
  EXPECT_FALSE(History->CanUndo());
  EXPECT_FALSE(History->CanRedo());
  EXPECT_TRUE(History->AtSavedState());
}

TEST_F(UndoTest, SavingDropsObjectsOutsideTheLabelAsAStep) {
  ThreeObjects();
  // Moving C to five pixels from the panel's right edge puts it partly outside the label, which
  // Save As then removes.
  C->SetLeft(Panel->width() - 5);
  History->Settle();
  Script.FileAnswers.push_back(Folder.Path() + "outside.qx");
  W->mnuSaveAsClick();
  EXPECT_EQ(Panel->LabelObjects().size(), 2);
  EXPECT_EQ(History->UndoName(), "Delete Objects Outside");
  History->Undo();
  EXPECT_EQ(Panel->LabelObjects().size(), 3);
  // After the undo the design holds C again but the file on disk does not, so it counts as
  // changed.
  EXPECT_TRUE(W->ChangesMade);
}

TEST_F(UndoTest, ACancelledDialogLeavesNoStep) {
  ThreeObjects();
  Select({B});
  Script.DialogHandlers.push_back([](QDialog& d) {
    static_cast<TGetLabelText&>(d).LabelText->setText(QStringLiteral("never"));
    return int(QDialog::Rejected);
  });
  Item(B->ObjectMenu(), QStringLiteral("Text"))->trigger();
  // A null font answer stands for the font chooser being cancelled.
  Script.FontAnswers.push_back(std::nullopt);
  Panel->mnuFont->trigger();
  History->Settle();
  EXPECT_EQ(History->UndoCount(), 0);
  EXPECT_FALSE(W->mnuUndo->isEnabled());
  EXPECT_EQ(W->mnuUndo->text(), "&Undo");

  // The cancelled command's name does not pass to the next change.
  A->SetLeft(0);
  History->Settle();
  EXPECT_EQ(History->UndoName(), "Change");
}

TEST_F(UndoTest, TheDefaultFontIsAStepThatUndoRestores) {
  ThreeObjects();
  const QByteArray before = FileBytes();
  Script.FontAnswers.push_back(QFont(QStringLiteral("Liberation Serif"), 14));
  W->mnuDefaultFont->trigger();
  History->Settle();
  EXPECT_EQ(History->UndoName(), "Default Font");
  History->Undo();
  EXPECT_EQ(Panel->font().family(), "Arial");
  // The menu caption is rebuilt from the restored font, including its trailing space.
  EXPECT_EQ(W->mnuDefaultFont->text(), "Default Font: Arial, 10 pt ");
  EXPECT_EQ(FileBytes(), before);
  History->Redo();
  EXPECT_EQ(Panel->font().pointSize(), 14);
}

TEST_F(UndoTest, ObjectsMadeWithAToolAreNamedAfterIt) {
  // The rectangle tool is found by its object name; pressing at (20,20) and releasing at (60,50)
  // draws a new object.
  W->findChild<QAbstractButton*>("DrawRectanglebutton")->click();
  Press({20, 20});
  Tick += 100;
  MoveTo({60, 50});
  Release({60, 50});
  History->Settle();
  ASSERT_EQ(Panel->LabelObjects().size(), 1);
  EXPECT_EQ(History->UndoName(), "New Rectangle");
  History->Undo();
  EXPECT_TRUE(Panel->LabelObjects().isEmpty());
}

TEST_F(UndoTest, AnEditorOpenedByDoubleClickIsAnEditStep) {
  ThreeObjects();
  // The handler replaces the object's editor, and it widens A from 40 to 80 so the edit step has a
  // change to undo.
  A->OnEditAction = [this](QObject*) { A->SetWidth(80); }; // as the rich text label's editor
  Select({A});
  History->Settle();
  QPoint local;
  QWidget* handle = Target({20, 20}, local);
  // The point over the selected A must reach the selection handle, since the double-click is
  // delivered there.
  ASSERT_EQ(handle, Panel->Handle());
  QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, local);
  History->Settle();
  EXPECT_EQ(History->UndoName(), "Edit");
  History->Undo();
  EXPECT_EQ(Panel->LabelObjects().value(0)->width(), 40);
}

TEST_F(UndoTest, TheHistoryKeepsTheNewestTwoHundredSteps) {
  ThreeObjects();
  // The moves set A's x to 1 through MaxSteps+5. Keeping only the newest MaxSteps steps drops the
  // first five, so undoing everything stops at x 5, not at the original 10.
  for (int i = 1; i <= TUndoHistory::MaxSteps + 5; ++i) {
    A->SetLeft(i);
    History->Settle();
  }
  EXPECT_EQ(History->UndoCount(), TUndoHistory::MaxSteps);
  while (History->CanUndo())
    History->Undo();
  EXPECT_EQ(Panel->LabelObjects().value(0)->x(), 5);
}

TEST_F(UndoTest, TheHistoryKeepsAtMost64MegabytesOfSnapshots) {
  ThreeObjects();
  // A one-mebibyte hint makes every snapshot larger than a megabyte.
  A->SetHint(QString(1 << 20, QLatin1Char('x'))); // every snapshot over a megabyte
  History->Settle();
  for (int i = 1; i <= 70; ++i) {
    A->SetLeft(i);
    History->Settle();
  }
  EXPECT_LE(History->Bytes(), TUndoHistory::MaxBytes);
  // The lower bound shows trimming drops only as many old snapshots as needed to get back under
  // MaxBytes.
  EXPECT_GT(History->Bytes(), TUndoHistory::MaxBytes - 2 * (1 << 20));
  EXPECT_LT(History->UndoCount(), 64);
  History->Undo();
  // The newest step set x to 70, so one undo gives 69.
  EXPECT_EQ(Panel->LabelObjects().value(0)->x(), 69);
}

TEST_F(UndoTest, StepsEndWhenTheMainLoopWaitsAndNotInsideADialog) {
  ThreeObjects();
  QEventLoop loop;
  // The zero timer runs the body inside loop.exec, the way a command runs from the main loop.
  QTimer::singleShot(0, [&] {
    A->SetLeft(30);
    B->SetLeft(90);
    // A dialog's loop runs inside the command: its waits end no step.
    QEventLoop dialog;
    QTimer::singleShot(0, &dialog, &QEventLoop::quit);
    dialog.exec();
    EXPECT_EQ(History->UndoCount(), 0);
    C->SetLeft(100);
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
  });
  loop.exec();
  // The second run of the loop lets the main loop wait, which ends the one step that holds all
  // three moves. Undoing it puts A back at 10.
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(History->UndoCount(), 1);
  History->Undo();
  EXPECT_EQ(Panel->LabelObjects().value(0)->x(), 10);
}

TEST_F(UndoTest, UndoWorksAtAnyZoom) {
  ThreeObjects();
  // Two zoom-up clicks reach scale 1.2, which the next line asserts.
  W->ZoomSpinnerUpClick();
  W->ZoomSpinnerUpClick();
  ASSERT_FLOAT_EQ(Panel->Scale(), 1.2f);
  const QByteArray before = FileBytes();
  A->SetLeft(60);
  History->Settle();
  // The stored snapshot holds the design, and taking it leaves the panel's scale as it was.
  EXPECT_FALSE(History->Current().Design.isEmpty());
  EXPECT_EQ(Panel->Scale(), 1.2f);
  History->Undo();
  EXPECT_EQ(FileBytes(), before);
  TGGraphicControl* a = Panel->LabelObjects().value(0);
  // The restored A at (10,10,40,30) in the file is scaled by 1.2 on the panel, giving
  // (12,12,48,36).
  EXPECT_EQ(a->geometry(), QRect(12, 12, 48, 36)) << "restored objects take the zoom";
}

} // namespace
