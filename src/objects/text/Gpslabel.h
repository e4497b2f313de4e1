#pragma once

// The symbol label: one character of a picture font, always sized to it.

#include "objects/text/Gpbasel.h"

class TGSymbolLabel : public TGBaseLabel {
  Q_OBJECT
public:
  explicit TGSymbolLabel(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  // The text label's menu without font, alignment and text, with
  // "Symbol Selector".
  void BuildObjectMenu() override;
  // The font command for several objects leaves symbols alone.
  void ApplyFont(const QFont&) override {}
  // After the text label's handling, the bounds fit the symbol (on a design
  // panel, not while reading), so the label cannot be resized.
  void CheckBoundsChanged() override;
  // The symbol dialog; on OK font and character are taken.
  virtual void SelectSymbol();
  // Run by the design panel right after the symbol tool made the object.
  virtual void StartEditing() { SelectSymbol(); }

  void FitToSymbol();

private:
  bool Fitting = false;
};
