/*
 * Turns a barcode request into a symbol measured in modules by driving the zint library, and
 * caches the results. The Kinds table maps each TBarcodeKind, by its ordinal, to a display name, a
 * zint symbology and whether the kind is linear; Known guards every index into the table. Encode
 * checks the request, fills a zint_symbol, lets zint build its vector output and copies the
 * rectangles and strings into a TBarcodeSymbol, or returns a symbol that holds only the reason.
 * EncodeBarcode keys each request with Key and calls Encode only on a cache miss.
 */
#include "objects/graphic/BarcodeEncoder.h"

#include <zint.h>

#include <QHash>
#include <cmath>

namespace {
// One row per kind. Linear decides whether zint's height is set from the request and whether
// Extra() can be non-zero.
struct TKindInfo {
  const char* Name;
  int Symbology;
  bool Linear;
};
// By TBarcodeKind.
const TKindInfo Kinds[] = {
    {"Code 128", BARCODE_CODE128, true},
    {"Code 39", BARCODE_CODE39, true},
    {"EAN-13", BARCODE_EANX, true},
    {"EAN-8", BARCODE_EANX, true},
    {"UPC-A", BARCODE_UPCA, true},
    {"UPC-E", BARCODE_UPCE, true},
    {"ITF-14", BARCODE_ITF14, true},
    {"GS1-128", BARCODE_GS1_128, true},
    {"QR Code", BARCODE_QRCODE, false},
    {"Data Matrix", BARCODE_DATAMATRIX, false},
    {"PDF417", BARCODE_PDF417, false},
    {"Aztec", BARCODE_AZTEC, false},
    {"Intelligent Mail", BARCODE_USPS_IMAIL, false},
};
// Keeps the table and the enum's name list the same length, so a kind added to one but not the
// other fails to compile.
static_assert(std::size(Kinds) == size_t(BarcodeKindCount));

// Rejects values cast from out-of-range integers before they index Kinds.
bool Known(TBarcodeKind kind) {
  return Ord(kind) >= 0 && Ord(kind) < BarcodeKindCount;
}

// Grows once for each request that passes Encode's checks; requests that fail those checks return
// earlier and are not counted.
int EncodeCount = 0;

// EAN-13 and EAN-8 are one symbology to zint, told apart by length: each
// kind takes only its own lengths (an add-on after "+" aside).
QString CheckEanLength(TBarcodeKind kind, const QString& data) {
  // Only the part before the first '+' is counted, so "5901234123457+12" is measured as 13 digits.
  const QString main = data.section(QLatin1Char('+'), 0, 0);
  for (QChar c : main)
    if (!c.isDigit() || c.unicode() > '9') return QString(); // zint names the fault
  const bool ean13 = kind == TBarcodeKind::bkEAN13;
  const int n = int(main.size()), full = ean13 ? 13 : 8;
  // Either length of the kind passes: for EAN-13, 12 digits leave the check digit to zint and 13
  // include it.
  if (n == full - 1 || n == full) return QString();
  return ean13 ? QStringLiteral("EAN-13 takes 12 digits, or 13 with the check digit")
               : QStringLiteral("EAN-8 takes 7 digits, or 8 with the check digit");
}

// Returns a symbol with Error set and no bars; Ok() is false for it.
std::shared_ptr<TBarcodeSymbol> Failed(const QString& reason) {
  auto s = std::make_shared<TBarcodeSymbol>();
  s->Error = reason;
  return s;
}

std::shared_ptr<TBarcodeSymbol> Encode(const TBarcodeRequest& r) {
  // The kind is checked first, so every later use of Kinds[Ord(r.Kind)] is in range.
  if (!Known(r.Kind)) return Failed(QStringLiteral("Unknown kind of barcode"));
  const TKindInfo& k = Kinds[Ord(r.Kind)];
  if (r.Data.isEmpty()) return Failed(QStringLiteral("No data to encode"));
  const QByteArray bytes = r.Data.toUtf8();
  // The limit counts UTF-8 bytes, so text beyond ASCII reaches it with fewer characters.
  if (bytes.size() > MaxBarcodeBytes)
    return Failed(QStringLiteral("Too much data (at most %1 characters)").arg(MaxBarcodeBytes));
  int symbology = k.Symbology;
  if (r.Kind == TBarcodeKind::bkEAN13 || r.Kind == TBarcodeKind::bkEAN8) {
    if (const QString fault = CheckEanLength(r.Kind, r.Data); !fault.isEmpty())
      return Failed(fault);
    const int n = int(r.Data.section(QLatin1Char('+'), 0, 0).size());
    // When the check digit is given (13 or 8 digits), the checking variant is chosen so zint
    // verifies that digit; 12 or 7 digits stay on the plain symbology.
    if (n == 13 || n == 8) symbology = BARCODE_EANX_CHK; // the check digit is verified
  }

  ++EncodeCount;
  // The unique_ptr hands the zint_symbol to ZBarcode_Delete on every return below, failures
  // included.
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z) return Failed(QStringLiteral("Out of memory"));
  z->symbology = symbology;
  z->input_mode = UNICODE_MODE;
  z->output_options |= BARCODE_QUIET_ZONES;
  z->show_hrt = r.ShowText ? 1 : 0;
  // Only linear kinds with a positive bar height set zint's height, clamped to 1..2000 modules;
  // other kinds keep zint's own height.
  if (k.Linear && r.BarHeight > 0) z->height = float(std::clamp(r.BarHeight, 1.0, 2000.0));
  const int levels = int(ErrorCorrectionLevels(r.Kind).size());
  // Level 0 and indices past the kind's list leave option_1 untouched, so zint chooses, and kinds
  // with an empty list never set it. For example, PDF417 index 1 ("Level 0") becomes option_1 0,
  // while QR index 2 ("M (15%)") stays 2.
  if (r.ErrorCorrection > 0 && r.ErrorCorrection < levels) {
    // QR Code and Aztec number their levels from 1, PDF417 from 0.
    z->option_1 = r.Kind == TBarcodeKind::bkPDF417 ? r.ErrorCorrection - 1 : r.ErrorCorrection;
  }
  const int status = ZBarcode_Encode_and_Buffer_Vector(
      z.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
  // A status at ZINT_ERROR or above, or no vector output, fails with zint's own text; a lower
  // non-zero status still encodes.
  if (status >= ZINT_ERROR || !z->vector) return Failed(QString::fromUtf8(z->errtxt).trimmed());

  auto s = std::make_shared<TBarcodeSymbol>();
  // A non-zero status below ZINT_ERROR keeps zint's text as a warning beside the encoded bars.
  if (status != 0) s->Warning = QString::fromUtf8(z->errtxt).trimmed();
  // Vector coordinates are two units per module at scale 1.
  const double unit = 2.0 * (z->scale > 0 ? z->scale : 1.0);
  s->Width = z->vector->width / unit;
  s->Height = z->vector->height / unit;
  // Non-linear kinds report their whole height as the bar height, so Extra() is 0 for them.
  s->BarHeight = k.Linear ? z->height : s->Height;
  for (const zint_vector_rect* v = z->vector->rectangles; v; v = v->next)
    s->Bars.emplace_back(v->x / unit, v->y / unit, v->width / unit, v->height / unit);
  for (const zint_vector_string* t = z->vector->strings; t; t = t->next)
    s->Texts.push_back({QPointF(t->x / unit, t->y / unit), t->fsize / unit, t->halign,
                        QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length)});
  return s;
}

QString Key(const TBarcodeRequest& r) {
  // The data goes last, after a fixed number of '|'-ended fields, so a '|' inside the data cannot
  // shift the other fields. BarHeight keeps 10 significant digits, so half-module steps give
  // distinct keys.
  return QStringLiteral("%1|%2|%3|%4|")
             .arg(Ord(r.Kind))
             .arg(r.ShowText)
             .arg(r.ErrorCorrection)
             .arg(r.BarHeight, 0, 'g', 10) +
         r.Data;
}
} // namespace

QString BarcodeKindName(TBarcodeKind kind) {
  return Known(kind) ? QString::fromLatin1(Kinds[Ord(kind)].Name) : QString();
}

bool IsLinearKind(TBarcodeKind kind) {
  return Known(kind) && Kinds[Ord(kind)].Linear;
}

QStringList ErrorCorrectionLevels(TBarcodeKind kind) {
  const QString automatic = QStringLiteral("Automatic");
  switch (kind) {
  case TBarcodeKind::bkQRCode:
    return {automatic, QStringLiteral("L (7%)"), QStringLiteral("M (15%)"),
            QStringLiteral("Q (25%)"), QStringLiteral("H (30%)")};
  case TBarcodeKind::bkAztec:
    return {automatic, QStringLiteral("10%"), QStringLiteral("23%"), QStringLiteral("36%"),
            QStringLiteral("50%")};
  case TBarcodeKind::bkPDF417: {
    QStringList levels{automatic};
    // PDF417 gets "Automatic" plus Level 0 to Level 8, ten entries in all, so list index i stands
    // for level i - 1 in Encode.
    for (int i = 0; i <= 8; ++i)
      levels << QStringLiteral("Level %1").arg(i);
    return levels;
  }
  default:
    // Every other kind has no list, so Encode never sets a level for it.
    return {};
  }
}

QString SampleBarcodeData(TBarcodeKind kind) {
  using enum TBarcodeKind;
  switch (kind) {
  case bkEAN13:
    // The EAN-13 and EAN-8 samples have 12 and 7 digits, the lengths without the check digit that
    // CheckEanLength accepts.
    return QStringLiteral("400638133393");
  case bkEAN8:
    return QStringLiteral("9638507");
  case bkUPCA:
    return QStringLiteral("03600029145");
  case bkUPCE:
    return QStringLiteral("0123456");
  case bkITF14:
    return QStringLiteral("1540014128876");
  case bkGS1128:
    return QStringLiteral("[01]09501101530008");
  case bkIntelligentMail:
    return QStringLiteral("01234567094987654321");
  case bkCode39:
    return QStringLiteral("TAGORA-1");
  case bkQRCode:
  case bkAztec:
  case bkDataMatrix:
  case bkPDF417:
    return QStringLiteral("https://example.org/tagora");
  default:
    // Code 128 falls here and shares Code 39's sample.
    return QStringLiteral("TAGORA-1");
  }
}

std::shared_ptr<const TBarcodeSymbol> EncodeBarcode(const TBarcodeRequest& request) {
  // Many labels print the same datum: each distinct request is encoded once.
  // A bounded cache, emptied when full (a counter run meets each datum once).
  static QHash<QString, std::shared_ptr<const TBarcodeSymbol>> cache;
  constexpr int MaxEntries = 1024;
  const QString key = Key(request);
  // A hit hands back the same shared symbol, and EncodeCount does not grow.
  if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  // Failed encodings are cached too, so the same bad data is refused again without another zint
  // run.
  std::shared_ptr<const TBarcodeSymbol> symbol = Encode(request);
  // Clearing drops only the cache's references; symbols still held by callers stay alive through
  // their shared_ptr.
  if (cache.size() >= MaxEntries) cache.clear();
  cache.insert(key, symbol);
  return symbol;
}

int BarcodeEncodeCount() {
  return EncodeCount;
}
