#include "objects/TextTestUtil.h"

#include "common/TestSeams.h"
#include "design/DesignFixture.h"
#include "document/Filer.h"
#include "objects/text/Gmlted.h"
#include "objects/text/Gpmlabel.h"
#include "objects/text/SymbolFonts.h"
#include "report/ReportTestUtil.h"

#include "common/TestStream.h"
#include <QBuffer>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPlainTextEdit>

#include <gtest/gtest.h>
#include <memory>

namespace {
QImage Render(TGMultiLineBaseLabel& label) {
  // The image has the label's size and origin, so ink coordinates are relative to the label's
  // top-left corner.
  QImage img(label.width(), label.height(), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  label.DrawLines(p);
  p.end();
  return img;
}

int Advance(const TGMultiLineBaseLabel& l, const QString& s) {
  return QFontMetrics(l.CanvasFont()).horizontalAdvance(s);
}

const QString LongLine =
    QStringLiteral("The quick brown fox jumps over the lazy dog near the riverbank today");
} // namespace

TEST(MultiLineLabelTest, NewLabelValues) {
  TGMultiLineLabel l;
  EXPECT_EQ(l.size(), QSize(190, 33));
  EXPECT_TRUE(l.Items().isEmpty());
  EXPECT_EQ(l.Font().Name, "Arial");
  EXPECT_EQ(l.Font().Size(), 10);
  EXPECT_FALSE(l.WordWrap());
  EXPECT_EQ(l.Alignment(), TAlignment::taLeftJustify);
}

TEST(MultiLineLabelTest, BlankPlaceholder) {
  const struct {
    QStringList Items;
    QStringList Drawn;
  } cases[] = {
      {{}, {"<blank>"}},    {{"   "}, {"   ", "<blank>"}}, {{""}, {"", "<blank>"}},
      {{"Name"}, {"Name"}}, {{"", ""}, {"", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Items.join('|').toStdString());
    TGMultiLineLabel l;
    l.SetItems(c.Items);
    EXPECT_EQ(l.DrawnLines(), c.Drawn);
  }
  // The placeholder is drawn: an empty label is not blank.
  TGMultiLineLabel empty;
  EXPECT_TRUE(PixelsOf(Render(empty), qRgb(0, 0, 0)).isValid());
}

TEST(MultiLineLabelTest, AlignmentOffsets) {
  TGMultiLineLabel l;
  l.resize(151, 40);
  l.SetItems({"HIH"});
  const int TW = Advance(l, "HIH");
  const int W = l.width();
  const int left = PixelsOf(Render(l), qRgb(0, 0, 0)).left();
  l.SetAlignment(TAlignment::taRightJustify);
  // Right justification moves the ink by W - TW - 1 and centring by W / 2 - TW / 2 + 1, with
  // integer division. For example, if TW were 30: 151 - 30 - 1 = 120, and 75 - 15 + 1 = 61.
  EXPECT_EQ(PixelsOf(Render(l), qRgb(0, 0, 0)).left() - left, W - TW - 1);
  l.SetAlignment(TAlignment::taCenter);
  EXPECT_EQ(PixelsOf(Render(l), qRgb(0, 0, 0)).left() - left, W / 2 - TW / 2 + 1);
}

TEST(MultiLineLabelTest, LinesStackByTheHeightOfXXXAndClipAtTheBottom) {
  TGMultiLineLabel l;
  l.SetItems({"A", "B", "C", "D", "E"});
  const int H = l.LineHeight();
  // At a height of 2H, the ink's bottom must fall between H and 2H. The second line shows and the
  // third is clipped.
  l.resize(100, 2 * H);
  const QRect ink = PixelsOf(Render(l), qRgb(0, 0, 0));
  EXPECT_GT(ink.bottom(), H) << "second line drawn";
  EXPECT_LT(ink.bottom(), 2 * H) << "third line clipped";
}

TEST(MultiLineLabelTest, WrapTextKeepsEveryLineWithinTheWidth) {
  TGMultiLineLabel l;
  const QFontMetrics fm(l.CanvasFont());
  const struct {
    QString Text;
    int Width;
  } cases[] = {
      {LongLine, 100},
      {QString(5000, 'W'), 100},    // one word wider than the object
      {QString(300, 'x'), 1},       // one pixel: one character a line
      {"a  b   c " + LongLine, 60}, // runs of blanks
      {"", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.left(20).toStdString() + " " + std::to_string(c.Width));
    const QStringList lines = TGMultiLineBaseLabel::WrapText(c.Text, fm, c.Width);
    ASSERT_FALSE(lines.isEmpty());
    // Single-character lines are exempt, because a word wider than the width is broken down to one
    // character per line, and at a width of 1 such a line still overflows.
    for (const QString& line : lines)
      if (line.size() > 1) {
        EXPECT_LE(fm.horizontalAdvance(line), c.Width) << line.toStdString();
      }
    // No character is lost but the blanks at the breaks.
    QString joined = lines.join("");
    QString original = c.Text;
    // Only blanks may be dropped, so the non-blank characters must match the original in order.
    // Empty text still gives at least one line.
    EXPECT_EQ(joined.remove(' '), original.remove(' '));
  }
  EXPECT_EQ(TGMultiLineBaseLabel::WrapText(LongLine, fm, 10000), QStringList{LongLine});
}

TEST(MultiLineLabelTest, WordWrapBreaksAndReWrapsOnResize) {
  TGMultiLineLabel l;
  l.resize(100, 200);
  l.SetItems({LongLine, "Second"});
  l.SetWordWrap(true);
  const QStringList narrow = l.WrappedLines();
  ASSERT_GT(narrow.size(), 3);
  // Wrapping never joins two items, so the short second item stays a line of its own.
  EXPECT_EQ(narrow.last(), "Second") << "line ends of Items stay line ends";
  for (const QString& line : narrow)
    EXPECT_LE(Advance(l, line), 100);
  EXPECT_EQ(l.DrawnLines(), narrow);

  // Resizing re-wraps at once. At a width of 250 there are fewer lines than at 100.
  l.SetBounds(0, 0, 250, 200);
  EXPECT_LT(l.WrappedLines().size(), narrow.size());
  for (const QString& line : l.WrappedLines())
    EXPECT_LE(Advance(l, line), 250);

  l.SetWordWrap(false);
  EXPECT_EQ(l.DrawnLines(), l.Items());
}

TEST(MultiLineLabelTest, FitToLinesSetsTheHeightAndNeverNarrows) {
  TGMultiLineLabel l;
  l.SetBounds(5, 6, 190, 33);
  l.FitToLines();
  // With no items, the height becomes 0 and the width stays 190.
  EXPECT_EQ(l.geometry(), QRect(5, 6, 190, 0)) << "no lines, no wrap";

  l.SetItems({"short", LongLine + LongLine});
  l.FitToLines();
  EXPECT_EQ(l.height(), 2 * l.LineHeight());
  EXPECT_EQ(l.width(), Advance(l, LongLine + LongLine));

  l.SetItems({"x"});
  l.FitToLines();
  // FitToLines widens to the widest line but never narrows. After the items shrink, the width
  // stays at the earlier maximum.
  EXPECT_EQ(l.width(), Advance(l, LongLine + LongLine)) << "never narrower";
  EXPECT_EQ(l.height(), l.LineHeight());

  l.SetBounds(5, 6, 100, 10);
  l.SetItems({LongLine});
  l.SetWordWrap(true);
  l.FitToLines();
  EXPECT_EQ(l.width(), 100);
  // With wrapping on, the width is kept at 100, and the height becomes the wrapped line count
  // times LineHeight.
  EXPECT_EQ(l.height(), int(l.WrappedLines().size()) * l.LineHeight());
}

TEST(MultiLineLabelTest, EditorHoldsAtMost254CharactersAndSplitsAtLineEnds) {
  TMultiLineTextEditor e;
  EXPECT_EQ(e.windowTitle(), "Multi-line Text Editor");
  e.SetLines({"One", "Two"});
  EXPECT_EQ(e.Memo->toPlainText(), "One\nTwo");
  EXPECT_EQ(e.Lines(), QStringList({"One", "Two"}));
  e.Memo->setPlainText("A\nB\n");
  // A trailing newline gives no empty last line, and empty text gives no lines.
  EXPECT_EQ(e.Lines(), QStringList({"A", "B"}));
  e.Memo->setPlainText("");
  EXPECT_TRUE(e.Lines().isEmpty());
  e.Memo->setPlainText(QString(300, 'z'));
  // Text longer than MaxLength is cut to MaxLength characters, 254 according to the test name.
  EXPECT_EQ(e.Memo->toPlainText().size(), TMultiLineTextEditor::MaxLength);
}

class MultiLinePanelTest : public TDesignTest {
protected:
  // Answers dialogs in order from queued handlers and records their titles, font answers and
  // information messages.
  TScriptedDialogs Dialogs;
};

TEST_F(MultiLinePanelTest, ToolOpensTheEditorAndFitsTheLines) {
  QFont panelFont("Courier New");
  panelFont.setPointSize(12);
  Panel->setFont(panelFont);
  Panel->SetPanelState(TLPanelState::psMultiLineLabel);
  Dialogs.DialogHandlers.push_back([](QDialog& d) {
    d.findChild<QPlainTextEdit*>("Memo")->setPlainText("John Smith\n1 High Street\nSpringfield");
    return QDialog::Accepted;
  });
  // Pressing and releasing at the same point with the tool active opens the editor, and the
  // handler above fills it with three lines.
  Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, 20, 10);
  Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, 20, 10);
  ASSERT_EQ(Panel->LabelObjects().size(), 1);
  auto* l = qobject_cast<TGMultiLineLabel*>(Panel->LabelObjects()[0]);
  ASSERT_TRUE(l);
  EXPECT_EQ(Dialogs.DialogTitles, QStringList{"Multi-line Text Editor"});
  EXPECT_EQ(l->Items(), QStringList({"John Smith", "1 High Street", "Springfield"}));
  // The new label takes the panel's font, then fits to three lines and the width of its longest
  // line. The panel then returns to pointing.
  EXPECT_EQ(l->Font().Name, "Courier New");
  EXPECT_EQ(l->Font().Size(), 12);
  EXPECT_EQ(l->height(), 3 * l->LineHeight());
  EXPECT_EQ(l->width(), Advance(*l, "1 High Street"));
  EXPECT_EQ(Panel->PanelState(), TLPanelState::psPointing);
}

TEST_F(MultiLinePanelTest, CancelledEditorLeavesOneBlankLine) {
  Panel->SetPanelState(TLPanelState::psMultiLineLabel);
  Dialogs.DialogHandlers.push_back([](QDialog&) { return QDialog::Rejected; });
  Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, 20, 10);
  Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, 20, 10);
  auto* l = qobject_cast<TGMultiLineLabel*>(Panel->LabelObjects().value(0));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->DrawnLines(), QStringList{"<blank>"});
  // A rejected editor leaves no items. The placeholder is drawn, but FitToLines gives a height of
  // 0.
  EXPECT_EQ(l->height(), 0) << "no lines: the fit leaves no height";
}

TEST_F(MultiLinePanelTest, MenuTogglesWordWrapAndFontReWraps) {
  auto* l = new TGMultiLineLabel(Panel);
  l->BuildObjectMenu();
  Panel->AddObject(l, QRect(10, 10, 120, 40));
  l->SetItems({LongLine});
  QStringList texts;
  for (QAction* a : l->ObjectMenu()->actions())
    texts << (a->isSeparator() ? "-" : a->text());
  // Only the last six entries are checked, so the menu may hold other entries above them.
  EXPECT_EQ(texts.mid(texts.size() - 6),
            QStringList({"-", "Font", "Alignment", "-", "Text", "Word Wrap"}));
  Changes = 0;
  l->WordWrapItem->trigger();
  EXPECT_TRUE(l->WordWrap());
  // Check marks are updated from the label's state only when the menu is about to show.
  emit l->ObjectMenu()->aboutToShow();
  EXPECT_TRUE(l->WordWrapItem->isChecked());
  EXPECT_GT(Changes, 0);
  const qsizetype before = l->WrappedLines().size();

  // Alignment entries are indexed by Ord of the alignment. Checking one entry unchecks the others.
  l->AlignmentItems[Ord(TAlignment::taRightJustify)]->trigger();
  emit l->ObjectMenu()->aboutToShow();
  EXPECT_TRUE(l->AlignmentItems[Ord(TAlignment::taRightJustify)]->isChecked());
  EXPECT_FALSE(l->AlignmentItems[Ord(TAlignment::taLeftJustify)]->isChecked());

  // The font command for the selection re-wraps in the new font.
  QFont big("Arial");
  big.setPointSize(20);
  Dialogs.FontAnswers.push_back(big);
  Handle().AddToSelection(l);
  // The font command applies the queued 20-point answer to the selected label and re-wraps it,
  // which gives more lines than before.
  Panel->FontClick();
  EXPECT_EQ(l->Font().Size(), 20);
  EXPECT_GT(l->WrappedLines().size(), before);
}

TEST(MultiLineFileTest, RoundTripKeepsEveryPropertyAndTheBytes) {
  TGTagoraPanel32::RegisterObjectClasses();
  QObject owner;
  TGMultiLineLabel l;
  l.setObjectName("Special2");
  l.setGeometry(8, 9, 140, 60);
  // The non-ASCII item and the empty middle item check that both survive the file unchanged.
  l.SetItems({"Grüße", "", "Third line"});
  l.SetAlignment(TAlignment::taCenter);
  TGFont f;
  f.Name = "DejaVu Serif";
  f.Height = -16;
  f.Style = TFontStyle::fsItalic;
  l.SetFont(f);
  l.SetWordWrap(true);
  const QByteArray data = WriteComponent(&l);
  // Non-default properties are written, and AutoSize is written even when all other properties are
  // at their defaults.
  EXPECT_TRUE(data.contains("Items.Strings"));
  EXPECT_TRUE(data.contains("AutoSize"));
  std::unique_ptr<QObject> read(ReadComponent(data, &owner));
  auto* back = qobject_cast<TGMultiLineLabel*>(read.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->geometry(), l.geometry());
  EXPECT_EQ(back->Items(), l.Items());
  EXPECT_EQ(back->Alignment(), TAlignment::taCenter);
  EXPECT_TRUE(back->Font() == l.Font());
  EXPECT_TRUE(back->WordWrap());
  EXPECT_EQ(back->WrappedLines(), l.WrappedLines());
  // The object menu is built again for a label created by reading.
  EXPECT_TRUE(back->ObjectMenu());
  // Writing the label that was read gives the same bytes.
  EXPECT_EQ(WriteComponent(back), data);

  // Defaults stay out of the file: no Items, Alignment or WordWrap entries.
  TGMultiLineLabel plain;
  const QByteArray bare = WriteComponent(&plain);
  EXPECT_FALSE(bare.contains("Items"));
  EXPECT_FALSE(bare.contains("Alignment"));
  EXPECT_FALSE(bare.contains("WordWrap"));
  EXPECT_TRUE(bare.contains("AutoSize"));
}

TEST(MultiLinePrintTest, PrintsTheLinesIntoItsPlace) {
  TGMultiLineLabel l;
  // The report is at 96 dpi and the offsets are 0, so the ink must stay inside the label's
  // rectangle, with 2 pixels of slack at the left and top.
  l.setGeometry(96, 48, 120, 40);
  l.SetItems({"HHHH"});
  TImageReport report(96);
  report.OnPrint = [&](TBaseReport& r) { l.PrintTo(r, 0.0, 0.0); };
  report.Run();
  ASSERT_EQ(report.Images.size(), 1u);
  const QRect ink = PixelsOf(report.Images.at(0), qRgb(0, 0, 0));
  ASSERT_TRUE(ink.isValid());
  EXPECT_GE(ink.left(), 96 - 2);
  EXPECT_LT(ink.right(), 96 + 120);
  EXPECT_GE(ink.top(), 48 - 2);
  EXPECT_LT(ink.bottom(), 48 + 40);
}

TEST(MultiLineLabelTest, HugeLinesAndOnePixelWidthDrawPrintAndSaveQuickly) {
  TGTagoraPanel32::RegisterObjectClasses();
  QElapsedTimer timer;
  timer.start();
  // A small and a very large negative font height. At a width of 1, the 5000-character word alone
  // gives at least 5000 lines.
  for (const int height : {-13, -400}) {
    TGMultiLineLabel l;
    TGFont f = l.Font();
    f.Height = height;
    l.SetFont(f);
    l.SetItems({QString(5000, 'M'), QString(2500, ' ') + "x y", LongLine});
    l.SetWordWrap(true);
    l.SetBounds(0, 0, 1, 300);
    EXPECT_GE(l.WrappedLines().size(), 5000);
    l.SetBounds(0, 0, 120, 300);
    Render(l);
    TImageReport report(96);
    report.OnPrint = [&](TBaseReport& r) { l.PrintTo(r, 0.5, 0.5); };
    report.Run();
    l.FitToLines();
    EXPECT_FALSE(WriteComponent(&l).isEmpty());
  }
  // Drawing, printing, fitting and saving for both heights must take less than 5 seconds in total.
  EXPECT_LT(timer.elapsed(), 5000);
}

TEST(MultiLineLabelTest, PictureFontLinesDrawTheirPictures) {
  TGMultiLineLabel l;
  TGFont f = l.Font();
  f.Name = "Wingdings";
  l.SetFont(f);
  l.SetItems({"J"});
  if (!NeedsSymbolStandIn(f.Name)) GTEST_SKIP() << "a real Wingdings is installed";
  EXPECT_EQ(l.DrawnLines(), QStringList{QString::fromUcs4(U"\u263A")});
  EXPECT_EQ(l.Items(), QStringList{"J"}) << "the file keeps the code";
}
