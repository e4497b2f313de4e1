// libFuzzer target: the rich text engine's RTF reader. Any bytes must read
// into a document that writes back as RTF, reads again and paints on a
// label-sized page, without a crash, a hang or undefined behaviour.
#include "platform/Screen.h"
#include "richtext/WPRichText.h"
#include "richtext/WPRtfReader.h"
#include "richtext/WPRtfWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cstdlib>

namespace {
struct TSetup {
  TSetup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char* argv[] = {name, nullptr};
    App = new QGuiApplication(argc, argv);
    SetScreenPixelsPerInch(96);
  }
  QGuiApplication* App;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSetup setup;
  const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
  QTextDocument doc;
  ReadRtf(bytes, doc);
  const QByteArray rtf = WriteRtf(doc);
  QTextDocument again;
  ReadRtf(rtf, again);
  TWPRichText renderer;
  renderer.SetDocument(again);
  renderer.SetPageSize(2850, 1440); // 190 by 96 pixels at 96 pixels per inch
  renderer.SetZoom(100);
  QImage image(190, 96, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  renderer.PaintPage(p, image.rect(), 96);
  return 0;
}
