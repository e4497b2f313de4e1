#pragma once

// The report filer records a report's pages into a caller's stream, and the
// report file reads them back for the preview. Each page is kept as the
// serialized QPicture of exactly the calls a print makes (vector commands in
// the report's device pixels), with its paper size, resolution and printable
// offsets: no page is ever held as a raster.

#include "report/BaseReport.h"

#include <QByteArray>
#include <QPointF>
#include <QSizeF>
#include <memory>
#include <vector>

class QIODevice;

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
  void OpenPage();
  void ClosePage();

  QIODevice* Stream = nullptr;
  int ResX = 600, ResY = 600;
  double OffLeft = 0, OffTop = 0;
  std::unique_ptr<QPicture> PagePicture;
  std::unique_ptr<QPainter> PagePainter;
};

// One recorded page as found in a report file.
struct TReportPage {
  QSizeF PaperInches; // with the orientation
  int XDpi = 600;
  int YDpi = 600;
  QPointF PrintableOffset; // inches
  qint64 DataPos = 0;      // where its picture starts in the stream
  qint32 DataSize = 0;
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
  QPicture Picture(int index) const;
  // Draws page index (0-based) with its paper corner at (0, 0) and painter
  // units of pixelsPerInch; the paper is filled white first.
  void RenderPage(QPainter& painter, int index, double pixelsPerInch) const;
  static void Render(QPainter& painter, const TReportPage& page, const QPicture& picture,
                     double pixelsPerInch);

private:
  QIODevice* Stream = nullptr;
  std::vector<TReportPage> Pages;
};
