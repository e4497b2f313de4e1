/*
 * Switches the design panel's drawing tool, keeping the pointing flag and the cursor in step with
 * it.
 */
#include "design/Gqxpanel32.h"

#include "platform/Cursors.h"

TGTagoraPanel32::TGTagoraPanel32(QWidget* parent) : TGBasePanel(parent) {}

void TGTagoraPanel32::SetPanelState(TLPanelState state) {
  if (state == FPanelState) return;
  FPanelState = state;
  SetPointing(state == psPointing);
  if (state == psPointing)
    SetDefaultCursor();
  else
    SetScreenCursor(QCursor(Qt::CrossCursor));
}
