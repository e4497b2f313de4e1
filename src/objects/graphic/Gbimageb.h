#pragma once

// The "Load Texture Image" browser: folders and picture files, with the chosen texture shown on
// the SuperShape being edited.

#include "objects/graphic/Surface.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TSuperShape;
class TSuperShapeProperties;

// Loads a texture picture by its upper-cased extension: ".BMP" as a bitmap file, ".ICO" as an
// icon drawn on a bitmap of its size, anything else through the picture loader. False (and an
// empty bitmap) when the file does not load.
bool LoadTextureFile(const QString& fileName, TSurfaceBitmap& bitmap);

class TGBrushImageBrowser : public QDialog {
  Q_OBJECT
public:
  explicit TGBrushImageBrowser(QWidget* parent = nullptr);

  // The whole browse: opens on the dialog's remembered file (or the program's "bmbrush"
  // folder), shows the dialog's preview, and on "Ok" gives the chosen texture and file name to
  // the dialog. The process's current folder is left as it was.
  static void Run(TSuperShapeProperties& dialog);

  // The file list's pattern.
  static const char* const FileMask;

  // Shows a folder's subfolders and picture files.
  void SetDirectory(const QString& folder);
  QString Directory() const { return FDirectory; }
  // Selects a file (its folder becomes the current one); the example takes its texture.
  void SelectFile(const QString& fileName);
  // The full name of the selected file, or empty.
  QString FileName() const;

  // Control handlers.
  void FileListChange();
  void DirectoryListDoubleClick();

  QComboBox* DriveCombo = nullptr;
  QLabel* DirectoryLabel = nullptr;
  QListWidget* DirectoryList = nullptr;
  QListWidget* FileList = nullptr;
  TSuperShape* Example = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* Cancelbutton = nullptr;
  QPushButton* Helpbutton = nullptr;

private:
  QString FDirectory;
};
