/*
 * Shows one page of a recorded report inside a scroll area. TFilePreview holds the open report,
 * the current page number and the zoom, margin and shadow settings, and every change to these goes
 * through Relayout. Relayout resizes the TPreviewPage widget to page plus margins plus shadow and
 * asks it to repaint. The widget's paint event calls back into RenderPage, which draws the grey
 * surround, the shadow and the page, replayed at the screen's pixels per inch scaled by the zoom.
 * SetStream must come before Start, and GoToPage does nothing until Start has succeeded.
 */
#include "report/Filepreview.h"

#include "platform/Screen.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

TPreviewPage::TPreviewPage(TFilePreview* preview) : Preview(preview) {
  // RenderPage fills the whole widget grey first, so Qt need not erase the background before each
  // paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewPage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Clipping to the exposed region limits the replay to what scrolling or an update uncovered.
  painter.setClipRegion(event->region());
  Preview->RenderPage(painter);
}

void TPreviewPage::mousePressEvent(QMouseEvent* event) {
  emit Preview->PageClicked(event->button());
}

TFilePreview::TFilePreview(QScrollArea* scrollBox, QObject* parent) : QObject(parent) {
  SetScrollBox(scrollBox);
}

TFilePreview::~TFilePreview() = default;

void TFilePreview::SetScrollBox(QScrollArea* scrollBox) {
  if (Box == scrollBox) return;
  // Only the page widget this preview made is taken out and deleted; any other widget the caller
  // put into the old box stays there.
  if (Box && PageView && Box->widget() == PageView) delete Box->takeWidget();
  Box = scrollBox;
  if (!Box) return;
  // The box does not resize its widget (widgetResizable is false), so Relayout must give the new
  // page widget its size.
  PageView = new TPreviewPage(this);
  Box->setWidget(PageView);
  Box->setWidgetResizable(false);
  Box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Relayout();
}

bool TFilePreview::Start() {
  // Finish runs first, so a second Start drops the previous report's pages and position.
  Finish();
  if (!File.Open(Stream)) return false;
  IsRunning = true;
  // Page goes back to 0 so that GoToPage(1) sees a change and loads the first page, even when the
  // previous run stood on page 1.
  Page = 0;
  GoToPage(FirstPage());
  return true;
}

void TFilePreview::Finish() {
  IsRunning = false;
  File.Close();
  Picture = QPicture();
  Page = 0;
  Relayout();
}

void TFilePreview::GoToPage(int page) {
  if (!IsRunning || Pages() == 0) return;
  // With 5 pages, GoToPage(0) gives 1 and GoToPage(9) gives 5, so ShowPrevPage on page 1 stays on
  // page 1.
  page = std::clamp(page, FirstPage(), Pages());
  if (page != Page) {
    Page = page;
    Picture = File.Picture(Page - 1);
    Relayout();
    if (Box) Box->verticalScrollBar()->setValue(0);
  }
  // Emitted even when the page did not change, e.g. ShowNextPage on the last page.
  emit PageChanged(Page);
}

void TFilePreview::SetZoomFactor(double percent) {
  // ZoomIn at 795 % asks for 805 and gets 800.
  percent = std::clamp(percent, MinZoom, MaxZoom);
  if (percent != Zoom) {
    Zoom = percent;
    Relayout();
  }
  emit ZoomChanged(Zoom);
}

void TFilePreview::SetMarginPercent(double percent) {
  Margin = std::max(0.0, percent);
  Relayout();
}

void TFilePreview::SetShadowDepth(int pixels) {
  Shadow = std::max(0, pixels);
  Relayout();
}

double TFilePreview::PixelsPerInch() const {
  // At 150 % on a 96 dpi screen this gives 144 pixels per inch.
  return ScreenPixelsPerInch() * Zoom / 100.0;
}

QSize TFilePreview::PageSizePixels() const {
  if (Page < 1 || Page > Pages()) return {};
  const QSizeF inches = File.PageInfo(Page - 1).PaperInches;
  return QSize(qRound(inches.width() * PixelsPerInch()), qRound(inches.height() * PixelsPerInch()));
}

int TFilePreview::MarginPixels() const {
  // The margin follows the shown width: at 2.5 %, an 816-pixel-wide page gets round(20.4) = 20
  // pixels on each side.
  return qRound(PageSizePixels().width() * Margin / 100.0);
}

void TFilePreview::Relayout() {
  if (!PageView) return;
  const QSize page = PageSizePixels();
  const int m = MarginPixels();
  // The margin goes on all four sides; the shadow adds only on the right and at the bottom, where
  // it shows.
  PageView->resize(page.width() + 2 * m + Shadow, page.height() + 2 * m + Shadow);
  PageView->update();
}

double TFilePreview::ZoomPageWidthFactor() const {
  if (!Box || Page < 1) return Zoom;
  const QSizeF inches = File.PageInfo(Page - 1).PaperInches;
  const double view = Box->viewport()->width();
  // On a 900-pixel viewport at 96 dpi, an 8.5-inch page with a 2.5 % margin and no shadow gives
  // 900 × 100 / (96 × 8.5 × 1.05) ≈ 105 %.
  return view * 100.0 /
         (ScreenPixelsPerInch() * (inches.width() * (1 + 2 * Margin / 100.0)) + Shadow);
}

double TFilePreview::ZoomPageFactor() const {
  if (!Box || Page < 1) return Zoom;
  const QSizeF inches = File.PageInfo(Page - 1).PaperInches;
  const double view = Box->viewport()->height();
  // The margin is measured on the width here too, because it is a percent of the page's width; the
  // smaller of the two zooms fits both ways.
  const double byHeight =
      view * 100.0 /
      (ScreenPixelsPerInch() * (inches.height() + 2 * Margin / 100.0 * inches.width()) + Shadow);
  return std::min(ZoomPageWidthFactor(), byHeight);
}

void TFilePreview::RenderPage(QPainter& painter) const {
  const QRect all(0, 0, PageView ? PageView->width() : 0, PageView ? PageView->height() : 0);
  painter.fillRect(all, QColor(128, 128, 128));
  if (Page < 1 || Page > Pages()) return;
  const QSize page = PageSizePixels();
  const int m = MarginPixels();
  if (Shadow > 0)
    painter.fillRect(QRect(m + Shadow, m + Shadow, page.width(), page.height()), Qt::black);
  painter.save();
  painter.translate(m, m);
  // Drawing that reaches past the paper is cut off at its edge instead of spilling into the grey
  // margin.
  painter.setClipRect(QRect(QPoint(0, 0), page), Qt::IntersectClip);
  TReportFile::Render(painter, File.PageInfo(Page - 1), Picture, PixelsPerInch());
  painter.restore();
}
