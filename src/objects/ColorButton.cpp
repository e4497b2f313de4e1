/*
 * Stores a colour value in FColor, paints it as a swatch on the button, and on click drops a popup
 * of twenty palette cells and an "&Other" button. Both end in Choose, which closes the popup and,
 * only for a different value, stores it and reports it to OnColorChange, then ColorChanged;
 * SetColor only stores and repaints.
 */
#include "objects/ColorButton.h"

#include "design/PenBrush.h"
#include "platform/Dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

const qint32 TColorButton::PaletteColors[20] = {
    16777215, 255,   65280,    16711680, 12572607, 0,       127,   32512,   8323072, 15712159,
    12566463, 65535, 16776960, 16711935, 15726591, 8355711, 32639, 8355584, 8323199, 10461087};

TColorButton::TColorButton(QWidget* parent) : QToolButton(parent) {
  setMinimumSize(48, 24);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  connect(this, &QToolButton::clicked, this, &TColorButton::DropDown);

  // Qt::Popup makes the frame a window of its own while the button stays its parent.
  FPalette = new QFrame(this, Qt::Popup);
  FPalette->setObjectName(QStringLiteral("ColorPalette"));
  FPalette->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  for (int i = 0; i < 20; ++i) {
    auto* cell = new QToolButton;
    cell->setObjectName(QStringLiteral("Color%1").arg(i));
    cell->setFixedSize(20, 20);
    cell->setAutoRaise(true);
    QPixmap swatch(14, 14);
    swatch.fill(ColorFromValue(PaletteColors[i]));
    {
      QPainter p(&swatch);
      p.setPen(Qt::gray);
      p.drawRect(0, 0, 13, 13);
    }
    cell->setIcon(QIcon(swatch));
    connect(cell, &QToolButton::clicked, this, [this, i] { ChoosePaletteColor(i); });
    // Four across, row by row: cell 6 goes to row 1, column 2.
    grid->addWidget(cell, i / 4, i % 4);
  }
  auto* other = new QPushButton(QStringLiteral("&Other"));
  other->setObjectName(QStringLiteral("OtherButton"));
  connect(other, &QPushButton::clicked, this, &TColorButton::OtherClick);
  auto* layout = new QVBoxLayout(FPalette);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(grid);
  layout->addWidget(other);
}

void TColorButton::SetColor(qint32 value) {
  if (value == FColor) return;
  FColor = value;
  update();
}

void TColorButton::DropDown() {
  // Sized first to fit its layout, then placed at the button's bottom-left corner on screen.
  FPalette->adjustSize();
  FPalette->move(mapToGlobal(QPoint(0, height())));
  FPalette->show();
}

void TColorButton::Choose(qint32 value) {
  FPalette->hide();
  if (value == FColor) return;
  SetColor(value);
  if (OnColorChange) OnColorChange(*this);
  emit ColorChanged(value);
}

void TColorButton::ChoosePaletteColor(int index) {
  // An index out of range does nothing, and the palette stays open.
  if (index < 0 || index >= 20) return;
  Choose(PaletteColors[index]);
}

void TColorButton::OtherClick() {
  FPalette->hide();
  // When ChooseColor gives no value, the colour stays as it was.
  if (const auto c = Dialogs().ChooseColor(ColorFromValue(FColor))) Choose(ValueFromColor(*c));
}

void TColorButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  // The colour as a swatch inside the button's frame.
  QPainter p(this);
  // At the 48 x 24 minimum the swatch is 36 x 14; its outline is one pixel smaller so it stays on
  // the fill.
  const QRect swatch = rect().adjusted(6, 5, -6, -5);
  p.fillRect(swatch, ColorFromValue(FColor));
  p.setPen(palette().color(QPalette::ButtonText));
  p.drawRect(swatch.adjusted(0, 0, -1, -1));
}
