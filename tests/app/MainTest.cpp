/*
 * Tests for the main window: how it starts, how it tracks changes and shows Save and Cancel, zoom,
 * label sizing, save-as names, preferences, printing, delete and cancel, recent files, layouts and
 * templates, keys and menus, window geometry and the status bar. Each MainScreenTest gets a fresh
 * temporary program folder and a dialog script. Answers, fonts, files and dialog handlers are
 * queued on the script before a command runs, and the questions, notes, titles and file requests
 * it records are checked afterwards. MainKeysTest builds on this with a window that is already on
 * screen and holds two shapes.
 */
#include "app/Main.h"
#include "app/RecentFiles.h"
#include "design/GHandle.h"
#include "document/Catalogue.h"
#include "document/SelectTemplate.h"
#include "document/UserEditLabelLayout.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "platform/IniFile.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"
#include "print/PrintFineTune.h"
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Writes an empty file, which is all the tests need when only a file's existence matters.
void Touch(const QString& path) {
  WriteAll(path, {});
}

// Folder and Script are members, so they are built before any window that Create makes and outlive
// it within each test.
class MainScreenTest : public ::testing::Test {
protected:
  TTempProgramFolder Folder;
  TScriptedDialogs Script;

  // With activate left true, FormActivate ends the initializing state, so later label changes are
  // reported. Passing false keeps the window in its state before activation.
  std::unique_ptr<TQXMainScreen> Create(bool activate = true) {
    auto screen = std::make_unique<TQXMainScreen>();
    if (activate) screen->FormActivate();
    return screen;
  }
};

// The panel's 254 x 96 pixels and round rectangle come from the default layout, which the menu
// caption names. Save, Cancel and the art button stay off until there is something to act on.
TEST_F(MainScreenTest, StartsWithTheDefaultLayoutAndAClean254By96Panel) {
  auto w = Create();
  EXPECT_FALSE(w->Initializing);
  EXPECT_EQ(w->windowTitle(), "Tagora");
  EXPECT_EQ(w->LabelPanel->width(), 254);
  EXPECT_EQ(w->LabelPanel->height(), 96);
  EXPECT_EQ(w->LabelPanel->Shape(), TLabelShapeType::lsRoundRect);
  EXPECT_FALSE(w->ChangesMade);
  EXPECT_FALSE(w->SaveButton->isVisible());
  EXPECT_FALSE(w->CancelButton->isVisible());
  EXPECT_EQ(w->mnuChangeLabelLayout->title(), "Change Label Layout    (Avery 5160 Address)");
  EXPECT_EQ(w->mnuDefaultFont->text(), "Default Font: Arial, 10 pt ");
  EXPECT_FALSE(w->ShowArt->isEnabled());
  EXPECT_EQ(w->ZoomCaption->text(), "100%");
}

TEST_F(MainScreenTest, ChangesShowSaveAndCancelWithTheRightCaption) {
  auto w = Create();
  // The design has no file name yet, so the Save button reads "&Save As" and the Save menu item
  // stays disabled.
  w->LabelPanel->DoLabelChanged();
  EXPECT_TRUE(w->ChangesMade);
  EXPECT_TRUE(w->SaveButton->isVisible());
  EXPECT_TRUE(w->CancelButton->isVisible());
  EXPECT_EQ(w->SaveButton->text(), "&Save As");
  EXPECT_FALSE(w->mnuSave->isEnabled());

  w->FileName = Folder.Path() + "Mine.qx";
  w->SetChangesMade(true);
  // SetButtons reads FileName again; the title then shows the bare file name, without its folder.
  w->SetButtons();
  EXPECT_EQ(w->SaveButton->text(), "&Save");
  EXPECT_TRUE(w->mnuSave->isEnabled());
  EXPECT_EQ(w->windowTitle(), "Tagora - Mine.qx");

  w->SetChangesMade(false);
  EXPECT_FALSE(w->SaveButton->isVisible());
  EXPECT_FALSE(w->CancelButton->isVisible());
}

TEST_F(MainScreenTest, ChangesWhileInitializingAreNotReported) {
  auto w = Create(false);
  // Before FormActivate the window still counts as initializing, so this change must not set
  // ChangesMade.
  w->LabelPanel->DoLabelChanged(); // before activation: no handler yet
  w->FormActivate();
  EXPECT_FALSE(w->ChangesMade);
}

// Each zoom click moves 10 points and is clamped at 150 and 50. Six up clicks from 100 give 110 to
// 150, with the sixth held at 150. Twelve down clicks from 150 reach 50 after ten and then stay
// there.
TEST_F(MainScreenTest, ZoomStepsStopAt150And50WithoutMarkingChangesAndClearTheSelection) {
  auto w = Create();
  auto* s = new TGLabelShapes(w.get());
  s->BuildObjectMenu();
  w->LabelPanel->AddObject(s, QRect(10, 10, 40, 20));
  w->SetChangesMade(false);
  // The shape is selected so the test can see that zooming clears the selection.
  w->LabelPanel->Handle()->AddToSelection(s);

  QStringList captions;
  for (int i = 0; i < 6; ++i) {
    w->ZoomSpinnerUpClick();
    captions << w->ZoomCaption->text();
  }
  EXPECT_EQ(captions.join(' '), "110% 120% 130% 140% 150% 150%");
  EXPECT_EQ(w->LabelPanel->Handle()->SelectedCount(), 0);
  captions.clear();
  for (int i = 0; i < 12; ++i) {
    w->ZoomSpinnerDownClick();
    captions << w->ZoomCaption->text();
  }
  EXPECT_EQ(captions.join(' '), "140% 130% 120% 110% 100% 90% 80% 70% 60% 50% 50% 50%");
  EXPECT_FALSE(w->ChangesMade);

  w->LabelPanel->Handle()->AddToSelection(s);
  // Aligning the selection is an edit, in contrast to the zoom clicks above, so it must mark the
  // document.
  w->LabelPanel->AlignLeftClick();
  EXPECT_TRUE(w->ChangesMade) << "editing marks the document";
}

// Keys go where Qt delivers them (the focused selection handle); the window
// sees each first.
TEST_F(MainScreenTest, KeysReachTheSelectionThroughTheWindowsKeyPreview) {
  // The window has to be shown and active so key clicks reach the selection handle, which takes
  // focus once something is selected.
  auto w = Create();
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  auto* s = new TGLabelShapes(w.get());
  s->BuildObjectMenu();
  w->LabelPanel->AddObject(s, QRect(20, 20, 30, 20));
  w->SetChangesMade(false);
  w->LabelPanel->Handle()->AddToSelection(s);
  ASSERT_EQ(QApplication::focusWidget(), w->LabelPanel->Handle());

  // Each arrow key moves the selection by one pixel: two Right and one Down take (20, 20) to (22,
  // 21).
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(s->geometry(), QRect(22, 21, 30, 20));
  EXPECT_TRUE(w->ChangesMade);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(w->ZoomCaption->text(), "110%");

  // The keypad zoom above cleared the selection, so the shape is selected again before Delete.
  w->LabelPanel->Handle()->AddToSelection(s);
  // The QPointer becomes null once the shape is destroyed. Flushing the posted DeferredDelete
  // events lets a deleteLater-based removal finish before the check.
  const QPointer<TGLabelShapes> deleted(s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(deleted.isNull());
  EXPECT_TRUE(w->LabelPanel->LabelObjects().isEmpty());
}

TEST_F(MainScreenTest, LabelSizeRoundsHalfToEvenAndSkipsAnUnchangedLayout) {
  auto w = Create();
  struct TCase {
    const char* Shape;
    double Height, Width;
    int H, W;
    TLabelShapeType Expected;
  } cases[] = {
      {"SR", 1.0, 2.65, 96, 254, TLabelShapeType::lsRectangle},         // 254.4 -> 254
      {"EL", 0.5 / 96 * 5, 2.5 / 96, 2, 2, TLabelShapeType::lsEllipse}, // 2.5 -> 2 (halves to even)
      {"XX", 1.5, 3.5 / 96 * 1, 144, 4,
       TLabelShapeType::lsEllipse}, // unknown code keeps the shape; 3.5 -> 4
  };
  for (const auto& c : cases) {
    w->SetLabelSizeFromInches(c.Shape, c.Height, c.Width);
    EXPECT_EQ(w->LabelPanel->height(), c.H) << c.Shape;
    EXPECT_EQ(w->LabelPanel->width(), c.W) << c.Shape;
    EXPECT_EQ(w->LabelPanel->Shape(), c.Expected) << c.Shape;
    EXPECT_EQ(w->AppliedShape, c.Shape);
  }
  // Same pixel size and shape code: the panel's shape is not touched.
  w->SetLabelSizeFromInches("RR", 1.0, 2.65);
  w->LabelPanel->SetShape(TLabelShapeType::lsRectangle);
  // The first RR call left the panel at 96 x 254 with AppliedShape "RR", so this identical call
  // matches both.
  w->SetLabelSizeFromInches("RR", 1.0, 2.65);
  EXPECT_EQ(w->LabelPanel->Shape(), TLabelShapeType::lsRectangle);
}

// At 110 %, the new layout keeps the 1.1 scale. Resetting the scale to 1 shows the unzoomed size:
// 3 x 96 = 288 wide and 2 x 96 = 192 high.
TEST_F(MainScreenTest, LabelSizeIsMeasuredAtZoomOne) {
  auto w = Create();
  w->ZoomSpinnerUpClick(); // 110 %
  w->SetLabelSizeFromInches("RR", 2.0, 3.0);
  EXPECT_FLOAT_EQ(w->LabelPanel->Scale(), 1.1f);
  w->LabelPanel->SetScale(1.0f);
  EXPECT_EQ(w->LabelPanel->width(), 288);
  EXPECT_EQ(w->LabelPanel->height(), 192);
}

// The suggestion is the lowest unused QX####.QX number. An empty folder gives 0001. With 0001 and
// 0003 taken, the gap at 0002 is offered. With 0001 to 0003 all taken, the next is 0004.
TEST_F(MainScreenTest, SaveAsSuggestsTheFirstFreeName) {
  EXPECT_EQ(TQXMainScreen::SuggestSaveAsName(Folder.Path()), "QX0001.QX");
  Touch(Folder.Path() + "QX0001.QX");
  EXPECT_EQ(TQXMainScreen::SuggestSaveAsName(Folder.Path()), "QX0002.QX");
  Touch(Folder.Path() + "QX0003.QX");
  EXPECT_EQ(TQXMainScreen::SuggestSaveAsName(Folder.Path()), "QX0002.QX");
  Touch(Folder.Path() + "QX0002.QX");
  EXPECT_EQ(TQXMainScreen::SuggestSaveAsName(Folder.Path()), "QX0004.QX");
}

TEST_F(MainScreenTest, PreferencesDefaultsAreWrittenAtCloseAndReadBack) {
  {
    // The inner scope destroys the window after close, so the file is read only after everything
    // the window writes is on disk.
    auto w = Create();
    EXPECT_EQ(w->LabelPanel->font().family(), "Arial");
    EXPECT_EQ(w->LabelPanel->font().pointSize(), 10);
    EXPECT_TRUE(w->mnushowHints->isChecked());
    EXPECT_EQ(Settings().FileOpenLastPath, ProgramFolder());
    EXPECT_EQ(Settings().TopMarginNudge, 0);
    w->close();
  }
  const TIniFile ini(PreferencesFileName());
  EXPECT_EQ(ini.ReadString("Default Font", "Name", ""), "Arial");
  EXPECT_EQ(ini.ReadInteger("Default Font", "Size", 0), 10);
  // Show Hints is stored as the text "1", and the window placement section is written as well.
  EXPECT_EQ(ini.ReadString("Misc", "Show Hints", ""), "1");
  EXPECT_EQ(ini.ReadString("Printer", "TopMarginNudge", ""), "0");
  EXPECT_EQ(ini.ReadString("Paths", "FileSaveLastPath", ""), ProgramFolder());
  EXPECT_TRUE(ini.ValueExists("TQXMainScreen_Placement", "Bottom"));
}

TEST_F(MainScreenTest, StoredPreferencesAreApplied) {
  // The preferences are written before the window exists, so they must be read while it is built.
  // The size "0x0C" must come back as 12 points.
  TIniFile ini(PreferencesFileName());
  ini.WriteString("Default Font", "Name", "DejaVu Sans");
  ini.WriteString("Default Font", "Size", "0x0C");
  ini.WriteString("Default Font", "Bold", "1");
  ini.WriteString("Misc", "Show Hints", "0");
  ini.WriteString("Printer", "LeftMarginNudge", "-3");
  ini.WriteString("User", "UseMM", "1");
  auto w = Create();
  EXPECT_EQ(w->LabelPanel->font().family(), "DejaVu Sans");
  EXPECT_EQ(w->LabelPanel->font().pointSize(), 12);
  EXPECT_TRUE(w->LabelPanel->font().bold());
  EXPECT_FALSE(w->mnushowHints->isChecked());
  EXPECT_EQ(Settings().LeftMarginNudge, -3);
  EXPECT_TRUE(Settings().UseMM);
  EXPECT_EQ(w->mnuDefaultFont->text(), "Default Font: DejaVu Sans, 12 pt , bold");
}

TEST_F(MainScreenTest, GarbledPreferencesStartWithDefaults) {
  // The file mixes a non-numeric size, a key without "=", an empty value and stray bytes. None of
  // them may change the defaults.
  WriteAll(PreferencesFileName(),
           "[Default Font]\nSize=abc\nName\n[Misc]\nShow Hints=\n\x01\x02\xff");
  auto w = Create();
  EXPECT_EQ(w->LabelPanel->font().pointSize(), 10);
  EXPECT_EQ(w->LabelPanel->font().family(), "Arial");
  EXPECT_TRUE(w->mnushowHints->isChecked());
}

TEST_F(MainScreenTest, DefaultFontCommandSavesTheSectionAndExplains) {
  // The queued font answers the font dialog. The command then writes the whole Default Font
  // section and shows a note whose lines are separated by "\r".
  auto w = Create();
  QFont chosen("DejaVu Serif");
  chosen.setPointSize(14);
  chosen.setItalic(true);
  Script.FontAnswers.push_back(chosen);
  w->mnuDefaultFontClick();
  EXPECT_EQ(w->mnuDefaultFont->text(), "Default Font: DejaVu Serif, 14 pt , italic");
  const TIniFile ini(PreferencesFileName());
  EXPECT_EQ(ini.ReadString("Default Font", "Name", ""), "DejaVu Serif");
  EXPECT_EQ(ini.ReadInteger("Default Font", "Size", 0), 14);
  EXPECT_EQ(ini.ReadInteger("Default Font", "Italic", 0), 1);
  ASSERT_EQ(Script.Informations.size(), 1);
  EXPECT_TRUE(
      Script.Informations[0].startsWith("Note: the default font is used for NEW objects only.\r"));
  // Cancelling the font dialog still shows the note and keeps the font.
  w->mnuDefaultFontClick();
  // With no font queued, the scripted dialog cancels, so the family stays as chosen above while a
  // second note is still recorded.
  EXPECT_EQ(w->LabelPanel->font().family(), "DejaVu Serif");
  EXPECT_EQ(Script.Informations.size(), 2);
}

TEST_F(MainScreenTest, PrintCommandsNeedAPrinter) {
  // No printers, no default printer and no PDF printer on offer: both print commands must show the
  // same note instead of acting.
  SetPdfPrinterOffered(false);
  SetPrinterSource({[] { return QStringList(); }, [] { return QString(); }});
  auto w = Create();
  EXPECT_FALSE(w->PrinterAvailable);
  EXPECT_FALSE(w->mnuPrint->isEnabled());
  w->mnuPrintClick();
  w->PrinterFineTuning1Click();
  ASSERT_EQ(Script.Informations.size(), 2);
  EXPECT_EQ(Script.Informations[0],
            "No printers and/or no default printer found.\rPrint related action cannot continue.");
  // Offering the PDF printer alone is enough for a new window to count a printer as available,
  // even with an empty printer list.
  SetPdfPrinterOffered(true);
  auto withPdf = Create();
  EXPECT_TRUE(withPdf->PrinterAvailable);
  EXPECT_TRUE(withPdf->mnuPrint->isEnabled());
}

TEST_F(MainScreenTest, DeleteAsksAndRefusesOtherExtensions) {
  auto w = Create();
  const QString doomed = Folder.Path() + "old.qx";
  const QString text = Folder.Path() + "notes.txt";
  Touch(doomed);
  Touch(text);
  // The three Delete commands get the file answers in turn. The text file is refused before any
  // question, so the "No" and "Yes" answers go to the second and third commands, which record
  // questions 0 and 1.
  Script.FileAnswers = {text, doomed, doomed};
  Script.Answers = {false, true};
  w->Delete1Click();
  EXPECT_EQ(Script.Informations.value(0), "Must be a QX (Tagora) file");
  w->Delete1Click(); // answered No
  EXPECT_TRUE(QFile::exists(doomed));
  w->Delete1Click(); // answered Yes
  EXPECT_FALSE(QFile::exists(doomed));
  EXPECT_EQ(Script.Questions.value(1), "Delete " + doomed + "?");
  EXPECT_EQ(Script.QuestionCaptions.value(1), "CONFIRM");
  EXPECT_EQ(Script.FileRequests.front().Title, "Delete Label File");
}

TEST_F(MainScreenTest, CancelAsksAndEmptiesAnUntitledDesign) {
  auto w = Create();
  w->SetChangesMade(true);
  // The first Cancel is answered No and keeps the changes; the second is answered Yes and clears
  // them.
  Script.Answers = {false, true};
  w->CancelButtonClick();
  EXPECT_TRUE(w->ChangesMade);
  w->CancelButtonClick();
  EXPECT_FALSE(w->ChangesMade);
  EXPECT_EQ(Script.Questions.value(0), "Cancel all changes?");
  EXPECT_EQ(Script.QuestionCaptions.value(0), "CANCEL");
}

TEST(RecentFiles, NewestFirstAtMostFiveMovedWhenReopened) {
  TTempProgramFolder folder;
  QMenu menu;
  // The list is kept newest first and capped at five. Adding a name already present moves it to
  // the front rather than adding it twice.
  TRecentFiles recent(&menu);
  for (const char* name : {"/a.qx", "/b.qx", "/c.qx", "/d.qx", "/e.qx"})
    recent.Add(name);
  EXPECT_EQ(recent.Files(), QStringList({"/e.qx", "/d.qx", "/c.qx", "/b.qx", "/a.qx"}));
  recent.Add("/c.qx");
  EXPECT_EQ(recent.Files(), QStringList({"/c.qx", "/e.qx", "/d.qx", "/b.qx", "/a.qx"}));
  recent.Add("/f.qx"); // a sixth pushes the oldest off
  EXPECT_EQ(recent.Files(), QStringList({"/f.qx", "/c.qx", "/e.qx", "/d.qx", "/b.qx"}));

  const QList<QAction*> actions = menu.actions();
  // The menu holds one separator followed by one action per file, captioned "&N path" with N
  // counting from 1.
  ASSERT_EQ(actions.size(), 6); // separator and five entries
  EXPECT_TRUE(actions[0]->isSeparator());
  EXPECT_EQ(actions[1]->text(), "&1 /f.qx");

  TIniFile ini(PreferencesFileName());
  // Save writes the entries as F0 to F4 in list order, and Load into a second menu restores the
  // same order.
  recent.Save(ini);
  EXPECT_EQ(ini.ReadString("MRU", "F0", ""), "/f.qx");
  EXPECT_EQ(ini.ReadString("MRU", "F4", ""), "/b.qx");
  QMenu other;
  TRecentFiles loaded(&other);
  loaded.Load(ini);
  EXPECT_EQ(loaded.Files(), recent.Files());

  QString clicked;
  recent.OnClick = [&](const QString& name) { clicked = name; };
  // Index 2 is the second file, because index 0 is the separator. A clicked entry is handed to
  // OnClick and dropped from the list.
  menu.actions()[2]->trigger(); // "&2 /c.qx"
  EXPECT_EQ(clicked, "/c.qx");
  EXPECT_FALSE(recent.Files().contains("/c.qx")); // removed on click
}

TEST_F(MainScreenTest, RecentFileThatVanishedIsReported) {
  auto w = Create();
  // The file is added to the list but never created, so clicking it must end in the "no longer
  // exists" note.
  w->RecentFiles->Add(Folder.Path() + "gone.qx");
  w->RecentFileClick(Folder.Path() + "gone.qx");
  EXPECT_EQ(Script.Informations.value(0), Folder.Path() + "gone.qx no longer exists");
}

} // namespace

namespace {

TEST_F(MainScreenTest, UserDefinedLayoutReplacesTheLayoutAndRemembersMillimetres) {
  auto w = Create();
  Script.DialogHandlers.push_back([](QDialog& d) {
    // The cast relies on the user-defined layout command showing a TUserEditLabelLayout as its
    // dialog.
    auto& edit = static_cast<TUserEditLabelLayout&>(d);
    edit.FormActivate();
    edit.UseMillimeters->setChecked(true);
    // In millimetres, 50.80 is 2 inches, which becomes the 192-pixel panel height checked below.
    // List index 1 is expected to give the rectangle.
    edit.LabelHeightEdit->setText("50.80");
    edit.VerticalPitchEdit->setText("50.80");
    edit.ShapeList->setCurrentIndex(1);
    // OkClick reports whether the entries were accepted, and the handler turns that into the
    // dialog's result.
    return edit.OkClick() ? QDialog::Accepted : QDialog::Rejected;
  });
  w->mnuNewUserDefinedLayoutClick();
  EXPECT_EQ(w->LabelLayout.LayoutName, "USER DEFINED");
  EXPECT_FLOAT_EQ(w->LabelLayout.LabelHeight, 2.0f);
  EXPECT_EQ(w->LabelPanel->height(), 192);
  EXPECT_EQ(w->LabelPanel->Shape(), TLabelShapeType::lsRectangle);
  EXPECT_TRUE(w->LabelLayout.Description.isEmpty());
  EXPECT_EQ(w->mnuChangeLabelLayout->title(), "Change Label Layout    (User Defined)");
  EXPECT_TRUE(w->ChangesMade);
  EXPECT_FALSE(w->ShowArt->isEnabled());
  // The unit choice is written straight to the preferences file, not only kept in Settings.
  EXPECT_TRUE(TIniFile(PreferencesFileName()).ReadBool("User", "UseMM", false));

  // Cancel after switching back to inches still stores the choice.
  Script.DialogHandlers.push_back([](QDialog& d) {
    auto& edit = static_cast<TUserEditLabelLayout&>(d);
    edit.FormActivate();
    edit.UseInches->setChecked(true);
    return int(QDialog::Rejected);
  });
  // The rejected dialog leaves the 2-inch layout unchanged, while its unit choice is still stored.
  w->mnuChangeUserDefinedLayoutClick();
  EXPECT_FALSE(Settings().UseMM);
  EXPECT_FALSE(TIniFile(PreferencesFileName()).ReadBool("User", "UseMM", true));
  EXPECT_FLOAT_EQ(w->LabelLayout.LabelHeight, 2.0f);
}

} // namespace

namespace {

TEST_F(MainScreenTest, ChangingToASmallerLayoutPullsObjectsInside) {
  auto w = Create();
  auto* shape = new TGLabelShapes(w.get());
  w->LabelPanel->AddObject(shape, QRect(200, 80, 30, 20));
  Script.DialogHandlers.push_back([](QDialog& d) {
    auto& edit = static_cast<TUserEditLabelLayout&>(d);
    edit.FormActivate();
    // A 1.000 x 0.500 inch label makes a 96 x 48 panel, smaller than the shape's place at (200,
    // 80).
    edit.LabelWidthEdit->setText("1.000");
    edit.HorizontalPitchEdit->setText("1.100");
    edit.LabelHeightEdit->setText("0.500");
    edit.VerticalPitchEdit->setText("0.600");
    return edit.OkClick() ? QDialog::Accepted : QDialog::Rejected;
  });
  w->mnuChangeUserDefinedLayoutClick();
  EXPECT_EQ(w->LabelPanel->width(), 96);
  // The shape is pulled back inside the new edges, to (76, 38), rather than removed.
  EXPECT_EQ(shape->x(), 96 - 20);
  EXPECT_EQ(shape->y(), 48 - 10);
  EXPECT_EQ(shape->parent(), w->LabelPanel); // the objects stay
}

TEST_F(MainScreenTest, NewFromTemplateTakesTheProductAndItsArtwork) {
  {
    // The template catalogue holds a single disc layout, written before the window is built.
    QFile f(Folder.Path() + "QXTPL.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    TLabelLayout disc = DefaultLabelLayout();
    disc.LayoutName = "Avery 5931 CD/DVD";
    disc.LabelHeight = disc.LabelWidth = 4.625;
    disc.LabelShape = "EL";
    disc.Description = "CD/DVD DISK LABELS";
    disc.ArtName = "DISC.BMP";
    WriteCatalogue(f, {disc});
  }
  auto w = Create();
  w->SetChangesMade(true);
  Script.DialogHandlers.push_back([](QDialog& d) {
    auto& select = static_cast<TSelectTemplate&>(d);
    select.FormActivate();
    // Product type button 6 is expected to list the disc layout, which OK then takes.
    select.rProductType->button(6)->click();
    select.OkClick();
    return select.result();
  });
  w->mnuNewFromTemplateClick();
  EXPECT_TRUE(Script.Questions.isEmpty()); // replaces the design without asking
  EXPECT_EQ(w->LabelLayout.LayoutName, "Avery 5931 CD/DVD");
  // 4.625 inches x 96 gives the 444-pixel width. The EL code gives the ellipse, and the ArtName
  // gives the panel picture and enables the art button.
  EXPECT_EQ(w->LabelPanel->width(), 444);
  EXPECT_EQ(w->LabelPanel->Shape(), TLabelShapeType::lsEllipse);
  EXPECT_TRUE(w->ShowArt->isEnabled());
  EXPECT_TRUE(w->ShowArt->isChecked());
  EXPECT_FALSE(w->LabelPanel->Picture().isNull());
  EXPECT_EQ(w->mnuChangeLabelLayout->title(), "Change Label Layout    (Avery 5931 CD/DVD)");
}

} // namespace

namespace {

// Preferences that cannot be written (QX.INI is a folder) end the command that
// saves them with the error's text; the program and the design stay.
TEST_F(MainScreenTest, FailedPreferencesWriteEndsTheCommandWithItsText) {
  // Each case runs one command that writes preferences. The command must show only "Unable to
  // write <path>" and leave the shape, the change flag, the hints check and the layout as they
  // were.
  struct TCase {
    const char* Name;
    std::function<void(TQXMainScreen&, TScriptedDialogs&)> Run;
  } cases[] = {
      {"Show Hints",
       [](TQXMainScreen& w, TScriptedDialogs&) {
         // Because the menu item toggles its check before the command runs, the check must be back
         // at its earlier state after the failed write.
         w.mnushowHints->toggle(); // as the menu item does before its command
         w.mnushowHintsClick();
       }},
      {"Default Font",
       [](TQXMainScreen& w, TScriptedDialogs& s) {
         s.FontAnswers.push_back(QFont("DejaVu Serif"));
         w.mnuDefaultFontClick();
       }},
      {"Fine Tuning OK",
       [](TQXMainScreen& w, TScriptedDialogs& s) {
         // Accepting the fine-tuning dialog unchanged is still enough to make it save preferences.
         s.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Accepted); });
         w.PrinterFineTuning1Click();
       }},
      {"User defined layout",
       [](TQXMainScreen& w, TScriptedDialogs& s) {
         s.DialogHandlers.push_back([](QDialog& d) {
           auto& edit = static_cast<TUserEditLabelLayout&>(d);
           edit.FormActivate();
           edit.LabelHeightEdit->setText("2.000");
           edit.VerticalPitchEdit->setText("2.000");
           return edit.OkClick() ? QDialog::Accepted : QDialog::Rejected;
         });
         w.mnuNewUserDefinedLayoutClick();
       }},
  };
  for (const TCase& c : cases) {
    auto w = Create();
    auto* shape = new TGLabelShapes(w.get());
    w->LabelPanel->AddObject(shape, QRect(10, 10, 40, 20));
    w->SetChangesMade(true);
    const bool hints = w->mnushowHints->isChecked();
    // Replacing the preferences file with a directory of the same name makes any write to it fail.
    QFile::remove(PreferencesFileName());
    ASSERT_TRUE(QDir().mkpath(PreferencesFileName()));
    Script.Informations.clear();
    EXPECT_NO_THROW(c.Run(*w, Script)) << c.Name;
    EXPECT_EQ(Script.Informations.join('|').toStdString(),
              ("Unable to write " + PreferencesFileName()).toStdString())
        << c.Name;
    EXPECT_EQ(w->LabelPanel->LabelObjects().size(), 1) << c.Name;
    EXPECT_TRUE(w->ChangesMade) << c.Name;
    EXPECT_EQ(w->mnushowHints->isChecked(), hints) << c.Name;
    EXPECT_EQ(w->LabelLayout.LayoutName, "Avery 5160 Address") << c.Name;
    // Removing the directory lets the next case create it afresh.
    QDir(PreferencesFileName()).removeRecursively();
  }
}

} // namespace

namespace {

// Keys as the user types them, to the focused control of the active window.
void TypeKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Activation is forced so the key lands in the focused control when that control belongs to this
  // window, and otherwise in the window itself.
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == window ? focus : window, key, modifiers);
}

TEST_F(MainScreenTest, EnterPressesSaveAndEscPressesCancelWhileShown) {
  auto w = Create();
  // Cancel is hidden while nothing has changed, so Escape must not ask anything.
  TypeKey(w.get(), Qt::Key_Escape); // clean: nothing to cancel
  EXPECT_TRUE(Script.Questions.isEmpty());

  w->FileName = Folder.Path() + "keys.qx";
  w->SetChangesMade(true);
  Script.Answers = {false};
  TypeKey(w.get(), Qt::Key_Escape);
  EXPECT_EQ(Script.Questions.join('|').toStdString(), "Cancel all changes?");
  EXPECT_TRUE(w->ChangesMade);

  // Return presses the visible Save button. Since FileName is set, this writes the file directly
  // and clears the changes.
  TypeKey(w.get(), Qt::Key_Return);
  EXPECT_FALSE(w->ChangesMade);
  EXPECT_TRUE(QFile::exists(Folder.Path() + "keys.qx"));

  // The keypad's Enter too; with Save hidden Enter does nothing.
  QFile::remove(Folder.Path() + "keys.qx");
  // After the save, Save is hidden again, so keypad Enter must not write the file. Once changes
  // are marked again, it saves.
  TypeKey(w.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(QFile::exists(Folder.Path() + "keys.qx"));
  w->SetChangesMade(true);
  TypeKey(w.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(QFile::exists(Folder.Path() + "keys.qx"));
}

} // namespace

namespace {

// The client area is 602 x 410 below the menu bar, with the status bar below
// it; the toolbar leaves room for one more tool; the smallest window keeps the
// toolbar and every button whole.
TEST_F(MainScreenTest, OpensWithTheClientAreaAndAWholeToolbar) {
  // The window opens with its central area at 602 x 410, the status bar directly below, and a
  // toolbar with room for one more button.
  auto w = Create();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  EXPECT_EQ(w->centralWidget()->size(), QSize(602, 410));
  EXPECT_EQ(w->width(), 602);
  EXPECT_EQ(w->statusBar()->y(), w->centralWidget()->geometry().bottom() + 1);
  EXPECT_LE(w->Panel2->minimumSizeHint().width() + w->Pointerbutton->width(), 602)
      << "no room for another tool";

  const QSize smallest = w->minimumSizeHint();
  EXPECT_LE(smallest.width(), 602);
  EXPECT_LE(smallest.height(), w->height());
  w->SetChangesMade(true); // Save and Cancel shown
  // Resizing to 1 x 1 is held at the window's minimum, and at that size every toolbar button must
  // keep at least its minimum width. The right edges of Close and ShowArt must stay within the
  // window.
  w->resize(1, 1);
  QCoreApplication::processEvents();
  for (QWidget* b : std::initializer_list<QWidget*>{
           w->PrintNow, w->Assistbutton, w->SaveButton, w->CancelButton, w->Helpbutton,
           w->MouseHelpButton, w->CloseButton, w->Pointerbutton, w->ShowArt})
    EXPECT_GE(b->width(), b->minimumWidth() > 0 ? b->minimumWidth() : b->minimumSizeHint().width())
        << b->objectName().toStdString();
  EXPECT_GE(w->CloseButton->mapTo(w.get(), QPoint(w->CloseButton->width(), 0)).x(), 0);
  EXPECT_LE(w->CloseButton->mapTo(w.get(), QPoint(w->CloseButton->width(), 0)).x(), w->width());
  EXPECT_LE(w->ShowArt->mapTo(w.get(), QPoint(w->ShowArt->width(), 0)).x(), w->width());
}

// Menus and dialogs use the window's font.
TEST_F(MainScreenTest, DialogsAndMenusUseTheWindowsFont) {
  auto w = Create();
  // QFontInfo compares the families actually resolved, so the window matches whatever family
  // "Arial" resolves to on this system.
  const QString family = QFontInfo(w->font()).family();
  TPrintFineTune dialog(w.get());
  EXPECT_EQ(QFontInfo(dialog.font()).family().toStdString(), family.toStdString());
  EXPECT_EQ(QFontInfo(w->FileMenu->font()).family().toStdString(), family.toStdString());
  EXPECT_EQ(QFontInfo(w->font()).family().toStdString(),
            QFontInfo(QFont("Arial")).family().toStdString());
}

} // namespace

namespace {

class MainKeysTest : public MainScreenTest {
protected:
  // The window must be on screen before the keys are typed. A sits at (10, 10) and B at (100, 30),
  // both 40 x 20.
  void SetUp() override {
    W = Create();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W.get()));
    A = AddObject(QRect(10, 10, 40, 20));
    B = AddObject(QRect(100, 30, 40, 20));
  }
  TGLabelShapes* AddObject(const QRect& r) {
    auto* s = new TGLabelShapes(W.get());
    s->BuildObjectMenu();
    W->LabelPanel->AddObject(s, r);
    return s;
  }
  int Objects() const { return W->LabelPanel->LabelObjects().size(); }
  int Selected() const { return W->LabelPanel->Handle()->SelectedCount(); }
  // Events are processed after selecting so anything queued by the selection change runs before
  // the next check.
  void Select(TGGraphicControl* o) {
    W->LabelPanel->Handle()->ClearSelection();
    W->LabelPanel->Handle()->AddToSelection(o);
    QCoreApplication::processEvents();
  }
  std::unique_ptr<TQXMainScreen> W;
  TGLabelShapes* A = nullptr;
  TGLabelShapes* B = nullptr;
};

TEST_F(MainKeysTest, EditKeysActOnTheSelection) {
  // Ctrl+A selects both shapes. Ctrl+D then clones A and selects only the copy, which Delete
  // removes again.
  TypeKey(W.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected(), 2);
  Select(A);
  TypeKey(W.get(), Qt::Key_D, Qt::ControlModifier); // clone: the copy is selected
  EXPECT_EQ(Objects(), 3);
  EXPECT_EQ(Selected(), 1);
  EXPECT_NE(W->LabelPanel->Handle()->SelectedObject(0), A);
  TypeKey(W.get(), Qt::Key_Delete);
  EXPECT_EQ(Objects(), 2);
  Select(B);
  TypeKey(W.get(), Qt::Key_C, Qt::ControlModifier);
  // Copy then Paste adds a third object. Cut on B takes it back to two.
  TypeKey(W.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Objects(), 3);
  Select(B);
  TypeKey(W.get(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Objects(), 2);
  EXPECT_TRUE(W->ChangesMade);
}

TEST_F(MainKeysTest, ZoomKeysTakeTheSpinnersSteps) {
  struct TCase {
    Qt::Key Key;
    const char* Caption;
  } cases[] = {{Qt::Key_Plus, "110%"}, {Qt::Key_Equal, "120%"}, {Qt::Key_Minus, "110%"},
               {Qt::Key_0, "100%"},    {Qt::Key_Minus, "90%"},  {Qt::Key_0, "100%"}};
  W->SetChangesMade(false);
  for (const TCase& c : cases) {
    TypeKey(W.get(), c.Key, Qt::ControlModifier);
    EXPECT_EQ(W->ZoomCaption->text().toStdString(), c.Caption) << c.Key;
  }
  EXPECT_FLOAT_EQ(W->LabelPanel->Scale(), 1.0f);
  EXPECT_FALSE(W->ChangesMade);
}

TEST_F(MainKeysTest, FileKeysOpenTheirCommands) {
  W->SetChangesMade(false);
  // A design that was never saved has no file name, so Ctrl+S must not open a file dialog.
  TypeKey(W.get(), Qt::Key_S, Qt::ControlModifier); // never saved: only a beep
  EXPECT_TRUE(Script.FileRequests.empty());
  TypeKey(W.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  TypeKey(W.get(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Script.FileRequests.size(), 2u);
  EXPECT_EQ(Script.FileRequests[0].DefaultExt, "QX"); // Save As
  EXPECT_EQ(Script.FileRequests[1].Title, "Open Label File");
  // One rejecting handler is queued for each of the two dialogs that Ctrl+N and Ctrl+P open, in
  // that order.
  for (int i = 0; i < 2; ++i)
    Script.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  TypeKey(W.get(), Qt::Key_N, Qt::ControlModifier);
  TypeKey(W.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Script.DialogTitles.join('|').toStdString(), "Select Template|Labels Print");

  W->FileName = Folder.Path() + "keys.qx";
  W->SetButtons();
  // With FileName set and SetButtons called, Ctrl+S saves straight to the file.
  TypeKey(W.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(QFile::exists(W->FileName));
}

TEST_F(MainKeysTest, MenusShowTheShortcuts) {
  // Looks through the menu's items and one level of submenus. It returns the shortcut text of the
  // first item whose caption matches exactly, or an empty string.
  auto shortcutOf = [](QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
      if (a->menu())
        if (QString s =
                [&] {
                  for (QAction* b : a->menu()->actions())
                    if (b->text() == text) return b->shortcut().toString();
                  return QString();
                }();
            !s.isEmpty())
          return s;
      if (a->text() == text) return a->shortcut().toString();
    }
    return QString();
  };
  // The Edit menu is found as the menu that holds mnuCut.
  QMenu* edit = W->mnuCut->associatedObjects().isEmpty()
                    ? nullptr
                    : qobject_cast<QMenu*>(W->mnuCut->associatedObjects().first());
  ASSERT_NE(edit, nullptr);
  const struct {
    QMenu* Menu;
    const char* Text;
    const char* Shortcut;
  } cases[] = {
      {W->FileMenu, "From Template", "Ctrl+N"},
      {W->FileMenu, "&Open", "Ctrl+O"},
      {W->FileMenu, "Save", "Ctrl+S"},
      {W->FileMenu, "Save &As...", "Ctrl+Shift+S"},
      {W->FileMenu, "&Print or Preview", "Ctrl+P"},
      {edit, "Cu&t", "Ctrl+X"},
      {edit, "&Copy", "Ctrl+C"},
      {edit, "&Paste", "Ctrl+V"},
      {edit, "De&lete", "Del"},
      {edit, "Clo&ne", "Ctrl+D"},
      {edit, "Select &All", "Ctrl+A"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shortcutOf(c.Menu, c.Text).toStdString(), c.Shortcut) << c.Text;

  // Greyed while the menu shows them with nothing to act on.
  W->LabelPanel->Handle()->ClearSelection();
  // Emitting aboutToShow with nothing selected greys Cut but not Select All. Emitting aboutToHide
  // enables Cut again.
  emit edit->aboutToShow();
  EXPECT_FALSE(W->mnuCut->isEnabled());
  EXPECT_TRUE(W->mnuSelectAll->isEnabled());
  emit edit->aboutToHide();
  EXPECT_TRUE(W->mnuCut->isEnabled());
}

// Ctrl+wheel zooms one step and keeps the point under the pointer in place.
TEST_F(MainKeysTest, CtrlWheelZoomsAboutThePointer) {
  // An 8 x 10 inch label is larger than the view, so both scroll bars have room for the offsets
  // set below.
  W->SetLabelSizeFromInches("RR", 8.0, 10.0); // larger than the view
  QCoreApplication::processEvents();
  QWidget* view = W->ScrollBox1->viewport();
  W->ScrollBox1->horizontalScrollBar()->setValue(200);
  W->ScrollBox1->verticalScrollBar()->setValue(100);
  const QPoint at = view->mapToGlobal(QPoint(300, 150));
  // The label point under the pointer, divided by the scale, is its place at 100 %. After each
  // wheel step it must stay within one pixel of where it was.
  const QPointF before = QPointF(W->LabelPanel->mapFromGlobal(at)) / W->LabelPanel->Scale();
  // 120 is one wheel notch. Two steps up and one down end at 110 %.
  for (int step : {+120, +120, -120}) {
    QWheelEvent wheel(QPointF(300, 150), QPointF(at), QPoint(), QPoint(0, step), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    const QPointF after = QPointF(W->LabelPanel->mapFromGlobal(at)) / W->LabelPanel->Scale();
    EXPECT_NEAR(after.x(), before.x(), 1.0) << step;
    EXPECT_NEAR(after.y(), before.y(), 1.0) << step;
  }
  EXPECT_EQ(W->ZoomCaption->text(), "110%");
}

// The status bar shows the pointer's place and the selection's place and size
// on the label at 100 %, in inches or in millimetres.
TEST_F(MainKeysTest, StatusBarShowsPointerAndSelectionInTheLayoutUnit) {
  // At 100 % there are 96 pixels per inch, so (96, 48) reads 1.000, 0.500 in.
  QTest::mouseMove(W->LabelPanel, QPoint(96, 48));
  EXPECT_EQ(W->StatusPointer->text().toStdString(), "1.000, 0.500 in");
  Select(B);
  // For B at (100, 30), sized 40 x 20: 100/96 gives 1.042, 30/96 gives 0.313, 40/96 gives 0.417
  // and 20/96 gives 0.208.
  EXPECT_EQ(W->StatusSelection->text().toStdString(),
            "Position 1.042, 0.313 in   Size 0.417 \u00d7 0.208 in");
  W->ZoomSpinnerUpClick(); // a zoom clears the selection; the place stays in inches
  Select(B);
  EXPECT_EQ(W->StatusSelection->text().toStdString(),
            "Position 1.042, 0.313 in   Size 0.417 \u00d7 0.208 in");
  Settings().UseMM = true;
  TypeKey(W.get(), Qt::Key_A, Qt::ControlModifier);
  // Both shapes span x 10 to 140 and y 10 to 50. In millimetres, 10/96 x 25.4 gives 2.6, 130/96 x
  // 25.4 gives 34.4 and 40/96 x 25.4 gives 10.6.
  EXPECT_EQ(W->StatusSelection->text().toStdString(),
            "2 objects: Position 2.6, 2.6 mm   Size 34.4 \u00d7 10.6 mm");
  W->LabelPanel->Handle()->ClearSelection();
  QCoreApplication::processEvents();
  EXPECT_TRUE(W->StatusSelection->text().isEmpty());
  Settings().UseMM = false;
}

} // namespace
