#include "objects/TextTestUtil.h"

#include "common/TestSeams.h"
#include "design/DesignFixture.h"
#include "document/Filer.h"
#include "document/LabelObjectFiler.h"
#include "objects/text/Ggetsym.h"
#include "objects/text/Gplabel.h"
#include "objects/text/Gpmlabel.h"
#include "objects/text/Gpslabel.h"
#include "objects/text/SymbolFonts.h"
#include "report/ReportTestUtil.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The fitted size of a symbol label: 1.1 times the character plus the
// furthest text point.
QSize FittedSize(TGSymbolLabel& l) {
  // Lay out first so that Layout(), CanvasFont() and the three text points all reflect the current
  // caption and font.
  l.CalcLayout();
  const QFontMetrics fm(l.CanvasFont());
  const TTextLayout& L = l.Layout();
  // The furthest of the main, shadow and highlight points, so the size leaves room for the copy
  // that lies furthest right and furthest down.
  const int x = std::max({L.MainPoint.x(), L.ShadowPoint.x(), L.HighlightPoint.x()});
  const int y = std::max({L.MainPoint.y(), L.ShadowPoint.y(), L.HighlightPoint.y()});
  // The size stays where the text layout keeps it: a height between N and
  // 1.2 N, a width above 5.
  const int N = L.TH + l.ShadowOffset().y() - l.HighlightOffset().y();
  // For example, ascent plus descent of 30 gives trunc(33.0) = 33, plus y.
  const int h = int(std::trunc((fm.ascent() + fm.descent()) * 1.1L)) + y;
  // A width of 5 or less, such as from an empty caption, falls back to the layout's TW.
  const int w = int(std::trunc(fm.horizontalAdvance(l.DrawingCaption()) * 1.1L)) + x;
  // qBound clamps the height into [N, trunc(1.2 N)]; with N = 20 any h outside 20 to 24 lands on
  // the nearer end.
  return QSize(w > 5 ? w : L.TW, qBound(N, h, int(std::trunc(1.2L * N))));
}

// Separators become "-", so a comparison of texts also checks where the separators sit.
QStringList MenuTexts(QMenu* m) {
  QStringList texts;
  for (QAction* a : m->actions())
    texts << (a->isSeparator() ? "-" : a->text());
  return texts;
}
} // namespace

TEST(SymbolFontsTest, WingdingsAndSymbolCodesMapToTheirPictures) {
  using enum TSymbolFont;
  const struct {
    TSymbolFont Font;
    int Code;
    char32_t Unicode;
  } cases[] = {
      {sfWingdings, 0x22, 0x2702},   // scissors
      {sfWingdings, 0x28, 0x1F57F},  // telephone
      {sfWingdings, 0x4A, 0x263A},   // smiling face
      {sfWingdings, 0x5B, 0x262F},   // yin yang
      {sfWingdings, 0x6C, 0x26AB},   // medium black circle
      {sfWingdings, 0x81, 0x2780},   // circled one
      {sfWingdings, 0xFC, 0x2713},   // check mark
      {sfWingdings, 0xFF, 0},        // the maker's logo has no picture
      {sfWingdings2, 0x21, 0x1F58A}, // pen
      {sfWingdings2, 0x50, 0x1F5F8}, // light check mark
      {sfWingdings3, 0x21, 0x2B60},  // leftwards arrow
      {sfWingdings3, 0x70, 0x25B2},  // black up triangle
      {sfWingdings, 0xE8, 0x1F87A},  // right arrow
      {sfSymbol, 0x61, 0x03B1},      // alpha
      {sfSymbol, 0x57, 0x03A9},      // Omega
      {sfSymbol, 0xA5, 0x221E},      // infinity
      {sfSymbol, 0xF2, 0x222B},      // integral
      {sfWebdings, 0x21, 0x1F577},   // spider
      {sfWingdings, 31, 0},          // outside the font
      {sfWingdings, 256, 0},         {sfNone, 0x41, 0},
  };
  for (const auto& c : cases) {
    // The code is traced so that a failing row can be told apart from the others.
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(SymbolStandIn(c.Font, c.Code), c.Unicode);
  }
  // The name lookup ignores case ("WingDings", "symbol"), tells "Wingdings 3" apart from plain
  // Wingdings, and gives sfNone for an ordinary font.
  EXPECT_EQ(SymbolFontOf("WingDings"), sfWingdings);
  EXPECT_EQ(SymbolFontOf("symbol"), sfSymbol);
  EXPECT_EQ(SymbolFontOf("Wingdings 3"), sfWingdings3);
  EXPECT_EQ(SymbolFontOf("Arial"), sfNone);
}

// Every code the dialog's grid offers, 32 to 255, must come back unchanged through the caption
// character and back to the code.
TEST(SymbolFontsTest, EveryCodeSurvivesTheLabelTextEncoding) {
  for (int code = 32; code <= 255; ++code)
    EXPECT_EQ(SymbolCodeOf(SymbolCharOf(code)), code) << code;
}

TEST(SymbolFontsTest, MissingWingdingsDrawsThePictureNotTheLetter) {
  if (!NeedsSymbolStandIn("WingDings")) GTEST_SKIP() << "a real Wingdings is installed";
  EXPECT_FALSE(NeedsSymbolStandIn("Arial"));
  // "J" and "[" become the two pictures listed for 0x4A and 0x5B in the table above.
  EXPECT_EQ(SymbolDrawingText("WingDings", "J["), QString::fromUcs4(U"\u263A\u262F"));
  EXPECT_EQ(SymbolDrawingText("Arial", "J["), "J[");

  TGSymbolLabel symbol;
  TGPLabel letter;
  // The letter label takes the symbol's font with only the name changed, so the "[" draws as an
  // ordinary bracket glyph.
  TGFont f = symbol.Font();
  f.Name = "DejaVu Sans";
  letter.SetFont(f);
  letter.SetCaption("[");
  const QImage picture = RenderLabel(symbol);
  const QRect ink = PixelsOf(picture, qRgb(0, 0, 0));
  ASSERT_TRUE(ink.isValid());
  // A yin yang is round: about as wide as high, unlike a bracket.
  EXPECT_GT(ink.width() * 10, ink.height() * 7);
  const QRect bracket = PixelsOf(RenderLabel(letter), qRgb(0, 0, 0));
  // The bracket's ink must be narrower than 0.7 of its height.
  EXPECT_LT(bracket.width() * 10, bracket.height() * 7);
}

TEST(SymbolLabelTest, NewLabelShowsABracketInWingdings) {
  // A default symbol label shows "[" in 24-point WingDings.
  TGSymbolLabel l;
  EXPECT_EQ(l.Font().Name, "WingDings");
  EXPECT_EQ(l.Font().Size(), 24);
  EXPECT_EQ(l.Caption(), "[");
}

TEST(SymbolDialogTest, ColumnsByFontSize) {
  // Each pair is (font size, columns): the rows test both ends of every size band, e.g. 10 gives
  // 14 columns and 11 gives 10, while sizes up to 5 and above 72 give a single column.
  const std::pair<int, int> cases[] = {{5, 1},  {6, 14}, {10, 14}, {11, 10}, {20, 10}, {21, 8},
                                       {30, 8}, {31, 6}, {40, 6},  {41, 4},  {50, 4},  {51, 3},
                                       {60, 3}, {61, 2}, {72, 2},  {73, 1}};
  for (const auto& [size, columns] : cases)
    EXPECT_EQ(TGetSymbol::ColumnsForSize(size), columns) << size;
}

TEST(SymbolDialogTest, FontButtonCaption) {
  TGFont f;
  f.Name = "WingDings";
  f.SetSize(20);
  // The caption always ends in a blank after the size or style.
  EXPECT_EQ(TGetSymbol::FontCaption(f), "WingDings, 20pt ");
  f.Style = TFontStyle::fsBold | TFontStyle::fsItalic;
  // Bold and italic together show only "Italic".
  EXPECT_EQ(TGetSymbol::FontCaption(f), "WingDings, 20pt Italic ");
  f.Style = TFontStyle::fsBold;
  EXPECT_EQ(TGetSymbol::FontCaption(f), "WingDings, 20pt Bold ");
  f.Name = QString(40, 'N');
  f.Style = {};
  // A 40-character name is cut to 33 characters and the ", " separator is dropped.
  EXPECT_EQ(TGetSymbol::FontCaption(f), QString(33, 'N') + "20pt ");
}

class SymbolPanelTest : public TDesignTest {
protected:
  // Builds the object menu, places the label at (20, 10), processes pending events so setup
  // changes are not counted, then zeroes Changes.
  TGSymbolLabel* AddSymbol() {
    auto* l = new TGSymbolLabel(Panel);
    l->BuildObjectMenu();
    Panel->AddObject(l, QRect(20, 10, 50, 15));
    QCoreApplication::processEvents();
    Changes = 0;
    return l;
  }
  // Dialog answers that the tests queue up; each opened dialog takes the next handler in turn.
  TScriptedDialogs Dialogs;
};

TEST_F(SymbolPanelTest, ToolMakesASymbolSizedToItsCharacter) {
  // With the symbol tool, a click places a label and opens the selector.
  Panel->SetPanelState(TLPanelState::psSymbolLabel);
  QString caption;
  // Grid cells start at code 32, so the default "[" is selected at cell '[' - 32.
  Dialogs.DialogHandlers.push_back([&](QDialog& d) {
    caption = d.findChild<QPushButton*>("Fontbutton")->text();
    EXPECT_EQ(static_cast<TGetSymbol&>(d).SymbolList->SelectedIndex(), '[' - 32);
    // The dialog is cancelled, yet the label is still placed, as the assertions below expect.
    return QDialog::Rejected;
  });
  Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, 20, 10);
  Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, 20, 10);
  auto* l = qobject_cast<TGSymbolLabel*>(Panel->LabelObjects().value(0));
  ASSERT_TRUE(l);
  EXPECT_EQ(Dialogs.DialogTitles, QStringList{"Symbol Selector"});
  EXPECT_EQ(caption, "WingDings, 20pt ");
  EXPECT_EQ(l->Font().Name, "WingDings") << "the panel's font is not copied";
  // The placed label already has its fitted size, not the size of a dragged box.
  EXPECT_EQ(l->size(), FittedSize(*l));
  EXPECT_EQ(l->pos(), QPoint(20, 10));
}

TEST_F(SymbolPanelTest, MenuHasNoFontAlignmentOrRotation) {
  TGSymbolLabel* l = AddSymbol();
  // The plain graphic control's menu is the common prefix; only the items after it belong to the
  // symbol label.
  TGGraphicControl base;
  base.BuildObjectMenu();
  const QStringList texts = MenuTexts(l->ObjectMenu());
  EXPECT_EQ(texts.mid(MenuTexts(base.ObjectMenu()).size()),
            QStringList({"-", "3D Effects", "Transparent", "Background Color", "Border", "-",
                         "Symbol Selector"}));
  // The menu update runs although the symbol menu lacks the font, alignment and rotation items.
  emit l->ObjectMenu()->aboutToShow(); // the menu update copes with the removed items
}

TEST_F(SymbolPanelTest, DraggedHandleSnapsBack) {
  TGSymbolLabel* l = AddSymbol();
  const QRect fitted = l->geometry();
  Handle().AddToSelection(l);
  // A point just past the right edge, which the assertion below confirms is the right grab zone
  // before any drag.
  const QPoint right(fitted.width() + 3, (fitted.height() + 5) / 2);
  Handle().MouseMove(Qt::NoButton, Qt::NoModifier, right.x(), right.y());
  ASSERT_EQ(Handle().GrabZone(), TGrabZone::gzRight);
  // A 60-pixel drag to the right must leave the fitted geometry as it was.
  Drag(right, right + QPoint(60, 0));
  EXPECT_EQ(l->geometry(), fitted);
}

// Both labels are selected; the font dialog's answer must reach only the text label.
TEST_F(SymbolPanelTest, FontForTheSelectionSkipsSymbols) {
  TGSymbolLabel* symbol = AddSymbol();
  auto* text = new TGPLabel(Panel);
  text->BuildObjectMenu();
  Panel->AddObject(text, QRect(100, 10, 80, 30));
  Handle().AddToSelection(symbol);
  Handle().AddToSelection(text);
  const TGFont before = symbol->Font();
  QFont courier("Courier New");
  courier.setPointSize(14);
  Dialogs.FontAnswers.push_back(courier);
  Panel->FontClick();
  EXPECT_EQ(text->Font().Name, "Courier New");
  EXPECT_TRUE(symbol->Font() == before);
}

TEST_F(SymbolPanelTest, FirstAndLastCellGiveCodes32And255) {
  TGSymbolLabel* l = AddSymbol();
  // Cell 0 gives code 32, the last cell 223 gives 255 (223 + 32), and cell 'J' - 32 gives 'J'.
  for (const auto& [cell, code] :
       {std::pair{0, 32}, std::pair{223, 255}, std::pair{int('J') - 32, int('J')}}) {
    Dialogs.DialogHandlers.push_back([cell = cell](QDialog& d) {
      static_cast<TGetSymbol&>(d).SymbolList->SetSelectedIndex(cell);
      return QDialog::Accepted;
    });
    l->SelectSymbol();
    ASSERT_EQ(l->Caption().size(), 1);
    // The stored caption character must map back to the chosen code.
    EXPECT_EQ(SymbolCodeOf(l->Caption().at(0)), code);
    // Each new symbol refits the label.
    EXPECT_EQ(l->size(), FittedSize(*l));
  }
  // Cancel changes nothing.
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    // Rejected after moving to cell 5: the caption stays "J" from the last accepted pick.
    static_cast<TGetSymbol&>(d).SymbolList->SetSelectedIndex(5);
    return QDialog::Rejected;
  });
  l->SelectSymbol();
  EXPECT_EQ(l->Caption(), "J");
}

// Choosing a font from inside the selector takes its name and style for the grid but keeps the
// grid at 20 points; the label itself gets the full 36 points once the selector is accepted.
TEST_F(SymbolPanelTest, FontDialogKeepsTheGridSize) {
  TGSymbolLabel* l = AddSymbol();
  QFont big("Webdings");
  big.setPointSize(36);
  big.setItalic(true);
  Dialogs.FontAnswers.push_back(big);
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    auto& dialog = static_cast<TGetSymbol&>(d);
    dialog.FontbuttonClick();
    EXPECT_EQ(dialog.SymbolList->GridFont().Size(), 20);
    EXPECT_EQ(dialog.SymbolList->GridFont().Name, "Webdings");
    EXPECT_EQ(dialog.Fontbutton->text(), "Webdings, 20pt Italic ");
    dialog.UpdateColumns();
    // At grid size 20 the column table gives 10.
    EXPECT_EQ(dialog.SymbolList->Columns(), 10);
    return QDialog::Accepted;
  });
  l->SelectSymbol();
  EXPECT_EQ(l->Font().Name, "Webdings");
  EXPECT_EQ(l->Font().Size(), 36);
  EXPECT_EQ(l->size(), FittedSize(*l));
}

TEST_F(SymbolPanelTest, FileRoundTripKeepsFontNameCodeAndBytes) {
  TGSymbolLabel* l = AddSymbol();
  // Code 0xFC as the caption; CheckBoundsChanged refits the label before writing, so the geometry
  // written matches the one read back.
  l->SetCaption(QString(SymbolCharOf(0xFC)));
  l->CheckBoundsChanged();
  // Writes one root component inside a list and flushes the writer before the bytes are returned.
  auto write = [](QObject* o) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    TWriter w(&buffer);
    w.WriteListBegin();
    w.WriteRootComponent(o);
    w.WriteListEnd();
    w.FlushBuffer();
    return data;
  };
  const QByteArray data = write(l);
  // The 7-character name "Caption" with its length byte, then tag 6 and one raw byte 0xFC: the
  // code is stored as a single 8-bit byte, 11 bytes in all.
  EXPECT_TRUE(data.contains(QByteArray("\x07"
                                       "Caption\x06\x01\xFC",
                                       11)));
  EXPECT_TRUE(data.contains("WingDings"));
  // QBuffer takes a non-const array; it is opened read-only, so the data is not changed.
  QBuffer in(const_cast<QByteArray*>(&data));
  in.open(QIODevice::ReadOnly);
  TReader reader(&in);
  QObject* read = nullptr;
  reader.ReadListBegin();
  QObject owner;
  // The callback runs for each component read; this list holds only one.
  reader.ReadComponents(&owner, Panel, [&](QObject* o) { read = o; });
  auto* back = qobject_cast<TGSymbolLabel*>(read);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Caption(), l->Caption());
  EXPECT_TRUE(back->Font() == l->Font());
  EXPECT_EQ(back->geometry(), l->geometry());
  // Written again, the label read back gives the very same bytes.
  EXPECT_EQ(write(back), data);
}

// Zooming is no change: symbols refit at every zoom, multi-line labels
// re-wrap, and back at 100 % both have their bounds and bytes again.
TEST_F(SymbolPanelTest, ZoomStepsLeaveBoundsAndBytesAlone) {
  TGSymbolLabel* symbol = AddSymbol();
  auto* multi = new TGMultiLineLabel(Panel);
  multi->BuildObjectMenu();
  Panel->AddObject(multi, QRect(80, 10, 120, 50));
  multi->SetItems({"The quick brown fox jumps over the lazy dog"});
  multi->SetWordWrap(true);
  QCoreApplication::processEvents();
  auto write = [](QObject* o) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    TWriter w(&buffer);
    w.WriteListBegin();
    w.WriteRootComponent(o);
    w.WriteListEnd();
    w.FlushBuffer();
    return data;
  };
  const QByteArray symbolBytes = write(symbol), multiBytes = write(multi);
  const QRect symbolBounds = symbol->geometry(), multiBounds = multi->geometry();
  // Zooms in, then out below 100 %, and ends at 1.0; at each step the unscaled bounds must stay
  // those of 100 %.
  for (const float zoom : {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.2f, 0.9f, 0.7f, 0.5f, 0.8f, 1.0f}) {
    Panel->SetScale(zoom);
    QCoreApplication::processEvents();
    EXPECT_EQ(symbol->UnscaledBounds(), symbolBounds) << zoom;
    EXPECT_EQ(multi->UnscaledBounds(), multiBounds) << zoom;
  }
  EXPECT_EQ(symbol->geometry(), symbolBounds);
  EXPECT_EQ(multi->geometry(), multiBounds);
  // Compared as hex text, so a failure shows which byte differs.
  EXPECT_EQ(write(symbol).toHex(' '), symbolBytes.toHex(' '));
  EXPECT_EQ(write(multi).toHex(' '), multiBytes.toHex(' '));
}

TEST_F(SymbolPanelTest, OpeningAFileWithBothKindsIsNoChange) {
  QObject owner;
  TLabelLayout layout = DefaultLabelLayout();
  QBuffer in;
  // The buffer is emptied before the block fills it with the written file.
  in.setData(QByteArray());
  {
    TGSymbolLabel* symbol = AddSymbol();
    auto* multi = new TGMultiLineLabel(Panel);
    multi->BuildObjectMenu();
    Panel->AddObject(multi, QRect(80, 10, 120, 50));
    multi->SetItems({"The quick brown fox jumps over the lazy dog"});
    multi->SetWordWrap(true);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Writes both labels as a label file, then deletes them so the read adds fresh objects.
    TGLabelObjectFiler().WriteLabelFile(Panel, out, layout);
    in.setData(out.data());
    delete symbol;
    delete multi;
  }
  // Events left over from the deletes are processed, and only then is Changes zeroed.
  QCoreApplication::processEvents();
  Changes = 0;
  in.open(QIODevice::ReadOnly);
  TGLabelObjectFiler().ReadLabelFile(&owner, Panel, layout, in);
  // Changes made during the read and those arriving through events afterwards are counted apart;
  // both must be 0.
  const int duringRead = Changes;
  Changes = 0;
  QCoreApplication::processEvents();
  EXPECT_EQ(Panel->LabelObjects().size(), 2);
  EXPECT_EQ(duringRead, 0);
  EXPECT_EQ(Changes, 0) << "after reading";

  // Saved again, the file keeps its bytes (the names read become
  // Component0 and Component1).
  QBuffer again;
  again.open(QIODevice::WriteOnly);
  TGLabelObjectFiler().WriteLabelFile(Panel, again, layout);
  QByteArray expected = in.data();
  // The leading byte is each name's length: 8 for "Special1", 10 for "Component0".
  expected.replace("\x08Special1", "\x0A"
                                   "Component0");
  expected.replace("\x08Special2", "\x0A"
                                   "Component1");
  EXPECT_EQ(again.data().toHex(' '), expected.toHex(' '));
}

// Captions a file may hold: none, codes outside 32 to 255, more than one
// character. They draw, print and refit; the dialog selects the first cell
// for an empty caption and none for a code it does not show.
TEST_F(SymbolPanelTest, CaptionsOutsideTheGridDrawAndOpenTheDialog) {
  TGSymbolLabel* l = AddSymbol();
  const struct {
    QString Caption;
    int Selected;
  } cases[] = {
      {"", 0},          {QString(QChar(0x3A9)), -1},    {QString(QChar(1)), -1},
      {"ab", 'a' - 32}, {QString(5000, 'x'), 'x' - 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption.left(5).toStdString());
    l->SetCaption(c.Caption);
    l->CheckBoundsChanged();
    // Every odd caption must still refit to the same size the helper computes.
    EXPECT_EQ(l->size(), FittedSize(*l));
    RenderLabel(*l);
    // Printing to a 96-dpi image runs the print path with the odd caption.
    TImageReport report(96);
    report.OnPrint = [&](TBaseReport& r) { l->PrintTo(r, 0.25, 0.25); };
    report.Run();
    // -2 differs from every cell value, including -1, so a handler that never ran shows up.
    int selected = -2;
    Dialogs.DialogHandlers.push_back([&](QDialog& d) {
      selected = static_cast<TGetSymbol&>(d).SymbolList->SelectedIndex();
      return QDialog::Accepted;
    });
    l->SelectSymbol();
    EXPECT_EQ(selected, c.Selected);
    // Accepted with no cell selected must leave the caption as it was.
    if (c.Selected < 0) {
      EXPECT_EQ(l->Caption(), c.Caption) << "OK without a cell changes nothing";
    }
  }
}
