#pragma once

#include "design/Gbasepnl.h"

// The drawing tools of the label design panel.
enum TLPanelState {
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
  psCircleText = 13
};

// The program's design panel: knows the active drawing tool.
class TGTagoraPanel32 : public TGBasePanel {
  Q_OBJECT
public:
  explicit TGTagoraPanel32(QWidget* parent = nullptr);

  TLPanelState PanelState() const { return FPanelState; }
  void SetPanelState(TLPanelState state);

private:
  TLPanelState FPanelState = psPointing;
};
