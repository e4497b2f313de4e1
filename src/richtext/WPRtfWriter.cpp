#include "richtext/WPRtfWriter.h"

#include "richtext/WPRichText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

namespace {

const char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1.
int Cp1252Byte(char16_t c) {
  // 0xA0..0xFF are the same bytes in 1252.
  if (c >= 0xA0 && c <= 0xFF) return c;
  for (int i = 0; i < 32; ++i)
    if (Cp1252High[i] == c && c >= 0x100) return 0x80 + i;
  return -1;
}

class TRtfWriter {
public:
  explicit TRtfWriter(const QTextDocument& doc) : Doc(doc) {}
  QByteArray Run();

private:
  int FontIndex(const QString& family);
  int ColorIndex(const QColor& color);
  void Text(const QString& text);
  void Paragraph(const QTextBlock& block);

  const QTextDocument& Doc;
  QStringList FontNames;
  std::vector<QRgb> ColorValues;
  QByteArray Body;
};

int TRtfWriter::FontIndex(const QString& family) {
  // An empty family is written as Arial. Indices follow the order of first use, so the first font
  // used is \f0, the \deff0 default.
  const QString name = family.isEmpty() ? QStringLiteral("Arial") : family;
  qsizetype i = FontNames.indexOf(name);
  if (i < 0) {
    FontNames << name;
    i = FontNames.size() - 1;
  }
  return int(i);
}

// Colour table entries count from 1; entry 0 is "auto".
int TRtfWriter::ColorIndex(const QColor& color) {
  // Alpha is dropped, so colours that differ only in alpha share an entry.
  const QRgb rgb = color.rgb() & 0xFFFFFF;
  for (size_t i = 0; i < ColorValues.size(); ++i)
    if (ColorValues[i] == rgb) return int(i) + 1;
  ColorValues.push_back(rgb);
  // The new entry's index is the table size, because entry 0 is not stored here.
  return int(ColorValues.size());
}

void TRtfWriter::Text(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    // RTF's special characters are escaped.
    if (c == '\\' || c == '{' || c == '}') {
      Body += '\\';
      Body += char(c);
    } else if (c == '\t') {
      Body += "\\tab ";
    } else if (c == 0x2028 || c == '\n' || c == '\r') {
      // Newlines and U+2028 become \line, which the reader turns back into U+2028.
      Body += "\\line ";
    } else if (c == 0x00A0) {
      Body += "\\~";
    } else if (c >= 0x20 && c < 0x80) {
      Body += char(c);
    } else if (c < 0x20 || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC) {
      // Control characters and the document's internal marks are not text.
    } else if (const int b = Cp1252Byte(c); b >= 0) {
      // Characters that 1252 can hold go out as \' followed by two lowercase hex digits.
      Body += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
    } else {
      Body += "\\u" + QByteArray::number(qint16(c)) + '?';
    }
  }
}

void TRtfWriter::Paragraph(const QTextBlock& block) {
  const QTextBlockFormat bf = block.blockFormat();
  Body += "\\pard";
  const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
  // Center is tested before justify and right.
  if (a & Qt::AlignHCenter)
    Body += "\\qc";
  else if (a & Qt::AlignJustify)
    Body += "\\qj";
  else if (a & Qt::AlignRight)
    Body += "\\qr";
  else
    Body += "\\ql";
  auto twips = [&](const char* word, double value) {
    // Values that round to 0 are left out, since \pard already resets them.
    const int v = qRound(value);
    if (v != 0) Body += QByteArray("\\") + word + QByteArray::number(v);
  };
  twips("li", bf.leftMargin());
  twips("ri", bf.rightMargin());
  twips("fi", bf.textIndent());
  // Spacing units are converted back to twips: 16 units at 15 twips each give \sb240.
  twips("sb", bf.topMargin() * TwipsPerSpacingUnit());
  twips("sa", bf.bottomMargin() * TwipsPerSpacingUnit());
  Body += ' ';
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    const QTextCharFormat cf = fragment.charFormat();
    // Unset font properties take the document's default font.
    const QFont f = cf.font().resolve(Doc.defaultFont());
    Body += "{\\f" + QByteArray::number(FontIndex(f.family()));
    // A size of 0 or less, as for a font sized in pixels, is written as 12 points.
    const double points = f.pointSizeF() > 0 ? f.pointSizeF() : 12.0;
    // \fs is in half points, so 10.5 points gives \fs21.
    Body += "\\fs" + QByteArray::number(qRound(points * 2));
    if (f.bold()) Body += "\\b";
    if (f.italic()) Body += "\\i";
    if (f.underline()) Body += "\\ul";
    if (f.strikeOut()) Body += "\\strike";
    if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript) Body += "\\super";
    if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript) Body += "\\sub";
    if (cf.foreground().style() != Qt::NoBrush)
      Body += "\\cf" + QByteArray::number(ColorIndex(cf.foreground().color()));
    if (cf.background().style() != Qt::NoBrush)
      Body += "\\highlight" + QByteArray::number(ColorIndex(cf.background().color()));
    // The blank ends the last control word before the text starts.
    Body += ' ';
    Text(fragment.text());
    // Each fragment's formats end with its group, so nothing carries over to the next fragment.
    Body += '}';
  }
  // Every block ends with \par, the last one too; the reader drops the empty block that a final
  // \par opens.
  Body += "\\par\r\n";
}

QByteArray TRtfWriter::Run() {
  for (QTextBlock b = Doc.begin(); b.isValid(); b = b.next())
    Paragraph(b);
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
  // A document with no text fragments still gets a font 0 for \deff0.
  if (FontNames.isEmpty()) FontNames << QStringLiteral("Arial");
  for (qsizetype i = 0; i < FontNames.size(); ++i) {
    out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
    const QString& name = FontNames.at(i);
    for (QChar c : name) {
      const char16_t u = c.unicode();
      // Characters that would end or break the entry are dropped, as are characters that 1252
      // cannot hold.
      if (u >= 0x20 && u < 0x80 && u != ';' && u != '\\' && u != '{' && u != '}')
        out += char(u);
      else if (const int b = Cp1252Byte(u); b >= 0)
        out += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
    }
    out += ";}";
  }
  // The leading ';' is the auto entry 0 that ColorIndex counts past.
  out += "}\r\n{\\colortbl;";
  for (QRgb c : ColorValues)
    out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
           "\\blue" + QByteArray::number(qBlue(c)) + ';';
  out += "}\r\n";
  out += Body;
  out += "}";
  return out;
}

} // namespace

QByteArray WriteRtf(const QTextDocument& document) {
  return TRtfWriter(document).Run();
}
