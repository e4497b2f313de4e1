/*
 * Provides TSpinEdit, a spin box that accepts any typed text and turns it into an in-range number
 * only when the value is read. The counter dialog uses three of them with fixed ranges beside two
 * plain text fields.
 */
#include "objects/text/Ggetctr.h"

#include "objects/text/Ggettext.h"
#include "platform/Help.h"
#include "platform/Placement.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

int TSpinEdit::valueFromText(const QString& text) const {
  bool ok = false;
  // Parses as long long so numbers beyond int range still clamp instead of failing: "5000" in
  // RepeatFor reads as 999.
  const qlonglong v = text.trimmed().toLongLong(&ok);
  // Non-numbers read as the fallback if one is set, else the minimum: "abc" gives 1 in RepeatFor
  // and 0 in StartingNumber.
  if (!ok) return HasFallback ? Fallback : minimum();
  return int(std::clamp(v, qlonglong(minimum()), qlonglong(maximum())));
}

void TSpinEdit::SetMaxLength(int length) {
  lineEdit()->setMaxLength(length);
}

QValidator::State TSpinEdit::validate(QString&, int&) const {
  return QValidator::Acceptable; // any text; it is read (and clamped) when taken
}

void TSpinEdit::fixup(QString& input) const {
  // Replaces the text with what it reads as, e.g. "0" in RepeatFor becomes "1".
  input = textFromValue(valueFromText(input));
}

TGetCounter::TGetCounter(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GetCounter"));
  setWindowTitle(QStringLiteral("Counter"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  TextBefore = new QLineEdit;
  TextBefore->setObjectName(QStringLiteral("TextBefore"));
  StartingNumber = new TSpinEdit;
  StartingNumber->setObjectName(QStringLiteral("StartingNumber"));
  StartingNumber->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  StartingNumber->SetFallbackValue(0); // a spin edit without bounds reads junk as 0
  RepeatFor = new TSpinEdit;
  RepeatFor->setObjectName(QStringLiteral("RepeatFor"));
  RepeatFor->setRange(1, 999);
  TextAfter = new QLineEdit;
  TextAfter->setObjectName(QStringLiteral("TextAfter"));
  LeadingZeros = new TSpinEdit;
  LeadingZeros->setObjectName(QStringLiteral("LeadingZeros"));
  LeadingZeros->setRange(0, 9);
  // One character, matching the single-digit range 0 to 9.
  LeadingZeros->SetMaxLength(1);
  LeadingZeros->setMaximumWidth(48);

  auto* grid = new QGridLayout;
  int row = 0;
  auto add = [&](const char* caption, QWidget* field) {
    auto* label = new QLabel(QString::fromLatin1(caption));
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    ++row;
  };
  add("Text  before", TextBefore);
  add("Starting Number", StartingNumber);
  add("Repeat number for #of  labels?", RepeatFor);
  add("Text after", TextAfter);
  auto* zeros = new QHBoxLayout;
  auto* zerosLabel = new QLabel(QStringLiteral("Leading zeros to "));
  zerosLabel->setBuddy(LeadingZeros);
  zeros->addWidget(zerosLabel);
  zeros->addWidget(LeadingZeros);
  zeros->addWidget(new QLabel(QStringLiteral("digits")));
  zeros->addStretch();
  grid->addLayout(zeros, row, 0, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(CreateObjectDialogButtons(*this, HelpTopic::Counter));
  CenterForm(this);
}
