#pragma once

#include "platform/EnumInfo.h"
#include "report/PenMode.h"

// The page canvas shared by the printer report and the report filer. Callers
// work in inches from the physical page's top-left corner; the canvas turns
// them into device pixels of the current page (origin at the printable area).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TBaseReport;

enum class TBkMode { bkTransparent, bkOpaque };
enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)
constexpr TFontStyles AllFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic,
                                    TFontStyle::fsUnderline, TFontStyle::fsStrikeOut};
template <> struct TEnumInfo<TFontStyle> {
  static constexpr std::array Names{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
};

using TReportEvent = std::function<void(TBaseReport&)>;

// Device pixels of a pen width: a positive width is taken as device pixels, a
// negative width -w as w hundredths of an inch at the given resolution; never
// below one pixel.
int PenWidthPixels(int width, int dpi);

// Paper numbers of the printing system: 1 Letter, 9 A4, 11 A5. Any other
// number gives an invalid size.
QPageSize PaperFromNumber(int number);

// A font of the family. An empty name gives the application's default
// family instead of none: Qt records a font for the preview by its first
// family and fails on a font that has none.
QFont FontOfFamily(const QString& family);

// Draws a recorded picture stretched from its source rectangle into target
// (painter units). QPicture rescales itself by the ratio of the device's
// resolution to its own when played; this undoes that, so a picture lands at
// the same size on screen, in a recording and on a 1200 dpi printer.
void DrawPictureStretched(QPainter& painter, const QPicture& picture, const QRectF& target,
                          const QRectF& source);

class TBaseReport {
public:
  TBaseReport();
  virtual ~TBaseReport();
  TBaseReport(const TBaseReport&) = delete;
  TBaseReport& operator=(const TBaseReport&) = delete;

  // Job settings, applied by the next run.
  void SetPaperSize(int paperNumber, double width = 0, double height = 0);
  void SetOrientation(QPageLayout::Orientation orientation);
  QPageSize PaperSize() const { return Paper; }
  QPageLayout::Orientation Orientation() const { return PageOrientation; }
  // Scales every page about the paper's top-left corner (1.0 each: unscaled),
  // for printers that stretch the page; a value that is not positive is 1.
  void SetPageScale(double sx, double sy);
  double PageScaleX() const { return Scale[0]; }
  double PageScaleY() const { return Scale[1]; }
  QString Title;

  // Handlers: the run calls BeforePrint once, then Print once.
  TReportEvent OnBeforePrint;
  TReportEvent OnPrint;

  // Status: RefreshStatus writes StatusFormat into StatusLabel with "%p" the
  // current page, "%0" and "%1" the two status lines.
  QLabel* StatusLabel = nullptr;
  QString StatusFormat;
  QString StatusLine[2];
  QString StatusText() const;
  void RefreshStatus();

  // Begins the document, calls the handlers, ends the document. Clears the
  // aborted flag at its start. An error from a handler or the device abandons
  // the document (nothing is printed) and passes on.
  void Run();
  void NewPage();
  // All later drawing and pages are ignored; the document is not printed.
  virtual void Abort();
  bool Aborted() const { return IsAborted; }
  bool Printing() const { return Painter != nullptr; }
  int CurrentPage() const { return Page; }

  // Device facts of the current (or next) job.
  int XDpi() const { return Dpi[0]; }
  int YDpi() const { return Dpi[1]; }
  double PrintableLeft() const { return Offset[0]; } // inches from the paper edge
  double PrintableTop() const { return Offset[1]; }
  double PageWidth() const; // inches, with the orientation
  double PageHeight() const;

  // Inches from the page corner to device pixels of the current page.
  int XD(double x) const;
  int YD(double y) const;
  QPoint PointD(double x, double y) const { return {XD(x), YD(y)}; }
  // Device rectangle of an inch rectangle: left, top, right - left, bottom - top.
  QRect DeviceRect(double x1, double y1, double x2, double y2) const;

  // Drawing tools.
  void SetPen(const QColor& color, Qt::PenStyle style, int width, TPenMode mode = TPenMode::pmCopy);
  void SetBrush(const QColor& color, Qt::BrushStyle style, const QImage* bitmap = nullptr);
  void SetFont(const QString& name, double sizePoints, TFontStyles styles = {});
  void SetFontColor(const QColor& color);
  void SetBkMode(TBkMode mode) { BkMode = mode; }
  void SetBkColor(const QColor& color) { BkColor = color; }
  const QPen& Pen() const { return CurPen; }
  int PenWidth() const { return PenWidthAsked; }
  const QBrush& Brush() const { return CurBrush; }
  QString FontName() const { return FontFamily; }
  double FontSize() const { return FontPoints; }
  TFontStyles FontStyles() const { return FontStyleSet; }
  QColor FontColor() const { return CurFontColor; }
  // The current font's line height in inches.
  double LineHeight() const;

  // Figures in inches: outline with the pen, fill with the brush.
  void Rectangle(double x1, double y1, double x2, double y2);
  void RoundRect(double x1, double y1, double x2, double y2, double cornerW, double cornerH);
  void Ellipse(double x1, double y1, double x2, double y2);
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  // In device points: filled with the brush (winding rule), outlined with the pen.
  void Polygon(const QPolygon& points);
  // Fills a device rectangle with the brush, no outline.
  void FillRect(const QRect& rect);

  // Text with its baseline at (x, y) inches.
  void PrintXY(double x, double y, const QString& text);
  // Text whose line starts at top y: the baseline is 0.88 line heights lower.
  void PrintLineAt(double x, double top, const QString& text);

  // Paths: between BeginPath and EndPath, figures and text are collected as
  // outlines instead of drawn.
  void BeginPath();
  void EndPath();
  void ClipToPath(); // the path becomes the clip, replacing any clip
  void StrokePath(); // outlines the path with the pen
  void FillPath();   // fills the path with the brush

  // Clip regions: push builds a region, SelectClip clips to the top one,
  // ClearClip removes the clip, PopClip drops the top region.
  void PushClipRect(double x1, double y1, double x2, double y2);
  void PushClipRoundRect(double x1, double y1, double x2, double y2, double cornerW,
                         double cornerH);
  void PushClipEllipse(double x1, double y1, double x2, double y2);
  void PushClipPolygon(const QPolygon& points); // device points, winding rule
  void SelectClip();
  void ClearClip();
  void PopClip();
  int ClipDepth() const { return static_cast<int>(ClipStack.size()); }

  // Pictures: a QPicture is stretched from its bounding rectangle, an image
  // from its full size.
  void StretchDraw(const QRect& deviceRect, const QPicture& picture);
  void StretchDraw(double x1, double y1, double x2, double y2, const QPicture& picture);
  void StretchDraw(const QRect& deviceRect, const QImage& image);
  // Calls draw with the painter mapping source (the drawer's own pixels) onto
  // deviceRect, as StretchDraw maps a picture's bounding rectangle: an object
  // draws straight onto the page instead of recording a picture to replay.
  // The drawer sets the pen, brush and font it draws with (the report's own
  // are left in place, the background is transparent) and may change render
  // hints and the transform; afterwards these and the report's tools are put
  // back. The drawer leaves the clip as it found it.
  void StretchDraw(const QRect& deviceRect, const QRectF& source,
                   const std::function<void(QPainter&)>& draw);
  void StretchDraw(double x1, double y1, double x2, double y2, const QRectF& source,
                   const std::function<void(QPainter&)>& draw);
  void PrintBitmapRect(double x1, double y1, double x2, double y2, const QImage& bitmap);

protected:
  // The device a subclass provides for one document. BeginDocument returns a
  // painter active on the first page (or nullptr when the user cancelled);
  // StartNewPage moves to a fresh page and returns the painter for it; EndDocument finishes and
  // delivers the document; DiscardDocument drops it.
  virtual QPainter* BeginDocument() = 0;
  virtual QPainter* StartNewPage() = 0;
  virtual void EndDocument() = 0;
  virtual void DiscardDocument() = 0;
  // Device facts that BeginDocument establishes.
  void SetDeviceFacts(int xdpi, int ydpi, double offsetLeft, double offsetTop);
  // Scales point sizes of the painter's device to this report's resolution.
  double DeviceFontScale() const;
  enum class TTool { tlPen = 1, tlBrush = 2, tlFont = 4 };
  Q_DECLARE_FLAGS(TTools, TTool)
  static constexpr TTools AllTools{TTool::tlPen, TTool::tlBrush, TTool::tlFont};
  void ApplyTools(TTools tools = AllTools);

  QPageSize Paper;
  QPageLayout::Orientation PageOrientation = QPageLayout::Portrait;

private:
  bool Drawing() const { return Painter && !IsAborted; }
  void ApplyPageScale();
  void AddOrDraw(const QPainterPath& figure, bool fill);
  QPainterPath RectPath(double x1, double y1, double x2, double y2) const;
  QPainterPath RoundRectPath(double x1, double y1, double x2, double y2, double cw,
                             double ch) const;
  QPainterPath EllipsePath(double x1, double y1, double x2, double y2) const;

  QPainter* Painter = nullptr;
  bool IsAborted = false;
  int Page = 0;
  int Dpi[2] = {600, 600};
  double Offset[2] = {0, 0};
  double Scale[2] = {1.0, 1.0};
  QPen CurPen;
  int PenWidthAsked = 1; // device pixels, or -hundredths of an inch
  TPenMode PenMode = TPenMode::pmCopy;
  QBrush CurBrush;
  QString FontFamily = QStringLiteral("Arial");
  double FontPoints = 10;
  TFontStyles FontStyleSet;
  QColor CurFontColor = Qt::black;
  // The painter's font for the current font settings and device.
  QFont DeviceFont;
  bool DeviceFontKept = false;
  double DeviceFontPoints = 0;
  QString DeviceFontOf;
  TFontStyles DeviceFontStyles;
  TBkMode BkMode = TBkMode::bkOpaque;
  QColor BkColor = Qt::white;
  QPoint PenPos;
  bool InPath = false;
  QPainterPath OpenPath;
  QPainterPath ClosedPath;
  std::vector<QPainterPath> ClipStack;
};
