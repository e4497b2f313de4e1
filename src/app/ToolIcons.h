#pragma once

#include <QIcon>
#include <QPixmap>

// The toolbar's pictures: SVG resources rendered for 1x and 2x screens.
enum class TToolIcon {
  tiPointer,
  tiText,
  tiMultiLine,
  tiCounter,
  tiSymbol,
  tiRectangle,
  tiEllipse,
  tiRoundRect,
  tiLine,
  tiImage,
  tiSuperShape,
  tiRichText,
  tiSuperText,
  tiCircleText,
  tiGrid,
  tiSnap,
  tiArt,
  tiBarcode
};

QIcon ToolIcon(TToolIcon which);
// The program's picture (a sheet of labels), size x size pixels.
QPixmap ProgramPicture(int size);
