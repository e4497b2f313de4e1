// libFuzzer target: the pictures Qt's readers decode for the loader (BMP with
// RLE, DIB, JPEG, GIF, PNG, ICO), through the loader's size limit. The first
// byte picks the reader, as the format key would.
#include "platform/PictureDecoders.h"

#include <QGuiApplication>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "qtimage_fuzz";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  if (size < 1) return 0;
  static const int Keys[] = {0, 1, 2, 4, 5, 6};
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  DecodeRasterPicture(bytes, Keys[data[0] % 6]);
  return 0;
}
