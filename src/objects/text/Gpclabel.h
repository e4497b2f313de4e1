#pragma once

#include "objects/text/Gpbasel.h"

// A text label showing a number between a fixed text before and after it.
// The number starts at Startingnumber for every print run and goes up by one
// after every RepeatEach printed labels. Past the largest 32-bit value it
// wraps round to the smallest.
class TGCounterLabel : public TGBaseLabel {
  Q_OBJECT
public:
  explicit TGCounterLabel(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  QString TextBefore() const { return FTextBefore; }
  void SetTextBefore(const QString& value);
  QString TextAfter() const { return FTextAfter; }
  void SetTextAfter(const QString& value);
  qint32 Startingnumber() const { return FStartingnumber; }
  // Stores the value and starts a print run (the number shown is reset).
  void SetStartingnumber(qint32 value);
  int RepeatEach() const { return FRepeatEach; }
  void SetRepeatEach(int value);
  int LeadingZeros() const { return FLeadingZeros; }
  void SetLeadingZeros(int value);

  qint32 CurrentNumber() const { return FCurrentNumber; }
  qint32 RepeatCounter() const { return FRepeatCounter; }

  // The number as the caption shows it: at least LeadingZeros digits
  // (at most MaxDigits), a minus sign before the zeros.
  static QString FormatNumber(qint32 number, int leadingZeros);
  static constexpr int MaxDigits = 255;
  // Caption := TextBefore + number + TextAfter.
  void UpdateCaption();

  void Paint(QPainter& painter) override;
  void StartPrintRun() override;
  void NextLabel() override;
  // The "Counter" dialog; on OK the settings are taken and the width refits.
  virtual void Settings();

  void BuildObjectMenu() override;

private:
  QString FTextBefore;
  QString FTextAfter;
  qint32 FStartingnumber = 1;
  int FRepeatEach = 1;
  int FLeadingZeros = 0;
  qint32 FCurrentNumber = 1;
  qint32 FRepeatCounter = 0;
};
