/*
 * Replaces "${name}" fields in label texts with cells of the row that a TMergeScope has made
 * current. That row sits in one file-level pointer, which scopes save and restore in nesting
 * order. ScanFields splits a text into plain parts and fields, and MergeText, MergeLines and
 * MergeFieldNames are all built on it. MergeLines also judges whether a line came out empty.
 */
#include "design/MergeFields.h"

namespace {
// The current row; null means no merge, so texts pass through unchanged.
const TMergeRow* CurrentRow = nullptr;

// Calls field(name) for each "${name}" of text and text(part) for what lies
// between; a "${" without a "}" is text.
template <class Text, class Field>
void ScanFields(const QString& text, Text&& onText, Field&& onField) {
  qsizetype at = 0;
  for (;;) {
    const qsizetype open = text.indexOf(QLatin1String("${"), at);
    // The '}' is searched for only after the "${", so in "a}${b}" the first '}' stays text; a "${"
    // with no later '}' ends the scan as plain text.
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open + 2);
    if (close < 0) {
      onText(QStringView(text).mid(at));
      return;
    }
    // Example: "x${A}y" gives open 1 and close 4, so "x" is text, "A" the name and "${A}" the
    // whole; the scan resumes at 5, and "y" is text.
    onText(QStringView(text).mid(at, open - at));
    onField(QStringView(text).mid(open + 2, close - open - 2),
            QStringView(text).mid(open, close - open + 1));
    at = close + 1;
  }
}
} // namespace

// The destructor puts back the row saved here, so scopes must end in reverse order of creation.
TMergeScope::TMergeScope(const TMergeRow* row) : Previous(CurrentRow) {
  CurrentRow = row;
}

TMergeScope::~TMergeScope() {
  CurrentRow = Previous;
}

bool MergeActive() {
  return CurrentRow != nullptr;
}

bool HasMergeFields(const QString& text) {
  const qsizetype open = text.indexOf(QLatin1String("${"));
  return open >= 0 && text.indexOf(QLatin1Char('}'), open + 2) >= 0;
}

QString MergeText(const QString& text) {
  // Without a row or a complete field, the input is returned as is and no scan is made.
  if (!CurrentRow || !HasMergeFields(text)) return text;
  QString out;
  out.reserve(text.size());
  QString cell;
  ScanFields(
      text, [&](QStringView part) { out += part; },
      [&](QStringView name, QStringView whole) {
        if (CurrentRow->Lookup(name, cell))
          out += cell;
        else
          out += whole;
      });
  return out;
}

QStringList MergeLines(const QStringList& lines) {
  if (!CurrentRow) return lines;
  QStringList out;
  out.reserve(lines.size());
  QString cell;
  for (const QString& line : lines) {
    if (!HasMergeFields(line)) {
      out << line;
      continue;
    }
    QString merged;
    // A line is dropped only when its text outside fields is blank and every field was found with
    // a blank cell; an unknown field counts as content. Example: "${Street} " with an empty Street
    // cell is dropped, while "Tel ${Phone}" is kept.
    bool onlyFields = true, allEmpty = true;
    ScanFields(
        line,
        [&](QStringView part) {
          merged += part;
          if (!part.trimmed().isEmpty()) onlyFields = false;
        },
        [&](QStringView name, QStringView whole) {
          if (CurrentRow->Lookup(name, cell)) {
            merged += cell;
            if (!cell.trimmed().isEmpty()) allEmpty = false;
          } else {
            merged += whole;
            allEmpty = false;
          }
        });
    if (CurrentRow->DropEmptyLines && onlyFields && allEmpty) continue;
    out << merged;
  }
  return out;
}

QStringList MergeFieldNames(const QString& text) {
  QStringList names;
  ScanFields(
      text, [](QStringView) {}, [&](QStringView name, QStringView) { names << name.toString(); });
  return names;
}
