/*
 * Positions top-level windows. A file-level pointer remembers the main window, and dialogs are
 * centred over it. Each window's normal rectangle and maximised flag are saved to an INI section
 * named after its class and the screen resolution, and read back from it. Restoring clamps the
 * rectangle onto the current screen, and when no bottom is stored the window is centred instead.
 * TheMainForm is a QPointer, so once that window is destroyed MainForm returns null and centring
 * falls back to the screen.
 */
#include "platform/Placement.h"

#include "platform/IniFile.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {
QPointer<QWidget> TheMainForm;

QSize ScreenSize(const QWidget* form) {
  QScreen* screen = form && form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  // With no screen at all, a 1024 by 768 area is assumed.
  return screen ? screen->geometry().size() : QSize(1024, 768);
}

QString ClassName(const QWidget* form) {
  return QString::fromLatin1(form->metaObject()->className());
}
} // namespace

QWidget* MainForm() {
  return TheMainForm;
}

void SetMainForm(QWidget* form) {
  TheMainForm = form;
}

void CenterForm(QWidget* form) {
  if (!form) return;
  // A form not yet shown has no laid-out size unless it was given one.
  if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized)) form->adjustSize();
  const QSize size = form->size();
  QWidget* main = MainForm();
  QPoint topLeft;
  // The main window itself, and any form whose main window is missing, hidden or maximised,
  // centres on the screen. A 400 by 300 form on a 1920 by 1080 screen goes to 760, 390.
  if (form == main || !main || main->isMaximized() || !main->isVisible()) {
    const QSize screen = ScreenSize(form);
    topLeft = QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
  } else {
    const QRect m = main->geometry();
    topLeft = QPoint(m.left() + (m.width() - size.width()) / 2,
                     m.top() + (m.height() - size.height()) / 2);
  }
  form->move(topLeft);
}

QString PlacementSection(const QString& className, int pixelsPerInch) {
  QString section = className + QStringLiteral("_Placement");
  // Resolutions of 96 pixels per inch and below share one section; at 144 the section ends in
  // "_Placement144".
  if (pixelsPerInch > 96) section += QString::number(pixelsPerInch);
  return section;
}

QRect ClampToScreen(QRect r, const QSize& screen) {
  // A 300-wide rectangle at left 900 on a 1000-wide screen moves left by 200, to 700.
  if (r.left() + r.width() > screen.width())
    r.moveLeft(r.left() - (r.left() + r.width() - screen.width()));
  if (r.left() < 0) r.moveLeft(1);
  if (r.top() + r.height() > screen.height())
    r.moveTop(r.top() - (r.top() + r.height() - screen.height()));
  if (r.top() < 0) r.moveTop(1);
  return r;
}

void SaveWindowPlacement(QWidget* form, TIniFile& ini) {
  const QString section = PlacementSection(ClassName(form), ScreenPixelsPerInch());
  const QRect r =
      form->isMaximized() || form->isMinimized() ? form->normalGeometry() : form->geometry();
  // Right and bottom are exclusive, as the window system stores them.
  TIniFile::TUpdate update(ini);
  ini.WriteInteger(section, QStringLiteral("Left"), r.left());
  ini.WriteInteger(section, QStringLiteral("Top"), r.top());
  ini.WriteInteger(section, QStringLiteral("Right"), r.left() + r.width());
  ini.WriteInteger(section, QStringLiteral("Bottom"), r.top() + r.height());
  ini.WriteBool(section, QStringLiteral("Maximized"), form->isMaximized());
  update.Commit();
}

void RestoreWindowPlacement(QWidget* form, const TIniFile& ini) {
  const QString section = PlacementSection(ClassName(form), ScreenPixelsPerInch());
  const int left = ini.ReadInteger(section, QStringLiteral("Left"), 0);
  const int top = ini.ReadInteger(section, QStringLiteral("Top"), 0);
  const int right = ini.ReadInteger(section, QStringLiteral("Right"), 0);
  const int bottom = ini.ReadInteger(section, QStringLiteral("Bottom"), 0);
  // The default is the window's current state, so a missing key leaves a maximised window
  // maximised.
  if (ini.ReadBool(section, QStringLiteral("Maximized"), form->isMaximized())) {
    form->showMaximized();
    return;
  }
  QRect r;
  // A bottom of 0 is read as no stored rectangle.
  if (bottom == 0) {
    CenterForm(form);
    r = QRect(form->pos(), form->size());
  } else {
    r = QRect(QPoint(left, top), QSize(qMax(1, right - left), qMax(1, bottom - top)));
  }
  form->setGeometry(ClampToScreen(r, ScreenSize(form)));
}
