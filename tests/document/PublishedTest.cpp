#include "document/Published.h"

#include <gtest/gtest.h>

namespace {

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
  ASSERT_EQ(c.Props.size(), 3u);
  EXPECT_EQ(c.Props[0].Name, "Left");
  EXPECT_EQ(c.Props[0].Kind, TPropKind::pkText);
  EXPECT_FALSE(c.Props[0].Writable);
  EXPECT_EQ(c.Props[1].Name, "Hint");
  EXPECT_EQ(c.Props[2].Name, "Flag");
  EXPECT_EQ(c.Props[2].Default, 0);
  EXPECT_EQ(TBaseThing::StaticClass().Props[0].Kind, TPropKind::pkInteger);

  TDerivedThing t;
  t.Left = 7;
  c.Props[2].SetOrd(static_cast<QObject*>(&t), 1);
  EXPECT_TRUE(t.Flag);
  EXPECT_EQ(c.Props[0].GetText(static_cast<QObject*>(&t)), "7");
}

TEST(PublishedTest, RegistryFindsByNameAndObjectAndRejectsDuplicates) {
  TClassRegistry::Register(TDerivedThing::StaticClass());
  TClassRegistry::Register(TDerivedThing::StaticClass()); // same class again: fine
  EXPECT_EQ(TClassRegistry::Find("tderivedthing"), &TDerivedThing::StaticClass());
  EXPECT_EQ(TClassRegistry::Find("TBaseThing"), &TBaseThing::StaticClass());
  TDerivedThing t;
  EXPECT_EQ(TClassRegistry::FindFor(&t), &TDerivedThing::StaticClass());

  static const TPublishedClass other = TClassBuilder<TBaseThing>("TDerivedThing").Build();
  try {
    TClassRegistry::Register(other);
    FAIL() << "no error";
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Text(), "A class named TDerivedThing already exists");
  }
  TClassRegistry::Unregister(TDerivedThing::StaticClass());
  TClassRegistry::Unregister(TBaseThing::StaticClass());
  EXPECT_EQ(TClassRegistry::Find("TDerivedThing"), nullptr);
}

} // namespace

#include "PublishedTest.moc"
