#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;

// Keeps a second copy of the program from running. The first copy listens on
// a local socket named after the program and the user; a later copy that finds
// it hands over the files it was given, asks it to come forward and must then
// end without showing anything.
class TSingleInstance : public QObject {
  Q_OBJECT
public:
  // key: the program's name; the user's name is added. files: what this copy
  // was asked to open, handed to a running copy.
  explicit TSingleInstance(const QString& key, QObject* parent = nullptr);
  TSingleInstance(const QString& key, const QStringList& files, QObject* parent = nullptr);
  ~TSingleInstance() override;

  // True when another copy was running (and has been asked to come forward).
  bool OtherCopyRunning() const { return OtherRunning; }

  // Called in the first copy when a later one asks it to come forward.
  std::function<void()> OnActivate;
  // Called in the first copy for each file a later one hands over (before OnActivate).
  std::function<void(const QString& file)> OnOpenFile;

  static QString ServerName(const QString& key);

private:
  void AcceptConnections();

  QLocalServer* Server = nullptr;
  bool OtherRunning = false;
};

// Restores a minimised window, or brings it to the top.
class QWidget;
void BringWindowForward(QWidget* window);
