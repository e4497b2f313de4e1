#pragma once

// Reads printed PDF files back with poppler's command-line tools.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

struct TPdfWord {
  QString Text;
  double XMin, YMin, XMax, YMax; // points from the page's top-left corner
};

inline QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline std::vector<TPdfWord> PdfWords(const QString& file) {
  const QString html =
      RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  std::vector<TPdfWord> words;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                     m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return words;
}

// Size of the first page in points, and its /Rotate.
inline QSizeF PdfPageSize(const QString& file, int* rotation = nullptr) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
  static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
  static const QRegularExpression rot(QStringLiteral("Page rot:\\s+(\\d+)"));
  const auto m = size.match(info);
  if (rotation) {
    const auto r = rot.match(info);
    *rotation = r.hasMatch() ? r.captured(1).toInt() : 0;
  }
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

inline int PdfPageCount(const QString& file) {
  const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
  static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
  const auto m = pages.match(info);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Number of raster images in the file (pdfimages lists one per line after a
// two-line header).
inline int PdfImageCount(const QString& file) {
  const QStringList lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return std::max<int>(0, static_cast<int>(lines.size()) - 2);
}

// The page contents (the drawing operators) of every page in page order,
// decompressed: two files with the same contents draw the same pages,
// whatever their dates and names.
inline std::vector<QByteArray> PdfPageContents(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = f.readAll();
  auto streamOf = [&pdf](const QByteArray& object) -> QByteArray {
    const qsizetype at = pdf.indexOf("\n" + object + " 0 obj");
    const qsizetype begin = at < 0 ? -1 : pdf.indexOf("stream\n", at);
    const qsizetype end = begin < 0 ? -1 : pdf.indexOf("endstream", begin);
    if (end < 0) return {};
    QByteArray data = pdf.mid(begin + 7, end - begin - 7);
    if (!pdf.mid(at, begin - at).contains("/FlateDecode")) return data;
    // qUncompress wants the size first; it grows the buffer when short.
    const quint32 guess = quint32(data.size()) * 8;
    const char size[4] = {char(guess >> 24), char(guess >> 16), char(guess >> 8), char(guess)};
    return qUncompress(QByteArray(size, 4) + data);
  };
  std::vector<QByteArray> pages;
  static const QRegularExpression contents(
      QStringLiteral("/Type /Page\\b[^>]*?/Contents (\\d+) 0 R"));
  for (auto it = contents.globalMatch(QString::fromLatin1(pdf)); it.hasNext();)
    pages.push_back(streamOf(it.next().captured(1).toLatin1()));
  return pages;
}
