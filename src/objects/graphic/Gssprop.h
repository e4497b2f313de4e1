#pragma once

// The "Super Shape Properties" dialog: figure, star points, corners, surface, shadow and
// outline of a SuperShape, shown at once on a live preview.

#include "objects/graphic/Surface.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TColorDrop;
class TSuperShape;

class TSuperShapeProperties : public QDialog {
  Q_OBJECT
public:
  explicit TSuperShapeProperties(QWidget* parent = nullptr);

  // Sets every control from the preview (each time the dialog becomes active). A spin edit
  // shows its value within its range, and a shown value that changes applies to the preview.
  void LoadFromPreview();
  // Shows the panels that belong to the preview's figure and surface.
  void RefreshPanels();

  // Control handlers.
  void ShapeComboChange();
  void SurfaceTypeComboChange();
  void LoadImageButtonClick();

  QComboBox* ShapeCombo = nullptr;
  QSpinBox* PointsOnStar = nullptr;
  QSpinBox* PercentinVector = nullptr;
  QSpinBox* RoundPercent = nullptr;
  QComboBox* SurfaceTypeCombo = nullptr;
  TColorDrop* BackGroundColorCombo = nullptr;
  QComboBox* FillDirectionCombo = nullptr;
  TColorDrop* BackGroundColorCombo2 = nullptr;
  TColorDrop* GradientToColorCombo = nullptr;
  QPushButton* LoadImageButton = nullptr;
  TColorDrop* ShadowColorCombo = nullptr;
  QComboBox* ShadowOrientationCombo = nullptr;
  QSpinBox* ShadowDepthSpinner = nullptr;
  TColorDrop* OutlineColorCombo = nullptr;
  QComboBox* OutlineStyleCombo = nullptr;
  QSpinBox* OutLineWidthSpinner = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* Cancelbutton = nullptr;
  QPushButton* Helpbutton = nullptr;
  // The panels that share one place, one shown at a time.
  QWidget* StarPanel = nullptr;
  QWidget* RoundRectPanel = nullptr;
  QWidget* SolidPanel = nullptr;
  QWidget* GradientPanel = nullptr;
  QWidget* TexturePanel = nullptr;
  QScrollArea* Sample = nullptr;
  TSuperShape* Preview = nullptr;

  // The texture last used in the dialog, given back when "Texture" is chosen again, and the
  // texture file the browser opens on.
  TSurfaceBitmap LastPicture;
  QString LastBitmapFileNameandPath;

protected:
  bool event(QEvent* event) override;

private:
  QWidget* SampleHost = nullptr;
};
