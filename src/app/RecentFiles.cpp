/*
 * Keeps the recent-file list in FFiles, newest first, and rebuilds its menu entries after every
 * change. Load and Save move the list to and from the "MRU" section of an ini file.
 */
#include "app/RecentFiles.h"

#include "platform/IniFile.h"

#include <QMenu>

namespace {
const QString Section = QStringLiteral("MRU");
QString Key(int i) {
  return QStringLiteral("F%1").arg(i);
}
} // namespace

TRecentFiles::TRecentFiles(QMenu* menu, QObject* parent) : QObject(parent), Menu(menu) {}

void TRecentFiles::Add(QString name) {
  if (name.isEmpty()) return;
  // Removing before prepending keeps each name once: adding "b" to [a, b, c] gives [b, a, c].
  FFiles.removeAll(name);
  FFiles.prepend(name);
  while (FFiles.size() > MaxFiles)
    FFiles.removeLast();
  RebuildMenu();
}

void TRecentFiles::Remove(QString name) {
  if (FFiles.removeAll(name) > 0) RebuildMenu();
}

void TRecentFiles::Load(const TIniFile& ini) {
  FFiles.clear();
  for (int i = 0; i < MaxFiles; ++i) {
    const QString name = ini.ReadString(Section, Key(i), QString());
    // Empty or repeated keys are skipped, so gaps in the file close up.
    if (!name.isEmpty() && !FFiles.contains(name)) FFiles << name;
  }
  RebuildMenu();
}

void TRecentFiles::Save(TIniFile& ini) const {
  TIniFile::TUpdate update(ini);
  for (int i = 0; i < MaxFiles; ++i) {
    if (i < FFiles.size())
      ini.WriteString(Section, Key(i), FFiles[i]);
    else
      ini.DeleteKey(Section, Key(i));
  }
  update.Commit();
}

void TRecentFiles::RebuildMenu() {
  if (!Menu) return;
  for (QAction* action : std::as_const(Actions)) {
    Menu->removeAction(action);
    // deleteLater, because RebuildMenu can run from inside an action's own triggered handler (via
    // Remove).
    action->deleteLater();
  }
  Actions.clear();
  if (FFiles.isEmpty()) return;
  Actions << Menu->addSeparator();
  for (int i = 0; i < FFiles.size(); ++i) {
    const QString name = FFiles[i];
    QString shown = name;
    shown.replace(QLatin1Char('&'), QLatin1String("&&")); // no accelerators inside paths
    // The third entry "C:\A&B.qx" shows as "&3 C:\A&&B.qx", with the digit 3 as its shortcut.
    QAction* action = Menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    connect(action, &QAction::triggered, this, [this, name] {
      Remove(name);
      if (OnClick) OnClick(name);
    });
    Actions << action;
  }
}
