#include "design/Gbasepnl.h"

#include "platform/Rounding.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int CornerSize = 24; // rounded outline corners, fixed whatever the zoom

QPainterPath OutlinePath(TLabelShapeType shape, int w, int h) {
  QPainterPath path;
  const QRectF r(0, 0, w + 1, h + 1);
  switch (shape) {
  case lsRectangle: path.addRect(r); break;
  case lsRoundRect: path.addRoundedRect(r, CornerSize / 2.0, CornerSize / 2.0); break;
  case lsEllipse: path.addEllipse(r); break;
  }
  return path;
}
} // namespace

TGBasePanel::TGBasePanel(QWidget* parent) : QWidget(parent) {
  // The panel paints its own white: inside a scroll area it would otherwise
  // take the scroll area's background.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
}

TGBasePanel::~TGBasePanel() = default;

void TGBasePanel::SetScale(float s) {
  if (s == FScale) return;
  Rescaling = true;
  if (FScale * 10 == 0) FScale = 1.0f;
  const float r = s / FScale;
  resize(RoundHalfEven(width() * r), RoundHalfEven(height() * r));
  FScale = s;
  QApplication::processEvents();
  Rescaling = false;
}

void TGBasePanel::SetShape(TLabelShapeType shape) {
  FShape = shape;
  update();
}

void TGBasePanel::SetDrawOutline(bool value) {
  FDrawOutline = value;
  update();
}

void TGBasePanel::SetGridSize(TGridSize value) {
  FGridSize = value;
  update();
}

void TGBasePanel::SetShowGrid(bool value) {
  FShowGrid = value;
  update();
}

void TGBasePanel::SetSnapToGrid(bool value) { FSnapToGrid = value; }

void TGBasePanel::SetPicture(const QPixmap& picture) {
  FPicture = picture;
  update();
}

void TGBasePanel::SetColorPicture(const QPixmap& picture) {
  FColorPicture = picture;
  update();
}

void TGBasePanel::DoLabelChanged() {
  if (!Rescaling && LabelChangedEvent) LabelChangedEvent(this);
}

void TGBasePanel::ClearAll() {}

bool TGBasePanel::KeyDown(int, Qt::KeyboardModifiers) { return false; }

void TGBasePanel::Paint(QPainter& p) {
  const int w = width(), h = height();
  p.fillRect(rect(), Qt::white);
  const QPainterPath clip = OutlinePath(FShape, w, h);
  bool pictureDrawn = false;
  for (const QPixmap* picture : {&FPicture, &FColorPicture}) {
    if (picture->isNull()) continue;
    p.save();
    p.setClipPath(clip);
    p.drawPixmap(QRect(0, 0, w, h), *picture);
    p.restore();
    pictureDrawn = true;
  }
  if (FDrawOutline) {
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(pictureDrawn ? Qt::NoBrush : QBrush(Qt::white));
    // Pixel-aligned outline of (0, 0, W, H), right and bottom exclusive.
    const QRectF r(0.5, 0.5, w - 1, h - 1);
    switch (FShape) {
    case lsRectangle: p.drawRect(r); break;
    case lsRoundRect:
      p.setRenderHint(QPainter::Antialiasing);
      p.drawRoundedRect(r, CornerSize / 2.0, CornerSize / 2.0);
      break;
    case lsEllipse:
      p.setRenderHint(QPainter::Antialiasing);
      p.drawEllipse(r);
      break;
    }
    p.restore();
  }
  if (FShowGrid) {
    // Green dots every 4 (or 8) screen pixels, the first at (2, 2); a dot on
    // black stays black. The grid does not scale with the zoom.
    const int step = FGridSize == gs4x4 ? 4 : 8;
    p.save();
    p.setClipPath(clip);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.setPen(QColor(0, 0x80, 0));
    QVector<QPoint> dots;
    for (int y = 2; y < h; y += step)
      for (int x = 2; x < w; x += step) dots << QPoint(x, y);
    p.drawPoints(dots.constData(), dots.size());
    p.restore();
  }
}

void TGBasePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p);
}
