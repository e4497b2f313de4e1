/*
 * Reads a delimited data file, or standard input spooled to a scratch file, as rows to merge into
 * labels. It also keeps each design's merge settings in the preferences file, in a section named
 * after the design file. TMergeData::Open opens the source, detects the format and builds the
 * column names. Rewind restarts at the first data row, NextRow applies the row range and copies
 * column, and NextLabel returns each row once per copy. Lookup answers fields by column name or
 * "Column N". FieldsUsed prints the design once into a recorder to learn its fields, and
 * PrepareMerge chains Open, CheckFields and CountLabels into a sheet count. Rows can only be read
 * after Open or Rewind.
 */
#include "print/MergeData.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "print/SheetJob.h"
#include "report/ReportFiler.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>

namespace {
const QString SectionPrefix = QStringLiteral("Merge Data ");
constexpr int MaxCopies = 9999;

// Counts from 1: index 0 is "Column 1", the form Lookup parses back.
QString ColumnName(int index) {
  return QStringLiteral("Column %1").arg(index + 1);
}
} // namespace

// Empty text means all rows: first 1 and last 0, where 0 means no end. "20-80" gives 20 and 80,
// "20-" gives 20 and 0, and "5" gives 5 and 5. "80-20", "0-5" and "-5" fail.
bool ParseRowRange(const QString& text, qint64& first, qint64& last, QString* error) {
  const QString t = text.trimmed();
  first = 1;
  last = 0;
  if (t.isEmpty()) return true;
  const auto fail = [&] {
    if (error)
      *error = QStringLiteral("Rows \"%1\" are not a range such as 20-80 (rows from 1).").arg(t);
    return false;
  };
  const qsizetype dash = t.indexOf(QLatin1Char('-'));
  bool ok1 = false, ok2 = true;
  if (dash < 0) {
    first = last = t.toLongLong(&ok1);
  } else {
    first = t.left(dash).trimmed().toLongLong(&ok1);
    const QString end = t.mid(dash + 1).trimmed();
    last = end.isEmpty() ? 0 : end.toLongLong(&ok2);
  }
  if (!ok1 || !ok2 || first < 1 || last < 0 || (last != 0 && last < first)) return fail();
  return true;
}

QString RowRangeText(qint64 first, qint64 last) {
  // The inverse of ParseRowRange: (1,0) gives "", (20,0) gives "20-", (20,80) gives "20-80".
  if (first <= 1 && last == 0) return QString();
  if (last == 0) return QStringLiteral("%1-").arg(first);
  return QStringLiteral("%1-%2").arg(first).arg(last);
}

char ParseSeparator(const QString& text) {
  if (text == QLatin1String("tab") || text == QLatin1String("\t")) return '\t';
  if (text == QLatin1String(",")) return ',';
  if (text == QLatin1String(";")) return ';';
  // 0 means no separator is forced, and Open keeps the detected one.
  return 0;
}

QString SeparatorName(char separator) {
  return separator == '\t' ? QStringLiteral("tab") : QString(QLatin1Char(separator));
}

std::optional<TMergeSettings> LoadMergeSettings(const QString& designFile) {
  // A design without a file name has no section to read.
  if (designFile.isEmpty()) return std::nullopt;
  TIniFile ini(PreferencesFileName());
  const QString section = SectionPrefix + designFile;
  const QString file = ini.ReadString(section, QStringLiteral("File"), QString());
  if (file.isEmpty()) return std::nullopt;
  TMergeSettings s;
  s.FileName = file;
  s.Separator = ParseSeparator(ini.ReadString(section, QStringLiteral("Separator"), QString()));
  s.FirstRowNames = ini.ReadBool(section, QStringLiteral("FirstRowNames"), true);
  s.DropEmptyLines = ini.ReadBool(section, QStringLiteral("DropEmptyLines"), true);
  s.CopiesColumn = ini.ReadString(section, QStringLiteral("CopiesColumn"), QString());
  // A stored range that no longer parses falls back to all rows instead of failing the load.
  if (!ParseRowRange(ini.ReadString(section, QStringLiteral("Rows"), QString()), s.FirstRow,
                     s.LastRow, nullptr)) {
    s.FirstRow = 1;
    s.LastRow = 0;
  }
  return s;
}

void SaveMergeSettings(const QString& designFile, const TMergeSettings& s) {
  TIniFile ini(PreferencesFileName());
  TIniFile::TUpdate update(ini);
  const QString section = SectionPrefix + designFile;
  // Erasing first drops any keys from earlier settings that are not written again.
  ini.EraseSection(section);
  ini.WriteString(section, QStringLiteral("File"), s.FileName);
  ini.WriteString(section, QStringLiteral("Separator"),
                  s.Separator ? SeparatorName(s.Separator) : QString());
  ini.WriteBool(section, QStringLiteral("FirstRowNames"), s.FirstRowNames);
  ini.WriteBool(section, QStringLiteral("DropEmptyLines"), s.DropEmptyLines);
  ini.WriteString(section, QStringLiteral("CopiesColumn"), s.CopiesColumn);
  ini.WriteString(section, QStringLiteral("Rows"), RowRangeText(s.FirstRow, s.LastRow));
  update.Commit();
}

void ForgetMergeSettings(const QString& designFile) {
  TIniFile ini(PreferencesFileName());
  ini.EraseSection(SectionPrefix + designFile);
}

TMergeData::TMergeData(const TMergeSettings& settings) : S(settings) {
  // DropEmptyLines is a member of the row interface and takes its value from the settings.
  DropEmptyLines = S.DropEmptyLines;
}

TMergeData::~TMergeData() = default;

QString TMergeData::Open() {
  // The reader holds the device, so it is dropped first.
  Reader.reset();
  Device.reset();
  if (S.FileName == QLatin1String("-")) {
    // Rows are read twice (checked and counted, then printed): standard
    // input goes to a scratch file first, a block at a time.
    auto spool = std::make_unique<QTemporaryFile>();
    if (!spool->open()) return QStringLiteral("Cannot make a scratch file for standard input.");
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return QStringLiteral("Cannot read standard input.");
    for (;;) {
      const QByteArray block = in.read(64 * 1024);
      if (block.isEmpty()) break;
      if (spool->write(block) != block.size())
        return QStringLiteral("Cannot write the scratch file for standard input.");
    }
    // Back to the start so the sample below and the reader see the whole input.
    spool->seek(0);
    Device = std::move(spool);
  } else {
    auto file = std::make_unique<QFile>(S.FileName);
    if (!file->open(QIODevice::ReadOnly))
      return QStringLiteral("Cannot open the data file %1.").arg(S.FileName);
    Device = std::move(file);
  }
  // peek leaves the data unread for the reader.
  const QByteArray sample = Device->peek(CsvSampleSize);
  Fmt = DetectCsvFormat(sample);
  if (S.Separator) Fmt.Separator = S.Separator;

  // Clearing the names makes OpenReader build them again from the new first row.
  Names.clear();
  Index.clear();
  if (const QString error = OpenReader(); !error.isEmpty()) return error;
  CopiesIndex = -1;
  if (!S.CopiesColumn.isEmpty()) {
    // Index holds the names as OpenReader built them, including "Column N" for empty headers.
    CopiesIndex = Index.value(S.CopiesColumn, -1);
    if (CopiesIndex < 0)
      return QStringLiteral("There is no column \"%1\" for the copies. The columns are: %2.")
          .arg(S.CopiesColumn, Names.join(QStringLiteral(", ")));
  }
  return QString();
}

QString TMergeData::OpenReader() {
  Device->seek(0);
  Reader = std::make_unique<TCsvReader>(Device.get(), Fmt);
  DataRow = 0;
  CopiesLeft = 0;
  Cells.clear();
  Message.clear();
  QStringList first;
  // Every open reads the first record to learn the column count, even when that record is data.
  const bool any = Reader->ReadRecord(first);
  if (!Reader->Error().isEmpty()) return Reader->Error();
  if (!any) return QStringLiteral("The data file holds no rows.");
  // Names are built once per Open; a Rewind keeps them.
  if (Names.isEmpty()) {
    for (int i = 0; i < first.size(); ++i) {
      const QString name = S.FirstRowNames ? first[i].trimmed() : QString();
      Names << (name.isEmpty() ? ColumnName(i) : name);
      // For duplicate headers only the first column is indexed: two "Name" columns give Name to
      // column 0.
      if (!Index.contains(Names.last())) Index.insert(Names.last(), i);
    }
  }
  if (!S.FirstRowNames) {
    // The first row is data: read afresh.
    Device->seek(0);
    Reader = std::make_unique<TCsvReader>(Device.get(), Fmt);
  }
  return QString();
}

QString TMergeData::Rewind() {
  // Without a device nothing is open yet, so a full Open runs instead.
  if (!Device) return Open();
  return OpenReader();
}

bool TMergeData::Lookup(QStringView name, QString& value) const {
  // A few columns are found without making a string of the name.
  int i = -1;
  // Up to 32 names are searched in place, which avoids building a string for each lookup.
  if (Names.size() <= 32) {
    for (int c = 0; c < Names.size() && i < 0; ++c)
      if (Names[c] == name) i = Index.value(Names[c]);
  } else {
    i = Index.value(name.toString(), -1);
  }
  if (i < 0) {
    // Without a name, a column is still known as "Column N".
    if (!name.startsWith(QLatin1String("Column "))) return false;
    bool ok = false;
    // "Column 3" gives index 2, valid only within the known columns.
    i = name.mid(7).toInt(&ok) - 1;
    if (!ok || i < 0 || i >= Names.size()) return false;
  }
  // A short row answers its missing cells as empty while the field still counts as known.
  value = i < Cells.size() ? Cells[i] : QString();
  return true;
}

QString TMergeData::CheckFields(const QStringList& fields) const {
  QStringList unknown;
  QString cell;
  for (const QString& f : fields)
    if (!Lookup(f, cell) && !unknown.contains(f)) unknown << f;
  if (unknown.isEmpty()) return QString();
  QStringList quoted;
  for (const QString& u : unknown)
    quoted << QStringLiteral("${%1}").arg(u);
  return QStringLiteral("The design uses %1, which the data file does not have.\rIts columns "
                        "are: %2.")
      .arg(quoted.join(QStringLiteral(", ")), Names.join(QStringLiteral(", ")));
}

bool TMergeData::NextRow(int& copies) {
  for (;;) {
    // DataRow counts data rows from 1, and a LastRow of 0 means no limit.
    if (S.LastRow != 0 && DataRow >= S.LastRow) return false;
    if (!Reader->ReadRecord(Cells)) {
      // At the plain end of the data the reader's error is empty, so Message stays empty.
      Message = Reader->Error();
      return false;
    }
    ++DataRow;
    // ExtraCells is set only while empty, so only the first such line per object is noted.
    if (Cells.size() > Names.size() && ExtraCells.isEmpty())
      ExtraCells = QStringLiteral("Line %1 has more cells than there are columns (%2); the "
                                  "extra cells are left out.")
                       .arg(Reader->RecordLine())
                       .arg(Names.size());
    // Rows before FirstRow are read and counted but skipped: a FirstRow of 20 passes over 19 rows.
    if (DataRow < S.FirstRow) continue;
    copies = 1;
    if (CopiesIndex >= 0) {
      const QString cell = CopiesIndex < Cells.size() ? Cells[CopiesIndex].trimmed() : QString();
      bool ok = false;
      copies = cell.toInt(&ok);
      // 0 copies is allowed: the row is read but gives no label.
      if (!ok || copies < 0 || copies > MaxCopies) {
        Message = QStringLiteral("Line %1: the copies column \"%2\" holds \"%3\", not a whole "
                                 "number from 0 to %4.")
                      .arg(Reader->RecordLine())
                      .arg(S.CopiesColumn, cell)
                      .arg(MaxCopies);
        return false;
      }
    }
    return true;
  }
}

QString TMergeData::CountLabels(qint64& labels) {
  labels = 0;
  if (const QString error = Rewind(); !error.isEmpty()) return error;
  int copies = 0;
  while (NextRow(copies))
    labels += copies;
  const QString error = Message;
  // The rewind leaves the reader at the first row for printing. An error from counting takes
  // precedence over one from rewinding.
  if (const QString again = Rewind(); error.isEmpty() && !again.isEmpty()) return again;
  // Zero labels, for example all copies 0 or a range past the end, counts as an error.
  if (error.isEmpty() && labels == 0) return QStringLiteral("No rows of the data file are chosen.");
  return error;
}

QList<QStringList> TMergeData::FirstRows(int count) {
  QList<QStringList> rows;
  if (!Rewind().isEmpty()) return rows;
  QStringList cells;
  // Raw records after the header, without applying the row range or copies.
  while (rows.size() < count && Reader->ReadRecord(cells))
    rows << cells;
  Rewind();
  return rows;
}

bool TMergeData::NextLabel() {
  // A loop, so rows with 0 copies are skipped: a row with 3 copies returns true three times.
  while (CopiesLeft == 0) {
    int copies = 0;
    if (!NextRow(copies)) return false;
    CopiesLeft = copies;
  }
  --CopiesLeft;
  return true;
}

namespace {
// Answers every field with an empty cell and keeps its name.
class TFieldRecorder : public TMergeRow {
public:
  // Every name counts as known, so the trial print never stops on a missing field; each name is
  // kept once.
  bool Lookup(QStringView name, QString& value) const override {
    const QString n = name.toString();
    if (!Names.contains(n)) Names << n;
    value.clear();
    return true;
  }
  mutable QStringList Names;
};
} // namespace

QStringList FieldsUsed(TSheetDesign& design) {
  TFieldRecorder recorder;
  recorder.DropEmptyLines = false;
  QBuffer scratch;
  // The trial print goes to an in-memory filer whose output is discarded.
  TReportFiler report(&scratch);
  design.StartPrintRun(); // texts formed from what was set last
  report.OnPrint = [&](TBaseReport& r) {
    // During the trial print, field lookups go to the recorder.
    const TMergeScope scope(&recorder);
    design.PrintLabel(r, 0, 0);
  };
  report.Run();
  return recorder.Names;
}

QString PrepareMerge(TMergeData& data, TSheetDesign& design, qint64 positionsPerSheet,
                     qint64& labels, qint64& sheets) {
  labels = sheets = 0;
  // Checked first, so no data is read when nothing is selected.
  if (positionsPerSheet < 1) return QStringLiteral("Need at least one label selected");
  if (QString error = data.Open(); !error.isEmpty()) return error;
  if (QString error = data.CheckFields(FieldsUsed(design)); !error.isEmpty()) return error;
  if (QString error = data.CountLabels(labels); !error.isEmpty()) return error;
  // Rounded up: 95 labels at 30 positions need 4 sheets.
  sheets = (labels + positionsPerSheet - 1) / positionsPerSheet;
  return QString();
}
