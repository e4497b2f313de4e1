/*
 * Tests that a merge data source picked in the Merge Data dialog is stored in the preferences file
 * under the design file's path, is kept through Save As, is dropped by Remove, and comes back when
 * a design is opened again. The second test checks that a text box in any dialog gets a menu of
 * the source's fields. The fixture writes a two-column, semicolon-separated CSV into the fixture's
 * folder and drives each dialog by queuing a handler in Script before it triggers the command that
 * opens it.
 */
#include "app/Main.h"
#include "app/MergeFieldMenu.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "print/MergeDataDialog.h"

#include "common/TestSeams.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MergeSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    W = std::make_unique<TQXMainScreen>();
    W->FormActivate();
    QFile f(File("rows.csv"));
    f.open(QIODevice::WriteOnly);
    f.write("Name;City\nAnn;Paris\n");
  }
  // Posted deferred deletes are flushed after the window goes, so widgets scheduled for deletion
  // are gone before the next test builds its own window.
  void TearDown() override {
    W.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QString File(const QString& name) const { return Folder.Path() + name; }
  // The answer must be queued before the command runs, because the command takes its file name
  // from Script.
  void SaveAs(const QString& name) {
    Script.FileAnswers = {File(name)};
    W->mnuSaveAsClick();
  }
  // Scripts the Merge Data dialog: the file typed in, then Ok.
  void ChooseData(const QString& file) {
    // The handler types the path, loads the preview as a user would before Ok, and returns the
    // dialog's own result, so a refused Ok shows as a rejected dialog.
    Script.DialogHandlers.push_back([file](QDialog& d) {
      auto& dialog = dynamic_cast<TMergeDataDialog&>(d);
      dialog.FileEdit->setText(file);
      dialog.LoadPreview();
      dialog.OkButtonClick();
      return dialog.result();
    });
    W->mnuMergeDataClick();
  }
  QString Status() const { return W->StatusMerge->text(); }

  TTempProgramFolder Folder;
  TScriptedDialogs Script;
  std::unique_ptr<TQXMainScreen> W;
};

} // namespace

TEST_F(MergeSourceTest, TheDataSourceGoesWithTheDesignFile) {
  SaveAs("a.qx");
  ChooseData(File("rows.csv"));
  ASSERT_TRUE(W->MergeSource);
  EXPECT_EQ(W->MergeSource->Separator, ';');
  EXPECT_EQ(Status(), "Merge: rows.csv");
  EXPECT_EQ(W->windowTitle(), "Tagora - a.qx"); // the caption stays as it is
  // The preferences section is "Merge Data " followed by the full design path, and its File key
  // holds the data file's full path.
  EXPECT_EQ(TIniFile(PreferencesFileName()).ReadString("Merge Data " + File("a.qx"), "File", ""),
            File("rows.csv"));

  SaveAs("b.qx"); // a new name keeps the source
  // After Save As under a new name, the settings can be read back under that name and equal the
  // live source.
  EXPECT_EQ(LoadMergeSettings(File("b.qx")), W->MergeSource);

  // Another design brings its own source, or none.
  Script.DialogHandlers.push_back([](QDialog& d) {
    dynamic_cast<TMergeDataDialog&>(d).RemoveButtonClick();
    return QDialog::Accepted;
  });
  W->mnuMergeDataClick();
  EXPECT_FALSE(W->MergeSource);
  EXPECT_EQ(Status(), "");
  // Removing the source also clears what is stored for the current design, so reopening b.qx later
  // finds no source.
  EXPECT_FALSE(LoadMergeSettings(File("b.qx")));
  W->OpenLabelFile(File("a.qx"));
  ASSERT_TRUE(W->MergeSource);
  EXPECT_EQ(Status(), "Merge: rows.csv");
  W->OpenLabelFile(File("b.qx"));
  EXPECT_FALSE(W->MergeSource);
}

TEST_F(MergeSourceTest, TextBoxesOfDialogsOfferTheFieldsAtTheCursor) {
  QDialog dialog;
  auto* edit = new QLineEdit(&dialog);
  edit->setText("To  now");
  edit->setCursorPosition(3);
  QMenu none;
  // With no data source, AddFieldMenu adds nothing and returns false.
  EXPECT_FALSE(W->FieldMenu->AddFieldMenu(none, edit)); // no data source yet

  ChooseData(File("rows.csv"));
  QMenu menu;
  ASSERT_TRUE(W->FieldMenu->AddFieldMenu(menu, edit));
  // The fields submenu is the last entry the call appends to the menu.
  QMenu* fields = menu.actions().last()->menu();
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->actions().size(), 2);
  EXPECT_EQ(fields->actions()[1]->text(), "City");
  // The cursor sits at 3, between the two spaces of "To  now", so choosing Name inserts "${Name}"
  // there and gives "To ${Name} now".
  fields->actions()[0]->trigger();
  EXPECT_EQ(edit->text(), "To ${Name} now");
}
