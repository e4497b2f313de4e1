#pragma once

#include "objects/text/Gpbasel.h"

// The text object of the text tool: a text label whose caption is edited in
// the "Text" dialog, with a "Rotation" submenu.
class TGPLabel : public TGBaseLabel {
  Q_OBJECT
public:
  explicit TGPLabel(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  // The font dialog, then the bounds grow to the text.
  void ChooseFont() override;
  // The text dialog; on OK the caption takes the text and the bounds grow.
  virtual void EditText();
  // Run by the design panel right after the text tool made the object.
  virtual void StartEditing() { EditText(); }

  void BuildObjectMenu() override;

  static constexpr int TextItemTag = 1000;
  QAction* TextItem = nullptr;
};
