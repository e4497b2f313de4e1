// libFuzzer target for the mail-merge CSV reader: any input must end in
// records or a read error with a line number, never a crash, a hang or an
// unbounded allocation. The input's first byte picks the separator and the
// encoding; the records then fill fields of a text the way a print does.
#include "design/MergeFields.h"
#include "print/CsvReader.h"

#include <QBuffer>
#include <cstdlib>

namespace {
class TCells : public TMergeRow {
public:
  QStringList Cells;
  bool Lookup(QStringView name, QString& value) const override {
    bool ok = false;
    const int i = name.toInt(&ok);
    if (!ok || i < 0) return false;
    value = Cells.value(i);
    return true;
  }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  TCsvFormat format = DetectCsvFormat(bytes.left(CsvSampleSize));
  const char separators[4] = {0, ',', ';', '\t'};
  if (separators[data[0] & 3]) format.Separator = separators[data[0] & 3];
  if (data[0] & 4) format.Encoding = TCsvEncoding::ceWindows1252;

  QBuffer in;
  in.setData(bytes);
  in.open(QIODevice::ReadOnly);
  TCsvReader reader(&in, format);
  TCells row;
  qint64 lastLine = 0;
  while (reader.ReadRecord(row.Cells)) {
    // Records start on ascending lines.
    if (reader.RecordLine() < lastLine || row.Cells.size() > TCsvReader::MaxFields) abort();
    lastLine = reader.RecordLine();
    const TMergeScope scope(&row);
    (void)MergeLines({QStringLiteral("${0} ${1}"), row.Cells.value(0)});
  }
  if (!reader.Error().isEmpty() && !reader.Error().startsWith(QLatin1String("Line "))) abort();
  return 0;
}
