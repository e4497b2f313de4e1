/*
 * Builds the About dialog. The program picture sits on the left, with the name, version and word
 * size stacked beside it. The website address appears below in a sunken frame, followed by a
 * centred OK button that accepts the dialog.
 */
#include "app/Splash.h"

#include "app/ToolIcons.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString WebsiteAddress() {
  return QStringLiteral("https://tagora.example.org");
}
QString BonusArtworkAddress() {
  return QStringLiteral("https://tagora.example.org/artwork");
}

TSplashform::TSplashform(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Tagora"));
  auto* picture = new QLabel;
  picture->setPixmap(ProgramPicture(96));
  auto* name = new QLabel(QStringLiteral("<b style='font-size:18pt'>Tagora</b>"));
  // TAGORA_VERSION has to expand to a string literal, because QStringLiteral accepts only
  // literals.
  auto* version = new QLabel(QStringLiteral("Version ") + QStringLiteral(TAGORA_VERSION));
  // The build's word size, which is what the line tells a support call.
  auto* bits = new QLabel(QStringLiteral("%1-bit version").arg(QT_POINTER_SIZE * 8));
  auto* web = new QLabel(WebsiteAddress());
  web->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  web->setAlignment(Qt::AlignCenter);
  // The address can be selected and copied but is not a clickable link.
  web->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* text = new QVBoxLayout;
  text->addWidget(name);
  text->addWidget(version);
  text->addWidget(bits);
  // The stretch keeps the three text lines at the top, beside the picture.
  text->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addSpacing(12);
  top->addLayout(text);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(web);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  // Stretches on both sides centre the OK button.
  buttons->addStretch();
  layout->addLayout(buttons);
}
