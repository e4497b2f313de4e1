/*
 * Implements the symbol label, a text label that holds one character of a picture font and whose
 * bounds follow that character. It is built with WingDings at size 24 and the caption "[". Its
 * menu is the base label's menu, with the font, alignment, angle and data-1000 entries removed and
 * a symbol selector added. Every bounds check after the base handling runs FitToSymbol, which
 * sizes the label to the glyph and relays it out. SelectSymbol maps the caption's 8-bit code to a
 * grid cell, offset by 32, and maps the chosen cell back.
 */
#include "objects/text/Gpslabel.h"

#include "design/Gbasepnl.h"
#include "document/Published.h"
#include "objects/text/Ggetsym.h"
#include "objects/text/SymbolFonts.h"
#include "platform/Dialogs.h"
#include "platform/Placement.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

TGSymbolLabel::TGSymbolLabel(QObject* owner) : TGBaseLabel(owner) {
  TGFont f = Font();
  f.Name = QStringLiteral("WingDings");
  f.SetSize(24);
  SetFont(f);
  SetCaptionField(QStringLiteral("["));
}

const TPublishedClass& TGSymbolLabel::StaticClass() {
  static const TPublishedClass C =
      TClassBuilder<TGSymbolLabel>("TGSymbolLabel", &TGBaseLabel::StaticClass()).Build();
  return C;
}

void TGSymbolLabel::BuildObjectMenu() {
  TGBaseLabel::BuildObjectMenu();
  QMenu* m = ObjectMenu();
  const QList<QAction*> actions = m->actions();
  // Walks a copy of the action list taken before any removal, so deleting entries does not disturb
  // the loop.
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
    QAction* a = *it;
    const QString text = a->text();
    if (a->data().toInt() == 1000 || text == QLatin1String("Font") ||
        text == QLatin1String("Alignment") || text == QLatin1String("Angle")) {
      m->removeAction(a);
      if (QMenu* sub = a->menu())
        delete sub; // the submenu owns nothing else
      else
        delete a;
    }
  }
  // The alignment entry has just been removed, so the stored alignment actions are cleared.
  for (QAction*& a : AlignmentItems)
    a = nullptr;
  m->addSeparator();
  connect(m->addAction(QStringLiteral("Symbol Selector")), &QAction::triggered, this,
          [this] { SelectSymbol(); });
  CalcLayout();
  CheckBoundsChanged();
}

void TGSymbolLabel::CheckBoundsChanged() {
  TGBaseLabel::CheckBoundsChanged();
  // Fitting stops a nested call from starting a second fit while a fit is running; fitting is also
  // skipped while reading and when the label has no panel.
  if (Loading() || !Panel() || Fitting) return;
  Fitting = true;
  FitToSymbol();
  Fitting = false;
}

void TGSymbolLabel::FitToSymbol() {
  if (NeedsLayout()) CalcLayout();
  const QFontMetrics fm(CanvasFont());
  const QString text = DrawingCaption();
  const TTextLayout& L = Layout();
  const int maxX = std::max({L.MainPoint.x(), L.ShadowPoint.x(), L.HighlightPoint.x()});
  const int maxY = std::max({L.MainPoint.y(), L.ShadowPoint.y(), L.HighlightPoint.y()});
  // The width is 1.1 times the text's advance plus the largest x of the main, shadow and highlight
  // points; for example, an advance of 30 with a largest x of 5 gives 33 + 5 = 38.
  int W = int(std::trunc(fm.horizontalAdvance(text) * 1.1L)) + maxX;
  int H = int(std::trunc((fm.ascent() + fm.descent()) * 1.1L)) + maxY;
  // The fit stays within what the text layout accepts (a height between N
  // and 1.2 N, a width above 5): a font with a large leading would otherwise
  // have layout and fit undo each other on every paint.
  const int N = L.TH + ShadowOffset().y() - HighlightOffset().y();
  // For example, with N = 30 the height is held between 30 and 36, so a computed 40 becomes 36 and
  // 25 becomes 30.
  H = qBound(N, H, qMax(N, int(std::trunc(1.2L * N))));
  if (W <= 5) W = L.TW;
  // Bounds change only when the size differs, and each side is at least 1.
  if (W != width() || H != height()) SetDerivedBounds(x(), y(), qMax(1, W), qMax(1, H));
  CalcLayout();
  if (TGBasePanel* panel = Panel()) panel->PostHandleUpdate();
}

void TGSymbolLabel::SelectSymbol() {
  TGetSymbol dialog(MainForm());
  dialog.SetSelectedCharFont(Font());
  TGFont grid = dialog.SymbolList->GridFont();
  grid.Name = Font().Name;
  grid.Style = Font().Style;
  dialog.SymbolList->SetGridFont(grid);
  dialog.UpdateFontCaption();
  const QString caption = Caption();
  // An empty caption selects the first cell.
  dialog.SymbolList->SetSelectedIndex(caption.isEmpty() ? 0 : SymbolCodeOf(caption.at(0)) - 32);
  if (ExecuteDialog(dialog) != QDialog::Accepted) return;
  const int index = dialog.SymbolList->SelectedIndex();
  if (index < 0) return; // no cell chosen: nothing changes
  SetFont(dialog.SelectedCharFont());
  SetCaption(QString(SymbolCharOf(index + 32)));
  SetNeedsLayout();
  CheckBoundsChanged();
  update();
}
