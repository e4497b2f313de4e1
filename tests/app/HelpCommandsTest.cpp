// The main window's help and assistance: the Help menu, the Help, "?" and
// "Quick tips" buttons, and a design handed over from the command line.
#include "app/Main.h"
#include "document/LabelObjectFiler.h"
#include "help/QuickTips.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "platform/Help.h"

#include "common/TestSeams.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWhatsThis>
#include <gtest/gtest.h>

namespace {

// Looks for the top-level menu captioned exactly "&Help" and returns its item whose text equals
// the caption, ampersands included. It returns null when either the menu or the item is missing.
QAction* HelpMenuItem(TQXMainScreen& w, const QString& caption) {
  for (QAction* menu : w.menuBar()->actions())
    if (menu->text() == "&Help")
      for (QAction* a : menu->menu()->actions())
        if (a->text() == caption) return a;
  return nullptr;
}

TEST(HelpCommands, MenuItemsAndTheHelpButtonOpenTheirTopics) {
  TTempProgramFolder folder;
  TScriptedDialogs script;
  QList<int> topics;
  // The hook records each topic number asked for instead of opening help, so each check compares
  // the whole list one command produced.
  SetHelpTopicHook([&](int topic) { topics << topic; });
  TQXMainScreen w;
  const struct {
    const char* Caption;
    int Topic;
  } cases[] = {{"&Contents", HelpTopic::Contents},
               {"Frequently Asked Questions", 911},
               {"Technical Support", 1015}};
  for (const auto& c : cases) {
    // The list is cleared for each case, so exactly one request per menu item is expected.
    topics.clear();
    QAction* item = HelpMenuItem(w, c.Caption);
    ASSERT_NE(item, nullptr) << c.Caption;
    item->trigger();
    EXPECT_EQ(topics, QList<int>{c.Topic}) << c.Caption;
  }
  topics.clear();
  QTest::mouseClick(w.Helpbutton, Qt::LeftButton);
  EXPECT_EQ(topics, QList<int>{1073});

  // The "?" button enters Qt's application-wide What's This mode instead of asking for a topic.
  // Leaving the mode keeps it out of later tests.
  QTest::mouseClick(w.MouseHelpButton, Qt::LeftButton);
  EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
  QWhatsThis::leaveWhatsThisMode();
}

TEST(HelpCommands, ConfigurationInformationShowsTheReportAndQuickTipsTheTips) {
  TTempProgramFolder folder;
  TScriptedDialogs script;
  QStringList report;
  // Every dialog the command shows is accepted after the plain text of its child named "Memo1" is
  // collected.
  script.DialogHandlers.push_back([&](QDialog& d) {
    for (QObject* o : d.children())
      if (o->objectName() == "Memo1") report << o->property("plainText").toString();
    return int(QDialog::Accepted);
  });
  TQXMainScreen w;
  HelpMenuItem(w, "Configuration Information")->trigger();
  EXPECT_EQ(script.DialogTitles, QStringList{"Configuration Information"});
  ASSERT_EQ(report.size(), 1);
  // The report line pairs the label and the program name with a tab.
  EXPECT_TRUE(report[0].contains("Program:     \tTagora"));

  QTest::mouseClick(w.Assistbutton, Qt::LeftButton);
  // The Assist button shows the quick tips form, which must hold ten questions.
  ASSERT_NE(w.QuickTipsAssistant->Form(), nullptr);
  EXPECT_TRUE(w.QuickTipsAssistant->Form()->isVisible());
  EXPECT_EQ(w.QuickTipsAssistant->Form()->Questions.size(), 10);
}

TEST(HelpCommands, ADesignFromTheCommandLineOpensAfterTheQuestionAboutChanges) {
  TTempProgramFolder folder;
  TScriptedDialogs script;
  const QString file = folder.Path() + "given.qx";
  {
    // The design is written to disk inside this scope, and everything used to build it is gone
    // before the window opens the file.
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    panel.resize(254, 96);
    panel.AddObject(new TGLabelShapes(&owner), QRect(10, 10, 40, 30));
    TWindowLayout layout;
    layout.Assign(DefaultLabelLayout());
    TGLabelObjectFiler().WriteLabelFile(&panel, file, layout.Record());
  }
  TQXMainScreen w;
  w.FormActivate();
  // With changes marked, opening a file must first ask about saving; answering No drops the
  // current design.
  w.SetChangesMade(true);
  script.Answers.push_back(false); // "Save changes?" No
  w.OpenFileFromCommandLine(file);
  EXPECT_EQ(script.Questions, QStringList{"Save changes?"});
  // The opened file becomes the current one, its single object is loaded, and the design starts
  // with no changes.
  EXPECT_EQ(w.FileName, file);
  EXPECT_EQ(w.LabelPanel->LabelObjects().size(), 1);
  EXPECT_FALSE(w.ChangesMade);
}

} // namespace
