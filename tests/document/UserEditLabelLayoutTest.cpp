/*
 * Tests for the label layout dialog. It shows lengths in inches with three decimals or in
 * millimetres with two, and turns millimetres back into inches rounded to three decimals on OK. It
 * checks sizes in a fixed order and names the paper and shape by their codes. Tests that preset
 * values call SetLayout and SetUseMM before FormActivate fills the fields. Messages are read from
 * the Informations list of a TScriptedDialogs that lives while the dialog runs.
 */
#include "document/UserEditLabelLayout.h"

#include "common/TestSeams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UserLayoutTest : public ::testing::Test {
protected:
  // Declared before Dialog, so it is constructed first and destroyed last, outliving the dialog.
  TScriptedDialogs Script;
  TUserEditLabelLayout Dialog;

  void SetUp() override { Dialog.FormActivate(); }
};

TEST_F(UserLayoutTest, ShowsInchesWithThreeDecimalsAndMillimetresWithTwo) {
  EXPECT_EQ(Dialog.LabelWidthEdit->text(), "2.650");
  EXPECT_EQ(Dialog.PaperHeightEdit->text(), "11.000");
  EXPECT_EQ(Dialog.ShapeList->currentIndex(), 0);
  EXPECT_EQ(Dialog.PaperList->currentIndex(), 0);
  Dialog.UseMillimeters->setChecked(true);
  // The default 2.65 inches times 25.4 gives 67.31, and the 11 inch paper gives 279.40.
  EXPECT_EQ(Dialog.LabelWidthEdit->text(), "67.31");
  EXPECT_EQ(Dialog.PaperHeightEdit->text(), "279.40");
  Dialog.UseInches->setChecked(true);
  EXPECT_EQ(Dialog.LabelWidthEdit->text(), "2.650");
  EXPECT_EQ(Dialog.TopMarginEdit->text(), "0.500");
}

TEST_F(UserLayoutTest, MillimetresBecomeInchesRoundedToThreeDecimals) {
  Dialog.UseMillimeters->setChecked(true);
  Dialog.LabelWidthEdit->setText("66.68");
  Dialog.HorizontalPitchEdit->setText("70");
  EXPECT_TRUE(Dialog.OkClick());
  // 66.68 / 25.4 = 2.62520 rounds to 2.625, and 70 / 25.4 = 2.75591 rounds to 2.756.
  EXPECT_FLOAT_EQ(Dialog.Layout().LabelWidth, 2.625f);
  EXPECT_FLOAT_EQ(Dialog.Layout().HorizontalPitch, 2.756f);
  EXPECT_TRUE(Script.Informations.isEmpty());
  EXPECT_EQ(Dialog.result(), QDialog::Accepted);
}

// Each case changes one field of the default layout, which is 2.65 wide and 1.0 high. A pitch of
// 2.5 is then below the width, and 0.9 is below the height.
TEST_F(UserLayoutTest, ValidationMessagesInOrder) {
  struct TCase {
    const char* Field;
    const char* Value;
    int Across, Down;
    const char* Message;
  } cases[] = {
      {"height", "0.276", 3, 10, "Label Height must be at least .3 inches (or 7mm)"},
      {"width", "0.49", 3, 10, "Label Width must be at least .5 inch (or 13mm)"},
      {"hpitch", "2.5", 3, 10, "Horizontal Pitch must be at least = Label Width"},
      {"vpitch", "0.9", 3, 10, "Vertical Pitch must be at least = Label Height"},
      {"hpitch", "2.5", 1, 10, nullptr}, // a single column accepts a smaller pitch
      {"vpitch", "0.9", 3, 1, nullptr},  // a single row likewise
  };
  for (const auto& c : cases) {
    // Each case gets its own script and dialog, so value(0) is this case's first message, or an
    // empty string when none was shown.
    TScriptedDialogs script;
    TUserEditLabelLayout d;
    d.FormActivate();
    QLineEdit* field = QString(c.Field) == "height"   ? d.LabelHeightEdit
                       : QString(c.Field) == "width"  ? d.LabelWidthEdit
                       : QString(c.Field) == "hpitch" ? d.HorizontalPitchEdit
                                                      : d.VerticalPitchEdit;
    field->setText(c.Value);
    d.AcrossSpin->setValue(c.Across);
    d.DownSpin->setValue(c.Down);
    EXPECT_EQ(d.OkClick(), c.Message == nullptr) << c.Field << " " << c.Value;
    EXPECT_EQ(script.Informations.value(0), c.Message ? QString(c.Message) : QString()) << c.Field;
  }
}

TEST_F(UserLayoutTest, SevenMillimetresIsRefused) {
  Dialog.UseMillimeters->setChecked(true);
  Dialog.LabelHeightEdit->setText("7");
  Dialog.VerticalPitchEdit->setText("7");
  // 7 / 25.4 = 0.2756 rounds to 0.276, which is still below the 0.3 inch minimum.
  EXPECT_FALSE(Dialog.OkClick());
  EXPECT_EQ(Script.Informations.value(0), "Label Height must be at least .3 inches (or 7mm)");
  EXPECT_FLOAT_EQ(Dialog.Layout().LabelHeight, 1.0f); // nothing changes before OK succeeds
}

TEST_F(UserLayoutTest, PaperAndShapeChoicesGiveTheirCodes) {
  Dialog.PaperList->setCurrentIndex(3);
  // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
  // dialog's paper handler. Entry 3 gives an 11.69 by 8.27 page.
  emit Dialog.PaperList->activated(3);
  EXPECT_EQ(Dialog.PaperWidthEdit->text(), "11.690");
  EXPECT_EQ(Dialog.PaperHeightEdit->text(), "8.270");
  Dialog.ShapeList->setCurrentIndex(2);
  ASSERT_TRUE(Dialog.OkClick());
  EXPECT_EQ(Dialog.Layout().PaperSize, "A4L");
  EXPECT_EQ(Dialog.Layout().LabelShape, "EL");
  EXPECT_FLOAT_EQ(Dialog.Layout().PageWidth, 11.69f);
}

// Label printers and rolls: a custom page is typed in and stored as "CUST".
TEST_F(UserLayoutTest, ACustomPageIsTypedIn) {
  EXPECT_TRUE(Dialog.PaperWidthEdit->isReadOnly());
  // The custom page is the last entry of the paper list.
  const int custom = Dialog.PaperList->count() - 1;
  Dialog.PaperList->setCurrentIndex(custom);
  emit Dialog.PaperList->activated(custom);
  EXPECT_FALSE(Dialog.PaperWidthEdit->isReadOnly());
  Dialog.LabelWidthEdit->setText("3.5");
  Dialog.LabelHeightEdit->setText("1.1");
  Dialog.HorizontalPitchEdit->setText("3.5");
  Dialog.VerticalPitchEdit->setText("1.1");
  Dialog.TopMarginEdit->setText("0");
  Dialog.LeftMarginEdit->setText("0");
  Dialog.PaperWidthEdit->setText("3.5");
  Dialog.PaperHeightEdit->setText("1.1");
  Dialog.AcrossSpin->setValue(1);
  Dialog.DownSpin->setValue(1);
  ASSERT_TRUE(Dialog.OkClick());
  EXPECT_EQ(Dialog.Layout().PaperSize, "CUST");
  EXPECT_FLOAT_EQ(Dialog.Layout().PageWidth, 3.5f);
  EXPECT_FLOAT_EQ(Dialog.Layout().PageHeight, 1.1f);

  // Reopened, the custom page stays editable; a standard one is not.
  TUserEditLabelLayout again;
  // The layout must be set before FormActivate, which selects the paper entry and the edit state
  // from it.
  again.SetLayout(Dialog.Layout());
  again.FormActivate();
  EXPECT_EQ(again.PaperList->currentIndex(), custom);
  EXPECT_FALSE(again.PaperWidthEdit->isReadOnly());
  emit again.PaperList->activated(0);
  EXPECT_TRUE(again.PaperWidthEdit->isReadOnly());
  // Going back to entry 0 restores its fixed 8.5 inch width and locks the field again.
  EXPECT_EQ(again.PaperWidthEdit->text(), "8.500");
}

// Typed into the shown dialog key by key and confirmed with Enter, a value
// keeps every digit typed; millimetres become inches with three decimals.
TEST(UserLayout, TypedValuesKeepTheirDecimals) {
  struct TCase {
    bool Millimetres;
    // Pointers to members let one table name both the edit to type into and the layout field to
    // check.
    QLineEdit* TUserEditLabelLayout::*Field;
    const char* Typed;
    float TWindowLayout::*Value;
    float Inches;
  } cases[] = {
      {false, &TUserEditLabelLayout::TopMarginEdit, "0.1875", &TWindowLayout::TopMargin, 0.1875f},
      {false, &TUserEditLabelLayout::LeftMarginEdit, "0.015625", &TWindowLayout::LeftMargin,
       0.015625f},
      {false, &TUserEditLabelLayout::LabelWidthEdit, "2.6875", &TWindowLayout::LabelWidth, 2.6875f},
      {true, &TUserEditLabelLayout::TopMarginEdit, "4.76", &TWindowLayout::TopMargin, 0.187f},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    TScriptedDialogs script;
    TUserEditLabelLayout d;
    d.SetUseMM(c.Millimetres);
    // The dialog is shown so that focus and the key events reach the edit.
    d.show();
    QLineEdit* field = d.*c.Field;
    field->setFocus();
    // Ctrl+A selects the preset text, so the typed keys replace it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(c.Typed));
    EXPECT_EQ(field->text(), c.Typed);
    // Return accepts the dialog, the same as a successful OK.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Typed inches keep all their digits, as 0.1875 and 0.015625 show. Millimetres are rounded:
    // 4.76 / 25.4 = 0.18740 becomes 0.187.
    EXPECT_EQ(d.Layout().*c.Value, c.Inches);
    EXPECT_TRUE(script.Informations.isEmpty());
  }
}

TEST(UserLayout, UnknownCodesPresetTheFirstPaperAndTheRoundShape) {
  TUserEditLabelLayout d;
  TWindowLayout layout = d.Layout();
  layout.PaperSize = "B5";
  layout.LabelShape = "XX";
  d.SetLayout(layout);
  d.SetUseMM(true);
  d.FormActivate();
  EXPECT_EQ(d.PaperList->currentIndex(), 0);
  // Index 2 is the shape stored as "EL".
  EXPECT_EQ(d.ShapeList->currentIndex(), 2);
  // The 1.0 inch default height times 25.4 gives 25.40.
  EXPECT_EQ(d.LabelHeightEdit->text(), "25.40"); // shown in millimetres at once
}

} // namespace

namespace {

// OK turns whatever layout was preset into a user-defined one.
TEST(UserLayout, OkGivesAUserDefinedLayoutWithoutTheTemplatesExtras) {
  TScriptedDialogs script;
  TLabelLayout disc = DefaultLabelLayout();
  disc.LayoutName = "Avery 5931 CD/DVD";
  disc.LabelHeight = disc.LabelWidth = disc.HorizontalPitch = disc.VerticalPitch = 4.625;
  disc.Across = 1;
  disc.Down = 2;
  disc.LabelShape = "EL";
  disc.PaperSize = "A4";
  disc.Description = "CD/DVD DISK LABELS";
  disc.ArtName = "DISC.BMP";
  disc.VerticalGap = 0.5;
  TWindowLayout preset;
  preset.Assign(disc);
  TUserEditLabelLayout d;
  d.SetLayout(preset);
  d.FormActivate();
  ASSERT_TRUE(d.OkClick());
  // Apart from the name and the cleared printer type, description, art name and vertical gap,
  // every field of the preset record must come back unchanged.
  TLabelLayout expected = preset.Record();
  expected.LayoutName = "USER DEFINED";
  expected.PrinterType.clear();
  expected.Description.clear();
  expected.ArtName.clear();
  expected.VerticalGap = 0;
  EXPECT_EQ(d.Layout().Record(), expected);
}

} // namespace
