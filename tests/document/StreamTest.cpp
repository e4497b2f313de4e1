/*
 * Tests the binary stream of published objects. TWriter turns each value into a tag byte plus
 * payload, and each object into a record of signature, class name, object name and stored
 * properties. TReader reads records back, creating registered classes under an owner and resolving
 * references and event methods. It stops at the first error and keeps the objects already
 * completed. The file also covers the 80-bit float conversion, the cp1252 code page, collections,
 * child widgets, and the reader's renaming and method hooks.
 */
#include "common/SampleLabel.h"
#include "common/TestFiles.h"
#include "document/Cp1252.h"
#include "document/Filer.h"
#include "document/Float80.h"

#include <QBuffer>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

// gtest uses this overload for QString values, so failed comparisons print the text in quotes
// rather than as raw bytes.
void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// ------------------------------------------------------------ fixtures

// A derived class: a redeclared Caption keeps its place, a new entry follows.
class TTestCounter : public TSampleLabel {
  Q_OBJECT
public:
  using TSampleLabel::TSampleLabel;
  int Start = 1;
  QString Prefix;
  static const TPublishedClass& StaticClass() {
    using T = TTestCounter;
    // Caption here reads and writes Prefix, not the base field, so a counter streams its prefix
    // under the name Caption. Startingnumber is appended after all base entries.
    static const TPublishedClass C =
        TClassBuilder<T>("TTestCounter", &TSampleLabel::StaticClass())
            .Text(
                "Caption", [](T& t) { return t.Prefix; },
                [](T& t, const QString& v) { t.Prefix = v; })
            .Integer("Startingnumber", &T::Start, [](T& t, int v) { t.Start = v; })
            .Build();
    return C;
  }
};

// The owner of a read: publishes one method for event handlers.
class TTestForm : public QObject {
  Q_OBJECT
public:
  // Counts calls of the published LabelClick; an OnClick read with this form as owner lands here.
  int Clicks = 0;
  static const TPublishedClass& StaticClass() {
    static const TPublishedClass C =
        TClassBuilder<TTestForm>("TTestForm")
            .Method("LabelClick", [](TTestForm& f, QObject*) { ++f.Clicks; })
            .Build();
    return C;
  }
};

class StreamFixture : public ::testing::Test {
protected:
  // Registering TTestCounter also brings in TSampleLabel as its ancestor.
  void SetUp() override {
    TClassRegistry::Register(TTestCounter::StaticClass());
    TClassRegistry::Register(TTestForm::StaticClass());
  }
  // TSampleLabel is removed explicitly as well, since it was registered only through TTestCounter.
  void TearDown() override {
    TClassRegistry::Unregister(TTestCounter::StaticClass());
    TClassRegistry::Unregister(TSampleLabel::StaticClass());
    TClassRegistry::Unregister(TTestForm::StaticClass());
  }
};

// One length byte then the characters, so every name passed here is under 256 characters.
QByteArray N(const char* name) { // a bare name
  return QByteArray(1, char(std::strlen(name))) + name;
}

// The writer buffers its output, so FlushBuffer must run before the bytes reach data. The inner
// block ends the writer while the QBuffer is still open.
QByteArray Written(const std::function<void(TWriter&)>& write) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  {
    TWriter w(&buffer);
    write(w);
    w.FlushBuffer();
  }
  return data;
}

// Wraps the records in a list, as a label file does. When root is given, it becomes the writer's
// Root after each record.
QByteArray WriteObjects(const std::vector<QObject*>& objects, QObject* root = nullptr) {
  return Written([&](TWriter& w) {
    w.WriteListBegin();
    for (QObject* o : objects) {
      w.WriteRootComponent(o);
      if (root) w.Root = root;
    }
    w.WriteListEnd();
  });
}

// Objects holds what the read delivered before any error; Error is empty when the whole list was
// read.
struct TReadResult {
  std::vector<QObject*> Objects;
  QString Error;
};

// Reads a list of root records as a label file does.
TReadResult ReadObjects(const QByteArray& data, QObject* owner,
                        const std::function<void(TReader&)>& setup = nullptr) {
  TReadResult r;
  // QBuffer needs a non-const array; it is opened read-only.
  QBuffer buffer(const_cast<QByteArray*>(&data));
  buffer.open(QIODevice::ReadOnly);
  TReader reader(&buffer);
  // Hooks are installed before the first byte is read.
  if (setup) setup(reader);
  try {
    reader.ReadListBegin();
    // Objects are collected as each record completes, so those finished before a throw stay in the
    // result.
    reader.ReadComponents(owner, owner, [&](QObject* o) { r.Objects.push_back(o); });
    reader.ReadListEnd();
  } catch (const EQXError& e) {
    r.Error = e.Text();
  }
  return r;
}

// ------------------------------------------------------------ values

struct TBytesCase {
  const char* What;
  std::function<void(TWriter&)> Write;
  QByteArray Expected;
};

// Text that fits cp1252 and 255 bytes is tag 06 with a one-byte length. Longer text is 0c with a
// four-byte length, where 256 is 00 01 00 00. Text outside cp1252 is tag 14 with its UTF-8 bytes
// and their count, 8 for the three characters. The identifiers false, true and nil, in any case,
// become the single tags 08, 09 and 0d. A name longer than 255 is cut to 255.
TEST(StreamValuesTest, WritesExactBytes) {
  // Integers take the smallest tag that holds them: 02 with one signed byte for −128..127, 03 with
  // two little-endian bytes, and 04 with four. So 128 becomes 03 80 00. Floats are tag 05 plus ten
  // bytes of 80-bit extended value: 1.0 is significand 8000000000000000 and exponent 3fff, low
  // byte first.
  const std::vector<TBytesCase> cases = {
      {"0", [](TWriter& w) { w.WriteInteger(0); }, Hex("0200")},
      {"127", [](TWriter& w) { w.WriteInteger(127); }, Hex("027f")},
      {"-128", [](TWriter& w) { w.WriteInteger(-128); }, Hex("0280")},
      {"128", [](TWriter& w) { w.WriteInteger(128); }, Hex("038000")},
      {"-129", [](TWriter& w) { w.WriteInteger(-129); }, Hex("037fff")},
      {"32767", [](TWriter& w) { w.WriteInteger(32767); }, Hex("03ff7f")},
      {"32768", [](TWriter& w) { w.WriteInteger(32768); }, Hex("0400800000")},
      {"-32769", [](TWriter& w) { w.WriteInteger(-32769); }, Hex("04ff7fffff")},
      {"float 1", [](TWriter& w) { w.WriteFloat(1.0); }, Hex("050000000000000080ff3f")},
      {"float 2.65f", [](TWriter& w) { w.WriteFloat(2.65f); }, Hex("0500000000009a99a90040")},
      {"float 2", [](TWriter& w) { w.WriteFloat(2); }, Hex("0500000000000000800040")},
      {"float 0", [](TWriter& w) { w.WriteFloat(0); }, Hex("0500000000000000000000")},
      {"float -0.5", [](TWriter& w) { w.WriteFloat(-0.5); }, Hex("050000000000000080febf")},
      {"empty text", [](TWriter& w) { w.WriteString(""); }, Hex("0600")},
      {"text", [](TWriter& w) { w.WriteString("LJ"); }, Hex("06024c4a")},
      {"cp1252 text", [](TWriter& w) { w.WriteString(QString::fromUtf8("€é?")); },
       Hex("0603") + Hex("80e93f")},
      {"text beyond cp1252", [](TWriter& w) { w.WriteString(QString::fromUtf8("€é中")); },
       Hex("1408000000") + Hex("e282ac c3a9 e4b8ad")},
      {"255 chars", [](TWriter& w) { w.WriteString(QString(255, 'a')); },
       Hex("06ff") + QByteArray(255, 'a')},
      {"256 chars", [](TWriter& w) { w.WriteString(QString(256, 'a')); },
       Hex("0c00010000") + QByteArray(256, 'a')},
      {"300 chars", [](TWriter& w) { w.WriteString(QString(300, 'b')); },
       Hex("0c2c010000") + QByteArray(300, 'b')},
      {"ident", [](TWriter& w) { w.WriteIdent("clSilver"); }, Hex("07") + N("clSilver")},
      {"False", [](TWriter& w) { w.WriteIdent("false"); }, Hex("08")},
      {"True", [](TWriter& w) { w.WriteIdent("TRUE"); }, Hex("09")},
      {"nil", [](TWriter& w) { w.WriteIdent("Nil"); }, Hex("0d")},
      {"booleans",
       [](TWriter& w) {
         w.WriteBoolean(false);
         w.WriteBoolean(true);
       },
       Hex("0809")},
      {"empty set", [](TWriter& w) { w.WriteSet({}); }, Hex("0b00")},
      {"bold italic",
       [](TWriter& w) {
         // A set is tag 0b, each member as a name, then a closing zero byte.
         w.WriteSet({"fsBold", "fsItalic"});
       },
       Hex("0b") + N("fsBold") + N("fsItalic") + Hex("00")},
      {"binary", [](TWriter& w) { w.WriteBinary([](QIODevice& d) { d.write("abc"); }); },
       Hex("0a03000000616263")},
      {"char", [](TWriter& w) { w.WriteChar(QChar(0xE9)); }, Hex("0601e9")},
      {"list",
       [](TWriter& w) {
         // An empty list is just the begin tag 01 and the end byte 00.
         w.WriteListBegin();
         w.WriteListEnd();
       },
       Hex("0100")},
      {"long name cut", [](TWriter& w) { w.WriteName(QString(300, 'n')); },
       Hex("ff") + QByteArray(255, 'n')},
  };
  // The bytes are compared as spaced hex, so a failure shows exactly which byte differs.
  for (const TBytesCase& c : cases)
    EXPECT_EQ(Written(c.Write).toHex(' '), c.Expected.toHex(' ')) << c.What;
}

// An empty design with the default sheet layout: the values list of a label
// file, single-precision lengths widened.
TEST(StreamValuesTest, EmptyDefaultLabelFileIs178Bytes) {
  const QByteArray out = Written([](TWriter& w) {
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteListBegin();
    w.WriteString("Avery 5160 Address");
    w.WriteFloat(1.0f);
    w.WriteFloat(2.65f);
    w.WriteInteger(3);
    w.WriteInteger(10);
    for (float f : {0.5f, 0.188f, 2.765f, 1.01f, 8.5f, 11.0f, 0.0f, 0.0f})
      w.WriteFloat(f);
    for (const char* t : {"LJ", "LTR", "RR", "ADDRESS/SHIPPING LABELS", ""})
      w.WriteString(t);
    w.WriteListEnd();
  });
  // 178 is made of 5 bytes of empty list, list begin and string head, then 18 name bytes. Ten
  // floats of 11 bytes add 110, and two one-byte integers add 4. The five strings add 4 + 5 + 4 +
  // 25 + 2 = 40, and the closing 00 adds 1.
  EXPECT_EQ(out.size(), 178);
  EXPECT_EQ(out.left(23), Hex("010001 0612") + "Avery 5160 Address");
  EXPECT_EQ(out.mid(23, 22).toHex(' '),
            Hex("050000000000000080ff3f 0500000000009a99a90040").toHex(' '));
  // The last string is empty (06 00), and the list end follows it.
  EXPECT_EQ(out.right(3), Hex("060000"));
}

TEST(StreamValuesTest, Float80ReadsRoundToNearestEven) {
  struct TCase {
    const char* Bytes;
    double Expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The first eight bytes are the significand, low byte first, with an explicit integer bit; the
  // last two hold sign and exponent. A double keeps 53 of the 64 significand bits, so 11 are
  // dropped. 0x400 is exactly half an ulp and stays at 1.0 by ties to even, while 0x600 is above
  // half and rounds up. Exponent 43ff is 1024 above the bias, beyond the double range.
  const TCase cases[] = {
      {"0000000000000080ff3f", 1.0},
      {"000000000000f0ff0000", 0.0},           // pseudo-denormal far below double range
      {"0000000000000000ff3f", 0.0},           // unnormal zero significand
      {"0000000000000040ff3f", 0.5},           // unnormal: read by value
      {"0004000000000080ff3f", 1.0},           // exactly half an ulp above 1: ties to even
      {"0006000000000080ff3f", 1.0 + 0x1p-52}, // above half: up
      {"0000000000000080ff7f", inf},
      {"0000000000000080ffff", -inf},
      {"0000000000000080ff43", inf},       // 2^1024 overflows
      {"00fcffffffffffff fe43", inf},      // rounds up past the largest double
      {"0000000000000080ce3b", 0x1p-1073}, // smallest denormals
      {"0000000000000080cd3b", 0x1p-1074},
      {"0000000000000080cc3b", 0.0},       // half the smallest denormal: to even 0
      {"0100000000000080cc3b", 0x1p-1074}, // just above half: up
      {"000000000000c0ffcd3b", 0x1p-1073}, // 1.5 smallest: tie to even 2
  };
  for (const TCase& c : cases) {
    const QByteArray b = Hex(c.Bytes);
    TFloat80Bytes f;
    std::memcpy(f.data(), b.constData(), 10);
    EXPECT_EQ(Float80ToDouble(f), c.Expected) << c.Bytes;
  }
  TFloat80Bytes nan = DoubleToFloat80(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(Float80ToDouble(nan)));
  // Byte 7 is the top significand byte, holding the explicit integer bit; zeroing it clears that
  // bit on the NaN.
  nan[7] = 0; // pseudo-NaN encodings stay NaN
  EXPECT_TRUE(std::isnan(Float80ToDouble(nan)));
  // Every double survives the round trip exactly, denormals and sign included.
  for (double d : {0.0, -0.0, 1e-310, -4.9e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                   0.1, -2.65, inf}) {
    // The check covers both value and sign, so −0.0 and negative denormals must keep their sign
    // bit.
    const double back = Float80ToDouble(DoubleToFloat80(d));
    EXPECT_EQ(back, d);
    EXPECT_EQ(std::signbit(back), std::signbit(d));
  }
}

TEST(StreamValuesTest, Cp1252RoundTripsEveryByte) {
  QByteArray all;
  for (int i = 0; i < 256; ++i)
    all.append(char(i));
  // Every byte value, including 0x80–0x9f, must come back unchanged after decoding and
  // re-encoding.
  EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
  EXPECT_EQ(FromCp1252("\x80\x9f"), QString::fromUtf8("€Ÿ"));
}

TEST(StreamValuesTest, ReaderAcceptsEveryFormAndRejectsWrongTags) {
  const QByteArray data = Hex("02ff 03 0080 04 00000080 0205 0c03000000616263 08 09 0d 0b") +
                          N("a") + Hex("00") + Hex("0a0200000078790100") + Hex("05");
  QBuffer buffer(const_cast<QByteArray*>(&data));
  buffer.open(QIODevice::ReadOnly);
  TReader r(&buffer);
  // 02 ff is the signed byte −1; 03 0080 and 04 00000080 are the 16- and 32-bit minimums.
  EXPECT_EQ(r.ReadInteger(), -1);
  EXPECT_EQ(r.ReadInteger(), -32768);
  EXPECT_EQ(r.ReadInteger(), std::numeric_limits<qint32>::min());
  // The integer form 02 05 is accepted where a float is asked for.
  EXPECT_EQ(r.ReadFloat(), 5.0); // a float written as an integer
  EXPECT_EQ(r.ReadString(), "abc");
  // The bare tags 08, 09 and 0d read back as identifiers spelled False, True and nil.
  EXPECT_EQ(r.ReadIdent(), "False");
  EXPECT_EQ(r.ReadIdent(), "True");
  EXPECT_EQ(r.ReadIdent(), "nil");
  EXPECT_EQ(r.ReadSet(), QStringList{"a"});
  EXPECT_EQ(r.ReadBinary(), "xy");
  // The failing read still consumes the list-begin tag, so the next byte seen is the list end.
  EXPECT_THROW(r.ReadInteger(), EReadError); // list start is no integer
  EXPECT_TRUE(r.EndOfList());
  r.ReadListEnd();
  try {
    // Tag 05 is the last byte, so its ten value bytes are missing.
    r.ReadFloat(); // tag without its payload
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Text(), "Stream read error");
  }
}

// ------------------------------------------------------------ objects

TEST_F(StreamFixture, WritesOnlyStoredNonDefaultPropertiesInOrder) {
  TSampleLabel label;
  label.setObjectName("L1");
  label.Left = 10;
  label.Top = 20;
  // A record is "TPF0", the class name and object name, then the stored properties in table order,
  // then two zero bytes. Width 142 takes the 16-bit form and Height 33 the one-byte form.
  // BackColor is written as the colour name clWhite.
  const QByteArray expected = QByteArray("TPF0") + N("TSampleLabel") + N("L1") + N("Left") +
                              Hex("020a") + N("Top") + Hex("0214") + N("Width") + Hex("038e00") +
                              N("Height") + Hex("0221") + N("Locked") + Hex("08") +
                              N("Unselectable") + Hex("08") + N("Transparent") + Hex("09") +
                              N("BackColor") + Hex("07") + N("clWhite") + Hex("0000");
  EXPECT_EQ(Written([&](TWriter& w) { w.WriteRootComponent(&label); }).toHex(' '),
            expected.toHex(' '));

  // An own font follows Caption; colours without a name are integers.
  label.ParentFont = false;
  label.Caption = "Hi";
  label.Font.Color = 0xC0C0C0;
  label.Font.Style = 3;
  // 0xC0C0C0 has a colour name and is written as clSilver. 0x123456 has none and becomes 04 56 34
  // 12 00, low byte first.
  label.BackColor = 0x123456;
  // 0x80000005 is written as clWindow, under the stored name colorHighlight.
  label.ColorHighlight = 0x80000005;
  // Font.Height f3 is −13, and Font.Style 3 becomes the members fsBold and fsItalic.
  const QByteArray font = N("Caption") + Hex("06024869") + N("Font.Color") + Hex("07") +
                          N("clSilver") + N("Font.Height") + Hex("02f3") + N("Font.Name") +
                          Hex("0605") + "Arial" + N("Font.Style") + Hex("0b") + N("fsBold") +
                          N("fsItalic") + Hex("00");
  const QByteArray out = Written([&](TWriter& w) { w.WriteRootComponent(&label); });
  EXPECT_TRUE(out.contains(font)) << out.toHex(' ').constData();
  EXPECT_TRUE(out.contains(N("BackColor") + Hex("0456341200")));
  EXPECT_TRUE(out.contains(N("colorHighlight") + Hex("07") + N("clWindow")));
}

TEST_F(StreamFixture, RoundTripIsByteIdentical) {
  TTestForm form;
  TSampleLabel a;
  a.setObjectName("First");
  // The values are chosen to hit each form. −70000 needs four bytes, Left 300 two, and the
  // 300-character Hint the long-string tag. Picture, Mark, Items and OnClick take the binary,
  // char, list and method-name forms.
  a.Tag = -70000;
  a.Left = 300;
  a.Hint = QString(300, 'h');
  a.Locked = true;
  a.Alignment = TSampleAlignment::taCenter;
  a.ColorHighlight = 0x1FFFFFFF;
  a.Angle = 2.65f;
  a.Caption = QString::fromUtf8("Größe €");
  a.ParentFont = false;
  a.Font.Pitch = 2;
  a.Font.Style = 0;
  a.Items = {"one", "", "three"};
  a.Picture = QByteArray("\0\1\2", 3);
  a.Mark = QChar(0xE9);
  a.OnClick = TMethod{&form, "LabelClick", nullptr};
  TTestCounter b;
  b.setObjectName("Second");
  b.Prefix = "No. ";
  b.Start = 1000;
  b.Buddy = &a;
  a.setParent(&form);
  b.setParent(&form);

  const QByteArray first = Written([&](TWriter& w) {
    w.WriteListBegin();
    // Root is the form, so OnClick is written as the name of the form's method and Buddy as the
    // name of the object it refers to.
    w.Root = &form;
    // Each object is written as a signature plus component, so both records sit in the one list
    // the reader expects.
    w.WriteSignature();
    w.WriteComponent(&a);
    w.WriteSignature();
    w.WriteComponent(&b);
    w.WriteListEnd();
  });
  // Items is written under Items.Strings as a list of short strings, with the empty line as 06 00.
  EXPECT_TRUE(first.contains(N("Items.Strings") + Hex("0106036f6e65 0600 06057468726565 00")));
  EXPECT_TRUE(first.contains(N("OnClick") + Hex("07") + N("LabelClick")));

  TTestForm target;
  const TReadResult r = ReadObjects(first, &target);
  ASSERT_EQ(r.Error, "");
  ASSERT_EQ(r.Objects.size(), 2u);
  auto* a2 = qobject_cast<TSampleLabel*>(r.Objects[0]);
  auto* b2 = qobject_cast<TTestCounter*>(r.Objects[1]);
  ASSERT_TRUE(a2 && b2);
  EXPECT_EQ(a2->Caption, a.Caption);
  EXPECT_EQ(a2->Hint, a.Hint);
  // Angle was set from a float, so it reads back as 2.65f widened, not as 2.65.
  EXPECT_EQ(a2->Angle, double(2.65f));
  EXPECT_EQ(a2->Items, a.Items);
  EXPECT_EQ(a2->Picture, a.Picture);
  EXPECT_EQ(a2->Tag, -70000);
  EXPECT_EQ(b2->Buddy, a2); // reference resolved by name after the read
  EXPECT_EQ(b2->Prefix, "No. ");
  // Log holds exactly the loading and loaded notifications, in that order.
  EXPECT_EQ(a2->Log, (QStringList{"loading", "loaded"}));
  ASSERT_TRUE(a2->OnClick.Code);
  // The method was looked up on the reading owner, so the call counts on target, not on form.
  a2->OnClick.Code(a2);
  EXPECT_EQ(target.Clicks, 1);

  a2->ParentFont = false; // font ownership is the object's own state
  const QByteArray second = Written([&](TWriter& w) {
    w.WriteListBegin();
    w.Root = &target;
    w.WriteSignature();
    w.WriteComponent(a2);
    w.WriteSignature();
    w.WriteComponent(b2);
    w.WriteListEnd();
  });
  // Re-writing the read objects against target must reproduce the first bytes exactly.
  EXPECT_EQ(second.toHex(' '), first.toHex(' '));
}

TEST_F(StreamFixture, RenameHookAndPerObjectCallback) {
  TSampleLabel a, b;
  a.setObjectName("X");
  b.setObjectName("X");
  const QByteArray data = WriteObjects({&a, &b});
  QObject owner;
  int n = 0;
  // Both records carry the name X. OnSetName rewrites each name before it is applied, so the two
  // get distinct names and both end up as children of owner.
  const TReadResult r = ReadObjects(data, &owner, [&](TReader& reader) {
    reader.OnSetName = [&](TReader&, QObject*, QString& name) {
      name = QStringLiteral("Component%1").arg(n++);
    };
  });
  ASSERT_EQ(r.Error, "");
  ASSERT_EQ(r.Objects.size(), 2u);
  EXPECT_EQ(r.Objects[0]->objectName(), "Component0");
  EXPECT_EQ(r.Objects[1]->objectName(), "Component1");
  EXPECT_EQ(r.Objects[1]->parent(), &owner);
}

TEST_F(StreamFixture, UnknownEventNamesGoThroughTheMethodHook) {
  // The leading 01 opens the list, and the three trailing zero bytes end the record and the list.
  const QByteArray data = QByteArray("\x01TPF0", 5) + N("TSampleLabel") + N("A") + N("OnClick") +
                          Hex("07") + N("Elsewhere") + Hex("000000");
  QObject owner; // publishes nothing
  // The owner publishes no method named Elsewhere, so without a hook the read fails on OnClick.
  EXPECT_EQ(ReadObjects(data, &owner).Error, "Error reading A.OnClick: Invalid property value");
  QString asked;
  const TReadResult r = ReadObjects(data, &owner, [&](TReader& reader) {
    // The hook receives the unknown name. Leaving the code unset and error false lets the read go
    // on with the event unassigned.
    reader.OnFindMethod = [&](TReader&, const QString& name, TMethodCode&, bool& error) {
      asked = name;
      error = false;
    };
  });
  EXPECT_EQ(r.Error, "");
  EXPECT_EQ(asked, "Elsewhere");
  ASSERT_EQ(r.Objects.size(), 1u);
  EXPECT_FALSE(qobject_cast<TSampleLabel*>(r.Objects[0])->OnClick.Assigned());
}

struct TErrorCase {
  const char* What;
  QByteArray Record; // after "TPF0"
  const char* Message;
};

TEST_F(StreamFixture, ReadErrorsStopTheReadAndKeepEarlierObjects) {
  const QByteArray head = N("TSampleLabel") + N("B");
  // Messages name the object and property, or the class when the object name is empty, as in the
  // last case. A long string claiming 0x7fffffff bytes with only three present is a stream read
  // error. A dotted path through an integer is an invalid path.
  const std::vector<TErrorCase> cases = {
      {"class", N("TFoo") + N("B") + Hex("0000"), "Class TFoo not found"},
      {"wrong tag", head + N("Left") + Hex("0601") + "x",
       "Error reading B.Left: Invalid property value"},
      {"enum name", head + N("Alignment") + Hex("07") + N("taNowhere"),
       "Error reading B.Alignment: Invalid property value"},
      {"colour name", head + N("BackColor") + Hex("07") + N("clNothing"),
       "Error reading B.BackColor: Invalid property value"},
      {"set member",
       head + N("Font.Style") + Hex("0b") + N("fsWide") + N("fsBold") + Hex("00") + N("X"),
       "Error reading B.Font.Style: Invalid property value"},
      {"char length", head + N("Mark") + Hex("06026162"),
       "Error reading B.Mark: Invalid property value"},
      {"path", head + N("Left.Size") + Hex("0201"),
       "Error reading B.Left.Size: Invalid property path"},
      {"unknown", head + N("Colour") + Hex("010102030000"),
       "Error reading B.Colour: Property does not exist"},
      {"truncated", head + N("Hint") + Hex("0c ffffff7f") + "abc",
       "Error reading B.Hint: Stream read error"},
      {"no name", QByteArray(N("TSampleLabel")) + Hex("00") + N("Top") + Hex("03"),
       "Error reading TSampleLabel.Top: Stream read error"},
  };
  TSampleLabel first;
  first.setObjectName("A");
  const QByteArray good = WriteObjects({&first});
  for (const TErrorCase& c : cases) {
    // Dropping the last byte removes the list end, so the broken record follows the good one
    // inside the same list.
    QByteArray data = good.left(good.size() - 1) + "TPF0" + c.Record;
    QObject owner;
    const TReadResult r = ReadObjects(data, &owner);
    EXPECT_EQ(r.Error, c.Message) << c.What;
    ASSERT_EQ(r.Objects.size(), 1u) << c.What;
    EXPECT_EQ(owner.children().size(), 1) << c.What; // the failed object is freed
    // Not left half-loaded.
    EXPECT_EQ(qobject_cast<TSampleLabel*>(r.Objects[0])->Log, (QStringList{"loading", "loaded"}))
        << c.What;
  }
  QObject owner;
  // The signature must be TPF0 exactly.
  EXPECT_EQ(ReadObjects(Hex("01") + "TPFX", &owner).Error, "Invalid stream format");
}

TEST_F(StreamFixture, ReadOnlyPropertyIsRejected) {
  // Left is published without a setter, so a stored value for it cannot be read in.
  static const TPublishedClass cls = TClassBuilder<TSampleLabel>("TReadOnlyLabel")
                                         .Integer("Left", &TSampleLabel::Left, nullptr)
                                         .Build();
  TClassRegistry::Register(cls);
  QObject owner;
  const QByteArray data =
      Hex("01") + "TPF0" + N("TReadOnlyLabel") + N("R") + N("Left") + Hex("0201000000");
  EXPECT_EQ(ReadObjects(data, &owner).Error, "Error reading R.Left: Property is read-only");
  TClassRegistry::Unregister(cls);
}

TEST_F(StreamFixture, PrefixByteIsAccepted) {
  QObject owner;
  auto* existing = new TSampleLabel(&owner);
  existing->setObjectName("Old");
  // The second record's prefix byte marks it as inherited, so the reader finds the existing child
  // named Old and loads Top 9 into it. The first record's prefix is followed by further bytes and
  // is still read.
  const QByteArray data = Hex("01") + "TPF0" + Hex("f2 0203") + N("TSampleLabel") + N("New") +
                          Hex("0000") + "TPF0" + Hex("f1") + N("TSampleLabel") + N("Old") +
                          N("Top") + Hex("0209 00 00 00");
  const TReadResult r = ReadObjects(data, &owner);
  EXPECT_EQ(r.Error, "");
  ASSERT_EQ(r.Objects.size(), 2u);
  EXPECT_EQ(r.Objects[0]->objectName(), "New");
  EXPECT_EQ(r.Objects[1], existing); // inherited: found, not created
  EXPECT_EQ(existing->Top, 9);
}

TEST_F(StreamFixture, TruncatedAtEveryOffsetKeepsCompletedObjects) {
  TSampleLabel a, b;
  a.setObjectName("A");
  a.Caption = "first";
  b.setObjectName("B");
  b.ParentFont = false;
  b.Items = {"x"};
  const QByteArray data = WriteObjects({&a, &b});
  // This is where the second record starts; searching from offset 5 skips the first signature at
  // offset 1.
  const qsizetype endOfFirst = data.indexOf("TPF0", 5);
  // Every cut loses at least the list end, so each read reports an error. The first object
  // survives once the cut reaches the second signature, and both survive only when just the final
  // byte is missing.
  for (qsizetype cut = 0; cut < data.size(); ++cut) {
    QObject owner;
    const TReadResult r = ReadObjects(data.left(cut), &owner);
    EXPECT_FALSE(r.Error.isEmpty()) << cut;
    EXPECT_EQ(owner.children().size(), cut == data.size() - 1 ? 2
                                       : cut >= endOfFirst    ? 1
                                                              : 0)
        << cut;
  }
}

TEST_F(StreamFixture, DeepNestingFailsInsteadOfExhaustingTheStack) {
  const QByteArray data =
      Hex("01") + "TPF0" + N("TSampleLabel") + N("D") + N("Nothing") + QByteArray(100000, '\x01');
  QObject owner;
  EXPECT_EQ(ReadObjects(data, &owner).Error, "Error reading D.Nothing: Invalid stream format");
}

// A collection of plain items, read with and without indexes.
struct TTestItem {
  // TTestItem is a plain struct, not a QObject, yet the builder publishes its field the same way.
  int Value = 0;
  static const TPublishedClass& StaticClass() {
    static const TPublishedClass C =
        TClassBuilder<TTestItem>("TTestItem")
            .Integer("Value", &TTestItem::Value, [](TTestItem& i, int v) { i.Value = v; })
            .Build();
    return C;
  }
};

class TTestList : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  // Items are owned through unique_ptr, so clearing the vector frees them.
  std::vector<std::unique_ptr<TTestItem>> Items;
  static const TPublishedClass& StaticClass() {
    using T = TTestList;
    // The collection entry gives the writer the count and each item. It gives the reader a clear
    // and an add that returns the new item to fill.
    static const TPublishedClass C =
        TClassBuilder<T>("TTestList")
            .Collection<TTestItem>(
                "Items", TTestItem::StaticClass(), [](T& t) { return t.Items.size(); },
                [](T& t, int i) { return t.Items[i].get(); }, [](T& t) { t.Items.clear(); },
                [](T& t) { return t.Items.emplace_back(new TTestItem).get(); })
            .Build();
    return C;
  }
};

TEST_F(StreamFixture, CollectionsRoundTripAndAcceptIndexes) {
  TClassRegistry::Register(TTestList::StaticClass());
  TTestList list;
  list.Items.emplace_back(new TTestItem{5});
  list.Items.emplace_back(new TTestItem{0});
  const QByteArray data = WriteObjects({&list});
  // A collection is tag 0e, then each item as 01, its properties and 00, then a closing 00; Value
  // 0 is still written.
  EXPECT_TRUE(data.contains(N("Items") + Hex("0e 01") + N("Value") + Hex("0205 00 01") +
                            N("Value") + Hex("0200 00 00")));
  // Here an integer 2 precedes the item, so the read fills index 2 and the list grows to three
  // items.
  const QByteArray indexed = Hex("01") + "TPF0" + N("TTestList") + N("") + N("Items") +
                             Hex("0e 0202 01") + N("Value") + Hex("0207 00 00 00 00 00");
  QObject owner;
  const TReadResult r = ReadObjects(indexed, &owner);
  ASSERT_EQ(r.Error, "");
  auto* read = qobject_cast<TTestList*>(r.Objects.at(0));
  ASSERT_EQ(read->Items.size(), 3u);
  EXPECT_EQ(read->Items[2]->Value, 7);
  // An index of 0x7fffffff is refused instead of growing the list that far.
  const QByteArray huge = Hex("01") + "TPF0" + N("TTestList") + N("") + N("Items") +
                          Hex("0e 04ffffff7f 01 00 00 00 00");
  EXPECT_EQ(ReadObjects(huge, &owner).Error,
            "Error reading TTestList.Items: Invalid property value");
  TClassRegistry::Unregister(TTestList::StaticClass());
}

class TTestWidget : public QWidget {
  Q_OBJECT
public:
  explicit TTestWidget(QWidget* parent = nullptr) : QWidget(parent) {}
  // Left maps onto the widget's position: it is read through QWidget::x and set by moving the
  // widget.
  static const TPublishedClass& StaticClass() {
    static const TPublishedClass C =
        TClassBuilder<TTestWidget>("TTestWidget")
            .Integer("Left", &QWidget::x, [](TTestWidget& w, int v) { w.move(v, w.y()); })
            .Build();
    return C;
  }
};

TEST_F(StreamFixture, WidgetsBecomeChildWidgetsOfTheParent) {
  TClassRegistry::Register(TTestWidget::StaticClass());
  QWidget panel;
  TTestWidget w;
  w.move(12, 0);
  const TReadResult r = ReadObjects(WriteObjects({&w}), &panel);
  ASSERT_EQ(r.Error, "");
  auto* read = qobject_cast<TTestWidget*>(r.Objects.at(0));
  // A widget read under a QWidget owner gets it as its parent widget, not only as its QObject
  // parent.
  EXPECT_EQ(read->parentWidget(), &panel);
  EXPECT_EQ(read->x(), 12);
  TClassRegistry::Unregister(TTestWidget::StaticClass());
}

} // namespace

#include "StreamTest.moc"
