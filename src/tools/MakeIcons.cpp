// tagora_mkicons: renders an SVG icon as PNG pictures of the usual desktop
// icon sizes, for the icon theme folders.
//
//   tagora_mkicons ICON.svg OUTDIR NAME SIZE...   writes OUTDIR/SIZExSIZE/NAME.png

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 5) {
    std::fprintf(stderr, "usage: tagora_mkicons ICON.svg OUTDIR NAME SIZE...\n");
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "tagora_mkicons: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  for (const QString& sizeText : args.mid(4)) {
    const int size = sizeText.toInt();
    if (size <= 0) return 2;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p);
    p.end();
    const QString folder = QStringLiteral("%1/%2x%2").arg(args[2]).arg(size);
    QDir().mkpath(folder);
    if (!image.save(folder + QLatin1Char('/') + args[3] + QStringLiteral(".png"))) return 1;
  }
  return 0;
}
