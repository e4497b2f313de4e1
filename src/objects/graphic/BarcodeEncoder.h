#pragma once

// Barcode symbols from the zint library: the kinds a label offers, the
// encoder's vector output as bars and texts, cached per distinct request.

#include "platform/EnumInfo.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The kinds of barcode a label can hold; stored by name.
enum class TBarcodeKind {
  bkCode128,
  bkCode39,
  bkEAN13,
  bkEAN8,
  bkUPCA,
  bkUPCE,
  bkITF14,
  bkGS1128,
  bkQRCode,
  bkDataMatrix,
  bkPDF417,
  bkAztec,
  bkIntelligentMail
};
template <> struct TEnumInfo<TBarcodeKind> {
  static constexpr std::array Names{
      "bkCode128", "bkCode39", "bkEAN13",      "bkEAN8",   "bkUPCA",  "bkUPCE",           "bkITF14",
      "bkGS1128",  "bkQRCode", "bkDataMatrix", "bkPDF417", "bkAztec", "bkIntelligentMail"};
};
constexpr int BarcodeKindCount = int(TEnumInfo<TBarcodeKind>::Names.size());

// The name a user sees ("Code 128", "QR Code"); empty for a value that is no kind.
QString BarcodeKindName(TBarcodeKind kind);
// Linear kinds take their bar height from the object; the others keep the
// proportions of their standard.
bool IsLinearKind(TBarcodeKind kind);
// The error-correction levels of a kind, the first being the encoder's own
// choice (level 0); empty when the kind has none to choose.
QStringList ErrorCorrectionLevels(TBarcodeKind kind);
// A sample datum the kind encodes.
QString SampleBarcodeData(TBarcodeKind kind);

// What to encode.
struct TBarcodeRequest {
  TBarcodeKind Kind = TBarcodeKind::bkCode128;
  QString Data;
  bool ShowText = true;
  int ErrorCorrection = 0; // 0: the encoder's choice; else a level of ErrorCorrectionLevels
  double BarHeight = 0;    // linear kinds, in modules; 0: the standard height
  bool operator==(const TBarcodeRequest&) const = default;
};

// A line of human-readable text: Pos is on the baseline, Size the font's
// pixel size; Align 0 centres the text on Pos, 1 starts it there, 2 ends it there.
struct TBarcodeText {
  QPointF Pos;
  double Size = 0;
  int Align = 0;
  QString Text;
};

// An encoded symbol in modules (the narrowest bar is 1 wide), quiet zones
// included; or the encoder's reason when the data cannot be encoded.
struct TBarcodeSymbol {
  QString Error;   // empty: encoded
  QString Warning; // encoded, but the encoder has a remark
  double Width = 0, Height = 0;
  double BarHeight = 0; // linear kinds: the height of the bars in modules
  std::vector<QRectF> Bars;
  std::vector<TBarcodeText> Texts;
  bool Ok() const { return Error.isEmpty(); }
  // Height taken by everything but the bars (text, bearer bars); linear kinds.
  double Extra() const { return Height - BarHeight; }
};

// Longest datum handed to the encoder, in UTF-8 bytes; longer data is refused.
constexpr int MaxBarcodeBytes = 8000;

// The symbol for a request: encoded once, then served from a cache.
std::shared_ptr<const TBarcodeSymbol> EncodeBarcode(const TBarcodeRequest& request);
// How many times the encoder itself has run (the cache's misses).
int BarcodeEncodeCount();
