/*
 * Implements the image object: it holds a TPicture, publishes its settings for the document
 * stream, and draws it on screen and prints it. Setters lead into PictureChanged, which rechecks
 * the bounds (AutoSize fits them to the picture times the scale) and decides whether the widget
 * paints opaquely. Mirroring applies only to bitmaps, through a cached copy that the setters
 * invalidate. The object menu toggles border, stretch, autosize, flip and reverse through the
 * setters. "Load Image From Disk" takes the picture and the sizing flags from the clip-art
 * browser.
 */
#include "objects/graphic/Gimage.h"

#include "report/BaseReport.h"

#include "document/Published.h"
#include "objects/graphic/Gimageb.h"
#include "platform/Dialogs.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"

#include <QDir>
#include <QPainter>

namespace {
// The stream's Picture block is the picture's own data; the stored test below skips pictures whose
// data is empty.
QByteArray PictureBlock(const TGImage& o) {
  return o.Picture().PictureData();
}
} // namespace

TGImage::TGImage(QObject* owner) : TGGraphicControl(owner) {
  resize(105, 105);
}

TGImage::~TGImage() = default;

const TPublishedClass& TGImage::StaticClass() {
  using T = TGImage;
  // Built once on first use; the defaults given for AutoSize (false) and Stretch (true) match the
  // member initialisers.
  static const TPublishedClass C =
      TClassBuilder<T>("TGImage", &TGGraphicControl::StaticClass())
          .Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize)
          .Default(false)
          .Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle)
          .Data(
              "Picture", [](T& o) { return !o.Picture().PictureData().isEmpty(); },
              [](T& o, QIODevice& d) { d.write(PictureBlock(o)); },
              [](T& o, const QByteArray& b) { o.SetPicture(TPicture::FromPictureData(b)); })
          .Boolean("Stretch", &T::Stretch, &T::SetStretch)
          .Default(true)
          .Boolean("Reverse", &T::Reverse, &T::SetReverse)
          .Boolean("Flip", &T::Flip, &T::SetFlip)
          .Build();
  return C;
}

void TGImage::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  // AutoSize and Stretch are kept opposite, so setting one clears the other.
  FAutoSize = value;
  FStretch = !value;
  PictureChanged();
  // No change notice while the object is being read from a stream.
  if (!Loading()) NotifyChanged();
}

void TGImage::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  update();
  if (!Loading()) NotifyChanged();
}

void TGImage::SetPicture(const TPicture& value) {
  FPicture = value;
  // A new picture makes any mirrored copy stale.
  FMirrorValid = false;
  FMirror = QImage();
  PictureChanged();
}

void TGImage::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  FAutoSize = !value; // the bounds follow at the next bounds check
  update();
}

void TGImage::SetReverse(bool value) {
  if (value == FReverse) return;
  FReverse = value;
  FMirrorValid = false;
  update();
  if (!Loading()) NotifyChanged();
}

void TGImage::SetFlip(bool value) {
  if (value == FFlip) return;
  FFlip = value;
  FMirrorValid = false;
  update();
  if (!Loading()) NotifyChanged();
}

void TGImage::PictureChanged() {
  // The bounds are checked first because the opacity test below compares the picture with the
  // current size.
  CheckBoundsChanged();
  // A bitmap that covers the object exactly paints every pixel.
  const bool opaque =
      FPicture.IsBitmap() && !FPicture.Image().hasAlphaChannel() && FPicture.Size() == size();
  // Lets Qt skip clearing the background, only when every pixel gets painted; e.g. a 200x100
  // bitmap without alpha in a 200x100 object.
  setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  update();
}

void TGImage::CheckBoundsChanged() {
  TGGraphicControl::CheckBoundsChanged();
  if (!FAutoSize) return;
  const QSize natural = FPicture.Size();
  // A picture without a size leaves the bounds as they are.
  if (natural.width() <= 0 || natural.height() <= 0) return;
  // E.g. a 120x80 picture at scale 1.5 gives 180x120; half-even rounding turns 100.5 into 100.
  const int w = RoundHalfEven(double(natural.width()) * Scale());
  const int h = RoundHalfEven(double(natural.height()) * Scale());
  // Bounds are set only when they differ, so a repeated check changes nothing.
  if (w != width() || h != height()) SetDerivedBounds(x(), y(), w, h);
}

QImage TGImage::MirrorCopy() const {
  if (!FMirrorValid) {
    // QImage::mirrored(horizontal, vertical): Reverse mirrors left-right, Flip upside down.
    FMirror = FPicture.Image().mirrored(FReverse, FFlip);
    FMirrorValid = true;
  }
  return FMirror;
}

void TGImage::DrawTo(QPainter& p) const {
  const int W = width(), H = height();
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QRectF target(0, 0, W, H);
  // Non-bitmaps and unmirrored bitmaps go through the picture's own Draw, which draws vectors as
  // vectors.
  if (Mirrored())
    p.drawImage(target, MirrorCopy());
  else
    FPicture.Draw(p, target);
  // Antialiasing off keeps the 1-pixel outlines on the pixel grid; W-1 and H-1 keep them inside
  // the object.
  p.setRenderHint(QPainter::Antialiasing, false);
  if (FPicture.IsEmpty()) {
    // The empty placeholder: black outline, white inside.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, W - 1, H - 1);
  }
  if (FBorderStyle == TBorderStyle::bsSingle) {
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
  }
  p.restore();
}

void TGImage::Paint(QPainter& p) {
  DrawTo(p);
}

void TGImage::PrintTo(TBaseReport& report, double x, double y) {
  // An empty picture prints nothing, neither placeholder nor border.
  if (FPicture.IsEmpty()) return;
  const double P = ScreenPixelsPerInch();
  // Object pixels become inches at screen resolution plus the sheet offset; e.g. Left 96 at 96
  // pixels per inch gives x + 1.
  const double x1 = x + Left() / P, y1 = y + Top() / P;
  const double x2 = x + (Left() + Width()) / P, y2 = y + (Top() + Height()) / P;
  if (FPicture.IsVector()) {
    // Vector output stretched into the device rectangle.
    const QSize natural = FPicture.Size();
    // These early returns skip the border as well.
    if (natural.isEmpty()) return;
    report.StretchDraw(
        x1, y1, x2, y2, QRectF(QPointF(0, 0), QSizeF(natural)),
        [this, natural](QPainter& p) { FPicture.Draw(p, QRectF(QPointF(0, 0), QSizeF(natural))); });
  } else {
    // Bitmaps (and icons) print at their own resolution, the same image for
    // every label, so a PDF holds it once.
    const QImage image = Mirrored() ? MirrorCopy() : FPicture.Image();
    if (image.isNull()) return;
    report.PrintBitmapRect(x1, y1, x2, y2, image);
  }
  if (FBorderStyle == TBorderStyle::bsSingle) {
    // The border prints after the picture, so it lies on top.
    report.SetPen(Qt::black, Qt::SolidLine, 1, TPenMode::pmCopy);
    report.SetBrush(Qt::white, Qt::NoBrush);
    report.Rectangle(x1, y1, x2, y2);
  }
}

void TGImage::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Load Image From Disk")), &QAction::triggered, this,
          &TGImage::LoadImageClick);
  m->addSeparator();
  // Makes a checkable action that runs the given toggle handler; the member pointer is captured by
  // value because the action outlives this call.
  auto check = [&](const char* caption, void (TGImage::*slot)()) {
    QAction* a = m->addAction(QString::fromLatin1(caption));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return a;
  };
  BorderItem = check("Border", &TGImage::BorderClick);
  StretchItem = check("Stretch to Fit", &TGImage::StretchClick);
  AutoSizeItem = check("AutoSize", &TGImage::AutoSizeClick);
  FlipItem = check("Flip", &TGImage::FlipClick);
  ReverseItem = check("Reverse", &TGImage::ReverseClick);
  // Refreshed before each showing so the check marks follow changes made elsewhere.
  connect(m, &QMenu::aboutToShow, this, &TGImage::UpdateObjectMenu);
  UpdateObjectMenu();
}

void TGImage::UpdateObjectMenu() {
  // The items do not exist until BuildObjectMenu has run.
  if (!BorderItem) return;
  BorderItem->setChecked(FBorderStyle == TBorderStyle::bsSingle);
  StretchItem->setChecked(FStretch);
  AutoSizeItem->setChecked(FAutoSize);
  FlipItem->setChecked(FFlip);
  ReverseItem->setChecked(FReverse);
  // Flip and Reverse only affect bitmaps, so they are disabled for other pictures.
  FlipItem->setEnabled(FPicture.IsBitmap());
  ReverseItem->setEnabled(FPicture.IsBitmap());
}

void TGImage::LoadImageClick() {
  // The current folder is restored below whether or not the dialog was accepted.
  const QString folder = QDir::currentPath();
  TGImageBrowser browser(window());
  browser.SetStretchChecked(FStretch);
  browser.SetAutoSizeChecked(FAutoSize);
  // Accepting without a selected file changes nothing.
  if (ExecuteDialog(browser) == QDialog::Accepted && !browser.FileName().isEmpty()) {
    try {
      // Fields are set directly so that one PictureChanged and one change notice cover the picture
      // and both flags; the browser keeps the two flags from both being set.
      FPicture = browser.PreviewPicture();
      FMirrorValid = false;
      FStretch = browser.StretchChecked();
      FAutoSize = browser.AutoSizeChecked();
      PictureChanged();
      NotifyChanged();
    } catch (const std::exception&) {
      // After a failure the object is left with an empty picture.
      ShowError(QStringLiteral("Error loading file!"));
      SetPicture(TPicture());
    }
  }
  QDir::setCurrent(folder);
}

void TGImage::BorderClick() {
  using enum TBorderStyle;
  SetBorderStyle(FBorderStyle == bsSingle ? bsNone : bsSingle);
}

void TGImage::StretchClick() {
  SetStretch(!FStretch);
}

void TGImage::AutoSizeClick() {
  SetAutoSize(!FAutoSize);
}

void TGImage::FlipClick() {
  SetFlip(!FFlip);
}

void TGImage::ReverseClick() {
  SetReverse(!FReverse);
}
