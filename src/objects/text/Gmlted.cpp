/*
 * A resizable dialog holding one unwrapped plain-text memo, with the shared Ok, Cancel and Help
 * row below it. Callers fill it with SetLines and read it back with Lines. Every edit, and
 * SetLines itself, passes through LimitLength, which cuts the text to its first MaxLength
 * characters and keeps the cursor where it was as far as the shorter text allows.
 */
#include "objects/text/Gmlted.h"

#include "objects/text/Ggettext.h"
#include "platform/Help.h"
#include "platform/Placement.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TMultiLineTextEditor::TMultiLineTextEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MultiLineTextEditor"));
  setWindowTitle(QStringLiteral("Multi-line Text Editor"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setSizeGripEnabled(true);
  Memo = new QPlainTextEdit;
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setMinimumSize(320, 160);
  // Every change to the memo, typed or pasted, is checked against MaxLength here.
  connect(Memo, &QPlainTextEdit::textChanged, this, &TMultiLineTextEditor::LimitLength);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo, 1);
  layout->addWidget(CreateObjectDialogButtons(*this, HelpTopic::MultiLineText));
  Memo->setFocus();
  CenterForm(this);
}

void TMultiLineTextEditor::LimitLength() {
  const QString text = Memo->toPlainText();
  if (text.size() <= MaxLength) return;
  // Typing or pasting past the limit keeps the first characters.
  QTextCursor cursor = Memo->textCursor();
  const int position = qMin(cursor.position(), MaxLength);
  // The cursor is held inside the cut text, so a cursor at 300 after a 300-character paste ends at
  // 254. Signals are blocked so that setPlainText does not call LimitLength again through
  // textChanged.
  const QSignalBlocker block(Memo);
  Memo->setPlainText(text.left(MaxLength));
  cursor = Memo->textCursor();
  cursor.setPosition(position);
  Memo->setTextCursor(cursor);
}

void TMultiLineTextEditor::SetLines(const QStringList& lines) {
  Memo->setPlainText(lines.join(QLatin1Char('\n')));
  LimitLength();
}

QStringList TMultiLineTextEditor::Lines() const {
  QString text = Memo->toPlainText();
  // A line end written as \r\n counts as one line end, so no line keeps a trailing \r.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // The empty check matters because splitting an empty string gives one empty line. For example
  // "a\nb\n" gives ["a", "b"], and an empty memo gives no lines.
  if (text.isEmpty()) return {};
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.split(QLatin1Char('\n'));
}
