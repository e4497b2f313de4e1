/*
 * Adds an "Insert Field" submenu to the right-button menu of editable text boxes in windows other
 * than Window. An application-wide event filter catches each context menu event, and EditorOf maps
 * the receiving widget to its editor. The editor's standard menu is then built and AddFieldMenu
 * appends one action per data-source column. Choosing a column calls InsertField, which types
 * "${column}" at the cursor.
 */
#include "app/MergeFieldMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <memory>

TMergeFieldMenu::TMergeFieldMenu(QWidget* window, std::function<QStringList()> columns)
    : QObject(window), Window(window), Columns(std::move(columns)) {
  // Filtering at application level sees the context menu events of every widget, including dialogs
  // created later, so no dialog needs its own wiring.
  qApp->installEventFilter(this);
}

namespace {
// The editor a context menu event is meant for: text editors take it on
// their viewport.
QWidget* EditorOf(QObject* watched) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w) return nullptr;
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->isReadOnly() ? nullptr : line;
  // QTextEdit and QPlainTextEdit receive the event on their viewport, so the parent is tested, and
  // only when w is exactly that viewport.
  QWidget* parent = w->parentWidget();
  if (auto* text = qobject_cast<QTextEdit*>(parent))
    return text->isReadOnly() || text->viewport() != w ? nullptr : text;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(parent))
    return plain->isReadOnly() || plain->viewport() != w ? nullptr : plain;
  return nullptr;
}
} // namespace

bool TMergeFieldMenu::AddFieldMenu(QMenu& menu, QWidget* editor) {
  // Columns is asked afresh for each menu; an unset function or an empty list gives no submenu.
  const QStringList columns = Columns ? Columns() : QStringList();
  if (columns.isEmpty() || !editor || editor->window() == Window) return false;
  menu.addSeparator();
  QMenu* fields = menu.addMenu(QStringLiteral("Insert &Field"));
  for (const QString& c : columns)
    connect(fields->addAction(c), &QAction::triggered, editor,
            [editor, c] { InsertField(editor, c); });
  return true;
}

void TMergeFieldMenu::InsertField(QWidget* editor, const QString& column) {
  // A column "Name" gives "${Name}".
  const QString field = QStringLiteral("${%1}").arg(column);
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    line->insert(field);
  else if (auto* text = qobject_cast<QTextEdit*>(editor))
    text->insertPlainText(field);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
    plain->insertPlainText(field);
}

bool TMergeFieldMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return false;
  QWidget* editor = EditorOf(watched);
  if (!editor || editor->window() == Window) return false;
  std::unique_ptr<QMenu> menu;
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    menu.reset(line->createStandardContextMenu());
  else if (auto* text = qobject_cast<QTextEdit*>(editor))
    menu.reset(text->createStandardContextMenu());
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
    menu.reset(plain->createStandardContextMenu());
  // Returning false lets the editor show its usual menu; the built menu is deleted by the
  // unique_ptr in either case.
  if (!menu || !AddFieldMenu(*menu, editor)) return false;
  // exec blocks until the menu closes, and returning true keeps the editor from showing a second
  // menu.
  menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
  return true;
}
