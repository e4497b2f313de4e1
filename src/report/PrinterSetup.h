#pragma once

// The printer set-up dialog: chooses the printer the next jobs go to.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;

// Offers the report engine's printers by their full names, with what the
// printing system says about the one chosen. The paper size and orientation
// come from the label layout at print time, so they are not offered here.
class TPrinterSetup : public QDialog {
  Q_OBJECT
public:
  TPrinterSetup(const QStringList& printers, int current, QWidget* parent = nullptr);

  QComboBox* PrinterCombo = nullptr;
  QLabel* StatusLabel = nullptr;
  QLabel* TypeLabel = nullptr;
  QLabel* WhereLabel = nullptr;

  QString ChosenPrinter() const;

private:
  void ShowDetails();
};
