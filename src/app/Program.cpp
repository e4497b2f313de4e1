#include "app/Main.h"
#include "help/HelpViewer.h"
#include "platform/Cursors.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaObject>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tagora"));
  QApplication::setOrganizationName(QStringLiteral("Tagora"));
  QApplication::setDesktopFileName(QStringLiteral("tagora"));

  // Designs named on the command line ("tagora FILE.qx"), as full paths.
  QStringList files;
  for (const QString& arg : app.arguments().mid(1))
    if (!arg.startsWith(QLatin1Char('-'))) files << QFileInfo(arg).absoluteFilePath();

  // A second copy hands its files to the running one, brings it forward and
  // ends without showing anything.
  TSingleInstance guard(
      QStringLiteral("Tagora-") + QFileInfo(QApplication::applicationFilePath()).fileName(), files);
  if (guard.OtherCopyRunning()) return 0;

  MigrateOldPreferences();
  InstallHelpViewer();
  SetHourglassCursor();
  TQXMainScreen mainScreen;
  guard.OnActivate = [&mainScreen] { BringWindowForward(&mainScreen); };
  // Opened after the request is answered: the question about unsaved changes
  // does not keep the other copy waiting.
  guard.OnOpenFile = [&mainScreen](const QString& file) {
    QMetaObject::invokeMethod(
        &mainScreen, [&mainScreen, file] { mainScreen.OpenFileFromCommandLine(file); },
        Qt::QueuedConnection);
  };
  SetDefaultCursor();
  mainScreen.FormActivate();
  if (!files.isEmpty()) mainScreen.OpenFileFromCommandLine(files.last());
  return app.exec();
}
