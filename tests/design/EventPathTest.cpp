// The design panel driven by Qt mouse events instead of calls into its
// handlers: each event goes where Qt delivers it, so the wiring from the
// widgets' event handlers to the panel and the selection handle is covered.
#include "DesignFixture.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

namespace {

class TEventPathTest : public TDesignTest {
protected:
  // Panel point p in the coordinates of the widget that receives the event:
  // the widget grabbing the mouse, else the one that took the press while a
  // button is held, else the topmost widget under the point.
  QWidget* Target(QPoint p, QPoint& local) {
    QWidget* w = QWidget::mouseGrabber();
    if (!w) w = Pressed;
    if (!w) w = Panel->childAt(p);
    if (!w) w = Panel;
    local = w->mapFromGlobal(Panel->mapToGlobal(p));
    return w;
  }
  void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    QPoint local;
    QWidget* w = Target(p, local);
    Pressed = w;
    QTest::mousePress(w, button, Qt::NoModifier, local);
  }
  void Move(QPoint p) {
    QPoint local;
    QTest::mouseMove(Target(p, local), local);
  }
  void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    QPoint local;
    QWidget* w = Target(p, local);
    Pressed = nullptr;
    QTest::mouseRelease(w, button, Qt::NoModifier, local);
  }

  QPointer<QWidget> Pressed;
};

TEST_F(TEventPathTest, ClickSelectsAnObjectAndDraggingItMovesIt) {
  TGLabelShapes* s = AddShape(20, 20, 30, 20);
  Changes = 0;
  Press({30, 25});
  Release({30, 25});
  EXPECT_EQ(Handle().Selection(), QList<TGGraphicControl*>{s});
  EXPECT_EQ(s->geometry(), QRect(20, 20, 30, 20)) << "a click does not move";

  Press({30, 25}); // on the handle now
  Tick += 300;
  Move({40, 28});
  Move({45, 35});
  EXPECT_EQ(Panel->XorFrames(), QList<QRect>{QRect(35, 30, 30, 20)});
  Release({45, 35});
  EXPECT_EQ(s->geometry(), QRect(35, 30, 30, 20));
  EXPECT_TRUE(Panel->XorFrames().isEmpty());
  EXPECT_GE(Changes, 1);
}

TEST_F(TEventPathTest, DraggingOnTheEmptyPanelSelectsWhatTheBandTouches) {
  TGLabelShapes* a = AddShape(10, 10, 20, 20);
  TGLabelShapes* b = AddShape(60, 10, 20, 20);
  AddShape(120, 10, 20, 20);
  Press({70, 60});
  Move({40, 40});
  Move({5, 5});
  Release({5, 5});
  EXPECT_EQ(Handle().SelectedCount(), 2);
  EXPECT_GE(Handle().SelectionIndex(a), 0);
  EXPECT_GE(Handle().SelectionIndex(b), 0);
}

TEST_F(TEventPathTest, ToolDragCreatesTheObjectWhereTheMouseWent) {
  Panel->SetPanelState(TLPanelState::psRectangle);
  Press({100, 10});
  Move({200, 50});
  Release({200, 50});
  ASSERT_EQ(Panel->LabelObjects().size(), 1);
  EXPECT_EQ(Panel->LabelObjects()[0]->geometry(), QRect(100, 10, 100, 40));
}

TEST_F(TEventPathTest, RightClickOnTheSelectionOpensTheObjectMenu) {
  TGLabelShapes* s = AddShape(20, 20, 30, 20);
  QMenu* shown = nullptr;
  SetPopupMenuHook([&](QMenu& menu, const QPoint&) { shown = &menu; });
  Press({30, 25});
  Release({30, 25});
  Press({30, 25}, Qt::RightButton);
  Release({30, 25}, Qt::RightButton);
  ASSERT_NE(s->ObjectMenu(), nullptr);
  EXPECT_EQ(shown, s->ObjectMenu());
}

} // namespace
