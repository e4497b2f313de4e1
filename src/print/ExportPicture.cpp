/*
 * A dialog that asks how to export a picture. It offers a spin box limited to the TExportOptions
 * DPI range and starting at its default Dpi, an unchecked transparency box, and OK and Cancel
 * wired to accept and reject. Options() copies both controls into a fresh TExportOptions, leaving
 * its other fields at their defaults.
 */
#include "print/ExportPicture.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

TExportPicture::TExportPicture(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Export Picture"));
  auto* form = new QFormLayout(this);
  DpiSpin = new QSpinBox(this);
  DpiSpin->setRange(TExportOptions::MinDpi, TExportOptions::MaxDpi);
  DpiSpin->setValue(TExportOptions().Dpi);
  DpiSpin->setSuffix(QStringLiteral(" pixels per inch"));
  form->addRow(QStringLiteral("&Resolution:"), DpiSpin);
  TransparentBox = new QCheckBox(QStringLiteral("&Transparent background"), this);
  form->addRow(TransparentBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TExportOptions TExportPicture::Options() const {
  TExportOptions o;
  o.Dpi = DpiSpin->value();
  o.Transparent = TransparentBox->isChecked();
  return o;
}
