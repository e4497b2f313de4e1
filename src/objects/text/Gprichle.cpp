/*
 * Builds the rich text editor window: a toolbar bound to an editing control that sits inside a
 * white, framed page panel, which is held in a scroll area, with zoom buttons added to the
 * toolbar. The first time the dialog is shown, it reveals the panel, focuses the text and records
 * the panel's size and the editor's zoom as a reference. Each later zoom step resizes the panel in
 * proportion to that reference, and the holder widget is kept 16 pixels larger than the panel.
 */
#include "objects/text/Gprichle.h"

#include "objects/text/Ggettext.h"
#include "platform/Cursors.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/Rounding.h"
#include "richtext/WPRichEdit.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

TRichTextLabelEditor::TRichTextLabelEditor(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RichTextLabelEditor"));
  setWindowTitle(QStringLiteral("Rich Text Editor"));
  // The window gets a title bar, a system menu, a maximize button and a close button, but no
  // minimize button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  WPToolBar1 = new TWPToolBar;
  ScrollBox = new QScrollArea;
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setBackgroundRole(QPalette::Dark);
  auto* holder = new QWidget;
  WPPanel = new QFrame(holder);
  WPPanel->setObjectName(QStringLiteral("WPPanel"));
  WPPanel->setFrameShape(QFrame::Box);
  WPPanel->setAutoFillBackground(true);
  WPPanel->setPalette(QPalette(Qt::white));
  WPPanel->move(8, 8);
  WPPanel->hide(); // shown on activation
  WPRichText1 = new TWPRichEdit(WPPanel);
  WPRichText1->setObjectName(QStringLiteral("WPRichText1"));
  auto* panelLayout = new QVBoxLayout(WPPanel);
  panelLayout->setContentsMargins(1, 1, 1, 1);
  panelLayout->addWidget(WPRichText1);
  ScrollBox->setWidget(holder);
  // The holder keeps the size that TakeReference and ResizePanel give it, so a large page scrolls
  // instead of being squeezed into the view.
  ScrollBox->setWidgetResizable(false);
  WPToolBar1->SetEditor(WPRichText1);

  WPToolBar1->addSeparator();
  ZoomInButton = WPToolBar1->addAction(QStringLiteral("Zoom In"));
  ZoomInButton->setObjectName(QStringLiteral("ZoomInButton"));
  ZoomOutButton = WPToolBar1->addAction(QStringLiteral("Zoom Out"));
  ZoomOutButton->setObjectName(QStringLiteral("ZoomOutButton"));
  connect(ZoomInButton, &QAction::triggered, this, &TRichTextLabelEditor::ZoomInClick);
  connect(ZoomOutButton, &QAction::triggered, this, &TRichTextLabelEditor::ZoomOutClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(WPToolBar1);
  layout->addWidget(ScrollBox, 1);
  layout->addWidget(CreateObjectDialogButtons(*this, HelpTopic::RichText));
  resize(1000, 420);
  CenterForm(this);
}

void TRichTextLabelEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show does the setup, so showing the dialog again does not replace the reference
  // size and zoom.
  if (Activated) return;
  Activated = true;
  SetHourglassCursor();
  // Lets the hourglass cursor appear before the panel and editor are shown.
  QCoreApplication::processEvents();
  WPPanel->show();
  WPRichText1->FocusText();
  SetDefaultCursor();
  TakeReference();
}

void TRichTextLabelEditor::TakeReference() {
  RefWidth = WPPanel->width();
  RefHeight = WPPanel->height();
  RefZoom = WPRichText1->Zoom();
  // The panel sits at (8, 8), so adding 16 leaves an 8 pixel margin on every side.
  WPPanel->parentWidget()->resize(RefWidth + 16, RefHeight + 16);
}

void TRichTextLabelEditor::ZoomInClick() {
  // From 90 this goes to 100, and at 100 it stays put; the panel is resized either way.
  if (WPRichText1->Zoom() < 100) WPRichText1->SetZoom(WPRichText1->Zoom() + 10);
  ResizePanel();
}

void TRichTextLabelEditor::ZoomOutClick() {
  if (WPRichText1->Zoom() > 50) WPRichText1->SetZoom(WPRichText1->Zoom() - 10);
  ResizePanel();
}

void TRichTextLabelEditor::ResizePanel() {
  if (RefZoom <= 0) return;
  const int zoom = WPRichText1->Zoom();
  // Scales from the reference, not from the current size, so rounding does not build up; for
  // example, a reference of 400 x 200 at zoom 100 becomes 200 x 100 at zoom 50.
  WPPanel->resize(RoundHalfEven(double(zoom) * RefWidth / RefZoom),
                  RoundHalfEven(double(zoom) * RefHeight / RefZoom));
  WPPanel->parentWidget()->resize(WPPanel->width() + 16, WPPanel->height() + 16);
}
