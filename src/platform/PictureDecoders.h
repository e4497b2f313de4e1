#pragma once

// Picture decoders: raster files to images (Qt's readers and our own PCX and TGA decoders), with
// a size limit against hostile headers.

#include <QByteArray>
#include <QImage>
#include <QString>

// Largest picture any decoder accepts: each side and the pixel count.
constexpr int MaxPictureSide = 16384;
constexpr qint64 MaxPicturePixels = qint64(40) * 1000 * 1000;
bool PictureSizeAllowed(qint64 width, qint64 height);

// The picture loader's format key: the text after the last "." upper-cased:
// "JPG" 1, "GIF" 2, "JIF" 3, "BMP" 4, "DIB" 5, "RLE" 6, "TGA" 7, "PCX" 8,
// anything else 0.
int PictureFormatKey(const QString& fileName);

// ZSoft PCX: 1, 2, 4 and 8 bits per pixel with 1 to 4 planes, RLE or plain.
// A null image when the data is not such a file.
QImage DecodePcx(const QByteArray& data);
// Truevision TGA: types 1, 2, 3 (plain) and 9, 10, 11 (RLE), 8 to 32 bits,
// either origin, with or without the 2.0 footer. Null on damaged data.
QImage DecodeTga(const QByteArray& data);
// Any raster file Qt reads (BMP, DIB, JPEG, GIF, PNG, ICO, ...), by content;
// format names a Qt format ("dib") to force one. Null on damaged data or a
// picture above the size limit.
QImage DecodeWithQt(const QByteArray& data, const QByteArray& format = {});
// A raster picture by its format key and content: PCX and TGA through our
// decoders, everything else through Qt's readers.
QImage DecodeRasterPicture(const QByteArray& data, int formatKey);
