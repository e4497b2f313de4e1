#include "report/ReportFiler.h"

#include "platform/Errors.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr quint32 FileMagic = 0x54475246; // "TGRF"
constexpr quint16 FileVersion = 1;
constexpr quint32 PageTag = 0x50414745; // "PAGE"
constexpr quint32 EndTag = 0x454E4420;  // "END "
constexpr qint32 MaxPageBytes = 256 * 1024 * 1024;
} // namespace

TReportFiler::TReportFiler(QIODevice* stream) : Stream(stream) {}

TReportFiler::~TReportFiler() {
  if (PagePainter) PagePainter->end();
}

void TReportFiler::SetResolution(int xdpi, int ydpi) {
  if (xdpi > 0) ResX = xdpi;
  if (ydpi > 0) ResY = ydpi;
}

void TReportFiler::SetPrintableOffset(double left, double top) {
  OffLeft = left;
  OffTop = top;
}

QPainter* TReportFiler::BeginDocument() {
  if (!Stream) throw EQXError(QStringLiteral("The report has no stream to record into."));
  if (!Stream->isOpen() && !Stream->open(QIODevice::ReadWrite | QIODevice::Truncate))
    throw EQXError(QStringLiteral("The report stream cannot be opened."));
  if (!Stream->isWritable()) throw EQXError(QStringLiteral("The report stream is read-only."));
  SetDeviceFacts(ResX, ResY, OffLeft, OffTop);
  QDataStream out(Stream);
  out << FileMagic << FileVersion;
  OpenPage();
  return PagePainter.get();
}

void TReportFiler::OpenPage() {
  PagePicture = std::make_unique<QPicture>();
  PagePainter = std::make_unique<QPainter>(PagePicture.get());
}

void TReportFiler::ClosePage() {
  if (!PagePainter) return;
  PagePainter->end();
  PagePainter.reset();
  QDataStream out(Stream);
  out.setFloatingPointPrecision(QDataStream::DoublePrecision);
  out << PageTag << PageWidth() << PageHeight() << qint32(XDpi()) << qint32(YDpi())
      << PrintableLeft() << PrintableTop();
  const qint32 size = static_cast<qint32>(PagePicture->size());
  out << size;
  out.writeRawData(PagePicture->data(), size);
  PagePicture.reset();
  if (out.status() != QDataStream::Ok)
    throw EQXError(QStringLiteral("The report page could not be recorded."));
}

QPainter* TReportFiler::StartNewPage() {
  ClosePage();
  OpenPage();
  return PagePainter.get();
}

void TReportFiler::EndDocument() {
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
  Close();
  if (!stream || !stream->isOpen() || !stream->isReadable()) return false;
  if (!stream->seek(0)) return false;
  QDataStream in(stream);
  in.setFloatingPointPrecision(QDataStream::DoublePrecision);
  quint32 magic = 0;
  quint16 version = 0;
  in >> magic >> version;
  if (in.status() != QDataStream::Ok || magic != FileMagic || version != FileVersion) return false;
  Stream = stream;
  for (;;) {
    quint32 tag = 0;
    in >> tag;
    if (in.status() != QDataStream::Ok || tag != PageTag) break;
    TReportPage page;
    double w = 0, h = 0, ox = 0, oy = 0;
    qint32 dx = 0, dy = 0, size = 0;
    in >> w >> h >> dx >> dy >> ox >> oy >> size;
    if (in.status() != QDataStream::Ok) break;
    // Sensible facts only: a page up to 100 inches, 10 to 10000 dpi.
    if (!(w > 0 && w <= 100 && h > 0 && h <= 100) || dx < 10 || dx > 10000 || dy < 10 ||
        dy > 10000 || !(std::abs(ox) <= 100 && std::abs(oy) <= 100) || size < 0 ||
        size > MaxPageBytes)
      break;
    page.PaperInches = QSizeF(w, h);
    page.XDpi = dx;
    page.YDpi = dy;
    page.PrintableOffset = QPointF(ox, oy);
    page.DataPos = stream->pos();
    page.DataSize = size;
    if (page.DataPos + size > stream->size() || !stream->seek(page.DataPos + size)) break;
    Pages.push_back(page);
  }
  return true;
}

void TReportFile::Close() {
  Stream = nullptr;
  Pages.clear();
}

QPicture TReportFile::Picture(int index) const {
  QPicture picture;
  if (!Stream || index < 0 || index >= PageCount()) return picture;
  const TReportPage& page = Pages[index];
  if (!Stream->seek(page.DataPos)) return picture;
  const QByteArray data = Stream->read(page.DataSize);
  if (data.size() == page.DataSize) picture.setData(data.constData(), data.size());
  return picture;
}

void TReportFile::RenderPage(QPainter& painter, int index, double pixelsPerInch) const {
  if (index < 0 || index >= PageCount()) return;
  Render(painter, Pages[index], Picture(index), pixelsPerInch);
}

void TReportFile::Render(QPainter& painter, const TReportPage& page, const QPicture& picture,
                         double pixelsPerInch) {
  painter.save();
  painter.fillRect(QRectF(0, 0, page.PaperInches.width() * pixelsPerInch,
                          page.PaperInches.height() * pixelsPerInch),
                   Qt::white);
  // Device pixels of the recording count from the printable area's corner.
  painter.translate(page.PrintableOffset.x() * pixelsPerInch,
                    page.PrintableOffset.y() * pixelsPerInch);
  painter.scale(pixelsPerInch / page.XDpi, pixelsPerInch / page.YDpi);
  const QRectF unit(0, 0, 1, 1);
  DrawPictureStretched(painter, picture, unit, unit);
  painter.restore();
}
