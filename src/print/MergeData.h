#pragma once

// Mail merge: the data source of a print job (a CSV file, or standard input
// on the command line), read as a stream; each printed label takes the next
// row, or several positions for a row with a copies column. The settings of
// a design's data source are kept in the preferences file.

#include "design/MergeFields.h"
#include "print/CsvReader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QIODevice;
class TSheetDesign;

struct TMergeSettings {
  QString FileName;   // "-": standard input
  char Separator = 0; // ',', ';' or '\t'; 0: found from the file
  bool FirstRowNames = true;
  bool DropEmptyLines = true;
  QString CopiesColumn; // empty: one label per row
  qint64 FirstRow = 1;  // data rows from 1, after the names
  qint64 LastRow = 0;   // 0: to the end
  bool operator==(const TMergeSettings&) const = default;
};

// "20-80", "20-", "20" (that row only) or empty (every row); false and error
// set for anything else.
bool ParseRowRange(const QString& text, qint64& first, qint64& last, QString* error);
QString RowRangeText(qint64 first, qint64 last);
// ",", ";", "tab" (or the character itself); 0 for anything else.
char ParseSeparator(const QString& text);
QString SeparatorName(char separator);

// The data source remembered for a design file, in a section of its own of
// the preferences file ("Merge Data " + the design's file name).
std::optional<TMergeSettings> LoadMergeSettings(const QString& designFile);
// Raises EQXError when the preferences file cannot be written.
void SaveMergeSettings(const QString& designFile, const TMergeSettings& settings);
void ForgetMergeSettings(const QString& designFile);

// What a job's labels are merged from.
class TMergeFeed {
public:
  virtual ~TMergeFeed() = default;
  // Makes the next label's row current; false when none is left, or on an
  // error (then Error says what).
  virtual bool NextLabel() = 0;
  virtual const TMergeRow* Row() const = 0;
  virtual QString Error() const = 0;
};

class TMergeData : public TMergeRow, public TMergeFeed {
public:
  explicit TMergeData(const TMergeSettings& settings);
  ~TMergeData() override;

  // Opens the file (standard input is first copied to a scratch file, so it
  // can be read twice), finds its format and reads the column names. Returns
  // what went wrong, or an empty string.
  QString Open();
  // Reopens at the first data row, keeping the format.
  QString Rewind();
  const TMergeSettings& Settings() const { return S; }
  const TCsvFormat& Format() const { return Fmt; }
  const QStringList& Columns() const { return Names; }

  // The names among fields that are not columns, as a message listing the
  // columns; empty when every name is known.
  QString CheckFields(const QStringList& fields) const;
  // Reads every row once: checks the file and the copies cells, and counts
  // the labels the rows fill. Returns the error (with its line), or empty.
  QString CountLabels(qint64& labels);
  // A line with more cells than columns, reported once (empty: none).
  const QString& Warning() const { return ExtraCells; }
  // Up to count rows from the first data row, for a look at the data.
  QList<QStringList> FirstRows(int count);

  bool NextLabel() override;
  const TMergeRow* Row() const override { return this; }
  QString Error() const override { return Message; }
  bool Lookup(QStringView name, QString& value) const override;
  // The line of the current row.
  qint64 RowLine() const { return Reader ? Reader->RecordLine() : 0; }

private:
  // The next row within the range with its copies; false at the end or on
  // an error.
  bool NextRow(int& copies);
  QString OpenReader();

  TMergeSettings S;
  TCsvFormat Fmt;
  std::unique_ptr<QIODevice> Device;
  std::unique_ptr<TCsvReader> Reader;
  QStringList Names;
  QHash<QString, int> Index;
  int CopiesIndex = -1;
  qint64 DataRow = 0; // the current row's number
  QStringList Cells;
  int CopiesLeft = 0;
  QString Message;
  QString ExtraCells;
};

// The field names a design asks for while it prints one label (every
// text-bearing object merges its text through MergeText), in order, once each.
QStringList FieldsUsed(TSheetDesign& design);

// Everything a merged job checks before it prints: opens the data, makes
// sure the design's fields are columns, reads every row (bad cells, copies)
// and gives the number of sheets the labels fill at positionsPerSheet each.
// Returns the error, or an empty string; the data is then at its first row.
QString PrepareMerge(TMergeData& data, TSheetDesign& design, qint64 positionsPerSheet,
                     qint64& labels, qint64& sheets);
