/*
 * Implements the panel clipboard's filer interface by handing each call to a fresh
 * TGLabelObjectFiler. A write failure is shown to the user and returned as false; read and clone
 * failures end quietly, keeping whatever was created before the fault.
 */
#include "design/PanelObjectFiler.h"

#include "document/LabelObjectFiler.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

bool TGPanelObjectFiler::WriteObjects(const QList<TGGraphicControl*>& objects,
                                      const QString& fileName) {
  // The label filer takes a QObject list, so the objects are copied into one in the same order.
  QObjectList list;
  for (TGGraphicControl* o : objects)
    list.append(o);
  try {
    TGLabelObjectFiler().WriteSelection(list, fileName);
    return true;
  } catch (const EQXError& e) {
    ShowInformation(QStringLiteral("Unable to write the clipboard file.\r") + e.Text());
    return false;
  }
}

void TGPanelObjectFiler::ReadPasted(QObject* owner, TGBasePanel& panel, const QString& fileName) {
  try {
    TGLabelObjectFiler().ReadPasted(owner, &panel, fileName);
  } catch (const std::exception&) {
    // As with label files: what was read before the fault stays.
  }
}

void TGPanelObjectFiler::CloneObject(TGGraphicControl& object, QObject* owner, TGBasePanel& panel) {
  try {
    TGLabelObjectFiler().CloneObject(&object, owner, &panel);
  } catch (const std::exception&) {
    // An object that cannot be copied is simply not duplicated.
  }
}

// A function-local static: built on first use and the same object on every call.
TGPanelObjectFiler& TGPanelObjectFiler::Instance() {
  static TGPanelObjectFiler filer;
  return filer;
}
