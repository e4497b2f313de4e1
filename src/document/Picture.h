#pragma once

// The picture model: a graphic kept as the bytes label files store, decoded once for drawing,
// and the widget-free loader of picture files.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

// The kinds of graphic a picture holds. gkSvg (class "TSVGGraphic") is our
// own addition; gkUnknown is a class this program does not know, kept so the
// file re-saves unchanged, drawn as nothing.
enum class TGraphicKind { gkNone, gkBitmap, gkMetafile, gkIcon, gkSvg, gkUnknown };

// A picture: immutable, cheap to copy (copies share the decoded image or the
// vector renderer, so a picture drawn on every label of a sheet is decoded
// once and a PDF embeds its image once).
class TPicture {
public:
  TPicture() = default;

  // The picture container of the component stream: class name, then the
  // graphic's data. Raises EReadError "Invalid property value" on a damaged
  // container or length prefix.
  static TPicture FromPictureData(const QByteArray& block);
  // A graphic's own stream data (a TBitmap property stores only that).
  static TPicture FromGraphicData(TGraphicKind kind, const QByteArray& graphicData);
  // Graphics made from files or images.
  static TPicture FromImage(const QImage& image); // a bitmap, stored as BMP
  static TPicture FromBmpFile(const QByteArray& file);
  static TPicture FromMetafileFile(const QByteArray& file); // WMF or EMF
  static TPicture FromIconFile(const QByteArray& file);
  static TPicture FromSvgFile(const QByteArray& file);

  TGraphicKind Kind() const;
  // No graphic, or one this program cannot draw.
  bool IsEmpty() const;
  bool IsBitmap() const { return Kind() == TGraphicKind::gkBitmap; }
  // Metafiles and SVG drawings: drawn and printed as vectors.
  bool IsVector() const;
  QString GraphicClass() const;
  // The graphic's data as the stream stores it (unchanged since read).
  QByteArray GraphicData() const;
  // The picture container (class name and graphic data); empty when there
  // is no graphic.
  QByteArray PictureData() const;

  // Natural size in screen pixels (0 x 0 when it cannot be decoded).
  QSize Size() const;
  int Width() const { return Size().width(); }
  int Height() const { return Size().height(); }
  // The decoded raster of a bitmap or icon (null for vector kinds or damaged
  // data); always the same QImage, so its cache key stays the same.
  QImage Image() const;
  // The vector drawing of a metafile or SVG picture, or null.
  QSvgRenderer* Renderer() const;
  // Draws the picture stretched into target.
  void Draw(QPainter& painter, const QRectF& target) const;
  // The picture drawn at (0, 0) on a bitmap of its own size (a bitmap's own
  // image); transparent where the picture draws nothing.
  QImage ToBitmap() const;

  // Same graphic class and bytes.
  bool operator==(const TPicture& other) const;

private:
  struct TData;
  std::shared_ptr<TData> D;
};

// The picture loader's formats, by the format key of the file name
// (PictureFormatKey): key 4 and BMP files keep their bytes as a bitmap; WMF
// and EMF files become metafiles, ICO files icons, SVG files drawings; every
// other file is decoded (JPEG, GIF, PNG, PCX, TGA, DIB, RLE, ...) and becomes a
// bitmap. An empty picture when the file cannot be read or decoded.
TPicture LoadPictureFile(const QString& fileName);
// A picture file as a bitmap of the picture's size (textures); null on failure.
QImage LoadPictureImage(const QString& fileName);
