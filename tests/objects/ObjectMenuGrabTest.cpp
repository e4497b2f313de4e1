// A dialog opened from the right-button menu of an object that was not
// selected takes mouse clicks. The events come through the windows as a
// user's do; on an X display (the xvfb entry of the test list) the click on
// the dialog goes through the X server, where a pointer grab left behind by
// the press would take it.
#include "design/GHandle.h"
#include "objects/Gqxpanel32.h"
#include "objects/text/Gplabel.h"

#include "common/TestSeams.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// On X the click is sent through the server (XTEST, by xdotool); elsewhere to
// the native window of the widget's window.
void ClickAsUser(QWidget* target) {
  const QPoint centre = target->rect().center();
  if (QGuiApplication::platformName() == QLatin1String("xcb") &&
      !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
    const QPoint at = target->mapToGlobal(centre);
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                       QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                       QStringLiteral("1")});
    return;
  }
  QWidget* window = target->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    target->mapTo(window, centre));
}

QPushButton* OkButtonOf(QDialog* dialog) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->isVisible() &&
        b->text().remove(QLatin1Char('&')).compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
      return b;
  return nullptr;
}

class ObjectMenuGrabTest : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    SetDialogSeam(nullptr); // the real dialogs: the test clicks them
    Panel = new TGTagoraPanel32;
    Panel->resize(300, 120);
    Panel->SetShape(TLabelShapeType::lsRectangle);
    Label = new TGPLabel(Panel);
    Label->BuildObjectMenu();
    Label->SetCaption(QStringLiteral("Label"));
    Panel->AddObject(Label, QRect(150, 40, 120, 30));
    Panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Panel));
  }
  void TearDown() override {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    delete Panel;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TTempProgramFolder Folder;
  TGTagoraPanel32* Panel = nullptr;
  TGPLabel* Label = nullptr;
};

TEST_P(ObjectMenuGrabTest, DialogFromTheMenuOfAnUnselectedObjectTakesClicks) {
  // A click on the empty label, then a right press on the unselected object.
  QTest::mouseClick(Panel->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 90));
  ASSERT_EQ(Panel->Handle()->SelectedCount(), 0);
  const QPoint onLabel = Label->geometry().center();
  QTest::mousePress(Panel->windowHandle(), Qt::RightButton, Qt::NoModifier, onLabel);
  QMenu* menu = Label->ObjectMenu();
  ASSERT_TRUE(menu->isVisible()) << "the object menu did not open";
  QTest::mouseRelease(Panel->windowHandle(), Qt::RightButton, Qt::NoModifier, onLabel);

  // Once the dialog is up, click its OK button; a dialog that ignores the
  // click is closed after a while so that the test never hangs.
  QDialog* shown = nullptr;
  QWidget* grabberWhileShown = nullptr;
  int result = -1;
  QElapsedTimer waited;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
    if (dialog != shown) {
      shown = dialog;
      grabberWhileShown = QWidget::mouseGrabber();
      QObject::connect(dialog, &QDialog::finished, [&](int r) { result = r; });
      waited.start();
      if (QPushButton* ok = OkButtonOf(dialog)) ClickAsUser(ok);
    } else if (waited.elapsed() > 3000) {
      dialog->reject();
    }
  });
  poll.start();
  QAction* item = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == QLatin1String(GetParam())) item = a;
  ASSERT_NE(item, nullptr);
  QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    menu->actionGeometry(item).center());
  poll.stop();

  ASSERT_NE(shown, nullptr) << "no dialog opened";
  EXPECT_EQ(grabberWhileShown, nullptr) << "the pointer was still grabbed";
  EXPECT_EQ(result, QDialog::Accepted) << "the dialog's OK button did not take the click";
}

INSTANTIATE_TEST_SUITE_P(Items, ObjectMenuGrabTest,
                         ::testing::Values("Text", "Font", "3D Effects", "Background Color"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, ' ');
                           return name;
                         });

} // namespace
