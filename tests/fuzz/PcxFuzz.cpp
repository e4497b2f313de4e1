// libFuzzer target: the PCX decoder on any bytes: an image within the size
// limit or a null image, never a crash or an out-of-bounds read.
#include "platform/PictureDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QImage image =
      DecodePcx(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!image.isNull() && !PictureSizeAllowed(image.width(), image.height())) __builtin_trap();
  return 0;
}
