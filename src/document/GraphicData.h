#pragma once

// The payloads of graphics in the component stream's "Data" entries.
// Splitting raises EReadError "Invalid property value" on damaged data.

#include <QByteArray>
#include <QString>

// A picture container: the graphic's class name ("TBitmap", "TMetafile",
// "TIcon") as a bare name of at most 63 characters, then the graphic's data.
QByteArray PictureData(const QString& graphicClass, const QByteArray& graphicData);
struct TPictureData {
  QString GraphicClass;
  QByteArray GraphicData;
};
TPictureData SplitPictureData(const QByteArray& block);

// A bitmap: a 32-bit length, then the complete BMP file.
QByteArray BitmapData(const QByteArray& bmpFile);
QByteArray BitmapFile(const QByteArray& graphicData);

// A metafile: a 32-bit length that counts its own four bytes, then the file.
QByteArray MetafileData(const QByteArray& file);
QByteArray MetafileFile(const QByteArray& graphicData);
