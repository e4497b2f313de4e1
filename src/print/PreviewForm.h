#pragma once

// The preview window: shows a recorded report one page at a time in a scroll
// box, with zoom and page navigation. It only shows; it does not print.

#include <QDialog>

class QIODevice;
class QScrollArea;
class QToolButton;
class QPushButton;
class TFilePreview;

class TPreviewForm : public QDialog {
  Q_OBJECT
public:
  explicit TPreviewForm(QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // The report file (not owned), as written by a report filer.
  void SetReportStream(QIODevice* stream);
  // 1: whole page, 2: page width, any other value: that zoom in percent.
  int ZoomMode = 1;

  // First activation: placement, starting the preview, applying the zoom
  // mode, hiding the page buttons of a one-page report. Later calls do nothing.
  void FormActivate();
  void UpdateCaption();

  QScrollArea* ScrollBox = nullptr;
  TFilePreview* FilePreview = nullptr;
  QPushButton* OkButton = nullptr;
  QToolButton *ZoomInButton = nullptr, *ZoomOutButton = nullptr, *ZoomPageWidthButton = nullptr,
              *ZoomPageButton = nullptr, *Zoom100Button = nullptr;
  QToolButton *FirstPageButton = nullptr, *PrevPageButton = nullptr, *NextPageButton = nullptr,
              *LastPageButton = nullptr;
  QPushButton* HelpButton = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

private:
  void PageClicked(Qt::MouseButton button);
  void ScrollBy(int lines);
  bool Activated = false;
  bool PlacementSaved = false;
};
