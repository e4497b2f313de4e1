// Reads back the dots of the first label in the data that two label-printer
// drivers send to their printers: DYMO LabelWriter (raster2dymolw, from
// printer-driver-dymo) and Brother QL (rastertoptch, from
// printer-driver-ptouch). Only the commands those drivers write are known;
// anything else ends the reading with Error set.

#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <vector>

struct TPrinterDots {
  int Length = 0;          // the label length the data announces, in dots
  int Lines = 0;           // lines sent for the first label
  std::vector<QPoint> Ink; // (dot across the head, line)
  QByteArray Error;
};

namespace PrinterDataDetail {
inline void AddBits(TPrinterDots& dots, const char* bytes, int count, int firstDot) {
  for (int i = 0; i < count * 8; ++i)
    if ((uchar(bytes[i >> 3]) >> (7 - (i & 7))) & 1)
      dots.Ink.emplace_back(firstDot + i, dots.Lines);
}
} // namespace PrinterDataDetail

// DYMO LabelWriter: ESC commands with fixed argument counts; SYN + bytes is a
// line, ETB + runs (bit 7 the colour, the rest the run length less one) a
// compressed line; ESC B sets the bytes skipped at the line's start, ESC D
// the bytes sent, ESC f 1 n feeds n blank lines, ESC L the label length.
inline TPrinterDots DymoDots(const QByteArray& data) {
  TPrinterDots dots;
  int skip = 0, bytes = 0;
  const auto at = [&data](qsizetype i) { return i < data.size() ? uchar(data[i]) : 0; };
  for (qsizetype i = 0; i < data.size();) {
    const uchar c = at(i);
    if (c == 0x1b) {
      const uchar cmd = at(i + 1);
      switch (cmd) {
      case 0x1b:
        i += 1;
        break; // the synchronising run of ESC
      case 'B':
        skip = at(i + 2);
        i += 3;
        break;
      case 'D':
        bytes = at(i + 2);
        i += 3;
        break;
      case 'L':
        dots.Length = at(i + 2) * 256 + at(i + 3);
        i += 4;
        break;
      case 'f':
        dots.Lines += at(i + 3);
        i += 4;
        break;
      case 'Q':
        i += 4;
        break;
      case 'q':
        i += 3;
        break;
      case 'E':
      case 'G':
        return dots; // end of the label
      case 'h':
      case 'i':
      case 'c':
      case 'd':
      case 'e':
      case 'g':
      case 'A':
      case '@':
      case '*':
        i += 2;
        break;
      default:
        dots.Error = "unknown command ESC " + QByteArray::number(cmd);
        return dots;
      }
    } else if (c == 0x16) {
      if (i + 1 + bytes > data.size()) return (dots.Error = "short line", dots);
      PrinterDataDetail::AddBits(dots, data.constData() + i + 1, bytes, skip * 8);
      ++dots.Lines;
      i += 1 + bytes;
    } else if (c == 0x17) {
      ++i;
      for (int x = 0; x < bytes * 8; ++i) {
        if (i >= data.size()) return (dots.Error = "short compressed line", dots);
        const int run = (at(i) & 0x7f) + 1;
        if (at(i) & 0x80)
          for (int k = 0; k < run; ++k)
            dots.Ink.emplace_back(skip * 8 + x + k, dots.Lines);
        x += run;
      }
      ++dots.Lines;
    } else {
      dots.Error = "unknown byte " + QByteArray::number(c);
      return dots;
    }
  }
  return dots;
}

// Brother QL raster: NUL padding, ESC @, ESC i commands, 'M' the compression
// (2: PackBits), 'g' 0 n + n bytes a line, 'Z' a blank line, FF or SUB the
// end of the label. The head takes each line's pins from its far end, so the
// dots are mirrored over the line (`HeadDots` wide) to read as printed.
inline TPrinterDots BrotherQlDots(const QByteArray& data) {
  TPrinterDots dots;
  int margin = 0, announced = 0, compression = 0;
  const auto at = [&data](qsizetype i) { return i < data.size() ? uchar(data[i]) : 0; };
  int headDots = 0;
  for (qsizetype i = 0; i < data.size();) {
    const uchar c = at(i);
    if (c == 0) {
      ++i;
    } else if (c == 0x1b && at(i + 1) == '@') {
      i += 2;
    } else if (c == 0x1b && at(i + 1) == 'i') {
      const uchar cmd = at(i + 2);
      switch (cmd) {
      case 'M':
      case 'K':
      case 'A':
      case 'a':
        i += 4;
        break;
      case 'S':
        i += 3;
        break;
      case 'd':
        margin = at(i + 3) + 256 * at(i + 4);
        i += 5;
        break;
      case 'z':
        announced = at(i + 7) | at(i + 8) << 8 | at(i + 9) << 16 | at(i + 10) << 24;
        i += 13;
        break;
      default:
        dots.Error = "unknown command ESC i " + QByteArray::number(cmd);
        return dots;
      }
    } else if (c == 'M') {
      compression = at(i + 1);
      i += 2;
    } else if (c == 'Z') {
      ++dots.Lines;
      ++i;
    } else if (c == 'g') {
      const int n = at(i + 2);
      if (i + 3 + n > data.size()) return (dots.Error = "short line", dots);
      QByteArray line = data.mid(i + 3, n);
      i += 3 + n;
      if (compression == 2) { // PackBits
        QByteArray unpacked;
        for (int k = 0; k < line.size();) {
          const int h = static_cast<signed char>(line[k++]);
          if (h >= 0) {
            unpacked += line.mid(k, h + 1);
            k += h + 1;
          } else if (h != -128 && k < line.size()) {
            unpacked += QByteArray(1 - h, line[k++]);
          }
        }
        line = unpacked;
      }
      headDots = std::max(headDots, int(line.size()) * 8);
      PrinterDataDetail::AddBits(dots, line.constData(), int(line.size()), 0);
      ++dots.Lines;
    } else if (c == 0x0c || c == 0x1a) {
      break;
    } else {
      dots.Error = "unknown byte " + QByteArray::number(c);
      return dots;
    }
  }
  for (QPoint& p : dots.Ink)
    p.setX(headDots - 1 - p.x());
  if (announced != dots.Lines) dots.Error = "line count differs from the print information";
  dots.Length = announced + 2 * margin;
  return dots;
}

// The bounding boxes of the ink's blocks, in feed order: blocks are told
// apart by blank lines between them.
inline std::vector<QRect> InkBlocks(std::vector<QPoint> ink, int gap = 4) {
  std::sort(ink.begin(), ink.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
  std::vector<QRect> blocks;
  for (size_t i = 0; i < ink.size(); ++i) {
    const QRect dot(ink[i], QSize(1, 1));
    if (i == 0 || ink[i].y() - ink[i - 1].y() > gap)
      blocks.push_back(dot);
    else
      blocks.back() |= dot;
  }
  return blocks;
}
