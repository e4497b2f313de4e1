#pragma once

// The clip-art image: a picture on the label, stretched, mirrored, framed, or sized to the picture.

#include "design/GGraphc.h"
#include "document/Picture.h"
#include "objects/text/Gpbasel.h" // TBorderStyle

#include <QImage>

// A picture stretched over the object's bounds, optionally mirrored
// left-right (Reverse) and upside down (Flip) when it is a bitmap, with an
// optional thin black border; AutoSize makes the bounds follow the picture.
// Metafile and SVG pictures draw and print as vectors.
class TGImage : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGImage(QObject* owner = nullptr);
  ~TGImage() override;
  static const TPublishedClass& StaticClass();

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  const TPicture& Picture() const { return FPicture; }
  // Takes the picture (a shared copy) and runs the picture-changed handling.
  void SetPicture(const TPicture& value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  bool Reverse() const { return FReverse; }
  void SetReverse(bool value);
  bool Flip() const { return FFlip; }
  void SetFlip(bool value);

  // The picture-changed handling: bounds check, opacity, repaint.
  void PictureChanged();
  void CheckBoundsChanged() override;

  // The bitmap mirrored as Flip and Reverse say, at the picture's own size;
  // kept until the picture or the flags change, so every label of a printed
  // sheet draws the same image.
  QImage MirrorCopy() const;
  // Draws the object in a W x H area at (0, 0): picture, placeholder, border.
  void DrawTo(QPainter& painter) const;
  void Paint(QPainter& painter) override;
  void PrintTo(TBaseReport& report, double x, double y) override;

  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;
  // "Load Image From Disk": the clip-art browser.
  void LoadImageClick();
  void BorderClick();
  void StretchClick();
  void AutoSizeClick();
  void FlipClick();
  void ReverseClick();

  QAction* BorderItem = nullptr;
  QAction* StretchItem = nullptr;
  QAction* AutoSizeItem = nullptr;
  QAction* FlipItem = nullptr;
  QAction* ReverseItem = nullptr;

private:
  bool Mirrored() const { return FPicture.IsBitmap() && (FFlip || FReverse); }

  bool FAutoSize = false;
  TBorderStyle FBorderStyle = TBorderStyle::bsNone;
  TPicture FPicture;
  bool FStretch = true;
  bool FReverse = false;
  bool FFlip = false;
  mutable QImage FMirror; // MirrorCopy's cache
  mutable bool FMirrorValid = false;
};
