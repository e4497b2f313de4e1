#pragma once

// The "Counter Settings" dialog of the counter label.

#include <QDialog>
#include <QSpinBox>

class QLineEdit;

// A spin edit whose text, when not a whole number, reads as the lower bound;
// the value is clamped into the range when the focus leaves.
class TSpinEdit : public QSpinBox {
  Q_OBJECT
public:
  using QSpinBox::QSpinBox;
  // At most this many characters may be typed.
  void SetMaxLength(int length);
  // What text that is not a whole number reads as (the lower bound unless set).
  void SetFallbackValue(int value) {
    Fallback = value;
    HasFallback = true;
  }

protected:
  int valueFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

private:
  int Fallback = 0;
  bool HasFallback = false;
};

// The "Counter" dialog: texts before and after, starting number, repeat
// count and leading zeros of a counter label.
class TGetCounter : public QDialog {
  Q_OBJECT
public:
  explicit TGetCounter(QWidget* parent = nullptr);

  QLineEdit* TextBefore = nullptr;
  TSpinEdit* StartingNumber = nullptr;
  TSpinEdit* RepeatFor = nullptr;
  QLineEdit* TextAfter = nullptr;
  TSpinEdit* LeadingZeros = nullptr;
};
