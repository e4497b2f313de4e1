/*
 * Loads texture pictures for a SuperShape and runs the texture browser dialog. LoadTextureFile
 * picks how to load a file from its extension. The browser lists a folder's subfolders and
 * matching files, and each change of the selected file loads that file into the example shape
 * through LoadTextureFile. Run copies the edited dialog's preview into the example and opens on
 * the remembered file or the program's bmbrush folder. On "Ok" it hands the example's image and
 * the file name back to the dialog, then restores the process's current folder.
 */
#include "objects/graphic/Gbimageb.h"

#include "objects/DialogParts.h"
#include "objects/graphic/Gsshape.h"
#include "objects/graphic/Gssprop.h"
#include "objects/graphic/Imager.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

// A picture through the program's picture loader, drawn on a bitmap of its size.
QImage LoadPicture(const QString& fileName) {
  // Returns a null QImage when the loader holds an empty picture, and LoadTextureFile treats that
  // as a failed load.
  TSmartImage loader;
  loader.LoadFromFile(fileName);
  return loader.Picture().IsEmpty() ? QImage() : loader.Picture().ToBitmap();
}

} // namespace

const char* const TGBrushImageBrowser::FileMask = TextureFileMask;

bool LoadTextureFile(const QString& fileName, TSurfaceBitmap& bitmap) {
  // Cleared first, so every failing path below leaves the bitmap empty.
  bitmap.Clear();
  // The suffix is upper-cased with a leading dot, so "wood.bmp" and "WOOD.Bmp" both give ".BMP".
  const QString ext = QLatin1Char('.') + QFileInfo(fileName).suffix().toUpper();
  if (ext == QLatin1String(".BMP")) {
    QFile file(fileName);
    // Bitmap files go to the surface bitmap as raw bytes, without the picture loader; false when
    // the file cannot be opened or LoadBmp rejects the bytes.
    return file.open(QIODevice::ReadOnly) && bitmap.LoadBmp(file.readAll());
  }
  const QImage picture = LoadPicture(fileName);
  if (picture.isNull()) return false;
  if (ext == QLatin1String(".ICO")) {
    // The icon drawn at (0, 0) on a bitmap of its size.
    QImage canvas(picture.size(), QImage::Format_RGB32);
    // RGB32 has no alpha, so transparent parts of the icon show this white fill.
    canvas.fill(Qt::white);
    QPainter(&canvas).drawImage(0, 0, picture);
    bitmap.SetImage(canvas);
  } else {
    bitmap.SetImage(picture);
  }
  return true;
}

TGBrushImageBrowser::TGBrushImageBrowser(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GBrushImageBrowser"));
  setWindowTitle(QStringLiteral("Load Texture Image"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  DriveCombo = new QComboBox;
  DriveCombo->setObjectName(QStringLiteral("DriveCombo"));
  // Only valid, ready volumes are listed, by root path; activating one passes that text to
  // SetDirectory.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) DriveCombo->addItem(volume.rootPath());
  DirectoryLabel = new QLabel;
  DirectoryLabel->setObjectName(QStringLiteral("DirectoryLabel"));
  DirectoryList = new QListWidget;
  DirectoryList->setObjectName(QStringLiteral("DirectoryList"));
  FileList = new QListWidget;
  FileList->setObjectName(QStringLiteral("FileList"));

  QWidget* host = nullptr;
  auto* previewBox = CreatePreviewBox("PreviewBox", {220, 200}, host);
  FillWhite(previewBox->viewport());
  Example = new TSuperShape(this);
  HostPreview(*Example, host, "Example", {10, 10});

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("Folders")), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("Files")), 0, 1);
  lists->addWidget(DirectoryLabel, 1, 0, 1, 2);
  lists->addWidget(DirectoryList, 2, 0);
  lists->addWidget(FileList, 2, 1);
  lists->addWidget(DriveCombo, 3, 0);
  lists->addWidget(previewBox, 0, 2, 4, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(CreateOkCancelHelpRow(*this, OKButton, Cancelbutton, Helpbutton,
                                          HelpTopic::TextureBrowser, TMouseHelp::Without));

  // A change of file selection loads the texture; SetDirectory blocks this signal while it refills
  // the list.
  connect(FileList, &QListWidget::currentRowChanged, this, &TGBrushImageBrowser::FileListChange);
  connect(DirectoryList, &QListWidget::itemActivated, this,
          &TGBrushImageBrowser::DirectoryListDoubleClick);
  connect(DriveCombo, &QComboBox::activated, this,
          [this](int i) { SetDirectory(DriveCombo->itemText(i)); });
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  CenterForm(this);
}

void TGBrushImageBrowser::SetDirectory(const QString& folder) {
  QDir dir(folder);
  FDirectory = dir.absolutePath();
  DirectoryLabel->setText(QDir::toNativeSeparators(FDirectory));
  // Blocks FileListChange while the lists are refilled and the selection is cleared, so nothing
  // loads until a file is picked.
  const QSignalBlocker quiet(FileList);
  ListFolder(dir, DirectoryList, FileList, QString::fromLatin1(FileMask).split(QLatin1Char(';')),
             QDir::Files | QDir::Readable);
  FileList->setCurrentRow(-1);
}

void TGBrushImageBrowser::SelectFile(const QString& fileName) {
  const QFileInfo info(fileName);
  // The folder is refilled only when the file lies in a different one.
  if (QDir(FDirectory) != info.absoluteDir()) SetDirectory(info.absolutePath());
  // Matches the bare file name exactly; a file not in the list (for example one outside the mask)
  // leaves the selection unchanged. Selecting here is not blocked, so it loads the texture.
  const QList<QListWidgetItem*> items = FileList->findItems(info.fileName(), Qt::MatchExactly);
  if (!items.isEmpty()) FileList->setCurrentItem(items.front());
}

QString TGBrushImageBrowser::FileName() const {
  const QListWidgetItem* item = FileList->currentItem();
  if (!item || FileList->currentRow() < 0) return {};
  return QDir(FDirectory).filePath(item->text());
}

void TGBrushImageBrowser::DirectoryListDoubleClick() {
  if (const QListWidgetItem* item = DirectoryList->currentItem())
    SetDirectory(QDir(FDirectory).filePath(item->text()));
}

void TGBrushImageBrowser::FileListChange() {
  const QString name = FileName();
  if (name.isEmpty()) return;
  TSurfaceBitmap texture;
  // An error box appears only for failed BMP and WMF files; other failures stay silent. Either way
  // the example then takes the empty texture.
  if (!LoadTextureFile(name, texture)) {
    const QString ext = QFileInfo(name).suffix().toUpper();
    if (ext == QLatin1String("BMP") || ext == QLatin1String("WMF"))
      ShowError(QStringLiteral("Error loading file!"));
  }
  Example->SetImage(texture);
  Example->update();
  // Focus goes back to the file list so the arrow keys keep stepping through files.
  if (FileList->isEnabled() && isVisible()) FileList->setFocus();
}

void TGBrushImageBrowser::Run(TSuperShapeProperties& dialog) {
  const QString currentFolder = QDir::currentPath();
  {
    TGBrushImageBrowser browser(&dialog);
    const QString remembered = dialog.LastBitmapFileNameandPath;
    // The example copies the edited shape first, so a selected texture then replaces only its
    // image.
    browser.Example->CopyFrom(*dialog.Preview);
    FitPreviewHost(browser.Example->parentWidget(), *browser.Example, 10);
    if (!remembered.isEmpty() && QFileInfo::exists(remembered))
      browser.SelectFile(remembered);
    else
      browser.SetDirectory(ProgramFolder() + QStringLiteral("bmbrush/"));
    // On Cancel the dialog's preview, picture and remembered name stay as they were.
    if (ExecuteDialog(browser) == QDialog::Accepted) {
      dialog.Preview->SetImage(browser.Example->Image());
      dialog.LastPicture = browser.Example->Image();
      // Empty when no file was selected, which clears the remembered name.
      dialog.LastBitmapFileNameandPath = browser.FileName();
    }
  }
  QDir::setCurrent(currentFolder);
  dialog.Preview->update();
}
