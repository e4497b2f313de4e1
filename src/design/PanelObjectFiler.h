#pragma once

#include "design/Gbasepnl.h"

// The label filer serving the design panels' private clipboard file and the
// objects' "Clone" command. A clipboard file that cannot be read pastes what
// was read before the fault; one that cannot be written is reported, and the
// cut that needed it deletes nothing.
class TGPanelObjectFiler : public TGObjectFiler {
public:
  bool WriteObjects(const QList<TGGraphicControl*>& objects, const QString& fileName) override;
  void ReadPasted(QObject* owner, TGBasePanel& panel, const QString& fileName) override;
  void CloneObject(TGGraphicControl& object, QObject* owner, TGBasePanel& panel) override;

  // The one instance the program installs with TGBasePanel::SetObjectFiler.
  static TGPanelObjectFiler& Instance();
};
