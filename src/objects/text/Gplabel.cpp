/*
 * Plain single-line text label whose caption is set in a text dialog opened from the object menu.
 * After a font change or an accepted text edit, the bounds are refitted with FitToText.
 */
#include "objects/text/Gplabel.h"

#include "document/Published.h"
#include "objects/text/Ggettext.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"

#include <QLineEdit>

TGPLabel::TGPLabel(QObject* owner) : TGBaseLabel(owner) {}

const TPublishedClass& TGPLabel::StaticClass() {
  static const TPublishedClass C =
      TClassBuilder<TGPLabel>("TGPLabel", &TGBaseLabel::StaticClass()).Build();
  return C;
}

void TGPLabel::ChooseFont() {
  TGBaseLabel::ChooseFont();
  // The refit runs whether or not the font dialog was accepted.
  FitToText();
}

void TGPLabel::EditText() {
  TGetLabelText dialog(MainForm());
  dialog.LabelText->setText(Caption());
  // On cancel, neither the caption nor the bounds change.
  if (ExecuteDialog(dialog) != QDialog::Accepted) return;
  SetCaption(dialog.LabelText->text());
  FitToText();
  update();
}

void TGPLabel::BuildObjectMenu() {
  TGBaseLabel::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  TextItem = m->addAction(QStringLiteral("Text"));
  TextItem->setData(TextItemTag);
  connect(TextItem, &QAction::triggered, this, [this] { EditText(); });
  BuildRotationMenu();
}
