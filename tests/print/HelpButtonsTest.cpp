// Every dialog with a "Help" button opens its help topic, and has the
// pointer-help button beside it.
#include "common/TestSeams.h"
#include "document/SelectTemplate.h"
#include "document/UserEditLabelLayout.h"
#include "objects/text/Gf3d.h"
#include "objects/text/Ggetctr.h"
#include "objects/text/Ggettext.h"
#include "objects/text/Gplabel.h"
#include "platform/Help.h"
#include "print/LabelPrintPrep.h"
#include "print/PreviewForm.h"
#include "print/PrintFineTune.h"

#include <QPushButton>
#include <QTest>
#include <QWhatsThis>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns the first push button, among all of the dialog's descendants, whose caption matches
// exactly, or null when there is none.
QPushButton* ButtonCaptioned(QDialog& dialog, const QString& caption) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

TEST(HelpButtons, EveryDialogOpensItsTopicAndOffersThePointerHelp) {
  TTempProgramFolder folder;
  TScriptedDialogs script;
  QList<int> topics;
  // The hook collects every topic that is asked for, so each case can compare the list with its
  // single expected topic.
  SetHelpTopicHook([&topics](int topic) { topics << topic; });
  // The 3D-effects dialog's constructor takes a label, so one label is shared by that case.
  TGPLabel label;
  // Each case builds a fresh dialog and gives the window title it must have and the one topic its
  // Help button must request.
  struct TCase {
    const char* Title;
    std::function<std::unique_ptr<QDialog>()> Make;
    int Topic;
  } cases[] = {
      {"Text", [] { return std::make_unique<TGetLabelText>(); }, 40004},
      {"Counter", [] { return std::make_unique<TGetCounter>(); }, 40006},
      {"Text 3D Effects", [&label] { return std::make_unique<TGFont3DEffects>(label); }, 40008},
      {"Select Template", [] { return std::make_unique<TSelectTemplate>(); }, 41001},
      {"User Defined Label Layout", [] { return std::make_unique<TUserEditLabelLayout>(); }, 41002},
      {"Labels Print", [] { return std::make_unique<TLabelPrintPrep>(nullptr); }, 41003},
      {"Printer Fine-Tuning", [] { return std::make_unique<TPrintFineTune>(); }, 41004},
      {"Label Preview", [] { return std::make_unique<TPreviewForm>(); }, 41005},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // The list is cleared for each case, so an extra request shows up as a second entry.
    topics.clear();
    std::unique_ptr<QDialog> dialog = c.Make();
    EXPECT_EQ(dialog->windowTitle(), c.Title);
    // The dialog is shown first, because both the isVisible check on the pointer button and the
    // final visibility check need a visible dialog.
    dialog->show();
    QPushButton* help = ButtonCaptioned(*dialog, QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(topics, QList<int>{c.Topic});

    auto* pointer = dialog->findChild<QPushButton*>(QStringLiteral("MouseHelpButton"));
    ASSERT_NE(pointer, nullptr);
    EXPECT_TRUE(pointer->isVisible());
    QTest::mouseClick(pointer, Qt::LeftButton);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode is left here so that the next case does not start inside it.
    QWhatsThis::leaveWhatsThisMode();
    EXPECT_TRUE(dialog->isVisible()) << "neither button closes the dialog";
  }
  // No dialog may have shown a scripted information message on the way.
  EXPECT_TRUE(script.Informations.isEmpty());
}

} // namespace
