#pragma once

// The clip-art browser "Load Image File ": places, folders and picture files with a preview.

#include "document/Picture.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class TSmartImage;

// The preview picture of a browser: stretched over its size or drawn at the
// picture's own size.
class TPicturePreview : public QWidget {
  Q_OBJECT
public:
  explicit TPicturePreview(QWidget* parent = nullptr);
  const TPicture& Picture() const { return FPicture; }
  void SetPicture(const TPicture& value);
  bool Stretch = false;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TPicture FPicture;
};

// The folder the program's clip art is in.
QString ClipArtFolder();

// Chooses a picture file: a box of places (home, the program's clip art,
// mounted volumes), the folders and the picture files of the current
// folder, a preview, and the "Stretch" and "AutoSize" options.
class TGImageBrowser : public QDialog {
  Q_OBJECT
public:
  explicit TGImageBrowser(QWidget* parent = nullptr);
  ~TGImageBrowser() override;

  QComboBox* DriveBox = nullptr;
  QLabel* FolderLabel = nullptr;
  QListWidget* FolderList = nullptr;
  QListWidget* FileList = nullptr;
  QScrollArea* PreviewBox = nullptr;
  TPicturePreview* Preview = nullptr;
  QGroupBox* OptionsGroup = nullptr;
  QCheckBox* StretchBox = nullptr;
  QCheckBox* AutoSizeBox = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;
  TSmartImage* SmartImage = nullptr;

  // The folder shown; the folder and file lists follow it.
  QString Directory() const { return FDirectory; }
  void SetDirectory(const QString& folder);
  // The file list's current file with its folder; empty when none is chosen.
  QString FileName() const;
  // Selects a file of the current folder by name (as a click would).
  bool SelectFile(const QString& name);
  const TPicture& PreviewPicture() const;

  bool StretchChecked() const;
  bool AutoSizeChecked() const;
  // Set a box and run its click handling.
  void SetStretchChecked(bool value);
  void SetAutoSizeChecked(bool value);

  void FileListChange();
  void StretchBoxClick();
  void AutoSizeBoxClick();

private:
  void FillPlaces();
  void FitPreview();

  QString FDirectory;
};
