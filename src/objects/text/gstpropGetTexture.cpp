/*
 * Runs a folder browser for texture pictures. It has a drive combo, a folder list and a file list
 * filtered by TextureFileMask, beside a small SuperText example drawn with the texture surface.
 * Choosing a file loads it through LoadTexturePicture straight into the example, and Texture
 * returns the example's bitmap, so the caller gets what the user saw. The Filling flag is set
 * while code refills or selects in the file list, so only the user's choices load files. The
 * destructor restores the current directory saved at construction.
 */
#include "objects/text/gstpropGetTexture.h"

#include "document/Picture.h"
#include "objects/DialogParts.h"
#include "objects/graphic/Imager.h"
#include "objects/text/gsstext.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QStringList TSuperTextBrushImageBrowser::FileMask() {
  // The mask is a single string of semicolon-separated patterns, split into the list the folder
  // listing filters with.
  return QString::fromLatin1(TextureFileMask).split(QLatin1Char(';'));
}

TSurfaceBitmap LoadTexturePicture(const QString& path) {
  TSurfaceBitmap texture;
  const QString ext = QFileInfo(path).suffix().toUpper();
  // BMP files skip the picture loader and go as raw bytes to LoadBmp; a file that cannot be opened
  // gives an empty texture.
  if (ext == QLatin1String("BMP")) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) texture.LoadBmp(file.readAll());
    return texture;
  }
  TSmartImage loader;
  loader.LoadFromFile(path);
  const TPicture& picture = loader.Picture();
  // An empty picture, or one with zero width or height, gives an empty texture, which LoadFile
  // tests with Empty.
  if (picture.IsEmpty() || picture.Width() < 1 || picture.Height() < 1) return texture;
  if (ext == QLatin1String("ICO")) {
    texture.SetImage(picture.ToBitmap());
    return texture;
  }
  // Any other picture is drawn at (0, 0) onto a new bitmap of its size.
  QImage bitmap(picture.Size(), QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  QPainter p(&bitmap);
  picture.Draw(p, QRectF(0, 0, picture.Width(), picture.Height()));
  // The painter is ended before the bitmap is handed on, so all of the drawing has reached it.
  p.end();
  texture.SetImage(bitmap);
  return texture;
}

QString TSuperTextBrushImageBrowser::TextureFolder() {
  // The first of these data folders that exists is returned, absolute and with a trailing slash;
  // if neither exists, the program folder is used.
  for (const char* name : {"bmbrush", "Textures"}) {
    const QString folder = FindDataFile(QString::fromLatin1(name));
    if (QFileInfo(folder).isDir()) return QDir(folder).absolutePath() + QLatin1Char('/');
  }
  return ProgramFolder();
}

TSuperTextBrushImageBrowser::TSuperTextBrushImageBrowser(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SuperTextBrushImageBrowser"));
  setWindowTitle(QStringLiteral("Load Texture Image"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Saved so the destructor can restore the process's current directory after browsing.
  FSavedCurrent = QDir::currentPath();

  DriveCombo = new QComboBox;
  DriveCombo->setObjectName(QStringLiteral("DriveCombo"));
  for (const QFileInfo& drive : QDir::drives())
    DriveCombo->addItem(drive.absolutePath());
  FolderLabel = new QLabel;
  FolderLabel->setObjectName(QStringLiteral("FolderLabel"));
  FolderLabel->setWordWrap(true);
  DirectoryList = new QListWidget;
  DirectoryList->setObjectName(QStringLiteral("DirectoryList"));
  FileList = new QListWidget;
  FileList->setObjectName(QStringLiteral("FileList"));
  FileList->setToolTip(QString::fromLatin1(TextureFileMask));

  QWidget* host = nullptr;
  SampleBox = CreatePreviewBox("SampleBox", {180, 110}, host);
  SampleBox->setWidgetResizable(true);
  SuperTextExample = new TGSuperText(this);
  HostPreview(*SuperTextExample, host, "SuperTextExample", {0, 0});
  // The example has a fixed size and uses the texture surface, so a loaded picture shows through
  // the letters.
  SuperTextExample->SetBounds(0, 0, 142, 73);
  SuperTextExample->SetSurfaceType(TSurfaceType::stBrushImage);

  auto* folders = new QVBoxLayout;
  folders->addWidget(DriveCombo);
  folders->addWidget(FolderLabel);
  folders->addWidget(DirectoryList, 1);
  auto* lists = new QHBoxLayout;
  lists->addLayout(folders, 1);
  lists->addWidget(FileList, 1);
  lists->addWidget(SampleBox, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(CreateOkCancelHelpRow(*this, OKButton, Cancelbutton, Helpbutton,
                                          HelpTopic::TextureBrowser, TMouseHelp::Without));
  resize(620, 320);

  connect(DriveCombo, &QComboBox::textActivated, this,
          [this](const QString& drive) { SetFolder(drive); });
  connect(DirectoryList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    SetFolder(QDir(FFolder).absoluteFilePath(item->text()));
  });
  connect(FileList, &QListWidget::currentTextChanged, this, [this](const QString& name) {
    // Refills and code-driven selections run under Filling and are ignored here, as is the empty
    // name sent when the list is cleared.
    if (Filling || name.isEmpty()) return;
    LoadFile(QDir(FFolder).absoluteFilePath(name));
    FileList->setFocus();
  });
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  SetFolder(TextureFolder());
  CenterForm(this);
}

TSuperTextBrushImageBrowser::~TSuperTextBrushImageBrowser() {
  QDir::setCurrent(FSavedCurrent);
}

void TSuperTextBrushImageBrowser::SetFolder(const QString& folder) {
  QDir dir(folder);
  // A folder that does not exist leaves the current folder and listing unchanged.
  if (!dir.exists()) return;
  FFolder = dir.absolutePath();
  FolderLabel->setText(QDir::toNativeSeparators(FFolder));
  Filling = true;
  ListFolder(dir, DirectoryList, FileList, FileMask(), QDir::Files);
  Filling = false;
}

void TSuperTextBrushImageBrowser::SetLastBitmapFileNameandPath(const QString& path) {
  const QFileInfo file(path);
  // With no usable saved path, the browser stays in the texture folder the constructor opened.
  if (path.isEmpty() || !file.isFile()) return;
  SetFolder(file.absolutePath());
  const QList<QListWidgetItem*> found = FileList->findItems(file.fileName(), Qt::MatchExactly);
  if (!found.isEmpty()) {
    // The saved file is selected under Filling, so it is highlighted but not loaded into the
    // example.
    Filling = true;
    FileList->setCurrentItem(found.first());
    Filling = false;
  }
}

void TSuperTextBrushImageBrowser::LoadFile(const QString& path) {
  const TSurfaceBitmap texture = LoadTexturePicture(path);
  // The example takes the result even when it is empty, so a failed file clears any texture shown
  // before.
  SuperTextExample->SetImageBitmap(texture);
  if (texture.Empty()) {
    FFileName.clear();
    const QString ext = QFileInfo(path).suffix().toUpper();
    // Only BMP and WMF failures show a message; other failed formats just leave the example
    // without a texture.
    if (ext == QLatin1String("BMP") || ext == QLatin1String("WMF"))
      ShowInformation(QStringLiteral("Error loading file!"));
  } else {
    // A path is recorded only after a successful load; a failed load clears it instead.
    FFileName = QFileInfo(path).absoluteFilePath();
  }
  SuperTextExample->update();
}

const TSurfaceBitmap& TSuperTextBrushImageBrowser::Texture() const {
  // Returns the example's bitmap, which matches what the dialog showed when OK was pressed.
  return SuperTextExample->ImageBitmap();
}
