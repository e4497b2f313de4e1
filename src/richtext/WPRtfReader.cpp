/*
 * Parses RTF bytes into a QTextDocument in one pass. TRtfParser reads the input byte by byte; each
 * '{' saves the formatting and destination state on a stack, and each '}' restores it. Text bytes
 * collect in PendingBytes until a format or code page may change. They are then decoded with the
 * current code page into Text, and each run of one character format goes into the document through
 * a single cursor. Destinations route bytes to the font table, to the colour table or nowhere.
 * ReadRtf builds the result in a scratch document and moves it into the target, with a plain text
 * path for input that is not RTF.
 */
#include "richtext/WPRtfReader.h"

#include "richtext/WPRichText.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <vector>

namespace {

// Bounds of what a document may ask for; beyond them values are clamped.
constexpr int MaxGroupDepth = 200;
// Fonts and colours kept per table; definitions beyond this are ignored.
constexpr int MaxTableEntries = 4096;
// Longest font name kept, in bytes.
constexpr int MaxNameLength = 255;
constexpr qint64 MaxTwips = 31680; // 22 inches
// Limits for \fs, in points.
constexpr double MinPoints = 1, MaxPoints = 1638;

// Code points of Windows-1252 bytes 0x80..0x9F (the unassigned ones keep
// their byte value).
const char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Code page of a font's \fcharset; 0 when the charset implies none.
int CharsetCodePage(int charset) {
  switch (charset) {
  case 0:
    return 1252;
  case 128:
    return 932;
  case 129:
    return 949;
  case 134:
    return 936;
  case 136:
    return 950;
  case 161:
    return 1253;
  case 162:
    return 1254;
  case 163:
    return 1258;
  case 177:
    return 1255;
  case 178:
    return 1256;
  case 186:
    return 1257;
  case 204:
    return 1251;
  case 222:
    return 874;
  case 238:
    return 1250;
  // Charsets not listed give 0, and SetFont then uses the document's code page.
  default:
    return 0;
  }
}

qint64 Clamp(qint64 v, qint64 lo, qint64 hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

enum class TDest {
  dsText,      // visible text
  dsSkip,      // ignored destination
  dsFontTable, // \fonttbl
  dsColorTable // \colortbl
};

// Parsing state that a group saves on '{' and gets back on '}', so formatting changed inside a
// group ends with it.
struct TState {
  TDest Dest = TDest::dsText;
  QTextCharFormat Char;
  QTextBlockFormat Block;
  // -1 means no \f yet; the default font is then applied at the first character.
  int Font = -1; // \f index in effect
  int Uc = 1;    // fallback characters after \u
  int CodePage = 1252;
};

// Font table entry; a CodePage of 0 means the document's code page.
struct TFont {
  QString Name;
  int CodePage = 0;
};

class TRtfParser {
public:
  TRtfParser(const QByteArray& rtf, QTextDocument& doc)
      : Data(rtf.constData()), End(rtf.constData() + rtf.size()), Cursor(&doc) {}

  void Run();

private:
  // Input.
  bool AtEnd() const { return P >= End; }
  void ControlWord();
  void ControlSymbol(char c);
  void Word(const QByteArray& name, bool hasParam, qint64 param);
  void OpenGroup();
  void CloseGroup();

  // Output of text in the current destination.
  void AddByte(char b);
  void AddChar(char16_t c);
  void FlushBytes();
  void FlushText();
  void EndParagraph();
  void Finish();

  void SetFont(int index);
  QColor TableColor(qint64 index, bool* found) const;
  QTextCharFormat DefaultChar() const;

  const char* Data;
  const char* End;
  const char* P = nullptr;
  QTextCursor Cursor;

  std::vector<TState> Stack;
  int Overflow = 0; // groups opened beyond MaxGroupDepth
  TState S;
  QByteArray PendingBytes; // \'hh bytes awaiting their code page
  QString Text;            // text of the current run
  // Format of the run held in Text; a change of S.Char ends the run.
  QTextCharFormat TextFormat;
  // True until the first paragraph has received text or has ended.
  bool FirstBlock = true;
  int Paragraphs = 0; // paragraph marks read
  int SkipChars = 0;  // \u fallback characters still to skip

  int DocCodePage = 1252;
  int DefaultFont = 0;
  QHash<int, TFont> Fonts;
  int TableFont = -1; // font being defined in \fonttbl
  QByteArray FontName;
  std::vector<QColor> Colors; // invalid colour: "auto"
  // Components of the colour table entry being read; -1 when not given.
  int Red = -1, Green = -1, Blue = -1;
};

void TRtfParser::Run() {
  P = Data;
  // One edit for the whole document: each insertion on its own costs time
  // that grows with the paragraph.
  Cursor.beginEditBlock();
  // The starting character format is 12 points, with everything else left to the document's
  // default font.
  S.Char = DefaultChar();
  TextFormat = S.Char;
  // The document's first block starts without any format; FlushText sets the real one.
  Cursor.setBlockFormat(QTextBlockFormat());
  while (!AtEnd()) {
    const char c = *P++;
    switch (c) {
    case '{':
      OpenGroup();
      break;
    case '}':
      // Stack holds one entry once the outer '{' has been read, so this '}' closes it.
      if (Stack.size() == 1 && Overflow == 0) {
        P = End; // the document's own group is closed; what follows is not read
        break;
      }
      CloseGroup();
      break;
    case '\\':
      // A backslash at the very end is ignored.
      if (AtEnd()) break;
      if ((*P >= 'a' && *P <= 'z') || (*P >= 'A' && *P <= 'Z'))
        ControlWord();
      else
        ControlSymbol(*P++);
      break;
    // Raw line ends are not text in RTF.
    case '\r':
    case '\n':
      break;
    default:
      if (SkipChars > 0) {
        --SkipChars;
        break;
      }
      AddByte(c);
    }
  }
  Finish();
  Cursor.endEditBlock();
}

void TRtfParser::Finish() {
  FlushText();
  // A block's length counts its separator, so a length of 1 means the last block, opened by the
  // final paragraph mark, is empty.
  if (Paragraphs > 0 && Cursor.block().length() <= 1) {
    // The final paragraph mark ends the last paragraph; it opens no new one.
    Cursor.deletePreviousChar();
    return;
  }
  // Otherwise the unfinished last paragraph gets the format in effect at the end.
  Cursor.setBlockFormat(S.Block);
}

void TRtfParser::OpenGroup() {
  // Pending bytes are decoded before the state, and possibly the code page, changes.
  FlushBytes();
  SkipChars = 0;
  // Groups deeper than the limit save nothing, so formatting set inside them is not undone when
  // they close.
  if (int(Stack.size()) >= MaxGroupDepth) {
    ++Overflow;
    return;
  }
  Stack.push_back(S);
}

void TRtfParser::CloseGroup() {
  FlushBytes();
  SkipChars = 0;
  // Overflow groups are the innermost, so they are closed first.
  if (Overflow > 0) {
    --Overflow;
    return;
  }
  if (Stack.empty()) return;
  // Applies when a nested group inside the font table closes while a name is still being
  // collected.
  if (S.Dest == TDest::dsFontTable && TableFont >= 0 && Stack.back().Dest == TDest::dsFontTable &&
      !FontName.isEmpty()) {
    // A font entry without its closing ';'.
    Fonts[TableFont].Name = DecodeCodePage(1252, FontName).trimmed();
    FontName.clear();
  }
  S = Stack.back();
  Stack.pop_back();
}

void TRtfParser::ControlWord() {
  const char* start = P;
  while (!AtEnd() && ((*P >= 'a' && *P <= 'z') || (*P >= 'A' && *P <= 'Z')))
    ++P;
  // Names longer than 32 letters are cut, so they match no known word.
  const QByteArray name(start, int(qMin<qint64>(P - start, 32)));
  bool negative = false, hasParam = false;
  qint64 param = 0;
  // '-' counts as a sign only when a digit follows.
  if (!AtEnd() && *P == '-' && P + 1 < End && *(P + 1) >= '0' && *(P + 1) <= '9') {
    negative = true;
    ++P;
  }
  while (!AtEnd() && *P >= '0' && *P <= '9') {
    hasParam = true;
    // Digits past about 10^12 are read but no longer added, so the value cannot overflow. The
    // clamp below then brings it into int range, which keeps int(param) in Word exact.
    if (param < 1000000000000LL) param = param * 10 + (*P - '0');
    ++P;
  }
  if (negative) param = -param;
  param = Clamp(param, INT_MIN, INT_MAX);
  if (!AtEnd() && *P == ' ') ++P; // the delimiting blank belongs to the word
  // A skipped fallback may be a whole control word. \bin still runs, so its raw bytes are stepped
  // over instead of being read as RTF.
  if (SkipChars > 0 && name != "bin") {
    --SkipChars;
    return;
  }
  Word(name, hasParam, param);
}

void TRtfParser::ControlSymbol(char c) {
  switch (c) {
  // Reads up to two hex digits; a non-hex character ends the value early, so \'4g gives byte 0x04
  // and leaves g as text. The digits are consumed even when the byte is skipped.
  case '\'': {
    int value = 0, digits = 0;
    while (digits < 2 && !AtEnd()) {
      const char h = *P;
      int v;
      if (h >= '0' && h <= '9')
        v = h - '0';
      else if (h >= 'a' && h <= 'f')
        v = h - 'a' + 10;
      else if (h >= 'A' && h <= 'F')
        v = h - 'A' + 10;
      else
        break;
      value = value * 16 + v;
      ++digits;
      ++P;
    }
    if (SkipChars > 0) {
      --SkipChars;
      return;
    }
    // \' with no hex digit adds nothing.
    if (digits > 0) AddByte(char(value));
    return;
  }
  // Pending text is written before the switch, so it keeps its place and format. A known
  // destination word after \* still sets its own destination.
  case '*':
    // An ignorable destination: dropped wherever it stands.
    if (S.Dest == TDest::dsText) FlushText();
    S.Dest = TDest::dsSkip;
    return;
  // A backslash followed by a line end is a paragraph mark.
  case '\r':
  case '\n':
    if (SkipChars > 0) {
      --SkipChars;
      return;
    }
    EndParagraph();
    return;
  default:
    break;
  }
  if (SkipChars > 0) {
    --SkipChars;
    return;
  }
  switch (c) {
  case '~':
    AddChar(0x00A0);
    break;
  case '_':
    AddChar(0x2011);
    break;
  case '-':
    break; // optional hyphen
  case '\t':
    AddChar('\t');
    break;
  default:
    AddByte(c); // \\ \{ \} and anything else stand for themselves
  }
}

void TRtfParser::Word(const QByteArray& w, bool hasParam, qint64 param) {
  const int n = int(param);
  // \b and \b1 turn a property on; \b0 turns it off.
  const bool on = !hasParam || param != 0;
  auto dest = [&](TDest d) {
    FlushText();
    S.Dest = d;
  };
  // Destinations.
  if (w == "fonttbl") return dest(TDest::dsFontTable);
  // A colour table replaces any colour table read before it.
  if (w == "colortbl") {
    dest(TDest::dsColorTable);
    Colors.clear();
    Red = Green = Blue = -1;
    return;
  }
  // Destinations whose content is not shown; their text and formatting words are dropped until the
  // group closes.
  static const QByteArray skipped[] = {
      "stylesheet",   "info",      "pict",       "object",     "header",
      "headerl",      "headerr",   "headerf",    "footer",     "footerl",
      "footerr",      "footerf",   "footnote",   "listtable",  "listoverridetable",
      "revtbl",       "rsidtbl",   "xmlnstbl",   "themedata",  "colorschememapping",
      "latentstyles", "datastore", "pgdsctbl",   "nonshppict", "fldinst",
      "generator",    "filetbl",   "annotation", "atnid",      "atnauthor",
      "bkmkstart",    "bkmkend",   "xe",         "tc",         "txe",
      "mmathPr",      "pnseclvl",  "pntext",     "pntxta",     "pntxtb",
      "template",     "userprops", "docvar",     "private",    "ftnsep",
      "ftnsepc",      "ftncn",     "aftnsep",    "aftnsepc",   "aftncn",
      "upr",          "shpinst",   "do",         "background"};
  for (const QByteArray& s : skipped)
    if (w == s) return dest(TDest::dsSkip);
  if (w == "bin") {
    // Raw bytes: skipped whatever the destination.
    const qint64 count = hasParam ? qMax<qint64>(0, param) : 0;
    // At most the remaining bytes are skipped, so P never passes End. A missing or negative count
    // skips nothing.
    P += qMin<qint64>(count, End - P);
    return;
  }

  // Document settings.
  if (w == "ansicpg") {
    // A missing or non-positive code page means 1252.
    DocCodePage = n > 0 ? n : 1252;
    S.CodePage = DocCodePage;
    return;
  }
  if (w == "mac") {
    DocCodePage = S.CodePage = 10000;
    return;
  }
  if (w == "pc") {
    DocCodePage = S.CodePage = 437;
    return;
  }
  if (w == "deff") {
    DefaultFont = n;
    return;
  }
  if (w == "uc") {
    S.Uc = int(Clamp(param, 0, 10));
    return;
  }
  if (w == "u") {
    if (!hasParam) return;
    AddChar(char16_t(param < 0 ? param + 65536 : param));
    // The fallback count is set even when the character itself is dropped outside text.
    SkipChars = S.Uc;
    return;
  }

  if (S.Dest == TDest::dsFontTable) {
    // \f in the font table starts a new entry and erases any earlier entry with that index.
    if (w == "f") {
      FontName.clear();
      // Once the table is full, only existing indices may be redefined. Otherwise TableFont is -1,
      // and the entry's words and name are ignored.
      TableFont = Fonts.size() < MaxTableEntries || Fonts.contains(n) ? n : -1;
      if (TableFont >= 0) Fonts[TableFont] = TFont();
    } else if (w == "fcharset" && TableFont >= 0) {
      // Whichever of \fcharset and \cpg comes later sets the code page.
      Fonts[TableFont].CodePage = CharsetCodePage(n);
    } else if (w == "cpg" && TableFont >= 0) {
      Fonts[TableFont].CodePage = n;
    }
    return;
  }
  if (S.Dest == TDest::dsColorTable) {
    // Components wait in Red, Green and Blue for the entry's ';' in AddByte.
    if (w == "red") Red = int(Clamp(param, 0, 255));
    if (w == "green") Green = int(Clamp(param, 0, 255));
    if (w == "blue") Blue = int(Clamp(param, 0, 255));
    return;
  }
  // In skipped destinations, nothing below applies.
  if (S.Dest != TDest::dsText) return;

  // Special characters.
  if (w == "par" || w == "sect" || w == "page" || w == "row") return EndParagraph();
  // A manual line break within the paragraph; PlainText and the writer turn it back into a newline
  // or \line.
  if (w == "line") return AddChar(0x2028);
  // Table structure is flattened: cells become tabs and rows become paragraphs.
  if (w == "tab" || w == "cell") return AddChar('\t');
  static const struct {
    const char* Name;
    char16_t Char;
  } symbols[] = {{"emdash", 0x2014},    {"endash", 0x2013},  {"emspace", 0x2003},
                 {"enspace", 0x2002},   {"qmspace", 0x2005}, {"bullet", 0x2022},
                 {"lquote", 0x2018},    {"rquote", 0x2019},  {"ldblquote", 0x201C},
                 {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
                 {"ltrmark", 0x200E},   {"rtlmark", 0x200F}};
  for (const auto& s : symbols)
    if (w == s.Name) return AddChar(s.Char);

  // Paragraph formatting.
  FlushBytes();
  // The bytes flushed just above were decoded under the old format and code page. \pard resets
  // every paragraph property to Qt's defaults.
  if (w == "pard") {
    S.Block = QTextBlockFormat();
    return;
  }
  if (w == "ql") return S.Block.setAlignment(Qt::AlignLeft);
  if (w == "qr") return S.Block.setAlignment(Qt::AlignRight);
  if (w == "qc") return S.Block.setAlignment(Qt::AlignHCenter);
  if (w == "qj" || w == "qd") return S.Block.setAlignment(Qt::AlignJustify);
  // Indents stay in twips, the layout's own unit.
  if (w == "li") return S.Block.setLeftMargin(double(Clamp(param, 0, MaxTwips)));
  if (w == "ri") return S.Block.setRightMargin(double(Clamp(param, 0, MaxTwips)));
  if (w == "fi") return S.Block.setTextIndent(double(Clamp(param, -MaxTwips, MaxTwips)));
  // Spacing is converted to Qt's spacing units: \sb240 at 15 twips per unit gives 16.
  if (w == "sb")
    return S.Block.setTopMargin(double(Clamp(param, 0, MaxTwips)) / TwipsPerSpacingUnit());
  if (w == "sa")
    return S.Block.setBottomMargin(double(Clamp(param, 0, MaxTwips)) / TwipsPerSpacingUnit());

  // Character formatting.
  if (w == "plain") {
    // \plain goes back to 12 points and the default font.
    S.Char = DefaultChar();
    SetFont(DefaultFont);
    return;
  }
  if (w == "b") return S.Char.setFontWeight(on ? QFont::Bold : QFont::Normal);
  if (w == "i") return S.Char.setFontItalic(on);
  if (w == "ul" || w == "uld" || w == "uldb" || w == "ulth" || w == "ulw" || w == "uldash")
    return S.Char.setFontUnderline(on);
  if (w == "ulnone") return S.Char.setFontUnderline(false);
  if (w == "strike" || w == "striked") return S.Char.setFontStrikeOut(on);
  if (w == "fs") {
    // \fs counts half points, so \fs21 is 10.5 points; without a value the size is 12 points.
    const double points = hasParam ? param / 2.0 : 12.0;
    return S.Char.setFontPointSize(qBound(MinPoints, points, MaxPoints));
  }
  if (w == "f") return SetFont(n);
  if (w == "cf") {
    bool found = false;
    const QColor c = TableColor(param, &found);
    // An invalid colour removes the colour, so the text draws in the default. That happens for an
    // index out of range, or for an auto entry such as \cf0 when the table starts with ';'.
    if (c.isValid())
      S.Char.setForeground(c);
    else
      S.Char.clearForeground();
    return;
  }
  // All three words take the background from the colour table.
  if (w == "highlight" || w == "cb" || w == "chcbpat") {
    bool found = false;
    const QColor c = TableColor(param, &found);
    if (c.isValid())
      S.Char.setBackground(c);
    else
      S.Char.clearBackground();
    return;
  }
  if (w == "super") return S.Char.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (w == "sub") return S.Char.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (w == "nosupersub") return S.Char.setVerticalAlignment(QTextCharFormat::AlignNormal);
}

void TRtfParser::SetFont(int index) {
  S.Font = index;
  const auto it = Fonts.constFind(index);
  // An unknown index leaves the family as it is and falls back to the document's code page.
  if (it == Fonts.cend()) {
    S.CodePage = DocCodePage;
    return;
  }
  if (!it->Name.isEmpty()) S.Char.setFontFamilies(QStringList{it->Name});
  S.CodePage = it->CodePage > 0 ? it->CodePage : DocCodePage;
}

// Sets *found to whether the index lies within the table; outside it, an invalid colour is
// returned.
QColor TRtfParser::TableColor(qint64 index, bool* found) const {
  *found = index >= 0 && index < qint64(Colors.size());
  return *found ? Colors[size_t(index)] : QColor();
}

QTextCharFormat TRtfParser::DefaultChar() const {
  QTextCharFormat f;
  f.setFontPointSize(12);
  return f;
}

void TRtfParser::AddByte(char b) {
  if (S.Dest == TDest::dsFontTable) {
    // ';' ends a font name, which is decoded as 1252 whatever the entry's charset.
    if (b == ';') {
      if (TableFont >= 0) Fonts[TableFont].Name = DecodeCodePage(1252, FontName).trimmed();
      FontName.clear();
    } else if (FontName.size() < MaxNameLength) {
      FontName.append(b);
    }
    return;
  }
  if (S.Dest == TDest::dsColorTable) {
    if (b == ';' && Colors.size() < size_t(MaxTableEntries)) {
      // An entry with no component is auto (an invalid colour); missing components of a partial
      // entry count as 0.
      Colors.push_back(Red < 0 && Green < 0 && Blue < 0
                           ? QColor()
                           : QColor(qMax(0, Red), qMax(0, Green), qMax(0, Blue)));
      Red = Green = Blue = -1;
    }
    return;
  }
  if (S.Dest != TDest::dsText) return;
  // Bytes are held instead of being decoded one by one, because a multibyte code page such as 932
  // needs the \'hh bytes of one character together.
  PendingBytes.append(b);
}

void TRtfParser::FlushBytes() {
  if (PendingBytes.isEmpty()) return;
  // Decoded with the code page in effect now, before the caller changes it.
  const QString s = DecodeCodePage(S.CodePage, PendingBytes);
  PendingBytes.clear();
  for (QChar c : s)
    AddChar(c.unicode());
}

void TRtfParser::AddChar(char16_t c) {
  if (S.Dest != TDest::dsText) return;
  // Held bytes go first, so text keeps the order of the input.
  if (!PendingBytes.isEmpty()) FlushBytes();
  if (S.Font < 0) SetFont(DefaultFont);
  // Characters below 0x20 other than tab are dropped; paragraph and line breaks arrive through
  // their own calls.
  if (c < 0x20 && c != '\t') return; // control characters are not text
  // A format change closes the current run, so each insertion has one format.
  if (S.Char != TextFormat) {
    FlushText();
    TextFormat = S.Char;
  }
  Text.append(QChar(c));
}

void TRtfParser::FlushText() {
  FlushBytes();
  if (FirstBlock) {
    // The first paragraph takes the paragraph format in effect when its text
    // (or its end) arrives.
    Cursor.setBlockFormat(S.Block);
    // FirstBlock stays true while no text has come, so later \pard or alignment words still reach
    // the first paragraph.
    FirstBlock = Text.isEmpty();
  }
  if (Text.isEmpty()) return;
  // A lone surrogate (a damaged \u pair) becomes the replacement character.
  for (qsizetype i = 0; i < Text.size(); ++i) {
    // A valid high/low pair is kept and stepped over as one.
    const QChar c = Text.at(i);
    if (c.isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate()) Text[i] = QChar(0xFFFD);
  }
  Cursor.insertText(Text, TextFormat);
  Text.clear();
}

void TRtfParser::EndParagraph() {
  if (S.Dest != TDest::dsText) return;
  FlushText();
  // The block just ended keeps the paragraph format in effect at its end.
  Cursor.setBlockFormat(S.Block);
  // The ended block's own character format, that of its paragraph mark, is set too.
  Cursor.setBlockCharFormat(S.Char);
  // The new block starts with the current paragraph and character formats.
  Cursor.insertBlock(S.Block, S.Char);
  FirstBlock = false;
  ++Paragraphs;
}

} // namespace

QString DecodeCodePage(int codePage, const QByteArray& bytes) {
  // UTF-8 is decoded directly.
  if (codePage == 65001) return QString::fromUtf8(bytes);
  // 1252 and unknown or non-positive code pages use the built-in table below.
  if (codePage != 1252 && codePage > 0) {
    QByteArray name = codePage == 10000 ? QByteArray("macintosh")
                      : codePage == 932 ? QByteArray("Shift_JIS")
                      : codePage == 936 ? QByteArray("GBK")
                      : codePage == 949 ? QByteArray("EUC-KR")
                      : codePage == 950 ? QByteArray("Big5")
                      : codePage == 437 ? QByteArray("IBM437")
                                        : "windows-" + QByteArray::number(codePage);
    // Whether a named codec exists depends on the Qt build. A codec that is not available, or any
    // decoding error, falls through to 1252.
    QStringDecoder decoder(name.constData());
    if (decoder.isValid()) {
      const QString s = decoder.decode(bytes);
      if (!decoder.hasError()) return s;
    }
  }
  QString out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    const uint8_t u = uint8_t(b);
    // Bytes 0x80..0x9F are looked up in the table; all other bytes equal their code point.
    out.append(QChar(u >= 0x80 && u < 0xA0 ? Cp1252High[u - 0x80] : char16_t(u)));
  }
  return out;
}

void ReadRtf(const QByteArray& rtf, QTextDocument& document) {
  // Both paths start from an empty document with the engine's settings.
  document.clear();
  PrepareRichDocument(document);
  // RTF is recognised only by its first five bytes, so a leading byte-order mark or blank makes
  // the input plain text.
  if (!rtf.startsWith("{\\rtf")) {
    // Not RTF: plain text, one paragraph per line.
    QString text = DecodeCodePage(1252, rtf);
    // CRLF is replaced first, so a pair does not become two newlines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text)
      if (c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t')) clean.append(c);
    // QTextCursor::insertText starts a new block at each newline.
    QTextCursor(&document).insertText(clean);
    return;
  }
  // Built in a document without a layout, then moved over in one piece: a
  // laid-out document would lay the growing paragraph out again at every run.
  QTextDocument built;
  built.setUndoRedoEnabled(false);
  TRtfParser(rtf, built).Run();
  QTextCursor cursor(&document);
  cursor.insertFragment(QTextDocumentFragment(&built));
  // The target's first block is given the built first block's format explicitly, without relying
  // on the fragment to carry it.
  QTextCursor(document.begin()).setBlockFormat(built.begin().blockFormat());
}
