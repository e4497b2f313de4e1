#pragma once

// The "Rich Text Editor" window of rich text labels: the engine's toolbar and
// editing control on a page panel of the label's size, with zoom buttons.

#include <QDialog>

class QAction;
class QFrame;
class QScrollArea;
class TWPRichEdit;
class TWPToolBar;

class TRichTextLabelEditor : public QDialog {
  Q_OBJECT
public:
  explicit TRichTextLabelEditor(QWidget* parent = nullptr);

  TWPToolBar* WPToolBar1 = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QFrame* WPPanel = nullptr;
  TWPRichEdit* WPRichText1 = nullptr;
  QAction* ZoomInButton = nullptr;
  QAction* ZoomOutButton = nullptr;

  // Zoom up to 100 % and down to 50 % in steps of 10; the page panel follows.
  void ZoomInClick();
  void ZoomOutClick();
  // The page panel's size and the zoom that the zoom buttons scale from.
  void TakeReference();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ResizePanel();

  int RefWidth = 0, RefHeight = 0, RefZoom = 100;
  bool Activated = false;
};
