#pragma once

// The "CircleText Properties" dialog: text, arc, starting point, letter
// turning, mirror, colour, font and size of a CircleText, shown at once on a
// zoomable preview.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;
class TColorButton;
class TGPCircleText;

class TCircleTextProperties : public QDialog {
  Q_OBJECT
public:
  explicit TCircleTextProperties(QWidget* parent = nullptr);

  // Sets the controls from the preview (each time the dialog becomes active).
  void LoadFromPreview();

  // The preview's zoom, 0.5 to 1.0 in steps of 0.1.
  float Zoom() const { return FZoom; }

  // Control handlers.
  void OKButtonClick();
  void ZoomPlusButtonClick();
  void ZoomMinusButtonClick();
  void RapidChangeFontSizeUp();
  void RapidChangeFontSizeDown();
  void FontbuttonClick();

  QLineEdit* CaptionText = nullptr;
  QSlider* DegreesBar = nullptr;
  QLabel* DegreesLabel = nullptr;
  QSlider* StartingAngleBar = nullptr;
  QLabel* StartingAngleLabel = nullptr;
  QCheckBox* cbDrawLettersAngled = nullptr;
  QCheckBox* cbMirrored = nullptr;
  TColorButton* FontColorButton = nullptr;
  QPushButton* Fontbutton = nullptr;
  QWidget* RapidChangeFontSize = nullptr; // up and down arrows
  QToolButton* FontSizeUpButton = nullptr;
  QToolButton* FontSizeDownButton = nullptr;
  QPushButton* ZoomPlusButton = nullptr;
  QPushButton* ZoomMinusButton = nullptr;
  QLabel* ZoomLabel = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* Cancelbutton = nullptr;
  QPushButton* Helpbutton = nullptr;
  QScrollArea* PreviewBox = nullptr;
  TGPCircleText* Preview = nullptr;

protected:
  bool event(QEvent* event) override;

private:
  void SetPreviewZoom(float zoom);

  QWidget* PreviewHost = nullptr;
  float FZoom = 1.0f;
  bool Loading = false;
};
