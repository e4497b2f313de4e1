/*
 * Paints a panel face with a one-pixel bevel: light top and left edges, dark bottom and right
 * edges.
 */
#include "app/Graphp.h"

#include <QPainter>

TGraphicPanel::TGraphicPanel(QWidget* parent) : QWidget(parent) {}

void TGraphicPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The rectangle is one pixel in from the right and bottom, so those lines fall on the widget's
  // last pixels.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  p.fillRect(rect(), palette().window());
  p.setPen(palette().light().color());
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(palette().dark().color());
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}
