#include "app/ToolIcons.h"

#include "platform/EnumInfo.h"

#include <QPainter>
#include <QSvgRenderer>

// The icons live in the static library: register them once. (Outside any
// namespace: the resource's initialiser is a global function.)
static void RegisterIcons() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(Icons);
    return true;
  }();
  Q_UNUSED(registered);
}

namespace {
constexpr int IconSize = 24;

// By TToolIcon.
const char* const IconFiles[] = {"pointer",    "text",     "multiline", "counter",    "symbol",
                                 "rectangle",  "ellipse",  "roundrect", "line",       "image",
                                 "supershape", "richtext", "supertext", "circletext", "grid",
                                 "snap",       "art",      "barcode"};
static_assert(std::size(IconFiles) == Ord(TToolIcon::tiBarcode) + 1);

// Renders an SVG resource into a transparent pixmap of size x size device pixels.
QPixmap Render(const QString& resource, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QSvgRenderer svg(resource);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  svg.render(&p, QRectF(0, 0, size, size));
  return pixmap;
}
} // namespace

QIcon ToolIcon(TToolIcon which) {
  RegisterIcons();
  const QString resource =
      QStringLiteral(":/icons/%1.svg").arg(QLatin1String(IconFiles[Ord(which)]));
  QIcon icon;
  // Rendered for ordinary and high-density screens, so both stay crisp.
  for (int scale : {1, 2}) {
    QPixmap pixmap = Render(resource, IconSize * scale);
    pixmap.setDevicePixelRatio(scale);
    icon.addPixmap(pixmap);
  }
  return icon;
}

QPixmap ProgramPicture(int size) {
  RegisterIcons();
  return Render(QStringLiteral(":/icons/program.svg"), size);
}
