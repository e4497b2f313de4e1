// The rich text engine's RTF reader and writer: round trips through our own
// writer, RTF written by LibreOffice (fixtures made once) and by hand, unrtf
// reading what we write, and hostile input.
#include "richtext/WPRichText.h"
#include "richtext/WPRtfReader.h"
#include "richtext/WPRtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// A missing brush shows as "-" and a set one as its colour name, such as "#ff0000", so unset and
// set colours never compare equal.
QString Hex(const QBrush& b) {
  return b.style() == Qt::NoBrush ? QStringLiteral("-") : b.color().name();
}

// What a document holds, one line per paragraph and per run of one format.
QStringList Signature(const QTextDocument& doc) {
  // A paragraph line holds the horizontal alignment flags (1 left, 2 right, 4 centre, 8 justify),
  // the margins and indent as stored, and top and bottom spacing converted to twips by
  // TwipsPerSpacingUnit and rounded; "P 4 0 0 0 0 140" is a centred paragraph with 140 twips below
  // it.
  QStringList out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat bf = b.blockFormat();
    out << QStringLiteral("P %1 %2 %3 %4 %5 %6")
               .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
               .arg(bf.leftMargin())
               .arg(bf.rightMargin())
               .arg(bf.textIndent())
               .arg(qRound(bf.topMargin() * TwipsPerSpacingUnit()))
               .arg(qRound(bf.bottomMargin() * TwipsPerSpacingUnit()));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat cf = it.fragment().charFormat();
      // Resolved against the document's default font, so a run without its own family or size
      // shows the default rather than an empty value.
      const QFont f = cf.font().resolve(doc.defaultFont());
      out << QStringLiteral("  [%1] %2 %3 b%4 i%5 u%6 s%7 %8 %9 v%10")
                 .arg(it.fragment().text(), f.family())
                 .arg(f.pointSizeF())
                 .arg(f.bold())
                 .arg(f.italic())
                 .arg(f.underline())
                 .arg(f.strikeOut())
                 .arg(Hex(cf.foreground()), Hex(cf.background()))
                 .arg(int(cf.verticalAlignment()));
    }
  }
  return out;
}

// The caller owns the returned document; the tests hold it in a unique_ptr.
QTextDocument* Read(const QByteArray& rtf) {
  auto* doc = new QTextDocument;
  ReadRtf(rtf, *doc);
  return doc;
}

// The path is the compile-time data folder plus the name. A file that fails to open records a test
// failure but still returns an empty array, so the calling test goes on.
QByteArray Fixture(const char* name) {
  QFile f(QStringLiteral(TAGORA_TEST_DATA_DIR "/fixtures/") + QString::fromLatin1(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// A document with every format the engine keeps.
void BuildMixed(QTextDocument& doc) {
  PrepareRichDocument(doc);
  QTextCursor c(&doc);
  QTextCharFormat plain;
  plain.setFontFamilies({QStringLiteral("Liberation Sans")});
  plain.setFontPointSize(11);
  // Braces and a backslash are characters RTF has to escape.
  c.insertText(QStringLiteral("Plain {braces} and \\ "), plain);
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  bold.setForeground(QColor(200, 0, 0));
  c.insertText(QStringLiteral("bold red"), bold);
  QTextCharFormat italic = plain;
  italic.setFontItalic(true);
  italic.setFontUnderline(true);
  italic.setFontFamilies({QStringLiteral("Liberation Serif")});
  italic.setFontPointSize(20.5);
  // A tab character inside a run, with another font, size, italic and underline.
  c.insertText(QStringLiteral(" italic\tunder"), italic);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  // These values are compared as stored; the negative indent is a hanging first line.
  centred.setLeftMargin(720);
  centred.setRightMargin(360);
  centred.setTextIndent(-180);
  // Spacing is stored in spacing units; Signature converts it to twips.
  centred.setTopMargin(120);
  centred.setBottomMargin(240);
  c.insertBlock(centred);
  QTextCharFormat marked = plain;
  marked.setBackground(QColor(255, 255, 0));
  marked.setFontStrikeOut(true);
  // Covers accented Latin, the euro, Greek, an emoji outside the Basic Multilingual Plane (a
  // surrogate pair) and a U+2028 line break within one paragraph.
  c.insertText(QStringLiteral("café € Ω 😀") + QChar(0x2028) + QStringLiteral("next line"), marked);
  QTextCharFormat sup = plain;
  sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  c.insertText(QStringLiteral("2"), sup);
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  c.insertBlock(right);
  c.insertText(QStringLiteral("right"), plain);
  QTextBlockFormat justified;
  justified.setAlignment(Qt::AlignJustify);
  c.insertBlock(justified);
  c.insertBlock(QTextBlockFormat()); // an empty paragraph, then a last one
  c.insertText(QStringLiteral("last"), plain);
}

} // namespace

// Reading the written RTF must give the same signature, and writing that document again must give
// the very same bytes.
TEST(Rtf, OurRtfReadsBackToTheSameDocumentAndTheSameBytes) {
  QTextDocument doc;
  BuildMixed(doc);
  const QByteArray rtf = WriteRtf(doc);
  std::unique_ptr<QTextDocument> back(Read(rtf));
  EXPECT_EQ(Signature(*back), Signature(doc)) << rtf.toStdString();
  EXPECT_EQ(WriteRtf(*back), rtf);
  // Plain 7-bit output, as RTF must be.
  for (char ch : rtf)
    ASSERT_TRUE(uchar(ch) < 0x80);
}

TEST(Rtf, LibreOfficeRtfKeepsItsFormatting) {
  std::unique_ptr<QTextDocument> doc(Read(Fixture("libreoffice-mixed.rtf")));
  const QStringList sig = Signature(*doc);
  // The three later paragraphs have alignment codes 4, 2 and 8: centred, right and justified.
  const QStringList expected = {
      "P 1 0 0 0 0 140",
      "  [Plain ] Liberation Sans 12 b0 i0 u0 s0 - - v0",
      "  [Bold] Liberation Sans 12 b1 i0 u0 s0 - - v0",
      "  [ ] Liberation Sans 12 b0 i0 u0 s0 - - v0",
      "  [Italic] Liberation Sans 12 b0 i1 u0 s0 - - v0",
      "  [ ] Liberation Sans 12 b0 i0 u0 s0 - - v0",
      "  [Under] Liberation Sans 12 b0 i0 u1 s0 - - v0",
      "P 4 0 0 0 0 140",
      "  [Red centred] Liberation Serif 20 b0 i0 u0 s0 #ff0000 - v0",
      "P 2 0 0 0 0 140",
      "  [Blue right] Liberation Mono 9 b0 i0 u0 s0 #0000ff - v0",
      "P 8 0 0 0 0 140",
      "  [Justified café naïve € Ωmega] Liberation Serif 14 b0 i0 u0 s0 - - v0",
  };
  EXPECT_EQ(sig, expected) << sig.join('\n').toStdString();

  std::unique_ptr<QTextDocument> breaks(Read(Fixture("libreoffice-breaks.rtf")));
  const QStringList b = Signature(*breaks);
  // Only b[0], b[1], b[2] and b[4] are compared; at least six lines must exist.
  ASSERT_GE(b.size(), 6) << b.join('\n').toStdString();
  EXPECT_EQ(b[0], "P 1 1440 0 0 0 140");
  EXPECT_EQ(b[1], QStringLiteral("  [Indented one inch") + QChar(0x2028) +
                      QStringLiteral("second line ] Liberation Sans 11 b0 i0 u0 s0 - - v0"));
  EXPECT_EQ(b[2], "  [marked] Liberation Sans 11 b0 i0 u0 s0 - #ffff00 v0");
  EXPECT_EQ(b[4], "  [struck] Liberation Sans 11 b0 i0 u0 s1 - - v0");
  // value(1) gives an empty string instead of failing when there is no second paragraph.
  EXPECT_EQ(breaks->toRawText().split(QChar(0x2029)).value(1), QStringLiteral("Привет 世界"));
}

// Hand-written RTF of the kinds word processors write, and damaged RTF: each
// reads to the expected text without crashing.
TEST(Rtf, ReaderTable) {
  const struct {
    const char* Rtf;
    const char* Text; // UTF-8; paragraphs joined by '|'
  } cases[] = {
      {R"({\rtf1\ansi caf\'e9 \'80 \'93q\'94})", "café € “q”"},
      {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "При"},
      {R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}}\f1 \'cf\f0 \'cf})", "ПÏ"},
      {R"({\rtf1\uc1\u8364?\u-3913?x})", "€\uF0B7x"},
      {R"({\rtf1\uc2\u937AB\'41C})", "ΩAC"},
      {R"({\rtf1\u55357?\u56832?!})", "😀!"},
      {R"({\rtf1 a{\*\unknown hidden}b{\pict\pngblip 0123abcd}c})", "abc"},
      {R"({\rtf1 x\bin4 {}\}y})", "xy"},
      {R"({\rtf1 one\par two\par})", "one|two"},
      {R"({\rtf1 one\par\par})", "one|"},
      {R"({\rtf1 a\line b\tab c\~d\emdash\bullet})", "a\u2028b\tc\u00A0d—•"},
      {R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
      {R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}body})", "body"},
      {R"({\rtf1 \{esc\}\\})", "{esc}\\"},
      // Damaged: truncated, unbalanced, stray.
      {R"({\rtf1 open{\b bold)", "openbold"},
      {R"({\rtf1 x}}}} y)", "x"},
      {R"({\rtf1 \u)", ""},
      {R"({\rtf1 \u-)", "-"},
      {R"({\rtf1 \'4)", ""},
      {R"({\rtf1 \uc99999\u65 abc})", "A"},
      {R"({\rtf1 \fs99999999999999999999 big})", "big"},
      {"plain text\r\nsecond", "plain text|second"},
      {"", ""},
  };
  // toRawText separates paragraphs with U+2029, which is turned into '|' to match the expected
  // strings.
  for (const auto& c : cases) {
    std::unique_ptr<QTextDocument> doc(Read(QByteArray(c.Rtf)));
    QString text = doc->toRawText();
    text.replace(QChar(0x2029), QLatin1Char('|'));
    EXPECT_EQ(text, QString::fromUtf8(c.Text)) << c.Rtf;
  }
}

// Each case must be both read and written back within 5 seconds.
TEST(Rtf, HostileInputIsReadInBoundedTime) {
  const struct {
    const char* Name;
    QByteArray Rtf;
  } cases[] = {
      {"deep nesting", "{\\rtf1 " + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "}"},
      {"unbalanced", "{\\rtf1 " + QByteArray(100000, '{') + "x"},
      {"closing", "{\\rtf1 x" + QByteArray(100000, '}')},
      {"huge sizes",
       "{\\rtf1 " + QByteArray("\\fs2147483647 A\\fs-5 B\\li99999999 ").repeated(2000)},
      {"format per char", "{\\rtf1 " + QByteArray("\\b a\\b0 b\\i c\\i0 d\\par ").repeated(5000)},
      {"colour table",
       "{\\rtf1{\\colortbl" + QByteArray("\\red1;").repeated(100000) + "}\\cf99999 x}"},
      {"font table", "{\\rtf1{\\fonttbl" + QByteArray("{\\f7 A;}").repeated(50000) + "}\\f7 x}"},
      {"long word", "{\\rtf1 \\" + QByteArray(100000, 'a') + "99999999999999999999 x}"},
      {"bin", "{\\rtf1 \\bin2147483647 x}"},
  };
  for (const auto& c : cases) {
    QElapsedTimer t;
    t.start();
    QTextDocument doc;
    ReadRtf(c.Rtf, doc);
    WriteRtf(doc);
    EXPECT_LT(t.elapsed(), 5000) << c.Name;
  }
  QTextDocument doc;
  // \fs counts half-points. The sizes are clamped: \fs99999 gives 1638 points and \fs0 gives 1
  // point, as asserted below.
  ReadRtf("{\\rtf1 \\fs99999 A\\fs0 B}", doc);
  const QTextBlock b = doc.begin();
  EXPECT_EQ(b.begin().fragment().charFormat().fontPointSize(), 1638);
  EXPECT_EQ((++b.begin()).fragment().charFormat().fontPointSize(), 1);
}

// Spacing, indents and tab stops of RTF are twips on the laid-out page,
// which is measured in twips.
TEST(Rtf, SpacingIndentsAndTabsLayOutInTwips) {
  QTextDocument doc;
  // a is followed by 720 twips of space. b has a left indent of 1440 and a first-line indent of
  // -720, so its first line starts at 720. The x paragraph has 360 twips above it and a tab.
  ReadRtf("{\\rtf1\\pard\\sa720 a\\par\\pard\\li1440\\fi-720 b\\par\\pard\\sb360 x\\tab y\\par}",
          doc);
  TWPRichText r;
  r.SetDocument(doc);
  // The page size is in twips, matching the units of the RTF values being checked.
  r.SetPageSize(14400, 14400);
  QTextDocument& d = r.Document();
  // documentSize forces layout, so the block layouts have positions and lines to measure.
  d.documentLayout()->documentSize(); // lays it out
  const QTextBlock a = d.begin(), b = a.next(), c = b.next();
  const double lineA = a.layout()->boundingRect().height();
  auto top = [&](const QTextBlock& block) { return block.layout()->position().y(); };
  // b's top is a's height plus a's 720 twips of space after.
  EXPECT_NEAR(top(b), lineA + 720, 1);
  EXPECT_NEAR(top(c), top(b) + b.layout()->boundingRect().height() + 360, 1);
  // 1440 + (-720) = 720 twips from the left.
  EXPECT_NEAR(b.layout()->lineAt(0).x(), 720, 1);
  // Cursor position 2 is after "x" and the tab, which must land at 720 twips.
  EXPECT_NEAR(c.layout()->lineAt(0).cursorToX(2), 720, 1); // after the tab
  // Written back as it came.
  const QByteArray rtf = WriteRtf(doc);
  EXPECT_TRUE(rtf.contains("\\sa720 ")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\li1440\\fi-720 ")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\sb360 ")) << rtf.toStdString();
}

// unrtf, a reader of its own, finds our text in what we write.
TEST(Rtf, UnrtfReadsOurText) {
  const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
  // The test is skipped, not failed, when unrtf is not on the PATH.
  if (unrtf.isEmpty()) GTEST_SKIP() << "unrtf is not installed (scripts/setup.sh installs it)";
  QTextDocument doc;
  PrepareRichDocument(doc);
  QTextCursor c(&doc);
  QTextCharFormat big;
  big.setFontPointSize(24);
  big.setFontWeight(QFont::Bold);
  big.setForeground(Qt::red);
  c.insertText(QStringLiteral("Mixed "), big);
  QTextCharFormat serif;
  serif.setFontFamilies({QStringLiteral("Liberation Serif")});
  serif.setFontItalic(true);
  c.insertText(QStringLiteral("fonts {and} sizes"), serif);
  QTextBlockFormat centre;
  centre.setAlignment(Qt::AlignHCenter);
  c.insertBlock(centre);
  c.insertText(QStringLiteral("Second paragraph"));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("ours.rtf"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(WriteRtf(doc));
  f.close();
  QProcess p;
  p.start(unrtf, {QStringLiteral("--text"), file});
  // A hang in unrtf fails the test after 30 seconds instead of blocking the run.
  ASSERT_TRUE(p.waitForFinished(30000));
  QStringList lines;
  // Header lines starting with "###", separator lines starting with "-----" and blank lines are
  // dropped, leaving only the text lines.
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (!line.startsWith(QLatin1String("###")) && !line.startsWith(QLatin1String("-----")) &&
        !line.trimmed().isEmpty())
      lines << line.trimmed();
  EXPECT_EQ(lines, (QStringList{"Mixed fonts {and} sizes", "Second paragraph"}));
}
