#pragma once

#include <QDialog>

class QLineEdit;

// The "Text" dialog: one line of text for a text label.
class TGetLabelText : public QDialog {
  Q_OBJECT
public:
  explicit TGetLabelText(QWidget* parent = nullptr);

  QLineEdit* LabelText = nullptr;
};

// The row of "Ok", "Cancel", "Help" and the mouse-help button that the text
// objects' dialogs share; "Ok" accepts, "Cancel" rejects, "Help" opens the
// dialog's help topic.
class QDialogButtonBox;
QDialogButtonBox* CreateObjectDialogButtons(QDialog& dialog, int helpTopic);
