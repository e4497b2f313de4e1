/*
 * Wraps a graphic as a class name plus its raw stream data in a TData held through a shared
 * pointer. It decodes lazily: the first request for size, image or drawing builds either a QImage
 * (bitmaps, icons) or a QSvgRenderer (SVG, and metafiles converted to SVG). The builders take the
 * stream's picture block or raw files, and they check length prefixes at once. LoadPictureFile
 * picks a builder from the format key and the extension, and keeps the result only if it decodes
 * to a non-empty size.
 */
#include "document/Picture.h"

#include "document/GraphicData.h"
#include "document/Published.h"
#include "platform/Metafile.h"
#include "platform/PictureDecoders.h"
#include "platform/Screen.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <array>

namespace {

struct TKindName {
  TGraphicKind Kind;
  const char* Name;
};
// KindOf matches these names case-insensitively, and NameOf gives this exact spelling to pictures
// built from a kind.
constexpr std::array KindNames{
    TKindName{TGraphicKind::gkBitmap, "TBitmap"}, TKindName{TGraphicKind::gkMetafile, "TMetafile"},
    TKindName{TGraphicKind::gkIcon, "TIcon"}, TKindName{TGraphicKind::gkSvg, "TSVGGraphic"}};

QString NameOf(TGraphicKind kind) {
  for (const TKindName& k : KindNames)
    if (k.Kind == kind) return QString::fromLatin1(k.Name);
  return {};
}

TGraphicKind KindOf(const QString& name) {
  for (const TKindName& k : KindNames)
    if (name.compare(QLatin1String(k.Name), Qt::CaseInsensitive) == 0) return k.Kind;
  return TGraphicKind::gkUnknown;
}

// Largest picture file the loader reads.
constexpr qint64 MaxPictureFileBytes = qint64(256) * 1024 * 1024;

} // namespace

struct TPicture::TData {
  TGraphicKind Kind = TGraphicKind::gkNone;
  QString ClassName;
  QByteArray GraphicData;

  // Decoded on first use.
  bool Decoded = false;
  QImage Image;
  std::unique_ptr<QSvgRenderer> Renderer;
  QSizeF Inches; // vector kinds: natural size

  // The file inside the graphic data (bitmaps, metafiles, SVG); empty when
  // its length prefix is damaged.
  QByteArray File() const {
    try {
      switch (Kind) {
      case TGraphicKind::gkBitmap:
      case TGraphicKind::gkSvg:
        // SVG data has the bitmap layout: a 32-bit length, then the file.
        return BitmapFile(GraphicData);
      case TGraphicKind::gkMetafile:
        return MetafileFile(GraphicData);
      case TGraphicKind::gkIcon:
        return GraphicData;
      default:
        return {};
      }
    } catch (const EReadError&) {
      // A damaged prefix gives an empty file instead of a throw, so Decode leaves the picture
      // undrawn.
      return {};
    }
  }

  void Decode() {
    if (Decoded) return;
    // Set before decoding, so a decode that fails is not tried again on every call.
    Decoded = true;
    const QByteArray file = File();
    switch (Kind) {
    case TGraphicKind::gkBitmap:
      Image = DecodeWithQt(file, "bmp");
      break;
    case TGraphicKind::gkIcon:
      Image = DecodeWithQt(file, "ico");
      break;
    case TGraphicKind::gkMetafile:
    case TGraphicKind::gkSvg: {
      const QByteArray svg = Kind == TGraphicKind::gkSvg ? file : MetafileToSvg(file);
      // An empty conversion or an invalid renderer leaves both Image and Renderer empty, and Size
      // then reports 0 by 0.
      if (svg.isEmpty()) break;
      auto renderer = std::make_unique<QSvgRenderer>(svg);
      if (!renderer->isValid()) break;
      Renderer = std::move(renderer);
      Inches = Kind == TGraphicKind::gkMetafile ? MetafileInches(file) : QSizeF();
      if (Inches.isEmpty()) {
        // libwmf sizes its drawing in points; SVG sizes are CSS pixels.
        const bool wmf =
            Kind == TGraphicKind::gkMetafile && MetafileKindOf(file) != TMetafileKind::mkEmf;
        // For example, a WMF drawing 144 by 72 points gives 2 by 1 inches, and a 192-pixel SVG
        // gives 2 inches.
        Inches = QSizeF(Renderer->defaultSize()) / (wmf ? 72.0 : 96.0);
      }
      break;
    }
    default:
      break;
    }
  }
};

TPicture TPicture::FromGraphicData(TGraphicKind kind, const QByteArray& graphicData) {
  TPicture p;
  // gkNone gives a picture with no data. gkUnknown still keeps its data, so it can be written back
  // though IsEmpty reports it empty.
  if (kind == TGraphicKind::gkNone) return p;
  p.D = std::make_shared<TData>();
  p.D->Kind = kind;
  p.D->ClassName = NameOf(kind);
  p.D->GraphicData = graphicData;
  // The length prefixes are checked at once, as the stream reads them.
  if (kind == TGraphicKind::gkBitmap || kind == TGraphicKind::gkSvg)
    BitmapFile(graphicData);
  else if (kind == TGraphicKind::gkMetafile)
    MetafileFile(graphicData);
  return p;
}

TPicture TPicture::FromPictureData(const QByteArray& block) {
  const TPictureData data = SplitPictureData(block);
  TPicture p = FromGraphicData(KindOf(data.GraphicClass), data.GraphicData);
  // Keeps the class name in the case it was stored with, so PictureData writes the block back as
  // it was read. An unrecognised class keeps its name under gkUnknown.
  if (p.D) p.D->ClassName = data.GraphicClass;
  return p;
}

TPicture TPicture::FromImage(const QImage& image) {
  if (image.isNull()) return {};
  QImage bitmap = image;
  // Indexed and monochrome images keep their format. Every other format becomes 32-bit, with alpha
  // only when the image has an alpha channel.
  if (bitmap.format() != QImage::Format_Indexed8 && bitmap.format() != QImage::Format_Mono)
    bitmap = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                           : QImage::Format_RGB32);
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  if (!bitmap.save(&buffer, "BMP")) return {};
  TPicture p = FromGraphicData(TGraphicKind::gkBitmap, BitmapData(bmp));
  // The image drawn is the one given: no decoding of what was just encoded.
  p.D->Image = bitmap;
  p.D->Decoded = true;
  return p;
}

TPicture TPicture::FromBmpFile(const QByteArray& file) {
  return FromGraphicData(TGraphicKind::gkBitmap, BitmapData(file));
}

TPicture TPicture::FromMetafileFile(const QByteArray& file) {
  return FromGraphicData(TGraphicKind::gkMetafile, MetafileData(file));
}

TPicture TPicture::FromIconFile(const QByteArray& file) {
  return FromGraphicData(TGraphicKind::gkIcon, file);
}

TPicture TPicture::FromSvgFile(const QByteArray& file) {
  return FromGraphicData(TGraphicKind::gkSvg, BitmapData(file));
}

TGraphicKind TPicture::Kind() const {
  return D ? D->Kind : TGraphicKind::gkNone;
}

bool TPicture::IsEmpty() const {
  return !D || D->Kind == TGraphicKind::gkNone || D->Kind == TGraphicKind::gkUnknown;
}

bool TPicture::IsVector() const {
  return Kind() == TGraphicKind::gkMetafile || Kind() == TGraphicKind::gkSvg;
}

QString TPicture::GraphicClass() const {
  return D ? D->ClassName : QString();
}

QByteArray TPicture::GraphicData() const {
  return D ? D->GraphicData : QByteArray();
}

QByteArray TPicture::PictureData() const {
  if (!D) return {};
  return ::PictureData(D->ClassName, D->GraphicData);
}

QSize TPicture::Size() const {
  if (!D) return {0, 0};
  D->Decode();
  // Raster images report pixels. Vector pictures report their natural inches at the screen's
  // resolution: 2 by 1 inches at 96 pixels per inch gives 192 by 96.
  if (!D->Image.isNull()) return D->Image.size();
  if (D->Renderer) {
    const int ppi = ScreenPixelsPerInch();
    return {qRound(D->Inches.width() * ppi), qRound(D->Inches.height() * ppi)};
  }
  return {0, 0};
}

QImage TPicture::Image() const {
  if (!D) return {};
  D->Decode();
  return D->Image;
}

QSvgRenderer* TPicture::Renderer() const {
  if (!D) return nullptr;
  D->Decode();
  return D->Renderer.get();
}

void TPicture::Draw(QPainter& painter, const QRectF& target) const {
  if (!D || target.isEmpty()) return;
  D->Decode();
  if (!D->Image.isNull())
    painter.drawImage(target, D->Image);
  else if (D->Renderer)
    D->Renderer->render(&painter, target);
}

QImage TPicture::ToBitmap() const {
  if (!D) return {};
  D->Decode();
  if (!D->Image.isNull()) return D->Image;
  // A vector picture is rendered at Size() onto a transparent image. A size that
  // PictureSizeAllowed rejects, or a failed allocation, gives a null image.
  const QSize size = Size();
  if (!D->Renderer || !PictureSizeAllowed(size.width(), size.height())) return {};
  QImage bitmap(size, QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return {};
  bitmap.fill(Qt::transparent);
  QPainter painter(&bitmap);
  D->Renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return bitmap;
}

bool TPicture::operator==(const TPicture& other) const {
  // Compares the stored class name and bytes, not the decoded content: the same drawing stored as
  // a bitmap and as a metafile compares unequal.
  return GraphicClass() == other.GraphicClass() && GraphicData() == other.GraphicData();
}

TPicture LoadPictureFile(const QString& fileName) {
  QFile f(fileName);
  // A file that cannot be opened, or one over 256 MiB, gives an empty picture before anything is
  // read.
  if (!f.open(QIODevice::ReadOnly) || f.size() > MaxPictureFileBytes) return {};
  const QByteArray file = f.readAll();
  if (file.isEmpty()) return {};
  const int key = PictureFormatKey(fileName);
  const QString ext = QFileInfo(fileName).suffix().toUpper();
  TPicture picture;
  // Only key 0 consults the extension. Every key other than 0 and 4, and key 0 with any other
  // extension, goes to the raster decoder, whose image FromImage stores as a bitmap.
  if (key == 4) {
    picture = TPicture::FromBmpFile(file);
  } else if (key == 0 && (ext == QLatin1String("WMF") || ext == QLatin1String("EMF"))) {
    // Only WMF or EMF data that MetafileKindOf recognises is kept. Otherwise picture stays empty,
    // and the size check below returns it empty.
    if (MetafileKindOf(file) != TMetafileKind::mkNone) picture = TPicture::FromMetafileFile(file);
  } else if (key == 0 && ext == QLatin1String("ICO")) {
    picture = TPicture::FromIconFile(file);
  } else if (key == 0 && ext == QLatin1String("SVG")) {
    picture = TPicture::FromSvgFile(file);
  } else {
    return TPicture::FromImage(DecodeRasterPicture(file, key));
  }
  // A file that does not decode gives no picture.
  return picture.Width() > 0 && picture.Height() > 0 ? picture : TPicture();
}

QImage LoadPictureImage(const QString& fileName) {
  // A raster picture gives its image, a vector picture a rendering at screen size, and a failure a
  // null image.
  return LoadPictureFile(fileName).ToBitmap();
}
