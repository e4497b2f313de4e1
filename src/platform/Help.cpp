/*
 * Opens numbered help topics through a replaceable hook held in a function-local static. While no
 * hook is set, it falls back to an information box. It also wires buttons to topics and builds the
 * pointer-help button.
 */
#include "platform/Help.h"

#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWhatsThis>
#include <utility>

const char* const HelpNotInstalledText = "The help pages are not installed.";

namespace {
std::function<void(int)>& HelpTopicHook() {
  // The static is built on first use, so the hook exists before any caller, even one in another
  // static's initialiser.
  static std::function<void(int)> hook;
  return hook;
}
} // namespace

void ShowHelpTopic(int topic) {
  if (HelpTopicHook()) {
    HelpTopicHook()(topic);
    return;
  }
  ShowInformation(QString::fromLatin1(HelpNotInstalledText));
}

void SetHelpTopicHook(std::function<void(int topic)> hook) {
  HelpTopicHook() = std::move(hook);
}

void ConnectHelpButton(QAbstractButton* button, int topic) {
  QObject::connect(button, &QAbstractButton::clicked, button, [topic] { ShowHelpTopic(topic); });
}

QPushButton* CreateMouseHelpButton(QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("?"), parent);
  button->setObjectName(QStringLiteral("MouseHelpButton"));
  button->setToolTip(QStringLiteral("Click for mouse help on individual items"));
  button->setFixedWidth(32);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [] { QWhatsThis::enterWhatsThisMode(); });
  return button;
}
