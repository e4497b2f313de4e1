/*
 * Tests the selection handle by calling its mouse and key handlers directly, with the fixture's
 * tick counter standing in for time. Drags are checked by grab zone, with and without grid
 * snapping, along with the minimum size, the hold time a press needs before it moves anything, and
 * group moves that leave locked members behind. Arrow keys are checked to move or, with Shift,
 * resize only the drawn frame while held, and the object only on release. Each expected rectangle
 * is the object's geometry after the whole drag or key press.
 */
#include "DesignFixture.h"

// Handle at (13, 8, 45, 25) over an object at (15, 10, 40, 20).
struct TDragCase {
  const char* Name;
  bool Snap;
  QPoint From, To;
  // Drag points are in handle coordinates, so the zone a case hits depends on the handle geometry
  // asserted in the test body.
  QRect Object; // expected object bounds
};

class THandleDragTest : public TDesignTest, public ::testing::WithParamInterface<TDragCase> {};

TEST_P(THandleDragTest, MovesAndResizesByZone) {
  const TDragCase& c = GetParam();
  TGLabelShapes* s = AddShape(15, 10, 40, 20);
  Panel->SetSnapToGrid(c.Snap);
  Handle().AddToSelection(s);
  // The drag cases' From points assume this exact handle geometry, so the test stops here rather
  // than checking drags against the wrong zones.
  ASSERT_EQ(Handle().geometry(), QRect(13, 8, 45, 25));
  Drag(c.From, c.To);
  EXPECT_EQ(s->geometry(), c.Object) << c.Name;
  // After the release the handle must have left its drag state, not only moved the object.
  EXPECT_FALSE(Handle().Dragging());
  EXPECT_TRUE(Panel->XorFrames().isEmpty()) << "the drag frame is removed";
}

INSTANTIATE_TEST_SUITE_P(
    Zones, THandleDragTest,
    ::testing::Values(
        // 13 + 6 = 19 snaps to 16: the object's left becomes 18.
        TDragCase{"move snapped", true, {20, 12}, {26, 12}, QRect(18, 10, 40, 20)},
        TDragCase{"move free", false, {20, 12}, {26, 15}, QRect(21, 13, 40, 20)},
        TDragCase{"right edge by 0", false, {45, 12}, {45, 12}, QRect(15, 10, 40, 20)},
        TDragCase{"right edge by 1", false, {45, 12}, {46, 12}, QRect(15, 10, 40, 20)},
        TDragCase{"right edge by 10", false, {45, 12}, {55, 12}, QRect(15, 10, 49, 20)},
        TDragCase{"right edge snapped", true, {45, 12}, {51, 12}, QRect(15, 10, 42, 20)},
        TDragCase{"left edge", false, {0, 12}, {-5, 12}, QRect(10, 10, 45, 20)},
        TDragCase{"top edge", false, {22, 0}, {22, 4}, QRect(15, 14, 40, 16)},
        TDragCase{"bottom edge", false, {22, 25}, {22, 30}, QRect(15, 10, 40, 24)},
        TDragCase{"top-left corner", false, {1, 1}, {4, 3}, QRect(18, 12, 37, 18)},
        TDragCase{"bottom-right corner", false, {44, 24}, {50, 28}, QRect(15, 10, 45, 23)},
        TDragCase{"top-right corner", false, {44, 1}, {48, 3}, QRect(15, 12, 43, 18)},
        TDragCase{"bottom-left corner", false, {1, 24}, {-2, 29}, QRect(12, 10, 43, 24)},
        // The mouse point is clamped to the panel (x = -13 at its left edge).
        TDragCase{"move clamped", false, {20, 12}, {-50, 12}, QRect(-18, 10, 40, 20)}),
    [](const auto& info) {
      // Test names may only contain letters, digits and underscores, so every other character of
      // the case name becomes '_'.
      std::string n = info.param.Name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(TDesignTest, SizeNeverFallsBelowFivePixels) {
  TGLabelShapes* s = AddShape(15, 10, 40, 20);
  Handle().AddToSelection(s);
  // Hovering without a button picks the grab zone, and the press then keeps it.
  Handle().MouseMove(Qt::NoButton, Qt::NoModifier, 45, 12);
  ASSERT_EQ(Handle().GrabZone(), TGrabZone::gzRight);
  Handle().MouseDown(Qt::LeftButton, Qt::NoModifier, 45, 12);
  // The width asked for is far below zero, so the reported width of 5 is the lower limit of the
  // size.
  EXPECT_EQ(Handle().DragBounds(-100, 12).width(), 5);
}

TEST_F(TDesignTest, QuickClickNeverMoves) {
  TGLabelShapes* s = AddShape(15, 10, 40, 20);
  Handle().AddToSelection(s);
  // With a 100 ms hold the drag is treated as a click and nothing moves. With 150 ms the same drag
  // moves the object by (4, 2).
  Drag({20, 12}, {24, 14}, 100);
  EXPECT_EQ(s->geometry(), QRect(15, 10, 40, 20));
  Drag({20, 12}, {24, 14}, 150);
  EXPECT_EQ(s->geometry(), QRect(19, 12, 40, 20));
}

TEST_F(TDesignTest, DragStartsTenMillisecondsAfterSelecting) {
  TGLabelShapes* s = AddShape(15, 10, 40, 20);
  Tick = 5000;
  // The press goes through the panel, with the point given relative to the object, so it selects
  // the object and arms the drag in one step.
  Panel->ObjectMouseDown(s, Qt::LeftButton, Qt::NoModifier, 5, 5);
  Handle().MouseMove(Qt::LeftButton, Qt::NoModifier, 8, 8);
  EXPECT_FALSE(Handle().Dragging()) << "within 10 ms";
  // At 11 ms the limit is passed, so the same move now starts a drag.
  Tick += 11;
  Handle().MouseMove(Qt::LeftButton, Qt::NoModifier, 8, 8);
  EXPECT_TRUE(Handle().Dragging());
}

TEST_F(TDesignTest, GroupMoveLeavesLockedMembersInPlace) {
  TGLabelShapes* a = AddShape(10, 10, 20, 20);
  TGLabelShapes* b = AddShape(50, 10, 20, 20);
  TGLabelShapes* c = AddShape(90, 10, 20, 20);
  b->SetLocked(true);
  // The locked member is selected too, so only its locked state keeps it in place.
  for (auto* s : {a, b, c})
    Handle().AddToSelection(s);
  // A corner of the handle: with several selected only moving exists.
  Drag({1, 1}, {11, 6});
  EXPECT_EQ(Handle().GrabZone(), TGrabZone::gzBody);
  // Both unlocked members move by the drag's (10, 5).
  EXPECT_EQ(a->geometry(), QRect(20, 15, 20, 20));
  EXPECT_EQ(b->geometry(), QRect(50, 10, 20, 20));
  EXPECT_EQ(c->geometry(), QRect(100, 15, 20, 20));
}

struct TKeyCase {
  const char* Name;
  QRect Start;
  int Key;
  bool Shift;
  QRect Object;
};

class THandleKeyTest : public TDesignTest, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(THandleKeyTest, ArrowKeysMoveOnRelease) {
  const TKeyCase& c = GetParam();
  TGLabelShapes* s = AddShape(c.Start.x(), c.Start.y(), c.Start.width(), c.Start.height());
  Handle().AddToSelection(s);
  const Qt::KeyboardModifiers mods = c.Shift ? Qt::ShiftModifier : Qt::NoModifier;
  // Without Shift a key moves the object by one pixel. With Shift it changes the width or height
  // by one, and a 9 wide object does not get narrower.
  Handle().KeyDown(c.Key, mods);
  EXPECT_EQ(s->geometry(), c.Start) << "only the frame moves while the key is held";
  EXPECT_EQ(Panel->XorFrames().size(), 1);
  Handle().KeyUp(c.Key, mods);
  EXPECT_TRUE(Panel->XorFrames().isEmpty());
  EXPECT_EQ(s->geometry(), c.Object) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, THandleKeyTest,
    ::testing::Values(
        TKeyCase{"left", QRect(20, 20, 30, 20), Qt::Key_Left, false, QRect(19, 20, 30, 20)},
        TKeyCase{"left at edge", QRect(0, 20, 30, 20), Qt::Key_Left, false, QRect(0, 20, 30, 20)},
        TKeyCase{"up at edge", QRect(20, 0, 30, 20), Qt::Key_Up, false, QRect(20, 0, 30, 20)},
        TKeyCase{"down", QRect(20, 20, 30, 20), Qt::Key_Down, false, QRect(20, 21, 30, 20)},
        // w = 31 + 221 = 252 fits the panel once more, then no longer.
        TKeyCase{"right to edge", QRect(221, 20, 30, 20), Qt::Key_Right, false,
                 QRect(222, 20, 30, 20)},
        TKeyCase{"right past edge", QRect(222, 20, 30, 20), Qt::Key_Right, false,
                 QRect(222, 20, 30, 20)},
        TKeyCase{"shift left 10 wide", QRect(20, 20, 10, 20), Qt::Key_Left, true,
                 QRect(20, 20, 9, 20)},
        TKeyCase{"shift left 9 wide", QRect(20, 20, 9, 20), Qt::Key_Left, true,
                 QRect(20, 20, 9, 20)},
        TKeyCase{"shift right", QRect(20, 20, 30, 20), Qt::Key_Right, true, QRect(20, 20, 31, 20)},
        TKeyCase{"shift down", QRect(20, 20, 30, 20), Qt::Key_Down, true, QRect(20, 20, 30, 21)}),
    [](const auto& info) {
      std::string n = info.param.Name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(TDesignTest, HeldArrowKeyMovesTheFrameOnly) {
  TGLabelShapes* s = AddShape(20, 20, 30, 20);
  Handle().AddToSelection(s);
  for (int i = 0; i < 3; ++i)
    Handle().KeyDown(Qt::Key_Right, Qt::NoModifier);
  // Each KeyDown moves the frame one more pixel, and the single KeyUp then applies the whole 3
  // pixel move.
  EXPECT_EQ(Panel->XorFrames(), QList<QRect>{QRect(23, 20, 30, 20)});
  Handle().KeyUp(Qt::Key_Right, Qt::NoModifier);
  EXPECT_EQ(s->geometry(), QRect(23, 20, 30, 20));
}

TEST_F(TDesignTest, LockedObjectIgnoresArrowKeys) {
  TGLabelShapes* s = AddShape(20, 20, 30, 20);
  // Locking before selecting shows that a selected object still ignores the keys.
  s->SetLocked(true);
  Handle().AddToSelection(s);
  Handle().KeyDown(Qt::Key_Left, Qt::NoModifier);
  Handle().KeyUp(Qt::Key_Left, Qt::NoModifier);
  EXPECT_EQ(s->geometry(), QRect(20, 20, 30, 20));
}
