// libFuzzer target: a label file read with the program's own object classes
// into a real design panel, which is then painted and printed. Any input must
// end in drawn objects or a read error; never a crash, a hang or undefined
// behaviour in an object's setters or drawing. The rich text label is among
// the classes, so "RTFText.Data" blocks go through the RTF reader and are
// painted and printed too.
#include "FuzzDesign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (StartFuzzApplication("design_fuzz"), true);
  (void)started;
  ReadPaintAndPrint(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  return 0;
}
