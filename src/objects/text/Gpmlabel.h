#pragma once

// The object of the multi-line tool: a multi-line label with a text editor
// and a word-wrap switch in its menu.

#include "objects/text/Gpmbasel.h"

class TGMultiLineLabel : public TGMultiLineBaseLabel {
  Q_OBJECT
public:
  explicit TGMultiLineLabel(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  // The editor dialog; on OK Items takes the edited lines.
  virtual void EditLines();
  void WordWrapClick();

  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;

  QAction* WordWrapItem = nullptr;
};
