/*
 * Shows one page of a report file in a scroll area, scaled by a zoom of the screen's resolution.
 * TFilePreview keeps the open file, the current page number and that page's drawing, along with
 * the zoom, margin and shadow. Each change to these calls Relayout, which resizes the page widget
 * and asks it to repaint. The widget, placed in the scroll area by SetScrollBox, paints by calling
 * RenderPage and passes mouse presses on as PageClicked. Start must open the file before GoToPage
 * does anything.
 */
#include "report/FilePreview.h"

#include "platform/Screen.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

TPreviewPage::TPreviewPage(TFilePreview* preview) : Preview(preview) {
  // RenderPage fills the whole widget, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewPage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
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
  // The old page widget is deleted only if it is still the one set in the old scroll area.
  if (Box && PageView && Box->widget() == PageView) delete Box->takeWidget();
  Box = scrollBox;
  if (!Box) return;
  PageView = new TPreviewPage(this);
  Box->setWidget(PageView);
  // Not resizable, because the widget's size comes from Relayout.
  Box->setWidgetResizable(false);
  Box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Relayout();
}

bool TFilePreview::Start() {
  Finish();
  if (!File.Open(Stream)) return false;
  IsRunning = true;
  // Page 0 makes the first page count as a change, so its drawing is loaded.
  Page = 0;
  GoToPage(FirstPage());
  return true;
}

void TFilePreview::Finish() {
  IsRunning = false;
  File.Close();
  Drawing.clear();
  Page = 0;
  Relayout();
}

void TFilePreview::GoToPage(int page) {
  if (!IsRunning || Pages() == 0) return;
  // Example: with 5 pages, a request for page 9 becomes 5.
  page = std::clamp(page, FirstPage(), Pages());
  if (page != Page) {
    Page = page;
    Drawing = File.Drawing(Page - 1);
    Relayout();
    if (Box) Box->verticalScrollBar()->setValue(0);
  }
  // Emitted even when the page is unchanged.
  emit PageChanged(Page);
}

void TFilePreview::SetZoomFactor(double percent) {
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
  return ScreenPixelsPerInch() * Zoom / 100.0;
}

QSize TFilePreview::PageSizePixels() const {
  if (Page < 1 || Page > Pages()) return {};
  const QSizeF inches = File.PageInfo(Page - 1).PaperInches;
  // Example: 8.5 inches at 96 pixels per inch and zoom 100 is 816 pixels.
  return QSize(qRound(inches.width() * PixelsPerInch()), qRound(inches.height() * PixelsPerInch()));
}

int TFilePreview::MarginPixels() const {
  // A percent of the page width, used on every side: 10% of 816 gives 82.
  return qRound(PageSizePixels().width() * Margin / 100.0);
}

void TFilePreview::Relayout() {
  if (!PageView) return;
  const QSize page = PageSizePixels();
  const int m = MarginPixels();
  PageView->resize(page.width() + 2 * m + Shadow, page.height() + 2 * m + Shadow);
  PageView->update();
}

// Zoom at which page plus margins (and shadow) fill the given pixels.
static double FitZoom(double pixels, double inches, int shadow) {
  // One pixel and the shadow are kept free. For example, 900 pixels, shadow 4 and 9.35 inches at
  // 96 pixels per inch give 895 × 100 / 897.6, about 99.7 percent.
  return std::max(0.0, pixels - 1 - shadow) * 100.0 / (ScreenPixelsPerInch() * inches);
}

double TFilePreview::ZoomPageWidthFactor() const {
  if (!Box || Page < 1) return Zoom;
  const QSizeF inches = File.PageInfo(Page - 1).PaperInches;
  const double m = Margin / 100.0;
  const QRect view = Box->contentsRect();
  // Room for the vertical scroll bar unless the whole page fits in height.
  double zoom = FitZoom(view.width(), inches.width() * (1 + 2 * m), Shadow);
  // This is the page height plus a margin above and below, with the margins measured from the page
  // width, at that zoom. If it overflows the view, a scroll bar will take width, so the fit is
  // made again without that width.
  const double tall =
      ScreenPixelsPerInch() * zoom / 100 * (inches.height() + 2 * m * inches.width());
  if (tall + Shadow > view.height())
    zoom = FitZoom(view.width() - Box->verticalScrollBar()->sizeHint().width(),
                   inches.width() * (1 + 2 * m), Shadow);
  return zoom;
}

double TFilePreview::ZoomPageFactor() const {
  if (!Box || Page < 1) return Zoom;
  const QSizeF inches = File.PageInfo(Page - 1).PaperInches;
  const double m = Margin / 100.0;
  const QRect view = Box->contentsRect();
  // The smaller of the two zooms fits both width and height.
  return std::min(FitZoom(view.width(), inches.width() * (1 + 2 * m), Shadow),
                  FitZoom(view.height(), inches.height() + 2 * m * inches.width(), Shadow));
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
  // Clipping to the paper hides any drawing outside it.
  painter.setClipRect(QRect(QPoint(0, 0), page), Qt::IntersectClip);
  TReportFile::Render(painter, File.PageInfo(Page - 1), Drawing, PixelsPerInch());
  painter.restore();
}
