/*
 * Checks the counter label: the numbers it prints over a run, wrap-around at the 32-bit maximum,
 * caption formatting, the settings dialog's spin-edit bounds, and the design panel's counter tool
 * and settings menu item. The parameterised suites feed rows of setter inputs and expected results
 * through a fresh label. The panel tests queue scripted dialog answers before the action that
 * opens the dialog, because the handler runs while that action is still executing.
 */
#include "common/TestSeams.h"
#include "design/DesignFixture.h"
#include "objects/text/Ggetctr.h"
#include "objects/text/Gpclabel.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <limits>

namespace {
// Numbers shown on the printed labels of one run: print, then advance.
std::vector<int> PrintRun(TGCounterLabel& c, int labels) {
  // Each caption is read before NextLabel, so the first entry is the number at the start of the
  // run.
  std::vector<int> shown;
  c.StartPrintRun();
  for (int i = 0; i < labels; ++i) {
    shown.push_back(c.Caption().toInt());
    c.NextLabel();
  }
  return shown;
}
} // namespace

// One row holds the starting number, the repeat count and the captions expected on consecutive
// labels.
struct TSequenceCase {
  int Start, Repeat;
  std::vector<int> Shown;
};
// Test names from the values, not from their bytes (which hold pointers).
void PrintTo(const TSequenceCase& c, std::ostream* os) {
  *os << "start " << c.Start << " repeat " << c.Repeat;
}
class TCounterSequenceTest : public ::testing::TestWithParam<TSequenceCase> {};
TEST_P(TCounterSequenceTest, PrintedLabelsShow) {
  const TSequenceCase& c = GetParam();
  TGCounterLabel counter;
  counter.SetStartingnumber(c.Start);
  counter.SetRepeatEach(c.Repeat);
  EXPECT_EQ(PrintRun(counter, int(c.Shown.size())), c.Shown);
  // A second run starts again at the starting number.
  EXPECT_EQ(PrintRun(counter, int(c.Shown.size())), c.Shown);
}
// With start 7 and repeat 3, each number shows on three labels before it advances: 7,7,7,8,8,8,9.
// In the rows with a repeat of 0 or -2, the number stays at 5 on every label shown.
INSTANTIATE_TEST_SUITE_P(Sequences, TCounterSequenceTest,
                         ::testing::Values(TSequenceCase{1, 1, {1, 2, 3, 4}},
                                           TSequenceCase{7, 3, {7, 7, 7, 8, 8, 8, 9}},
                                           TSequenceCase{5, 0, {5, 5, 5, 5}},
                                           TSequenceCase{5, -2, {5, 5, 5}}));

// Advancing past the largest qint32 gives the smallest one instead of failing. Three leading zeros
// add nothing, because the eleven-character caption is already longer than the padding.
TEST(CounterTest, PassingTheLargestNumberWrapsToTheSmallest) {
  TGCounterLabel c;
  c.SetStartingnumber(std::numeric_limits<qint32>::max());
  c.SetLeadingZeros(3);
  c.NextLabel();
  EXPECT_EQ(c.CurrentNumber(), std::numeric_limits<qint32>::min());
  EXPECT_EQ(c.Caption(), "-2147483648");
}

struct TFormatCase {
  const char *Before, *After;
  int Number, Zeros;
  const char* Caption;
};
void PrintTo(const TFormatCase& c, std::ostream* os) {
  *os << c.Caption;
}
class TCounterFormatTest : public ::testing::TestWithParam<TFormatCase> {};
TEST_P(TCounterFormatTest, Caption) {
  const TFormatCase& c = GetParam();
  TGCounterLabel counter;
  counter.SetTextBefore(c.Before);
  counter.SetTextAfter(c.After);
  counter.SetLeadingZeros(c.Zeros);
  counter.SetStartingnumber(c.Number);
  EXPECT_EQ(counter.Caption(), c.Caption);
}
// 42 padded to 5 gives 00042, while 1234 is never cut to 2 digits. For -5 the sign comes before
// the padding, giving -0005. A negative zero count acts like no padding, and 0 with one zero still
// shows a single digit.
INSTANTIATE_TEST_SUITE_P(Formats, TCounterFormatTest,
                         ::testing::Values(TFormatCase{"No. ", "-A", 42, 5, "No. 00042-A"},
                                           TFormatCase{"No. ", "-A", 1234, 2, "No. 1234-A"},
                                           TFormatCase{"", "", -5, 4, "-0005"},
                                           TFormatCase{"", "", -5, 0, "-5"},
                                           TFormatCase{"", "", 12, -3, "12"},
                                           TFormatCase{"#", "", 0, 1, "#0"}));

// Even an int-max padding request yields a string of exactly MaxDigits characters.
TEST(CounterTest, HugeZeroPaddingFromAFileIsCapped) {
  EXPECT_EQ(TGCounterLabel::FormatNumber(7, std::numeric_limits<int>::max()).size(),
            TGCounterLabel::MaxDigits);
}

// RepeatFor holds 1 to 999 and LeadingZeros holds at most 9. Typed junk in RepeatFor falls back to
// its lower bound. StartingNumber accepts the whole int range, so junk there reads as 0 and int
// min is kept.
TEST(CounterTest, SpinEditsClampAndReadJunk) {
  TGetCounter d;
  d.RepeatFor->setValue(0);
  EXPECT_EQ(d.RepeatFor->value(), 1);
  d.LeadingZeros->setValue(12);
  EXPECT_EQ(d.LeadingZeros->value(), 9);
  d.RepeatFor->findChild<QLineEdit*>()->setText("5000");
  d.RepeatFor->interpretText();
  EXPECT_EQ(d.RepeatFor->value(), 999);
  d.RepeatFor->findChild<QLineEdit*>()->setText("x1");
  d.RepeatFor->interpretText();
  EXPECT_EQ(d.RepeatFor->value(), 1); // the lower bound
  d.StartingNumber->setValue(55);
  d.StartingNumber->findChild<QLineEdit*>()->setText("abc");
  d.StartingNumber->interpretText();
  EXPECT_EQ(d.StartingNumber->value(), 0); // no bounds: junk reads as 0
  d.StartingNumber->findChild<QLineEdit*>()->setText("-2147483648");
  d.StartingNumber->interpretText();
  EXPECT_EQ(d.StartingNumber->value(), std::numeric_limits<int>::min());
}

class TCounterPanelTest : public TDesignTest {
protected:
  TScriptedDialogs Dialogs;
};

TEST_F(TCounterPanelTest, CounterToolStartsAtOneThousand) {
  // The handler is queued before the drag because the settings dialog opens during MouseUp.
  // Cancelling it still leaves a placed label.
  Dialogs.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  Panel->SetPanelState(TLPanelState::psCounterLabel);
  Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, 100, 10);
  Panel->MouseMove(Qt::LeftButton, Qt::NoModifier, 200, 18); // 100 x 8 -> 100 x 15
  Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, 200, 18);
  ASSERT_EQ(Panel->LabelObjects().size(), 1);
  auto* c = qobject_cast<TGCounterLabel*>(Panel->LabelObjects()[0]);
  ASSERT_TRUE(c);
  EXPECT_EQ(Dialogs.DialogTitles, QStringList{"Counter"}); // cancelled
  EXPECT_EQ(c->geometry().topLeft(), QPoint(100, 10));
  EXPECT_EQ(c->width(), 100);
  EXPECT_EQ(c->Caption(), "1000");
  // After placing one label, the tool hands back to the pointer state.
  EXPECT_EQ(Panel->PanelState(), TLPanelState::psPointing);
}

// NextLabel moves the current number off the start before the dialog opens. The checks after
// acceptance can therefore show that the new starting number resets both the current number and
// the repeat counter.
TEST_F(TCounterPanelTest, SettingsDialogPresetsTakesAndRefits) {
  auto* c = new TGCounterLabel(Panel);
  c->BuildObjectMenu();
  Panel->AddObject(c, QRect(10, 10, 300, 33));
  c->SetRepeatEach(4);
  c->SetLeadingZeros(12); // from a file: the spin edit clamps it
  c->SetStartingnumber(20);
  c->NextLabel();
  Changes = 0;
  // The handler first checks that the dialog is preset from the label, with 12 zeros shown as the
  // clamped 9, then writes new values that Accepted makes the label take.
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& g = dynamic_cast<TGetCounter&>(d);
    EXPECT_EQ(g.RepeatFor->value(), 4);
    EXPECT_EQ(g.StartingNumber->value(), 20);
    EXPECT_EQ(g.LeadingZeros->value(), 9);
    g.TextBefore->setText("Ticket ");
    g.StartingNumber->setValue(7);
    g.LeadingZeros->setValue(3);
    g.RepeatFor->setValue(2);
    return QDialog::Accepted;
  });
  // The settings dialog is reached through the object menu action found by its text, as a user
  // would open it.
  for (QAction* a : c->ObjectMenu()->actions())
    if (a->text() == "Counter Settings") a->trigger();
  EXPECT_EQ(c->Startingnumber(), 7);
  EXPECT_EQ(c->CurrentNumber(), 7);
  EXPECT_EQ(c->RepeatCounter(), 0);
  EXPECT_EQ(c->RepeatEach(), 2);
  EXPECT_EQ(c->LeadingZeros(), 3);
  EXPECT_EQ(c->Caption(), "Ticket 007");
  // The width follows the new text, also downwards.
  const int fitted =
      QFontMetrics(c->CanvasFont()).horizontalAdvance(QStringLiteral("Ticket 007     "));
  // The fitted width is the caption plus five spaces, measured in the canvas font, so a shorter
  // caption narrows the label.
  EXPECT_EQ(c->width(), fitted);
  EXPECT_GT(Changes, 0);

  // A rejected dialog must discard the 99 typed in it.
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    dynamic_cast<TGetCounter&>(d).StartingNumber->setValue(99);
    return QDialog::Rejected;
  });
  c->Settings();
  EXPECT_EQ(c->Startingnumber(), 7);
}
