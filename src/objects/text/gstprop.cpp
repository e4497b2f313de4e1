/*
 * Builds the SuperText properties dialog around its own TGSuperText preview, and every control
 * writes straight into that preview. LoadFromPreview copies the preview's values into the controls
 * and runs again each time the window becomes active. It sets the Loading flag while it does so,
 * so the control handlers do not write those values back. A caption edit only sets the caption and
 * raises FFitPending, and a 200 ms timer then refits the preview once; font, symbol, surface and
 * texture changes refit at once. The last texture and its file path stay in the dialog, so leaving
 * the "Texture" surface and coming back restores that texture.
 */
#include "objects/text/gstprop.h"

#include "objects/ColorButton.h"
#include "objects/DialogParts.h"
#include "objects/text/gsstext.h"
#include "objects/text/gstpropGetSym.h"
#include "objects/text/gstpropGetTexture.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Sets the Qt object name and returns the same widget, so a widget can be created, named and
// stored in one expression.
template <class W> W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Both spinners, shadow depth and outline width, use this range, so the dialog can only set values
// from 0 to 10.
QSpinBox* Spinner(const char* name) {
  auto* spin = Named(new QSpinBox, name);
  spin->setRange(0, 10);
  return spin;
}

TColorButton* ColorButton(const char* name, const char* hint) {
  auto* button = Named(new TColorButton, name);
  button->setToolTip(QString::fromLatin1(hint));
  return button;
}

// A caption and its control on one row of a grid.
void AddRow(QGridLayout* grid, int row, const char* caption, QWidget* control) {
  // The label becomes the control's buddy, so a mnemonic in its caption moves focus to the
  // control. In every grid built here, labels sit in column 0 and controls in column 1.
  auto* label = new QLabel(QString::fromLatin1(caption));
  label->setBuddy(control);
  grid->addWidget(label, row, 0);
  grid->addWidget(control, row, 1);
}
} // namespace

TSuperTextProperties::TSuperTextProperties(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SuperTextProperties"));
  setWindowTitle(QStringLiteral("SuperText Properties"));
  // CustomizeWindowHint with only WindowTitleHint asks for a title bar without the default system
  // buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // The preview stands at the top left of a white, framed panel.
  PreviewPanel = Named(new QFrame, "PreviewPanel");
  PreviewPanel->setFrameShape(QFrame::Box);
  // The panel keeps this fixed size while the preview inside it is resized to its text.
  PreviewPanel->setFixedSize(554, 190);
  FillWhite(PreviewPanel);
  Preview = new TGSuperText(this);
  HostPreview(*Preview, PreviewPanel, "Preview", {0, 0});
  // These 100 by 100 starting bounds last only until the first FitToText.
  Preview->SetBounds(0, 0, 100, 100);

  CaptionText = Named(new QLineEdit, "CaptionText");
  // QLineEdit otherwise limits text to 32767 characters; this raises the limit to 2^30.
  CaptionText->setMaxLength(1 << 30);
  // The item order has to follow TSurfaceType, because SurfaceTypeComboChange casts the index
  // straight to that type and LoadFromPreview sets the index from its ordinal.
  SurfaceTypeCombo =
      CreateCombo("SurfaceTypeCombo", {QStringLiteral("Normal"), QStringLiteral("Transparent"),
                                       QStringLiteral("Texture"), QStringLiteral("Gradient Fill")});

  NormalPanel = Named(new QWidget, "NormalPanel");
  FontColorButton = ColorButton("FontColorButton", "Font Color");
  auto* normal = new QGridLayout(NormalPanel);
  normal->setContentsMargins(0, 0, 0, 0);
  AddRow(normal, 0, "Font Color", FontColorButton);
  normal->setRowStretch(1, 1);

  GradientPanel = Named(new QWidget, "GradientPanel");
  // The handler below casts the row number directly to TFillDirection, so the names must come in
  // that enum's order.
  FillDirectionCombo = CreateCombo("FillDirectionCombo", FillDirectionNames());
  GradientFromcolorButton = ColorButton("GradientFromcolorButton", "From Color");
  GradientToColorButton = ColorButton("GradientToColorButton", "To Color");
  auto* gradient = new QGridLayout(GradientPanel);
  gradient->setContentsMargins(0, 0, 0, 0);
  AddRow(gradient, 0, "Fill Direction", FillDirectionCombo);
  AddRow(gradient, 1, "From Color", GradientFromcolorButton);
  AddRow(gradient, 2, "To Color", GradientToColorButton);

  TexturePanel = Named(new QWidget, "TexturePanel");
  LoadImageButton = Named(new QPushButton(QStringLiteral("Load Texture")), "LoadImageButton");
  // With autoDefault off, this button never becomes the default button that Enter presses; the
  // same holds for the font and symbol buttons.
  LoadImageButton->setAutoDefault(false);
  auto* texture = new QVBoxLayout(TexturePanel);
  texture->setContentsMargins(0, 0, 0, 0);
  texture->addWidget(LoadImageButton);
  texture->addStretch();

  ShadowColorButton = ColorButton("ShadowColorButton", "Shadow Color");
  // The six entries follow TShadowOrientation's order, with sdNone first, because the handler
  // casts the index to that enum.
  ShadowOrientationCombo = CreateCombo("ShadowOrientationCombo",
                                       {QStringLiteral("None"), QStringLiteral("Right"),
                                        QStringLiteral("Left"), QStringLiteral("Down and Right"),
                                        QStringLiteral("Down and Left"), QStringLiteral("Down")});
  ShadowDepthSpinner = Spinner("ShadowDepthSpinner");
  OutlineColorButton = ColorButton("OutlineColorButton", "Outline Color");
  OutlineStyleCombo = CreateCombo("OutlineStyleCombo", OutlineStyleNames());
  OutLineWidthSpinner = Spinner("OutLineWidthSpinner");

  Fontbutton = Named(new QPushButton(QStringLiteral("Select Font")), "Fontbutton");
  Fontbutton->setAutoDefault(false);
  RapidChangeFontSize = CreateFontSizeArrows(FontSizeUpButton, FontSizeDownButton);
  SelectSymbolbutton =
      Named(new QPushButton(QStringLiteral("Select Symbol")), "SelectSymbolbutton");
  SelectSymbolbutton->setAutoDefault(false);

  // Layout: the text on top, the preview below it, then the surface, shadow
  // and outline groups side by side, the buttons at the bottom.
  QHBoxLayout* textRow = CreateCaptionRow(QStringLiteral("Text"), CaptionText);
  textRow->addWidget(Fontbutton);
  textRow->addWidget(RapidChangeFontSize);
  textRow->addWidget(SelectSymbolbutton);

  auto* surfaceBox = new QGroupBox(QStringLiteral("Surface"));
  auto* surface = new QGridLayout(surfaceBox);
  AddRow(surface, 0, "Surface Type", SurfaceTypeCombo);
  surface->addWidget(NormalPanel, 1, 0, 1, 2);
  surface->addWidget(GradientPanel, 2, 0, 1, 2);
  surface->addWidget(TexturePanel, 3, 0, 1, 2);
  surface->setRowStretch(4, 1);

  auto* shadowBox = new QGroupBox(QStringLiteral("Shadow"));
  auto* shadow = new QGridLayout(shadowBox);
  AddRow(shadow, 0, "Shadow Color", ShadowColorButton);
  AddRow(shadow, 1, "Shadow Orientation", ShadowOrientationCombo);
  AddRow(shadow, 2, "Shadow Depth", ShadowDepthSpinner);
  shadow->setRowStretch(3, 1);

  auto* outlineBox = new QGroupBox(QStringLiteral("Outline"));
  auto* outline = new QGridLayout(outlineBox);
  AddRow(outline, 0, "Outline Color", OutlineColorButton);
  AddRow(outline, 1, "OutLine Style", OutlineStyleCombo);
  AddRow(outline, 2, "Outline Width", OutLineWidthSpinner);
  outline->setRowStretch(3, 1);

  auto* groups = new QHBoxLayout;
  groups->addWidget(surfaceBox);
  groups->addWidget(shadowBox);
  groups->addWidget(outlineBox);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(textRow);
  layout->addWidget(PreviewPanel, 0, Qt::AlignHCenter);
  layout->addLayout(groups);
  layout->addLayout(
      CreateOkCancelHelpRow(*this, OKButton, Cancelbutton, Helpbutton, HelpTopic::SuperText));

  Timer1 = Named(new QTimer(this), "Timer1");
  // The timer runs for the dialog's whole life. Each 200 ms tick refits only if a caption edit is
  // waiting, so a burst of typing costs one refit instead of one per key.
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, &TSuperTextProperties::Timer1Timer);
  Timer1->start();

  // Every change applies at once to the preview.
  connect(CaptionText, &QLineEdit::textChanged, this, &TSuperTextProperties::CaptionTextChange);
  connect(SurfaceTypeCombo, &QComboBox::currentIndexChanged, this,
          &TSuperTextProperties::SurfaceTypeComboChange);
  // Changes only the colour on a copy of the preview's font, then hands the whole font back, which
  // relays out and repaints the preview.
  FontColorButton->OnColorChange = [this](TColorButton& b) {
    TGFont f = Preview->Font();
    f.Color = b.Color();
    Preview->SetFont(f);
  };
  connect(FillDirectionCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Loading keeps LoadFromPreview's own setCurrentIndex from writing the value back. Index -1,
    // sent when a combo has no current item, is ignored.
    if (!Loading && index >= 0) Preview->SetFillDirection(TFillDirection(index));
  });
  GradientFromcolorButton->OnColorChange = [this](TColorButton& b) {
    Preview->SetGradientFromColor(b.Color());
  };
  GradientToColorButton->OnColorChange = [this](TColorButton& b) {
    Preview->SetGradientToColor(b.Color());
  };
  connect(LoadImageButton, &QPushButton::clicked, this,
          &TSuperTextProperties::LoadImageButtonClick);
  ShadowColorButton->OnColorChange = [this](TColorButton& b) {
    Preview->SetShadowcolor(b.Color());
  };
  connect(ShadowOrientationCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!Loading && index >= 0) Preview->SetShadowOrientation(TShadowOrientation(index));
  });
  connect(ShadowDepthSpinner, &QSpinBox::valueChanged, this, [this](int value) {
    if (!Loading) Preview->SetShadowDepth(value);
  });
  OutlineColorButton->OnColorChange = [this](TColorButton& b) {
    Preview->SetOutlineColor(b.Color());
  };
  connect(OutlineStyleCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!Loading && index >= 0) Preview->SetOutlineStyle(TPenStyle(index));
  });
  connect(OutLineWidthSpinner, &QSpinBox::valueChanged, this, [this](int value) {
    if (!Loading) Preview->SetOutlineWidth(value);
  });
  connect(Fontbutton, &QPushButton::clicked, this, &TSuperTextProperties::FontbuttonClick);
  connect(FontSizeUpButton, &QToolButton::clicked, this,
          &TSuperTextProperties::RapidChangeFontSizeUp);
  connect(FontSizeDownButton, &QToolButton::clicked, this,
          &TSuperTextProperties::RapidChangeFontSizeDown);
  connect(SelectSymbolbutton, &QPushButton::clicked, this,
          &TSuperTextProperties::SelectSymbolbuttonClick);
  connect(OKButton, &QPushButton::clicked, this, &TSuperTextProperties::OKButtonClick);

  CaptionText->setFocus();
  // Fills the controls from the preview's starting state. If the caller changes the preview before
  // showing the dialog, the WindowActivate reload picks up those values.
  LoadFromPreview();
  CenterForm(this);
}

void TSuperTextProperties::LoadFromPreview() {
  // Loading stays set while the controls are written, so their change handlers return without
  // touching the preview.
  Loading = true;
  // setText also clears the line edit's undo history and moves the cursor to the end. The text is
  // therefore replaced only when it differs, and not on every reactivation.
  if (CaptionText->text() != Preview->Caption()) CaptionText->setText(Preview->Caption());
  ShowCaptionFont();
  SurfaceTypeCombo->setCurrentIndex(Ord(Preview->SurfaceType()));
  FontColorButton->SetColor(Preview->Font().Color);
  FillDirectionCombo->setCurrentIndex(Ord(Preview->FillDirection()));
  GradientFromcolorButton->SetColor(Preview->GradientFromColor());
  GradientToColorButton->SetColor(Preview->GradientToColor());
  ShadowColorButton->SetColor(Preview->Shadowcolor());
  ShadowOrientationCombo->setCurrentIndex(Ord(Preview->ShadowOrientation()));
  ShadowDepthSpinner->setValue(Preview->ShadowDepth());
  OutlineColorButton->SetColor(Preview->OutlineColor());
  OutlineStyleCombo->setCurrentIndex(OutlineStyleIndex(Preview->OutlineStyle()));
  OutLineWidthSpinner->setValue(Preview->OutlineWidth());
  // A texture the text came with counts as loaded: switching away from
  // "Texture" and back keeps it.
  if (FLastTexture.Empty() && !Preview->ImageBitmap().Empty())
    FLastTexture = Preview->ImageBitmap();
  Loading = false;
  // The panel for the loaded surface type is shown here, because the combo's handler returned
  // early under Loading.
  ShowSurfacePanel();
}

bool TSuperTextProperties::event(QEvent* e) {
  // Runs on every activation, including when a child dialog such as the font picker or symbol
  // picker closes, so the controls catch up with what those dialogs changed in the preview.
  if (e->type() == QEvent::WindowActivate) LoadFromPreview();
  return QDialog::event(e);
}

void TSuperTextProperties::ShowSurfacePanel() {
  const int index = SurfaceTypeCombo->currentIndex();
  // At most one of the three panels is visible; a surface type with no panel of its own hides all
  // three.
  NormalPanel->setVisible(index == Ord(TSurfaceType::stBrushTransparent));
  TexturePanel->setVisible(index == Ord(TSurfaceType::stBrushImage));
  GradientPanel->setVisible(index == Ord(TSurfaceType::stGradientFill));
}

void TSuperTextProperties::ShowCaptionFont() {
  QFont f = CaptionText->font();
  // Only the family follows the preview's font. The edit keeps its own point size, so a large
  // caption font does not enlarge the edit box.
  f.setFamily(Preview->Font().Name);
  CaptionText->setFont(f);
}

void TSuperTextProperties::CaptionTextChange(const QString& text) {
  if (Loading) return;
  // The caption reaches the preview at once, but the refit waits for the next timer tick.
  Preview->SetCaption(text);
  FFitPending = true;
}

void TSuperTextProperties::SurfaceTypeComboChange(int index) {
  if (Loading || index < 0) return;
  Preview->SetSurfaceType(TSurfaceType(index));
  // Only the texture choice hands the preview a bitmap: the last texture loaded here, or the one
  // the text came with. This bitmap is empty when neither exists yet.
  if (TSurfaceType(index) == TSurfaceType::stBrushImage) Preview->SetImageBitmap(FLastTexture);
  Preview->update();
  Preview->FitToText();
  ShowSurfacePanel();
  // The outline may have changed with the surface (hollow letters).
  Loading = true;
  OutlineStyleCombo->setCurrentIndex(OutlineStyleIndex(Preview->OutlineStyle()));
  Loading = false;
}

void TSuperTextProperties::Timer1Timer() {
  if (!FFitPending) return;
  // The flag is cleared first, so each batch of caption edits triggers exactly one refit.
  FFitPending = false;
  Preview->FitToText();
}

void TSuperTextProperties::RapidChangeFontSizeUp() {
  TGFont f = Preview->Font();
  // The font is replaced only when StepFontSize reports a change; the refit runs either way.
  if (StepFontSize(f, true)) Preview->SetFont(f);
  Preview->FitToText();
}

void TSuperTextProperties::RapidChangeFontSizeDown() {
  TGFont f = Preview->Font();
  if (StepFontSize(f, false)) Preview->SetFont(f);
  Preview->FitToText();
}

void TSuperTextProperties::FontbuttonClick() {
  // ChooseFont gives an empty result on Cancel, which leaves everything as it was. The chosen font
  // goes through ApplyFont, not SetFont.
  if (const auto chosen = Dialogs().ChooseFont(Preview->Font().ToQFont())) {
    Preview->ApplyFont(*chosen);
    Preview->FitToText();
    ShowCaptionFont();
  }
}

void TSuperTextProperties::SelectSymbolbuttonClick() {
  // Building the picker lists the symbol fonts immediately, under an hourglass cursor.
  TSuperTextGetSymbol picker(this);
  if (!picker.HasSymbolFonts()) return; // it has said so
  if (ExecuteDialog(picker) == QDialog::Accepted) {
    const QChar symbol = picker.SelectedSymbol();
    TGFont f = Preview->Font();
    // Only the family name changes; the size and colour of the current font carry over to the
    // symbol.
    f.Name = picker.SymbolFontName();
    Preview->SetFont(f);
    // Replaces the whole caption with the single symbol. It also raises FFitPending, so the timer
    // refits once more after the direct FitToText below.
    CaptionText->setText(QString(symbol)); // the preview's caption follows
    Preview->FitToText();
    Preview->update();
    ShowCaptionFont();
  }
}

void TSuperTextProperties::LoadImageButtonClick() {
  TSuperTextBrushImageBrowser browser(this);
  // Seeds the browser with the last chosen file, so it opens in that file's folder with the file
  // highlighted.
  browser.SetLastBitmapFileNameandPath(FLastBitmapFileNameandPath);
  if (ExecuteDialog(browser) == QDialog::Accepted) {
    // The preview receives whatever bitmap the browser's example holds, which is empty when no
    // file was loaded there.
    Preview->SetImageBitmap(browser.Texture());
    FLastTexture = browser.Texture();
    FLastBitmapFileNameandPath = browser.FileName();
  }
  Preview->FitToText();
  Preview->update();
}

void TSuperTextProperties::OKButtonClick() {
  // The dialog stays open unless TextEntered accepts the caption edit's contents.
  if (TextEntered(CaptionText)) accept();
}
