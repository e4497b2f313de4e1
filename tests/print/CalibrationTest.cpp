// Calibration per printer, the alignment test sheet and the page scale.

#include "platform/PrinterCalibration.h"
#include "print/PrintFineTune.h"
#include "print/SheetJob.h"
#include "print/TestSheet.h"

#include "common/TestSeams.h"
#include "platform/IniFile.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"
#include "report/ReportTestUtil.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds the window layout from DefaultLabelLayout; the test sheets here are printed with it.
TWindowLayout DefaultWindowLayout() {
  TWindowLayout w;
  w.Assign(DefaultLabelLayout());
  return w;
}

// The words of a test sheet printed to PDF.
std::vector<TPdfWord> TestSheetWords(const TPrinterCalibration& c, const QString& file) {
  // The sheet is printed to PDF only, so that its words can be read back with their positions in
  // points.
  TReportPrinter pdf(TPrinterSet::PdfOnly);
  pdf.PdfFileName = file;
  PrintTestSheet(pdf, DefaultWindowLayout(), c);
  return PdfWords(file);
}

// The word with this text nearest to (x, y) points (the rulers carry small
// numbers too).
TPdfWord Nearest(const std::vector<TPdfWord>& words, const QString& text, double x, double y) {
  // The huge starting distance lets any matching word replace it; if no word matches, the result
  // keeps an empty text and the 1e9 coordinates, which fail any EXPECT_NEAR it meets.
  TPdfWord best{QString(), 1e9, 1e9, 1e9, 1e9};
  for (const TPdfWord& w : words)
    if (w.Text == text &&
        std::hypot(w.XMin - x, w.YMax - y) < std::hypot(best.XMin - x, best.YMax - y))
      best = w;
  return best;
}

// The only word with this text.
TPdfWord Only(const std::vector<TPdfWord>& words, const QString& text) {
  std::vector<TPdfWord> found;
  for (const TPdfWord& w : words)
    if (w.Text == text) found.push_back(w);
  EXPECT_EQ(found.size(), 1u) << text.toStdString();
  // After EXPECT_EQ has recorded a wrong count, this returns the first match, or an empty word
  // when there is none.
  return found.empty() ? TPdfWord{} : found.front();
}

// Each test gets a temporary program folder and scripted dialogs.
class CalibrationTest : public ::testing::Test {
protected:
  TTempProgramFolder Folder;
  TScriptedDialogs Dialogs;
};

TEST_F(CalibrationTest, TestSheetNumbersAndCrossesSitAtTheNudgedLabelCentres) {
  TPrinterCalibration c;
  c.TopMarginNudge = 2;
  c.LeftMarginNudge = -1;
  c.VerticalSpacing = 1;
  c.HorizontalSpacing = 3;
  QTemporaryDir dir;
  const auto words = TestSheetWords(c, dir.filePath("sheet.pdf"));
  const TLabelLayout l = NudgedLayout(DefaultWindowLayout(), c);
  // Positions are numbered row by row over 3 columns: for example n = 16 gives row (16-1)/3 = 5
  // and column (16-1)%3 = 0.
  for (int n : {1, 3, 16, 30}) {
    SCOPED_TRACE(n);
    const int row = (n - 1) / 3, column = (n - 1) % 3;
    const QPointF at = LabelPosition(l, row, column);
    const double cx = at.x() + l.LabelWidth / 2, cy = at.y() + l.LabelHeight / 2;
    // Layout values are in inches and PDF words in points, hence the factor 72; the number sits at
    // the offset TestSheetNumberDx, TestSheetNumberDy from the label centre.
    const double x = (cx + TestSheetNumberDx) * 72, y = (cy + TestSheetNumberDy) * 72;
    const TPdfWord w = Nearest(words, QString::number(n), x, y);
    EXPECT_NEAR(w.XMin, x, 1.0);
    // The word's box reaches a little below its baseline.
    EXPECT_NEAR(w.YMax, y, 2.0);
  }

  // The crosses: ink on both arms at the centre, none between the labels.
  TImageReport image(100);
  // The image report is made at 100 pixels per inch, so an inch value times 100 is a pixel index,
  // which is how dark() looks up pixels.
  PrintTestSheet(image, DefaultWindowLayout(), c);
  ASSERT_EQ(image.Images.size(), 1u);
  const QImage& page = image.Images[0];
  // Ink at the place or a pixel beside it (lines are one pixel wide here).
  const auto dark = [&page](double x, double y) {
    // A gray value below 128 counts as ink, and the 3 by 3 neighbourhood absorbs rounding of the
    // inch-to-pixel conversion.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (qGray(page.pixel(int(x * 100) + dx, int(y * 100) + dy)) < 128) return true;
    return false;
  };
  // Rows 0 and 9 with columns 0 and 2 are the four corner labels of the 10 by 3 sheet.
  for (int row : {0, 9})
    for (int column : {0, 2}) {
      const QPointF at = LabelPosition(l, row, column);
      const double cx = at.x() + l.LabelWidth / 2, cy = at.y() + l.LabelHeight / 2;
      // A point 0.08 inch left of the centre lies on the horizontal arm, and one 0.08 inch below
      // lies on the vertical arm.
      EXPECT_TRUE(dark(cx - 0.08, cy)) << row << ',' << column;
      EXPECT_TRUE(dark(cx, cy + 0.08)) << row << ',' << column;
      EXPECT_FALSE(dark(cx - 0.3, cy - 0.2)) << row << ',' << column;
    }
  // The rulers: the top one's line at its distance from the edge.
  EXPECT_TRUE(dark(4.0, TestSheetRulerLine));
  // The left ruler's line lies at the same distance in from the left edge.
  EXPECT_TRUE(dark(TestSheetRulerLine, 5.0));
}

TEST_F(CalibrationTest, TheScaleMovesTheLastColumnAboutTheSheetCorner) {
  QTemporaryDir dir;
  TPrinterCalibration plain, wide;
  // Scales are percentages: 101.0 stretches across by 1 percent and 99.5 shrinks down by half a
  // percent, hence the factors 1.01 and 0.995 below.
  wide.ScaleX = 101.0;
  wide.ScaleY = 99.5;
  const auto a = TestSheetWords(plain, dir.filePath("a.pdf"));
  const auto b = TestSheetWords(wide, dir.filePath("b.pdf"));
  // Position 30: last column, last row; 28: first column, last row.
  EXPECT_NEAR(Only(b, "30").XMin, Only(a, "30").XMin * 1.01, 0.3);
  EXPECT_NEAR(Only(b, "30").YMax, Only(a, "30").YMax * 0.995, 0.5);
  // The left edge of position 28 also moves by the factor, because the scale works about the
  // sheet's corner and not about each label.
  EXPECT_NEAR(Only(b, "28").XMin, Only(a, "28").XMin * 1.01, 0.3);
}

TEST_F(CalibrationTest, NudgesAndScaleArePickedByPrinterName) {
  TProgramSettings program;
  program.TopMarginNudge = 4;
  TPrinterCalibration office;
  office.LeftMarginNudge = -3;
  office.ScaleX = 100.4;
  StoreCalibration(QStringLiteral("Office_Laser"), office);
  EXPECT_EQ(CalibrationFor(QStringLiteral("Office_Laser"), program), office);
  EXPECT_EQ(CalibrationFor(QStringLiteral("office_laser"), program), office); // CUPS names
  // An unknown printer, or no name at all, falls back to the calibration made from the program
  // settings.
  EXPECT_EQ(CalibrationFor(QStringLiteral("Other"), program), ProgramCalibration(program));
  EXPECT_EQ(CalibrationFor(QString(), program), ProgramCalibration(program));

  // The PDF printer never takes a printer's calibration.
  TReportPrinter pdf(TPrinterSet::PdfOnly);
  EXPECT_EQ(JobCalibration(&pdf, program), ProgramCalibration(program));

  ForgetCalibration(QStringLiteral("Office_Laser"));
  EXPECT_FALSE(StoredCalibration(QStringLiteral("Office_Laser")));
}

TEST_F(CalibrationTest, ABadValueLeavesTheProgramNudgesInForce) {
  // The cases hold non-numbers, nudges of 9 and -9, scales just past the allowed range, nan, and
  // an empty value.
  const struct {
    const char* Key;
    const char* Value;
  } cases[] = {{"TopMarginNudge", "two"}, {"LeftMarginNudge", "9"}, {"VerticalSpacing", "-9"},
               {"ScaleX", "101.1"},       {"ScaleY", "98.9"},       {"ScaleX", "wide"},
               {"ScaleY", "nan"},         {"HorizontalSpacing", ""}};
  TProgramSettings program;
  program.VerticalSpacing = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Key);
    // A valid calibration is stored again at the start of each round, so only one key is bad per
    // case and each rejection is tied to that key.
    StoreCalibration(QStringLiteral("P"), TPrinterCalibration{});
    TIniFile(PreferencesFileName())
        .WriteString(CalibrationSection(QStringLiteral("P")), QLatin1String(c.Key),
                     QLatin1String(c.Value));
    EXPECT_FALSE(StoredCalibration(QStringLiteral("P")));
    // A single bad key rejects the whole stored calibration, not just that one value.
    EXPECT_EQ(CalibrationFor(QStringLiteral("P"), program), ProgramCalibration(program));
  }
  // Scales read to one decimal; the limits themselves are allowed.
  TIniFile ini(PreferencesFileName());
  ini.WriteString(CalibrationSection(QStringLiteral("P")), QStringLiteral("HorizontalSpacing"),
                  QStringLiteral("8"));
  ini.WriteString(CalibrationSection(QStringLiteral("P")), QStringLiteral("ScaleX"),
                  QStringLiteral("99.0"));
  ini.WriteString(CalibrationSection(QStringLiteral("P")), QStringLiteral("ScaleY"),
                  QStringLiteral(" 100.74 "));
  // The blanks around " 100.74 " are accepted, and the value reads as 100.7.
  const auto stored = StoredCalibration(QStringLiteral("P"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->HorizontalSpacing, 8);
  EXPECT_DOUBLE_EQ(stored->ScaleX, 99.0);
  EXPECT_DOUBLE_EQ(stored->ScaleY, 100.7);
}

TEST_F(CalibrationTest, TheDialogRemembersValuesForThePrinterOnly) {
  // Both lambdas name Office_Laser, so the printer built next takes that name, as the assertion
  // checks.
  SetPrinterSource({[] { return QStringList{QStringLiteral("Office_Laser")}; },
                    [] { return QStringLiteral("Office_Laser"); }});
  // The program's top nudge of 1 later shows up in the stored calibration, so checking the box
  // starts from the program's values.
  Settings().TopMarginNudge = 1;
  TReportPrinter printer;
  ASSERT_EQ(printer.PrinterName(), QStringLiteral("Office_Laser"));
  {
    TPrintFineTune dialog;
    dialog.SetPrinter(&printer);
    EXPECT_EQ(dialog.RememberBox->text(), "Remember for this printer: Office_Laser");
    EXPECT_FALSE(dialog.RememberBox->isChecked());
    // The scale spins are enabled only while the remember box is checked.
    EXPECT_FALSE(dialog.ScaleXSpin->isEnabled());
    dialog.RememberBox->setChecked(true);
    EXPECT_TRUE(dialog.ScaleXSpin->isEnabled());
    // After this down click on the left margin, the stored LeftMarginNudge is expected to be 1.
    dialog.DownClick(TNudge::ndLeftMargin);
    dialog.ScaleYSpin->setValue(100.3);
    dialog.OkButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  const auto stored = StoredCalibration(QStringLiteral("Office_Laser"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->TopMarginNudge, 1);
  EXPECT_EQ(stored->LeftMarginNudge, 1);
  EXPECT_DOUBLE_EQ(stored->ScaleY, 100.3);
  EXPECT_EQ(Settings().LeftMarginNudge, 0); // the program's nudges stay

  {
    TPrintFineTune dialog;
    dialog.SetPrinter(&printer);
    EXPECT_TRUE(dialog.RememberBox->isChecked());
    EXPECT_EQ(dialog.Value(TNudge::ndLeftMargin), 1);
    EXPECT_DOUBLE_EQ(dialog.ScaleYSpin->value(), 100.3);
    dialog.RememberBox->setChecked(false); // back to the program's nudges
    dialog.OkButton->click();
  }
  // Unchecking deletes the stored calibration and carries its nudges into the program settings, so
  // LeftMarginNudge becomes 1 there.
  EXPECT_FALSE(StoredCalibration(QStringLiteral("Office_Laser")));
  EXPECT_EQ(Settings().LeftMarginNudge, 1);

  // The PDF printer has no calibration of its own.
  TReportPrinter pdf(TPrinterSet::PdfOnly);
  TPrintFineTune dialog;
  dialog.SetPrinter(&pdf);
  EXPECT_FALSE(dialog.RememberBox->isEnabled());
  EXPECT_FALSE(dialog.TestSheetButton->isEnabled()); // no layout given
}

} // namespace
