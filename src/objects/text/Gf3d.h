#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class TColorDrop;
class TGBaseLabel;
class TGPLabel;

// The "Text 3D Effects" dialog: shadow and highlight direction, colour and
// depth and the font colour of a text label, shown at once on a sample.
class TGFont3DEffects : public QDialog {
  Q_OBJECT
public:
  // Presets the controls and the sample from label.
  explicit TGFont3DEffects(const TGBaseLabel& label, QWidget* parent = nullptr);

  // Copies the sample's font, depths, directions and colours into label.
  void ApplyTo(TGBaseLabel& label) const;

  QComboBox* ShadowDirection = nullptr;
  TColorDrop* ShadowColorCombo = nullptr;
  QComboBox* ShadowDepth = nullptr;
  QComboBox* HighlightDirection = nullptr;
  TColorDrop* HighLightColorCombo = nullptr;
  QComboBox* HighLightDepth = nullptr;
  TColorDrop* FontColorCombo = nullptr;
  QFrame* SamplePanel = nullptr;
  TGPLabel* Sample = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FitSample();
};
