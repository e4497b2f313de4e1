/*
 * Test helpers for the report engine. TImageReport renders each page of a report into its own
 * QImage at a fixed resolution, optionally shifted by a printable-area offset. DrawSampleLabel
 * draws one label with a pen, brushes, rectangle, ellipse, rounded rectangle, line and text.
 * DifferentPixels, IsWhite and IsDark compare or classify pixels. The overrides keep at most one
 * page open: beginning opens it, each new page closes the open page and opens another, and ending
 * or discarding closes the last, so Images holds one image per page.
 */
#pragma once

#include "report/BaseReport.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <vector>

// A report that draws its pages straight into images at a chosen resolution:
// the "direct rendering" the recorded pages are compared with.
class TImageReport : public TBaseReport {
public:
  // dpi applies to both axes; the offsets are inches from the paper's edge to the printable area.
  explicit TImageReport(int dpi, double offsetLeft = 0, double offsetTop = 0)
      : Res(dpi), OffL(offsetLeft), OffT(offsetTop) {}
  std::vector<QImage> Images;

protected:
  QPainter* BeginDocument() override {
    Images.clear();
    // The device facts are set before OpenPage, which sizes the image from the page size.
    SetDeviceFacts(Res, Res, OffL, OffT);
    OpenPage();
    return P.get();
  }
  QPainter* StartNewPage() override {
    ClosePage();
    OpenPage();
    return P.get();
  }
  void EndDocument() override { ClosePage(); }
  // A discarded document still closes its page, so a partly drawn page is kept in Images.
  void DiscardDocument() override { ClosePage(); }

private:
  void OpenPage() {
    // Pixels are inches times dpi, rounded: 8.5 in at 100 dpi gives 850. The dots per meter are
    // 100 / 0.0254, about 3937.
    QImage image(std::lround(PageWidth() * Res), std::lround(PageHeight() * Res),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(std::lround(Res / 0.0254));
    image.setDotsPerMeterY(std::lround(Res / 0.0254));
    image.fill(Qt::white);
    Page = image;
    // The painter draws on the member Page, so ClosePage appends the finished drawing.
    P = std::make_unique<QPainter>(&Page);
    P->translate(OffL * Res, OffT * Res); // device pixels count from the printable area
  }
  void ClosePage() {
    // Painting is ended before the copy is appended.
    P->end();
    Images.push_back(Page);
  }
  QImage Page;
  int Res;
  double OffL, OffT;
  std::unique_ptr<QPainter> P;
};

// One label's worth of every kind of drawing, at (x, y) inches.
inline void DrawSampleLabel(TBaseReport& r, double x, double y, const QString& text) {
  r.SetPen(Qt::black, Qt::SolidLine, -1);
  r.SetBrush(QColor(255, 230, 150), Qt::SolidPattern);
  r.Rectangle(x, y, x + 2.5, y + 0.9);
  r.SetBrush(QColor(80, 140, 230), Qt::SolidPattern);
  r.Ellipse(x + 1.9, y + 0.1, x + 2.4, y + 0.6);
  r.RoundRect(x + 1.3, y + 0.1, x + 1.8, y + 0.6, 0.2, 0.2);
  r.SetPen(Qt::darkRed, Qt::SolidLine, -3);
  r.MoveTo(x + 0.1, y + 0.75);
  r.LineTo(x + 2.4, y + 0.75);
  r.SetFont(QStringLiteral("Liberation Sans"), 14, TFontStyle::fsBold);
  r.SetFontColor(Qt::darkBlue);
  r.SetBkMode(TBkMode::bkTransparent);
  r.PrintXY(x + 0.1, y + 0.45, text);
}

// Fraction of pixels whose colours differ by more than tolerance per channel.
inline double DifferentPixels(const QImage& a, const QImage& b, int tolerance = 48) {
  if (a.size() != b.size()) return 1.0;
  const QImage ca = a.convertToFormat(QImage::Format_RGB32);
  const QImage cb = b.convertToFormat(QImage::Format_RGB32);
  long differ = 0;
  for (int y = 0; y < ca.height(); ++y) {
    const QRgb* la = reinterpret_cast<const QRgb*>(ca.constScanLine(y));
    const QRgb* lb = reinterpret_cast<const QRgb*>(cb.constScanLine(y));
    for (int x = 0; x < ca.width(); ++x)
      if (std::abs(qRed(la[x]) - qRed(lb[x])) > tolerance ||
          std::abs(qGreen(la[x]) - qGreen(lb[x])) > tolerance ||
          std::abs(qBlue(la[x]) - qBlue(lb[x])) > tolerance)
        ++differ;
  }
  return double(differ) / (double(ca.width()) * ca.height());
}

// Each channel must be above 240 to count as white.
inline bool IsWhite(QRgb c) {
  return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}
// Each channel must be below 80 to count as dark.
inline bool IsDark(QRgb c) {
  return qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80;
}
