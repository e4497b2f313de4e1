#include "app/ToolIcons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
constexpr int IconSize = 24;

void Letters(QPainter& p, const QString& text, int pixelSize, bool bold, const QRectF& r) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  p.setFont(f);
  p.drawText(r, Qt::AlignCenter, text);
}

void Draw(QPainter& p, TToolIcon which) {
  const QPen ink(QColor(30, 30, 30), 1.6);
  p.setPen(ink);
  p.setBrush(Qt::NoBrush);
  const QRectF box(4, 6, 16, 12);
  switch (which) {
  case tiPointer: {
    QPainterPath arrow;
    arrow.moveTo(7, 3);
    arrow.lineTo(7, 19);
    arrow.lineTo(11, 15);
    arrow.lineTo(14, 21);
    arrow.lineTo(16, 20);
    arrow.lineTo(13, 14);
    arrow.lineTo(18, 14);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    break;
  }
  case tiText: Letters(p, QStringLiteral("A"), 18, true, QRectF(0, 0, 24, 24)); break;
  case tiMultiLine:
    for (int y : {6, 10, 14, 18}) p.drawLine(QPointF(4, y), QPointF(y == 18 ? 13 : 20, y));
    break;
  case tiCounter: Letters(p, QStringLiteral("123"), 10, true, QRectF(0, 0, 24, 24)); break;
  case tiSymbol: Letters(p, QString(QChar(0x263A)), 18, false, QRectF(0, 0, 24, 24)); break;
  case tiRectangle: p.drawRect(box); break;
  case tiEllipse: p.drawEllipse(box); break;
  case tiRoundRect: p.drawRoundedRect(box, 4, 4); break;
  case tiLine: p.drawLine(QPointF(5, 19), QPointF(19, 5)); break;
  case tiImage: {
    p.drawRect(QRectF(3, 5, 18, 14));
    p.setBrush(QColor(40, 140, 60));
    QPolygonF hill{{4, 18}, {10, 10}, {14, 15}, {16, 13}, {20, 18}};
    p.drawPolygon(hill);
    p.setBrush(QColor(240, 190, 30));
    p.drawEllipse(QPointF(16.5, 8.5), 1.8, 1.8);
    break;
  }
  case tiSuperShape: {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5;
      const double r = i % 2 ? 4.0 : 9.5;
      star << QPointF(12 + r * qCos(a), 12.5 + r * qSin(a));
    }
    QLinearGradient g(3, 3, 21, 21);
    g.setColorAt(0, QColor(255, 220, 60));
    g.setColorAt(1, QColor(220, 60, 30));
    p.setBrush(g);
    p.drawPolygon(star);
    break;
  }
  case tiRichText:
    p.setPen(QColor(180, 30, 30));
    Letters(p, QStringLiteral("R"), 15, true, QRectF(1, 0, 12, 24));
    p.setPen(QColor(30, 60, 180));
    Letters(p, QStringLiteral("t"), 13, false, QRectF(11, 2, 11, 22));
    break;
  case tiSuperText: {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(20);
    f.setBold(true);
    QPainterPath path;
    path.addText(5, 20, f, QStringLiteral("S"));
    QLinearGradient g(0, 4, 0, 20);
    g.setColorAt(0, QColor(60, 160, 255));
    g.setColorAt(1, QColor(160, 30, 160));
    p.setBrush(g);
    p.setPen(QPen(Qt::black, 0.8));
    p.drawPath(path);
    break;
  }
  case tiCircleText: {
    p.drawArc(QRectF(4, 4, 16, 16), 0, 16 * 360);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(5);
    p.setFont(f);
    for (int i = 0; i < 6; ++i) {
      p.save();
      p.translate(12, 12);
      p.rotate(-150 + i * 25);
      p.drawText(QPointF(-1.5, -9.5), QString(QChar('a' + i)));
      p.restore();
    }
    break;
  }
  case tiGrid:
    p.setPen(QPen(QColor(0, 128, 0), 2));
    for (int y = 5; y <= 19; y += 4)
      for (int x = 5; x <= 19; x += 4) p.drawPoint(QPointF(x, y));
    break;
  case tiSnap:
    p.setPen(QPen(QColor(0, 128, 0), 2));
    for (int y = 5; y <= 19; y += 7)
      for (int x = 5; x <= 19; x += 7) p.drawPoint(QPointF(x, y));
    p.setPen(ink);
    p.drawRect(QRectF(5, 5, 14, 7));
    break;
  case tiArt: {
    p.setPen(QPen(QColor(150, 150, 150), 1.2));
    p.drawRoundedRect(QRectF(3, 5, 18, 14), 3, 3);
    p.drawArc(QRectF(6, 8, 8, 8), 0, 16 * 270);
    p.drawLine(QPointF(13, 16), QPointF(19, 9));
    break;
  }
  }
}
} // namespace

QIcon ToolIcon(TToolIcon which) {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(IconSize * scale, IconSize * scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    Draw(p, which);
    p.end();
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

QPixmap ProgramPicture(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 64.0, size / 64.0);
  p.setPen(QPen(QColor(90, 90, 90), 1.5));
  p.setBrush(QColor(250, 250, 245));
  p.drawRect(QRectF(12, 4, 40, 56));
  const QColor colours[] = {QColor(230, 90, 60), QColor(60, 140, 220), QColor(80, 170, 90)};
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 2; ++col) {
      p.setPen(QPen(QColor(120, 120, 120), 0.8));
      p.setBrush(row == 1 && col == 0 ? colours[0] : row == 3 && col == 1 ? colours[1] : Qt::white);
      p.drawRoundedRect(QRectF(15 + col * 18.5, 7 + row * 10.6, 16, 8.6), 2, 2);
    }
  return pixmap;
}
