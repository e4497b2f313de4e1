#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// "User Defined Label Layout": the sheet geometry typed in, in inches or
// millimetres. The values are kept in inches in single precision; the caller
// presets them, shows the dialog and reads them back after OK.
class TUserEditLabelLayout : public QDialog {
  Q_OBJECT
public:
  explicit TUserEditLabelLayout(QWidget* parent = nullptr);

  // Values in inches.
  float LabelHeight = 1;
  float LabelWidth = 2.65f;
  float TopMargin = 0.5f;
  float LeftMargin = 0.188f;
  float HorizontalPitch = 2.765f;
  float VerticalPitch = 1.01f;
  float PageWidth = 8.5f;
  float PageHeight = 11;
  qint32 Across = 3;
  qint32 Down = 10;
  QString PaperSize = QStringLiteral("LTR");
  QString LabelShape = QStringLiteral("RR");

  // Check "Use Millimeters" before the dialog is shown.
  void SetUseMM(bool useMM);
  bool UseMM() const;

  // Fills the controls from the values (done once, when first shown).
  void FormActivate();
  // Takes the values from the controls, validates them and closes with OK;
  // on a failure shows its message and stays open. True when it closed.
  bool OkClick();

  // Controls, named after their role.
  QRadioButton* UseInches = nullptr;
  QRadioButton* UseMillimeters = nullptr;
  QLineEdit* LabelWidthEdit = nullptr;
  QLineEdit* LabelHeightEdit = nullptr;
  QLineEdit* HorizontalPitchEdit = nullptr;
  QLineEdit* VerticalPitchEdit = nullptr;
  QLineEdit* LeftMarginEdit = nullptr;
  QLineEdit* TopMarginEdit = nullptr;
  QLineEdit* PaperWidthEdit = nullptr;
  QLineEdit* PaperHeightEdit = nullptr;
  QSpinBox* AcrossSpin = nullptr;
  QSpinBox* DownSpin = nullptr;
  QComboBox* PaperList = nullptr;
  QComboBox* ShapeList = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QList<QLineEdit*> NumberFields() const;
  double FieldValue(QLineEdit* field) const;
  void ShowValue(QLineEdit* field, double value);
  void UnitsChanged();
  void PaperChosen(int index);
  void LabelWidthExit();
  void LabelHeightExit();

  bool InMillimeters = false;
  bool Activated = false;
};
