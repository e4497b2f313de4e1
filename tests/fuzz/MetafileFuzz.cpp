// libFuzzer target: a metafile library on any bytes (TAGORA_METAFILE_KIND
// picks libwmf or libemf2svg by prefixing the header's magic), converted in
// this process so the library's faults show, and its SVG drawn by Qt. The
// program itself converts in a child process (platform/Metafile).
#include "platform/Metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "metafile_fuzz";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  static const bool emf = [] {
    const char* kind = getenv("TAGORA_METAFILE_KIND");
    return kind && strcmp(kind, "emf") == 0;
  }();
  QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  // Keep the magic numbers the libraries check, so the input reaches the player.
  if (emf && file.size() >= 44) {
    memcpy(file.data(), "\x01\0\0\0", 4);
    memcpy(file.data() + 40, " EMF", 4);
  } else if (!emf && file.size() >= 4) {
    memcpy(file.data(), "\xD7\xCD\xC6\x9A", 4);
  }
  const QByteArray svg = MetafileToSvgInProcess(file);
  if (svg.isEmpty()) return 0;
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return 0;
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, 64, 64));
  return 0;
}
