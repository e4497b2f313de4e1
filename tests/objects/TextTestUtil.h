#pragma once

#include "objects/text/Gpbasel.h"

#include <QImage>
#include <QPainter>

// Draws a label into a white image of its size.
inline QImage RenderLabel(TGBaseLabel& label) {
  label.CalcLayout();
  QImage img(label.width(), label.height(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  label.DrawTo(p);
  p.end();
  return img;
}

// Bounding box of the pixels of roughly one colour.
inline QRect PixelsOf(const QImage& img, QRgb color, int tolerance = 60) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      if (qAbs(qRed(c) - qRed(color)) <= tolerance &&
          qAbs(qGreen(c) - qGreen(color)) <= tolerance &&
          qAbs(qBlue(c) - qBlue(color)) <= tolerance)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}
