#pragma once

// The SuperText's "Load Texture Image" browser: folders and picture files,
// the chosen file shown as the texture of a sample SuperText.

#include "objects/graphic/Surface.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class TGSuperText;

class TSuperTextBrushImageBrowser : public QDialog {
  Q_OBJECT
public:
  explicit TSuperTextBrushImageBrowser(QWidget* parent = nullptr);
  ~TSuperTextBrushImageBrowser() override;

  // The file patterns of the file list.
  static QStringList FileMask();
  // Where the browser starts without a last texture: the program folder's
  // "bmbrush" or "Textures" folder, else the program folder itself.
  static QString TextureFolder();

  // Starts in the folder of this file and selects it, when it exists.
  void SetLastBitmapFileNameandPath(const QString& path);
  // The folder shown; its subfolders and picture files are listed.
  QString Folder() const { return FFolder; }
  void SetFolder(const QString& folder);
  // Loads a file as the sample's texture (what choosing it in the list does).
  void LoadFile(const QString& path);
  // The texture loaded and the full path of its file.
  const TSurfaceBitmap& Texture() const;
  QString FileName() const { return FFileName; }

  QComboBox* DriveCombo = nullptr;
  QLabel* FolderLabel = nullptr;
  QListWidget* DirectoryList = nullptr;
  QListWidget* FileList = nullptr;
  QScrollArea* SampleBox = nullptr;
  TGSuperText* SuperTextExample = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* Cancelbutton = nullptr;
  QPushButton* Helpbutton = nullptr;

private:
  QString FFolder;
  QString FFileName;
  QString FSavedCurrent; // the current directory before the browser opened
  bool Filling = false;
};

// A texture from a picture file, by the file's extension: a bitmap file
// keeps its bytes; an empty texture when the file cannot be read.
TSurfaceBitmap LoadTexturePicture(const QString& path);
