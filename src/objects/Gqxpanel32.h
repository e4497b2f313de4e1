#pragma once

// The label design panel: the drawing tools and the object classes they create.

#include "design/Gbasepnl.h"

// The drawing tools of the label design panel.
enum class TLPanelState {
  psPointing = 0,
  psLabel = 1,
  psSymbolLabel = 2,
  psCounterLabel = 3,
  psMultiLineLabel = 4,
  psRectangle = 5,
  psEllipse = 6,
  psRoundRectangle = 7,
  psLine = 8,
  psImage = 9,
  psSuperShape = 10,
  psRichLabel = 11,
  psSuperText = 12,
  psCircleText = 13,
  psBarcode = 14
};

// The program's design panel: knows the program's object classes, registers
// them with the component stream and creates the object of the active tool.
// It lives above the object classes it creates, next to them.
class TGTagoraPanel32 : public TGBasePanel {
  Q_OBJECT
public:
  explicit TGTagoraPanel32(QWidget* parent = nullptr);

  // The classes a label file or the clipboard file can hold, in registration
  // order (those that exist so far).
  static void RegisterObjectClasses();

  TLPanelState PanelState() const { return FPanelState; }
  void SetPanelState(TLPanelState state);

  // Makes the object of the active tool in rect (panel pixels).
  void CreateObject(const QRect& rect) override;
  // True when an object with a complex surface (gradient, texture) stands on
  // the panel.
  bool HasSurfaceObjects() const;

private:
  TLPanelState FPanelState = TLPanelState::psPointing;
};
