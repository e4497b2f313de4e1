/*
 * Keeps the layout record consistent with the main window's single-precision copy and answers
 * questions about it. DefaultLabelLayout passes its values through TWindowLayout so that they
 * carry float rounding, and Record cuts the strings on the way back. The paper functions all share
 * one fixed lookup table. LabelPosition derives each label's corner from the margins, pitches and
 * gaps.
 */
#include "document/Layout.h"

void TLabelLayout::CutStrings() {
  // truncate leaves a string that is already within its width unchanged.
  LayoutName.truncate(LayoutNameWidth);
  PrinterType.truncate(PrinterTypeWidth);
  PaperSize.truncate(PaperSizeWidth);
  LabelShape.truncate(LabelShapeWidth);
  Description.truncate(DescriptionWidth);
  ArtName.truncate(ArtNameWidth);
}

TLabelLayout DefaultLabelLayout() {
  TLabelLayout l;
  l.LayoutName = QStringLiteral("Avery 5160 Address");
  l.LabelHeight = 1.0;
  l.LabelWidth = 2.65;
  l.Across = 3;
  l.Down = 10;
  l.TopMargin = 0.5;
  l.LeftMargin = 0.188;
  l.HorizontalPitch = 2.765;
  l.VerticalPitch = 1.01;
  l.PageWidth = 8.5;
  l.PageHeight = 11.0;
  l.PrinterType = QStringLiteral("LJ");
  l.PaperSize = QStringLiteral("LTR");
  l.LabelShape = QStringLiteral("RR");
  l.Description = QStringLiteral("ADDRESS/SHIPPING LABELS");
  // The window holds single-precision values: the default is what it holds.
  TWindowLayout w;
  w.Assign(l);
  // The default comes back with each length as the double value of its nearest float, so 2.65 is
  // slightly off. The counts and the zero gaps pass through unchanged.
  return w.Record();
}

void TWindowLayout::Assign(const TLabelLayout& r) {
  LayoutName = r.LayoutName.left(TLabelLayout::LayoutNameWidth);
  LabelHeight = static_cast<float>(r.LabelHeight);
  LabelWidth = static_cast<float>(r.LabelWidth);
  Across = r.Across;
  Down = r.Down;
  TopMargin = static_cast<float>(r.TopMargin);
  LeftMargin = static_cast<float>(r.LeftMargin);
  HorizontalPitch = static_cast<float>(r.HorizontalPitch);
  VerticalPitch = static_cast<float>(r.VerticalPitch);
  PageWidth = static_cast<float>(r.PageWidth);
  PageHeight = static_cast<float>(r.PageHeight);
  HorizontalGap = r.HorizontalGap;
  VerticalGap = r.VerticalGap;
  PrinterType = r.PrinterType.left(TLabelLayout::PrinterTypeWidth);
  PaperSize = r.PaperSize.left(TLabelLayout::PaperSizeWidth);
  LabelShape = r.LabelShape.left(TLabelLayout::LabelShapeWidth);
  Description = r.Description.left(TLabelLayout::DescriptionWidth);
  ArtName = r.ArtName.left(TLabelLayout::ArtNameWidth);
}

TLabelLayout TWindowLayout::Record() const {
  TLabelLayout r;
  r.LayoutName = LayoutName;
  // float to double widens exactly, so Assign followed by Record loses only what the narrowing
  // lost.
  r.LabelHeight = LabelHeight;
  r.LabelWidth = LabelWidth;
  r.Across = Across;
  r.Down = Down;
  r.TopMargin = TopMargin;
  r.LeftMargin = LeftMargin;
  r.HorizontalPitch = HorizontalPitch;
  r.VerticalPitch = VerticalPitch;
  r.PageWidth = PageWidth;
  r.PageHeight = PageHeight;
  r.HorizontalGap = HorizontalGap;
  r.VerticalGap = VerticalGap;
  r.PrinterType = PrinterType;
  r.PaperSize = PaperSize;
  r.LabelShape = LabelShape;
  r.Description = Description;
  r.ArtName = ArtName;
  // Assign already cut the strings; cutting again covers strings set directly on the window.
  r.CutStrings();
  return r;
}

namespace {
struct TPaper {
  const char* Code;
  const char* Description;
  int Number;
  bool Landscape;
};

constexpr TPaper Papers[] = {
    {"LTR", "Paper Size: Letter", 1, false},
    {"LTRL", "Paper Size: Letter Landscape", 1, true},
    {"A4", "Paper Size: A4", 9, false},
    {"A4L", "Paper Size: A4 Landscape", 9, true},
    {"A5", "Paper Size: A5", 11, false},
    // The layout's own page width and height: label printers and rolls.
    {"CUST", "Paper Size: Custom", 0, false},
};

const TPaper* FindPaper(const QString& code) {
  for (const TPaper& p : Papers)
    if (code == QLatin1String(p.Code)) return &p;
  return nullptr;
}
} // namespace

int PaperNumber(const QString& code) {
  const TPaper* p = FindPaper(code);
  // An unknown code gives 0, and PaperLandscape gives false, the same values as the CUST entry.
  return p ? p->Number : 0;
}

bool PaperLandscape(const QString& code) {
  const TPaper* p = FindPaper(code);
  return p && p->Landscape;
}

bool CustomPaper(const QString& code) {
  return code == QLatin1String(CustomPaperCode);
}

QString PaperDescription(const QString& code) {
  const TPaper* p = FindPaper(code);
  return p ? QString::fromLatin1(p->Description) : QString();
}

std::optional<TLabelShapeType> ShapeFromCode(const QString& code) {
  using enum TLabelShapeType;
  if (code == QLatin1String("RR")) return lsRoundRect;
  if (code == QLatin1String("SR")) return lsRectangle;
  if (code == QLatin1String("EL")) return lsEllipse;
  return std::nullopt;
}

QPointF LabelPosition(const TLabelLayout& l, int row, int column) {
  double x = l.LeftMargin + column * l.HorizontalPitch;
  // Across / 2 is integer division. With Across 3 it is 1, so columns 1 and 2 take the gap; with
  // 4, columns 2 and 3 take it. A gap of 0 or less adds nothing.
  if (column + 1 > l.Across / 2 && l.HorizontalGap > 0) x += l.HorizontalGap;
  double y = l.TopMargin + row * l.VerticalPitch;
  // Rows work the same way: with Down 10, rows 5 to 9 move down by VerticalGap.
  if (row + 1 > l.Down / 2 && l.VerticalGap > 0) y += l.VerticalGap;
  return {x, y};
}
