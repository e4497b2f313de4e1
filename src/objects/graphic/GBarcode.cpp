/*
 * Implements the barcode label object: it keeps the barcode's settings, builds a TBarcodeRequest
 * from them and draws the symbol that EncodeBarcode returns, on screen and in print. Every setter
 * goes through Changed, which refits the object to its module width, repaints and reports the
 * change, except while the object is loading. The data comes from FData or from a linked counter
 * label on the same panel. That link is written to streams as a relative offset plus a rank, and
 * it is resolved in OnLoaded once all records exist. The properties dialog edits a copy held in
 * its preview, and CopyFrom brings accepted changes back.
 */
#include "objects/graphic/GBarcode.h"

#include "design/MergeFields.h"
#include "design/PenBrush.h"
#include "document/Filer.h"
#include "document/Published.h"
#include "objects/graphic/BarcodeProperties.h"
#include "objects/text/Gpclabel.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr int MinModuleWidth = 1, MaxModuleWidth = 500; // thousandths of an inch
// This is the largest side ClampSide lets FitToContent set.
constexpr int MaxSide = 32767;                          // pixels

// The label objects beside object, in child (stream) order.
QList<TGGraphicControl*> Siblings(const QWidget* object) {
  // The list includes object itself; an object with no parent gives an empty list.
  QList<TGGraphicControl*> list;
  if (const QWidget* parent = object->parentWidget())
    for (QObject* child : parent->children())
      if (auto* o = qobject_cast<TGGraphicControl*>(child)) list.append(o);
  return list;
}

QList<TGCounterLabel*> SiblingCounters(const QWidget* object) {
  QList<TGCounterLabel*> list;
  for (TGGraphicControl* o : Siblings(object))
    if (auto* c = qobject_cast<TGCounterLabel*>(o)) list.append(c);
  return list;
}

int ClampSide(double v) {
  // The small epsilon keeps float noise from adding a pixel: 100.0000004 becomes 100, while 100.2
  // becomes 101. Results are kept within 1..32767.
  return int(std::clamp(std::ceil(v - 1e-6), 1.0, double(MaxSide)));
}
} // namespace

TGBarcode::TGBarcode(QObject* owner) : TGGraphicControl(owner) {
  // Starts with the sample datum of the initial kind, so a new barcode has data that encodes.
  FData = SampleBarcodeData(FKind);
  resize(150, 60);
}

const TPublishedClass& TGBarcode::StaticClass() {
  using T = TGBarcode;
  static const TPublishedClass C =
      TClassBuilder<T>("TGBarcode", &TGGraphicControl::StaticClass())
          .Enum("Kind", &T::Kind, &T::SetKind)
          .Text("Data", &T::Data, &T::SetData)
          .Boolean("ShowText", &T::ShowText, &T::SetShowText)
          .Default(1)
          .Integer("ErrorCorrection", &T::ErrorCorrection, &T::SetErrorCorrection)
          .Default(0)
          .Integer("ModuleWidth", &T::ModuleWidth, &T::SetModuleWidth)
          .Default(15)
          .Boolean("Stretch", &T::Stretch, &T::SetStretch)
          .Default(0)
          .Color("BarColor", &T::BarColor, &T::SetBarColor)
          .Default(0)
          .Boolean("Transparent", &T::Transparent, &T::SetTransparent)
          .Default(1)
          .Color("BackColor", &T::BackColor, &T::SetBackColor)
          .Default(0xFFFFFF)
          // The counter link: a list of the counter's offset among this
          // stream's records (0: not among them) and its rank among the
          // panel's counters.
          .Extra(
              "Counter", [](T& t) { return t.HasCounterLink(); },
              [](T& t, TWriter& w) {
                // The list holds two integers: the offset first, then the rank.
                w.WriteListBegin();
                t.WriteCounterOffset(w);
                t.WritePanelCounter(w);
                w.WriteListEnd();
              },
              [](T& t, TReader& r) {
                r.ReadListBegin();
                t.PendingOffset = r.ReadInteger();
                t.PendingPanelRank = r.ReadInteger();
                // Values after the two integers are skipped, so a longer list still reads.
                while (!r.EndOfList())
                  r.SkipValue();
                r.ReadListEnd();
              })
          // Once every record of the stream is in place, the link is resolved.
          .OnLoaded([](T& t) {
            // While loading, Changed returns early, so no setter refitted the object. This update
            // after EndLoading is the first repaint, and it does not refit.
            t.ResolveCounterLink();
            t.EndLoading();
            t.update();
          })
          .Build();
  return C;
}

void TGBarcode::Changed() {
  // Property setters called while a stream is read land here, so reading neither refits nor
  // reports changes.
  if (Loading()) return;
  FitToContent();
  update();
  NotifyChanged();
}

void TGBarcode::SetKind(TBarcodeKind value) {
  // Each setter returns on an equal value, so setting a property to its current value costs no
  // refit, repaint or change notice.
  if (value == FKind) return;
  FKind = value;
  Changed();
}

void TGBarcode::SetData(const QString& value) {
  if (value == FData) return;
  FData = value;
  Changed();
}

void TGBarcode::SetShowText(bool value) {
  if (value == FShowText) return;
  FShowText = value;
  Changed();
}

void TGBarcode::SetErrorCorrection(int value) {
  if (value == FErrorCorrection) return;
  FErrorCorrection = value;
  Changed();
}

void TGBarcode::SetModuleWidth(int value) {
  if (value == FModuleWidth) return;
  FModuleWidth = value;
  Changed();
}

void TGBarcode::SetStretch(bool value) {
  if (value == FStretch) return;
  FStretch = value;
  Changed();
}

void TGBarcode::SetBarColor(qint32 value) {
  if (value == FBarColor) return;
  FBarColor = value;
  Changed();
}

void TGBarcode::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

void TGBarcode::SetBackColor(qint32 value) {
  if (value == FBackColor) return;
  FBackColor = value;
  Changed();
}

TGCounterLabel* TGBarcode::Counter() const {
  // A counter that was deleted (or waits for deletion) no longer counts.
  return FCounter && FCounter->Panel() ? FCounter.data() : nullptr;
}

void TGBarcode::SetCounter(TGCounterLabel* counter) {
  // The raw pointer is compared, so relinking the same counter does nothing.
  if (counter == FCounter.data()) return;
  FCounter = counter;
  Changed();
}

QString TGBarcode::EffectiveData() const {
  // The one place the data is formed: merge fields are filled in here.
  if (const TGCounterLabel* c = Counter())
    return MergeText(c->TextBefore()) +
           TGCounterLabel::FormatNumber(c->CurrentNumber(), c->LeadingZeros()) +
           MergeText(c->TextAfter());
  return MergeText(FData);
}

TBarcodeRequest TGBarcode::Request() const {
  // BarHeight stays 0, the standard height; Symbol adds the fitted height for linear kinds.
  TBarcodeRequest r;
  r.Kind = FKind;
  r.Data = EffectiveData();
  r.ShowText = FShowText;
  r.ErrorCorrection = FErrorCorrection;
  return r;
}

double TGBarcode::ModulePixels() const {
  const int mils = std::clamp(FModuleWidth, MinModuleWidth, MaxModuleWidth);
  // Example: 15 mils at 96 pixels per inch and scale 1 give 0.015 × 96 = 1.44 pixels per module.
  // Values outside 1..500 are clamped first.
  return mils / 1000.0 * ScreenPixelsPerInch() * double(Scale());
}

std::shared_ptr<const TBarcodeSymbol> TGBarcode::Symbol() const {
  TBarcodeRequest r = Request();
  auto base = EncodeBarcode(r);
  // Failed symbols and non-linear kinds are used as encoded at the standard size.
  if (!base->Ok() || !IsLinearKind(FKind)) return base;
  // Linear kinds: bars as tall as the object leaves room for, in half modules.
  const double s = FStretch ? width() / base->Width : ModulePixels();
  // Example: a 60-pixel-high object at 1.44 pixels per module has room for 41.67 modules; with an
  // Extra of 10, 31.67 remain, and this becomes 31.5 after rounding to half modules. The result is
  // never below 1.
  const double bars = std::max(1.0, height() / s - base->Extra());
  r.BarHeight = std::round(std::min(bars, 2000.0) * 2) / 2;
  // LastRequest and LastSymbol keep the previous answer, so repeated paints at one size return at
  // once and keep that symbol alive even after the shared cache is cleared.
  if (r == LastRequest && LastSymbol) return LastSymbol;
  LastRequest = r;
  LastSymbol = EncodeBarcode(r);
  return LastSymbol;
}

void TGBarcode::FitToContent() {
  // Stretched barcodes keep the size the user gives them. Nested calls and loading do not refit
  // either.
  if (FStretch || FFitting || Loading()) return;
  const auto base = EncodeBarcode(Request());
  if (!base->Ok()) return;
  const double m = ModulePixels();
  const int w = ClampSide(base->Width * m);
  // Linear kinds keep their height, since their bar height follows it; other kinds take both sides
  // from their module count.
  const int h = IsLinearKind(FKind) ? height() : ClampSide(base->Height * m);
  if (w == width() && h == height()) return;
  // FFitting makes any nested FitToContent, reached while the bounds are set, return at once.
  FFitting = true;
  SetDerivedBounds(x(), y(), w, h);
  FFitting = false;
}

void TGBarcode::DrawTo(QPainter& p) {
  const int W = width(), H = height();
  p.save();
  // A transparent barcode paints no background, so only the bars and text cover what lies beneath.
  if (!FTransparent) p.fillRect(QRect(0, 0, W, H), ColorFromValue(FBackColor));
  const auto symbol = Symbol();
  if (!symbol->Ok() || symbol->Width <= 0 || symbol->Height <= 0) {
    // A marked box that cannot scan; PrintTo prints nothing at all.
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, W - 1, H - 1));
    p.drawLine(0, 0, W - 1, H - 1);
    p.drawLine(0, H - 1, W - 1, 0);
    p.restore();
    return;
  }
  // s scales x and sy scales y, both in pixels per module; ox and oy offset a centred symbol.
  double s = ModulePixels(), sy = s, ox = 0, oy = 0;
  if (IsLinearKind(FKind)) {
    if (FStretch) s = W / symbol->Width;
    // Linear kinds fill the object's height. The bar height was chosen to fit it, so sy stays
    // close to s, and the half-module rounding is taken up here.
    sy = H > 0 ? H / symbol->Height : s;
  } else if (FStretch) {
    // Other kinds keep square modules: they fit the smaller ratio and are centred in the space
    // left. Without Stretch they sit at the top left at ModulePixels.
    s = sy = std::min(W / symbol->Width, H / symbol->Height);
    ox = (W - symbol->Width * s) / 2;
    oy = (H - symbol->Height * s) / 2;
  }
  const QColor color = ColorFromValue(FBarColor);
  // Antialiasing is off so that bar edges are not blended.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  QList<QRectF> bars;
  bars.reserve(qsizetype(symbol->Bars.size()));
  for (const QRectF& b : symbol->Bars)
    bars.append(QRectF(ox + b.x() * s, oy + b.y() * sy, b.width() * s, b.height() * sy));
  // All bars are drawn in one drawRects call.
  p.drawRects(bars.constData(), int(bars.size()));

  if (!symbol->Texts.empty()) {
    // The text as text, in a font measured at 100 pixels and scaled to size.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(100);
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(color);
    const QTransform base = p.transform();
    for (const TBarcodeText& t : symbol->Texts) {
      // k takes the 100-pixel font to the text's size, using the x scale only, so the text is not
      // squashed by sy. Example: Size 8 modules at 1.44 pixels each is 11.52 pixels, so k =
      // 0.1152.
      const double k = t.Size * s / 100;
      if (k <= 0) continue;
      const double w = fm.horizontalAdvance(t.Text);
      // The offset is in unscaled font pixels, because the transform scales it afterwards. Align 0
      // centres the text on Pos, 1 starts it there and 2 ends it there.
      const double dx = t.Align == 1 ? 0 : t.Align == 2 ? -w : -w / 2;
      QTransform m;
      m.translate(ox + t.Pos.x() * s, oy + t.Pos.y() * sy);
      m.scale(k, k);
      // m is applied first and the painter's own transform after it, so the text lands inside
      // whatever mapping the caller set.
      p.setTransform(m * base);
      p.drawText(QPointF(dx, 0), t.Text);
    }
    p.setTransform(base);
  }
  p.restore();
}

void TGBarcode::Paint(QPainter& p) {
  // Screen painting and printing share DrawTo.
  DrawTo(p);
}

void TGBarcode::PrintTo(TBaseReport& report, double x, double y) {
  if (!Symbol()->Ok()) return; // never a wrong code on paper
  const double P = ScreenPixelsPerInch();
  // Position and size are divided by the screen's pixels per inch and offset by x and y; the
  // widget's pixel rectangle is stretched onto that area.
  report.StretchDraw(x + Left() / P, y + Top() / P, x + (Left() + Width()) / P,
                     y + (Top() + Height()) / P, QRectF(0, 0, width(), height()),
                     [this](QPainter& p) { DrawTo(p); });
}

void TGBarcode::CheckBoundsChanged() {
  TGGraphicControl::CheckBoundsChanged();
  // After the base class handles the new bounds, a barcode that is not stretched snaps back to the
  // size its modules need; for linear kinds only the width snaps.
  if (!Loading()) FitToContent();
}

void TGBarcode::CopyFrom(const TGBarcode& source) {
  const bool stretch = FStretch;
  FStretch = true; // no refits on the way: the size comes last
  SetKind(source.FKind);
  SetData(source.FData);
  SetShowText(source.FShowText);
  SetErrorCorrection(source.FErrorCorrection);
  SetModuleWidth(source.FModuleWidth);
  SetBarColor(source.FBarColor);
  SetTransparent(source.FTransparent);
  SetBackColor(source.FBackColor);
  // The counter is copied without Changed; the FitToContent at the end covers it.
  FCounter = source.FCounter;
  FStretch = stretch;
  // With this object's own flag restored first, Changed, and with it a refit, runs only when the
  // source's Stretch differs.
  SetStretch(source.FStretch);
  // The source's size is taken, then FitToContent corrects it for a barcode that is not stretched.
  SetBounds(x(), y(), source.width(), source.height());
  FitToContent();
  update();
}

bool TGBarcode::HasCounterLink() const {
  return Counter() != nullptr;
}

bool TGBarcode::CounterInStream(const TWriter& w) const {
  // Both the barcode and its counter must be among the records being written; Counter() is null
  // for an unlinked barcode.
  return w.Records.contains(const_cast<TGBarcode*>(this)) && w.Records.contains(Counter());
}

void TGBarcode::WriteCounterOffset(TWriter& w) const {
  if (!CounterInStream(w)) {
    w.WriteInteger(0);
    return;
  }
  // Example: a barcode at record 5 with its counter at record 2 writes -3. Offset 0 is free to
  // mean "not in this stream" because the counter is never the barcode itself.
  w.WriteInteger(qint32(w.Records.indexOf(Counter()) - w.Records.indexOf(this)));
}

void TGBarcode::WritePanelCounter(TWriter& w) const {
  // Writes -1 when no counter is linked or the counter is not among the panel's counters.
  w.WriteInteger(qint32(SiblingCounters(this).indexOf(Counter())));
}

void TGBarcode::ResolveCounterLink() {
  // The records of one stream stand last among the panel's objects, in
  // stream order: the offset counts from this barcode's own place.
  TGCounterLabel* counter = nullptr;
  if (PendingOffset != 0) {
    const QList<TGGraphicControl*> objects = Siblings(this);
    // Example: a barcode at sibling 12 with offset -3 looks at sibling 9, which must be a
    // TGCounterLabel.
    const qint64 at = objects.indexOf(this) + qint64(PendingOffset);
    if (objects.contains(this) && at >= 0 && at < objects.size())
      counter = qobject_cast<TGCounterLabel*>(objects.at(at));
  }
  // The rank is used only when no offset was written, as for a barcode streamed without its
  // counter; a nonzero offset that misses gives no link.
  if (!counter && PendingOffset == 0 && PendingPanelRank >= 0) {
    const QList<TGCounterLabel*> counters = SiblingCounters(this);
    if (PendingPanelRank < counters.size()) counter = counters.at(PendingPanelRank);
  }
  // The link is set directly, with no Changed; OnLoaded repaints afterwards.
  FCounter = counter;
  // The pending values are reset, so a later load with no Counter entry resolves to no counter.
  PendingOffset = 0;
  PendingPanelRank = -1;
}

void TGBarcode::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  TransparentItem = m->addAction(QStringLiteral("Transparent"));
  TransparentItem->setCheckable(true);
  // The toggle goes through SetTransparent, so the repaint and change notice follow.
  connect(TransparentItem, &QAction::triggered, this, [this] { SetTransparent(!FTransparent); });
  connect(m->addAction(QStringLiteral("Barcode Properties")), &QAction::triggered, this,
          &TGBarcode::PropertiesClick);
  // The check mark is refreshed each time the menu opens, since the dialog or CopyFrom can change
  // the transparency.
  connect(m, &QMenu::aboutToShow, this, &TGBarcode::UpdateObjectMenu);
}

void TGBarcode::UpdateObjectMenu() {
  if (TransparentItem) TransparentItem->setChecked(FTransparent);
}

void TGBarcode::PropertiesClick() {
  TBarcodeProperties dialog(MainForm());
  // SetCounters runs before the copy, so LoadFromPreview can find the copied counter in the
  // dialog's list.
  dialog.SetCounters(SiblingCounters(this));
  // The scale is set before CopyFrom, so the preview's refit uses the same pixels per module as
  // this object.
  dialog.Preview->SetScale(Scale());
  dialog.Preview->CopyFrom(*this);
  dialog.LoadFromPreview();
  // A cancelled dialog leaves this object untouched; only the preview was edited.
  if (ExecuteDialog(dialog) != QDialog::Accepted) return;
  CopyFrom(*dialog.Preview);
  update();
  // The change is reported explicitly, since CopyFrom's setters may have found nothing different.
  NotifyChanged();
}
