/*
 * Checks that the main window's zoom spinner steps by ten percent between 50% and 150%, stays put
 * at either end, clears the selection and leaves the changed flag untouched, while an align edit
 * does set it. The fixture gives each test a temporary program folder and scripted dialogs.
 */
#include "app/Main.h"
#include "common/TestSeams.h"
#include "design/GHandle.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"

#include <QLabel>
#include <gtest/gtest.h>

class TMainZoomTest : public ::testing::Test {
protected:
  TTempProgramFolder Folder;
  TScriptedDialogs Dialogs;
};

TEST_F(TMainZoomTest, StepsStopAtFiftyAndOneHundredFiftyWithoutMarkingChanged) {
  TQXMainScreen w;
  w.FormActivate();
  ASSERT_FALSE(w.Initializing);
  auto* s = new TGLabelShapes(&w);
  s->BuildObjectMenu();
  w.LabelPanel->AddObject(s, QRect(10, 10, 40, 20));
  // Cleared after the object is added, so the later checks see only what zooming and aligning do
  // to the flag.
  w.ChangesMade = false;
  w.LabelPanel->Handle()->AddToSelection(s);

  QStringList captions;
  for (int i = 0; i < 6; ++i) {
    w.ZoomSpinnerUpClick();
    captions << w.ZoomCaption->text();
  }
  // Six clicks from 100%: five steps of 10 reach 150%, and the sixth leaves the caption at 150%.
  EXPECT_EQ(captions.join(' '), "110% 120% 130% 140% 150% 150%");
  EXPECT_EQ(w.LabelPanel->Handle()->SelectedCount(), 0) << "zooming clears the selection";
  captions.clear();
  for (int i = 0; i < 11; ++i) {
    w.ZoomSpinnerDownClick();
    captions << w.ZoomCaption->text();
  }
  EXPECT_EQ(captions.join(' '), "140% 130% 120% 110% 100% 90% 80% 70% 60% 50% 50%");
  EXPECT_FALSE(w.ChangesMade);

  w.LabelPanel->Handle()->AddToSelection(s);
  w.LabelPanel->AlignLeftClick();
  EXPECT_TRUE(w.ChangesMade) << "editing marks the document";
}
