#pragma once

// The file preview shows a recorded report page by page inside a scroll area,
// replaying the page's vector commands at the zoom asked (100 % = real size on
// the screen). Only the shown page is decoded; nothing is kept as a raster.

#include "report/ReportFiler.h"

#include <QObject>
#include <QPicture>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QIODevice;
class TFilePreview;

// The page as a widget inside the scroll area.
class TPreviewPage : public QWidget {
  Q_OBJECT
public:
  explicit TPreviewPage(TFilePreview* preview);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  TFilePreview* Preview;
};

class TFilePreview : public QObject {
  Q_OBJECT
public:
  explicit TFilePreview(QScrollArea* scrollBox = nullptr, QObject* parent = nullptr);
  ~TFilePreview() override;

  void SetScrollBox(QScrollArea* scrollBox);
  QScrollArea* ScrollBox() const { return Box; }
  // The report file (not owned), as written by a report filer.
  void SetStream(QIODevice* stream) { Stream = stream; }

  // Start reads the report and shows its first page; returns false when the
  // stream holds no report. Finish releases the stream.
  bool Start();
  void Finish();
  bool Running() const { return IsRunning; }

  int Pages() const { return File.PageCount(); }
  int FirstPage() const { return 1; }
  int CurrentPage() const { return Page; }
  void GoToPage(int page); // clamped to the report's pages
  void ShowFirstPage() { GoToPage(FirstPage()); }
  void ShowPrevPage() { GoToPage(Page - 1); }
  void ShowNextPage() { GoToPage(Page + 1); }
  void ShowLastPage() { GoToPage(Pages()); }

  // Zoom in percent of the real size; zoom in/out step by ZoomInc.
  double ZoomFactor() const { return Zoom; }
  void SetZoomFactor(double percent);
  void ZoomIn() { SetZoomFactor(Zoom + ZoomInc); }
  void ZoomOut() { SetZoomFactor(Zoom - ZoomInc); }
  // The zoom at which the whole page, or the page's width, fits the view.
  double ZoomPageFactor() const;
  double ZoomPageWidthFactor() const;
  double ZoomInc = 10;
  static constexpr double MinZoom = 10;
  static constexpr double MaxZoom = 800;

  // Margin around the page, in percent of the page's shown width, and the
  // depth of its shadow in pixels (0: none).
  void SetMarginPercent(double percent);
  double MarginPercent() const { return Margin; }
  void SetShadowDepth(int pixels);
  int ShadowDepth() const { return Shadow; }

  // Pixels of the shown page (without margin) and the page widget.
  QSize PageSizePixels() const;
  TPreviewPage* PageWidget() const { return PageView; }

  // Draws the shown page at the current zoom into painter, margin included.
  void RenderPage(QPainter& painter) const;

signals:
  void PageChanged(int page);
  void ZoomChanged(double percent);
  void PageClicked(Qt::MouseButton button);

private:
  friend class TPreviewPage;
  double PixelsPerInch() const;
  int MarginPixels() const;
  void Relayout();

  QPointer<QScrollArea> Box;
  QPointer<TPreviewPage> PageView;
  QIODevice* Stream = nullptr;
  TReportFile File;
  TPageDrawing Drawing; // the shown page only
  bool IsRunning = false;
  int Page = 0;
  double Zoom = 100;
  double Margin = 2.5;
  int Shadow = 0;
};
