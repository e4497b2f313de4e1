#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class TIniFile;

// The most-recently-used file list: at most MaxFiles full paths, newest
// first, shown at the end of a menu below a separator as "&1 path", ...
// Clicking an entry removes it from the list and passes it to OnClick.
class TRecentFiles : public QObject {
  Q_OBJECT
public:
  static constexpr int MaxFiles = 5;

  explicit TRecentFiles(QMenu* menu, QObject* parent = nullptr);

  const QStringList& Files() const { return FFiles; }
  // Puts name at the top (moving it when present), dropping the oldest beyond
  // MaxFiles. The names are taken by value: a caller may pass an entry of Files().
  void Add(QString name);
  void Remove(QString name);

  // Section "MRU", keys "F0" (newest) to "F4".
  void Load(const TIniFile& ini);
  void Save(TIniFile& ini) const;

  std::function<void(const QString& name)> OnClick;

private:
  void RebuildMenu();

  QMenu* Menu;
  QStringList FFiles;
  QList<QAction*> Actions;
};
