#include "app/Main.h"
#include "platform/Cursors.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tagora"));
  QApplication::setOrganizationName(QStringLiteral("Tagora"));

  // A second copy brings the running one forward and ends without showing anything.
  TSingleInstance guard(QStringLiteral("Tagora-") +
                        QFileInfo(QApplication::applicationFilePath()).fileName());
  if (guard.OtherCopyRunning()) return 0;

  MigrateOldPreferences();
  SetHourglassCursor();
  TQXMainScreen mainScreen;
  guard.OnActivate = [&mainScreen] { BringWindowForward(&mainScreen); };
  SetDefaultCursor();
  mainScreen.FormActivate();
  return app.exec();
}
