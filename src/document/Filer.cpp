/*
 * Serializes objects described by published property lists into a tagged byte stream and reads
 * them back. TWriter collects output in its 1000-byte buffer and emits each value as a one-byte
 * tag followed by a little-endian payload. WriteComponent writes the class name, the object name,
 * the properties, an end marker, the child records and a second end marker. TReader mirrors this
 * with a read-ahead buffer and peeks at tags through NextValue. ReadComponents drives
 * ReadComponent, ReadProperty and ReadPropValue recursively, counting nesting in Depth. Component
 * references and Loaded hooks are queued while reading and handled in FinishLoading only after the
 * records are read, so a reference may name an object that appears later in the stream.
 */
#include "document/Filer.h"

#include "document/Cp1252.h"
#include "document/Float80.h"

#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace {
// Nesting of lists, collections and child records that the reader follows.
constexpr int MaxDepth = 64;

// Reader failures go through here as EReadError with a fixed message. Being [[noreturn]] lets the
// switch defaults in ReadInteger and similar methods end without a return.
[[noreturn]] void ReadError(const char* message) {
  throw EReadError(QString::fromLatin1(message));
}
[[noreturn]] void InvalidValue() {
  ReadError("Invalid property value");
}

// Case-insensitive linear search that returns the first match's index or -1. Streamed enum and set
// member names are mapped to ordinals with it, so a name that occurs twice in ValueNames resolves
// to the earlier index.
qsizetype IndexOfName(const QStringList& names, const QString& name) {
  for (qsizetype i = 0; i < names.size(); ++i)
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// For an EQXError its Text() is used; any other exception's what() is decoded from the local 8-bit
// encoding.
QString ErrorText(const std::exception& e) {
  if (auto* q = dynamic_cast<const EQXError*>(&e)) return q->Text();
  return QString::fromLocal8Bit(e.what());
}
} // namespace

TFiler::TFiler(QIODevice* stream) : FStream(stream) {}

// ---------------------------------------------------------------- writer

TWriter::TWriter(QIODevice* stream) : TFiler(stream) {}

// A destructor must not throw, so a flush failure here is swallowed and the buffered bytes are
// lost.
TWriter::~TWriter() {
  try {
    FlushBuffer();
  } catch (...) {
  }
}

// BufPos is reset before the write, so after a failed write the buffered bytes are dropped and a
// later flush does not write them again.
void TWriter::FlushBuffer() {
  if (BufPos == 0) return;
  const int count = BufPos;
  BufPos = 0;
  // A short write counts as a failure, the same as having no device.
  if (!FStream || FStream->write(Buffer, count) != count)
    throw EFilerError(QStringLiteral("Stream write error"));
}

// Copies in chunks no larger than the free space in Buffer and flushes only when the buffer is
// full. For example, 2500 bytes into an empty buffer cause two flushes of 1000 bytes and leave 500
// buffered.
void TWriter::Write(const void* data, qint64 count) {
  const char* p = static_cast<const char*>(data);
  while (count > 0) {
    if (BufPos == BufferSize) FlushBuffer();
    const int n = int(std::min<qint64>(count, BufferSize - BufPos));
    std::memcpy(Buffer + BufPos, p, n);
    BufPos += n;
    p += n;
    count -= n;
  }
}

void TWriter::WriteValue(TValueType value) {
  const uint8_t b = Ord(value);
  Write(&b, 1);
}

// Picks the narrowest signed width that holds the value, in little-endian order. For example, 100
// gives tag 2 then 0x64; 300 gives tag 3 then 0x2C 0x01; 70000 gives tag 4 then 0x70 0x11 0x01
// 0x00.
void TWriter::WriteInteger(qint32 value) {
  if (value >= -128 && value <= 127) {
    WriteValue(vaInt8);
    const int8_t v = int8_t(value);
    Write(&v, 1);
  } else if (value >= -32768 && value <= 32767) {
    WriteValue(vaInt16);
    // Casting through uint16_t keeps the two's-complement bits, so -200 becomes 0xFF38 and is
    // written as 0x38 0xFF.
    const uint16_t v = uint16_t(value);
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Write(b, 2);
  } else {
    WriteValue(vaInt32);
    const uint32_t v = uint32_t(value);
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Write(b, 4);
  }
}

// Uses the extended tag even for whole numbers; ReadFloat also accepts the integer tags.
void TWriter::WriteFloat(double value) {
  WriteValue(vaExtended);
  const TFloat80Bytes b = DoubleToFloat80(value);
  Write(b.data(), 10);
}

// The length is the UTF-8 byte count, not the character count, as a 32-bit little-endian value.
void TWriter::WriteUTF8String(const QString& value) {
  const QByteArray bytes = value.toUtf8();
  WriteValue(vaUTF8String);
  const uint32_t n = uint32_t(bytes.size());
  const uint8_t b[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  Write(b, 4);
  Write(bytes.constData(), bytes.size());
}

// Text that fits Windows-1252 is a short string with a one-byte length when under 256 bytes, and
// otherwise a long string with a four-byte length. For example, 255 encoded bytes take tag 6 and
// 256 take tag 12.
void TWriter::WriteString(const QString& value) {
  if (!FitsCp1252(value)) return WriteUTF8String(value);
  const QByteArray bytes = ToCp1252(value);
  if (bytes.size() < 256) {
    WriteValue(vaString);
    const uint8_t n = uint8_t(bytes.size());
    Write(&n, 1);
  } else {
    WriteValue(vaLString);
    const uint32_t n = uint32_t(bytes.size());
    const uint8_t b[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    Write(b, 4);
  }
  Write(bytes.constData(), bytes.size());
}

// The comparison ignores case, so an identifier spelled "TRUE" is stored as the true tag and reads
// back as "True".
void TWriter::WriteIdent(const QString& ident) {
  if (ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
    WriteValue(vaFalse);
  else if (ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
    WriteValue(vaTrue);
  else if (ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
    WriteValue(vaNil);
  else {
    WriteValue(vaIdent);
    WriteName(ident);
  }
}

void TWriter::WriteBoolean(bool value) {
  WriteValue(value ? vaTrue : vaFalse);
}

// A character that fits goes out as a one-byte short string. One that does not goes out as a UTF-8
// string, which ReadChar accepts when it decodes to exactly one UTF-16 unit.
void TWriter::WriteChar(QChar value) {
  if (!FitsCp1252(QString(value))) return WriteUTF8String(QString(value));
  const QByteArray b = ToCp1252(QString(value));
  WriteValue(vaString);
  const uint8_t n = 1;
  Write(&n, 1);
  Write(b.constData(), 1);
}

// Empty member names are dropped because the empty name written last is the set's terminator.
void TWriter::WriteSet(const QStringList& members) {
  WriteValue(vaSet);
  for (const QString& m : members)
    if (!m.isEmpty()) WriteName(m);
  WriteName(QString());
}

// The callback writes into a memory buffer first because the length prefix must come before the
// data. A null callback yields a zero-length binary value.
void TWriter::WriteBinary(const std::function<void(QIODevice&)>& writeData) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (writeData) writeData(buffer);
  buffer.close();
  WriteValue(vaBinary);
  const uint32_t n = uint32_t(data.size());
  const uint8_t b[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  Write(b, 4);
  Write(data.constData(), data.size());
}

// Names are cut to 255 bytes to fit the one-byte length. Characters outside Windows-1252 become
// '?' here, because names have no UTF-8 form.
void TWriter::WriteName(const QString& name) {
  QByteArray bytes = ToCp1252(name);
  if (bytes.size() > 255) bytes.truncate(255);
  const uint8_t n = uint8_t(bytes.size());
  Write(&n, 1);
  Write(bytes.constData(), n);
}

// ReadSignature requires these four bytes before each root record.
void TWriter::WriteSignature() {
  Write("TPF0", 4);
}

// Root must be set before writing, because component references and event handlers are judged
// against it.
void TWriter::WriteRootComponent(QObject* root, const TPublishedClass* cls) {
  Root = root;
  WriteSignature();
  WriteComponent(root, cls);
}

// Falls back to the registry lookup when no class is given. An unregistered object raises
// EFilerError naming its C++ class.
void TWriter::WriteComponent(QObject* object, const TPublishedClass* cls) {
  if (!cls) cls = TClassRegistry::FindFor(object);
  if (!cls)
    throw EFilerError(QStringLiteral("Class %1 not found")
                          .arg(QString::fromLatin1(object->metaObject()->className())));
  WriteName(cls->Name);
  WriteName(object->objectName());
  WriteProperties(object, *cls, QString());
  WriteListEnd();
  // Children are written without an explicit class, so each one is looked up from its own object.
  if (cls->Children)
    for (QObject* child : cls->Children(object))
      WriteComponent(child);
  WriteListEnd();
}

// Values equal to their default are omitted, as are zero floats, empty text and empty string
// lists. When reading, those properties are simply not assigned.
void TWriter::WriteProperties(void* instance, const TPublishedClass& cls, const QString& prefix) {
  for (const TPropInfo& p : cls.Props) {
    const bool objectKind = p.Kind == TPropKind::pkObject || p.Kind == TPropKind::pkCollection ||
                            p.Kind == TPropKind::pkStrings || p.Kind == TPropKind::pkData;
    // Read-only properties are skipped unless they are object-like kinds, whose content is reached
    // through an accessor rather than a setter.
    if (!p.Writable && !objectKind) continue;
    if (!p.IsStored(instance)) continue;
    const QString path = prefix + p.Name;
    switch (p.Kind) {
    case TPropKind::pkInteger:
    case TPropKind::pkEnum:
    case TPropKind::pkSet:
    case TPropKind::pkChar: {
      const qint32 v = qint32(p.GetOrd(instance));
      // The ordinal and the Default are both compared as 32-bit values; when they match, nothing
      // is written, not even the name.
      if (p.Default && qint32(*p.Default) == v) break;
      WriteName(path);
      if (p.Kind == TPropKind::pkInteger) {
        // An integer with an identifier table is written by name when the table knows the value,
        // and as a number otherwise; ReadPropValue accepts either form.
        const std::optional<QString> name = p.Idents ? p.Idents->NameOf(v) : std::nullopt;
        if (name)
          WriteIdent(*name);
        else
          WriteInteger(v);
      } else if (p.Kind == TPropKind::pkEnum) {
        if (v >= 0 && v < p.ValueNames.size())
          WriteIdent(p.ValueNames[v]);
        else
          WriteInteger(v);
      } else if (p.Kind == TPropKind::pkSet) {
        QStringList members;
        // Bit n of the value selects ValueNames[n], for at most the first 32 names. For example,
        // value 5 with names A, B, C gives members A and C.
        for (int bit = 0; bit < 32 && bit < p.ValueNames.size(); ++bit)
          if (uint32_t(v) & (uint32_t(1) << bit)) members << p.ValueNames[bit];
        WriteSet(members);
      } else {
        WriteChar(QChar(char16_t(v)));
      }
      break;
    }
    case TPropKind::pkFloat: {
      const double v = p.GetFloat(instance);
      // A zero float is treated as the default and not written.
      if (v == 0) break;
      WriteName(path);
      WriteFloat(v);
      break;
    }
    case TPropKind::pkText: {
      const QString v = p.GetText(instance);
      if (v.isEmpty()) break;
      WriteName(path);
      WriteString(v);
      break;
    }
    case TPropKind::pkObject: {
      void* inner = p.GetObject(instance);
      // An embedded object has no value of its own; its properties are written flat under dotted
      // paths such as "Font.Size".
      if (inner && p.ObjectClass) WriteProperties(inner, *p.ObjectClass, path + '.');
      break;
    }
    // A collection is written as its name, the collection tag, one list of properties per item and
    // an end marker. Items carry no index, so the reader appends them in order.
    case TPropKind::pkCollection: {
      void* coll = p.GetObject(instance);
      if (!coll || !p.Collection.ItemClass) break;
      WriteName(path);
      WriteValue(vaCollection);
      const int count = p.Collection.Count(coll);
      for (int i = 0; i < count; ++i) {
        WriteListBegin();
        WriteProperties(p.Collection.Item(coll, i), *p.Collection.ItemClass, QString());
        WriteListEnd();
      }
      WriteListEnd();
      break;
    }
    // Written under "Name.Strings" as a list of strings, which ReadProperty recognizes by that
    // last part.
    case TPropKind::pkStrings: {
      const QStringList lines = p.GetStrings(instance);
      if (lines.isEmpty()) break;
      WriteName(path + QLatin1String(".Strings"));
      WriteListBegin();
      for (const QString& line : lines)
        WriteString(line);
      WriteListEnd();
      break;
    }
    // Binary content is written under "Name.Data"; the property writes into the buffer that
    // WriteBinary supplies.
    case TPropKind::pkData:
      if (!p.HasData(instance)) break;
      WriteName(path + QLatin1String(".Data"));
      WriteBinary([&](QIODevice& d) { p.WriteData(instance, d); });
      break;
    // A referenced component is stored by name. One owned by an object other than Root gets that
    // owner's name as a prefix, for example "Panel1.Button1", which ResolveFixups looks up in two
    // steps. An unnamed component is not written.
    case TPropKind::pkComponent: {
      QObject* c = p.GetComponent(instance);
      if (!c) break;
      QString name = c->objectName();
      QObject* owner = c->parent();
      if (owner && owner != Root && !name.isEmpty()) name = owner->objectName() + '.' + name;
      if (name.isEmpty()) break;
      WriteName(path);
      WriteIdent(name);
      break;
    }
    // Only handlers bound to Root and naming a method published by Root's registered class are
    // written; all other handlers are left out of the stream.
    case TPropKind::pkEvent: {
      const TMethod m = p.GetMethod(instance);
      if (!Root || m.Data != Root || m.Name.isEmpty()) break;
      const TPublishedClass* rootCls = TClassRegistry::FindFor(Root);
      if (!rootCls || !rootCls->FindMethod(m.Name)) break;
      WriteName(path);
      WriteIdent(m.Name);
      break;
    }
    }
  }
  // Each extra entry writes its own value after its name. Entries without a HasData test are never
  // written.
  for (const TExtraEntry& e : cls.Extras) {
    if (!e.HasData || !e.HasData(instance)) continue;
    WriteName(prefix + e.Name);
    e.Write(instance, *this);
  }
}

// ---------------------------------------------------------------- reader

TReader::TReader(QIODevice* stream) : TFiler(stream) {}

// The read-ahead may have pulled bytes past the last value consumed. Seeking back by the unread
// count leaves the device just after what was read; a sequential device cannot seek, so this step
// is skipped for it.
TReader::~TReader() {
  if (FStream && !FStream->isSequential() && BufEnd > BufPos)
    FStream->seek(FStream->pos() - (BufEnd - BufPos));
}

// Returns false at the end of the data or on a read error. BufPos and BufEnd change only when at
// least one byte arrived.
bool TReader::FillBuffer() {
  if (!FStream) return false;
  const qint64 n = FStream->read(Buffer, BufferSize);
  if (n <= 0) return false;
  BufPos = 0;
  BufEnd = int(n);
  return true;
}

// Raises "Stream read error" if the device runs out before count bytes; the bytes copied up to
// that point are already consumed.
void TReader::Read(void* data, qint64 count) {
  char* p = static_cast<char*>(data);
  while (count > 0) {
    if (BufPos == BufEnd && !FillBuffer()) ReadError("Stream read error");
    const int n = int(std::min<qint64>(count, BufEnd - BufPos));
    std::memcpy(p, Buffer + BufPos, n);
    BufPos += n;
    p += n;
    count -= n;
  }
}

QByteArray TReader::ReadBytes(qint64 count) {
  QByteArray out;
  if (count < 0) ReadError("Stream read error");
  // Grow in steps so that a huge length in a damaged stream fails at the
  // end of the data instead of allocating it up front.
  constexpr qint64 Step = 1 << 16;
  // For example, a claimed length of 200000 resizes to 65536, 131072, 196608 and then 200000
  // bytes, failing at whichever step the stream runs out.
  while (count > 0) {
    const qint64 n = std::min(count, Step);
    const qsizetype old = out.size();
    out.resize(old + n);
    Read(out.data() + old, n);
    count -= n;
  }
  return out;
}

// Adds the bytes still buffered to what the device reports as available; ReadCollection uses this
// to bound item indexes.
qint64 TReader::Remaining() const {
  qint64 r = BufEnd - BufPos;
  if (FStream) r += FStream->bytesAvailable();
  return r;
}

TValueType TReader::ReadValue() {
  uint8_t b;
  Read(&b, 1);
  return TValueType(b);
}

// Refills the buffer if needed but does not advance BufPos, so the following ReadValue returns the
// same tag.
TValueType TReader::NextValue() {
  if (BufPos == BufEnd && !FillBuffer()) ReadError("Stream read error");
  return TValueType(uint8_t(Buffer[BufPos]));
}

void TReader::ReadListBegin() {
  if (ReadValue() != vaList) InvalidValue();
}

void TReader::ReadListEnd() {
  if (ReadValue() != vaNull) InvalidValue();
}

// Accepts only the three integer tags. The 16-bit form is sign-extended through int16_t, so bytes
// 0x38 0xFF give -200.
qint32 TReader::ReadInteger() {
  switch (ReadValue()) {
  case vaInt8: {
    int8_t v;
    Read(&v, 1);
    return v;
  }
  case vaInt16: {
    uint8_t b[2];
    Read(b, 2);
    return int16_t(uint16_t(b[0] | (b[1] << 8)));
  }
  case vaInt32: {
    uint8_t b[4];
    Read(b, 4);
    return qint32(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                  (uint32_t(b[3]) << 24));
  }
  default:
    InvalidValue();
  }
}

// A whole number stored with an integer tag is widened to double.
double TReader::ReadFloat() {
  if (NextValue() == vaExtended) {
    ReadValue();
    TFloat80Bytes b;
    Read(b.data(), 10);
    return Float80ToDouble(b);
  }
  return ReadInteger(); // older writers stored whole numbers as integers
}

// Short and long strings are decoded as Windows-1252. A long-string length with the top bit set
// turns negative in the qint32 cast and is rejected.
QString TReader::ReadString() {
  qint64 n;
  switch (ReadValue()) {
  case vaString: {
    uint8_t len;
    Read(&len, 1);
    n = len;
    break;
  }
  case vaLString: {
    uint8_t b[4];
    Read(b, 4);
    n = qint32(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
               (uint32_t(b[3]) << 24));
    if (n < 0) InvalidValue();
    break;
  }
  case vaUTF8String:
    return QString::fromUtf8(ReadBytes(ReadLength()));
  default:
    InvalidValue();
  }
  return FromCp1252(ReadBytes(n));
}

// Rejecting the top bit limits lengths to 0x7FFFFFFF.
qint64 TReader::ReadLength() {
  uint8_t b[4];
  Read(b, 4);
  const qint32 n = qint32(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                          (uint32_t(b[3]) << 24));
  if (n < 0) InvalidValue();
  return n;
}

// The three constant tags map back to fixed spellings, so whatever case was written, they read
// back as shown here.
QString TReader::ReadIdent() {
  switch (ReadValue()) {
  case vaIdent:
    return ReadName();
  case vaFalse:
    return QStringLiteral("False");
  case vaTrue:
    return QStringLiteral("True");
  case vaNil:
    return QStringLiteral("nil");
  default:
    InvalidValue();
  }
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
  case vaFalse:
    return false;
  case vaTrue:
    return true;
  default:
    InvalidValue();
  }
}

// A short string must hold exactly one byte here; all of its bytes are consumed before the length
// is checked.
QChar TReader::ReadChar() {
  if (NextValue() == vaUTF8String) {
    const QString c = ReadString();
    if (c.size() != 1) InvalidValue();
    return c.at(0);
  }
  if (ReadValue() != vaString) InvalidValue();
  uint8_t len;
  Read(&len, 1);
  const QByteArray b = ReadBytes(len);
  if (len != 1) InvalidValue();
  return FromCp1252(b).at(0);
}

// Reads names until an empty one and does not check them against any list.
QStringList TReader::ReadSet() {
  if (ReadValue() != vaSet) InvalidValue();
  QStringList members;
  for (;;) {
    const QString name = ReadName();
    if (name.isEmpty()) break;
    members << name;
  }
  return members;
}

// Follows the same length rule as long strings, and the data is read in 64 KiB steps through
// ReadBytes.
QByteArray TReader::ReadBinary() {
  if (ReadValue() != vaBinary) InvalidValue();
  uint8_t b[4];
  Read(b, 4);
  const qint64 n = qint32(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                          (uint32_t(b[3]) << 24));
  if (n < 0) InvalidValue();
  return ReadBytes(n);
}

QString TReader::ReadName() {
  uint8_t len;
  Read(&len, 1);
  return FromCp1252(ReadBytes(len));
}

void TReader::ReadSignature() {
  char sig[4];
  Read(sig, 4);
  if (std::memcmp(sig, "TPF0", 4) != 0) ReadError("Invalid stream format");
}

// Depth counts the open records, lists and collections, so the 65th nested level fails.
void TReader::Enter() {
  if (++Depth > MaxDepth) ReadError("Invalid stream format");
}

// Consumes one value of any known tag without interpreting it, and recurses into lists and
// collections. In a collection, an item may start with an integer index, which is skipped before
// the item's property list.
void TReader::SkipValue() {
  switch (NextValue()) {
  case vaNull:
  case vaFalse:
  case vaTrue:
  case vaNil:
    ReadValue();
    break;
  case vaList:
    ReadValue();
    Enter();
    while (!EndOfList())
      SkipValue();
    ReadListEnd();
    Leave();
    break;
  case vaInt8:
  case vaInt16:
  case vaInt32:
    ReadInteger();
    break;
  case vaExtended:
    ReadFloat();
    break;
  case vaString:
  case vaLString:
  case vaUTF8String:
    ReadString();
    break;
  case vaIdent:
    ReadIdent();
    break;
  case vaBinary:
    ReadBinary();
    break;
  case vaSet:
    ReadSet();
    break;
  case vaCollection:
    ReadValue();
    Enter();
    while (!EndOfList()) {
      const TValueType v = NextValue();
      if (v == vaInt8 || v == vaInt16 || v == vaInt32) ReadInteger();
      ReadListBegin();
      while (!EndOfList()) {
        ReadName();
        SkipValue();
      }
      ReadListEnd();
    }
    ReadListEnd();
    Leave();
    break;
  default:
    InvalidValue();
  }
}

// Resets all per-load state, so one reader can serve several loads; Root and Owner both become the
// owner argument. A signature is expected before each record.
void TReader::ReadComponents(QObject* owner, QObject* parent,
                             const std::function<void(QObject*)>& proc) {
  Root = owner;
  Owner = owner;
  Parent = parent;
  LoadedObjects.clear();
  Fixups.clear();
  Depth = 0;
  try {
    while (!EndOfList()) {
      ReadSignature();
      QObject* object = ReadComponent(parent);
      if (proc) proc(object);
    }
  } catch (...) {
    // The objects completely read stay; finish their loading so that they
    // do not remain half-loaded, then report the failure.
    try {
      // Errors raised while finishing are suppressed, so the original exception is the one
      // rethrown.
      FinishLoading();
    } catch (...) {
    }
    throw;
  }
  FinishLoading();
}

// Fixups are resolved before the Loaded hooks run, so each hook already sees its references set.
// An object destroyed in the meantime reads as null through its QPointer and is skipped.
void TReader::FinishLoading() {
  ResolveFixups();
  auto loaded = std::move(LoadedObjects);
  // A moved-from vector is valid but in an unspecified state; clear() makes sure the list is
  // empty.
  LoadedObjects.clear();
  for (const auto& [o, cls] : loaded)
    if (o && cls->Loaded) cls->Loaded(o);
}

// A first byte of 0xF0 or above is taken as a flags byte, with the flags in its low four bits.
// Value 1 marks an inherited object that already exists under Root, and value 2 adds a position
// integer that is read and ignored. For example, 0xF3 sets both.
QObject* TReader::ReadComponent(QObject* parent) {
  Enter();
  int flags = 0;
  const uint8_t first = Ord(NextValue()); // a flags byte or the class name's tag
  if (first >= 0xF0) {
    ReadValue();
    flags = first & 0x0F;
    if (flags & 2) ReadInteger(); // child position: children keep stream order
  }
  const QString className = ReadName();
  const TPublishedClass* cls = TClassRegistry::Find(className);
  // Without the inherited flag, the class must also have a Create function.
  if (!cls || (!(flags & 1) && !cls->Create))
    throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
  QString name = ReadName();

  QObject* object = nullptr;
  bool created = false;
  // An inherited record must name a direct child of Root; a missing or empty name is a format
  // error.
  if (flags & 1) { // inherited: an existing object of the root
    if (Root && !name.isEmpty())
      object = Root->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (!object) ReadError("Invalid stream format");
  } else {
    object = cls->Create(Owner);
    if (!object) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
    created = true;
  }
  // Remembers the list length so that a failure can drop the entries added by this record and its
  // children, which keeps FinishLoading from calling Loaded on them.
  const size_t loadedMark = LoadedObjects.size();
  try {
    // Loading runs before parenting and naming, and OnSetName may change the name before
    // setObjectName uses it. Only new objects are named; inherited ones keep their existing name.
    if (created) {
      if (cls->Loading) cls->Loading(object);
      if (parent) {
        if (cls->SetParent)
          cls->SetParent(object, parent);
        else if (object->parent() != parent)
          object->setParent(parent);
      }
      if (OnSetName) OnSetName(*this, object, name);
      object->setObjectName(name);
    }
    LoadedObjects.emplace_back(object, cls);
    // Properties come first, ended by a null tag, and then the child records, ended by another.
    while (!EndOfList())
      ReadProperty(object, *cls, object, *cls);
    ReadListEnd();
    while (!EndOfList())
      ReadComponent(object);
    ReadListEnd();
  } catch (...) {
    // The object is deleted only if this call created it. An inherited object stays in place with
    // whatever properties had already been applied.
    LoadedObjects.resize(loadedMark);
    if (created) delete object;
    Leave();
    throw;
  }
  Leave();
  return object;
}

// The path is split on dots, and each part except the last is followed through pkObject
// properties; for example, "Font.Style" sets Style on the object that Font returns. A last part of
// "Strings" or "Data" under a string-list or binary property reads that property's content
// instead.
void TReader::ReadProperty(QObject* object, const TPublishedClass& cls, void* instance,
                           const TPublishedClass& instanceClass) {
  const QString path = ReadName();
  try {
    const QStringList parts = path.split('.');
    void* inst = instance;
    const TPublishedClass* c = &instanceClass;
    for (int i = 0; i + 1 < parts.size(); ++i) {
      const TPropInfo* p = c->FindProp(parts[i]);
      const bool lastInner = i + 2 == parts.size();
      const QString& leaf = parts.back();
      if (p && lastInner && p->Kind == TPropKind::pkStrings &&
          leaf.compare(QLatin1String("Strings"), Qt::CaseInsensitive) == 0) {
        QStringList lines;
        ReadListBegin();
        while (!EndOfList())
          lines << ReadString();
        ReadListEnd();
        p->SetStrings(inst, lines);
        return;
      }
      if (p && lastInner && p->Kind == TPropKind::pkData &&
          leaf.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0) {
        p->ReadData(inst, ReadBinary());
        return;
      }
      // Any other intermediate part must be an embedded object with a class and a non-null
      // instance.
      if (!p || p->Kind != TPropKind::pkObject || !p->ObjectClass)
        throw EPropertyError(QStringLiteral("Invalid property path"));
      inst = p->GetObject(inst);
      if (!inst) throw EPropertyError(QStringLiteral("Invalid property path"));
      c = p->ObjectClass;
    }
    // Published properties are tried before extra entries, so when a property and an extra entry
    // share a name, the property wins.
    if (const TPropInfo* p = c->FindProp(parts.back())) {
      ReadPropValue(object, inst, *p);
    } else if (const TExtraEntry* e = c->FindExtra(parts.back()); e && e->Read) {
      e->Read(inst, *this);
    } else {
      SkipValue();
      throw EPropertyError(QStringLiteral("Property does not exist"));
    }
  } catch (const std::exception& e) {
    const QString who = object->objectName().isEmpty() ? cls.Name : object->objectName();
    throw EReadError(QStringLiteral("Error reading %1.%2: %3").arg(who, path, ErrorText(e)));
  }
}

void TReader::ReadPropValue(QObject* object, void* instance, const TPropInfo& p) {
  const bool objectKind = p.Kind == TPropKind::pkObject || p.Kind == TPropKind::pkCollection ||
                          p.Kind == TPropKind::pkStrings || p.Kind == TPropKind::pkData;
  // Object-like kinds pass even when read-only, because they are filled through accessors.
  if (!p.Writable && !objectKind) throw EPropertyError(QStringLiteral("Property is read-only"));
  switch (p.Kind) {
  case TPropKind::pkInteger:
    // With an identifier table, a name the table must know is accepted; otherwise a plain integer
    // is read.
    if (p.Idents && NextValue() == vaIdent) {
      const std::optional<qint32> v = p.Idents->ValueOf(ReadIdent());
      if (!v) InvalidValue();
      p.SetOrd(instance, *v);
    } else {
      p.SetOrd(instance, ReadInteger());
    }
    break;
  case TPropKind::pkChar:
    p.SetOrd(instance, ReadChar().unicode());
    break;
  case TPropKind::pkEnum: {
    // Enum names are matched against ValueNames without regard to case, and the index becomes the
    // ordinal.
    const qsizetype v = IndexOfName(p.ValueNames, ReadIdent());
    if (v < 0) InvalidValue();
    p.SetOrd(instance, v);
    break;
  }
  case TPropKind::pkSet: {
    bool valid = true;
    uint32_t mask = 0;
    for (const QString& m : ReadSet()) { // the whole set is consumed first
      const qsizetype bit = IndexOfName(p.ValueNames, m);
      // An unknown name, or one beyond the 32nd entry, makes the set invalid; this is raised only
      // after every member has been read. For example, with names A, B, C, the members C and A
      // give mask 5.
      if (bit < 0 || bit > 31)
        valid = false;
      else
        mask |= uint32_t(1) << bit;
    }
    if (!valid) InvalidValue();
    p.SetOrd(instance, qint64(mask));
    break;
  }
  case TPropKind::pkFloat:
    p.SetFloat(instance, ReadFloat());
    break;
  case TPropKind::pkText:
    p.SetText(instance, ReadString());
    break;
  case TPropKind::pkCollection:
    // A collection value must be the collection tag or nil, and nil leaves the collection
    // unchanged.
    if (NextValue() == vaCollection) {
      ReadValue();
      ReadCollection(object, p.GetObject(instance), p);
    } else if (NextValue() == vaNil) {
      ReadValue();
    } else {
      InvalidValue();
    }
    break;
  case TPropKind::pkObject:
  case TPropKind::pkStrings:
  case TPropKind::pkData:
    // An embedded object is read through its inner paths only.
    if (ReadValue() != vaNil) InvalidValue();
    break;
  // A reference cannot be set until all records exist, so it is queued together with its holder
  // for ResolveFixups; nil clears it at once.
  case TPropKind::pkComponent:
    if (NextValue() == vaNil) {
      ReadValue();
      p.SetComponent(instance, nullptr);
    } else {
      if (NextValue() != vaIdent) InvalidValue();
      Fixups.push_back({object, instance, &p, ReadIdent()});
    }
    break;
  case TPropKind::pkEvent:
    ReadEvent(instance, p);
    break;
  }
}

// Existing items are cleared only when the stream holds at least one item, so an empty collection
// value keeps what the object already has. An item with a leading index goes into that slot, and
// any missing items up to it are added first.
void TReader::ReadCollection(QObject* object, void* coll, const TPropInfo& p) {
  const TCollectionAccess& a = p.Collection;
  if (!coll || !a.ItemClass) InvalidValue();
  Enter();
  if (!EndOfList()) a.Clear(coll);
  while (!EndOfList()) {
    void* item;
    const TValueType v = NextValue();
    if (v == vaInt8 || v == vaInt16 || v == vaInt32) {
      const qint32 index = ReadInteger();
      // Every item takes at least two bytes, so an index beyond what the
      // stream can still hold is damage, not a reason to allocate.
      if (index < 0 || index - a.Count(coll) > Remaining() / 2 + 1) InvalidValue();
      // With an empty collection and 10 bytes remaining, the limit is 10/2+1 = 6, so index 6 adds
      // seven items and index 7 is rejected.
      while (a.Count(coll) <= index)
        a.Add(coll);
      item = a.Item(coll, index);
    } else {
      item = a.Add(coll);
    }
    ReadListBegin();
    while (!EndOfList())
      ReadProperty(object, *a.ItemClass, item, *a.ItemClass);
    ReadListEnd();
  }
  ReadListEnd();
  Leave();
}

// Root's published methods are tried first, and the resulting handler holds Root through a
// QPointer, so it does nothing once Root is destroyed. Otherwise OnFindMethod decides; with no
// handler set, error stays true and the name is rejected.
void TReader::ReadEvent(void* instance, const TPropInfo& p) {
  if (NextValue() == vaNil) {
    ReadValue();
    p.SetMethod(instance, TMethod());
    return;
  }
  if (NextValue() != vaIdent) InvalidValue();
  const QString name = ReadIdent();
  QObject* root = Root;
  const TPublishedClass* rootCls = root ? TClassRegistry::FindFor(root) : nullptr;
  if (const TPublishedMethod* m = rootCls ? rootCls->FindMethod(name) : nullptr) {
    auto code = m->Code;
    QPointer<QObject> self(root);
    p.SetMethod(instance, TMethod{root, m->Name, [code, self](QObject* sender) {
                                    if (self) code(self, sender);
                                  }});
    return;
  }
  TMethodCode address;
  bool error = true;
  if (OnFindMethod) OnFindMethod(*this, name, address, error);
  if (error) InvalidValue();
  // A cleared error with no address leaves the event as it was.
  if (address) p.SetMethod(instance, TMethod{root, name, address});
}

// The queued fixups are taken out first, so the reader's list is empty afterwards. A one-part name
// is looked up among Root's direct children, then Parent's. A two-part name "A.B" looks for B in
// Root when A is Root's own name, and otherwise in Root's direct child named A. Names with more
// parts and names that are not found leave the property unset, and fixups whose holder has been
// destroyed are skipped.
void TReader::ResolveFixups() {
  std::vector<TFixup> fixups;
  fixups.swap(Fixups);
  for (const TFixup& f : fixups) {
    if (!f.Holder) continue;
    QObject* found = nullptr;
    const QStringList parts = f.Name.split('.');
    QObject* scope = Root;
    if (parts.size() == 2) {
      scope = nullptr;
      if (Root && Root->objectName().compare(parts[0], Qt::CaseInsensitive) == 0)
        scope = Root;
      else if (Root)
        scope = Root->findChild<QObject*>(parts[0], Qt::FindDirectChildrenOnly);
    }
    if (scope && parts.size() <= 2)
      found = scope->findChild<QObject*>(parts.back(), Qt::FindDirectChildrenOnly);
    if (!found && parts.size() == 1 && Parent)
      found = Parent->findChild<QObject*>(parts.back(), Qt::FindDirectChildrenOnly);
    if (found) f.Prop->SetComponent(f.Instance, found);
  }
}
