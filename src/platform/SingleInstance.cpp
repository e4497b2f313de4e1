#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <unistd.h>

namespace {
constexpr int ConnectTimeoutMs = 1000;
// The request: one "open <file>" line per file, then "activate"; UTF-8.
const char ActivateRequest[] = "activate\n";
const char OpenRequest[] = "open ";

bool AskRunningCopy(const QString& name, const QStringList& files) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(ConnectTimeoutMs)) return false;
  for (const QString& file : files)
    if (!file.contains(QLatin1Char('\n'))) socket.write(OpenRequest + file.toUtf8() + '\n');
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

TSingleInstance::TSingleInstance(const QString& key, QObject* parent)
    : TSingleInstance(key, {}, parent) {}

TSingleInstance::TSingleInstance(const QString& key, const QStringList& files, QObject* parent)
    : QObject(parent) {
  const QString name = ServerName(key);
  if (AskRunningCopy(name, files)) {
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
    // The request may come in pieces: it is acted on once its last line is in.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      QByteArray request = socket->property("request").toByteArray() + socket->readAll();
      if (request.size() > 1 << 20) { // not a copy of this program
        socket->abort();
        return;
      }
      socket->setProperty("request", request);
      if (!request.endsWith(ActivateRequest)) return;
      socket->setProperty("request", QByteArray());
      for (const QByteArray& line : request.split('\n'))
        if (line.startsWith(OpenRequest) && OnOpenFile)
          OnOpenFile(QString::fromUtf8(line.mid(int(sizeof OpenRequest) - 1)));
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
