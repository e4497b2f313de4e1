#include "document/Cp1252.h"

#include <QList>

namespace {
// Code points of bytes 0x80..0x9F; the five unassigned bytes map to the C1
// controls of the same value so that every byte reads back unchanged.
const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char Encode(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
  for (int i = 0; i < 32; ++i)
    if (High[i] == c) return char(0x80 + i);
  return '?';
}
} // namespace

QByteArray ToCp1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (char32_t c : text.toUcs4())
    out.append(Encode(c));
  return out;
}

QString FromCp1252(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    const uint8_t u = uint8_t(b);
    out.append(QChar(u >= 0x80 && u < 0xA0 ? High[u - 0x80] : char16_t(u)));
  }
  return out;
}

bool FitsCp1252(const QString& text) {
  for (char32_t c : text.toUcs4())
    if (Encode(c) == '?' && c != U'?') return false;
  return true;
}
