#pragma once

// "Insert Field" in the right-button menu of every text box of the program's
// dialogs while the design has a data source: puts "${Column}" at the cursor
// of the text being edited.

#include <QObject>
#include <QStringList>
#include <functional>

class QMenu;
class QWidget;

class TMergeFieldMenu : public QObject {
  Q_OBJECT
public:
  // columns: the data source's column names (empty: no source, no entry);
  // text boxes of window are left alone.
  TMergeFieldMenu(QWidget* window, std::function<QStringList()> columns);

  // Adds the "Insert Field" submenu for editor (a line, text or plain text
  // editor) to menu; false when editor takes no fields.
  bool AddFieldMenu(QMenu& menu, QWidget* editor);
  // Puts "${column}" at editor's cursor.
  static void InsertField(QWidget* editor, const QString& column);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* Window;
  std::function<QStringList()> Columns;
};
