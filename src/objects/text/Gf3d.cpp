/*
 * Edits the 3D text effects of a label on a private TGPLabel sample. The constructor copies the
 * label's font, depths, directions and colours into the sample and the controls, each control then
 * writes straight into the sample, and ApplyTo copies the sample back into a label. No layout
 * places the sample; an event filter refits it inside SamplePanel whenever the panel is resized.
 */
#include "objects/text/Gf3d.h"

#include "objects/ColorDrop.h"
#include "objects/DialogParts.h"
#include "objects/text/Ggettext.h"
#include "objects/text/Gplabel.h"
#include "platform/Help.h"
#include "platform/Placement.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// An uneditable combo box filled with the given items in order.
QComboBox* List(const QStringList& items) {
  auto* c = new QComboBox;
  c->addItems(items);
  return c;
}
// The eleven depths "0" to "10", so a combo's index equals its depth.
QStringList Depths() {
  QStringList d;
  for (int i = 0; i <= 10; ++i)
    d << QString::number(i);
  return d;
}
} // namespace

TGFont3DEffects::TGFont3DEffects(const TGBaseLabel& label, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Font3DEffects"));
  setWindowTitle(QStringLiteral("Text 3D Effects"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  // Index i matches TShadowDirection(i) or THighlightDirection(i) in the handlers below, so the
  // item order must follow the enumerations.
  ShadowDirection = List({"None", "Right", "Left", "Lower Right", "Lower Left", "Down"});
  ShadowColorCombo = new TColorDrop;
  ShadowDepth = List(Depths());
  HighlightDirection = List({"None", "Right", "Left", "Upper Right", "Upper Left", "Up"});
  HighLightColorCombo = new TColorDrop;
  HighLightDepth = List(Depths());
  FontColorCombo = new TColorDrop;
  SamplePanel = new QFrame;
  SamplePanel->setFrameStyle(QFrame::Box | QFrame::Plain);
  SamplePanel->setMinimumSize(260, 80);
  // Resize events of the panel reach eventFilter, which keeps the sample filling it.
  SamplePanel->installEventFilter(this);
  FillWhite(SamplePanel);
  Sample = new TGPLabel(this);
  Sample->setObjectName(QStringLiteral("Sample"));
  // Reparented into the panel so it draws inside the framed area rather than through the dialog's
  // layout.
  Sample->setParent(SamplePanel);
  Sample->SetCaption(QStringLiteral("Text"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Shadow Direction"), ShadowDirection);
  form->addRow(QStringLiteral("Shadow Color"), ShadowColorCombo);
  form->addRow(QStringLiteral("Shadow Depth"), ShadowDepth);
  form->addRow(QStringLiteral("Highlight Direction"), HighlightDirection);
  form->addRow(QStringLiteral("Highlight Color"), HighLightColorCombo);
  form->addRow(QStringLiteral("Highlight Depth"), HighLightDepth);
  form->addRow(QStringLiteral("Font Color"), FontColorCombo);
  auto* row = new QHBoxLayout;
  row->addLayout(form);
  row->addWidget(SamplePanel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(CreateObjectDialogButtons(*this, HelpTopic::Text3DEffects));

  // Preset: the sample copies the label's effects and font; the controls
  // show them (a depth above 10 selects nothing, an unknown colour leaves
  // the drop-down as it is).
  TGFont font = label.Font();
  Sample->SetFont(font);
  Sample->SetDepthShadow(label.DepthShadow());
  Sample->SetDepthHighlight(label.DepthHighlight());
  Sample->SetDirectionShadow(label.DirectionShadow());
  Sample->SetDirectionHighlight(label.DirectionHighlight());
  Sample->SetColorShadow(label.ColorShadow());
  Sample->SetColorHighlight(label.ColorHighlight());
  // Out-of-range values map to -1, which leaves the combo with no selection; a depth of 12 gives
  // -1 while 7 gives index 7.
  auto index = [](int v, int count) { return v >= 0 && v < count ? v : -1; };
  // The lists hold the directions in their order.
  ShadowDirection->setCurrentIndex(index(Ord(label.DirectionShadow()), 6));
  HighlightDirection->setCurrentIndex(index(Ord(label.DirectionHighlight()), 6));
  ShadowDepth->setCurrentIndex(index(label.DepthShadow(), 11));
  HighLightDepth->setCurrentIndex(index(label.DepthHighlight(), 11));
  ShadowColorCombo->SetSelectedColor(label.ColorShadow());
  HighLightColorCombo->SetSelectedColor(label.ColorHighlight());
  FontColorCombo->SetSelectedColor(font.Color);

  // Every change shows on the sample at once.
  connect(ShadowDirection, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Skips -1, which the combo reports when its selection is cleared. The presets above run
    // before these connections, so they do not echo back into the sample.
    if (i >= 0) Sample->SetDirectionShadow(TShadowDirection(i));
  });
  connect(HighlightDirection, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) Sample->SetDirectionHighlight(THighlightDirection(i));
  });
  connect(ShadowDepth, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) Sample->SetDepthShadow(i);
  });
  connect(HighLightDepth, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) Sample->SetDepthHighlight(i);
  });
  // The colour drops report through OnChange callbacks rather than signals; each writes one colour
  // into the sample.
  ShadowColorCombo->OnChange = [this](TColorDrop& c) { Sample->SetColorShadow(c.SelectedColor()); };
  HighLightColorCombo->OnChange = [this](TColorDrop& c) {
    Sample->SetColorHighlight(c.SelectedColor());
  };
  FontColorCombo->OnChange = [this](TColorDrop& c) {
    // Only the sample font's colour changes; face and size stay as copied from the label.
    TGFont f = Sample->Font();
    f.Color = c.SelectedColor();
    Sample->SetFont(f);
  };

  // Lays the dialog out first so SamplePanel has its real size when FitSample reads it.
  adjustSize();
  FitSample();
  CenterForm(this);
}

void TGFont3DEffects::FitSample() {
  // Insets one pixel on each side to stay inside the panel's one-pixel box frame, so a 260 by 80
  // panel gives a 258 by 78 sample at (1, 1); qMax keeps both sides at least 1 when the panel is
  // tiny.
  Sample->SetBounds(1, 1, qMax(1, SamplePanel->width() - 2), qMax(1, SamplePanel->height() - 2));
  // Marks the sample for layout again and schedules a repaint with the new bounds.
  Sample->SetNeedsLayout();
  Sample->update();
}

bool TGFont3DEffects::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SamplePanel && event->type() == QEvent::Resize) FitSample();
  // Resize is observed, not consumed; the base class still handles the event.
  return QDialog::eventFilter(watched, event);
}

// Copies the sample's current state, so the label gets exactly what the sample shows, including
// preset values no control touched.
void TGFont3DEffects::ApplyTo(TGBaseLabel& label) const {
  label.SetFont(Sample->Font());
  label.SetDepthShadow(Sample->DepthShadow());
  label.SetDepthHighlight(Sample->DepthHighlight());
  label.SetDirectionShadow(Sample->DirectionShadow());
  label.SetDirectionHighlight(Sample->DirectionHighlight());
  label.SetColorShadow(Sample->ColorShadow());
  label.SetColorHighlight(Sample->ColorHighlight());
}
