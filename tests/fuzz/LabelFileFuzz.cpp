// libFuzzer target for the label-file reader: any input must end in objects
// and a layout, or in a read error with the completed objects kept; never a
// crash, a hang or an unbounded allocation. A file that reads must write
// back and read again to the same bytes.
#include "common/SampleLabel.h"
#include "document/Filer.h"
#include "document/LabelObjectFiler.h"

#include <QBuffer>
#include <cstdlib>

namespace {
struct TSetup {
  TSetup() { TClassRegistry::Register(TSampleLabel::StaticClass()); }
};

bool Read(const QByteArray& data, QObject& panel, TLabelLayout& layout) {
  QBuffer in(const_cast<QByteArray*>(&data));
  in.open(QIODevice::ReadOnly);
  try {
    TGLabelObjectFiler().ReadLabelFile(&panel, &panel, layout, in);
    return true;
  } catch (const EQXError&) {
    return false;
  }
}

QByteArray Write(const QObject& panel, const TLabelLayout& layout) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  TGLabelObjectFiler().WriteLabelFile(&panel, buffer, layout);
  return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSetup setup;
  QObject panel;
  TLabelLayout layout;
  if (!Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), panel, layout))
    return 0;
  const QByteArray first = Write(panel, layout);
  QObject again;
  TLabelLayout layoutAgain;
  if (!Read(first, again, layoutAgain)) std::abort();   // what was written must read
  if (Write(again, layoutAgain) != first) std::abort(); // and write back the same
  return 0;
}
