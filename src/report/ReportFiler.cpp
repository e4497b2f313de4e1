/*
 * Records report pages drawn through a QPainter into a binary stream and reads them back for
 * display. TReportFiler writes a header and then hands out a painter on a TPageRecorder for each
 * page. When a page closes, its items are written as one page block; each distinct image is
 * written once, as its own block, the first time it is drawn. TReportFile scans such a stream,
 * checking every size against the limits, and keeps only the positions of pages and images.
 * Drawing decodes one page on demand and Render replays it at a given pixels per inch.
 * BeginDocument must come before StartNewPage and EndDocument.
 */
#include "report/ReportFiler.h"

#include "platform/Errors.h"

#include <QDataStream>
#include <QIODevice>
#include <QPaintEngine>
#include <cstring>

namespace {
constexpr quint32 FileMagic = 0x54475246; // "TGRF"
constexpr quint16 FileVersion = 2;
constexpr quint32 PageTag = 0x50414745;  // "PAGE"
constexpr quint32 ImageTag = 0x494D4147; // "IMAG"
constexpr quint32 EndTag = 0x454E4420;   // "END "
// The kind byte in front of each page item tells QPicture data from an image draw.
constexpr quint8 PictureItem = 'P', ImageItem = 'I';
// Open checks every stored length against these limits before seeking or allocating, so a damaged
// length ends the scan instead of leading to a huge read.
constexpr qint32 MaxPageBytes = 256 * 1024 * 1024;
constexpr qint32 MaxItems = 1 << 20;
constexpr int MaxImageSide = 32768;

QDataStream& Prepared(QDataStream& s) {
  // Writer and reader both apply this, so that doubles in the page facts and image-draw payloads
  // are read back with the precision they were written with.
  s.setFloatingPointPrecision(QDataStream::DoublePrecision);
  return s;
}
} // namespace

// The paint device the filer's painter draws on. Its engine passes every
// call on to a QPicture, except pictures: those end the current QPicture,
// are noted with the state they are drawn with and stored once by the filer,
// and a fresh QPicture takes up the painter's state. Its metrics are a
// QPicture's, so that text and nested pictures come out as on a QPicture.
class TPageRecorder : public QPaintDevice {
public:
  explicit TPageRecorder(TReportFiler& filer) : Engine(filer) {}
  QPaintEngine* paintEngine() const override { return &Engine; }
  // The page's drawing: QPicture data and image draws, in order.
  struct TItem {
    QByteArray Picture;
    std::optional<TImageDraw> Image;
    qint32 ImageNumber = -1;
  };
  std::vector<TItem> Finish() {
    Engine.EndPiece();
    return std::move(Engine.Items);
  }

protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
    case PdmWidth:
      return Reference.width();
    case PdmHeight:
      return Reference.height();
    case PdmWidthMM:
      return Reference.widthMM();
    case PdmHeightMM:
      return Reference.heightMM();
    case PdmNumColors:
      return Reference.colorCount();
    case PdmDepth:
      return Reference.depth();
    case PdmDpiX:
      return Reference.logicalDpiX();
    case PdmDpiY:
      return Reference.logicalDpiY();
    case PdmPhysicalDpiX:
      return Reference.physicalDpiX();
    case PdmPhysicalDpiY:
      return Reference.physicalDpiY();
    case PdmDevicePixelRatio:
      // The device pixel ratio is cut to a whole number here.
      return int(Reference.devicePixelRatio());
    case PdmDevicePixelRatioScaled:
      return int(Reference.devicePixelRatio() * QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

private:
  class TEngine : public QPaintEngine {
  public:
    // With all features claimed, QPainter passes every call to this engine as it is, and does not
    // emulate any of them.
    explicit TEngine(TReportFiler& filer) : QPaintEngine(AllFeatures), Filer(filer) {}
    // Runs when the filer's QPainter begins on the recorder, and opens the page's first piece.
    bool begin(QPaintDevice*) override {
      StartPiece();
      return true;
    }
    // The last piece stays open here; Finish ends and stores it.
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& s) override {
      // Each state change of the outer painter is replayed on the current piece's painter, so that
      // the QPicture records it.
      QPainter& p = *Inner;
      const DirtyFlags f = s.state();
      if (f & DirtyPen) p.setPen(s.pen());
      if (f & DirtyBrush) p.setBrush(s.brush());
      if (f & DirtyBrushOrigin) p.setBrushOrigin(s.brushOrigin());
      if (f & DirtyFont) p.setFont(s.font());
      if (f & DirtyBackground) p.setBackground(s.backgroundBrush());
      if (f & DirtyBackgroundMode) p.setBackgroundMode(s.backgroundMode());
      if (f & DirtyTransform) {
        // The transform is kept because image draws store it and a fresh piece must start with it.
        Transform = s.transform();
        p.setTransform(Transform);
      }
      if (f & DirtyClipEnabled) p.setClipping(s.isClipEnabled());
      if (f & DirtyClipRegion) p.setClipRegion(s.clipRegion(), s.clipOperation());
      if (f & DirtyClipPath) p.setClipPath(s.clipPath(), s.clipOperation());
      // The first call sets the hints that are on, and the second clears those that are off, so
      // the inner painter ends with exactly the outer painter's hints.
      if (f & DirtyHints) p.setRenderHints(s.renderHints(), true);
      if (f & DirtyHints) p.setRenderHints(~s.renderHints(), false);
      if (f & DirtyCompositionMode) p.setCompositionMode(s.compositionMode());
      if (f & DirtyOpacity) p.setOpacity(s.opacity());
    }

    void drawPath(const QPainterPath& path) override { Inner->drawPath(path); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
      if (mode == PolylineMode) {
        Inner->drawPolyline(points, count);
      } else {
        Inner->drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
      }
    }
    void drawRects(const QRectF* rects, int count) override { Inner->drawRects(rects, count); }
    void drawLines(const QLineF* lines, int count) override { Inner->drawLines(lines, count); }
    void drawEllipse(const QRectF& r) override { Inner->drawEllipse(r); }
    void drawPoints(const QPointF* points, int count) override { Inner->drawPoints(points, count); }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      Inner->drawTextItem(at, item);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& s) override {
      Inner->drawTiledPixmap(r, pixmap, s);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
      // Pixmaps take the image path, so their pixels are stored once, like any other image.
      drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags) override {
      if (image.isNull()) return;
      const QPainter& outer = *painter();
      TImageDraw draw;
      draw.Target = r;
      draw.Source = source;
      draw.Transform = Transform;
      draw.Clipped = outer.hasClipping();
      // The clip is mapped into device pixels, because the image's own transform is stored and
      // replayed separately.
      if (draw.Clipped) draw.Clip = outer.clipPath() * outer.combinedTransform();
      draw.Opacity = outer.opacity();
      draw.Composition = outer.compositionMode();
      draw.Hints = outer.renderHints();
      // ImageNumber may write the pixels to the stream right away, so each image block lands ahead
      // of the page block that refers to it.
      const qint32 number = Filer.ImageNumber(image);
      // The current piece is closed so that the image sits between two pieces, in drawing order.
      EndPiece();
      Items.push_back({QByteArray(), draw, number});
      StartPiece();
      // The fresh piece takes up the painter's state.
      QPainter& p = *Inner;
      p.setPen(outer.pen());
      p.setBrush(outer.brush());
      p.setBrushOrigin(outer.brushOrigin());
      p.setFont(outer.font());
      p.setBackground(outer.background());
      p.setBackgroundMode(outer.backgroundMode());
      // The clip is set while the fresh painter still has the identity transform, so the
      // device-pixel path lands where it was; only then is the transform set.
      if (draw.Clipped) p.setClipPath(draw.Clip);
      p.setTransform(Transform);
      p.setRenderHints(draw.Hints);
      p.setCompositionMode(draw.Composition);
      p.setOpacity(draw.Opacity);
    }

    void StartPiece() {
      // Each piece is a new QPicture with its own painter, which starts from the default state.
      Piece = std::make_unique<QPicture>();
      Inner = std::make_unique<QPainter>(Piece.get());
    }
    void EndPiece() {
      // With no piece open, nothing is stored; an open piece is stored even if nothing was drawn
      // into it.
      if (!Inner) return;
      Inner->end();
      Inner.reset();
      Items.push_back({QByteArray(Piece->data(), Piece->size()), std::nullopt, -1});
      Piece.reset();
    }

    TReportFiler& Filer;
    std::unique_ptr<QPicture> Piece;
    std::unique_ptr<QPainter> Inner;
    QTransform Transform;
    std::vector<TPageRecorder::TItem> Items;
  };

  QPicture Reference;
  mutable TEngine Engine;
};

TReportFiler::TReportFiler(QIODevice* stream) : Stream(stream) {}

TReportFiler::~TReportFiler() {
  // A page still open is ended here but never written to the stream.
  if (PagePainter) PagePainter->end();
}

void TReportFiler::SetResolution(int xdpi, int ydpi) {
  // Zero or negative values leave the previous resolution.
  if (xdpi > 0) ResX = xdpi;
  if (ydpi > 0) ResY = ydpi;
}

void TReportFiler::SetPrintableOffset(double left, double top) {
  OffLeft = left;
  OffTop = top;
}

QPainter* TReportFiler::BeginDocument() {
  if (!Stream) throw EQXError(QStringLiteral("The report has no stream to record into."));
  // An unopened stream is opened read-write and emptied; a stream already open is used as it is.
  if (!Stream->isOpen() && !Stream->open(QIODevice::ReadWrite | QIODevice::Truncate))
    throw EQXError(QStringLiteral("The report stream cannot be opened."));
  if (!Stream->isWritable()) throw EQXError(QStringLiteral("The report stream is read-only."));
  SetDeviceFacts(ResX, ResY, OffLeft, OffTop);
  // The image tables are emptied so that image numbers start again at 0 for each document, which
  // is the order the reader checks.
  ImagesByKey.clear();
  ImagesByBits.clear();
  Images.clear();
  QDataStream out(Stream);
  // The header holds only integers, so the float precision does not matter here.
  out << FileMagic << FileVersion;
  OpenPage();
  return PagePainter.get();
}

void TReportFiler::OpenPage() {
  PageRecorder = std::make_unique<TPageRecorder>(*this);
  // Beginning the painter on the recorder calls the engine's begin, which opens the page's first
  // piece.
  PagePainter = std::make_unique<QPainter>(PageRecorder.get());
}

qint32 TReportFiler::ImageNumber(const QImage& image) {
  // Drawing the same QImage again, or a copy sharing its data, gives the same cache key and the
  // number it already has.
  if (const auto it = ImagesByKey.constFind(image.cacheKey()); it != ImagesByKey.cend()) return *it;
  // Another copy of pixels already stored (a picture made afresh per label).
  const size_t bits = qHashBits(image.constBits(), size_t(image.sizeInBytes()));
  for (auto it = ImagesByBits.constFind(bits); it != ImagesByBits.cend() && it.key() == bits;
       ++it) {
    const QImage& known = Images[size_t(*it)];
    // Size, format and line length are compared first, so the byte compare covers buffers of equal
    // length.
    if (known.size() == image.size() && known.format() == image.format() &&
        known.bytesPerLine() == image.bytesPerLine() &&
        std::memcmp(known.constBits(), image.constBits(), size_t(image.sizeInBytes())) == 0) {
      ImagesByKey.insert(image.cacheKey(), *it);
      return *it;
    }
  }
  // Numbers follow the order in which images are first drawn: 0, 1, 2 and so on.
  const qint32 number = qint32(Images.size());
  Images.push_back(image);
  ImagesByKey.insert(image.cacheKey(), number);
  ImagesByBits.insert(bits, number);
  // Written as its raw pixels: nothing to encode, and decoded only when shown.
  QDataStream out(Stream);
  // The header is followed by the raw pixel buffer; for example, a 100 × 50 ARGB32 image has 400
  // bytes per line and 20000 bytes of pixels.
  out << ImageTag << number << qint32(image.width()) << qint32(image.height())
      << qint32(image.format()) << qint32(image.bytesPerLine());
  out.writeRawData(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
  if (out.status() != QDataStream::Ok)
    throw EQXError(QStringLiteral("The report page could not be recorded."));
  return number;
}

void TReportFiler::ClosePage() {
  if (!PagePainter) return;
  // Ending the outer painter first flushes its last calls into the engine before Finish closes the
  // last piece.
  PagePainter->end();
  PagePainter.reset();
  const std::vector<TPageRecorder::TItem> items = PageRecorder->Finish();
  PageRecorder.reset();
  QDataStream out(Stream);
  Prepared(out);
  // The page header fields are read back by Open in this order: width, height, both dpi values,
  // both offsets, item count.
  out << PageTag << PageWidth() << PageHeight() << qint32(XDpi()) << qint32(YDpi())
      << PrintableLeft() << PrintableTop() << qint32(items.size());
  for (const TPageRecorder::TItem& item : items) {
    if (!item.Image) {
      // Each item is a kind byte, a length and the payload, so a reader can step over items
      // without decoding them.
      out << PictureItem << qint32(item.Picture.size());
      out.writeRawData(item.Picture.constData(), int(item.Picture.size()));
      continue;
    }
    const TImageDraw& d = *item.Image;
    QByteArray payload;
    // The image draw is written into its own buffer first, so that its length is known before it
    // goes to the stream.
    QDataStream s(&payload, QIODevice::WriteOnly);
    Prepared(s);
    // Composition mode and hints go out as plain integers; Drawing turns them back into their
    // enums.
    s << item.ImageNumber << d.Target << d.Source << d.Transform << d.Clipped << d.Clip << d.Opacity
      << qint32(d.Composition) << qint32(d.Hints.toInt());
    out << ImageItem << qint32(payload.size());
    out.writeRawData(payload.constData(), int(payload.size()));
  }
  if (out.status() != QDataStream::Ok)
    throw EQXError(QStringLiteral("The report page could not be recorded."));
}

QPainter* TReportFiler::StartNewPage() {
  // The finished page is written before a fresh recorder starts, so each page's items stand alone.
  ClosePage();
  OpenPage();
  return PagePainter.get();
}

void TReportFiler::EndDocument() {
  // Any tag other than an image or page block ends the reader's scan, so this tag marks the end of
  // the pages.
  ClosePage();
  QDataStream out(Stream);
  out << EndTag;
}

// The pages recorded before an abort or error stay readable.
void TReportFiler::DiscardDocument() {
  EndDocument();
}

// ---- reading

bool TReportFile::Open(QIODevice* stream) {
  // Close runs first, so a failed Open leaves no pages behind.
  Close();
  if (!stream || !stream->isOpen() || !stream->isReadable()) return false;
  // Reading starts at the beginning, whatever the stream's position after writing.
  if (!stream->seek(0)) return false;
  QDataStream in(stream);
  Prepared(in);
  quint32 magic = 0;
  quint16 version = 0;
  in >> magic >> version;
  // A stream that is not this format, or has another version, is refused.
  if (in.status() != QDataStream::Ok || magic != FileMagic || version != FileVersion) return false;
  Stream = stream;
  for (;;) {
    quint32 tag = 0;
    in >> tag;
    if (in.status() != QDataStream::Ok) break;
    // Image blocks are only noted; their pixels are skipped and read later by ImageAt.
    if (tag == ImageTag) {
      qint32 number = 0, w = 0, h = 0, format = 0, bytesPerLine = 0;
      in >> number >> w >> h >> format >> bytesPerLine;
      const qint64 bytes = qint64(bytesPerLine) * h;
      // Numbers must come in sequence, and the pixels must fit inside the stream; any failed check
      // ends the scan but keeps the pages found so far.
      if (in.status() != QDataStream::Ok || number != ImagePos.size() || w < 1 || h < 1 ||
          w > MaxImageSide || h > MaxImageSide || format <= QImage::Format_Invalid ||
          format >= QImage::NImageFormats || bytesPerLine < 1 || bytes > MaxPageBytes ||
          stream->pos() + bytes > stream->size())
        break;
      // The position points back at the width field, four 32-bit values (16 bytes) before the
      // pixels, so ImageAt reads the header again.
      ImagePos.insert(number, stream->pos() - 4 * qint64(sizeof(qint32)));
      if (!stream->seek(stream->pos() + bytes)) break;
      continue;
    }
    // The end tag, or any unknown tag, ends the scan, and Open still succeeds.
    if (tag != PageTag) break;
    TReportPage page;
    double w = 0, h = 0, ox = 0, oy = 0;
    qint32 dx = 0, dy = 0, count = 0;
    in >> w >> h >> dx >> dy >> ox >> oy >> count;
    if (in.status() != QDataStream::Ok) break;
    // Sensible facts only: a page up to 100 inches, 10 to 10000 dpi.
    if (!(w > 0 && w <= 100 && h > 0 && h <= 100) || dx < 10 || dx > 10000 || dy < 10 ||
        dy > 10000 || !(std::abs(ox) <= 100 && std::abs(oy) <= 100) || count < 0 ||
        count > MaxItems)
      break;
    page.PaperInches = QSizeF(w, h);
    page.XDpi = dx;
    page.YDpi = dy;
    page.PrintableOffset = QPointF(ox, oy);
    // The page data starts after its header, at the first item.
    page.DataPos = stream->pos();
    bool whole = true;
    // Items are skipped by their lengths only; a page cut short is not added and ends the scan.
    for (qint32 i = 0; i < count && whole; ++i) {
      quint8 kind = 0;
      qint32 size = 0;
      in >> kind >> size;
      whole = in.status() == QDataStream::Ok && (kind == PictureItem || kind == ImageItem) &&
              size >= 0 && size <= MaxPageBytes && stream->pos() + size <= stream->size() &&
              stream->seek(stream->pos() + size);
    }
    // The whole item list must also stay under the cap, because its size is kept as 32 bits and
    // Drawing reads it in one piece.
    if (!whole || stream->pos() - page.DataPos > MaxPageBytes) break;
    page.DataSize = qint32(stream->pos() - page.DataPos);
    page.Items = count;
    Pages.push_back(page);
  }
  // Returns true even when no page was found; the page count is then zero.
  return true;
}

void TReportFile::Close() {
  Stream = nullptr;
  Pages.clear();
  ImagePos.clear();
  // The cache is emptied because its numbers belong to the stream just released.
  ImageCache.clear();
}

QImage TReportFile::ImageAt(qint32 number) const {
  // Decoded images are cached by number, so an image shared by many pages is decoded once until
  // Close.
  if (const auto it = ImageCache.constFind(number); it != ImageCache.cend()) return *it;
  const auto pos = ImagePos.constFind(number);
  // An unknown number or a failed seek gives a null image, and Drawing then drops that draw.
  if (!Stream || pos == ImagePos.cend() || !Stream->seek(*pos)) return {};
  QDataStream in(Stream);
  qint32 w = 0, h = 0, format = 0, bytesPerLine = 0;
  in >> w >> h >> format >> bytesPerLine;
  QImage image(w, h, QImage::Format(format));
  if (in.status() != QDataStream::Ok || image.isNull()) return {};
  // Each stored row is read whole, but only the shorter of the two line lengths is copied, so a
  // new image padded differently is not overrun.
  const qsizetype line = std::min<qsizetype>(image.bytesPerLine(), bytesPerLine);
  for (int y = 0; y < h; ++y) {
    const QByteArray row = Stream->read(bytesPerLine);
    if (row.size() != bytesPerLine) return {};
    std::memcpy(image.scanLine(y), row.constData(), size_t(line));
  }
  ImageCache.insert(number, image);
  return image;
}

TPageDrawing TReportFile::Drawing(int index) const {
  TPageDrawing drawing;
  // An index out of range gives an empty drawing.
  if (!Stream || index < 0 || index >= PageCount()) return drawing;
  const TReportPage& page = Pages[index];
  if (!Stream->seek(page.DataPos)) return drawing;
  // The whole page is read at once and then parsed from memory.
  const QByteArray data = Stream->read(page.DataSize);
  QDataStream in(data);
  Prepared(in);
  for (qint32 i = 0; i < page.Items && in.status() == QDataStream::Ok; ++i) {
    quint8 kind = 0;
    qint32 size = 0;
    in >> kind >> size;
    QByteArray payload(size, Qt::Uninitialized);
    // A payload cut short stops the loop; the items already decoded are kept.
    if (in.readRawData(payload.data(), size) != size) break;
    if (kind == PictureItem) {
      QPicture picture;
      picture.setData(payload.constData(), uint(payload.size()));
      drawing.emplace_back(std::move(picture));
      continue;
    }
    QDataStream s(payload);
    Prepared(s);
    TImageDraw d;
    qint32 number = -1, composition = 0, hints = 0;
    s >> number >> d.Target >> d.Source >> d.Transform >> d.Clipped >> d.Clip >> d.Opacity >>
        composition >> hints;
    // An image draw that cannot be decoded is skipped, and the items after it are still read.
    if (s.status() != QDataStream::Ok) continue;
    d.Image = ImageAt(number);
    d.Composition = QPainter::CompositionMode(composition);
    d.Hints = QPainter::RenderHints(hints);
    if (!d.Image.isNull()) drawing.emplace_back(std::move(d));
  }
  return drawing;
}

void TReportFile::RenderPage(QPainter& painter, int index, double pixelsPerInch) const {
  if (index < 0 || index >= PageCount()) return;
  Render(painter, Pages[index], Drawing(index), pixelsPerInch);
}

void TReportFile::Render(QPainter& painter, const TReportPage& page, const TPageDrawing& drawing,
                         double pixelsPerInch) {
  painter.save();
  // The paper is painted white over its full size before the shift to the printable area.
  painter.fillRect(QRectF(0, 0, page.PaperInches.width() * pixelsPerInch,
                          page.PaperInches.height() * pixelsPerInch),
                   Qt::white);
  // Device pixels of the recording count from the printable area's corner.
  painter.translate(page.PrintableOffset.x() * pixelsPerInch,
                    page.PrintableOffset.y() * pixelsPerInch);
  // Recorded device pixels are scaled to the target: a page recorded at 300 dpi and shown at 150
  // pixels per inch is drawn at half size.
  painter.scale(pixelsPerInch / page.XDpi, pixelsPerInch / page.YDpi);
  const QRectF unit(0, 0, 1, 1);
  for (const auto& item : drawing) {
    if (const auto* picture = std::get_if<QPicture>(&item)) {
      DrawPictureStretched(painter, *picture, unit, unit);
      continue;
    }
    const TImageDraw& d = std::get<TImageDraw>(item);
    painter.save();
    if (d.Clipped) painter.setClipPath(d.Clip, Qt::IntersectClip);
    // The stored transform is combined with the page scale already set, while the clip above was
    // set first, in recorded device pixels.
    painter.setTransform(d.Transform, true);
    // The stored opacity is multiplied with the opacity the painter already has.
    painter.setOpacity(painter.opacity() * d.Opacity);
    painter.setCompositionMode(d.Composition);
    painter.setRenderHints(d.Hints);
    painter.drawImage(d.Target, d.Image, d.Source);
    painter.restore();
  }
  painter.restore();
}
