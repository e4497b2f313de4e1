// libFuzzer target for the component stream reader: any input must end in
// objects or a read error, never a crash, a hang or an unbounded allocation.
// What reads without error must write back stably.
#include "common/SampleLabel.h"
#include "document/Filer.h"

#include <QBuffer>
#include <cstdlib>

namespace {
struct TSetup {
  TSetup() { TClassRegistry::Register(TSampleLabel::StaticClass()); }
};

QByteArray ReadAndWrite(const QByteArray& data, bool& ok) {
  QObject owner;
  QBuffer in(const_cast<QByteArray*>(&data));
  in.open(QIODevice::ReadOnly);
  std::vector<QObject*> objects;
  ok = true;
  try {
    TReader reader(&in);
    reader.OnSetName = [](TReader&, QObject*, QString& name) { name.clear(); };
    reader.ReadListBegin();
    reader.ReadComponents(&owner, &owner, [&](QObject* o) { objects.push_back(o); });
    reader.ReadListEnd();
  } catch (const EQXError&) {
    ok = false;
    return {};
  }
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  TWriter writer(&buffer);
  writer.WriteListBegin();
  for (QObject* o : objects)
    writer.WriteRootComponent(o);
  writer.WriteListEnd();
  writer.FlushBuffer();
  return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSetup setup;
  bool ok;
  const QByteArray first =
      ReadAndWrite(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), ok);
  if (!ok) return 0;
  const QByteArray second = ReadAndWrite(first, ok);
  if (!ok) std::abort(); // what was written must read
  const QByteArray third = ReadAndWrite(second, ok);
  if (!ok || third != second) std::abort(); // and write back the same
  return 0;
}
