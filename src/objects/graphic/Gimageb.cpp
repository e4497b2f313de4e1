/*
 * Implements the clip-art browser dialog and its preview widget. The place combo lists home, clip
 * art, the program folder and mounted volumes; choosing a place or activating a folder entry calls
 * SetDirectory. SetDirectory refills the folder and file lists and selects the place that holds
 * the new folder. Selecting a file loads a TPicture by its extension into the preview. The Stretch
 * and AutoSize boxes exclude each other, and FitPreview applies them to how the preview draws and
 * to the scroll area.
 */
#include "objects/graphic/Gimageb.h"

#include "objects/graphic/Imager.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStorageInfo>
#include <QVBoxLayout>

TPicturePreview::TPicturePreview(QWidget* parent) : QWidget(parent) {
  resize(105, 105);
}

void TPicturePreview::SetPicture(const TPicture& value) {
  FPicture = value;
  update();
}

void TPicturePreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Stretch fills the widget; otherwise the picture draws at its own size from the top-left,
  // clipped by the widget.
  const QRectF target = Stretch ? QRectF(rect()) : QRectF(QPointF(0, 0), QSizeF(FPicture.Size()));
  FPicture.Draw(p, target);
}

QString ClipArtFolder() {
  return FindDataFile(QStringLiteral("ClipArt"));
}

TGImageBrowser::TGImageBrowser(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Load Image File "));
  setObjectName(QStringLiteral("GImageBrowser"));

  DriveBox = new QComboBox(this);
  DriveBox->setObjectName(QStringLiteral("DriveBox"));
  FolderLabel = new QLabel(this);
  FolderList = new QListWidget(this);
  FolderList->setObjectName(QStringLiteral("FolderList"));
  FileList = new QListWidget(this);
  FileList->setObjectName(QStringLiteral("FileList"));
  PreviewBox = new QScrollArea(this);
  PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
  PreviewBox->setMinimumSize(220, 220);
  PreviewBox->setBackgroundRole(QPalette::Base);
  // Made without a parent; the scroll area takes ownership in setWidget.
  Preview = new TPicturePreview;
  PreviewBox->setWidget(Preview);
  // Loads every format other than BMP, WMF and ICO.
  SmartImage = new TSmartImage(this);

  OptionsGroup = new QGroupBox(QStringLiteral(" Options "), this);
  StretchBox = new QCheckBox(QStringLiteral("Stretch"), OptionsGroup);
  StretchBox->setToolTip(QStringLiteral("Stretch image to max display size"));
  AutoSizeBox = new QCheckBox(QStringLiteral("AutoSize"), OptionsGroup);
  AutoSizeBox->setToolTip(QStringLiteral("AutoSize TImage"));
  auto* options = new QHBoxLayout(OptionsGroup);
  options->addWidget(StretchBox);
  options->addWidget(AutoSizeBox);

  OkButton = new QPushButton(QStringLiteral("Ok"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  HelpButton = new QPushButton(QStringLiteral("Help"), this);

  auto* lists = new QVBoxLayout;
  lists->addWidget(DriveBox);
  lists->addWidget(FolderLabel);
  lists->addWidget(FolderList, 1);
  lists->addWidget(FileList, 2);
  auto* right = new QVBoxLayout;
  right->addWidget(PreviewBox, 1);
  right->addWidget(OptionsGroup);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addWidget(HelpButton);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(right, 1);
  resize(560, 400);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  ConnectHelpButton(HelpButton, HelpTopic::ClipArt);
  connect(StretchBox, &QCheckBox::clicked, this, &TGImageBrowser::StretchBoxClick);
  connect(AutoSizeBox, &QCheckBox::clicked, this, &TGImageBrowser::AutoSizeBoxClick);
  connect(FileList, &QListWidget::currentRowChanged, this, &TGImageBrowser::FileListChange);
  // The item data holds the bare subfolder name or "..", not the bracketed text shown, so the path
  // resolves against the current folder and ".." goes up one level.
  connect(FolderList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    SetDirectory(QDir(FDirectory).absoluteFilePath(item->data(Qt::UserRole).toString()));
  });
  connect(DriveBox, &QComboBox::activated, this,
          [this](int index) { SetDirectory(DriveBox->itemData(index).toString()); });

  FillPlaces();
  // The program's clip art first, when it is there; else the current folder.
  const QString clipArt = ClipArtFolder();
  // The clip-art folder is used only if it exists as a folder.
  SetDirectory(QFileInfo(clipArt).isDir() ? clipArt : QDir::currentPath());
  FitPreview();
  CenterForm(this);
  SetDefaultCursor();
}

TGImageBrowser::~TGImageBrowser() = default;

void TGImageBrowser::FillPlaces() {
  const auto add = [this](const QString& name, const QString& path) {
    // Missing paths and paths already listed are skipped, so when the program folder is also the
    // clip-art folder only the first name, "Clip art", stays.
    if (path.isEmpty() || !QFileInfo(path).isDir()) return;
    const QString clean = QDir::cleanPath(path);
    if (DriveBox->findData(clean) >= 0) return;
    DriveBox->addItem(name + QStringLiteral("  (") + clean + QStringLiteral(")"), clean);
  };
  add(QStringLiteral("Home"), QDir::homePath());
  add(QStringLiteral("Clip art"), ClipArtFolder());
  add(QStringLiteral("Program"), ProgramFolder());
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    // Pseudo file systems hold no pictures.
    if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
        root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run")) ||
        root.startsWith(QLatin1String("/snap")))
      continue;
    add(volume.displayName(), root);
  }
}

void TGImageBrowser::SetDirectory(const QString& folder) {
  const QDir dir(folder);
  // A folder that does not exist leaves the lists and the current folder unchanged.
  if (!dir.exists()) return;
  FDirectory = dir.absolutePath();
  FolderLabel->setText(QDir::toNativeSeparators(FDirectory));
  FolderList->clear();
  // A root folder gets no "[..]" entry.
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem(QStringLiteral("[..]"), FolderList);
    up->setData(Qt::UserRole, QStringLiteral(".."));
  }
  for (const QString& sub :
       dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(QStringLiteral("[") + sub + QStringLiteral("]"), FolderList);
    item->setData(Qt::UserRole, sub);
  }
  // ClipArtFileMask holds patterns separated by semicolons.
  const QStringList masks = QString::fromLatin1(ClipArtFileMask).split(QLatin1Char(';'));
  // Signals are blocked so clearing and refilling the list does not run FileListChange; the
  // preview keeps its last picture.
  FileList->blockSignals(true);
  FileList->clear();
  FileList->addItems(dir.entryList(masks, QDir::Files, QDir::Name | QDir::IgnoreCase));
  FileList->setCurrentRow(-1);
  FileList->blockSignals(false);
  // The place the folder lies in: the one with the longest path that holds it.
  int place = -1;
  qsizetype longest = -1;
  for (int i = 0; i < DriveBox->count(); ++i) {
    const QString path = DriveBox->itemData(i).toString();
    // A slash is added so "/home/u" does not claim "/home/user2"; "/" stays as it is. E.g. for
    // "/home/u/pics" both "/" and "/home/u" hold it, and the longer "/home/u" is chosen.
    const QString below = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    if ((FDirectory == path || FDirectory.startsWith(below)) && path.size() > longest) {
      place = i;
      longest = path.size();
    }
  }
  // When no place holds the folder the combo keeps its current entry.
  if (place >= 0) DriveBox->setCurrentIndex(place);
}

QString TGImageBrowser::FileName() const {
  const QListWidgetItem* item = FileList->currentItem();
  if (!item || FileList->currentRow() < 0) return {};
  return QDir(FDirectory).absoluteFilePath(item->text());
}

bool TGImageBrowser::SelectFile(const QString& name) {
  // MatchFixedString compares the whole name case-insensitively; selecting the item runs
  // FileListChange through the unblocked signal.
  const QList<QListWidgetItem*> found = FileList->findItems(name, Qt::MatchFixedString);
  if (found.isEmpty()) return false;
  FileList->setCurrentItem(found.first());
  return true;
}

const TPicture& TGImageBrowser::PreviewPicture() const {
  return Preview->Picture();
}

void TGImageBrowser::FileListChange() {
  const QString file = FileName();
  if (file.isEmpty()) return;
  const QString ext = QFileInfo(file).suffix().toUpper();
  TPicture picture;
  if (ext == QLatin1String("BMP") || ext == QLatin1String("WMF")) {
    picture = LoadPictureFile(file);
    // Only BMP and WMF loads report an empty result as an error.
    if (picture.IsEmpty()) ShowError(QStringLiteral("Error loading file!"));
  } else if (ext == QLatin1String("ICO")) {
    // The icon, drawn on a bitmap of its size.
    picture = TPicture::FromImage(LoadPictureFile(file).ToBitmap());
  } else {
    SmartImage->LoadFromFile(file);
    picture = SmartImage->Picture();
  }
  Preview->SetPicture(picture);
  // Run after the new picture is set so AutoSize takes its size.
  FitPreview();
}

bool TGImageBrowser::StretchChecked() const {
  return StretchBox->isChecked();
}

bool TGImageBrowser::AutoSizeChecked() const {
  return AutoSizeBox->isChecked();
}

void TGImageBrowser::SetStretchChecked(bool value) {
  StretchBox->setChecked(value);
  // setChecked does not emit clicked, so the handler is called directly to apply the exclusion and
  // refit. When LoadImageClick passes both flags set, the later AutoSize call wins and clears
  // Stretch.
  StretchBoxClick();
}

void TGImageBrowser::SetAutoSizeChecked(bool value) {
  AutoSizeBox->setChecked(value);
  AutoSizeBoxClick();
}

void TGImageBrowser::StretchBoxClick() {
  // Checking one box clears the other; both may still be unchecked.
  if (StretchBox->isChecked()) AutoSizeBox->setChecked(false);
  FitPreview();
}

void TGImageBrowser::AutoSizeBoxClick() {
  if (AutoSizeBox->isChecked()) StretchBox->setChecked(false);
  FitPreview();
}

void TGImageBrowser::FitPreview() {
  Preview->Stretch = StretchBox->isChecked();
  const bool autoSize = AutoSizeBox->isChecked();
  // Without AutoSize the scroll area sizes the preview to its viewport; with it the preview takes
  // the picture's size (105x105 when it has none) and scrolls when larger.
  PreviewBox->setWidgetResizable(!autoSize);
  if (autoSize) {
    const QSize size = Preview->Picture().Size();
    Preview->resize(size.isEmpty() ? QSize(105, 105) : size);
  }
  Preview->update();
}
