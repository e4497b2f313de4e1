#pragma once

// The printer fine-tuning dialog: four nudges in 1/32 inch that correct where
// a printer places the labels (top and left margin, vertical and horizontal
// spacing). It edits a copy of the program's current nudges.

#include "platform/EnumInfo.h"
#include "platform/PrinterCalibration.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QToolButton;
class TReportPrinter;
struct TWindowLayout;

// The four nudges, also the index of their controls.
enum class TNudge {
  ndTopMargin = 0,
  ndLeftMargin = 1,
  ndVerticalSpacing = 2,
  ndHorizontalSpacing = 3
};

class TPrintFineTune : public QDialog {
  Q_OBJECT
public:
  static constexpr int MaxNudge = 8;

  explicit TPrintFineTune(QWidget* parent = nullptr);

  // The printer a calibration is remembered for and the test sheet printed
  // on (its current printer), and the layout the test sheet shows. Without
  // them the additions stay disabled and the dialog works on the program's
  // nudges alone. Setting the printer loads its stored calibration.
  void SetPrinter(TReportPrinter* printer);
  void SetLayout(const TWindowLayout* layout) {
    Layout = layout;
    UpdateAdditions();
  }
  // The values being edited, with the scales (100 % unless remembered).
  TPrinterCalibration EditedCalibration() const;
  // Prints the test sheet of the layout with the values being edited.
  void TestSheetButtonClick();

  // "None", "Increase by 3/32"" or "Decrease by 3/32"" (inch sign).
  static QString NudgeCaption(int value);

  int Value(TNudge nudge) const { return Values[Ord(nudge)]; }
  void SetValue(TNudge nudge, int value);
  // The spin buttons: down increases (up to +8), up decreases (down to -8).
  void DownClick(TNudge nudge);
  void UpClick(TNudge nudge);
  void DefaultButtonClick();
  // OK: the values become the program's current nudges.
  void OkButtonClick();
  void ShowValues();

  QLabel* ValueLabel[4] = {};
  QToolButton* UpButton[4] = {};
  QToolButton* DownButton[4] = {};
  QPushButton *OkButton = nullptr, *CancelButton = nullptr, *DefaultButton = nullptr,
              *HelpButton = nullptr, *TestSheetButton = nullptr;
  // "Remember for this printer" and the scale per axis it stores.
  QCheckBox* RememberBox = nullptr;
  QDoubleSpinBox* ScaleXSpin = nullptr;
  QDoubleSpinBox* ScaleYSpin = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void UpdateAdditions();
  QString PrinterForCalibration() const;

  int Values[4] = {};
  TReportPrinter* Printer = nullptr;
  const TWindowLayout* Layout = nullptr;
};
