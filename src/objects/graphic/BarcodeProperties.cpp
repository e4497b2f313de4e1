/*
 * Runs the Barcode Properties dialog over a TGBarcode of its own, Preview. Every control writes
 * straight into the preview, and the preview's Symbol feeds both the message line and the OK
 * check. LoadFromPreview copies the preview's state into the controls with Loading set, so the
 * change handlers it sets off return without writing back. GBarcode's PropertiesClick calls
 * SetCounters, copies its object into Preview and then calls LoadFromPreview; OKButtonClick
 * accepts only when the preview's data encodes.
 */
#include "objects/graphic/BarcodeProperties.h"

#include "objects/ColorButton.h"
#include "objects/DialogParts.h"
#include "objects/graphic/GBarcode.h"
#include "objects/text/Gpclabel.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

TBarcodeProperties::TBarcodeProperties(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BarcodeProperties"));
  setWindowTitle(QStringLiteral("Barcode Properties"));
  // With CustomizeWindowHint, only the hints named here are used, so the title bar shows without
  // the default window buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  PreviewBox = CreatePreviewBox("PreviewBox", {300, 200}, PreviewHost);
  PreviewBox->setBackgroundRole(QPalette::Base);
  Preview = new TGBarcode(this);
  HostPreview(*Preview, PreviewHost, "Preview", {8, 8});
  // The filter lets a resize of the preview, such as a refit after a change of kind, refresh the
  // message and the host.
  Preview->installEventFilter(this);

  KindBox = new QComboBox;
  KindBox->setObjectName(QStringLiteral("KindBox"));
  // Item index k is kind ordinal k, so currentIndex maps straight to TBarcodeKind.
  for (int k = 0; k < BarcodeKindCount; ++k)
    KindBox->addItem(BarcodeKindName(TBarcodeKind(k)));
  DataEdit = new QLineEdit;
  DataEdit->setObjectName(QStringLiteral("DataEdit"));
  // maxLength counts characters while MaxBarcodeBytes counts UTF-8 bytes, so Encode can still
  // refuse long text beyond ASCII.
  DataEdit->setMaxLength(MaxBarcodeBytes);
  CounterBox = new QComboBox;
  CounterBox->setObjectName(QStringLiteral("CounterBox"));
  // Item 0 means no counter; item i stands for Counters[i - 1].
  CounterBox->addItem(QStringLiteral("(none: the data above)"));
  ShowTextBox = new QCheckBox(QStringLiteral("Show human-readable text"));
  ShowTextBox->setObjectName(QStringLiteral("ShowTextBox"));
  ErrorCorrectionBox = new QComboBox;
  ErrorCorrectionBox->setObjectName(QStringLiteral("ErrorCorrectionBox"));
  ModuleWidthSpin = new QSpinBox;
  ModuleWidthSpin->setObjectName(QStringLiteral("ModuleWidthSpin"));
  ModuleWidthSpin->setRange(3, 100);
  ModuleWidthSpin->setSuffix(QStringLiteral(" mil"));
  ModuleWidthLabel = new QLabel;
  ModuleWidthLabel->setObjectName(QStringLiteral("ModuleWidthLabel"));
  StretchBox = new QCheckBox(QStringLiteral("Stretch to the object"));
  StretchBox->setObjectName(QStringLiteral("StretchBox"));
  BarColorButton = new TColorButton;
  BarColorButton->setObjectName(QStringLiteral("BarColorButton"));
  BarColorButton->setToolTip(QStringLiteral("Bar Color"));
  MessageLabel = new QLabel;
  MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
  MessageLabel->setWordWrap(true);
  MessageLabel->setStyleSheet(QStringLiteral("color: #b00000"));
  MessageLabel->setMinimumHeight(32);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Kind"), KindBox);
  form->addRow(QStringLiteral("&Data"), DataEdit);
  form->addRow(QStringLiteral("C&ounter"), CounterBox);
  form->addRow(QStringLiteral("&Error correction"), ErrorCorrectionBox);
  auto* moduleRow = new QHBoxLayout;
  moduleRow->addWidget(ModuleWidthSpin);
  moduleRow->addWidget(ModuleWidthLabel, 1);
  auto* moduleLabel = new QLabel(QStringLiteral("&Module width"));
  moduleLabel->setBuddy(ModuleWidthSpin);
  form->addRow(moduleLabel, moduleRow);
  form->addRow(QString(), StretchBox);
  form->addRow(QString(), ShowTextBox);
  form->addRow(QStringLiteral("Bar &color"), BarColorButton);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(PreviewBox, 1);
  layout->addWidget(MessageLabel);
  layout->addLayout(
      CreateOkCancelHelpRow(*this, OKButton, Cancelbutton, Helpbutton, HelpTopic::Barcode));

  // Every change applies at once to the preview.
  connect(KindBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index -1 comes from a box with no selection and is ignored.
    if (Loading || index < 0) return;
    // A sample of the old kind gives way to one of the new; typed data stays.
    if (Preview->Data() == SampleBarcodeData(Preview->Kind()) || Preview->Data().isEmpty())
      Preview->SetData(SampleBarcodeData(TBarcodeKind(index)));
    Preview->SetKind(TBarcodeKind(index));
    // Level indices differ from kind to kind, so the level goes back to automatic; LoadFromPreview
    // then refills the level list for the new kind.
    Preview->SetErrorCorrection(0);
    LoadFromPreview();
  });
  connect(DataEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (Loading) return;
    Preview->SetData(text);
    PreviewChanged();
  });
  connect(CounterBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Loading) return;
    // Any index outside 1..Counters.size(), 0 included, unlinks the counter.
    Preview->SetCounter(index > 0 && index <= Counters.size() ? Counters.at(index - 1) : nullptr);
    // Typed data is not used while a counter supplies the data, so the edit is disabled.
    DataEdit->setEnabled(!Preview->Counter());
    PreviewChanged();
  });
  connect(ShowTextBox, &QCheckBox::toggled, this, [this](bool on) {
    if (Loading) return;
    Preview->SetShowText(on);
    PreviewChanged();
  });
  connect(ErrorCorrectionBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Loading || index < 0) return;
    Preview->SetErrorCorrection(index);
    PreviewChanged();
  });
  connect(ModuleWidthSpin, &QSpinBox::valueChanged, this, [this](int mils) {
    // This runs before the Loading check, so the millimetre text follows the spin box even while
    // loading: 15 mil gives 15 × 0.0254 = 0.38 mm.
    ModuleWidthLabel->setText(QStringLiteral("%1 mm").arg(mils * 0.0254, 0, 'f', 2));
    if (Loading) return;
    Preview->SetModuleWidth(mils);
    PreviewChanged();
  });
  connect(StretchBox, &QCheckBox::toggled, this, [this](bool on) {
    if (Loading) return;
    Preview->SetStretch(on);
    PreviewChanged();
  });
  BarColorButton->OnColorChange = [this](TColorButton& b) {
    Preview->SetBarColor(b.Color());
    PreviewChanged();
  };
  connect(OKButton, &QPushButton::clicked, this, &TBarcodeProperties::OKButtonClick);

  // Fills the controls from the preview's starting settings; the preview has no counter yet, so
  // item 0 is chosen.
  LoadFromPreview();
  CenterForm(this);
}

void TBarcodeProperties::SetCounters(const QList<TGCounterLabel*>& counters) {
  Counters = counters;
  // removeItem can move the current index; with Loading set, that change does not unlink the
  // preview's counter.
  Loading = true;
  // Item 0, the no-counter entry, always stays.
  while (CounterBox->count() > 1)
    CounterBox->removeItem(1);
  for (int i = 0; i < counters.size(); ++i)
    CounterBox->addItem(QStringLiteral("Counter %1: %2").arg(i + 1).arg(counters[i]->Caption()));
  Loading = false;
  // Reselects the preview's counter in the new list, or item 0 when it is not in the list.
  LoadFromPreview();
}

void TBarcodeProperties::FillErrorCorrection() {
  // The currentIndexChanged(-1) from clearing is ignored by the handler's index check.
  ErrorCorrectionBox->clear();
  const QStringList levels = ErrorCorrectionLevels(Preview->Kind());
  ErrorCorrectionBox->addItems(levels);
  ErrorCorrectionBox->setEnabled(!levels.isEmpty());
  const int level = Preview->ErrorCorrection();
  // An empty list gives no selection. A stored level outside the list shows as Automatic without
  // changing the preview, because LoadFromPreview holds Loading around this call.
  ErrorCorrectionBox->setCurrentIndex(levels.isEmpty()                      ? -1
                                      : level >= 0 && level < levels.size() ? level
                                                                            : 0);
}

void TBarcodeProperties::LoadFromPreview() {
  Loading = true;
  const int kind = Ord(Preview->Kind());
  // An out-of-range kind shows no selection instead of a wrong kind.
  KindBox->setCurrentIndex(kind >= 0 && kind < BarcodeKindCount ? kind : -1);
  // Setting the text only when it differs keeps the cursor and selection of an unchanged edit.
  if (DataEdit->text() != Preview->Data()) DataEdit->setText(Preview->Data());
  // A counter missing from Counters gives indexOf -1, so the box shows item 0 and the edit stays
  // enabled.
  const qsizetype counter = Preview->Counter() ? Counters.indexOf(Preview->Counter()) : -1;
  CounterBox->setCurrentIndex(int(counter + 1));
  DataEdit->setEnabled(counter < 0);
  ShowTextBox->setChecked(Preview->ShowText());
  FillErrorCorrection();
  ModuleWidthSpin->setValue(Preview->ModuleWidth());
  ModuleWidthLabel->setText(
      QStringLiteral("%1 mm").arg(ModuleWidthSpin->value() * 0.0254, 0, 'f', 2));
  StretchBox->setChecked(Preview->Stretch());
  BarColorButton->SetColor(Preview->BarColor());
  Loading = false;
  // The message and the preview host are refreshed once, after every control is set.
  PreviewChanged();
}

QString TBarcodeProperties::Message() const {
  const auto symbol = Preview->Symbol();
  // A clean symbol with no warning gives an empty string, which clears the message line.
  return symbol->Ok() ? symbol->Warning : symbol->Error;
}

void TBarcodeProperties::PreviewChanged() {
  MessageLabel->setText(Message());
  FitPreviewHost(PreviewHost, *Preview, 8);
}

bool TBarcodeProperties::eventFilter(QObject* watched, QEvent* e) {
  // The event is always passed on; the filter only watches the preview's resizes.
  if (watched == Preview && e->type() == QEvent::Resize) PreviewChanged();
  return QDialog::eventFilter(watched, e);
}

void TBarcodeProperties::OKButtonClick() {
  // Data that does not encode is never taken: the encoder says why.
  const auto symbol = Preview->Symbol();
  // A warning does not block OK; only an Error does.
  if (!symbol->Ok()) {
    ShowInformation(symbol->Error);
    // Focus goes back to the data, the usual place to correct the input.
    DataEdit->setFocus();
    return;
  }
  accept();
}
