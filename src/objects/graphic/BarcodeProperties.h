#pragma once

// The "Barcode Properties" dialog: kind, data or counter, text, error
// correction, module width, stretch and colour of a barcode, shown at once on
// a preview together with the encoder's reason when the data does not encode.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class TColorButton;
class TGBarcode;
class TGCounterLabel;

class TBarcodeProperties : public QDialog {
  Q_OBJECT
public:
  explicit TBarcodeProperties(QWidget* parent = nullptr);

  // The counters the barcode may take its data from, in stream order.
  void SetCounters(const QList<TGCounterLabel*>& counters);
  // Sets the controls from the preview.
  void LoadFromPreview();
  // The encoder's reason (or remark) for the preview's data; empty when it encodes cleanly.
  QString Message() const;

  void OKButtonClick();

  QComboBox* KindBox = nullptr;
  QLineEdit* DataEdit = nullptr;
  QComboBox* CounterBox = nullptr;
  QCheckBox* ShowTextBox = nullptr;
  QComboBox* ErrorCorrectionBox = nullptr;
  QSpinBox* ModuleWidthSpin = nullptr;
  QLabel* ModuleWidthLabel = nullptr;
  QCheckBox* StretchBox = nullptr;
  TColorButton* BarColorButton = nullptr;
  QLabel* MessageLabel = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* Cancelbutton = nullptr;
  QPushButton* Helpbutton = nullptr;
  QScrollArea* PreviewBox = nullptr;
  TGBarcode* Preview = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void PreviewChanged();
  void FillErrorCorrection();

  QWidget* PreviewHost = nullptr;
  QList<TGCounterLabel*> Counters;
  bool Loading = false;
};
