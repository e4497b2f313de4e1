/*
 * Supplies the shared Ok, Cancel and Help button row for the object dialogs, and the plain
 * one-line text dialog.
 */
#include "objects/text/Ggettext.h"

#include "platform/Help.h"
#include "platform/Placement.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The returned box has no parent until the caller adds it to a layout. Ok is the default button,
// so Enter accepts; accepted and rejected close the dialog through accept or reject, and both help
// buttons sit in the help role.
QDialogButtonBox* CreateObjectDialogButtons(QDialog& dialog, int helpTopic) {
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("CancelButton"));
  QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("HelpButton"));
  ConnectHelpButton(help, helpTopic);
  buttons->addButton(CreateMouseHelpButton(), QDialogButtonBox::HelpRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

TGetLabelText::TGetLabelText(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GetLabelText"));
  setWindowTitle(QStringLiteral("Text"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  LabelText = new QLineEdit;
  LabelText->setObjectName(QStringLiteral("LabelText"));
  LabelText->setMinimumWidth(280);
  LabelText->setMaxLength(1 << 30); // no practical limit
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(QStringLiteral("Enter Text"));
  prompt->setBuddy(LabelText);
  layout->addWidget(prompt);
  layout->addWidget(LabelText);
  layout->addWidget(CreateObjectDialogButtons(*this, HelpTopic::Text));
  // Puts the focus on the text field so typing starts there.
  LabelText->setFocus();
  CenterForm(this);
}
