#pragma once

// "Export Picture": the resolution and background of a label exported as PNG.

#include "print/LabelExport.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

class TExportPicture : public QDialog {
  Q_OBJECT
public:
  explicit TExportPicture(QWidget* parent = nullptr);
  TExportOptions Options() const;

  QSpinBox* DpiSpin = nullptr;
  QCheckBox* TransparentBox = nullptr;
};
