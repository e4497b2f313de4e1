/*
 * Edits a circle-text object through a preview copy. Each control writes straight into the
 * TGPCircleText preview, and LoadFromPreview reads the preview back into the controls when the
 * dialog is built and again each time its window is activated. While LoadFromPreview sets the
 * controls, the Loading flag blocks their handlers from writing back, so reloading never feeds
 * stale control values into the preview. The zoom buttons scale only the preview, within 0.5 to
 * 1.0. OK closes the dialog only once TextEntered accepts the caption.
 */
#include "objects/graphic/gpcirctprop.h"

#include "objects/ColorButton.h"
#include "objects/DialogParts.h"
#include "objects/graphic/Gpcirct.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/Rounding.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Four positions, one per quarter turn; position p stands for p - 1 in the angle enumerations and
// for p × 90 degrees on the label.
QSlider* QuarterBar(const char* name) {
  auto* bar = new QSlider(Qt::Horizontal);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(1, 4);
  bar->setPageStep(1);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setTickInterval(1);
  return bar;
}

// Position 3 reads "270 degrees"; the bar range 1 to 4 gives 90 to 360.
QString DegreesText(int position) {
  return QString::number(position * 90) + QStringLiteral(" degrees");
}
} // namespace

TCircleTextProperties::TCircleTextProperties(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CircleTextProperties"));
  setWindowTitle(QStringLiteral("CircleText Properties"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // The preview stands at the top left of a white, scrolling box.
  PreviewBox = CreatePreviewBox("PreviewBox", {320, 240}, PreviewHost);
  PreviewBox->setBackgroundRole(QPalette::Base);
  // All edits land on this object; the controls only mirror it.
  Preview = new TGPCircleText(this);
  HostPreview(*Preview, PreviewHost, "Preview", {0, 0});
  // Gives the preview an initial 100 by 100 box before the host is fitted to it.
  Preview->SetBounds(0, 0, 100, 100);
  KeepPreviewHostFitted(PreviewHost, *Preview, 0);

  CaptionText = new QLineEdit;
  CaptionText->setObjectName(QStringLiteral("CaptionText"));
  // Lifts QLineEdit's default limit of 32767 characters so long captions are not cut.
  CaptionText->setMaxLength(1 << 30);
  DegreesBar = QuarterBar("DegreesBar");
  DegreesLabel = new QLabel;
  DegreesLabel->setObjectName(QStringLiteral("DegreesLabel"));
  StartingAngleBar = QuarterBar("StartingAngleBar");
  StartingAngleLabel = new QLabel;
  StartingAngleLabel->setObjectName(QStringLiteral("StartingAngleLabel"));
  cbDrawLettersAngled = new QCheckBox(QStringLiteral("Angled Characters"));
  cbDrawLettersAngled->setObjectName(QStringLiteral("cbDrawLettersAngled"));
  cbMirrored = new QCheckBox(QStringLiteral("Mirrored"));
  cbMirrored->setObjectName(QStringLiteral("cbMirrored"));
  FontColorButton = new TColorButton;
  FontColorButton->setObjectName(QStringLiteral("FontColorButton"));
  FontColorButton->setToolTip(QStringLiteral("Font Color"));
  Fontbutton = new QPushButton(QStringLiteral("Select Font"));
  Fontbutton->setObjectName(QStringLiteral("Fontbutton"));
  Fontbutton->setAutoDefault(false);
  // Fills FontSizeUpButton and FontSizeDownButton through their references; they are connected
  // further down.
  RapidChangeFontSize = CreateFontSizeArrows(FontSizeUpButton, FontSizeDownButton);

  ZoomMinusButton = new QPushButton(QStringLiteral("-"));
  ZoomMinusButton->setObjectName(QStringLiteral("ZoomMinusButton"));
  ZoomPlusButton = new QPushButton(QStringLiteral("+"));
  ZoomPlusButton->setObjectName(QStringLiteral("ZoomPlusButton"));
  for (QPushButton* b : {ZoomMinusButton, ZoomPlusButton}) {
    b->setAutoDefault(false);
    // A fixed width keeps the "-" and "+" buttons the same size on either side of the percentage.
    b->setFixedWidth(28);
  }
  ZoomLabel = new QLabel(QStringLiteral("100%"));
  ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
  ZoomLabel->setMinimumWidth(40);
  ZoomLabel->setAlignment(Qt::AlignCenter);

  // Layout: text on top, preview with its zoom on the left, settings on the
  // right, buttons at the bottom.
  QHBoxLayout* textRow = CreateCaptionRow(QStringLiteral("Text"), CaptionText);

  auto* zoomRow = new QHBoxLayout;
  zoomRow->addStretch();
  zoomRow->addWidget(ZoomMinusButton);
  zoomRow->addWidget(ZoomLabel);
  zoomRow->addWidget(ZoomPlusButton);
  zoomRow->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(PreviewBox, 1);
  left->addLayout(zoomRow);

  auto* settings = new QGridLayout;
  int row = 0;
  // Each bar takes two grid rows: caption and value label on the first, the bar spanning both
  // columns below, so row advances by two per call.
  auto addBar = [&](const char* caption, QSlider* bar, QLabel* label) {
    auto* c = new QLabel(QString::fromLatin1(caption));
    c->setBuddy(bar);
    settings->addWidget(c, row, 0);
    settings->addWidget(label, row, 1, Qt::AlignRight);
    ++row;
    settings->addWidget(bar, row++, 0, 1, 2);
  };
  addBar("Degrees", DegreesBar, DegreesLabel);
  addBar("Starting Angle", StartingAngleBar, StartingAngleLabel);
  settings->addWidget(cbDrawLettersAngled, row++, 0, 1, 2);
  settings->addWidget(cbMirrored, row++, 0, 1, 2);
  auto* colorLabel = new QLabel(QStringLiteral("Font Color"));
  colorLabel->setBuddy(FontColorButton);
  settings->addWidget(colorLabel, row, 0);
  settings->addWidget(FontColorButton, row++, 1);
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(Fontbutton, 1);
  fontRow->addWidget(RapidChangeFontSize);
  settings->addLayout(fontRow, row++, 0, 1, 2);
  // Stretch on the empty row after the last control keeps the settings packed at the top.
  settings->setRowStretch(row, 1);

  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 1);
  middle->addLayout(settings);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(textRow);
  layout->addLayout(middle, 1);
  layout->addLayout(
      CreateOkCancelHelpRow(*this, OKButton, Cancelbutton, Helpbutton, HelpTopic::CircleText));

  // Every change applies at once to the preview.
  connect(CaptionText, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Loading is true only inside LoadFromPreview, where the text already comes from the preview.
    if (!Loading) Preview->SetCaption(text);
  });
  connect(DegreesBar, &QSlider::valueChanged, this, [this](int position) {
    DegreesLabel->setText(DegreesText(position));
    // The label updates even while loading; only the preview write is skipped. Position 2 sets
    // TDegrees(1) and shows "180 degrees".
    if (!Loading) Preview->SetDegrees(TDegrees(position - 1));
  });
  connect(StartingAngleBar, &QSlider::valueChanged, this, [this](int position) {
    StartingAngleLabel->setText(DegreesText(position));
    if (!Loading) Preview->SetStartingVector(TDegrees(position - 1));
  });
  connect(cbDrawLettersAngled, &QCheckBox::toggled, this, [this](bool on) {
    if (!Loading) Preview->SetDrawLettersAngled(on);
  });
  connect(cbMirrored, &QCheckBox::toggled, this, [this](bool on) {
    if (!Loading) Preview->SetMirror(on);
  });
  FontColorButton->OnColorChange = [this](TColorButton& b) {
    TGFont f = Preview->Font();
    // Only the colour of the preview's current font changes; face and size are kept.
    f.Color = b.Color();
    Preview->SetFont(f);
  };
  connect(Fontbutton, &QPushButton::clicked, this, &TCircleTextProperties::FontbuttonClick);
  connect(FontSizeUpButton, &QToolButton::clicked, this,
          &TCircleTextProperties::RapidChangeFontSizeUp);
  connect(FontSizeDownButton, &QToolButton::clicked, this,
          &TCircleTextProperties::RapidChangeFontSizeDown);
  connect(ZoomPlusButton, &QPushButton::clicked, this, &TCircleTextProperties::ZoomPlusButtonClick);
  connect(ZoomMinusButton, &QPushButton::clicked, this,
          &TCircleTextProperties::ZoomMinusButtonClick);
  connect(OKButton, &QPushButton::clicked, this, &TCircleTextProperties::OKButtonClick);

  // Runs after the connections so the handlers fire during the load, while Loading keeps this
  // first pass from writing to the preview.
  LoadFromPreview();
  CenterForm(this);
}

void TCircleTextProperties::LoadFromPreview() {
  // Each control write below fires its handler; with Loading set they update labels only and leave
  // the preview alone.
  Loading = true;
  DegreesBar->setValue(Ord(Preview->Degrees()) + 1);
  // Set here as well because setValue emits no valueChanged when the position is unchanged, which
  // would leave the label blank or stale.
  DegreesLabel->setText(DegreesText(DegreesBar->value()));
  StartingAngleBar->setValue(Ord(Preview->StartingVector()) + 1);
  StartingAngleLabel->setText(DegreesText(StartingAngleBar->value()));
  cbDrawLettersAngled->setChecked(Preview->DrawLettersAngled());
  cbMirrored->setChecked(Preview->Mirror());
  FontColorButton->SetColor(Preview->Font().Color);
  // setText moves the caret to the end and clears undo, so the line is rewritten only when the
  // preview's caption differs; this runs on every activation.
  if (CaptionText->text() != Preview->Caption()) CaptionText->setText(Preview->Caption());
  Loading = false;
  FitPreviewHost(PreviewHost, *Preview, 0);
}

bool TCircleTextProperties::event(QEvent* e) {
  // Each activation reloads the controls, so they match the preview again whenever the dialog
  // regains focus.
  if (e->type() == QEvent::WindowActivate) LoadFromPreview();
  return QDialog::event(e);
}

void TCircleTextProperties::OKButtonClick() {
  // A caption that TextEntered rejects leaves the dialog open.
  if (TextEntered(CaptionText)) accept();
}

void TCircleTextProperties::SetPreviewZoom(float zoom) {
  FZoom = zoom;
  Preview->SetScale(zoom);
  // The label shows the percentage rounded half to even; a zoom of 0.9 gives "90%".
  ZoomLabel->setText(QString::number(RoundHalfEven(double(zoom) * 100)) + QStringLiteral("%"));
}

void TCircleTextProperties::ZoomPlusButtonClick() {
  // Single-precision steps: five down and five up end at exactly 1.0.
  if (FZoom < 1.0f) SetPreviewZoom(float((long double)FZoom + 0.1L));
}

void TCircleTextProperties::ZoomMinusButtonClick() {
  // The lower end of the 0.5 to 1.0 range; no further step is taken once FZoom is not above 0.5.
  if (FZoom > 0.5f) SetPreviewZoom(float((long double)FZoom - 0.1L));
}

void TCircleTextProperties::RapidChangeFontSizeUp() {
  TGFont f = Preview->Font();
  // StepFontSize reports whether it changed the size; when it does not, the preview is left
  // untouched.
  if (StepFontSize(f, true)) Preview->SetFont(f);
}

void TCircleTextProperties::RapidChangeFontSizeDown() {
  TGFont f = Preview->Font();
  if (StepFontSize(f, false)) Preview->SetFont(f);
}

void TCircleTextProperties::FontbuttonClick() {
  // A cancelled font dialog yields no value and the preview keeps its font; otherwise ApplyFont
  // takes the chosen QFont.
  if (const auto chosen = Dialogs().ChooseFont(Preview->Font().ToQFont()))
    Preview->ApplyFont(*chosen);
}
