/*
 * Builds a dialog of fixed size that lists the printer names the caller passes in a combo box,
 * with selectable labels for the chosen printer's state, type and location. ShowDetails fills
 * those labels once in the constructor and again on each change of selection. The name returned by
 * PdfPrinterName gets fixed texts instead of a query to the printing system. ChosenPrinter reads
 * the combo's text, so the caller reads it after the dialog closes.
 */
#include "report/PrinterSetup.h"

#include "platform/Printers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Turns a printer state into a short label; a value outside these four cases gives an empty
// string.
QString StateText(QPrinter::PrinterState state) {
  switch (state) {
  case QPrinter::Idle:
    return QStringLiteral("Ready");
  case QPrinter::Active:
    return QStringLiteral("Printing");
  case QPrinter::Aborted:
    return QStringLiteral("Stopped");
  case QPrinter::Error:
    return QStringLiteral("Error");
  }
  return QString();
}
} // namespace

TPrinterSetup::TPrinterSetup(const QStringList& printers, int current, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("PrinterSetup"));
  setWindowTitle(QStringLiteral("Printer Setup"));
  auto* box = new QGroupBox(QStringLiteral("Printer"));
  box->setMinimumWidth(340);
  auto* form = new QFormLayout(box);
  PrinterCombo = new QComboBox;
  PrinterCombo->setObjectName(QStringLiteral("PrinterCombo"));
  PrinterCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents); // whole names
  PrinterCombo->addItems(printers);
  // An index out of range leaves the combo on its own default: the first name, or nothing when the
  // list is empty.
  if (current >= 0 && current < printers.size()) PrinterCombo->setCurrentIndex(current);
  StatusLabel = new QLabel;
  TypeLabel = new QLabel;
  WhereLabel = new QLabel;
  // Selectable so that a location or model can be copied.
  for (QLabel* l : {StatusLabel, TypeLabel, WhereLabel})
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(QStringLiteral("&Name:"), PrinterCombo);
  form->addRow(QStringLiteral("Status:"), StatusLabel);
  form->addRow(QStringLiteral("Type:"), TypeLabel);
  form->addRow(QStringLiteral("Where:"), WhereLabel);
  auto* note = new QLabel(QStringLiteral("The paper size and orientation are those of the "
                                         "label layout."));
  note->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addWidget(note);
  layout->addWidget(buttons);
  // The dialog takes its layout's size hint and cannot be resized; with AdjustToContents, the
  // longest printer name sets the width.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The new index is ignored; ShowDetails reads the chosen name again.
  connect(PrinterCombo, &QComboBox::currentIndexChanged, this, [this] { ShowDetails(); });
  // The current index was set before this connection existed, so the first details are filled
  // here.
  ShowDetails();
}

QString TPrinterSetup::ChosenPrinter() const {
  return PrinterCombo->currentText();
}

void TPrinterSetup::ShowDetails() {
  const QString name = ChosenPrinter();
  // The PDF printer is not one of the system's printers, so a QPrinterInfo lookup has nothing to
  // report for it.
  if (name == PdfPrinterName()) {
    StatusLabel->setText(QStringLiteral("Ready"));
    TypeLabel->setText(QStringLiteral("PDF file"));
    WhereLabel->setText(QStringLiteral("A file named when printing"));
    return;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(name);
  // An unknown name gives a null info; the status then stays blank instead of claiming a state.
  StatusLabel->setText(info.isNull() ? QString() : StateText(info.state()));
  // The description stands in when the printing system reports no make and model.
  TypeLabel->setText(info.makeAndModel().isEmpty() ? info.description() : info.makeAndModel());
  WhereLabel->setText(info.location());
}
