#pragma once

// File and byte helpers shared by the tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The whole file; empty when it cannot be read.
inline QByteArray ReadAll(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file anew; fails the test when it cannot.
inline void WriteAll(const QString& name, const QByteArray& data) {
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
  ASSERT_EQ(f.write(data), data.size()) << name.toStdString();
}

// Bytes from hexadecimal digits; blanks may separate them ("01 54 50").
inline QByteArray Hex(const char* hex) {
  return QByteArray::fromHex(hex);
}
