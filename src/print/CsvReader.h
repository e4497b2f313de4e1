#pragma once

// The CSV reader of mail merge: records of a comma, semicolon or tab
// separated file (quoted fields with separators, doubled quotes and line
// breaks inside), read as a stream through libcsv, with the line each record
// starts on and a clear message for a malformed file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

class QIODevice;

enum class TCsvEncoding { ceUtf8, ceWindows1252 };

struct TCsvFormat {
  char Separator = ',';
  TCsvEncoding Encoding = TCsvEncoding::ceUtf8;
  bool Bom = false; // a UTF-8 byte order mark starts the file
};

// Guesses the format from the first bytes of a file: a byte order mark or
// valid UTF-8 means UTF-8, anything else Windows-1252; the separator is the
// one of ',', ';' and tab found most often outside quotes in the first record
// (',' when none is found).
TCsvFormat DetectCsvFormat(const QByteArray& sample);

// How many bytes DetectCsvFormat looks at.
constexpr qint64 CsvSampleSize = 64 * 1024;

class TCsvReader {
public:
  // Reads from device (open, not owned) from its current position; a byte
  // order mark at the start is skipped.
  TCsvReader(QIODevice* device, const TCsvFormat& format);
  ~TCsvReader();
  TCsvReader(const TCsvReader&) = delete;
  TCsvReader& operator=(const TCsvReader&) = delete;

  // A field may hold at most this many bytes, a record this many fields (the
  // rest are dropped, and counted in DroppedCells).
  static constexpr qsizetype MaxFieldBytes = 1 << 20;
  static constexpr qsizetype MaxFields = 10000;

  // The next record; false at the end of the data or on an error (then Error
  // is set). Blank lines hold no record.
  bool ReadRecord(QStringList& fields);
  // The line (from 1) the last record read starts on.
  qint64 RecordLine() const { return Line; }
  // Why reading stopped, with the line number; empty at a clean end.
  const QString& Error() const { return Message; }
  qint64 DroppedCells() const { return Dropped; }

private:
  struct TState;
  bool Fill();
  void Fail(qint64 line, const QString& why);

  std::unique_ptr<TState> S;
  qint64 Line = 0;
  QString Message;
  qint64 Dropped = 0;
};
