/*
 * Holds the pen and brush settings of label figures as published properties and turns them into Qt
 * pens, brushes and composition modes. Colours are kept as a 32-bit value with red in the low
 * byte, green in the next and blue above it. Every setter ignores an unchanged value and otherwise
 * calls OnChange through Changed, while Assign copies all fields and notifies unconditionally.
 */
#include "design/PenBrush.h"

#include "document/Published.h"

// Only the low three bytes are read. Example: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor ColorFromValue(qint32 value) {
  if (value < 0) return QColor(Qt::black); // system colours are not used on labels
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of ColorFromValue for ordinary colours; alpha is dropped, and the result is at most
// 0xFFFFFF, so never negative.
qint32 ValueFromColor(const QColor& color) {
  return qint32(color.red()) | (qint32(color.green()) << 8) | (qint32(color.blue()) << 16);
}

const TPublishedClass& TPen::StaticClass() {
  // The property table used for streaming: each entry pairs a getter with a setter, and Default
  // records the value the property starts with, black for Color and a width of 1.
  static const TPublishedClass C = TClassBuilder<TPen>("TPen")
                                       .Color("Color", &TPen::Color, &TPen::SetColor)
                                       .Default(0)
                                       .Enum("Mode", &TPen::Mode, &TPen::SetMode)
                                       .Default(TPenMode::pmCopy)
                                       .Enum("Style", &TPen::Style, &TPen::SetStyle)
                                       .Default(TPenStyle::psSolid)
                                       .Integer("Width", &TPen::Width, &TPen::SetWidth)
                                       .Default(1)
                                       .Build();
  return C;
}

void TPen::Changed() {
  if (OnChange) OnChange();
}

void TPen::SetColor(qint32 value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == FMode) return;
  FMode = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TPen::SetWidth(int value) {
  // A width from a file may be anything; no figure needs more than this.
  value = qBound(0, value, MaxWidth);
  if (value == FWidth) return;
  FWidth = value;
  Changed();
}

void TPen::Assign(const TPen& other) {
  FColor = other.FColor;
  FMode = other.FMode;
  FStyle = other.FStyle;
  FWidth = other.FWidth;
  // Notifies even when nothing differed, unlike the setters.
  Changed();
}

// FWidth is not read here; the caller supplies the width to draw with.
QPen TPen::QtPen(int width) const {
  using enum TPenStyle;
  // A clear pen draws nothing, so no colour, caps or joins are set.
  if (FStyle == psClear) return QPen(Qt::NoPen);
  QPen pen(ColorFromValue(FColor), width);
  switch (FStyle) {
  case psDash:
    pen.setStyle(Qt::DashLine);
    break;
  case psDot:
    pen.setStyle(Qt::DotLine);
    break;
  case psDashDot:
    pen.setStyle(Qt::DashDotLine);
    break;
  case psDashDotDot:
    pen.setStyle(Qt::DashDotDotLine);
    break;
  default:
    pen.setStyle(Qt::SolidLine);
    break;
  }
  // Square caps extend each line end by half the width, and mitre joins keep corners pointed
  // rather than bevelled.
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

const TPublishedClass& TBrush::StaticClass() {
  // White is the brush default, 0xFFFFFF in the stored byte layout.
  static const TPublishedClass C = TClassBuilder<TBrush>("TBrush")
                                       .Color("Color", &TBrush::Color, &TBrush::SetColor)
                                       .Default(0xFFFFFF)
                                       .Enum("Style", &TBrush::Style, &TBrush::SetStyle)
                                       .Default(TBrushStyle::bsSolid)
                                       .Build();
  return C;
}

void TBrush::Changed() {
  if (OnChange) OnChange();
}

void TBrush::SetColor(qint32 value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TBrush::Assign(const TBrush& other) {
  FColor = other.FColor;
  FStyle = other.FStyle;
  Changed();
}

QBrush TBrush::QtBrush() const {
  // bsSolid and any unlisted style fill with the plain colour; the hatch styles map one to one
  // onto Qt's patterns.
  const QColor c = ColorFromValue(FColor);
  using enum TBrushStyle;
  switch (FStyle) {
  case bsClear:
    return QBrush(Qt::NoBrush);
  case bsHorizontal:
    return QBrush(c, Qt::HorPattern);
  case bsVertical:
    return QBrush(c, Qt::VerPattern);
  case bsFDiagonal:
    return QBrush(c, Qt::FDiagPattern);
  case bsBDiagonal:
    return QBrush(c, Qt::BDiagPattern);
  case bsCross:
    return QBrush(c, Qt::CrossPattern);
  case bsDiagCross:
    return QBrush(c, Qt::DiagCrossPattern);
  default:
    return QBrush(c);
  }
}

// Maps each pen mode onto a Qt raster operation; pmCopy and any unlisted mode give normal
// source-over painting, and pmNop keeps the destination unchanged.
QPainter::CompositionMode CompositionFor(TPenMode mode) {
  using enum TPenMode;
  switch (mode) {
  case pmNot:
    return QPainter::RasterOp_NotDestination;
  case pmNotCopy:
    return QPainter::RasterOp_NotSource;
  case pmMerge:
    return QPainter::RasterOp_SourceOrDestination;
  case pmMask:
    return QPainter::RasterOp_SourceAndDestination;
  case pmXor:
    return QPainter::RasterOp_SourceXorDestination;
  case pmNotXor:
    return QPainter::RasterOp_NotSourceXorDestination;
  case pmNotMerge:
    return QPainter::RasterOp_NotSourceAndNotDestination;
  case pmNotMask:
    return QPainter::RasterOp_NotSourceOrNotDestination;
  // With P the pen and D what is drawn:
  case pmBlack: // 0
    return QPainter::RasterOp_ClearDestination;
  case pmWhite: // 1
    return QPainter::RasterOp_SetDestination;
  case pmNop: // D
    return QPainter::CompositionMode_Destination;
  case pmMergePenNot: // P or not D
    return QPainter::RasterOp_SourceOrNotDestination;
  case pmMaskPenNot: // P and not D
    return QPainter::RasterOp_SourceAndNotDestination;
  case pmMergeNotPen: // not P or D
    return QPainter::RasterOp_NotSourceOrDestination;
  case pmMaskNotPen: // not P and D
    return QPainter::RasterOp_NotSourceAndDestination;
  default: // pmCopy
    return QPainter::CompositionMode_SourceOver;
  }
}
