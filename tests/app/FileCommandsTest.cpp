/*
 * Tests for the main window's file commands. Each test gets a fresh window in SetUp, a temporary
 * program folder (Folder) and scripted dialogs (Script): the tests queue answers in Script and
 * check the requests and messages it records. The tests cover Save As and opening at zoom 1,
 * refused extensions, damaged and unwritable files, Cancel reopening the saved file, zoom leaving
 * the saved bytes unchanged, the clipboard file, absurd layouts and the recent files at start-up.
 * Saved files are compared as hex text, so a failure shows the bytes that differ.
 */
#include "app/Main.h"
#include "app/RecentFiles.h"
#include "design/GHandle.h"
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glines.h"
#include "objects/graphic/Glshapes.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FileCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    W = std::make_unique<TQXMainScreen>();
    W->FormActivate();
  }
  void TearDown() override {
    // The window goes first, then the posted deferred deletions run, so objects deleted later are
    // gone before the next test starts.
    W.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TGLabelShapes* AddShape(QRect r) {
    auto* s = new TGLabelShapes(W.get());
    W->LabelPanel->AddObject(s, r);
    return s;
  }
  QList<QRect> Bounds() const {
    QList<QRect> list;
    for (TGGraphicControl* o : W->LabelPanel->LabelObjects())
      list << o->BoundsRect();
    return list;
  }
  QString File(const QString& name) const { return Folder.Path() + name; }

  TTempProgramFolder Folder;
  TScriptedDialogs Script;
  std::unique_ptr<TQXMainScreen> W;
};

// Five steps up from 100% give 150%, so each step is 10%.
TEST_F(FileCommandsTest, SaveAsThenOpenRestoresTheDesignAtZoomOne) {
  AddShape(QRect(10, 20, 60, 30));
  AddShape(QRect(250, 20, 60, 30)); // beyond the label's right edge: dropped
  W->ZoomSpinnerUpClick();
  W->ZoomSpinnerUpClick();
  W->ZoomSpinnerUpClick();
  W->ZoomSpinnerUpClick();
  W->ZoomSpinnerUpClick(); // 150 %
  ASSERT_TRUE(W->ChangesMade);
  Script.FileAnswers = {File("design.qx")};
  W->SaveButtonClick(); // untitled: Save As
  ASSERT_EQ(Script.FileRequests.size(), 1u);
  EXPECT_EQ(Script.FileRequests[0].FileName, "QX0001.QX");
  EXPECT_EQ(Script.FileRequests[0].Filter, "QX File|*.QX");
  EXPECT_TRUE(Script.FileRequests[0].OverwritePrompt);
  EXPECT_EQ(W->FileName, File("design.qx"));
  EXPECT_FALSE(W->ChangesMade);
  EXPECT_EQ(W->windowTitle(), "Tagora - design.qx");
  EXPECT_EQ(W->RecentFiles->Files().value(0), File("design.qx"));
  EXPECT_EQ(TIniFile(PreferencesFileName()).ReadString("MRU", "F0", ""), File("design.qx"));
  EXPECT_FLOAT_EQ(W->LabelPanel->Scale(), 1.5f) << "the zoom comes back after saving";

  // Stored at zoom 1: the same bytes as a design drawn at 100 %.
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  auto* s = new TGLabelShapes(&owner);
  panel.AddObject(s, QRect(10, 20, 60, 30));
  s->setObjectName("Special1");
  TGLabelObjectFiler().WriteLabelFile(&panel, File("expected.qx"), W->LabelLayout.Record());
  EXPECT_EQ(ReadAll(File("design.qx")).toHex(' '), ReadAll(File("expected.qx")).toHex(' '));

  W->LabelPanel->ClearAll();
  W->OpenLabelFile(File("design.qx"));
  // Stored at zoom 1 and scaled by 1.5 when shown: 10, 20, 60, 30 become 15, 30, 90, 45.
  EXPECT_EQ(Bounds(), QList<QRect>({QRect(15, 30, 90, 45)})) << "read at 1, shown at 150 %";
  EXPECT_FLOAT_EQ(W->LabelPanel->Scale(), 1.5f);
  TGGraphicControl* read = W->LabelPanel->LabelObjects().value(0);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->objectName(), "Component0");
  EXPECT_TRUE(read->OnMouseDown != nullptr) << "adopted by the panel";
  EXPECT_FALSE(W->ChangesMade);
  EXPECT_FALSE(W->Initializing);
}

TEST_F(FileCommandsTest, OpenReadsTheLayoutAndRefusesOtherExtensions) {
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  TLabelLayout layout = DefaultLabelLayout();
  layout.LayoutName = "Avery 5163 Shipping";
  layout.LabelHeight = 2;
  layout.LabelWidth = 4;
  layout.LabelShape = "SR";
  TGLabelObjectFiler().WriteLabelFile(&panel, File("ship.qx"), layout);
  QFile::copy(File("ship.qx"), File("ship.txt"));

  // The first answer is the .txt copy, which is refused and leaves FileName empty; the second
  // Open1Click takes the .qx file.
  Script.FileAnswers = {File("ship.txt"), File("ship.qx")};
  W->Open1Click();
  EXPECT_EQ(Script.Informations.value(0), "Must be a QX (Tagora) file");
  EXPECT_TRUE(W->FileName.isEmpty());
  W->Open1Click();
  EXPECT_EQ(Script.FileRequests[1].Title, "Open Label File");
  EXPECT_EQ(W->FileName, File("ship.qx"));
  EXPECT_EQ(W->LabelLayout.LayoutName, "Avery 5163 Shipping");
  // A 4 by 2 inch label at 96 pixels per inch.
  EXPECT_EQ(W->LabelPanel->size(), QSize(384, 192));
  EXPECT_EQ(W->LabelPanel->Shape(), TLabelShapeType::lsRectangle);
  EXPECT_EQ(W->mnuChangeLabelLayout->title(), "Change Label Layout    (Avery 5163 Shipping)");
}

// A file that does not read completely is not opened: no half design that
// the next save would write over the file.
TEST_F(FileCommandsTest, DamagedFileIsReportedAndNotOpened) {
  AddShape(QRect(10, 20, 60, 30));
  TGLabelObjectFiler().WriteLabelFile(W->LabelPanel, File("cut.qx"), W->LabelLayout.Record());
  QByteArray data = ReadAll(File("cut.qx"));
  QFile f(File("cut.qx"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The last 20 bytes are cut off, so the reader fails partway through.
  f.write(data.left(data.size() - 20));
  f.close();
  // With this name changed and no changes pending, the check below shows that the layout went back
  // to the default rather than staying as it was.
  W->LabelLayout.LayoutName = "Something else";
  W->SetChangesMade(false);

  W->OpenLabelFile(File("cut.qx"));
  EXPECT_EQ(Script.Informations.value(0),
            "Unable to open " + File("cut.qx") +
                ". Possibly corrupted, posibly not a Tagora file\rStream read error");
  EXPECT_TRUE(W->LabelPanel->LabelObjects().isEmpty());
  EXPECT_TRUE(W->FileName.isEmpty());
  EXPECT_EQ(W->LabelLayout.LayoutName, "Avery 5160 Address");
  EXPECT_FALSE(W->RecentFiles->Files().contains(File("cut.qx")));

  // Cancel reopens the current file by its name, which the failed opening
  // clears: the message still names the file.
  W->FileName = File("cut.qx");
  W->SetChangesMade(true);
  Script.Answers = {true};
  W->CancelButtonClick();
  EXPECT_EQ(Script.Informations.value(1).toStdString(),
            ("Unable to open " + File("cut.qx") +
             ". Possibly corrupted, posibly not a Tagora file\rStream read error")
                .toStdString());
}

// A save that fails says so, keeps the previous file and the unsaved design,
// and stops the command that asked for it.
TEST_F(FileCommandsTest, FailedSaveIsReportedAndKeepsTheDesign) {
  AddShape(QRect(10, 20, 60, 30));
  // A folder with the file's name, so the file cannot be created.
  QDir(Folder.Path()).mkdir("folder.qx"); // a file cannot be created there
  W->FileName = File("folder.qx");
  W->SetChangesMade(true);
  W->mnuSaveClick();
  ASSERT_EQ(Script.Informations.size(), 1);
  EXPECT_TRUE(Script.Informations[0].startsWith("Unable to save " + File("folder.qx") + "\r"));
  EXPECT_TRUE(W->ChangesMade);

  Script.Answers = {true}; // "Save changes?" Yes, and the save fails
  // Yes to "Save changes?", the save fails, and the open dialog never shows.
  W->Open1Click();
  EXPECT_TRUE(Script.FileRequests.empty()) << "no open dialog: the design stays";
  EXPECT_EQ(W->LabelPanel->LabelObjects().size(), 1);
  EXPECT_TRUE(W->ChangesMade);

  // Save As to an unwritable name keeps the current name.
  Script.FileAnswers = {File("folder.qx")};
  W->FileName.clear();
  W->mnuSaveAsClick();
  EXPECT_TRUE(W->FileName.isEmpty());
  EXPECT_TRUE(W->ChangesMade);
}

TEST_F(FileCommandsTest, CancelReopensTheSavedFile) {
  AddShape(QRect(10, 20, 60, 30));
  Script.FileAnswers = {File("a.qx")};
  W->mnuSaveAsClick();
  AddShape(QRect(100, 20, 60, 30));
  ASSERT_TRUE(W->ChangesMade);
  Script.Answers = {true};
  W->CancelButtonClick();
  // Cancel reads a.qx again, so the shape added after the save is gone.
  EXPECT_EQ(Bounds(), QList<QRect>({QRect(10, 20, 60, 30)}));
  EXPECT_FALSE(W->ChangesMade);
  EXPECT_EQ(W->FileName, File("a.qx"));
}

// Zooming is no change to the design: after every step up to 150 %, down to
// 50 % and back, the label is as large as before and a save writes the same
// bytes as a save that never zoomed.
TEST_F(FileCommandsTest, ZoomRoundTripSavesTheSameBytes) {
  AddShape(QRect(7, 9, 61, 33));
  AddShape(QRect(131, 5, 47, 71))->SetShape(TShapeType::stEllipse);
  auto* line = new TGLineShape(W.get());
  W->LabelPanel->AddObject(line, QRect(13, 50, 99, 27));
  line->SetLineStyle(TLineStyle::stAngleSlopingUp);
  auto* text = new TGPLabel(W.get());
  W->LabelPanel->AddObject(text, QRect(190, 3, 40, 80));
  text->SetCaption(QStringLiteral("Turned text"));
  text->SetAngle(90);
  auto* counter = new TGCounterLabel(W.get());
  W->LabelPanel->AddObject(counter, QRect(20, 70, 90, 20));
  counter->SetTextBefore(QStringLiteral("No. "));
  QCoreApplication::processEvents();
  const QSize panel = W->LabelPanel->size();
  ASSERT_TRUE(W->SaveLabelFile(File("before.qx")));
  const QByteArray before = ReadAll(File("before.qx"));

  // The sixth step finds the zoom at 150% and leaves it there, so every save, made at 110% to
  // 150%, must equal the save at 100%.
  for (int i = 0; i < 6; ++i) {
    W->ZoomSpinnerUpClick();
    QCoreApplication::processEvents();
    ASSERT_TRUE(W->SaveLabelFile(File("zoomed.qx")));
    EXPECT_EQ(ReadAll(File("zoomed.qx")).toHex(' '), before.toHex(' '))
        << "saved at " << W->LabelPanel->Scale();
  }
  // Ten steps down take 150% to 50% and the last two stay there; five steps up then give 100%.
  for (int i = 0; i < 12; ++i) {
    W->ZoomSpinnerDownClick();
    QCoreApplication::processEvents();
  }
  for (int i = 0; i < 5; ++i) {
    W->ZoomSpinnerUpClick();
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(W->ZoomCaption->text(), "100%");
  EXPECT_EQ(W->LabelPanel->size(), panel);
  ASSERT_TRUE(W->SaveLabelFile(File("after.qx")));
  EXPECT_EQ(ReadAll(File("after.qx")).toHex(' '), before.toHex(' '));
}

// A move at 150 % keeps the size the object has at 100 %.
TEST_F(FileCommandsTest, MoveWhileZoomedKeepsTheUnzoomedSize) {
  TGLabelShapes* s = AddShape(QRect(10, 10, 61, 33));
  for (int i = 0; i < 5; ++i)
    W->ZoomSpinnerUpClick();
  // At 150% the shape's left is 15 on screen; moving it 15 screen pixels is 10 at zoom 1, so it
  // ends at 20 with its size of 61 by 33 kept.
  s->SetLeft(s->Left() + 15);
  for (int i = 0; i < 5; ++i)
    W->ZoomSpinnerDownClick();
  EXPECT_EQ(s->BoundsRect(), QRect(20, 10, 61, 33));
}

TEST_F(FileCommandsTest, MainPanelOwnsTheClipboardAndCopiesThroughTheFiler) {
  EXPECT_TRUE(W->LabelPanel->OwnsClipboardFile());
  TGLabelShapes* s = AddShape(QRect(10, 20, 60, 30));
  W->LabelPanel->Handle()->AddToSelection(s);
  W->LabelPanel->KeyDown(Qt::Key_C, Qt::ControlModifier);
  const QString clip = W->LabelPanel->ClipboardFile();
  // The clipboard file holds the filer's output, checked by its first five bytes; deleting the
  // window removes the file.
  EXPECT_TRUE(ReadAll(clip).startsWith(QByteArray::fromHex("0154504630")));
  W.reset();
  EXPECT_FALSE(QFile::exists(clip));
}

} // namespace

namespace {

TEST_F(FileCommandsTest, CancellingTheSaveAfterYesKeepsTheDesign) {
  AddShape(QRect(10, 20, 60, 30));
  ASSERT_TRUE(W->FileName.isEmpty());
  Script.Answers = {true};             // "Save changes?" Yes
  // std::nullopt answers the save dialog as if it were cancelled.
  Script.FileAnswers = {std::nullopt}; // ... then the save dialog is cancelled
  W->Open1Click();
  EXPECT_EQ(Script.FileRequests.size(), 1u) << "only the save dialog; no open dialog follows";
  EXPECT_EQ(W->LabelPanel->LabelObjects().size(), 1);
  EXPECT_TRUE(W->ChangesMade);
}

} // namespace

namespace {

// A file's layout can hold any numbers: opening it must neither crash nor
// build a panel no screen could show.
TEST_F(FileCommandsTest, AbsurdLayoutInAFileOpensSafely) {
  struct TCase {
    double Height, Width;
  } cases[] = {{1e6, 1e6}, {-5, -5}, {std::nan(""), 2.0}, {1e300, 1e-300}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Height);
    TLabelLayout layout = DefaultLabelLayout();
    layout.LabelHeight = c.Height;
    layout.LabelWidth = c.Width;
    layout.Across = INT_MAX;
    layout.Down = INT_MIN;
    const QString name = File("absurd.qx");
    {
      TGTagoraPanel32 empty;
      TGLabelObjectFiler().WriteLabelFile(&empty, name, layout);
    }
    W->OpenLabelFile(name);
    // grab makes the panel paint, so drawing with the absurd layout is tested too.
    W->LabelPanel->grab(); // paints
    EXPECT_GE(W->LabelPanel->width(), 1);
    EXPECT_GE(W->LabelPanel->height(), 1);
    // 100 inches at 96 pixels per inch.
    EXPECT_LE(W->LabelPanel->width(), 100 * 96);
    EXPECT_LE(W->LabelPanel->height(), 100 * 96);
  }
}

} // namespace

namespace {

// Start-up reopens the newest recent file and keeps the list as it was, in
// its order, in memory and in the preferences file.
TEST_F(FileCommandsTest, StartUpReopensTheNewestAndKeepsTheRecentList) {
  for (const int count : {2, 3}) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
      names << File(QStringLiteral("recent%1-%2.qx").arg(count).arg(i));
      ASSERT_TRUE(W->SaveLabelFile(names.last()));
    }
    {
      TIniFile ini(PreferencesFileName());
      // Every slot is written, with empty names after the last file, so no entry is left over from
      // the previous pass.
      for (int i = 0; i < TRecentFiles::MaxFiles; ++i)
        ini.WriteString("MRU", QStringLiteral("F%1").arg(i), names.value(i));
    }
    // A second window, started from the preferences as at program start.
    TQXMainScreen started;
    started.FormActivate();
    EXPECT_EQ(started.FileName, names.first()) << count;
    EXPECT_EQ(started.RecentFiles->Files().join('|').toStdString(), names.join('|').toStdString());
    const TIniFile ini(PreferencesFileName());
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(ini.ReadString("MRU", QStringLiteral("F%1").arg(i), "").toStdString(),
                names[i].toStdString());
  }
}

} // namespace
