#pragma once

#include "document/Layout.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// "User Defined Label Layout": the sheet geometry typed in, in inches or
// millimetres. The caller presets the layout (by default the built-in one),
// shows the dialog and after OK reads back the user-defined layout.
class TUserEditLabelLayout : public QDialog {
  Q_OBJECT
public:
  explicit TUserEditLabelLayout(QWidget* parent = nullptr);

  // Set before the dialog is shown.
  void SetLayout(const TWindowLayout& layout) { FLayout = layout; }
  // After OK: the label size, counts, margins, pitches, page size, paper and
  // shape as typed, named "USER DEFINED", without printer type, description,
  // artwork or gaps. Unchanged until OK succeeds.
  const TWindowLayout& Layout() const { return FLayout; }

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

  TWindowLayout FLayout;
  bool InMillimeters = false;
  bool Activated = false;
};
