#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <unistd.h>

namespace {
constexpr int ConnectTimeoutMs = 1000;
const char ActivateRequest[] = "activate\n";

bool AskRunningCopy(const QString& name) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(ConnectTimeoutMs)) return false;
  socket.write(ActivateRequest);
  socket.waitForBytesWritten(ConnectTimeoutMs);
  // Wait for the running copy's acknowledgement so that it has acted before
  // this copy ends.
  socket.waitForReadyRead(ConnectTimeoutMs);
  socket.disconnectFromServer();
  return true;
}
} // namespace

QString TSingleInstance::ServerName(const QString& key) {
  QString user = QString::fromLocal8Bit(qgetenv("USER"));
  if (user.isEmpty()) user = QString::number(getuid());
  return key + QLatin1Char('-') + user;
}

TSingleInstance::TSingleInstance(const QString& key, QObject* parent) : QObject(parent) {
  const QString name = ServerName(key);
  if (AskRunningCopy(name)) {
    OtherRunning = true;
    return;
  }
  Server = new QLocalServer(this);
  Server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!Server->listen(name)) {
    // A socket left behind by a copy that crashed: nobody answered above.
    QLocalServer::removeServer(name);
    Server->listen(name);
  }
  connect(Server, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnections);
}

TSingleInstance::~TSingleInstance() {
  if (Server) Server->close();
}

void TSingleInstance::AcceptConnections() {
  while (QLocalSocket* socket = Server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->readAll().contains("activate")) return;
      if (OnActivate) OnActivate();
      socket->write("ok\n");
      socket->flush();
    });
  }
}

void BringWindowForward(QWidget* window) {
  if (!window) return;
  if (window->isMinimized())
    window->showNormal();
  else
    window->show();
  window->raise();
  window->activateWindow();
}
