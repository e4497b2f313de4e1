// Writes and reads a list of object records and reports the time taken.
// Usage: stream_bench [records]
#include "common/SampleLabel.h"
#include "document/Filer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

// Without an argument 10000 records are made; atoi turns text that is not a number into 0, and
// then no records are made.
int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  TClassRegistry::Register(TSampleLabel::StaticClass());
  QObject design;
  for (int i = 0; i < count; ++i) {
    auto* l = new TSampleLabel(&design);
    l->setObjectName(QStringLiteral("Component%1").arg(i));
    l->Left = i % 500;
    l->Top = i % 300;
    l->Caption = QStringLiteral("Label number %1").arg(i);
    l->ParentFont = (i % 2) == 0;
    l->Font.Style = i % 16;
    l->Angle = i * 0.5;
    // The unsigned product wraps modulo 2^32, so the colours vary from record to record without
    // signed overflow.
    l->BackColor = i * 2654435761u;
    // Every tenth object, where i is divisible by 10, carries two items.
    if (i % 10 == 0) l->Items = {"first line", "second line"};
  }

  QByteArray data;
  QBuffer out(&data);
  out.open(QIODevice::WriteOnly);
  QElapsedTimer timer;
  timer.start();
  {
    TWriter writer(&out);
    writer.WriteListBegin();
    for (QObject* o : design.children())
      writer.WriteRootComponent(o);
    writer.WriteListEnd();
    // The flush happens inside the timed block, so the write time includes putting the bytes into
    // data.
    writer.FlushBuffer();
  }
  const qint64 writeNs = timer.nsecsElapsed();

  QBuffer in(&data);
  in.open(QIODevice::ReadOnly);
  QObject owner;
  int read = 0;
  timer.restart();
  {
    TReader reader(&in);
    reader.ReadListBegin();
    // The callback counts each object read, and the exit code is 1 unless that count equals the
    // number written.
    reader.ReadComponents(&owner, &owner, [&](QObject*) { ++read; });
    reader.ReadListEnd();
  }
  const qint64 readNs = timer.nsecsElapsed();

  std::printf("%d records, %lld bytes\n", count, static_cast<long long>(data.size()));
  std::printf("write: %.1f ms (%.2f us/record)\n", writeNs / 1e6, writeNs / 1e3 / count);
  std::printf("read:  %.1f ms (%.2f us/record), %d objects\n", readNs / 1e6, readNs / 1e3 / count,
              read);
  return read == count ? 0 : 1;
}
