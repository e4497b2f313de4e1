/*
 * Draws a label design onto any Qt paint device through the same report engine that prints it.
 * RenderLabel first paints the label's shape for the background and outline with its own painter.
 * It then runs a TDeviceReport whose single page is the device, and its print handler prints the
 * design at the origin. RenderLabelImage picks a whole dots-per-inch that makes the longer side
 * fit the requested size, prepares a transparent image and hands it to RenderLabel.
 */
#include "print/LabelImage.h"

#include "print/SheetJob.h"
#include "report/BaseReport.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <memory>

namespace {

// A report whose one page is a paint device.
class TDeviceReport : public TBaseReport {
public:
  // The device is only referenced and must outlive the report.
  TDeviceReport(QPaintDevice& device, double dpi) : Device(device), Dpi(dpi) {}

protected:
  QPainter* BeginDocument() override {
    // The painter is made when the run starts, not in the constructor. A device takes one active
    // painter at a time, and RenderLabel's background painter must have ended first.
    Painter = std::make_unique<QPainter>(&Device);
    Painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform);
    // The report engine counts whole pixels per inch: 299.6 becomes 300, and never less than 1.
    const int dpi = qMax(1, int(std::lround(Dpi)));
    SetDeviceFacts(dpi, dpi, 0, 0);
    return Painter.get();
  }
  // Every page request returns the same painter, so a further page would draw over the same
  // device.
  QPainter* StartNewPage() override { return Painter.get(); }
  void EndDocument() override { Painter->end(); }
  void DiscardDocument() override { Painter->end(); }

private:
  QPaintDevice& Device;
  double Dpi;
  std::unique_ptr<QPainter> Painter;
};

QPainterPath LabelOutline(const TWindowLayout& layout, double dpi) {
  // Inset by half a pixel so a one-pixel pen stays inside the device: a 2 x 1 inch label at 100
  // dpi gives (0.5, 0.5, 199, 99).
  const QRectF r(0.5, 0.5, layout.LabelWidth * dpi - 1, layout.LabelHeight * dpi - 1);
  QPainterPath path;
  // An unknown shape code draws a rectangle.
  switch (ShapeFromCode(layout.LabelShape).value_or(TLabelShapeType::lsRectangle)) {
  case TLabelShapeType::lsRoundRect: {
    // The corners of the design panel: a quarter of an inch across.
    const double radius = qMin(0.125 * dpi, qMin(r.width(), r.height()) / 2);
    path.addRoundedRect(r, radius, radius);
    break;
  }
  case TLabelShapeType::lsEllipse:
    path.addEllipse(r);
    break;
  default:
    path.addRect(r);
    break;
  }
  return path;
}

} // namespace

void RenderLabel(TSheetDesign& design, const TWindowLayout& layout, QPaintDevice& device,
                 double dpi, const TLabelImageOptions& options) {
  // This painter ends with its block, before the report opens its own painter on the same device.
  if (options.Background.alpha() > 0 || options.Outline.alpha() > 0) {
    QPainter p(&device);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(options.Outline.alpha() > 0 ? QPen(options.Outline, 1) : QPen(Qt::NoPen));
    p.setBrush(options.Background.alpha() > 0 ? QBrush(options.Background) : QBrush(Qt::NoBrush));
    p.drawPath(LabelOutline(layout, dpi));
  }
  TDeviceReport report(device, dpi);
  // The 0.01 inch floor keeps the paper size positive for the report engine.
  report.SetPaperSize(0, qMax(0.01f, layout.LabelWidth), qMax(0.01f, layout.LabelHeight));
  design.StartPrintRun();
  // Pen, brush and font are reset before the design prints at the origin. The capture by reference
  // holds because Run finishes within this function.
  report.OnPrint = [&design](TBaseReport& r) {
    r.SetBrush(Qt::black, Qt::NoBrush);
    r.SetPen(Qt::black, Qt::SolidLine, -1);
    r.SetFont(QStringLiteral("Arial"), 8);
    design.PrintLabel(r, 0, 0);
  };
  report.Run();
}

QImage RenderLabelImage(TSheetDesign& design, const TWindowLayout& layout, int size,
                        const TLabelImageOptions& options) {
  const double longer = qMax(layout.LabelWidth, layout.LabelHeight);
  if (!(longer > 0) || !(qMin(layout.LabelWidth, layout.LabelHeight) > 0)) return {};
  // The clamp to the documented range also keeps the pixel count from going wild on zero or huge
  // requests.
  size = qBound(1, size, 4096);
  // Whole pixels per inch, as the report engine counts them (lengths are
  // single precision: 2.65 is a little more).
  const double dpi = qMax(1.0, std::floor(size / longer + 1e-4));
  const QSize pixels(qMax(1, int(std::lround(layout.LabelWidth * dpi))),
                     qMax(1, int(std::lround(layout.LabelHeight * dpi))));
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  // A transparent fill keeps everything outside the outline see-through.
  image.fill(Qt::transparent);
  const int dpm = int(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  RenderLabel(design, layout, image, dpi, options);
  return image;
}
