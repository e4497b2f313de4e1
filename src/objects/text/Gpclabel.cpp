/*
 * Shows a label whose caption is TextBefore, then the current number, then TextAfter, with the
 * number zero-padded by FormatNumber. StartPrintRun resets the number to Startingnumber. NextLabel
 * counts printed labels and steps the number once RepeatEach of them have gone by. The text,
 * RepeatEach and LeadingZeros setters only repaint. The caption itself is rebuilt by
 * UpdateCaption, which runs from the constructor, after loading, on each paint, and from
 * StartPrintRun and NextLabel. The Settings dialog reads every field and writes them back through
 * the setters.
 */
#include "objects/text/Gpclabel.h"

#include "document/Published.h"
#include "objects/text/Ggetctr.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"

#include <QLineEdit>
#include <QSpinBox>
#include <limits>

// With the defaults (number 1, no texts, no padding), the first caption is "1".
TGCounterLabel::TGCounterLabel(QObject* owner) : TGBaseLabel(owner) {
  UpdateCaption();
}

const TPublishedClass& TGCounterLabel::StaticClass() {
  using T = TGCounterLabel;
  static const TPublishedClass C =
      TClassBuilder<T>("TGCounterLabel", &TGBaseLabel::StaticClass())
          .Text("TextBefore", &T::TextBefore, &T::SetTextBefore)
          .Text("TextAfter", &T::TextAfter, &T::SetTextAfter)
          .Integer("Startingnumber", &T::Startingnumber, &T::SetStartingnumber)
          .Integer("RepeatEach", &T::RepeatEach, &T::SetRepeatEach)
          .Integer("LeadingZeros", &T::LeadingZeros, &T::SetLeadingZeros)
          // LeadingZeros comes after Startingnumber: form the caption once all is read.
          .OnLoaded([](T& t) {
            // During reading, SetStartingnumber already started a run, but the text and padding
            // setters only repainted, so the caption is formed here from all loaded values.
            t.UpdateCaption();
            t.SetNeedsLayout();
            t.EndLoading();
          })
          .Build();
  return C;
}

void TGCounterLabel::SetTextBefore(const QString& value) {
  // Each setter returns early on an unchanged value, so it causes no repaint.
  if (value == FTextBefore) return;
  FTextBefore = value;
  update();
}

void TGCounterLabel::SetTextAfter(const QString& value) {
  if (value == FTextAfter) return;
  FTextAfter = value;
  update();
}

void TGCounterLabel::SetStartingnumber(qint32 value) {
  if (value == FStartingnumber) return;
  FStartingnumber = value;
  // Only a changed value restarts the run, so setting the same number keeps the current count.
  StartPrintRun();
}

void TGCounterLabel::SetRepeatEach(int value) {
  if (value == FRepeatEach) return;
  FRepeatEach = value;
  update();
}

void TGCounterLabel::SetLeadingZeros(int value) {
  if (value == FLeadingZeros) return;
  FLeadingZeros = value;
  update();
}

// Example: FormatNumber(-7, 3) gives magnitude 7, then "007", then "-007". FormatNumber(12345, 3)
// returns "12345" unchanged.
QString TGCounterLabel::FormatNumber(qint32 number, int leadingZeros) {
  if (leadingZeros <= 0) return QString::number(number);
  // "%n.nd": at least n digits, zeros in front, the sign before them.
  const qint64 magnitude = number < 0 ? -qint64(number) : qint64(number);
  const QString digits = QString::number(magnitude);
  // The padding is capped at MaxDigits, so a LeadingZeros of 1000 pads to 255 digits.
  const int n = qMin(leadingZeros, MaxDigits);
  const QString padded =
      digits.size() < n ? QString(n - digits.size(), QLatin1Char('0')) + digits : digits;
  return number < 0 ? QLatin1Char('-') + padded : padded;
}

void TGCounterLabel::UpdateCaption() {
  const QString caption = FTextBefore + FormatNumber(FCurrentNumber, FLeadingZeros) + FTextAfter;
  // An unchanged caption returns here, so painting does not ask for a new layout on every call.
  if (caption == Caption()) return;
  SetCaptionField(caption);
  SetNeedsLayout();
}

void TGCounterLabel::Paint(QPainter& painter) {
  // The caption is refreshed before drawing, because the text and padding setters only repaint.
  UpdateCaption();
  TGBaseLabel::Paint(painter);
  TGBaseLabel::CheckBoundsChanged();
}

void TGCounterLabel::StartPrintRun() {
  FCurrentNumber = FStartingnumber;
  FRepeatCounter = 0;
  UpdateCaption();
  update();
}

void TGCounterLabel::NextLabel() {
  // RepeatEach of 0 or below never equals the count: the number stays.
  if (FRepeatCounter < std::numeric_limits<qint32>::max()) ++FRepeatCounter;
  // Example with RepeatEach 3: the counter reaches 1, 2, 3, and at 3 the number steps and the
  // counter restarts, so each number shows on three labels.
  if (FRepeatCounter != FRepeatEach) return;
  // Wraps from the largest 32-bit value to the smallest.
  FCurrentNumber = qint32(quint32(FCurrentNumber) + 1u);
  FRepeatCounter = 0;
  // The caption is formed here, not only when painted: a print run's panel
  // is never shown.
  UpdateCaption();
  update();
}

void TGCounterLabel::Settings() {
  TGetCounter dialog(MainForm());
  dialog.RepeatFor->setValue(FRepeatEach);
  dialog.StartingNumber->setValue(FStartingnumber);
  dialog.TextBefore->setText(FTextBefore);
  dialog.TextAfter->setText(FTextAfter);
  dialog.LeadingZeros->setValue(FLeadingZeros);
  if (ExecuteDialog(dialog) != QDialog::Accepted) return;
  // A changed Startingnumber restarts the run before the other values are applied.
  SetStartingnumber(dialog.StartingNumber->value());
  SetRepeatEach(dialog.RepeatFor->value());
  SetTextBefore(dialog.TextBefore->text());
  SetTextAfter(dialog.TextAfter->text());
  SetLeadingZeros(dialog.LeadingZeros->value());
  // The caption is fitted as it will show, with its zero padding.
  SetCaption(FTextBefore + FormatNumber(FCurrentNumber, FLeadingZeros) + FTextAfter);
  // Only unrotated labels are refitted. The width is set to 10 first, so FitToText starts from a
  // narrow width instead of the previous one.
  if (Angle() == 0) {
    SetWidth(10);
    FitToText();
  }
  update();
  NotifyChanged();
}

void TGCounterLabel::BuildObjectMenu() {
  // The base items come first, then the counter command, then the rotation submenu.
  TGBaseLabel::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Counter Settings")), &QAction::triggered, this,
          [this] { Settings(); });
  BuildRotationMenu();
}
