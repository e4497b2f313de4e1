#pragma once

// The "SuperText Properties" dialog: text, surface, outline, shadow and font
// of a SuperText, shown at once on a preview that refits as the user types.

#include "objects/graphic/Surface.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class TColorButton;
class TGSuperText;

class TSuperTextProperties : public QDialog {
  Q_OBJECT
public:
  explicit TSuperTextProperties(QWidget* parent = nullptr);

  // Sets the controls from the preview (each time the dialog becomes active).
  void LoadFromPreview();

  // The path of the texture file last chosen, handed in and out by the
  // edited object.
  QString LastBitmapFileNameandPath() const { return FLastBitmapFileNameandPath; }
  void SetLastBitmapFileNameandPath(const QString& value) { FLastBitmapFileNameandPath = value; }
  // The texture last loaded in this dialog (or the one the preview came
  // with); the "Texture" choice gives it back to the preview.
  const TSurfaceBitmap& LastTexture() const { return FLastTexture; }
  // A text change waits for the timer's refit.
  bool FitPending() const { return FFitPending; }

  // Control handlers.
  void CaptionTextChange(const QString& text);
  void SurfaceTypeComboChange(int index);
  void Timer1Timer();
  void RapidChangeFontSizeUp();
  void RapidChangeFontSizeDown();
  void FontbuttonClick();
  void SelectSymbolbuttonClick();
  void LoadImageButtonClick();
  void OKButtonClick();

  QLineEdit* CaptionText = nullptr;
  QComboBox* SurfaceTypeCombo = nullptr;
  QWidget* NormalPanel = nullptr;
  TColorButton* FontColorButton = nullptr;
  QWidget* GradientPanel = nullptr;
  QComboBox* FillDirectionCombo = nullptr;
  TColorButton* GradientFromcolorButton = nullptr;
  TColorButton* GradientToColorButton = nullptr;
  QWidget* TexturePanel = nullptr;
  QPushButton* LoadImageButton = nullptr;
  TColorButton* ShadowColorButton = nullptr;
  QComboBox* ShadowOrientationCombo = nullptr;
  QSpinBox* ShadowDepthSpinner = nullptr;
  TColorButton* OutlineColorButton = nullptr;
  QComboBox* OutlineStyleCombo = nullptr;
  QSpinBox* OutLineWidthSpinner = nullptr;
  QPushButton* Fontbutton = nullptr;
  QWidget* RapidChangeFontSize = nullptr; // up and down arrows
  QToolButton* FontSizeUpButton = nullptr;
  QToolButton* FontSizeDownButton = nullptr;
  QPushButton* SelectSymbolbutton = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* Cancelbutton = nullptr;
  QPushButton* Helpbutton = nullptr;
  QFrame* PreviewPanel = nullptr;
  TGSuperText* Preview = nullptr;
  QTimer* Timer1 = nullptr;

protected:
  bool event(QEvent* event) override;

private:
  void ShowSurfacePanel();
  void ShowCaptionFont();

  QString FLastBitmapFileNameandPath;
  TSurfaceBitmap FLastTexture;
  bool FFitPending = false;
  bool Loading = false;
};
