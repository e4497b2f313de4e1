#pragma once

// One object through the component stream, as the label file writes and
// reads it, for the object tests.

#include "document/Filer.h"

#include <QBuffer>
#include <QByteArray>
#include <QObject>

// The object as one root component in a list.
inline QByteArray WriteComponent(QObject* object) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  TWriter w(&buffer);
  w.WriteListBegin();
  w.WriteRootComponent(object);
  w.WriteListEnd();
  w.FlushBuffer();
  return data;
}

// The last object read from data, owned by owner (none when none was read).
inline QObject* ReadComponent(const QByteArray& data, QObject* owner) {
  QBuffer buffer(const_cast<QByteArray*>(&data));
  buffer.open(QIODevice::ReadOnly);
  TReader reader(&buffer);
  QObject* read = nullptr;
  reader.ReadListBegin();
  reader.ReadComponents(owner, nullptr, [&](QObject* o) { read = o; });
  reader.ReadListEnd();
  return read;
}
