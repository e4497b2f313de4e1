#include "objects/text/Ggettext.h"

#include "platform/Placement.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

QDialogButtonBox* CreateObjectDialogButtons(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("CancelButton"));
  buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole)
      ->setObjectName(QStringLiteral("HelpButton"));
  auto* mouseHelp = new QToolButton;
  mouseHelp->setText(QStringLiteral("?"));
  mouseHelp->setToolTip(QStringLiteral("What's this?"));
  QObject::connect(mouseHelp, &QToolButton::clicked, [] { QWhatsThis::enterWhatsThisMode(); });
  buttons->addButton(mouseHelp, QDialogButtonBox::HelpRole);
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
  layout->addWidget(CreateObjectDialogButtons(*this));
  LabelText->setFocus();
  CenterForm(this);
}
