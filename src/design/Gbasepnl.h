#pragma once

#include "document/Layout.h"

#include <QPixmap>
#include <QWidget>
#include <functional>

// Grid and snapping step.
enum TGridSize { gs4x4 = 0, gs8x8 = 1 };

// The design surface on which one label is composed: sized like one label at
// the current zoom, painted white with the label's outline, optional artwork
// and grid; its children are the label objects.
class TGBasePanel : public QWidget {
  Q_OBJECT
public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  explicit TGBasePanel(QWidget* parent = nullptr);
  ~TGBasePanel() override;

  float Scale() const { return FScale; }
  // Zoom: rescales the panel (and its objects) by s / Scale; never reports a change.
  virtual void SetScale(float s);

  TLabelShapeType Shape() const { return FShape; }
  void SetShape(TLabelShapeType shape);
  bool DrawOutline() const { return FDrawOutline; }
  void SetDrawOutline(bool value);
  TGridSize GridSize() const { return FGridSize; }
  void SetGridSize(TGridSize value);
  bool ShowGrid() const { return FShowGrid; }
  void SetShowGrid(bool value);
  bool SnapToGrid() const { return FSnapToGrid; }
  virtual void SetSnapToGrid(bool value);
  bool Pointing() const { return FPointing; }
  void SetPointing(bool value) { FPointing = value; }
  bool Printing() const { return FPrinting; }
  void SetPrinting(bool value) { FPrinting = value; }
  bool PreviewMode() const { return FPreviewMode; }
  void SetPreviewMode(bool value) { FPreviewMode = value; }

  // Background art stretched over the label and clipped to its outline.
  const QPixmap& Picture() const { return FPicture; }
  void SetPicture(const QPixmap& picture);
  const QPixmap& ColorPicture() const { return FColorPicture; }
  void SetColorPicture(const QPixmap& picture);

  TNotifyEvent LabelChangedEvent;
  TNotifyEvent DroppedObjectEvent;

  // Fires LabelChangedEvent unless the panel is rescaling.
  void DoLabelChanged();
  // Clears the selection and frees every label object, last child first.
  virtual void ClearAll();

  // Key handling of the design surface (clipboard keys, Delete); the main
  // window passes it every key it does not handle itself. True when handled.
  virtual bool KeyDown(int key, Qt::KeyboardModifiers modifiers);

  // Paints the label's background into the painter (white, art, outline, grid).
  void Paint(QPainter& painter);

protected:
  void paintEvent(QPaintEvent* event) override;

  float FScale = 1.0f;
  bool Rescaling = false;

private:
  TLabelShapeType FShape = lsRoundRect;
  bool FDrawOutline = true;
  TGridSize FGridSize = gs4x4;
  bool FShowGrid = false;
  bool FSnapToGrid = false;
  bool FPointing = true;
  bool FPrinting = false;
  bool FPreviewMode = false;
  QPixmap FPicture;
  QPixmap FColorPicture;
};
