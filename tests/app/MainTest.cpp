#include "app/Main.h"
#include "app/RecentFiles.h"
#include "document/Catalogue.h"
#include "document/SelectTemplate.h"
#include "document/UserEditLabelLayout.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "platform/IniFile.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>

#include "common/TestSeams.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class MainScreenTest : public ::testing::Test {
protected:
  TTempProgramFolder Folder;
  TScriptedDialogs Script;

  std::unique_ptr<TQXMainScreen> Create(bool activate = true) {
    auto screen = std::make_unique<TQXMainScreen>();
    if (activate) screen->FormActivate();
    return screen;
  }
};

TEST_F(MainScreenTest, StartsWithTheDefaultLayoutAndAClean254By96Panel) {
  auto w = Create();
  EXPECT_FALSE(w->Initializing);
  EXPECT_EQ(w->windowTitle(), "Tagora");
  EXPECT_EQ(w->LabelPanel->width(), 254);
  EXPECT_EQ(w->LabelPanel->height(), 96);
  EXPECT_EQ(w->LabelPanel->Shape(), lsRoundRect);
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
  w->LabelPanel->DoLabelChanged();
  EXPECT_TRUE(w->ChangesMade);
  EXPECT_TRUE(w->SaveButton->isVisible());
  EXPECT_TRUE(w->CancelButton->isVisible());
  EXPECT_EQ(w->SaveButton->text(), "&Save As");
  EXPECT_FALSE(w->mnuSave->isEnabled());

  w->FileName = Folder.Path() + "Mine.qx";
  w->SetChangesMade(true);
  w->SetButtons();
  EXPECT_EQ(w->SaveButton->text(), "&Save");
  EXPECT_TRUE(w->mnuSave->isEnabled());
  EXPECT_EQ(w->windowTitle(), "Tagora - Mine.qx");

  w->SetChangesMade(false);
  EXPECT_FALSE(w->SaveButton->isVisible());
  EXPECT_FALSE(w->CancelButton->isVisible());
}

TEST_F(MainScreenTest, ChangesWhileInitializingOrZoomingAreNotReported) {
  auto w = Create(false);
  w->LabelPanel->DoLabelChanged(); // before activation: no handler yet
  w->FormActivate();
  EXPECT_FALSE(w->ChangesMade);
  for (int i = 0; i < 7; ++i)
    w->ZoomSpinnerUpClick();
  EXPECT_FALSE(w->ChangesMade);
}

TEST_F(MainScreenTest, ZoomStepsStopAt150And50) {
  auto w = Create();
  QStringList captions;
  for (int i = 0; i < 6; ++i) {
    w->ZoomSpinnerUpClick();
    captions << w->ZoomCaption->text();
  }
  EXPECT_EQ(captions.join(' '), "110% 120% 130% 140% 150% 150%");
  captions.clear();
  for (int i = 0; i < 12; ++i) {
    w->ZoomSpinnerDownClick();
    captions << w->ZoomCaption->text();
  }
  EXPECT_EQ(captions.join(' '), "140% 130% 120% 110% 100% 90% 80% 70% 60% 50% 50% 50%");
}

TEST_F(MainScreenTest, LabelSizeRoundsHalfToEvenAndSkipsAnUnchangedLayout) {
  auto w = Create();
  struct TCase {
    const char* Shape;
    double Height, Width;
    int H, W;
    TLabelShapeType Expected;
  } cases[] = {
      {"SR", 1.0, 2.65, 96, 254, lsRectangle},         // 254.4 -> 254
      {"EL", 0.5 / 96 * 5, 2.5 / 96, 2, 2, lsEllipse}, // 2.5 -> 2 (halves to even)
      {"XX", 1.5, 3.5 / 96 * 1, 144, 4, lsEllipse},    // unknown code keeps the shape; 3.5 -> 4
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
  w->LabelPanel->SetShape(lsRectangle);
  w->SetLabelSizeFromInches("RR", 1.0, 2.65);
  EXPECT_EQ(w->LabelPanel->Shape(), lsRectangle);
}

TEST_F(MainScreenTest, LabelSizeIsMeasuredAtZoomOne) {
  auto w = Create();
  w->ZoomSpinnerUpClick(); // 110 %
  w->SetLabelSizeFromInches("RR", 2.0, 3.0);
  EXPECT_FLOAT_EQ(w->LabelPanel->Scale(), 1.1f);
  w->LabelPanel->SetScale(1.0f);
  EXPECT_EQ(w->LabelPanel->width(), 288);
  EXPECT_EQ(w->LabelPanel->height(), 192);
}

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
  EXPECT_EQ(ini.ReadString("Misc", "Show Hints", ""), "1");
  EXPECT_EQ(ini.ReadString("Printer", "TopMarginNudge", ""), "0");
  EXPECT_EQ(ini.ReadString("Paths", "FileSaveLastPath", ""), ProgramFolder());
  EXPECT_TRUE(ini.ValueExists("TQXMainScreen_Placement", "Bottom"));
}

TEST_F(MainScreenTest, StoredPreferencesAreApplied) {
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
  QFile f(PreferencesFileName());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Default Font]\nSize=abc\nName\n[Misc]\nShow Hints=\n\x01\x02\xff");
  f.close();
  auto w = Create();
  EXPECT_EQ(w->LabelPanel->font().pointSize(), 10);
  EXPECT_EQ(w->LabelPanel->font().family(), "Arial");
  EXPECT_TRUE(w->mnushowHints->isChecked());
}

TEST_F(MainScreenTest, DefaultFontCommandSavesTheSectionAndExplains) {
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
  EXPECT_EQ(w->LabelPanel->font().family(), "DejaVu Serif");
  EXPECT_EQ(Script.Informations.size(), 2);
}

TEST_F(MainScreenTest, PrintCommandsNeedAPrinter) {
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
  SetPdfPrinterOffered(true);
  SetPrinterSource({});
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
  TRecentFiles recent(&menu);
  for (const char* name : {"/a.qx", "/b.qx", "/c.qx", "/d.qx", "/e.qx"})
    recent.Add(name);
  EXPECT_EQ(recent.Files(), QStringList({"/e.qx", "/d.qx", "/c.qx", "/b.qx", "/a.qx"}));
  recent.Add("/c.qx");
  EXPECT_EQ(recent.Files(), QStringList({"/c.qx", "/e.qx", "/d.qx", "/b.qx", "/a.qx"}));
  recent.Add("/f.qx"); // a sixth pushes the oldest off
  EXPECT_EQ(recent.Files(), QStringList({"/f.qx", "/c.qx", "/e.qx", "/d.qx", "/b.qx"}));

  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 6); // separator and five entries
  EXPECT_TRUE(actions[0]->isSeparator());
  EXPECT_EQ(actions[1]->text(), "&1 /f.qx");

  TIniFile ini(PreferencesFileName());
  recent.Save(ini);
  EXPECT_EQ(ini.ReadString("MRU", "F0", ""), "/f.qx");
  EXPECT_EQ(ini.ReadString("MRU", "F4", ""), "/b.qx");
  QMenu other;
  TRecentFiles loaded(&other);
  loaded.Load(ini);
  EXPECT_EQ(loaded.Files(), recent.Files());

  QString clicked;
  recent.OnClick = [&](const QString& name) { clicked = name; };
  menu.actions()[2]->trigger(); // "&2 /c.qx"
  EXPECT_EQ(clicked, "/c.qx");
  EXPECT_FALSE(recent.Files().contains("/c.qx")); // removed on click
}

TEST_F(MainScreenTest, RecentFileThatVanishedIsReported) {
  auto w = Create();
  w->RecentFiles->Add(Folder.Path() + "gone.qx");
  w->RecentFileClick(Folder.Path() + "gone.qx");
  EXPECT_EQ(Script.Informations.value(0), Folder.Path() + "gone.qx no longer exists");
}

} // namespace

namespace {

TEST_F(MainScreenTest, UserDefinedLayoutReplacesTheLayoutAndRemembersMillimetres) {
  auto w = Create();
  Script.DialogHandlers.push_back([](QDialog& d) {
    auto& edit = static_cast<TUserEditLabelLayout&>(d);
    edit.FormActivate();
    edit.UseMillimeters->setChecked(true);
    edit.LabelHeightEdit->setText("50.80");
    edit.VerticalPitchEdit->setText("50.80");
    edit.ShapeList->setCurrentIndex(1);
    return edit.OkClick() ? QDialog::Accepted : QDialog::Rejected;
  });
  w->mnuNewUserDefinedLayoutClick();
  EXPECT_EQ(w->LabelLayout.LayoutName, "USER DEFINED");
  EXPECT_FLOAT_EQ(w->LabelLayout.LabelHeight, 2.0f);
  EXPECT_EQ(w->LabelPanel->height(), 192);
  EXPECT_EQ(w->LabelPanel->Shape(), lsRectangle);
  EXPECT_TRUE(w->LabelLayout.Description.isEmpty());
  EXPECT_EQ(w->mnuChangeLabelLayout->title(), "Change Label Layout    (User Defined)");
  EXPECT_TRUE(w->ChangesMade);
  EXPECT_FALSE(w->ShowArt->isEnabled());
  EXPECT_TRUE(TIniFile(PreferencesFileName()).ReadBool("User", "UseMM", false));

  // Cancel after switching back to inches still stores the choice.
  Script.DialogHandlers.push_back([](QDialog& d) {
    auto& edit = static_cast<TUserEditLabelLayout&>(d);
    edit.FormActivate();
    edit.UseInches->setChecked(true);
    return int(QDialog::Rejected);
  });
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
    edit.LabelWidthEdit->setText("1.000");
    edit.HorizontalPitchEdit->setText("1.100");
    edit.LabelHeightEdit->setText("0.500");
    edit.VerticalPitchEdit->setText("0.600");
    return edit.OkClick() ? QDialog::Accepted : QDialog::Rejected;
  });
  w->mnuChangeUserDefinedLayoutClick();
  EXPECT_EQ(w->LabelPanel->width(), 96);
  EXPECT_EQ(shape->x(), 96 - 20);
  EXPECT_EQ(shape->y(), 48 - 10);
  EXPECT_EQ(shape->parent(), w->LabelPanel); // the objects stay
}

TEST_F(MainScreenTest, NewFromTemplateTakesTheProductAndItsArtwork) {
  {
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
    select.rProductType->button(6)->click();
    select.OkClick();
    return select.result();
  });
  w->mnuNewFromTemplateClick();
  EXPECT_TRUE(Script.Questions.isEmpty()); // replaces the design without asking
  EXPECT_EQ(w->LabelLayout.LayoutName, "Avery 5931 CD/DVD");
  EXPECT_EQ(w->LabelPanel->width(), 444);
  EXPECT_EQ(w->LabelPanel->Shape(), lsEllipse);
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
  struct TCase {
    const char* Name;
    std::function<void(TQXMainScreen&, TScriptedDialogs&)> Run;
  } cases[] = {
      {"Show Hints",
       [](TQXMainScreen& w, TScriptedDialogs&) {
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
    QDir(PreferencesFileName()).removeRecursively();
  }
}

} // namespace

namespace {

// Keys as the user types them, to the focused control of the active window.
void TypeKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus && focus->window() == window ? focus : window, key, modifiers);
}

TEST_F(MainScreenTest, EnterPressesSaveAndEscPressesCancelWhileShown) {
  auto w = Create();
  TypeKey(w.get(), Qt::Key_Escape); // clean: nothing to cancel
  EXPECT_TRUE(Script.Questions.isEmpty());

  w->FileName = Folder.Path() + "keys.qx";
  w->SetChangesMade(true);
  Script.Answers = {false};
  TypeKey(w.get(), Qt::Key_Escape);
  EXPECT_EQ(Script.Questions.join('|').toStdString(), "Cancel all changes?");
  EXPECT_TRUE(w->ChangesMade);

  TypeKey(w.get(), Qt::Key_Return);
  EXPECT_FALSE(w->ChangesMade);
  EXPECT_TRUE(QFile::exists(Folder.Path() + "keys.qx"));

  // The keypad's Enter too; with Save hidden Enter does nothing.
  QFile::remove(Folder.Path() + "keys.qx");
  TypeKey(w.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_FALSE(QFile::exists(Folder.Path() + "keys.qx"));
  w->SetChangesMade(true);
  TypeKey(w.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(QFile::exists(Folder.Path() + "keys.qx"));
}

} // namespace
