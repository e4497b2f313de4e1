/*
 * Builds and splits the length-prefixed graphic payloads. Each builder prepends its prefix, and
 * each splitter checks that prefix against the block's size before cutting, throwing through
 * Invalid on any mismatch.
 */
#include "document/GraphicData.h"

#include "document/Cp1252.h"
#include "document/Published.h"

namespace {
[[noreturn]] void Invalid() {
  throw EReadError(QStringLiteral("Invalid property value"));
}

QByteArray Le32(quint32 n) {
  const char b[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
  return QByteArray(b, 4);
}

qint64 ReadLe32(const QByteArray& data) {
  if (data.size() < 4) Invalid();
  const auto* u = reinterpret_cast<const uchar*>(data.constData());
  return quint32(u[0] | (u[1] << 8) | (u[2] << 16) | (quint32(u[3]) << 24));
}
} // namespace

QByteArray PictureData(const QString& graphicClass, const QByteArray& graphicData) {
  // At most 63 bytes, so the length fits its one-byte prefix and SplitPictureData accepts the
  // block back.
  const QByteArray name = ToCp1252(graphicClass).left(63);
  return char(name.size()) + name + graphicData;
}

TPictureData SplitPictureData(const QByteArray& block) {
  if (block.isEmpty()) Invalid();
  const int n = uchar(block[0]);
  if (n > 63 || block.size() < 1 + n) Invalid();
  return {FromCp1252(block.mid(1, n)), block.mid(1 + n)};
}

QByteArray BitmapData(const QByteArray& bmpFile) {
  return Le32(quint32(bmpFile.size())) + bmpFile;
}

QByteArray BitmapFile(const QByteArray& graphicData) {
  const qint64 n = ReadLe32(graphicData);
  if (n > graphicData.size() - 4) Invalid();
  return graphicData.mid(4, n);
}

QByteArray MetafileData(const QByteArray& file) {
  return Le32(quint32(file.size() + 4)) + file;
}

QByteArray MetafileFile(const QByteArray& graphicData) {
  const qint64 n = ReadLe32(graphicData);
  // The prefix counts its own four bytes, so a value under 4 means damage and the file is n - 4
  // bytes long.
  if (n < 4 || n > graphicData.size()) Invalid();
  return graphicData.mid(4, n - 4);
}
