#pragma once

// The "Multi-line Text Editor" dialog of multi-line labels.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

class TMultiLineTextEditor : public QDialog {
  Q_OBJECT
public:
  explicit TMultiLineTextEditor(QWidget* parent = nullptr);

  static constexpr int MaxLength = 254;
  QPlainTextEdit* Memo = nullptr;

  // The memo's text from lines (joined by line ends) and back (split at the
  // line ends; a final line end makes no empty last line).
  void SetLines(const QStringList& lines);
  QStringList Lines() const;

private:
  void LimitLength();
};
