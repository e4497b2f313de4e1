/*
 * Loads a picture file for the hidden browser loader after checking, by the file's format key,
 * that Qt has the reader it needs; without one the picture is emptied and the missing-library
 * message shown.
 */
#include "objects/graphic/Imager.h"

#include "platform/Dialogs.h"
#include "platform/PictureDecoders.h"

#include <QImageReader>

const char* const ClipArtFileMask =
    "*.BMP;*.DIB;*.JPG;*.JIF;*.PCX;*.RLE;*.TGA;*.WMF;*.ICO;*.GIF;*.EMF;*.PNG;*.SVG";
const char* const TextureFileMask = "*.BMP;*.DIB;*.JPG;*.JIF;*.PCX;*.RLE;*.TGA;*.ICO;*.GIF;*.PNG";

TSmartImage::TSmartImage(QWidget* parent) : QWidget(parent) {
  resize(105, 105);
  hide();
}

// Keys 1 and 3 need a "jpeg" or "jpg" reader, 2 a "gif" one and 5 and 6 a "bmp" one; every other
// key counts as available.
bool PictureDecoderAvailable(int formatKey) {
  const QList<QByteArray> formats = QImageReader::supportedImageFormats();
  switch (formatKey) {
  case 1:
  case 3:
    return formats.contains("jpeg") || formats.contains("jpg");
  case 2:
    return formats.contains("gif");
  case 5:
  case 6:
    return formats.contains("bmp");
  default:
    return true; // built in
  }
}

void TSmartImage::LoadFromFile(const QString& fileName) {
  const int key = PictureFormatKey(fileName);
  if (!PictureDecoderAvailable(key)) {
    // Emptied first, so a refused file leaves no earlier picture behind.
    FPicture = TPicture();
    ShowError(QStringLiteral("A required .DLL file, NViewLib.dll, was not found."),
              QStringLiteral("Error Starting NViewLib.dll"), true);
    return;
  }
  FPicture = LoadPictureFile(fileName);
}
