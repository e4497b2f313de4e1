#pragma once

// The report filer records a report's pages into a caller's stream, and the
// report file reads them back for the preview. Each page is kept as the
// serialized QPictures of exactly the calls a print makes (vector commands in
// the report's device pixels), with its paper size, resolution and printable
// offsets: no page is ever held as a raster. The pictures (images) a page
// draws are kept apart, each once per report file however often it is drawn
// (a photo on every label of a hundred sheets is stored once), and drawn
// between the vector pieces with the state they were drawn with.

#include "report/BaseReport.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPointF>
#include <QSizeF>
#include <QTransform>
#include <memory>
#include <variant>
#include <vector>

class QIODevice;
class TPageRecorder;

class TReportFiler : public TBaseReport {
public:
  explicit TReportFiler(QIODevice* stream = nullptr);
  ~TReportFiler() override;

  // The stream the report file is written into (not owned); opened for
  // writing by the run when it is not open yet.
  void SetStream(QIODevice* stream) { Stream = stream; }
  QIODevice* ReportStream() const { return Stream; }

  // Device facts the recording assumes; copy them from the printer the
  // report would go to so that the preview shows the same rounding.
  void SetResolution(int xdpi, int ydpi);
  void SetPrintableOffset(double left, double top);

protected:
  QPainter* BeginDocument() override;
  QPainter* StartNewPage() override;
  void EndDocument() override;
  void DiscardDocument() override;

private:
  friend class TPageRecorder;
  void OpenPage();
  void ClosePage();
  // The image's number in the file, writing it the first time it is drawn.
  qint32 ImageNumber(const QImage& image);

  QIODevice* Stream = nullptr;
  int ResX = 600, ResY = 600;
  double OffLeft = 0, OffTop = 0;
  std::unique_ptr<TPageRecorder> PageRecorder;
  std::unique_ptr<QPainter> PagePainter;
  QHash<qint64, qint32> ImagesByKey;       // by QImage::cacheKey
  QMultiHash<size_t, qint32> ImagesByBits; // by a hash of the pixels
  std::vector<QImage> Images;              // those written, by number
};

// A picture drawn on a recorded page, with the painter state it was drawn
// with: device pixels of the recording.
struct TImageDraw {
  QImage Image;
  QRectF Target, Source;
  QTransform Transform;
  bool Clipped = false;
  QPainterPath Clip; // untransformed
  qreal Opacity = 1;
  QPainter::CompositionMode Composition = QPainter::CompositionMode_SourceOver;
  QPainter::RenderHints Hints;
};

// A recorded page's drawing, played in order.
using TPageDrawing = std::vector<std::variant<QPicture, TImageDraw>>;

// One recorded page as found in a report file.
struct TReportPage {
  QSizeF PaperInches; // with the orientation
  int XDpi = 600;
  int YDpi = 600;
  QPointF PrintableOffset; // inches
  qint64 DataPos = 0;      // where its drawing starts in the stream
  qint32 DataSize = 0;
  qint32 Items = 0; // pieces of its drawing
};

// Reads a report file: an index of its pages, each picture decoded only when
// asked for. Damaged input gives fewer pages (or none), never a crash.
class TReportFile {
public:
  // Reads the index from the start of the stream (not owned; kept for the
  // pictures). Returns false when the stream holds no report file.
  bool Open(QIODevice* stream);
  void Close();
  int PageCount() const { return static_cast<int>(Pages.size()); }
  const TReportPage& PageInfo(int index) const { return Pages.at(index); }
  TPageDrawing Drawing(int index) const;
  // Draws page index (0-based) with its paper corner at (0, 0) and painter
  // units of pixelsPerInch; the paper is filled white first.
  void RenderPage(QPainter& painter, int index, double pixelsPerInch) const;
  static void Render(QPainter& painter, const TReportPage& page, const TPageDrawing& drawing,
                     double pixelsPerInch);

private:
  QImage ImageAt(qint32 number) const;

  QIODevice* Stream = nullptr;
  std::vector<TReportPage> Pages;
  // Where each image's pixels start in the stream, and those decoded.
  QHash<qint32, qint64> ImagePos;
  mutable QHash<qint32, QImage> ImageCache;
};
