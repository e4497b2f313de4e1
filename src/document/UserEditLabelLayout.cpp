/*
 * Edits one label layout's sheet geometry in inches or millimetres. The caller presets FLayout and
 * the unit. On the first showing, FormActivate shows the layout's values as inches, and if
 * millimetres are checked, UnitsChanged then rescales all eight number fields; InMillimeters
 * records which unit the fields currently show. Choosing a paper fills or unlocks the page size,
 * and leaving the label width or height raises the matching pitch. OkClick reads the fields back
 * as inches, validates them, and writes them into FLayout with a fixed name and the extra fields
 * cleared before accepting.
 */
#include "document/UserEditLabelLayout.h"

#include "platform/Dialogs.h"
#include "platform/Help.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <iterator>

namespace {
constexpr double MmPerInch = 25.4;
// Equals 1 / 25.4.
constexpr double InchPerMm = 0.03937007874015748;

// Each choice carries both units, so PaperChosen can write the unit currently shown without
// converting. The millimetre figures are the inch figures times 25.4, for example 8.27 × 25.4 =
// 210.058.
struct TPaperChoice {
  const char* Code;
  const char* Caption;
  double WidthIn, HeightIn, WidthMm, HeightMm;
};

const TPaperChoice PaperChoices[] = {
    {"LTR", "Letter (8.5 x 11\")", 8.5, 11, 215.9, 279.4},
    {"LTRL", "Letter Landscape (11 x 8.5\")", 11, 8.5, 279.4, 215.9},
    {"A4", "A4 (210 x 297mm)", 8.27, 11.69, 210.058, 296.926},
    {"A4L", "A4 Landscape ( 297 x 210mm)", 11.69, 8.27, 296.926, 210.058},
    {"A5", "A5 (148 x 210mm)", 5.82, 8.27, 147.828, 210.058},
    // Label printers and rolls: the page is typed in (0: keep what is shown).
    {CustomPaperCode, "Custom (label printer or roll)", 0, 0, 0, 0},
};
constexpr int PaperCount = int(std::size(PaperChoices));
bool IsCustomChoice(int index) {
  return index >= 0 && index < PaperCount &&
         QLatin1String(PaperChoices[index].Code) == QLatin1String(CustomPaperCode);
}

// Indexed by ShapeList row: rounded rectangle, rectangle, round.
const char* const ShapeCodes[] = {"RR", "SR", "EL"};

// Typed values keep their digits (3/16 inch is 0.1875; 1/64 inch 0.015625),
// whatever the fields show when filled.
constexpr int TypedDecimals = 6;

// The validator accepts 0 to 9999 with up to six decimals in the C locale, so "." is the decimal
// point whatever the system locale, which is the same parse FieldValue uses.
QLineEdit* NumberField(QWidget* parent) {
  auto* field = new QLineEdit(parent);
  auto* validator = new QDoubleValidator(0, 9999, TypedDecimals, field);
  validator->setNotation(QDoubleValidator::StandardNotation);
  validator->setLocale(QLocale::c());
  field->setValidator(validator);
  field->setAlignment(Qt::AlignRight);
  field->setMaximumWidth(90);
  return field;
}
} // namespace

TUserEditLabelLayout::TUserEditLabelLayout(QWidget* parent) : QDialog(parent) {
  FLayout.Assign(DefaultLabelLayout());
  setWindowTitle(QStringLiteral("User Defined Label Layout"));

  UseInches = new QRadioButton(QStringLiteral("Use &Inches"));
  UseMillimeters = new QRadioButton(QStringLiteral("Use &Millimeters"));
  UseInches->setChecked(true);
  auto* units = new QButtonGroup(this);
  units->addButton(UseInches);
  units->addButton(UseMillimeters);
  // toggled fires both when the button is checked and when it is unchecked, so this one connection
  // covers both unit directions.
  connect(UseMillimeters, &QRadioButton::toggled, this, [this] { UnitsChanged(); });

  LabelWidthEdit = NumberField(this);
  LabelHeightEdit = NumberField(this);
  HorizontalPitchEdit = NumberField(this);
  VerticalPitchEdit = NumberField(this);
  LeftMarginEdit = NumberField(this);
  TopMarginEdit = NumberField(this);
  PaperWidthEdit = NumberField(this);
  PaperHeightEdit = NumberField(this);
  PaperWidthEdit->setReadOnly(true);
  PaperHeightEdit->setReadOnly(true);
  connect(LabelWidthEdit, &QLineEdit::editingFinished, this, [this] { LabelWidthExit(); });
  connect(LabelHeightEdit, &QLineEdit::editingFinished, this, [this] { LabelHeightExit(); });

  AcrossSpin = new QSpinBox;
  AcrossSpin->setRange(1, 10);
  DownSpin = new QSpinBox;
  DownSpin->setRange(1, 30);

  PaperList = new QComboBox;
  for (const TPaperChoice& p : PaperChoices)
    PaperList->addItem(QString::fromUtf8(p.Caption));
  // No paper or shape is chosen until FormActivate fills them from the layout.
  PaperList->setCurrentIndex(-1);
  connect(PaperList, &QComboBox::activated, this, [this](int index) { PaperChosen(index); });
  ShapeList = new QComboBox;
  ShapeList->addItems({QStringLiteral("Rectangular with Rounded Edges"),
                       QStringLiteral("Rectangular"), QStringLiteral("Round")});
  ShapeList->setCurrentIndex(-1);

  auto* unitRow = new QHBoxLayout;
  unitRow->addWidget(UseInches);
  unitRow->addWidget(UseMillimeters);
  unitRow->addStretch();

  auto* label = new QGroupBox(QStringLiteral("Labels"));
  auto* grid = new QGridLayout(label);
  auto add = [grid](int row, int col, const char* caption, QWidget* field) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, col * 2);
    grid->addWidget(field, row, col * 2 + 1);
  };
  add(0, 0, "Label Width", LabelWidthEdit);
  add(0, 1, "Label Height", LabelHeightEdit);
  add(1, 0, "Horizontal Pitch", HorizontalPitchEdit);
  add(1, 1, "Vertical Pitch", VerticalPitchEdit);
  add(2, 0, "# across", AcrossSpin);
  add(2, 1, "# down", DownSpin);
  add(3, 0, "Left Margin", LeftMarginEdit);
  add(3, 1, "Top Margin", TopMarginEdit);

  auto* paper = new QGroupBox(QStringLiteral("Paper"));
  auto* paperGrid = new QGridLayout(paper);
  paperGrid->addWidget(new QLabel(QStringLiteral("Paper size")), 0, 0);
  paperGrid->addWidget(PaperList, 0, 1, 1, 3);
  paperGrid->addWidget(new QLabel(QStringLiteral("Paper Width")), 1, 0);
  paperGrid->addWidget(PaperWidthEdit, 1, 1);
  paperGrid->addWidget(new QLabel(QStringLiteral("Paper Height")), 1, 2);
  paperGrid->addWidget(PaperHeightEdit, 1, 3);
  paperGrid->addWidget(new QLabel(QStringLiteral("Label Shape")), 2, 0);
  paperGrid->addWidget(ShapeList, 2, 1, 1, 3);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ConnectHelpButton(buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole),
                    HelpTopic::UserDefinedLayout);
  buttons->addButton(CreateMouseHelpButton(), QDialogButtonBox::HelpRole);
  connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(unitRow);
  layout->addWidget(label);
  layout->addWidget(paper);
  layout->addWidget(buttons);
}

// Before the dialog is shown, the toggle reaches UnitsChanged, which waits for activation;
// FormActivate converts afterwards.
void TUserEditLabelLayout::SetUseMM(bool useMM) {
  if (useMM)
    UseMillimeters->setChecked(true);
  else
    UseInches->setChecked(true);
}

bool TUserEditLabelLayout::UseMM() const {
  return UseMillimeters->isChecked();
}

// The order is fixed, because FormActivate's values array and OkClick's v indexes depend on it: 0
// height, 1 width, 2 top, 3 left, 4 and 5 the pitches, 6 and 7 the page size.
QList<QLineEdit*> TUserEditLabelLayout::NumberFields() const {
  return {LabelHeightEdit,     LabelWidthEdit,    TopMarginEdit,  LeftMarginEdit,
          HorizontalPitchEdit, VerticalPitchEdit, PaperWidthEdit, PaperHeightEdit};
}

double TUserEditLabelLayout::FieldValue(QLineEdit* field) const {
  return QLocale::c().toDouble(field->text().trimmed()); // empty or unreadable reads as 0
}

// The number of decimals follows InMillimeters, not the radio buttons; for example, 0.1875 inches
// shows as "0.188".
void TUserEditLabelLayout::ShowValue(QLineEdit* field, double value) {
  field->setText(QString::number(value, 'f', InMillimeters ? 2 : 3));
}

void TUserEditLabelLayout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TUserEditLabelLayout::FormActivate() {
  // Runs only once. Activated is set first so that the UnitsChanged call at the end goes ahead.
  if (Activated) return;
  Activated = true;
  const bool mm = UseMM();
  // The layout's values are in inches, so the fields are filled in inches first and converted
  // afterwards.
  InMillimeters = false;
  const TWindowLayout& l = FLayout;
  const float values[] = {l.LabelHeight,     l.LabelWidth,    l.TopMargin, l.LeftMargin,
                          l.HorizontalPitch, l.VerticalPitch, l.PageWidth, l.PageHeight};
  const QList<QLineEdit*> fields = NumberFields();
  for (int i = 0; i < fields.size(); ++i)
    ShowValue(fields[i], values[i]);
  AcrossSpin->setValue(l.Across);
  DownSpin->setValue(l.Down);
  ShapeList->setCurrentIndex(l.LabelShape == QLatin1String("RR")   ? 0
                             : l.LabelShape == QLatin1String("SR") ? 1
                                                                   : 2);
  // The last matching code wins; an unknown code shows Letter (index 0), and an unknown shape code
  // shows Round.
  int paper = 0;
  for (int i = 0; i < PaperCount; ++i)
    if (l.PaperSize == QLatin1String(PaperChoices[i].Code)) paper = i;
  PaperList->setCurrentIndex(paper);
  PaperWidthEdit->setReadOnly(!IsCustomChoice(paper));
  PaperHeightEdit->setReadOnly(!IsCustomChoice(paper));
  if (mm) UnitsChanged();
}

void TUserEditLabelLayout::UnitsChanged() {
  if (!Activated) return;
  const bool mm = UseMM();
  // Nothing to do when the fields already show the checked unit.
  if (mm == InMillimeters) return;
  const double factor = mm ? MmPerInch : InchPerMm;
  // All values are read before InMillimeters flips, because ShowValue rounds according to it. Each
  // switch converts the shown, rounded text: 0.1875 inches typed shows 4.76 mm (4.7625 rounded),
  // and switching back gives 4.76 / 25.4 = 0.18740, shown as "0.187".
  QList<double> values;
  for (QLineEdit* field : NumberFields())
    values << FieldValue(field) * factor;
  InMillimeters = mm;
  const QList<QLineEdit*> fields = NumberFields();
  for (int i = 0; i < fields.size(); ++i)
    ShowValue(fields[i], values[i]);
}

void TUserEditLabelLayout::PaperChosen(int index) {
  if (index < 0 || index >= PaperCount) return;
  // A custom page is typed in; the standard sizes fill their own.
  PaperWidthEdit->setReadOnly(!IsCustomChoice(index));
  PaperHeightEdit->setReadOnly(!IsCustomChoice(index));
  // The custom choice keeps the values shown for the user to change; the standard sizes are
  // written in the unit currently shown.
  if (IsCustomChoice(index)) return;
  const TPaperChoice& p = PaperChoices[index];
  ShowValue(PaperWidthEdit, InMillimeters ? p.WidthMm : p.WidthIn);
  ShowValue(PaperHeightEdit, InMillimeters ? p.HeightMm : p.HeightIn);
}

void TUserEditLabelLayout::LabelWidthExit() {
  // A label wider than its pitch raises the pitch to the same text: a width of 2.625 with a pitch
  // of 2.5 makes the pitch 2.625. A narrower label leaves the pitch as it is.
  if (FieldValue(LabelWidthEdit) > FieldValue(HorizontalPitchEdit))
    HorizontalPitchEdit->setText(LabelWidthEdit->text());
}

void TUserEditLabelLayout::LabelHeightExit() {
  if (FieldValue(LabelHeightEdit) > FieldValue(VerticalPitchEdit))
    VerticalPitchEdit->setText(LabelHeightEdit->text());
}

bool TUserEditLabelLayout::OkClick() {
  // Leave the field being edited, so that its leave rule runs, before reading.
  QWidget* editing = focusWidget();
  // Focus leaves the edited field, and the explicit exit call makes sure that field's rule is
  // applied before the values are read; running the rule a second time changes nothing.
  ShapeList->setFocus();
  if (editing == LabelWidthEdit) LabelWidthExit();
  if (editing == LabelHeightEdit) LabelHeightExit();
  const qint32 across = AcrossSpin->value();
  const qint32 down = DownSpin->value();
  float v[8];
  const QList<QLineEdit*> fields = NumberFields();
  for (int i = 0; i < 8; ++i) {
    double value = FieldValue(fields[i]);
    // Millimetres become inches rounded to three decimals.
    if (InMillimeters) value = QString::number(value * InchPerMm, 'f', 3).toDouble();
    v[i] = static_cast<float>(value);
  }
  const float height = v[0], width = v[1], hpitch = v[4], vpitch = v[5], pageW = v[6], pageH = v[7];
  QString failure;
  // Only the first failing rule is reported, and the limits are compared in inches. The pitch
  // rules apply only with two or more labels in that direction, so one label across with a pitch
  // of 0 passes.
  if (height < 0.3f)
    failure = QStringLiteral("Label Height must be at least .3 inches (or 7mm)");
  else if (width < 0.5f)
    failure = QStringLiteral("Label Width must be at least .5 inch (or 13mm)");
  else if (across >= 2 && width > hpitch)
    failure = QStringLiteral("Horizontal Pitch must be at least = Label Width");
  else if (down >= 2 && height > vpitch)
    failure = QStringLiteral("Vertical Pitch must be at least = Label Height");
  else if (pageW < 0.3f)
    failure = QStringLiteral("Page Width must be at least .3 inch");
  else if (pageH < 0.3f)
    failure = QStringLiteral("Page Height must be at least .3 inches");
  // On a failure, FLayout is left untouched and the dialog stays open.
  if (!failure.isEmpty()) {
    ShowInformation(failure);
    return false;
  }
  TWindowLayout& l = FLayout;
  l.LabelHeight = height;
  l.LabelWidth = width;
  l.TopMargin = v[2];
  l.LeftMargin = v[3];
  l.HorizontalPitch = hpitch;
  l.VerticalPitch = vpitch;
  l.PageWidth = pageW;
  l.PageHeight = pageH;
  l.Across = across;
  l.Down = down;
  // Paper and shape are written only when their lists have a choice; otherwise the old codes stay.
  if (const int paper = PaperList->currentIndex(); paper >= 0 && paper < PaperCount)
    l.PaperSize = QString::fromLatin1(PaperChoices[paper].Code);
  if (const int shape = ShapeList->currentIndex(); shape >= 0 && shape < 3)
    l.LabelShape = QString::fromLatin1(ShapeCodes[shape]);
  l.LayoutName = QString::fromLatin1(UserDefinedLayoutName);
  l.PrinterType.clear();
  l.Description.clear();
  l.ArtName.clear();
  l.HorizontalGap = 0;
  l.VerticalGap = 0;
  accept();
  return true;
}
