#pragma once

// A button that shows its colour and drops down a palette of 20 colours with
// an "&Other" button for the colour dialog.

#include <QToolButton>
#include <functional>

class QFrame;

class TColorButton : public QToolButton {
  Q_OBJECT
public:
  explicit TColorButton(QWidget* parent = nullptr);

  // The palette, 4 across and 5 down, row by row (low byte red).
  static const qint32 PaletteColors[20];

  qint32 Color() const { return FColor; }
  // Shows the colour; no change event.
  void SetColor(qint32 value);

  // What the palette's cells and its "&Other" button do: take the colour,
  // close the palette and report a change.
  void ChoosePaletteColor(int index);
  void OtherClick();
  // Drops the palette down below the button.
  void DropDown();
  QFrame* Palette() const { return FPalette; }

  // Fired when the user picks a colour that differs from the current one.
  std::function<void(TColorButton& sender)> OnColorChange;

signals:
  void ColorChanged(qint32 color);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void Choose(qint32 value);
  qint32 FColor = 0;
  QFrame* FPalette = nullptr;
};
