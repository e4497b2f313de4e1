#pragma once

// One label design drawn as a picture, by the same drawing calls that print
// it: thumbnails of label files and pictures exported from a design.

#include "document/Layout.h"

#include <QColor>
#include <QImage>

class QPaintDevice;
class TSheetDesign;

struct TLabelImageOptions {
  // The label's outline (rectangle, rounded rectangle or ellipse) filled with
  // Background and drawn in Outline; a transparent colour leaves it out.
  QColor Background = Qt::white;
  QColor Outline = QColor(0xA0, 0xA0, 0xA0);
};

// Draws the design onto device at dpi pixels per inch, the label's top-left
// corner at the device's origin. The device is (at least) the label's size.
void RenderLabel(TSheetDesign& design, const TWindowLayout& layout, QPaintDevice& device,
                 double dpi, const TLabelImageOptions& options = {});

// The design as a picture whose longer side is size pixels (1 to 4096),
// transparent around the label's outline. Null for a label without area.
QImage RenderLabelImage(TSheetDesign& design, const TWindowLayout& layout, int size,
                        const TLabelImageOptions& options = {});
