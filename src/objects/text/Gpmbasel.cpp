/*
 * Multi-line label that draws the Items lines in FFont at the current zoom, each line clipped to
 * its own row. With WordWrap on, the FWrappedLines cache holds Items broken to the object's width.
 * WrapLines rebuilds that cache after loading, after font and bounds changes, and when FitToLines
 * runs. DrawnLines decides what is drawn: merged rows are wrapped afresh on every call, otherwise
 * the cache or the plain drawing items are used, with a "<blank>" placeholder when nothing is
 * visible. Paint and PrintTo both draw through DrawLines in the object's own pixel coordinates.
 */
#include "objects/text/Gpmbasel.h"

#include "design/MergeFields.h"
#include "design/PenBrush.h"
#include "document/Published.h"
#include "objects/text/SymbolFonts.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

// The default size is 190 by 33 pixels.
TGMultiLineBaseLabel::TGMultiLineBaseLabel(QObject* owner) : TGGraphicControl(owner) {
  resize(190, 33);
}

TGMultiLineBaseLabel::~TGMultiLineBaseLabel() = default;

const TPublishedClass& TGMultiLineBaseLabel::StaticClass() {
  using T = TGMultiLineBaseLabel;
  static const TPublishedClass C =
      TClassBuilder<T>("TGMultiLineBaseLabel", &TGGraphicControl::StaticClass())
          .Strings("Items", &T::Items, &T::SetItems)
          .Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize)
          .Enum("Alignment", &T::Alignment, &T::SetAlignment)
          .Default(TAlignment::taLeftJustify)
          .Object("Font", TGFont::StaticClass(), [](T& t) { return t.FontObject(); })
          .StoredIf([](T& t) { return !t.ParentFont(); })
          .Boolean("WordWrap", &T::WordWrap, &T::SetWordWrap)
          .Default(false)
          // The font is changed in place while reading: wrap afresh.
          .OnLoaded([](T& t) {
            // EndLoading runs before the rewrap, so the cache is built from the loaded font and
            // width.
            t.EndLoading();
            t.WrapLines();
          })
          .Build();
  return C;
}

void TGMultiLineBaseLabel::SetItems(const QStringList& value) {
  // This does not rewrap, so a caller that sets Items with WordWrap on must call WrapLines
  // afterwards.
  FItems = value;
  update();
}

void TGMultiLineBaseLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  update();
}

void TGMultiLineBaseLabel::SetFont(const TGFont& value) {
  // Any call clears FParentFont, even with an equal font, so the font is stored from then on.
  FParentFont = false;
  if (value == FFont) return;
  FFont = value;
  update();
}

void TGMultiLineBaseLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  // Turning wrap off leaves the old cache in place; DrawnLines and FitToLines ignore it while wrap
  // is off.
  if (FWordWrap) WrapLines();
  update();
  if (!Loading()) NotifyChanged();
}

QFont TGMultiLineBaseLabel::CanvasFont() const {
  return SymbolDrawingFont(FFont.QtFont(FFont.PixelSizeAt(Scale())));
}

QStringList TGMultiLineBaseLabel::DrawingItems() const {
  QStringList lines;
  lines.reserve(FItems.size());
  for (const QString& item : MergeLines(FItems))
    lines << SymbolDrawingText(FFont.Name, item);
  return lines;
}

int TGMultiLineBaseLabel::LineHeight() const {
  return TextMetricsOf(CanvasFont()).CellHeight;
}

QStringList TGMultiLineBaseLabel::WrapText(const QString& text, const QFontMetrics& fm, int width) {
  QStringList lines;
  // A width equal to the limit still counts as fitting.
  auto fits = [&](QStringView s) { return fm.horizontalAdvance(s.toString()) <= width; };
  // The longest start of word that fits (at least one character), found by
  // doubling and halving, so that a long word costs a few short measures per
  // piece and is never measured whole.
  auto fittingPrefix = [&](QStringView word) {
    // Length 1 is taken as fitting without being measured, so every piece keeps at least one
    // character even when that character is wider than the width. A bad value of -1 means no
    // failing length has been found yet.
    qsizetype good = 1, bad = -1;
    // Example with a ten-character word where eight characters do not fit: lengths 2, 4 and 8 are
    // measured, 8 fails, then 6 fits and 7 fails, giving 6. The bound of twice the size makes the
    // last try equal the full length.
    for (qsizetype n = 2; n < 2 * word.size(); n *= 2) {
      const qsizetype m = qMin(n, word.size());
      if (!fits(word.left(m))) {
        bad = m;
        break;
      }
      good = m;
      if (m == word.size()) break;
    }
    // No failing length means the whole word fits.
    if (bad < 0) return good;
    while (bad - good > 1) {
      const qsizetype mid = (good + bad) / 2;
      (fits(word.left(mid)) ? good : bad) = mid;
    }
    // A surrogate pair stays whole.
    if (good < word.size() && word.at(good - 1).isHighSurrogate()) ++good;
    return good;
  };

  QString line;
  bool lineStarted = false;
  // Splitting on single blanks turns a run of blanks into empty words, which are joined back, so
  // blanks inside a line are kept.
  const QStringList words = text.split(QLatin1Char(' '));
  for (const QString& w : words) {
    if (lineStarted) {
      const QString candidate = line + QLatin1Char(' ') + w;
      if (fits(candidate)) {
        line = candidate;
        continue;
      }
      lines << line;
      lineStarted = false;
      line.clear();
      if (w.isEmpty()) continue; // the blank at the break is dropped
    }
    QStringView rest(w);
    for (;;) {
      // An empty word yields n = 0, which ends the loop, so it starts the line as an empty string.
      const qsizetype n = rest.isEmpty() ? 0 : fittingPrefix(rest);
      // The last piece that fits whole becomes the start of a line and can still take the
      // following words. For example, with four characters per line, "abcdefghij" gives "abcd",
      // "efgh" and a line starting "ij".
      if (n >= rest.size()) break;
      lines << rest.left(n).toString();
      rest = rest.mid(n);
    }
    line = rest.toString();
    lineStarted = true;
  }
  // lineStarted is false only after a blank was dropped at a break, so no empty trailing line is
  // added. An empty text still yields one empty line.
  if (lineStarted || lines.isEmpty()) lines << line;
  return lines;
}

// Each item is wrapped separately, so item boundaries stay line breaks. Measuring uses the zoomed
// canvas font against the current pixel width.
void TGMultiLineBaseLabel::WrapLines() {
  if (!FWordWrap) return;
  FWrappedLines.clear();
  const QFontMetrics fm(CanvasFont());
  for (const QString& item : DrawingItems())
    FWrappedLines << WrapText(item, fm, width());
  update();
}

QStringList TGMultiLineBaseLabel::DrawnLines() const {
  // Merged lines are wrapped for their row; a text whose fields all came out
  // empty prints nothing rather than the placeholder.
  const bool merged = MergeActive() && std::any_of(FItems.cbegin(), FItems.cend(), HasMergeFields);
  QStringList L;
  // The cache holds unmerged text, so merged rows are wrapped afresh for each draw.
  if (merged && FWordWrap) {
    const QFontMetrics fm(CanvasFont());
    for (const QString& item : DrawingItems())
      L << WrapText(item, fm, width());
  } else {
    L = FWordWrap && !merged ? FWrappedLines : DrawingItems();
  }
  if (merged) return L;
  if (L.isEmpty()) L << QStringLiteral("<blank>");
  // Example: a single line "   " becomes "   " followed by "<blank>". Two blank lines get no
  // placeholder.
  if (L.size() == 1 && L.first().trimmed().isEmpty()) L << QStringLiteral("<blank>");
  return L;
}

void TGMultiLineBaseLabel::DrawLines(QPainter& p) {
  const QStringList L = DrawnLines();
  p.save();
  const QFont font = CanvasFont();
  p.setFont(font);
  p.setBrush(Qt::NoBrush);
  p.setPen(ColorFromValue(FFont.Color));
  const QFontMetrics fm(font);
  // The minimum of 1 keeps rows from stacking at the top when the font reports zero height.
  const int H = qMax(1, TextMetricsOf(font).CellHeight);
  const int W = width();
  for (qsizetype i = 0; i < L.size(); ++i) {
    const qint64 top = qint64(i) * H;
    if (top >= height()) break; // the rest is clipped away
    const QString& line = L.at(i);
    int x = 0;
    if (FAlignment != TAlignment::taLeftJustify) {
      const int TW = fm.horizontalAdvance(line);
      // Example with W = 100 and TW = 40: right alignment gives x = 59, centring gives 50 - 20 + 1
      // = 31.
      x = FAlignment == TAlignment::taRightJustify ? W - TW - 1 : W / 2 - TW / 2 + 1;
    }
    p.save();
    // The row clip is intersected with any clip already set, so text does not spill into the
    // neighbouring row.
    p.setClipRect(QRect(0, int(top), W, H), Qt::IntersectClip);
    p.drawText(QPoint(x, int(top) + fm.ascent()), line);
    p.restore();
  }
  p.restore();
}

// The lines are wrapped at the old width before the fit. Example: three lines with a cell height
// of 16 give a height of 48.
void TGMultiLineBaseLabel::FitToLines() {
  const QFont font = CanvasFont();
  const QFontMetrics fm(font);
  if (FWordWrap) WrapLines();
  const QStringList lines = FWordWrap ? FWrappedLines : DrawingItems();
  const int h = TextMetricsOf(font).CellHeight * int(lines.size());
  int w = width();
  for (const QString& line : lines)
    w = qMax(w, fm.horizontalAdvance(line));
  // The position is kept; only the size changes.
  SetBounds(x(), y(), w, h);
  update();
}

void TGMultiLineBaseLabel::Paint(QPainter& p) {
  DrawLines(p);
}

void TGMultiLineBaseLabel::PrintTo(TBaseReport& report, double x, double y) {
  // Dividing the pixel bounds by the screen's pixels per inch gives inches, offset by x and y. The
  // source rectangle is the object's pixel size, so the report draws the same picture as the
  // screen.
  const double P = ScreenPixelsPerInch();
  report.StretchDraw(x + Left() / P, y + Top() / P, x + (Left() + Width()) / P,
                     y + (Top() + Height()) / P, QRectF(0, 0, width(), height()),
                     [this](QPainter& p) { DrawLines(p); });
}

void TGMultiLineBaseLabel::CheckBoundsChanged() {
  // The rewrap happens before the base class handles the new bounds.
  if (FWordWrap) WrapLines();
  TGGraphicControl::CheckBoundsChanged();
}

// Unlike FontClick, this sends no change notice.
void TGMultiLineBaseLabel::ApplyFont(const QFont& font) {
  TGFont f = FFont;
  f.AssignQFont(font);
  SetFont(f);
  if (FWordWrap) WrapLines();
}

void TGMultiLineBaseLabel::FontClick() {
  if (const auto chosen = Dialogs().ChooseFont(FFont.ToQFont())) {
    TGFont f = FFont;
    f.AssignQFont(*chosen);
    SetFont(f);
    NotifyChanged();
  }
  // The rewrap also runs when the font dialog is cancelled.
  if (FWordWrap) WrapLines();
}

void TGMultiLineBaseLabel::AlignmentClick(TAlignment value) {
  SetAlignment(value);
  NotifyChanged();
}

void TGMultiLineBaseLabel::BuildObjectMenu() {
  TGGraphicControl::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Font")), &QAction::triggered, this, [this] { FontClick(); });
  QMenu* alignment = m->addMenu(QStringLiteral("Alignment"));
  const char* names[3] = {"Left", "Center", "Right"};
  using enum TAlignment;
  const TAlignment values[3] = {taLeftJustify, taCenter, taRightJustify};
  for (int i = 0; i < 3; ++i) {
    QAction* a = alignment->addAction(QString::fromLatin1(names[i]));
    a->setCheckable(true);
    const TAlignment v = values[i];
    connect(a, &QAction::triggered, this, [this, v] { AlignmentClick(v); });
    // Actions are stored by the Ord of their alignment, not by their position in the menu.
    AlignmentItems[Ord(v)] = a;
  }
  // Check marks are set again each time the menu opens.
  connect(m, &QMenu::aboutToShow, this, [this] { UpdateObjectMenu(); });
}

void TGMultiLineBaseLabel::UpdateObjectMenu() {
  for (int i = 0; i < 3; ++i)
    if (AlignmentItems[i]) AlignmentItems[i]->setChecked(Ord(FAlignment) == i);
}
