/*
 * Tests how text and counter labels are stored through the component writer and reader. One test
 * changes every property away from its default and checks that each one reads back and writes
 * again to the same bytes. Others check how captions are encoded (8-bit under tag 6, UTF-8 under
 * tag 20), that a UTF-8 length running past the data raises EReadError, and that default values
 * are left out. They also check that the font height is written in pixels of the current screen
 * resolution.
 */
#include "document/Filer.h"
#include "document/Published.h"
#include "objects/Gqxpanel32.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"
#include "platform/Screen.h"

#include "common/TestStream.h"
#include <QBuffer>

#include <gtest/gtest.h>
#include <memory>

namespace {
// Every property of the text label away from its default.
void ChangeEverything(TGBaseLabel& l) {
  // Each value here differs from a new label's, so a property that fails to round-trip shows up as
  // a mismatch.
  l.setObjectName("Special3");
  l.setGeometry(12, 14, 33, 160);
  l.SetTag(5);
  l.SetHint("hint");
  l.SetLocked(true);
  l.SetUnselectable(true);
  l.SetAngle(270);
  l.SetAlignment(TAlignment::taLeftJustify);
  l.SetDepthHighlight(3);
  l.SetDepthShadow(12);
  l.SetDirectionHighlight(THighlightDirection::hdUpRight);
  l.SetDirectionShadow(TShadowDirection::sdLeft);
  l.SetColorHighlight(0x0000FF);
  l.SetColorShadow(0x123456);
  l.SetCaption("Grüße & more");
  TGFont f;
  f.Name = "DejaVu Serif";
  // Negative heights are pixel heights at the screen's resolution, as the default -13 for 10
  // points at 96 dpi shows.
  f.Height = -21;
  f.Color = 0x008000;
  f.Style = TFontStyle::fsBold | TFontStyle::fsUnderline;
  f.Pitch = TFontPitch::fpVariable;
  f.Charset = 0;
  l.SetFont(f);
  l.SetTransparent(false);
  l.SetBackColor(0xC0C0C0);
  l.SetBorderStyle(TBorderStyle::bsSingle);
}

// Compares every property ChangeEverything sets, plus the shadow offset that depth and direction
// produce.
void ExpectSameText(const TGBaseLabel& a, const TGBaseLabel& b) {
  EXPECT_EQ(b.objectName(), a.objectName());
  EXPECT_EQ(b.geometry(), a.geometry());
  EXPECT_EQ(b.Tag(), a.Tag());
  EXPECT_EQ(b.Hint(), a.Hint());
  EXPECT_EQ(b.Locked(), a.Locked());
  EXPECT_EQ(b.Unselectable(), a.Unselectable());
  EXPECT_EQ(b.Angle(), a.Angle());
  EXPECT_EQ(b.Alignment(), a.Alignment());
  EXPECT_EQ(b.DepthHighlight(), a.DepthHighlight());
  EXPECT_EQ(b.DepthShadow(), a.DepthShadow());
  EXPECT_EQ(b.DirectionHighlight(), a.DirectionHighlight());
  EXPECT_EQ(b.DirectionShadow(), a.DirectionShadow());
  EXPECT_EQ(b.ShadowOffset(), a.ShadowOffset());
  EXPECT_EQ(b.ColorHighlight(), a.ColorHighlight());
  EXPECT_EQ(b.ColorShadow(), a.ColorShadow());
  EXPECT_EQ(b.Caption(), a.Caption());
  EXPECT_TRUE(b.Font() == a.Font());
  EXPECT_EQ(b.Transparent(), a.Transparent());
  EXPECT_EQ(b.BackColor(), a.BackColor());
  EXPECT_EQ(b.BorderStyle(), a.BorderStyle());
}
} // namespace

class TextFileTest : public ::testing::Test {
protected:
  // The label classes are registered before each test so the reader can create them from the
  // stored data.
  void SetUp() override { TGTagoraPanel32::RegisterObjectClasses(); }
  // Parent for the components read back.
  QObject Owner;
};

TEST_F(TextFileTest, TextLabelWithEveryPropertyChangedRoundTrips) {
  TGPLabel label;
  ChangeEverything(label);
  const QByteArray data = WriteComponent(&label);
  std::unique_ptr<QObject> read(ReadComponent(data, &Owner));
  auto* back = qobject_cast<TGPLabel*>(read.get());
  ASSERT_TRUE(back);
  ExpectSameText(label, *back);
  // The loading state must be over once the read returns.
  EXPECT_FALSE(back->Loading());
  EXPECT_FALSE(back->HasObjectMenu()) << "the menu waits until it is first shown";
  // The second write must match the first byte for byte.
  EXPECT_EQ(WriteComponent(back), data);
}

// Text is stored 8-bit wherever Windows-1252 holds it (tag 6, the bytes of
// existing files) and as UTF-8 under tag 20 where it does not; either way
// it reads back as typed.
TEST_F(TextFileTest, TextInAnyScriptReadsBackAsTyped) {
  const struct {
    const char* Caption;
    bool Utf8;
  } cases[] = {
      {"Plain ASCII", false}, {"Grüße € Œuvre ™", false}, {"Ωμέγα € Ok", true},
      {"Привет мир", true},   {"漢字 ラベル", true},      {"emoji \xF0\x9F\x8F\xB7", true},
  };
  for (const auto& c : cases) {
    const QString caption = QString::fromUtf8(c.Caption);
    SCOPED_TRACE(caption.toStdString());
    TGPLabel label;
    label.SetCaption(caption);
    const QByteArray data = WriteComponent(&label);
    const QByteArray utf8 = caption.toUtf8();
    const qsizetype at = data.indexOf(QByteArray("Caption"));
    ASSERT_GE(at, 0);
    // The tag is the byte right after the 7 characters of "Caption".
    const char tag = data.at(at + 7);
    EXPECT_EQ(tag, c.Utf8 ? 20 : 6);
    if (c.Utf8) {
      // UTF-8 captions are stored as their raw UTF-8 bytes.
      EXPECT_TRUE(data.contains(utf8));
    }
    // Each case gets its own owner, so the label read is deleted at the end of the iteration.
    QObject owner;
    auto* read = qobject_cast<TGPLabel*>(ReadComponent(data, &owner));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Caption(), caption);
  }
}

// A UTF-8 text whose length runs past the data is a read error, not a crash.
TEST_F(TextFileTest, TruncatedUtf8TextIsAReadError) {
  TGPLabel label;
  label.SetCaption(QStringLiteral("Ωμέγα"));
  QByteArray data = WriteComponent(&label);
  // One past the name is the tag byte; the length follows it.
  const qsizetype at = data.indexOf(QByteArray("Caption")) + 8;
  // Overwrites the top byte of the stored length, so the length claims far more bytes than the
  // data holds.
  data[at + 3] = char(0x7F); // length 2 GB
  QObject owner;
  EXPECT_THROW(ReadComponent(data, &owner), EReadError);
}

TEST_F(TextFileTest, CounterRoundTripsAndShowsItsStartingNumber) {
  TGCounterLabel counter;
  ChangeEverything(counter);
  counter.SetTextBefore("No. ");
  counter.SetTextAfter("/A");
  // Every counter property is moved off its default.
  counter.SetStartingnumber(-77);
  counter.SetRepeatEach(3);
  counter.SetLeadingZeros(4);
  // Advancing once must not change what is stored: the label read back shows its starting number
  // (-77) as the current number again.
  counter.NextLabel();
  counter.UpdateCaption();
  const QByteArray data = WriteComponent(&counter);
  std::unique_ptr<QObject> read(ReadComponent(data, &Owner));
  auto* back = qobject_cast<TGCounterLabel*>(read.get());
  ASSERT_TRUE(back);
  ExpectSameText(counter, *back);
  EXPECT_EQ(back->TextBefore(), "No. ");
  EXPECT_EQ(back->TextAfter(), "/A");
  EXPECT_EQ(back->Startingnumber(), -77);
  EXPECT_EQ(back->RepeatEach(), 3);
  EXPECT_EQ(back->LeadingZeros(), 4);
  EXPECT_EQ(back->CurrentNumber(), -77);
  EXPECT_EQ(WriteComponent(back), data);
}

TEST_F(TextFileTest, DefaultsAreLeftOutAndTheFontHeightFollowsTheScreen) {
  // At 120 pixels per inch, 10 points become 17 pixels instead of the 13 of a 96-dpi screen.
  SetScreenPixelsPerInch(120);
  TGPLabel label;
  label.FontObject()->SetSize(10);
  const QByteArray data = WriteComponent(&label);
  // Properties still at their default are not written.
  for (const char* absent : {"Alignment", "DepthHighlight", "DirectionShadow", "colorHighlight",
                             "Angle", "Font.Charset", "Font.Pitch"})
    EXPECT_FALSE(data.contains(absent)) << absent;
  // These properties are written even when left at their default.
  for (const char* present : {"Caption", "Font.Color", "Font.Name", "Font.Style", "Transparent",
                              "BackColor", "BorderStyle"})
    EXPECT_TRUE(data.contains(present)) << present;
  // 10 points at 120 pixels per inch: -MulDiv(10, 120, 72) = -17.
  EXPECT_TRUE(data.contains(QByteArray("\x0b"
                                       "Font.Height\x02\xef",
                                       14)));
  std::unique_ptr<QObject> read(ReadComponent(data, &Owner));
  auto* back = qobject_cast<TGPLabel*>(read.get());
  ASSERT_TRUE(back);
  // Read back, the height yields 10 points again, and the canvas font is 17 pixels high.
  EXPECT_EQ(back->Font().Size(), 10);
  EXPECT_EQ(back->CanvasFont().pixelSize(), 17);
}
