/*
 * Builds the printer fine-tuning dialog and applies what it edits. There are four nudge panels,
 * each with a value in 1/32 inch stepped by arrow buttons, and an optional per-printer calibration
 * with two scale spin boxes and a test-sheet button. The constructor loads the program's nudges
 * into Values, and SetPrinter may then replace them with the printer's stored calibration. Every
 * change to Values ends in ShowValues, which rewrites the captions. UpdateAdditions derives which
 * calibration controls are enabled from Printer, Layout and the Remember box. OK either stores the
 * values for the printer or writes them back to the program settings.
 */
#include "print/PrintFineTune.h"

#include "document/Layout.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Help.h"
#include "platform/ProgramSettings.h"
#include "print/TestSheet.h"
#include "report/ReportPrinter.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace {
// Title and explanation of one nudge panel.
struct TNudgeText {
  const char* Title;
  const char* Explanation;
};
// Indexed by the TNudge values 0..3: the constructor casts its loop index to TNudge and uses the
// same index here, so the order must match the enum.
const TNudgeText NudgeTexts[4] = {
    {"Top Margin nudge", "Increase or decrease to adjust where vertical printing starts. "},
    {"Left Margin nudge", "Increase or decrease to adjust where horizontal printing starts. "},
    {"Vertical Spacing",
     "Increase or decrease to adjust vertical spacing between labels.( You may need to adjust "
     "this if printing \"creeps\" between the top and bottom labels.)"},
    {"Horizontal Spacing", "Increase or decrease to adjust horizontal spacing between labels "}};
} // namespace

TPrintFineTune::TPrintFineTune(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Printer Fine-Tuning"));
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  QFrame* frames[4] = {};
  for (int i = 0; i < 4; ++i) {
    auto* frame = frames[i] = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inner = new QGridLayout(frame);
    // Titles of one height, and the extra height of a panel below its
    // explanation, so that the arrows sit at the same place in every panel.
    auto* title = new QLabel(QString::fromLatin1(NudgeTexts[i].Title), frame);
    title->setStyleSheet(QStringLiteral("background: navy; color: white; padding: 2px 4px;"));
    title->setFixedHeight(title->fontMetrics().height() + 8);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    inner->addWidget(title, 0, 0, 1, 2);
    ValueLabel[i] = new QLabel(frame);
    // Gives the caption a fixed minimum width, so the column does not jump when the text changes
    // between "None" and "Decrease by 8/32"".
    ValueLabel[i]->setMinimumWidth(140);
    inner->addWidget(ValueLabel[i], 1, 0);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    UpButton[i] = new QToolButton(frame);
    UpButton[i]->setArrowType(Qt::UpArrow);
    DownButton[i] = new QToolButton(frame);
    DownButton[i]->setArrowType(Qt::DownArrow);
    spin->addWidget(UpButton[i]);
    spin->addWidget(DownButton[i]);
    inner->addLayout(spin, 1, 1);
    auto* explanation = new QLabel(QString::fromLatin1(NudgeTexts[i].Explanation), frame);
    explanation->setWordWrap(true);
    explanation->setMaximumWidth(220);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(explanation, 2, 0, 1, 2);
    inner->setRowStretch(3, 1);
    // Lays the panels out two by two: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    grid->addWidget(frame, i / 2, i % 2);
    // Captured by value, so each connection keeps its own panel's nudge after the loop ends.
    const auto nudge = static_cast<TNudge>(i);
    // The up arrow calls UpClick, which lowers the value; the down arrow raises it.
    connect(UpButton[i], &QToolButton::clicked, this, [this, nudge] { UpClick(nudge); });
    connect(DownButton[i], &QToolButton::clicked, this, [this, nudge] { DownClick(nudge); });
  }
  // Panels of one width: the arrows line up across the columns too.
  int widest = 0;
  // Reads the size hints only after all four panels are filled, so the widest panel's content
  // decides the width.
  for (QFrame* f : frames)
    widest = qMax(widest, f->sizeHint().width());
  for (QFrame* f : frames)
    f->setMinimumWidth(widest);

  // Calibration for one printer: the values above and a scale per axis.
  auto* calibration = new QHBoxLayout;
  RememberBox = new QCheckBox(QStringLiteral("Remember for this printer"), this);
  calibration->addWidget(RememberBox);
  calibration->addStretch(1);
  // Builds one labelled scale box. The ampersand in the caption and setBuddy let the mnemonic key
  // focus the spin box. The range comes from TPrinterCalibration, with one decimal and steps of
  // 0.1, starting at 100 %.
  const auto makeScale = [this, calibration](const QString& caption) {
    auto* label = new QLabel(caption, this);
    auto* spin = new QDoubleSpinBox(this);
    spin->setRange(TPrinterCalibration::MinScale, TPrinterCalibration::MaxScale);
    spin->setDecimals(1);
    spin->setSingleStep(0.1);
    spin->setSuffix(QStringLiteral(" %"));
    spin->setValue(100.0);
    label->setBuddy(spin);
    calibration->addWidget(label);
    calibration->addWidget(spin);
    return spin;
  };
  ScaleXSpin = makeScale(QStringLiteral("Scale &across"));
  ScaleYSpin = makeScale(QStringLiteral("Scale do&wn"));
  column->addLayout(calibration);
  // Checking or unchecking Remember enables or disables the scale boxes through UpdateAdditions.
  connect(RememberBox, &QCheckBox::toggled, this, [this] { UpdateAdditions(); });

  auto* row = new QHBoxLayout;
  OkButton = new QPushButton(QStringLiteral("Ok"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  DefaultButton = new QPushButton(QStringLiteral("Default"), this);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  for (QPushButton* b : {OkButton, CancelButton, DefaultButton, HelpButton})
    row->addWidget(b);
  row->addWidget(CreateMouseHelpButton(this));
  TestSheetButton = new QPushButton(QStringLiteral("Print &Test Sheet"), this);
  TestSheetButton->setToolTip(
      QStringLiteral("Print every label's outline, centre and number with these values"));
  row->addWidget(TestSheetButton);
  column->addLayout(row);
  connect(TestSheetButton, &QPushButton::clicked, this, &TPrintFineTune::TestSheetButtonClick);
  ConnectHelpButton(HelpButton, HelpTopic::PrinterFineTuning);
  connect(OkButton, &QPushButton::clicked, this, &TPrintFineTune::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(DefaultButton, &QPushButton::clicked, this, &TPrintFineTune::DefaultButtonClick);

  // Loads the program-wide nudges; a printer's own calibration only arrives later through
  // SetPrinter. At this point Printer and Layout are null, so UpdateAdditions leaves Remember
  // unchecked and the scales and test sheet disabled.
  const TProgramSettings& s = Settings();
  using enum TNudge;
  Values[Ord(ndTopMargin)] = s.TopMarginNudge;
  Values[Ord(ndLeftMargin)] = s.LeftMarginNudge;
  Values[Ord(ndVerticalSpacing)] = s.VerticalSpacing;
  Values[Ord(ndHorizontalSpacing)] = s.HorizontalSpacing;
  ShowValues();
  UpdateAdditions();
}

// An empty name stands for "no calibration": no printer has been given, or the PDF printer is
// selected.
QString TPrintFineTune::PrinterForCalibration() const {
  if (!Printer || Printer->PdfPrinterSelected()) return QString();
  return Printer->PrinterName();
}

void TPrintFineTune::SetPrinter(TReportPrinter* printer) {
  Printer = printer;
  const QString name = PrinterForCalibration();
  // With no stored calibration, the current values, scales and Remember state stay as they were.
  // With one, all four nudges and both scales are replaced and Remember is checked.
  if (const auto stored = StoredCalibration(name)) {
    using enum TNudge;
    Values[Ord(ndTopMargin)] = stored->TopMarginNudge;
    Values[Ord(ndLeftMargin)] = stored->LeftMarginNudge;
    Values[Ord(ndVerticalSpacing)] = stored->VerticalSpacing;
    Values[Ord(ndHorizontalSpacing)] = stored->HorizontalSpacing;
    ScaleXSpin->setValue(stored->ScaleX);
    ScaleYSpin->setValue(stored->ScaleY);
    RememberBox->setChecked(true);
  }
  ShowValues();
  UpdateAdditions();
}

// Re-run after the printer, the layout or the Remember box changes.
void TPrintFineTune::UpdateAdditions() {
  const QString name = PrinterForCalibration();
  RememberBox->setText(name.isEmpty() ? QStringLiteral("Remember for this printer")
                                      : QStringLiteral("Remember for this printer: ") + name);
  RememberBox->setEnabled(!name.isEmpty());
  // Unchecking emits toggled if the box was checked, which calls this method again. The inner call
  // already sees the box unchecked.
  if (name.isEmpty()) RememberBox->setChecked(false);
  const bool scales = RememberBox->isChecked();
  ScaleXSpin->setEnabled(scales);
  ScaleYSpin->setEnabled(scales);
  // The test sheet needs both a printer to print on and a layout to draw.
  TestSheetButton->setEnabled(Printer && Layout);
}

// Copies the four nudges. The scales are taken from the spin boxes only while Remember is checked;
// otherwise they keep a default-constructed TPrinterCalibration's values.
TPrinterCalibration TPrintFineTune::EditedCalibration() const {
  TPrinterCalibration c;
  using enum TNudge;
  c.TopMarginNudge = Values[Ord(ndTopMargin)];
  c.LeftMarginNudge = Values[Ord(ndLeftMargin)];
  c.VerticalSpacing = Values[Ord(ndVerticalSpacing)];
  c.HorizontalSpacing = Values[Ord(ndHorizontalSpacing)];
  if (RememberBox->isChecked()) {
    c.ScaleX = ScaleXSpin->value();
    c.ScaleY = ScaleYSpin->value();
  }
  return c;
}

void TPrintFineTune::TestSheetButtonClick() {
  // Guards callers that bypass the disabled button.
  if (!Printer || !Layout) return;
  try {
    Printer->Title = QStringLiteral("Tagora test sheet");
    PrintTestSheet(*Printer, *Layout, EditedCalibration());
  } catch (const std::exception& e) {
    // A print error is shown as a message and does not leave the dialog.
    ShowInformation(QString::fromLocal8Bit(e.what()));
  }
}

// Formats a nudge as a caption. For example, 3 gives "Increase by 3/32"" and -3 gives "Decrease by
// 3/32"". The value is widened to qint64 before std::abs, so even the most negative int has a
// positive magnitude.
QString TPrintFineTune::NudgeCaption(int value) {
  if (value == 0) return QStringLiteral("None");
  // Values outside -8..8 (from a hand-edited preferences file) read the same way.
  return (value > 0 ? QStringLiteral("Increase by ") : QStringLiteral("Decrease by ")) +
         QString::number(std::abs(qint64(value))) + QStringLiteral("/32\"");
}

// Stores the value as given, without limiting it to ±MaxNudge.
void TPrintFineTune::SetValue(TNudge nudge, int value) {
  Values[Ord(nudge)] = value;
  ShowValues();
}

void TPrintFineTune::DownClick(TNudge nudge) {
  // Raises the value by one, but never past MaxNudge. A value already at or above 8 stays
  // unchanged, and the captions are refreshed either way.
  if (Values[Ord(nudge)] < MaxNudge) ++Values[Ord(nudge)];
  ShowValues();
}

void TPrintFineTune::UpClick(TNudge nudge) {
  // Lowers the value by one, but not below -MaxNudge (-8).
  if (Values[Ord(nudge)] > -MaxNudge) --Values[Ord(nudge)];
  ShowValues();
}

// Resets only the four nudges to 0; the scales and the Remember box keep their state.
void TPrintFineTune::DefaultButtonClick() {
  for (int& v : Values)
    v = 0;
  ShowValues();
}

void TPrintFineTune::OkButtonClick() {
  // Remembered for the printer: the values go to its own section and the
  // program's nudges, used by every other printer, stay as they are.
  const QString name = PrinterForCalibration();
  try {
    if (RememberBox->isChecked()) {
      StoreCalibration(name, EditedCalibration());
      accept();
      return;
    }
    // When Remember is unchecked while a printer is named, its stored calibration is removed
    // before the program's nudges are written.
    if (!name.isEmpty()) ForgetCalibration(name);
  } catch (const std::exception& e) {
    ShowInformation(QString::fromLocal8Bit(e.what()));
    // A storage error keeps the dialog open and leaves the program settings untouched.
    return;
  }
  // Reached only when Remember is unchecked, whether or not a printer is named.
  TProgramSettings& s = Settings();
  using enum TNudge;
  s.TopMarginNudge = Values[Ord(ndTopMargin)];
  s.LeftMarginNudge = Values[Ord(ndLeftMargin)];
  s.VerticalSpacing = Values[Ord(ndVerticalSpacing)];
  s.HorizontalSpacing = Values[Ord(ndHorizontalSpacing)];
  accept();
}

void TPrintFineTune::ShowValues() {
  // Values and ValueLabel share the TNudge index, four entries each.
  for (int i = 0; i < 4; ++i)
    ValueLabel[i]->setText(NudgeCaption(Values[i]));
}

void TPrintFineTune::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Refreshes the captions every time the dialog appears.
  ShowValues();
}
