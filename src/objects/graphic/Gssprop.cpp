/*
 * Builds the SuperShape properties dialog: a white, scrolling sample area hosting a preview
 * TSuperShape, and Shape, Surface Type, Shadow and Outline groups whose controls write straight
 * into the preview through its setters. LoadFromPreview runs the other way, setting every control
 * from the preview; it runs when the owner opens the dialog, after the texture browser and on each
 * window activation. Within each group the figure's or surface's own panels share one grid cell,
 * and RefreshPanels shows only the one matching the preview. The object that opened the dialog
 * reads the preview back on OK.
 */
#include "objects/graphic/Gssprop.h"

#include "objects/ColorDrop.h"
#include "objects/DialogParts.h"
#include "objects/graphic/Gbimageb.h"
#include "objects/graphic/Gsshape.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Placement.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A named spin edit with its range and step; the name lets the dialog's widgets be found by object
// name.
QSpinBox* Spin(const char* name, int low, int high, int step = 1) {
  auto* s = new QSpinBox;
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(low, high);
  s->setSingleStep(step);
  return s;
}

TColorDrop* Drop(const char* name) {
  auto* d = new TColorDrop;
  d->setObjectName(QString::fromLatin1(name));
  return d;
}

// The form is handed back through the reference so the caller can add rows to the panel just made.
QWidget* Panel(const char* name, QFormLayout*& form) {
  auto* w = new QWidget;
  w->setObjectName(QString::fromLatin1(name));
  form = new QFormLayout(w);
  form->setContentsMargins(0, 0, 0, 0);
  return w;
}

// Shows a value within the spin edit's range; the edit's handler runs only when what it shows
// changes.
void LoadSpin(QSpinBox* spin, int value) {
  // For example, an outline width of 15 shows as 10. If the spin already showed 10, no handler
  // runs and the preview keeps 15; if it showed 3, the handler writes 10 into the preview.
  spin->setValue(qBound(spin->minimum(), value, spin->maximum()));
}

} // namespace

TSuperShapeProperties::TSuperShapeProperties(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SuperShapeProperties"));
  setWindowTitle(QStringLiteral("Super Shape Properties"));
  // A title bar with none of the default window buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // The preview stands at (10, 10) in a white, scrolling "Sample" box.
  Sample = CreatePreviewBox("Sample", {260, 220}, SampleHost);
  FillWhite(Sample->viewport());
  Preview = new TSuperShape(this);
  HostPreview(*Preview, SampleHost, "Preview", {10, 10});
  KeepPreviewHostFitted(SampleHost, *Preview, 10);

  // Entries follow TGPShapeType from rectangle to triangle down, since the index is cast straight
  // to the shape; the polygon has no entry.
  ShapeCombo =
      CreateCombo("ShapeCombo", {QStringLiteral("Rectangle"), QStringLiteral("Round Rectangle"),
                                 QStringLiteral("Ellipse                  "),
                                 QStringLiteral("Diamond"), QStringLiteral("Star"),
                                 QStringLiteral("Triangle Left"), QStringLiteral("Triangle Right"),
                                 QStringLiteral("Triangle Up"), QStringLiteral("Triangle Down")});
  // Star points, not vectors: the handler doubles them, since a star alternates outer and inner
  // vertices (5 points give 10 vectors).
  PointsOnStar = Spin("PointsOnStar", 5, 20);
  // Narrower than the 0 to 100 the setter accepts.
  PercentinVector = Spin("PercentinVector", 0, 90, 5);
  RoundPercent = Spin("RoundPercent", 0, 90, 5);
  // The index is cast straight to TSurfaceType, so these entries must keep the enum's order.
  SurfaceTypeCombo =
      CreateCombo("SurfaceTypeCombo", {QStringLiteral("Transparent"), QStringLiteral("Solid"),
                                       QStringLiteral("Texture"), QStringLiteral("Gradient Fill")});
  // Two drops for one value: the solid panel's background and the gradient's From colour are both
  // BackColor, and each drop's handler sets the other.
  BackGroundColorCombo = Drop("BackGroundColorCombo");
  FillDirectionCombo = CreateCombo("FillDirectionCombo", FillDirectionNames());
  BackGroundColorCombo2 = Drop("BackGroundColorCombo2");
  GradientToColorCombo = Drop("GradientToColorCombo");
  LoadImageButton = new QPushButton(QStringLiteral("Load Texture"));
  LoadImageButton->setObjectName(QStringLiteral("LoadImageButton"));
  LoadImageButton->setAutoDefault(false);
  ShadowColorCombo = Drop("ShadowColorCombo");
  ShadowOrientationCombo = CreateCombo("ShadowOrientationCombo",
                                       {QStringLiteral("None"), QStringLiteral("Lower Right"),
                                        QStringLiteral("Upper Right"), QStringLiteral("Upper Left"),
                                        QStringLiteral("Lower Left")});
  // A fixed 0 to 10, while the setter allows up to half the preview's size.
  ShadowDepthSpinner = Spin("ShadowDepthSpinner", 0, 10);
  OutlineColorCombo = Drop("OutlineColorCombo");
  OutlineStyleCombo = CreateCombo("OutlineStyleCombo", OutlineStyleNames());
  OutLineWidthSpinner = Spin("OutLineWidthSpinner", 0, 10);

  // The figure's and the surface's own panels, each stacked in one place.
  QFormLayout* f = nullptr;
  StarPanel = Panel("StarPanel", f);
  f->addRow(QStringLiteral("Points On Star"), PointsOnStar);
  f->addRow(QStringLiteral("% of Inward Vector"), PercentinVector);
  RoundRectPanel = Panel("RoundRectPanel", f);
  f->addRow(QStringLiteral("Round Percentage"), RoundPercent);
  SolidPanel = Panel("SolidPanel", f);
  f->addRow(QStringLiteral("Background Color"), BackGroundColorCombo);
  GradientPanel = Panel("GradientPanel", f);
  f->addRow(QStringLiteral("Fill Direction"), FillDirectionCombo);
  f->addRow(QStringLiteral("From Color"), BackGroundColorCombo2);
  f->addRow(QStringLiteral("To Color"), GradientToColorCombo);
  TexturePanel = Panel("TexturePanel", f);
  f->addRow(LoadImageButton);

  auto* shapeBox = new QGroupBox(QStringLiteral("Shape"));
  auto* shapeLayout = new QVBoxLayout(shapeBox);
  shapeLayout->addWidget(ShapeCombo);
  auto* shapePanels = new QGridLayout;
  // Star and rounded-rectangle panels occupy the same cell, and at most one is visible, so the
  // group keeps one size.
  shapePanels->addWidget(StarPanel, 0, 0, Qt::AlignTop);
  shapePanels->addWidget(RoundRectPanel, 0, 0, Qt::AlignTop);
  shapeLayout->addLayout(shapePanels);
  shapeLayout->addStretch();

  auto* surfaceBox = new QGroupBox(QStringLiteral("Surface Type"));
  auto* surfaceLayout = new QVBoxLayout(surfaceBox);
  surfaceLayout->addWidget(SurfaceTypeCombo);
  auto* surfacePanels = new QGridLayout;
  // The three surface panels stack in one cell; a transparent surface shows none of them.
  surfacePanels->addWidget(SolidPanel, 0, 0, Qt::AlignTop);
  surfacePanels->addWidget(GradientPanel, 0, 0, Qt::AlignTop);
  surfacePanels->addWidget(TexturePanel, 0, 0, Qt::AlignTop);
  surfaceLayout->addLayout(surfacePanels);
  surfaceLayout->addStretch();

  auto* shadowBox = new QGroupBox(QStringLiteral("Shadow"));
  auto* shadowForm = new QFormLayout(shadowBox);
  shadowForm->addRow(QStringLiteral("Shadow Color"), ShadowColorCombo);
  shadowForm->addRow(QStringLiteral("Shadow Orientation"), ShadowOrientationCombo);
  shadowForm->addRow(QStringLiteral("Shadow Depth"), ShadowDepthSpinner);

  auto* outlineBox = new QGroupBox(QStringLiteral("Outline"));
  auto* outlineForm = new QFormLayout(outlineBox);
  outlineForm->addRow(QStringLiteral("Outline Color"), OutlineColorCombo);
  outlineForm->addRow(QStringLiteral("OutLine Style"), OutlineStyleCombo);
  outlineForm->addRow(QStringLiteral("Outline Width"), OutLineWidthSpinner);

  auto* sampleBox = new QGroupBox(QStringLiteral("Sample"));
  auto* sampleLayout = new QVBoxLayout(sampleBox);
  sampleLayout->addWidget(Sample);

  auto* grid = new QGridLayout;
  grid->addWidget(sampleBox, 0, 0, 2, 1);
  grid->addWidget(shapeBox, 0, 1);
  grid->addWidget(surfaceBox, 0, 2);
  grid->addWidget(shadowBox, 1, 1);
  grid->addWidget(outlineBox, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(
      CreateOkCancelHelpRow(*this, OKButton, Cancelbutton, Helpbutton, HelpTopic::SuperShape));

  // Every change applies at once to the preview.
  connect(ShapeCombo, &QComboBox::currentIndexChanged, this,
          &TSuperShapeProperties::ShapeComboChange);
  // Doubles points into vectors, e.g. 8 points give 16 vectors.
  connect(PointsOnStar, &QSpinBox::valueChanged, this,
          [this](int v) { Preview->SetVectors(2 * v); });
  connect(PercentinVector, &QSpinBox::valueChanged, this,
          [this](int v) { Preview->SetInVectorPercent(v); });
  connect(RoundPercent, &QSpinBox::valueChanged, this, [this](int v) { Preview->SetRoundPerc(v); });
  connect(SurfaceTypeCombo, &QComboBox::currentIndexChanged, this,
          &TSuperShapeProperties::SurfaceTypeComboChange);
  BackGroundColorCombo->OnChange = [this](TColorDrop& d) {
    Preview->SetBackColor(d.SelectedColor());
    BackGroundColorCombo2->SetSelectedColor(d.SelectedColor());
  };
  BackGroundColorCombo2->OnChange = [this](TColorDrop& d) {
    Preview->SetBackColor(d.SelectedColor());
    BackGroundColorCombo->SetSelectedColor(d.SelectedColor());
  };
  connect(FillDirectionCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index -1 comes from a cleared combo and is ignored.
    if (i >= 0) Preview->SetFillDirection(TFillDirection(i));
  });
  GradientToColorCombo->OnChange = [this](TColorDrop& d) {
    Preview->SetGradientToColor(d.SelectedColor());
  };
  connect(LoadImageButton, &QPushButton::clicked, this,
          &TSuperShapeProperties::LoadImageButtonClick);
  ShadowColorCombo->OnChange = [this](TColorDrop& d) {
    Preview->SetShadowColor(d.SelectedColor());
  };
  connect(ShadowOrientationCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) Preview->SetShadowOrient(TShadowOrient(i));
  });
  connect(ShadowDepthSpinner, &QSpinBox::valueChanged, this,
          [this](int v) { Preview->SetShadowDepth(v); });
  OutlineColorCombo->OnChange = [this](TColorDrop& d) {
    Preview->SetOutlineColor(d.SelectedColor());
  };
  connect(OutlineStyleCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) Preview->SetOutlineStyle(TPenStyle(i));
  });
  connect(OutLineWidthSpinner, &QSpinBox::valueChanged, this,
          [this](int v) { Preview->SetOutlineWidth(v); });
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  // Shows the panels for the new preview's defaults (star, gradient) before any load.
  RefreshPanels();
  CenterForm(this);
}

void TSuperShapeProperties::LoadFromPreview() {
  const TSuperShape& p = *Preview;
  // A polygon has no entry: no shape is shown selected.
  ShapeCombo->setCurrentIndex(p.Shape() == TGPShapeType::gstPolyGon ? -1 : Ord(p.Shape()));
  // Vectors halved into points; an odd count such as 7 gives 3, which the spin's range shows as 5.
  LoadSpin(PointsOnStar, p.Vectors() / 2);
  LoadSpin(PercentinVector, p.InVectorPercent());
  LoadSpin(RoundPercent, p.RoundPerc());
  // The last-used texture is the preview's before "Texture" may be chosen again.
  LastPicture = p.Image();
  // Choosing Texture here runs SurfaceTypeComboChange, which puts LastPicture into the preview, so
  // LastPicture must already hold the preview's own image.
  SurfaceTypeCombo->setCurrentIndex(Ord(p.SurfaceType()));
  BackGroundColorCombo->SetSelectedColor(p.BackColor());
  BackGroundColorCombo2->SetSelectedColor(p.BackColor());
  FillDirectionCombo->setCurrentIndex(Ord(p.FillDirection()));
  GradientToColorCombo->SetSelectedColor(p.GradientToColor());
  ShadowColorCombo->SetSelectedColor(p.ShadowColor());
  ShadowOrientationCombo->setCurrentIndex(Ord(p.ShadowOrient()));
  LoadSpin(ShadowDepthSpinner, p.ShadowDepth());
  OutlineColorCombo->SetSelectedColor(p.OutlineColor());
  OutlineStyleCombo->setCurrentIndex(OutlineStyleIndex(p.OutlineStyle()));
  LoadSpin(OutLineWidthSpinner, p.OutlineWidth());
  // Panels and the sample host follow the loaded shape, surface and preview size.
  RefreshPanels();
  FitPreviewHost(SampleHost, *Preview, 10);
}

// Reads the preview, not the combos, so the panels match what the setters actually accepted.
void TSuperShapeProperties::RefreshPanels() {
  const TGPShapeType shape = Preview->Shape();
  const TSurfaceType surface = Preview->SurfaceType();
  StarPanel->setVisible(shape == TGPShapeType::gstStar);
  RoundRectPanel->setVisible(shape == TGPShapeType::gstRoundRect);
  SolidPanel->setVisible(surface == TSurfaceType::stBrushPattern);
  GradientPanel->setVisible(surface == TSurfaceType::stGradientFill);
  TexturePanel->setVisible(surface == TSurfaceType::stBrushImage);
}

void TSuperShapeProperties::ShapeComboChange() {
  const int i = ShapeCombo->currentIndex();
  // -1 (polygon or nothing chosen) leaves the preview's shape alone.
  if (i >= 0) Preview->SetShape(TGPShapeType(i));
  RefreshPanels();
}

void TSuperShapeProperties::SurfaceTypeComboChange() {
  const int i = SurfaceTypeCombo->currentIndex();
  if (i < 0) return;
  // SetSurfaceType clears the image for every surface but texture, so coming back to Texture
  // restores the last picture the dialog kept.
  Preview->SetSurfaceType(TSurfaceType(i));
  if (Preview->SurfaceType() == TSurfaceType::stBrushImage) Preview->SetImage(LastPicture);
  Preview->update();
  RefreshPanels();
}

// Runs the texture browser on this dialog, then reloads every control from the preview.
void TSuperShapeProperties::LoadImageButtonClick() {
  TGBrushImageBrowser::Run(*this);
  LoadFromPreview(); // the dialog becomes active again
  Preview->update();
}

bool TSuperShapeProperties::event(QEvent* e) {
  // Each activation reloads the controls from the preview before the normal event handling runs.
  if (e->type() == QEvent::WindowActivate) LoadFromPreview();
  return QDialog::event(e);
}
