// The right-button menu of every object kind, opened as the user opens it: a
// right press on an object read from a stream, delivered by Qt to the widget
// under the mouse. Items, captions and checks are the whole menu.
#include "design/DesignFixture.h"
#include "document/LabelObjectFiler.h"
#include "objects/graphic/Glines.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"

#include <QMenu>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// One line per item: "-" for a separator, " [x]" / " [ ]" after a checkable
// item, a submenu's items indented below it.
QStringList MenuLines(const QMenu& menu, const QString& indent = QString()) {
  QStringList lines;
  // Each action becomes one line in menu order. A checked top-level "Locked" gives "Locked [x]".
  // An unchecked "2 Point" inside a submenu gives "  2 Point [ ]".
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) {
      lines << indent + "-";
    } else if (QMenu* sub = a->menu()) {
      lines << indent + a->text() + " >";
      // The submenu's lines follow its caption at once, indented two more spaces, so expected
      // lists must put a submenu's items right after its "X >" line.
      lines << MenuLines(*sub, indent + "  ");
    } else {
      // Items that are not checkable get no suffix, so "Cut" stays "Cut" while an unchecked
      // checkable "Transparent" becomes "Transparent [ ]".
      lines << indent + a->text() +
                   (a->isCheckable() ? (a->isChecked() ? " [x]" : " [ ]") : QString());
    }
  }
  return lines;
}

// Lines every case starts with. Only "Locked [ ]" carries a check mark; the locked case swaps it
// for "Locked [x]" with replaceInStrings. "Unselectable" has no suffix, so it must not be
// checkable.
const QStringList BaseItems = {"Bring To Front",
                               "Send To Back",
                               "Cut",
                               "Copy",
                               "Delete",
                               "Clone",
                               "-",
                               "Locked [ ]",
                               "Unselectable",
                               "-",
                               "Center Vertically",
                               "Center Horizontally"};

// A caption and ten items, 1 to 10 points, with only the one equal to checked marked. Thickness(3)
// gives "  3 Point [x]" and nine "[ ]" lines. A value outside 1..10 marks none.
QStringList Thickness(int checked) {
  QStringList lines{"Line Thickness >"};
  for (int i = 1; i <= 10; ++i)
    lines << QStringLiteral("  %1 Point %2").arg(i).arg(i == checked ? "[x]" : "[ ]");
  return lines;
}

// The alignment check goes to the name equal by qstrcmp to alignment, so the argument must match
// "Left", "Center" or "Right" exactly. LabelItems("Center", false, true) gives "  Center [x]",
// "Transparent [ ]" and "Border [x]".
QStringList LabelItems(const char* alignment, bool transparent, bool border) {
  QStringList lines{"-", "Font", "3D Effects", "Alignment >"};
  for (const char* a : {"Left", "Center", "Right"})
    lines << QStringLiteral("  %1 %2").arg(a, qstrcmp(a, alignment) == 0 ? "[x]" : "[ ]");
  lines << QStringLiteral("Transparent %1").arg(transparent ? "[x]" : "[ ]") << "Background Color"
        << QStringLiteral("Border %1").arg(border ? "[x]" : "[ ]");
  return lines;
}

// Marks the entry whose index times 90 equals angle: Rotation(90) checks "  90 Degrees [x]". An
// angle that is not 0, 90, 180 or 270 marks none.
QStringList Rotation(int angle) {
  QStringList lines{"-", "Rotation >"};
  const char* names[4] = {"No Rotation", "90 Degrees", "180 Degrees", "270 Degrees"};
  for (int i = 0; i < 4; ++i)
    lines << QStringLiteral("  %1 %2").arg(names[i], i * 90 == angle ? "[x]" : "[ ]");
  return lines;
}

// Name becomes the test name suffix. Make returns a new object that the test takes ownership of.
// Expected is compared line by line with MenuLines.
struct TMenuCase {
  const char* Name;
  std::function<TGGraphicControl*()> Make; // the object as saved
  QStringList Expected;
};

class ObjectMenuTest : public TDesignTest, public ::testing::WithParamInterface<TMenuCase> {};

TEST_P(ObjectMenuTest, RightClickShowsTheKindsItemsAndChecks) {
  // The object under test is the clone read back through the filer into Panel, so its menu comes
  // from the state as read from a stream, not from the object built in memory.
  std::unique_ptr<TGGraphicControl> saved(GetParam().Make());
  // These bounds put the panel point (50, 30) inside the object; the assertion on childAt below
  // relies on it.
  saved->SetBounds(40, 20, 120, 40);
  TGGraphicControl* object =
      qobject_cast<TGGraphicControl*>(TGLabelObjectFiler().CloneObject(saved.get(), Panel, Panel));
  ASSERT_TRUE(object);
  Panel->HookAllObjects();
  EXPECT_FALSE(object->HasObjectMenu()) << "built when first shown, not when read";

  QMenu* shown = nullptr;
  QStringList lines;
  // The hook gets the menu when it pops up. The lines are read inside the hook, so the check marks
  // are the ones shown at that moment.
  SetPopupMenuHook([&](QMenu& menu, const QPoint&) {
    shown = &menu;
    lines = MenuLines(menu);
  });
  const QPoint at(50, 30);
  ASSERT_EQ(Panel->childAt(at), object);
  // Press and release go to the object at the panel point mapped into its coordinates. The childAt
  // assertion above makes sure the same point would reach this object under the mouse.
  QTest::mousePress(object, Qt::RightButton, Qt::NoModifier, object->mapFrom(Panel, at));
  QTest::mouseRelease(object, Qt::RightButton, Qt::NoModifier, object->mapFrom(Panel, at));
  ASSERT_TRUE(shown);
  // The popped menu must be the object's own menu, not one built elsewhere.
  EXPECT_EQ(shown, object->ObjectMenu());
  EXPECT_EQ(lines, GetParam().Expected);
}

// The lambda at the end names each instance after its case, for example
// EveryKind/ObjectMenuTest.RightClickShowsTheKindsItemsAndChecks/Ellipse.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ObjectMenuTest,
    ::testing::Values(TMenuCase{"LockedRectangle",
                                [] {
                                  // A pen width of 3 and the lock show up as "  3 Point [x]" and
                                  // "Locked [x]".
                                  auto* s = new TGLabelShapes;
                                  s->Pen()->SetWidth(3);
                                  s->SetLocked(true);
                                  return s;
                                },
                                QStringList(BaseItems).replaceInStrings("Locked [ ]", "Locked [x]")
                                    << "-"
                                    << "Background Color"
                                    << "Line Color" << Thickness(3) << "-"
                                    << "Transparent [ ]"},
                      TMenuCase{"TransparentRoundRectangle",
                                [] {
                                  // The round shape adds a "Degree of Rounding" submenu of seven
                                  // percentages with no check marks. Its pen is left as it is and
                                  // is expected at "1 Point".
                                  auto* s = new TGLabelShapes;
                                  s->SetShape(TShapeType::stRoundRect);
                                  s->SetTransparent(true);
                                  return s;
                                },
                                QStringList(BaseItems) << "-"
                                                       << "Background Color"
                                                       << "Line Color" << Thickness(1) << "-"
                                                       << "Transparent [x]"
                                                       << "-"
                                                       << "Degree of Rounding >"
                                                       << "  20 %"
                                                       << "  30 %"
                                                       << "  40 %"
                                                       << "  50 %"
                                                       << "  60 %"
                                                       << "  70 %"
                                                       << "  80 %"},
                      TMenuCase{"Ellipse",
                                [] {
                                  // A width of 10 checks the last thickness item. An ellipse gets
                                  // no rounding submenu.
                                  auto* s = new TGLabelShapes;
                                  s->SetShape(TShapeType::stEllipse);
                                  s->Pen()->SetWidth(10);
                                  return s;
                                },
                                QStringList(BaseItems) << "-"
                                                       << "Background Color"
                                                       << "Line Color" << Thickness(10) << "-"
                                                       << "Transparent [ ]"},
                      TMenuCase{"SlopingLine",
                                [] {
                                  // A line shape has a Style submenu, with the sloping up item
                                  // checked, a single "Color" item and "Stretch To Edges" instead
                                  // of the fill items.
                                  auto* l = new TGLineShape;
                                  l->SetLineStyle(TLineStyle::stAngleSlopingUp);
                                  l->Pen()->SetWidth(2);
                                  return l;
                                },
                                QStringList(BaseItems) << "-"
                                                       << "Style >"
                                                       << "  Horizontal [ ]"
                                                       << "  Vertical [ ]"
                                                       << "  Angled Sloping Up [x]"
                                                       << "  Angled Sloping Down [ ]"
                                                       << "Color" << Thickness(2) << "-"
                                                       << "Stretch To Edges"},
                      TMenuCase{"CentredBorderedText",
                                [] {
                                  // Expected: Center checked, Transparent unchecked, Border
                                  // checked, then "Text" and "No Rotation" checked.
                                  auto* l = new TGPLabel;
                                  l->SetAlignment(TAlignment::taCenter);
                                  l->SetBorderStyle(TBorderStyle::bsSingle);
                                  l->SetTransparent(false);
                                  return l;
                                },
                                QStringList(BaseItems) << LabelItems("Center", false, true) << "-"
                                                       << "Text" << Rotation(0)},
                      TMenuCase{"TurnedCounter",
                                [] {
                                  // Only the angle is set. The expected lines take Left,
                                  // transparent and no border, plus "Counter Settings" and "90
                                  // Degrees" checked.
                                  auto* c = new TGCounterLabel;
                                  c->SetAngle(90);
                                  return c;
                                },
                                QStringList(BaseItems) << LabelItems("Left", true, false) << "-"
                                                       << "Counter Settings" << Rotation(90)}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
