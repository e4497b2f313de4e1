/*
 * Multi-line label with two menu commands: a text editor for Items and a checkable Word Wrap
 * switch. Both go through the base class setters, and the switch's check mark is synced both on
 * click and each time the menu opens.
 */
#include "objects/text/Gpmlabel.h"

#include "document/Published.h"
#include "objects/text/Gmlted.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"

#include <QPlainTextEdit>

TGMultiLineLabel::TGMultiLineLabel(QObject* owner) : TGMultiLineBaseLabel(owner) {}

const TPublishedClass& TGMultiLineLabel::StaticClass() {
  static const TPublishedClass C =
      TClassBuilder<TGMultiLineLabel>("TGMultiLineLabel", &TGMultiLineBaseLabel::StaticClass())
          .Build();
  return C;
}

void TGMultiLineLabel::EditLines() {
  TMultiLineTextEditor editor(MainForm());
  editor.Memo->setFont(Font().ToQFont());
  editor.SetLines(Items());
  if (ExecuteDialog(editor) != QDialog::Accepted) return;
  // SetItems does not rewrap, so the cache is rebuilt below before the change notice.
  SetItems(editor.Lines());
  update();
  if (WordWrap()) WrapLines();
  NotifyChanged();
}

void TGMultiLineLabel::WordWrapClick() {
  // SetWordWrap sends its own change notice when not loading, so none is sent here.
  SetWordWrap(!WordWrap());
  if (WordWrapItem) WordWrapItem->setChecked(WordWrap());
}

void TGMultiLineLabel::BuildObjectMenu() {
  TGMultiLineBaseLabel::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Text")), &QAction::triggered, this, [this] { EditLines(); });
  WordWrapItem = m->addAction(QStringLiteral("Word Wrap"));
  WordWrapItem->setCheckable(true);
  WordWrapItem->setChecked(WordWrap());
  connect(WordWrapItem, &QAction::triggered, this, [this] { WordWrapClick(); });
}

void TGMultiLineLabel::UpdateObjectMenu() {
  TGMultiLineBaseLabel::UpdateObjectMenu();
  // Keeps the check mark right after the wrap setting is changed other than through the menu.
  if (WordWrapItem) WordWrapItem->setChecked(WordWrap());
}
