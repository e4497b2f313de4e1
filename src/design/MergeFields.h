#pragma once

// Mail-merge fields: "${Column}" in a label's text is replaced by the cell of
// the data row that a print job has made current; without one, texts stay as
// typed. Every text-bearing object passes the text it draws through MergeText.

#include <QString>
#include <QStringList>
#include <QStringView>

// The row a job prints from. Lookup gives the cell of a column, or false when
// the name is not a column.
class TMergeRow {
public:
  virtual ~TMergeRow() = default;
  virtual bool Lookup(QStringView name, QString& value) const = 0;
  // Lines of multi-line texts whose fields are all empty and that hold
  // nothing else are left out.
  bool DropEmptyLines = true;
};

// The text with every known field replaced by its cell (one pass: a cell that
// itself holds "${...}" is not expanded again). Unknown fields and a "${"
// without its "}" stay as typed. Returns text itself when no row is current.
QString MergeText(const QString& text);
// The lines of a multi-line text, merged; with DropEmptyLines, a line that
// holds fields only (and blanks) that all came out empty is left out.
QStringList MergeLines(const QStringList& lines);
// A row is current (objects then lay out their merged text afresh).
bool MergeActive();
// The field names in a text, in order, as typed between "${" and "}".
QStringList MergeFieldNames(const QString& text);
bool HasMergeFields(const QString& text);

// Makes row current for the scope's lifetime (nullptr: none); scopes nest.
class TMergeScope {
public:
  explicit TMergeScope(const TMergeRow* row);
  ~TMergeScope();
  TMergeScope(const TMergeScope&) = delete;
  TMergeScope& operator=(const TMergeScope&) = delete;

private:
  const TMergeRow* Previous;
};
