#pragma once

// Barcode: a linear or two-dimensional barcode of a chosen kind, encoded by
// the zint library, that may take its data from a counter on the same label.

#include "design/GGraphc.h"
#include "objects/graphic/BarcodeEncoder.h"

#include <QPointer>
#include <QString>
#include <memory>

class TGCounterLabel;
class TReader;
class TWriter;

// A barcode on a label. It sizes to its content at the chosen module width
// (linear kinds take their height from the object) or stretches to the
// object. Bars and modules print as filled rectangles and the human-readable
// text as text. Data that the kind cannot encode draws a marked empty box on
// screen and nothing on paper.
class TGBarcode : public TGGraphicControl {
  Q_OBJECT
public:
  explicit TGBarcode(QObject* owner = nullptr);
  static const TPublishedClass& StaticClass();

  TBarcodeKind Kind() const { return FKind; }
  void SetKind(TBarcodeKind value);
  // The data as typed; a linked counter stands in for it.
  QString Data() const { return FData; }
  void SetData(const QString& value);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool value);
  // 0: the encoder's choice; else an entry of ErrorCorrectionLevels(Kind).
  int ErrorCorrection() const { return FErrorCorrection; }
  void SetErrorCorrection(int value);
  // Width of the narrowest bar or module in thousandths of an inch.
  int ModuleWidth() const { return FModuleWidth; }
  void SetModuleWidth(int value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool value);
  qint32 BarColor() const { return FBarColor; }
  void SetBarColor(qint32 value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  qint32 BackColor() const { return FBackColor; }
  void SetBackColor(qint32 value);

  // The counter whose text the barcode encodes, or nothing.
  TGCounterLabel* Counter() const;
  void SetCounter(TGCounterLabel* counter);

  // What the barcode encodes now: the linked counter's text or the data.
  // Every path that encodes (screen, print, dialog) takes it from here.
  QString EffectiveData() const;
  // The symbol for the current data at the current size, or the encoder's reason.
  std::shared_ptr<const TBarcodeSymbol> Symbol() const;
  // Width of a module in the object's pixels at the current zoom.
  double ModulePixels() const;
  // Sizes the object to its content (unless stretched).
  void FitToContent();

  void DrawTo(QPainter& painter);
  void Paint(QPainter& painter) override;
  void PrintTo(TBaseReport& report, double x, double y) override;
  void CheckBoundsChanged() override;
  // Takes over another barcode's settings, link and size.
  void CopyFrom(const TGBarcode& source);

  void BuildObjectMenu() override;
  void UpdateObjectMenu() override;
  QAction* TransparentItem = nullptr;
  // The "Barcode Properties" dialog; on OK the object takes the preview.
  void PropertiesClick();
  // Run by the design panel right after the barcode tool made the object.
  void EditProperties() { PropertiesClick(); }

private:
  void Changed();
  // The stream stores the counter link as a place: an offset among the
  // records of the same stream, or the counter's rank among the panel's
  // counters when the stream does not hold it (a clone, a copied barcode).
  bool HasCounterLink() const;
  void WriteCounterOffset(TWriter& writer) const;
  void WritePanelCounter(TWriter& writer) const;
  bool CounterInStream(const TWriter& writer) const;
  void ResolveCounterLink();
  TBarcodeRequest Request() const;

  TBarcodeKind FKind = TBarcodeKind::bkCode128;
  QString FData;
  bool FShowText = true;
  int FErrorCorrection = 0;
  int FModuleWidth = 15;
  bool FStretch = false;
  qint32 FBarColor = 0;
  bool FTransparent = true;
  qint32 FBackColor = 0xFFFFFF;
  QPointer<TGCounterLabel> FCounter;
  int PendingOffset = 0;     // read: the counter's offset in the stream, 0 none
  int PendingPanelRank = -1; // read: the counter's rank on the panel, -1 none
  bool FFitting = false;
  mutable TBarcodeRequest LastRequest;
  mutable std::shared_ptr<const TBarcodeSymbol> LastSymbol;
};
