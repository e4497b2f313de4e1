/*
 * Checks published class tables built with TClassBuilder, the registry that finds them by name,
 * and how enumeration and set properties stream. A derived table starts from its ancestor's
 * properties, and a redeclared name replaces the entry in place. Registering a class makes its
 * ancestor findable too. TWriter writes enumerations and sets as names of their own type, and
 * TReader rejects a name that belongs to another type.
 */
#include "document/Published.h"
#include "document/Filer.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// The base table holds an integer Left and a text Hint, each read and written through lambdas on
// the fields.
class TBaseThing : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  int Left = 0;
  QString Hint;
  static const TPublishedClass& StaticClass() {
    static const TPublishedClass C = TClassBuilder<TBaseThing>("TBaseThing")
                                         .Integer(
                                             "Left", [](TBaseThing& t) { return t.Left; },
                                             [](TBaseThing& t, int v) { t.Left = v; })
                                         .Text(
                                             "Hint", [](TBaseThing& t) { return t.Hint; },
                                             [](TBaseThing& t, const QString& v) { t.Hint = v; })
                                         .Build();
    return C;
  }
};

// Adds a boolean Flag defaulting to false and redeclares Left as text with no setter, so in this
// class Left is read-only and shown as a number string.
class TDerivedThing : public TBaseThing {
  Q_OBJECT
public:
  using TBaseThing::TBaseThing;
  bool Flag = false;
  static const TPublishedClass& StaticClass() {
    static const TPublishedClass C =
        TClassBuilder<TDerivedThing>("TDerivedThing", &TBaseThing::StaticClass())
            .Boolean(
                "Flag", [](TDerivedThing& t) { return t.Flag; },
                [](TDerivedThing& t, bool v) { t.Flag = v; })
            .Default(false)
            .Text(
                "Left", [](TDerivedThing& t) { return QString::number(t.Left); }, nullptr)
            .Build();
    return C;
  }
};

TEST(PublishedTest, DerivedListIsAncestorsFirstAndRedeclaredKeepsPosition) {
  const TPublishedClass& c = TDerivedThing::StaticClass();
  // There are three entries, not four, because the redeclared Left takes the base Left's slot at
  // index 0 instead of being appended.
  ASSERT_EQ(c.Props.size(), 3u);
  EXPECT_EQ(c.Props[0].Name, "Left");
  EXPECT_EQ(c.Props[0].Kind, TPropKind::pkText);
  EXPECT_FALSE(c.Props[0].Writable);
  EXPECT_EQ(c.Props[1].Name, "Hint");
  EXPECT_EQ(c.Props[2].Name, "Flag");
  EXPECT_EQ(c.Props[2].Default, 0);
  // Redeclaring leaves the base table unchanged; its Left is still an integer.
  EXPECT_EQ(TBaseThing::StaticClass().Props[0].Kind, TPropKind::pkInteger);

  TDerivedThing t;
  t.Left = 7;
  // SetOrd passes ordinal 1, which the boolean setter takes as true.
  c.Props[2].SetOrd(static_cast<QObject*>(&t), 1);
  EXPECT_TRUE(t.Flag);
  // GetText runs the derived getter, which formats the integer field as "7".
  EXPECT_EQ(c.Props[0].GetText(static_cast<QObject*>(&t)), "7");
}

TEST(PublishedTest, RegistryFindsByNameAndObjectAndRejectsDuplicates) {
  TClassRegistry::Register(TDerivedThing::StaticClass());
  TClassRegistry::Register(TDerivedThing::StaticClass()); // same class again: fine
  // Lookup ignores case. The base class is found although only the derived table was registered,
  // so its ancestor was registered along with it.
  EXPECT_EQ(TClassRegistry::Find("tderivedthing"), &TDerivedThing::StaticClass());
  EXPECT_EQ(TClassRegistry::Find("TBaseThing"), &TBaseThing::StaticClass());
  TDerivedThing t;
  // FindFor goes by the object's own class and gives the derived table, not the base.
  EXPECT_EQ(TClassRegistry::FindFor(&t), &TDerivedThing::StaticClass());

  // A different table under a name already taken is refused with EFilerError.
  static const TPublishedClass other = TClassBuilder<TBaseThing>("TDerivedThing").Build();
  try {
    TClassRegistry::Register(other);
    FAIL() << "no error";
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Text(), "A class named TDerivedThing already exists");
  }
  // Both tables are removed so later tests start from a registry without them.
  TClassRegistry::Unregister(TDerivedThing::StaticClass());
  TClassRegistry::Unregister(TBaseThing::StaticClass());
  EXPECT_EQ(TClassRegistry::Find("TDerivedThing"), nullptr);
}

// Two enumerations that share a value name, each with its own ordinal for
// it, and a flag set: every property is stored by its own type's names.
enum class TTestShape { stSquare, stRectangle };
// stRectangle is ordinal 1 in TTestShape but ordinal 0 here.
enum class TTestLine { stRectangle, stHorizontal };
enum class TTestStyle { tsThin = 1, tsDashed = 2, tsBold = 4 };
Q_DECLARE_FLAGS(TTestStyles, TTestStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTestStyles)

} // namespace

// The names are listed in enumerator order, which gives each ordinal its spelling.
template <> struct TEnumInfo<TTestShape> {
  static constexpr std::array Names{"stSquare", "stRectangle"};
};
template <> struct TEnumInfo<TTestLine> {
  static constexpr std::array Names{"stRectangle", "stHorizontal"};
};
template <> struct TEnumInfo<TTestStyle> {
  static constexpr std::array Names{"tsThin", "tsDashed", "tsBold"};
};

namespace {

class TTwoEnums : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  TTestShape Shape = TTestShape::stSquare;
  TTestLine Line = TTestLine::stHorizontal;
  // A set property, streamed as the names of its member flags.
  TTestStyles Style;
  static const TPublishedClass& StaticClass() {
    using T = TTwoEnums;
    static const TPublishedClass C =
        TClassBuilder<T>("TTwoEnums")
            .Enum("Shape", &T::Shape, [](T& t, TTestShape v) { t.Shape = v; })
            .Enum("Line", &T::Line, [](T& t, TTestLine v) { t.Line = v; })
            .Set("Style", &T::Style, [](T& t, TTestStyles v) { t.Style = v; })
            .Build();
    return C;
  }
};

// One length byte then the characters, so every name passed here is under 256 characters.
QByteArray N(const char* name) { // a bare name
  return QByteArray(1, char(std::strlen(name))) + name;
}

QByteArray Record(const QByteArray& props) {
  // A root record: the signature, class name, object name E, the property entries and two closing
  // zero bytes.
  return "TPF0" + N("TTwoEnums") + N("E") + props + QByteArray(2, '\0');
}

// Reads one root record; the error text, empty when it read.
QString ReadInto(const QByteArray& data, QObject* owner, TTwoEnums** read) {
  // QBuffer needs a non-const array; it is opened read-only, so the data is not changed.
  QBuffer buffer(const_cast<QByteArray*>(&data));
  buffer.open(QIODevice::ReadOnly);
  TReader reader(&buffer);
  try {
    // Owner and parent are the same object, and the callback keeps a pointer to the object read.
    reader.ReadComponents(owner, owner, [&](QObject* o) { *read = qobject_cast<TTwoEnums*>(o); });
  } catch (const EQXError& e) {
    return e.Text();
  }
  return {};
}

TEST(PublishedTest, EnumerationsSharingAValueNameStreamByTheirOwnNames) {
  TClassRegistry::Register(TTwoEnums::StaticClass());
  TTwoEnums e;
  e.setObjectName("E");
  e.Shape = TTestShape::stRectangle; // ordinal 1
  e.Line = TTestLine::stRectangle;   // ordinal 0
  e.Style = TTestStyle::tsThin | TTestStyle::tsBold;
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  {
    TWriter w(&buffer);
    w.WriteRootComponent(&e);
    w.FlushBuffer();
  }
  // Tag 07 is an identifier, so each enumeration is stored as its value's name. Tag 0b opens a
  // set, whose names end at a zero byte.
  const QByteArray expected =
      Record(N("Shape") + "\x07" + N("stRectangle") + N("Line") + "\x07" + N("stRectangle") +
             N("Style") + "\x0b" + N("tsThin") + N("tsBold") + QByteArray(1, '\0'));
  EXPECT_EQ(data.toHex(' '), expected.toHex(' '));

  QObject owner;
  TTwoEnums* read = nullptr;
  // The extra zero byte after the record ends the sequence that ReadComponents reads.
  EXPECT_EQ(ReadInto(data + QByteArray(1, '\0'), &owner, &read).toStdString(), "");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Shape, TTestShape::stRectangle);
  EXPECT_EQ(read->Line, TTestLine::stRectangle);
  EXPECT_EQ(read->Style, TTestStyle::tsThin | TTestStyle::tsBold);

  // A name of the other enumeration is not a value of this one.
  read = nullptr;
  // stHorizontal is a TTestLine name, so reading it for Shape fails, and the message names both
  // the object and the property.
  EXPECT_EQ(
      ReadInto(Record(N("Shape") + "\x07" + N("stHorizontal")) + QByteArray(1, '\0'), &owner, &read)
          .toStdString(),
      "Error reading E.Shape: Invalid property value");
  TClassRegistry::Unregister(TTwoEnums::StaticClass());
}

} // namespace

#include "PublishedTest.moc"
