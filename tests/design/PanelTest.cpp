/*
 * Drives the design panel of the TDesignTest fixture through its own mouse, key and menu handlers.
 * The results are then read from the selection handle, object geometry, rendered images, the
 * Changes counter and the published-class registry. Shapes come from AddShape with left, top,
 * width and height. Handle() is the selection handle, and the tests compare its selection order
 * directly. Tests that check change reporting set Changes to 0 just before the step under test, so
 * only that step's reports count. The last test stands on its own and reads the property lists
 * that constructing a panel registers.
 */
#include "DesignFixture.h"

#include "design/PenBrush.h"
#include "document/Published.h"
#include "objects/graphic/Glines.h"

#include <QFile>
#include <stdexcept>

// The shapes sit at x 10 to 30, 60 to 80 and 120 to 140, all at y 10 to 30. A band from (5,5) to
// (70,40) covers a fully and only part of b, yet selects both. Dragging it the other way must give
// the same result.
TEST_F(TDesignTest, RubberBandSelectsTheSameBothWays) {
  TGLabelShapes* a = AddShape(10, 10, 20, 20);
  TGLabelShapes* b = AddShape(60, 10, 20, 20);
  TGLabelShapes* c = AddShape(120, 10, 20, 20);
  // Each band is one press, one move and one release, all with the same modifiers.
  auto band = [&](QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Panel->MouseDown(Qt::LeftButton, mods, from.x(), from.y());
    Panel->MouseMove(Qt::LeftButton, mods, to.x(), to.y());
    // A drag of zero size draws no XOR frame and any other draws exactly one; the release must
    // remove it.
    EXPECT_EQ(Panel->XorFrames().size(), from == to ? 0 : 1);
    Panel->MouseUp(Qt::LeftButton, mods, to.x(), to.y());
    EXPECT_TRUE(Panel->XorFrames().isEmpty());
  };
  for (auto [from, to] :
       {std::pair{QPoint(5, 5), QPoint(70, 40)}, std::pair{QPoint(70, 40), QPoint(5, 5)}}) {
    band(from, to);
    EXPECT_EQ(Handle().SelectedCount(), 2);
    EXPECT_GE(Handle().SelectionIndex(a), 0);
    EXPECT_GE(Handle().SelectionIndex(b), 0);
  }
  // Shift toggles what the band touches: b leaves, c joins.
  band({130, 35}, {65, 15}, Qt::ShiftModifier);
  // The Shift band spans x 65 to 130 and y 15 to 35, so it touches b and c but not a. b is toggled
  // out and c is appended after a.
  EXPECT_EQ(Handle().Selection(), (QList<TGGraphicControl*>{a, c}));
  // A click with Shift keeps the selection, without it clears it.
  band({200, 60}, {200, 60}, Qt::ShiftModifier);
  EXPECT_EQ(Handle().SelectedCount(), 2);
  band({200, 60}, {200, 60});
  EXPECT_EQ(Handle().SelectedCount(), 0);
}

// Both shapes are selected first. The later press goes to the handle, which covers the selection,
// so the panel point (15,15) over a is turned into handle coordinates by subtracting the handle's
// position.
TEST_F(TDesignTest, ShiftClickOnSelectedObjectDeselectsIt) {
  TGLabelShapes* a = AddShape(10, 10, 20, 20);
  TGLabelShapes* b = AddShape(60, 10, 20, 20);
  Panel->ObjectMouseDown(a, Qt::LeftButton, Qt::NoModifier, 1, 1);
  Panel->ObjectMouseDown(b, Qt::LeftButton, Qt::ShiftModifier, 1, 1);
  ASSERT_EQ(Handle().SelectedCount(), 2);
  const QPoint onA = QPoint(15, 15) - Handle().pos();
  Panel->HandleMouseDown(&Handle(), Qt::LeftButton, Qt::ShiftModifier, onA.x(), onA.y());
  EXPECT_EQ(Handle().Selection(), QList<TGGraphicControl*>{b});
}

// With a at left 30, b at 12 and c at 50, Align Left moves all three to the smallest left, 12. It
// does not use the left of a, the first selected object.
TEST_F(TDesignTest, AlignCommands) {
  TGLabelShapes* a = AddShape(30, 10, 10, 20);
  TGLabelShapes* b = AddShape(12, 40, 20, 20);
  TGLabelShapes* c = AddShape(50, 70, 10, 20);
  for (auto* s : {a, b, c})
    Handle().AddToSelection(s);
  Changes = 0;
  Panel->AlignLeftClick();
  EXPECT_EQ(a->Left(), 12);
  EXPECT_EQ(b->Left(), 12);
  EXPECT_EQ(c->Left(), 12);
  EXPECT_GE(Changes, 1);

  Handle().ClearSelection();
  a->SetLeft(0);
  b->SetLeft(5);
  Handle().AddToSelection(a);
  Handle().AddToSelection(b);
  // Here a spans 0 to 10 and b spans 5 to 25, so Align Right brings both right edges to the larger
  // one, 25. Align Tops then takes the smaller top, a's 10, since b was at 40.
  Panel->AlignRightClick();
  EXPECT_EQ(a->Left() + a->Width(), 25);
  EXPECT_EQ(b->Left() + b->Width(), 25);
  Panel->AlignTopsClick();
  EXPECT_EQ(a->Top(), 10);
  EXPECT_EQ(b->Top(), 10);
  // Both shapes are 20 high and now share top 10, so their bottoms end at 30.
  Panel->AlignBottomsClick();
  EXPECT_EQ(a->Top() + a->Height(), 30);
}

// Each half is truncated on its own: 100 / 2 − 21 / 2 = 50 − 10 = 40. Halving the difference, 79 /
// 2, would give 39 instead.
TEST_F(TDesignTest, CenterHorizontallyUsesIntegerHalves) {
  Panel->resize(100, 96);
  TGLabelShapes* s = AddShape(3, 3, 21, 20);
  s->CenterHorizontallyClick();
  EXPECT_EQ(s->Left(), 40);
}

// At 1.5 the panel's 252 by 96 becomes 378 by 144, and the shape's 10,10,20,20 becomes
// 15,15,30,30. Returning to 1.0 must restore both exactly and report no change.
TEST_F(TDesignTest, ZoomRescalesWithoutReportingAChange) {
  TGLabelShapes* s = AddShape(10, 10, 20, 20);
  Changes = 0;
  Panel->SetScale(1.5f);
  EXPECT_EQ(Panel->size(), QSize(378, 144));
  EXPECT_EQ(s->geometry(), QRect(15, 15, 30, 30));
  Panel->SetScale(1.0f);
  // Queued events run before the checks, so any change they report is counted too.
  QCoreApplication::processEvents();
  EXPECT_EQ(Panel->size(), QSize(252, 96));
  EXPECT_EQ(s->geometry(), QRect(10, 10, 20, 20));
  EXPECT_EQ(Changes, 0);
}

// The zoom-1 scope gives the zoom back at its end, on an exception, or once
// when asked earlier; a panel at zoom 1 is left alone.
TEST_F(TDesignTest, ZoomOneScopeGivesTheZoomBack) {
  TGLabelShapes* s = AddShape(10, 10, 20, 20);
  Panel->SetScale(1.5f);
  try {
    // The scope sets zoom 1 when constructed, which puts the shape back at its unscaled geometry.
    TGBasePanel::TAtZoomOne zoomOne(Panel);
    EXPECT_EQ(Panel->Scale(), 1.0f);
    EXPECT_EQ(s->geometry(), QRect(10, 10, 20, 20));
    throw std::runtime_error("write failed");
  } catch (const std::runtime_error&) {
    EXPECT_EQ(Panel->Scale(), 1.5f) << "given back before the handler runs";
  }
  // Giving the zoom back also rescales the objects, not just the panel's scale value.
  EXPECT_EQ(s->geometry(), QRect(15, 15, 30, 30));
  {
    TGBasePanel::TAtZoomOne zoomOne(Panel);
    // Zoom() reports the zoom that was in force when the scope began.
    EXPECT_EQ(zoomOne.Zoom(), 1.5f);
    // Restore gives the zoom back before the scope ends.
    zoomOne.Restore();
    EXPECT_EQ(Panel->Scale(), 1.5f);
    Panel->SetScale(1.2f); // the scope's end does not give it back a second time
  }
  EXPECT_EQ(Panel->Scale(), 1.2f);
  Panel->SetScale(1.0f);
  {
    TGBasePanel::TAtZoomOne zoomOne(Panel);
    Panel->SetScale(0.5f);
  }
  EXPECT_EQ(Panel->Scale(), 0.5f) << "a panel that was at zoom 1 is not touched";
}

TEST_F(TDesignTest, ObjectScaleRoundsHalfToEven) {
  TGLabelShapes* s = AddShape(5, 10, 20, 20);
  s->SetScale(0.5f); // 2.5 -> 2
  // The left, 5 × 0.5 = 2.5, rounds to the even 2 rather than 3. Top, width and height halve
  // exactly to 5, 10 and 10.
  EXPECT_EQ(s->geometry(), QRect(2, 5, 10, 10));
}

// Pressing on an object, Select All and clearing the selection only change which objects are
// selected, so none of them reports a change. One drag that moves the object reports exactly one.
TEST_F(TDesignTest, SelectingDoesNotMarkChangedMovingDoes) {
  TGLabelShapes* s = AddShape(10, 10, 40, 20);
  Changes = 0;
  Panel->ObjectMouseDown(s, Qt::LeftButton, Qt::NoModifier, 1, 1);
  Panel->SelectAllClick();
  Handle().ClearSelection();
  QCoreApplication::processEvents();
  EXPECT_EQ(Changes, 0);
  Handle().AddToSelection(s);
  // Drag presses inside the shape and moves 10 pixels right, which moves the selected shape.
  Drag({20, 12}, {30, 12});
  EXPECT_EQ(Changes, 1);
}

// Setting a flag to the value it already has reports nothing. Each real change reports once, so
// the two real changes give 2.
TEST_F(TDesignTest, FlagSettersReportRealChangesOnly) {
  TGLabelShapes* s = AddShape(10, 10, 40, 20);
  Handle().AddToSelection(s);
  Changes = 0;
  s->SetLocked(false);
  s->SetUnselectable(false);
  EXPECT_EQ(Changes, 0);
  s->SetLocked(true);
  EXPECT_TRUE(s->LockedItem->isChecked());
  // Making a selected object unselectable also drops it from the selection.
  s->SetUnselectable(true);
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Handle().SelectedCount(), 0);
  // An unselectable object's press starts a rubber band instead.
  Panel->ObjectMouseDown(s, Qt::LeftButton, Qt::NoModifier, 1, 1);
  EXPECT_TRUE(Panel->RubberBanding());
  EXPECT_EQ(Handle().SelectedCount(), 0);
}

// The panel is 100 square and each shape is 20 square. The shape at top 90 and the one at left 85
// are kept, while those at top 91 and left 91 are deleted.
TEST_F(TDesignTest, ObjectsOutsideTheLabel) {
  Panel->resize(100, 100);
  TGLabelShapes* keep = AddShape(10, 90, 20, 20);
  AddShape(10, 91, 20, 20);
  TGLabelShapes* right = AddShape(85, 10, 20, 20);
  AddShape(91, 10, 20, 20);
  Panel->DeleteObjectsOutside();
  EXPECT_EQ(Panel->LabelObjects(), (QList<TGGraphicControl*>{keep, right}));
  // Pulling inside moves right to 80, the panel width less its width of 20, while keep's top stays
  // at 90.
  Panel->PullObjectsInside();
  EXPECT_EQ(right->Left(), 80);
  EXPECT_EQ(keep->Top(), 90);
}

// A name is the prefix plus the smallest free number. Freeing the object named Special1 makes that
// number free again.
TEST_F(TDesignTest, UniqueNamesAndCreation) {
  EXPECT_EQ(Panel->UniqueName("Special"), "Special1");
  Panel->SetPanelState(TLPanelState::psRectangle);
  bool dropped = false;
  Panel->DroppedObjectEvent = [&](QObject*) { dropped = true; };
  Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, 30, 40); // a click: 50 x 15
  Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, 30, 40);
  EXPECT_TRUE(dropped);
  Panel->SetPanelState(TLPanelState::psLine);
  Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, 100, 10);
  Panel->MouseMove(Qt::LeftButton, Qt::NoModifier, 200, 18); // 100 x 8 -> 100 x 15
  Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, 200, 18);
  const auto objects = Panel->LabelObjects();
  ASSERT_EQ(objects.size(), 2);
  auto* rect = qobject_cast<TGLabelShapes*>(objects[0]);
  auto* line = qobject_cast<TGLineShape*>(objects[1]);
  ASSERT_TRUE(rect && line);
  EXPECT_EQ(rect->objectName(), "Special1");
  EXPECT_EQ(rect->geometry(), QRect(30, 40, 50, 15));
  EXPECT_EQ(rect->Shape(), TShapeType::stRectangle);
  EXPECT_EQ(line->objectName(), "Special2");
  EXPECT_EQ(line->geometry(), QRect(100, 10, 100, 15));
  EXPECT_EQ(line->LineStyle(), TLineStyle::stVertical);
  // Creating objects by drawing leaves nothing selected.
  EXPECT_EQ(Handle().SelectedCount(), 0);
  TGBasePanel::FreeObject(rect);
  EXPECT_EQ(Panel->UniqueName("Special"), "Special1");
}

// A name counts as taken only when it equals the prefix plus the number exactly. The owner's own
// name and the names of its descendants at any depth are checked, while Special04 and special4 do
// not block 4.
TEST_F(TDesignTest, UniqueNameSkipsEveryNameOfTheOwnerAndItsComponents) {
  Panel->setObjectName("Special1"); // the owner itself
  auto* component = new QObject(Panel);
  component->setObjectName("Special2");
  (new QObject(component))->setObjectName("Special3"); // a component's component
  (new QObject(Panel))->setObjectName("Special04");    // not "Special" + 4
  (new QObject(Panel))->setObjectName("special4");
  EXPECT_EQ(Panel->UniqueName("Special"), "Special4");
  for (int i = 4; i <= 1000; ++i)
    (new QObject(Panel))->setObjectName(QStringLiteral("Special%1").arg(i));
  // Every number from 1 to 1000 is taken here, so no name is left. A different prefix such as Spec
  // keeps its own count.
  EXPECT_EQ(Panel->UniqueName("Special"), "") << "only 1 to 1000";
  EXPECT_EQ(Panel->UniqueName("Spec"), "Spec1");
}

// Grid dots are dark green, starting at (2,2) and stepping by the grid size. The default steps 4
// pixels, putting dots at 2, 6 and so on. With 8 by 8 they fall at 2, 10 and so on, so (6,2) turns
// white.
TEST_F(TDesignTest, GridDotsAreGreenInsideTheOutline) {
  Panel->resize(40, 24);
  Panel->SetShowGrid(true);
  const QImage img = Panel->Background();
  EXPECT_EQ(img.pixel(2, 2), qRgb(0, 0x80, 0));
  EXPECT_EQ(img.pixel(6, 2), qRgb(0, 0x80, 0));
  EXPECT_EQ(img.pixel(2, 6), qRgb(0, 0x80, 0));
  EXPECT_EQ(img.pixel(3, 2), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(4, 4), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0)) << "outline";
  Panel->SetGridSize(TGridSize::gs8x8);
  const QImage img8 = Panel->Background();
  EXPECT_EQ(img8.pixel(6, 2), qRgb(255, 255, 255));
  EXPECT_EQ(img8.pixel(10, 10), qRgb(0, 0x80, 0));
}

// The outline is a 1-pixel black pen on white, without a grey fringe, and
// reaches the middle of each edge of the panel.
TEST_F(TDesignTest, OutlineIsPlainBlackOnWhite) {
  using enum TLabelShapeType;
  // Any pixel other than pure black or pure white counts as grey, so antialiasing of the outline
  // would show up here.
  for (TLabelShapeType shape : {lsRectangle, lsRoundRect, lsEllipse}) {
    SCOPED_TRACE(int(shape));
    Panel->resize(60, 40);
    Panel->SetShape(shape);
    const QImage img = Panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(60, 40));
    int grey = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != qRgb(0, 0, 0) && img.pixel(x, y) != qRgb(255, 255, 255)) ++grey;
    EXPECT_EQ(grey, 0);
    // The middle of each edge must lie on the outline for every shape.
    for (QPoint edge : {QPoint(30, 0), QPoint(0, 20), QPoint(30, 39), QPoint(59, 20)})
      EXPECT_EQ(img.pixel(edge), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();
    EXPECT_EQ(img.pixel(1, 20), qRgb(255, 255, 255)) << "one pixel wide";
    // Only the rectangle reaches the corner; the rounded rectangle and the ellipse leave it white.
    EXPECT_EQ(img.pixel(0, 0), shape == lsRectangle ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  }
}

// With one object selected, the markers sit outside it. The corner marker for (20,20) reaches
// (18,18) but not (17,17), and an edge marker sits at the middle of the top edge, x 35. Once two
// objects are selected, the corners turn grey and no edge markers are drawn.
TEST_F(TDesignTest, SelectionMarkersShowOutsideTheObject) {
  TGLabelShapes* a = AddShape(20, 20, 30, 20);
  Handle().AddToSelection(a);
  QImage img = Panel->grab().toImage();
  EXPECT_EQ(img.pixel(18, 18), qRgb(0, 0, 0)) << "top-left corner marker";
  EXPECT_EQ(img.pixel(17, 17), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(35, 18), qRgb(0, 0, 0)) << "top edge marker";
  TGLabelShapes* b = AddShape(100, 20, 30, 20);
  Handle().AddToSelection(b);
  img = Panel->grab().toImage();
  EXPECT_EQ(img.pixel(18, 18), qRgb(128, 128, 128));
  EXPECT_EQ(img.pixel(35, 18), qRgb(255, 255, 255)) << "no edge markers";
}

// A filer that records what the panel asks of it.
class TFakeFiler : public TGObjectFiler {
public:
  // WriteObjects counts each call and opens the named file for writing, returning whether that
  // worked, so a cut succeeds when the file can be created. ReadPasted only counts its calls.
  int Writes = 0, Pastes = 0;
  bool WriteObjects(const QList<TGGraphicControl*>&, const QString& name) override {
    ++Writes;
    QFile f(name);
    return f.open(QIODevice::WriteOnly);
  }
  void ReadPasted(QObject*, TGBasePanel&, const QString&) override { ++Pastes; }
  void CloneObject(TGGraphicControl&, QObject*, TGBasePanel&) override {}
};

// Without a filer, Ctrl+X leaves the object in place. With one, the cut writes once, removes the
// object and enables Paste.
TEST_F(TDesignTest, ClipboardNeedsTheFilerAndGuardsDoublePastes) {
  TGLabelShapes* s = AddShape(10, 10, 40, 20);
  Handle().AddToSelection(s);
  Panel->KeyDown(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Panel->LabelObjects().size(), 1) << "no cut without a clipboard writer";

  TFakeFiler filer;
  TGBasePanel::SetObjectFiler(&filer);
  Panel->KeyDown(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(filer.Writes, 1);
  EXPECT_TRUE(Panel->LabelObjects().isEmpty());
  Panel->UpdatePanelMenu();
  EXPECT_TRUE(Panel->mnuPaste->isEnabled());
  // Tick sets the time the panel sees for each Ctrl+V. The paste at 5500 comes 500 after the one
  // at 5000 and is dropped, while the one at 6600 goes through, so two pastes reach the filer.
  for (quint32 t : {5000u, 5500u, 6600u}) {
    Tick = t;
    Panel->KeyDown(Qt::Key_V, Qt::ControlModifier);
  }
  EXPECT_EQ(filer.Pastes, 2);
}

// Delete removes only the selected a, reports one change, empties the selection and hides the
// handle.
TEST_F(TDesignTest, DeleteKeyDeletesTheSelection) {
  TGLabelShapes* a = AddShape(10, 10, 40, 20);
  TGLabelShapes* b = AddShape(60, 10, 40, 20);
  Handle().AddToSelection(a);
  Changes = 0;
  Panel->KeyDown(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(Panel->LabelObjects(), QList<TGGraphicControl*>{b});
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Handle().SelectedCount(), 0);
  EXPECT_FALSE(Handle().isVisible());
}

// With no selection, Align and Lock All are off, and Paste is off before anything has been cut.
// Selecting one shape turns the first two on.
TEST_F(TDesignTest, PanelMenuEnabling) {
  Panel->UpdatePanelMenu();
  EXPECT_FALSE(Panel->mnuAlignLeft->isEnabled());
  EXPECT_FALSE(Panel->mnuLockAll->isEnabled());
  EXPECT_FALSE(Panel->mnuPaste->isEnabled());
  TGLabelShapes* s = AddShape(10, 10, 40, 20);
  Handle().AddToSelection(s);
  Panel->UpdatePanelMenu();
  EXPECT_TRUE(Panel->mnuAlignLeft->isEnabled());
  EXPECT_TRUE(Panel->mnuLockAll->isEnabled());
  Panel->LockAllClick();
  EXPECT_TRUE(s->Locked());
  Panel->UnlockAllClick();
  EXPECT_FALSE(s->Locked());
}

// The property names must come in this order and the defaults must match. Left, Locked and
// Transparent have no default at all, unlike Tag, whose default is 0.
TEST(TPublishedLists, BaseAndShapesInStreamOrder) {
  TGTagoraPanel32 panel; // registers the classes
  const TPublishedClass* shapes = TClassRegistry::Find("TGLabelShapes");
  const TPublishedClass* line = TClassRegistry::Find("TGLineShape");
  ASSERT_TRUE(shapes && line);
  EXPECT_EQ(TClassRegistry::Find("TGGraphicControl"), nullptr) << "the base is never created";
  auto names = [](const TPublishedClass& c) {
    QStringList n;
    for (const TPropInfo& p : c.Props)
      n << p.Name;
    return n.join(' ');
  };
  EXPECT_EQ(names(*shapes), "Tag Left Top Width Height Cursor Hint Locked Unselectable "
                            "Transparent Brush Pen RoundPerc Shape");
  EXPECT_EQ(names(*line), "Tag Left Top Width Height Cursor Hint Locked Unselectable "
                          "LineStyle Pen");
  EXPECT_EQ(names(TPen::StaticClass()), "Color Mode Style Width");
  auto def = [](const TPublishedClass& c, const char* name) { return c.FindProp(name)->Default; };
  EXPECT_EQ(def(*shapes, "Tag"), 0);
  EXPECT_FALSE(def(*shapes, "Left").has_value());
  EXPECT_FALSE(def(*shapes, "Locked").has_value());
  EXPECT_FALSE(def(*shapes, "Transparent").has_value());
  EXPECT_EQ(def(*shapes, "RoundPerc"), 25);
  EXPECT_EQ(def(TPen::StaticClass(), "Width"), 1);
  EXPECT_EQ(def(TBrush::StaticClass(), "Color"), 0xFFFFFF);
}
