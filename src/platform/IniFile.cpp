/*
 * Implements the preferences file on plain line lists. Each read loads and parses the file, and
 * each write edits the lines and saves them whole through QSaveFile. While a batch is open, both
 * work on the in-memory Batch copy until EndUpdate saves it. A section runs from its bracketed
 * header to the next header. The first matching section and the first matching key win, and
 * unrecognised lines pass through untouched.
 */
#include "platform/IniFile.h"

#include "platform/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <optional>

namespace {

// The file as lines; a small parser shared by reads and writes.
QStringList LoadLines(const QString& path) {
  QFile file(path);
  // A missing or unreadable file reads as empty, so reads give defaults and the first write
  // creates the file.
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Preferences files are small; refuse to slurp something absurd.
  const QByteArray data = file.read(16 * 1024 * 1024);
  QString text = QString::fromUtf8(data);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  // A file ending in a line break would otherwise give a trailing empty line, which SaveLines
  // would write back as an extra blank line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void SaveLines(const QString& path, const QStringList& lines) {
  // QSaveFile writes to a temporary file and renames it over the real one only on commit, so a
  // failed write leaves the old file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw EQXError(QStringLiteral("Unable to write ") + path);
  QByteArray data;
  for (const QString& line : lines) {
    data += line.toUtf8();
    data += "\r\n";
  }
  if (file.write(data) != data.size() || !file.commit())
    throw EQXError(QStringLiteral("Unable to write ") + path);
}

std::optional<QString> SectionName(const QString& line) {
  const QString t = line.trimmed();
  if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
    return t.mid(1, t.size() - 2).trimmed();
  return std::nullopt;
}

// Splits "key=value"; false for lines without '=' or comments.
bool SplitEntry(const QString& line, QString& key, QString& value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return false;
  const int eq = t.indexOf(QLatin1Char('='));
  if (eq <= 0) return false;
  key = t.left(eq).trimmed();
  value = t.mid(eq + 1).trimmed();
  return true;
}

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct TSectionRange {
  int Header = -1; // index of the [section] line
  int End = -1;    // index after the last line of the section
};

// Returns the first header matching the name; End is the next header of any name, or the line
// count. For the lines "[A]", "x=1", "[B]" and section A, this gives Header 0 and End 2. When no
// header matches, both stay -1.
TSectionRange FindSection(const QStringList& lines, const QString& section) {
  TSectionRange range;
  for (int i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i]);
    if (!name) continue;
    if (range.Header >= 0) {
      range.End = i;
      return range;
    }
    if (SameName(*name, section)) range.Header = i;
  }
  if (range.Header >= 0) range.End = lines.size();
  return range;
}

int FindKey(const QStringList& lines, const TSectionRange& range, const QString& key) {
  QString k, v;
  for (int i = range.Header + 1; i < range.End; ++i)
    if (SplitEntry(lines[i], k, v) && SameName(k, key)) return i;
  return -1;
}

std::optional<QString> Lookup(const QStringList& lines, const QString& section,
                              const QString& key) {
  const TSectionRange range = FindSection(lines, section);
  if (range.Header < 0) return std::nullopt;
  const int at = FindKey(lines, range, key);
  if (at < 0) return std::nullopt;
  QString k, v;
  SplitEntry(lines[at], k, v);
  return v;
}

} // namespace

TIniFile::TIniFile(QString fileName) : Path(std::move(fileName)) {}

QStringList TIniFile::Lines() const {
  return Batch ? *Batch : LoadLines(Path);
}

void TIniFile::Store(const QStringList& lines) {
  if (Batch)
    *Batch = lines;
  else
    SaveLines(Path, lines);
}

void TIniFile::BeginUpdate() {
  // A second BeginUpdate keeps the open batch, so the first EndUpdate writes it and ends it for
  // every caller.
  if (!Batch) Batch = LoadLines(Path);
}

void TIniFile::EndUpdate() {
  if (!Batch) return;
  const QStringList lines = std::move(*Batch);
  Batch.reset();
  SaveLines(Path, lines);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const auto value = Lookup(Lines(), section, key);
  // The default is truncated too, so a long def comes back cut to MaxStringLength characters.
  return (value ? *value : def).left(MaxStringLength);
}

bool TIniFile::ParseInteger(const QString& text, int& value) {
  const QString t = text.trimmed();
  bool ok = false;
  // The sign is stripped only for the '$' form. With "-0x10", the "0x" test fails on the '-', so
  // the text falls through to decimal, which rejects it.
  const bool negative = t.startsWith(QLatin1Char('-'));
  const QString body = negative ? t.mid(1) : t;
  QString hexDigits;
  if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))))
    hexDigits = t.mid(2);
  else if (body.startsWith(QLatin1Char('$')))
    hexDigits = body.mid(1);
  else {
    const int v = t.toInt(&ok, 10);
    if (ok) value = v;
    return ok;
  }
  // Hexadecimal: plain digits only, up to 32 bits, wrapping into the signed
  // range as the system's conversion does ($FFFFFFFF is -1).
  if (hexDigits.isEmpty() || hexDigits.startsWith(QLatin1Char('-')) ||
      hexDigits.startsWith(QLatin1Char('+')))
    return false;
  const qulonglong v = hexDigits.toULongLong(&ok, 16);
  if (!ok || v > 0xFFFFFFFFULL) return false;
  const auto bits = static_cast<quint32>(v);
  // For "-$10", bits is 16 and 0u - 16 wraps to 0xFFFFFFF0, which reads as -16; "$FFFFFFFF" gives
  // -1 the same way.
  value = static_cast<int>(negative ? 0u - bits : bits);
  return true;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const auto text = Lookup(Lines(), section, key);
  int value = def;
  if (!text || !ParseInteger(*text, value)) return def;
  return value;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  // Any non-zero integer counts as true, so "2" and "$FF" read as true, while "true" is unreadable
  // and gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return Lookup(Lines(), section, key).has_value();
}

QStringList TIniFile::ReadSection(const QString& section) const {
  const QStringList lines = Lines();
  const TSectionRange range = FindSection(lines, section);
  QStringList keys;
  QString k, v;
  // A missing section has Header -1, and the Header test stops the loop before any line is read.
  for (int i = range.Header + 1; range.Header >= 0 && i < range.End; ++i)
    if (SplitEntry(lines[i], k, v)) keys << k;
  return keys;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  QStringList lines = Lines();
  // A value is one line: line breaks would make the file unreadable.
  QString clean = value;
  clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString entry = key + QLatin1Char('=') + clean;
  TSectionRange range = FindSection(lines, section);
  if (range.Header < 0) {
    // A blank line separates the new section from earlier text, unless the file is empty or
    // already ends in a blank line.
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
    lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
  } else if (const int at = FindKey(lines, range, key); at >= 0) {
    QString k, v;
    SplitEntry(lines[at], k, v);
    // An unchanged value returns without storing, so the file is not rewritten.
    if (v == clean) return;
    // The key keeps its spelling from the file, while spaces around '=' are dropped.
    lines[at] = k + QLatin1Char('=') + clean;
  } else {
    // Append after the section's last non-blank line.
    int insertAt = range.End;
    // The section's trailing blank lines stay after the new entry, keeping the gap before the next
    // header. A section with only blank lines gets the entry right under its header.
    while (insertAt > range.Header + 1 && lines[insertAt - 1].trimmed().isEmpty())
      --insertAt;
    lines.insert(insertAt, entry);
  }
  Store(lines);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  QStringList lines = Lines();
  const TSectionRange range = FindSection(lines, section);
  if (range.Header < 0) return;
  const int at = FindKey(lines, range, key);
  if (at < 0) return;
  lines.removeAt(at);
  Store(lines);
}

void TIniFile::EraseSection(const QString& section) {
  QStringList lines = Lines();
  const TSectionRange range = FindSection(lines, section);
  if (range.Header < 0) return;
  // Removes the header through the last line before the next header, trailing blank lines
  // included.
  lines.erase(lines.begin() + range.Header, lines.begin() + range.End);
  Store(lines);
}
