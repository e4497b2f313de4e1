/*
 * Reads CSV records through libcsv, feeding it one line at a time so that each record keeps the
 * line it starts on. DetectCsvFormat guesses the encoding and separator from a sample. TCsvReader
 * pulls 64 KiB blocks from the device, skips a leading byte order mark and feeds lines to the
 * parser. The parser's callbacks decode fields and queue finished records, which ReadRecord hands
 * out one at a time. Any error stops reading for good and leaves a message with its line number.
 */
#include "print/CsvReader.h"

#include "document/Cp1252.h"

#include <QIODevice>
#include <QStringDecoder>
#include <csv.h>

namespace {
const QByteArray Bom("\xEF\xBB\xBF");
// libcsv's state between records.
constexpr int RowNotBegun = 0;
constexpr qint64 BlockSize = 64 * 1024;

// libcsv grows a field's buffer through this: a field longer than the bound
// makes it fail instead of taking any memory the file asks for.
void* BoundedRealloc(void* p, size_t size) {
  // Requests up to MaxFieldBytes plus one byte are served; a larger one returns null, which makes
  // csv_parse stop short and Fill report an over-long field.
  if (size > size_t(TCsvReader::MaxFieldBytes) + 1) return nullptr;
  return realloc(p, size);
}
int NoSpace(unsigned char) {
  return 0; // blanks around a field belong to it
}
} // namespace

TCsvFormat DetectCsvFormat(const QByteArray& sample) {
  TCsvFormat f;
  f.Bom = sample.startsWith(Bom);
  QByteArray data = f.Bom ? sample.mid(Bom.size()) : sample;
  if (!f.Bom) {
    // A sample cut short may end inside a character: judge whole lines.
    if (data.size() >= CsvSampleSize - 3) {
      const qsizetype nl = data.lastIndexOf('\n');
      if (nl > 0) data.truncate(nl + 1);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    f.Encoding = utf8.hasError() ? TCsvEncoding::ceWindows1252 : TCsvEncoding::ceUtf8;
  }
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  // Each quote toggles the state, so a doubled quote leaves it unchanged; only the first record
  // counts, ending at its first line break outside quotes.
  for (const char c : data) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  // Ties favour comma, then semicolon: 2 commas and 2 semicolons give ','; 3 semicolons and 3 tabs
  // give ';'.
  if (semicolons > commas && semicolons >= tabs)
    f.Separator = ';';
  else if (tabs > commas && tabs > semicolons)
    f.Separator = '\t';
  return f;
}

struct TCsvReader::TState {
  csv_parser Parser{};
  QIODevice* Device = nullptr;
  TCsvFormat Format;
  QStringDecoder Utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
  QByteArray Block;
  qsizetype BlockPos = 0;
  bool FirstBlock = true;
  bool AtLineStart = true;
  bool Finished = false;
  bool Failed = false;
  qint64 FeedLine = 1;    // the line being fed
  qint64 RecordStart = 1; // where the record being read began
  bool BadText = false;   // a field of the record being read is not UTF-8
  QStringList Fields;
  qint64 FieldsDropped = 0;
  std::deque<std::pair<qint64, QStringList>> Ready;

  static void OnField(void* data, size_t length, void* self) {
    auto* s = static_cast<TState*>(self);
    // Dropped fields are counted over the whole file and never reset.
    if (s->Fields.size() >= MaxFields) {
      ++s->FieldsDropped;
      return;
    }
    const QByteArray bytes =
        QByteArray::fromRawData(static_cast<const char*>(data), qsizetype(length));
    if (s->Format.Encoding == TCsvEncoding::ceUtf8) {
      // Each field is decoded on its own, so an error flags the record this field belongs to.
      s->Utf8.resetState();
      s->Fields << s->Utf8.decode(bytes);
      if (s->Utf8.hasError()) s->BadText = true;
    } else {
      s->Fields << FromCp1252(bytes);
    }
  }
  static void OnRecord(int, void* self) {
    auto* s = static_cast<TState*>(self);
    s->Ready.emplace_back(s->RecordStart, std::move(s->Fields));
    s->Fields.clear();
  }
};

TCsvReader::TCsvReader(QIODevice* device, const TCsvFormat& format)
    : S(std::make_unique<TState>()) {
  S->Device = device;
  S->Format = format;
  // Strict mode makes a stray quote a parse error, and strict finishing makes an unclosed quote at
  // the end fail csv_fini.
  csv_init(&S->Parser, CSV_STRICT | CSV_STRICT_FINI);
  csv_set_delim(&S->Parser, static_cast<unsigned char>(format.Separator));
  csv_set_space_func(&S->Parser, NoSpace);
  csv_set_realloc_func(&S->Parser, BoundedRealloc);
}

TCsvReader::~TCsvReader() {
  csv_free(&S->Parser);
}

void TCsvReader::Fail(qint64 line, const QString& why) {
  S->Failed = true;
  // Queued records are discarded, and Failed stops Fill, so every later ReadRecord returns false.
  S->Ready.clear();
  Message = QStringLiteral("Line %1: %2").arg(line).arg(why);
}

bool TCsvReader::Fill() {
  TState& s = *S;
  while (s.Ready.empty() && !s.Failed && !s.Finished) {
    if (s.BlockPos >= s.Block.size()) {
      s.Block = s.Device->read(BlockSize);
      s.BlockPos = 0;
      if (s.FirstBlock && s.Block.startsWith(Bom)) s.BlockPos = Bom.size();
      s.FirstBlock = false;
      // An empty read ends the data; csv_fini then delivers a last record that has no line break.
      if (s.Block.isEmpty()) {
        if (csv_fini(&s.Parser, TState::OnField, TState::OnRecord, &s) != 0) {
          Fail(s.RecordStart, QStringLiteral("a quoted field is not closed."));
          return false;
        }
        s.Finished = true;
        break;
      }
    }
    // One line at a time, so every record knows the line it starts on.
    const qsizetype nl = s.Block.indexOf('\n', s.BlockPos);
    const qsizetype end = nl < 0 ? s.Block.size() : nl + 1;
    const char* data = s.Block.constData() + s.BlockPos;
    const size_t length = size_t(end - s.BlockPos);
    // Only a fresh line fed while the parser sits between records starts a new record. A line that
    // continues a quoted field, or the rest of a line split across blocks, keeps the earlier
    // start.
    if (s.AtLineStart && s.Parser.pstate == RowNotBegun) s.RecordStart = s.FeedLine;
    if (memchr(data, 0, length)) {
      Fail(s.FeedLine, QStringLiteral("the file holds a NUL byte (it is not a text file)."));
      return false;
    }
    // csv_parse returns how many bytes it took; fewer than were given means a parse error or a
    // refused allocation.
    if (csv_parse(&s.Parser, data, length, TState::OnField, TState::OnRecord, &s) != length) {
      Fail(s.FeedLine, csv_error(&s.Parser) == CSV_EPARSE
                           ? QStringLiteral("a quote stands inside a field that does not start "
                                            "with one, or after a closing quote.")
                           : QStringLiteral("a field is longer than %1 bytes.").arg(MaxFieldBytes));
      return false;
    }
    if (s.BadText) {
      Fail(s.FeedLine, QStringLiteral("the text is not valid UTF-8."));
      return false;
    }
    s.BlockPos = end;
    s.AtLineStart = nl >= 0;
    if (nl >= 0) ++s.FeedLine;
  }
  return !s.Ready.empty();
}

bool TCsvReader::ReadRecord(QStringList& fields) {
  if (!Fill()) return false;
  Line = S->Ready.front().first;
  fields = std::move(S->Ready.front().second);
  S->Ready.pop_front();
  Dropped = S->FieldsDropped;
  return true;
}
