/*
 * Shows a recorded report in a dialog built around a TFilePreview that draws into the scroll box,
 * with tool buttons wired straight to its zoom and page slots. The real work waits for the first
 * show: showEvent calls FormActivate, which restores the saved window placement, starts the
 * preview and applies ZoomMode. A stream set after that first show is therefore not started here.
 * done saves the placement once and finishes a running preview, and the destructor also finishes
 * one still running. Up and Down scroll the page one step, whether pressed on the dialog or on the
 * Ok button.
 */
#include "print/PreviewForm.h"

#include "design/DesignCursors.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Placement.h"
#include "platform/ProgramFolder.h"
#include "report/FilePreview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Tool buttons take no focus, so focus stays on Ok, whose event filter turns arrow keys into
// scrolling.
QToolButton* ToolButton(QWidget* parent, QHBoxLayout* row, const QString& text,
                        const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setToolTip(tip);
  b->setFocusPolicy(Qt::NoFocus);
  row->addWidget(b);
  return b;
}
} // namespace

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Label Preview"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
  setSizeGripEnabled(true);
  resize(720, 600);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 4);
  ScrollBox = new QScrollArea(this);
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setAlignment(Qt::AlignCenter);
  ScrollBox->setFocusPolicy(Qt::NoFocus);
  column->addWidget(ScrollBox, 1);

  FilePreview = new TFilePreview(ScrollBox, this);
  // A starting zoom only; FormActivate replaces it according to ZoomMode.
  FilePreview->SetZoomFactor(100);
  FilePreview->SetMarginPercent(2.5);
  FilePreview->SetShadowDepth(0);
  // The magnifier over the page: clicks zoom.
  ScrollBox->viewport()->setCursor(CursorFromId(TCursorId::crMagnify));
  // The page widget is checked for null here, and the cursor is set again after Start in
  // FormActivate.
  if (FilePreview->PageWidget())
    FilePreview->PageWidget()->setCursor(CursorFromId(TCursorId::crMagnify));

  auto* row = new QHBoxLayout;
  row->setContentsMargins(6, 0, 6, 0);
  OkButton = new QPushButton(QStringLiteral("Ok"), this);
  OkButton->setDefault(true);
  row->addWidget(OkButton);
  ZoomInButton = ToolButton(this, row, QStringLiteral("+"), QStringLiteral("Zoom in"));
  ZoomOutButton = ToolButton(this, row, QStringLiteral("-"), QStringLiteral("Zoom out"));
  ZoomPageWidthButton =
      ToolButton(this, row, QStringLiteral("Width"), QStringLiteral("Zoom to page width"));
  ZoomPageButton = ToolButton(this, row, QStringLiteral("Page"), QStringLiteral("Whole page"));
  Zoom100Button = ToolButton(this, row, QStringLiteral("100%"), QStringLiteral("Real size"));
  row->addSpacing(12);
  FirstPageButton = ToolButton(this, row, QStringLiteral("|<"), QStringLiteral("First page"));
  PrevPageButton = ToolButton(this, row, QStringLiteral("<"), QStringLiteral("Previous page"));
  NextPageButton = ToolButton(this, row, QStringLiteral(">"), QStringLiteral("Next page"));
  LastPageButton = ToolButton(this, row, QStringLiteral(">|"), QStringLiteral("Last page"));
  row->addStretch();
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  // Keeps Help from becoming the default button when it has focus, so Enter still presses Ok.
  HelpButton->setAutoDefault(false);
  row->addWidget(HelpButton);
  row->addWidget(CreateMouseHelpButton(this));
  column->addLayout(row);
  ConnectHelpButton(HelpButton, HelpTopic::Preview);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(ZoomInButton, &QToolButton::clicked, FilePreview, &TFilePreview::ZoomIn);
  connect(ZoomOutButton, &QToolButton::clicked, FilePreview, &TFilePreview::ZoomOut);
  connect(ZoomPageWidthButton, &QToolButton::clicked, this,
          [this] { FilePreview->SetZoomFactor(FilePreview->ZoomPageWidthFactor()); });
  connect(ZoomPageButton, &QToolButton::clicked, this,
          [this] { FilePreview->SetZoomFactor(FilePreview->ZoomPageFactor()); });
  connect(Zoom100Button, &QToolButton::clicked, this, [this] { FilePreview->SetZoomFactor(100); });
  connect(FirstPageButton, &QToolButton::clicked, FilePreview, &TFilePreview::ShowFirstPage);
  connect(PrevPageButton, &QToolButton::clicked, FilePreview, &TFilePreview::ShowPrevPage);
  connect(NextPageButton, &QToolButton::clicked, FilePreview, &TFilePreview::ShowNextPage);
  connect(LastPageButton, &QToolButton::clicked, FilePreview, &TFilePreview::ShowLastPage);
  connect(FilePreview, &TFilePreview::PageChanged, this, &TPreviewForm::UpdateCaption);
  connect(FilePreview, &TFilePreview::ZoomChanged, this, &TPreviewForm::UpdateCaption);
  connect(FilePreview, &TFilePreview::PageClicked, this, &TPreviewForm::PageClicked);
  // Arrow keys scroll wherever the focus is.
  OkButton->installEventFilter(this);
}

TPreviewForm::~TPreviewForm() {
  // Covers a dialog destroyed while its preview is still running.
  if (FilePreview->Running()) FilePreview->Finish();
}

void TPreviewForm::SetReportStream(QIODevice* stream) {
  FilePreview->SetStream(stream);
}

void TPreviewForm::FormActivate() {
  // showEvent runs on every show, for example after a hide, but the placement, start and zoom
  // happen only on the first.
  if (Activated) return;
  Activated = true;
  RestoreWindowPlacement(this, TIniFile(PreferencesFileName()));
  FilePreview->Start();
  // Modes 1 and 2 are codes, so a real zoom of 1% or 2% cannot be asked for; a mode of 150 shows
  // the page at 150%.
  if (ZoomMode == 1)
    FilePreview->SetZoomFactor(FilePreview->ZoomPageFactor());
  else if (ZoomMode == 2)
    FilePreview->SetZoomFactor(FilePreview->ZoomPageWidthFactor());
  else
    FilePreview->SetZoomFactor(ZoomMode);
  if (FilePreview->PageWidget())
    FilePreview->PageWidget()->setCursor(CursorFromId(TCursorId::crMagnify));
  // A one-page report gets no page buttons.
  const bool several = FilePreview->Pages() >= 2;
  for (QToolButton* b : {FirstPageButton, PrevPageButton, NextPageButton, LastPageButton})
    b->setVisible(several);
  UpdateCaption();
}

void TPreviewForm::UpdateCaption() {
  // The page number shown counts from FirstPage; for example, FirstPage 5 and CurrentPage 6 give
  // "Page 2".
  const int shown = FilePreview->CurrentPage() - FilePreview->FirstPage() + 1;
  setWindowTitle(QStringLiteral("Preview Page %1 of %2 ( %3% )")
                     .arg(shown)
                     .arg(FilePreview->Pages())
                     .arg(std::lround(FilePreview->ZoomFactor())));
}

void TPreviewForm::PageClicked(Qt::MouseButton button) {
  // The left button zooms in, and every other button zooms out.
  if (button == Qt::LeftButton)
    FilePreview->ZoomIn();
  else
    FilePreview->ZoomOut();
}

void TPreviewForm::ScrollBy(int lines) {
  QScrollBar* bar = ScrollBox->verticalScrollBar();
  const int step = bar->singleStep();
  // Going up stops at the minimum. Going down stops one short of the maximum, but never below the
  // minimum: with range 0–500, value 490 and step 20, the value becomes 499.
  if (lines < 0)
    bar->setValue(std::max(bar->minimum(), bar->value() - step));
  else
    bar->setValue(std::min(std::max(bar->maximum() - 1, bar->minimum()), bar->value() + step));
}

void TPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TPreviewForm::keyPressEvent(QKeyEvent* event) {
  // Handled arrow keys do not reach QDialog, so they only scroll and never move focus.
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    ScrollBy(event->key() == Qt::Key_Up ? -1 : 1);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  // Catches keys on the Ok button before it handles them; returning true swallows them.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      ScrollBy(key == Qt::Key_Up ? -1 : 1);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TPreviewForm::done(int result) {
  // The placement is saved only on the first call to done, even if done is called again.
  if (!PlacementSaved) {
    PlacementSaved = true;
    try {
      TIniFile ini(PreferencesFileName());
      SaveWindowPlacement(this, ini);
    } catch (const std::exception&) {
      // A preferences file that cannot be written costs only the placement.
    }
  }
  // The preview is finished before the dialog closes, so the destructor has nothing left to stop.
  if (FilePreview->Running()) FilePreview->Finish();
  QDialog::done(result);
}
