/*
 * Turns a value stream into readable text by asking the reader for each value's tag and consuming
 * it with the matching read call, so the text follows the stream's order. DumpObjectRecord prints
 * the record's line, then its properties through DumpProperties, then recurses into child records.
 * DumpValue recurses into lists and collections. Each function leaves the reader just past what it
 * printed, and an unknown tag throws EReadError.
 */
#include "document/LabelDump.h"

#include "document/Filer.h"

#include <QLocale>

namespace {

// Printable runs go inside quotes with each quote doubled, and control characters leave the quotes
// as #code. For example "a", CR, "b" gives 'a'#13'b', and an empty text gives ''.
QString Quoted(const QString& text) {
  QString out;
  bool inQuotes = false;
  for (QChar c : text) {
    if (c.unicode() < 32) {
      if (inQuotes) out += QLatin1Char('\'');
      inQuotes = false;
      out += QLatin1Char('#') + QString::number(c.unicode());
      continue;
    }
    if (!inQuotes) out += QLatin1Char('\'');
    inQuotes = true;
    out += c;
    if (c == QLatin1Char('\'')) out += c;
  }
  if (inQuotes || out.isEmpty()) out += inQuotes ? QStringLiteral("'") : QStringLiteral("''");
  return out;
}

QString Blanks(int n) {
  return QString(n, QLatin1Char(' '));
}

QString DumpProperties(TReader& reader, int indent) {
  QString out;
  while (!reader.EndOfList()) {
    const QString path = reader.ReadName();
    out += Blanks(indent) + path + QStringLiteral(" = ") + DumpValue(reader) + QLatin1Char('\n');
  }
  // Consumes the end marker that stopped the loop, so the caller reads child records next.
  reader.ReadListEnd();
  return out;
}

} // namespace

QString DumpValue(TReader& reader) {
  using enum TValueType;
  switch (reader.NextValue()) {
  case vaInt8:
  case vaInt16:
  case vaInt32:
    return QString::number(reader.ReadInteger());
  case vaExtended:
    return QString::number(reader.ReadFloat(), 'g', QLocale::FloatingPointShortest);
  case vaString:
  case vaLString:
  case vaUTF8String:
    return Quoted(reader.ReadString());
  case vaIdent:
  case vaFalse:
  case vaTrue:
  case vaNil:
    return reader.ReadIdent();
  case vaSet:
    return QLatin1Char('[') + reader.ReadSet().join(QStringLiteral(", ")) + QLatin1Char(']');
  case vaBinary: {
    const QByteArray data = reader.ReadBinary();
    QString out = QStringLiteral("(%1 bytes)").arg(data.size());
    if (!data.isEmpty())
      out += QLatin1Char(' ') + QString::fromLatin1(data.left(16).toHex(' ')) +
             (data.size() > 16 ? QStringLiteral(" ...") : QString());
    return out;
  }
  case vaList: {
    reader.ReadListBegin();
    QStringList items;
    while (!reader.EndOfList())
      items << DumpValue(reader);
    reader.ReadListEnd();
    return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
  }
  case vaCollection: {
    // Consumes the collection tag itself. Each item is an optional integer index, printed as n:,
    // followed by a list of named properties.
    reader.ReadValue();
    QStringList items;
    while (!reader.EndOfList()) {
      QString item;
      if (reader.NextValue() != vaList)
        item = QString::number(reader.ReadInteger()) + QLatin1Char(':');
      reader.ReadListBegin();
      QStringList props;
      while (!reader.EndOfList()) {
        const QString path = reader.ReadName();
        props << path + QStringLiteral(" = ") + DumpValue(reader);
      }
      reader.ReadListEnd();
      items << item + QLatin1Char('{') + props.join(QStringLiteral("; ")) + QLatin1Char('}');
    }
    reader.ReadListEnd();
    return QLatin1Char('<') + items.join(QStringLiteral(", ")) + QLatin1Char('>');
  }
  default:
    throw EReadError(QStringLiteral("Invalid property value"));
  }
}

QString DumpObjectRecord(TReader& reader, int indent) {
  QString prefix;
  const uint8_t first = Ord(reader.NextValue()); // a flags byte or the class name's tag
  // Tags from 0xF0 up are a flags byte, not a name's tag: its low nibble is printed, and when the
  // bit with value 2 is set a position integer follows.
  if (first >= 0xF0) {
    reader.ReadValue();
    prefix = QStringLiteral(" (flags %1").arg(first & 0x0F);
    if (first & 2) prefix += QStringLiteral(", position %1").arg(reader.ReadInteger());
    prefix += QLatin1Char(')');
  }
  const QString className = reader.ReadName();
  const QString name = reader.ReadName();
  QString out =
      Blanks(indent) + className + QLatin1Char(' ') + Quoted(name) + prefix + QLatin1Char('\n');
  out += DumpProperties(reader, indent + 2);
  // Child records follow the properties up to the end marker that closes this record.
  while (!reader.EndOfList())
    out += DumpObjectRecord(reader, indent + 2);
  reader.ReadListEnd();
  return out;
}
