// The main window's file commands: open, save, save as, delete, cancel and the
// recent files, with the label file reading and writing behind them.
#include "app/Main.h"

#include "app/RecentFiles.h"
#include "design/GHandle.h"
#include "design/UndoHistory.h"
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <exception>

// Returns true when the caller may go on: nothing was changed, the user declined to save, or the
// save succeeded. It returns false only when a wanted save was cancelled or failed.
bool TQXMainScreen::CheckSaveNeeded() {
  if (!ChangesMade || !AskQuestion(QStringLiteral("Save changes?"), QStringLiteral("Save")))
    return true;
  // A design the user wanted saved is never dropped unsaved: a cancelled or
  // failed save stops the command that asked.
  if (FileName.isEmpty()) {
    if (!SaveAs()) return false;
  } else {
    if (!SaveLabelFile(FileName)) return false;
    // The flag is reset directly here, while SaveAs resets it itself through SetChangesMade.
    ChangesMade = false;
  }
  return true;
}

void TQXMainScreen::OpenLabelFile(QString name) {
  // Initializing stops the panel's change events from marking the design changed while it is
  // cleared, read and rezoomed.
  Initializing = true;
  LabelPanel->ClearAll();
  // The file is read with the panel at zoom 1; zoomOne remembers the zoom in force, which is put
  // back below only when it was not 1.
  TGBasePanel::TAtZoomOne zoomOne(LabelPanel);
  TGHandle* handle = LabelPanel->Handle();
  handle->move(LabelPanel->width() + 1, handle->y());
  // A file that does not read completely is not opened: keeping part of it
  // as the current document would let the next save destroy the rest.
  QString readError;
  try {
    LabelPanel->ClearAll();
    // The file is read into a copy of the layout record, so a read that throws leaves LabelLayout
    // as it was.
    TLabelLayout record = LabelLayout.Record();
    TGLabelObjectFiler().ReadLabelFile(this, LabelPanel, record, name);
    LabelLayout.Assign(record);
    SetLabelSizeFromInches(LabelLayout.LabelShape, LabelLayout.LabelHeight, LabelLayout.LabelWidth);
    LabelPanel->HookAllObjects();
  } catch (const EQXError& e) {
    readError = e.Text();
  } catch (const std::exception& e) {
    readError = QString::fromLocal8Bit(e.what());
  }
  // Only a complete read names the document and moves it to the top of the recent list.
  if (readError.isEmpty()) {
    FileName = name;
    RecentFiles->Add(name);
    try {
      TIniFile ini(PreferencesFileName());
      RecentFiles->Save(ini);
    } catch (const std::exception&) {
      // Preferences that cannot be written do not keep the file from opening.
    }
  } else {
    // After a failed read the window holds an empty design with the default layout and no name, so
    // the Save command only beeps until Save As is used.
    LabelPanel->ClearAll();
    LoadDefaultTemplateValues();
    SetLabelSizeFromInches(LabelLayout.LabelShape, LabelLayout.LabelHeight, LabelLayout.LabelWidth);
    FileName.clear();
    ShowInformation(QStringLiteral("Unable to open ") + name +
                    QStringLiteral(". Possibly corrupted, posibly not a Tagora file\r") +
                    readError);
  }
  // Whether or not the file opened, the design now counts as unchanged.
  SetChangesMade(false);
  QApplication::processEvents();
  Initializing = false;
  SetButtons();
  if (zoomOne.Zoom() != 1.0f) {
    Initializing = true;
    zoomOne.Restore();
    FitPanelHolder();
    Initializing = false;
  }
  LabelPanel->update();
  SetTemplateCaption();
  SetArtButton();
  ShowArt->setChecked(ShowArt->isEnabled());
  DoDrawArt();
  // The history starts afresh, so undo cannot reach the design that was shown before.
  History->Clear(true);
}

// Returns true when the file was written; objects outside the label are dropped and the file is
// written with the panel at zoom 1, and the zoom comes back when zoomOne leaves its block.
bool TQXMainScreen::SaveLabelFile(const QString& name) {
  LabelPanel->Handle()->ClearSelection();
  QString error;
  {
    TGBasePanel::TAtZoomOne zoomOne(LabelPanel);
    LabelPanel->DeleteObjectsOutside();
    try {
      TGLabelObjectFiler().WriteLabelFile(LabelPanel, name, LabelLayout.Record());
    } catch (const EQXError& e) {
      error = e.Text();
    } catch (const std::exception& e) {
      error = QString::fromLocal8Bit(e.what());
    }
  }
  QApplication::processEvents();
  // The previous file stays as it was; the design stays unsaved.
  if (!error.isEmpty())
    ShowInformation(QStringLiteral("Unable to save ") + name + QStringLiteral("\r") + error);
  else
    History->MarkSaved();
  return error.isEmpty();
}

// Returns the first free name from QX0001.QX to QX9999.QX: n = 10001 gives "10001", whose right
// four characters are "0001". When every name is taken, the last one tried, QX9999.QX, is
// returned.
QString TQXMainScreen::SuggestSaveAsName(const QString& folder) {
  const QDir dir(folder);
  QString name;
  for (int n = 10001; n <= 19999; ++n) {
    name = QStringLiteral("QX") + QString::number(n).right(4) + QStringLiteral(".QX");
    if (!dir.exists(name)) return name;
  }
  return name;
}

void TQXMainScreen::Open1Click() {
  if (!CheckSaveNeeded()) return;
  TFileDialogOptions options;
  options.Title = QStringLiteral("Open Label File");
  options.InitialFolder = Settings().FileOpenLastPath;
  options.Filter = QStringLiteral("Tagora File|*.qx");
  options.MustExist = true;
  const auto name = Dialogs().OpenFile(options);
  if (!name) return;
  Settings().FileOpenLastPath = QFileInfo(*name).absolutePath() + QLatin1Char('/');
  // The extension is compared upper-cased, so .qx, .Qx and .QX all pass.
  if (QFileInfo(*name).suffix().toUpper() != QLatin1String("QX")) {
    ShowInformation(QStringLiteral("Must be a QX (Tagora) file"));
    return;
  }
  OpenLabelFile(*name);
}

void TQXMainScreen::Delete1Click() {
  TFileDialogOptions options;
  options.Title = QStringLiteral("Delete Label File");
  options.InitialFolder = DefaultDocumentFolder();
  options.Filter = QStringLiteral("Tagora File|*.qx");
  options.MustExist = true;
  const auto name = Dialogs().OpenFile(options);
  if (!name) return;
  if (QFileInfo(*name).suffix().toUpper() != QLatin1String("QX") ||
      !name->contains(QLatin1Char('.'))) {
    ShowInformation(QStringLiteral("Must be a QX (Tagora) file"));
    return;
  }
  // The file is removed only after the user confirms, and a failing removal is reported.
  if (AskQuestion(QStringLiteral("Delete ") + *name + QLatin1Char('?'),
                  QStringLiteral("CONFIRM")) &&
      !QFile::remove(*name))
    ShowInformation(QStringLiteral("Unable to delete ") + *name);
}

void TQXMainScreen::mnuSaveClick() {
  // Objects outside the label are dropped even when there is no name to save under.
  LabelPanel->DeleteObjectsOutside();
  History->NoteObjectsOutsideDropped();
  if (FileName.isEmpty()) {
    QApplication::beep();
    return;
  }
  if (SaveLabelFile(FileName)) SetChangesMade(false);
}

void TQXMainScreen::mnuSaveAsClick() {
  SaveAs();
}

bool TQXMainScreen::SaveAs() {
  LabelPanel->DeleteObjectsOutside();
  History->NoteObjectsOutsideDropped();
  TFileDialogOptions options;
  options.InitialFolder = Settings().FileSaveLastPath;
  options.Filter = QStringLiteral("QX File|*.QX");
  options.DefaultExt = QStringLiteral("QX");
  options.OverwritePrompt = true;
  // A new design is offered a free suggested name in the default folder, and a named one is
  // offered its current file name.
  options.FileName = FileName.isEmpty() ? SuggestSaveAsName(DefaultDocumentFolder())
                                        : QFileInfo(FileName).fileName();
  bool saved = false;
  if (const auto name = Dialogs().SaveFile(options)) {
    Settings().FileSaveLastPath = QFileInfo(*name).absolutePath() + QLatin1Char('/');
    if (SaveLabelFile(*name)) {
      saved = true;
      FileName = *name;
      // This is called after FileName takes the new name, so the merge source is remembered under
      // that name.
      CarryMergeSource();
      SetChangesMade(false);
      RecentFiles->Add(FileName);
      try {
        TIniFile ini(PreferencesFileName());
        RecentFiles->Save(ini);
      } catch (const std::exception&) {
        // The file is saved; only the recent-file list is not.
      }
    }
  }
  SetButtons();
  return saved;
}

void TQXMainScreen::SaveButtonClick() {
  if (FileName.isEmpty())
    mnuSaveAsClick();
  else
    mnuSaveClick();
}

void TQXMainScreen::CancelButtonClick() {
  if (!AskQuestion(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL"))) return;
  LabelPanel->ClearAll();
  // The file is read again from disk, while a design never saved is only cleared.
  if (!FileName.isEmpty()) OpenLabelFile(FileName);
  SetChangesMade(false);
  LabelPanel->update();
  History->Clear(true);
}

void TQXMainScreen::RecentFileClick(const QString& name) {
  if (!CheckSaveNeeded()) return;
  // A file that is gone since it was listed is reported rather than opened.
  if (QFileInfo::exists(name))
    OpenLabelFile(name);
  else
    ShowInformation(name + QStringLiteral(" no longer exists"));
}
