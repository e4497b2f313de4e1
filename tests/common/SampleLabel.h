/*
 * Declares two published classes for the stream code: a plain font struct and a QObject label.
 * Each has a StaticClass that builds its TPublishedClass once with TClassBuilder and then returns
 * that same instance. Entries are registered in the order written, each with a getter (a member
 * pointer or a const method) and a setter lambda. Default and StoredIf come right after the entry
 * they belong to. The label's Font entry reaches into its own TSampleFont member and uses that
 * struct's class, so the font is streamed as a nested object.
 */
#pragma once

// A stand-in label object for the stream tests, the fuzz targets and the
// stream benchmark: the base entries of every label object, a font with its
// stored condition, colours, an enumeration, a set, a float, a string list,
// binary data, a character, a reference, an event and loading notifications.

#include "document/Published.h"

#include <QIODevice>
#include <QObject>
#include <QStringList>

// An embedded font as label objects have one; not a QObject.
struct TSampleFont {
  qint32 Color = 0;
  int Height = -13;
  QString Name = "Arial";
  int Pitch = 0;
  quint32 Style = 0;

  static const TPublishedClass& StaticClass() {
    using F = TSampleFont;
    // A function-local static, so it is built on the first call and every later caller shares it.
    static const TPublishedClass C =
        TClassBuilder<F>("TFont")
            .Color("Color", &F::Color, [](F& f, qint32 v) { f.Color = v; })
            .Integer("Height", &F::Height, [](F& f, int v) { f.Height = v; })
            .Text("Name", &F::Name, [](F& f, const QString& v) { f.Name = v; })
            .Enum("Pitch", {"fpDefault", "fpVariable", "fpFixed"}, &F::Pitch,
                  [](F& f, int v) { f.Pitch = v; })
            .Default(0)
            .Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &F::Style,
                 [](F& f, quint32 v) { f.Style = v; })
            .Build();
    return C;
  }
};

// The enumerators are in the same order as the names given to the Alignment entry below.
enum class TSampleAlignment { taLeftJustify, taRightJustify, taCenter };

// Mimics a label object: base entries, then the class's own.
class TSampleLabel : public QObject {
  Q_OBJECT
public:
  explicit TSampleLabel(QObject* owner = nullptr) : QObject(owner) {}

  // Width and Height have no registered default, so they are streamed whatever their value.
  int Tag = 0, Left = 0, Top = 0, Width = 142, Height = 33, Cursor = 0;
  QString Hint;
  bool Locked = false, Unselectable = false;
  TSampleAlignment Alignment = TSampleAlignment::taLeftJustify;
  // These start at the values given to Default for colorHighlight and colorShadow below, so an
  // untouched label keeps them at their defaults.
  qint32 ColorHighlight = 0xFFFF00, ColorShadow = 0x808080;
  double Angle = 0;
  QString Caption;
  // The Font entry is stored only while this is false, through the StoredIf condition below.
  bool ParentFont = true;
  TSampleFont Font;
  QStringList Items;
  bool Transparent = true;
  qint32 BackColor = 0xFFFFFF;
  // Goes through the Data entry, which is written only when this is non-empty. The write lambda
  // puts the raw bytes on the device, and the read lambda takes back the whole block.
  QByteArray Picture;
  // The initial 'x' matches the entry's Default('x').
  QChar Mark = 'x';
  QObject* Buddy = nullptr;
  TMethod OnClick;
  // OnLoading appends "loading" and OnLoaded appends "loaded", so a test can check that both ran
  // and in which order.
  QStringList Log; // loading notifications

  // Left is registered through this getter and setter pair rather than through the field, so the
  // method-based form of an entry is covered too.
  int LeftValue() const { return Left; }
  void SetLeft(int v) { Left = v; }

  static const TPublishedClass& StaticClass() {
    using T = TSampleLabel;
    static const TPublishedClass C =
        TClassBuilder<T>("TSampleLabel")
            .Integer("Tag", &T::Tag, [](T& t, int v) { t.Tag = v; })
            .Default(0)
            .Integer("Left", &T::LeftValue, &T::SetLeft)
            .Integer("Top", &T::Top, [](T& t, int v) { t.Top = v; })
            .Integer("Width", &T::Width, [](T& t, int v) { t.Width = v; })
            .Integer("Height", &T::Height, [](T& t, int v) { t.Height = v; })
            .Cursor("Cursor", &T::Cursor, [](T& t, int v) { t.Cursor = v; })
            .Default(0)
            .Text("Hint", &T::Hint, [](T& t, const QString& v) { t.Hint = v; })
            .Boolean("Locked", &T::Locked, [](T& t, bool v) { t.Locked = v; })
            .Boolean("Unselectable", &T::Unselectable, [](T& t, bool v) { t.Unselectable = v; })
            .Enum("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"}, &T::Alignment,
                  [](T& t, TSampleAlignment v) { t.Alignment = v; })
            .Default(TSampleAlignment::taLeftJustify)
            .Color("colorHighlight", &T::ColorHighlight,
                   [](T& t, qint32 v) { t.ColorHighlight = v; })
            .Default(0xFFFF00)
            .Color("colorShadow", &T::ColorShadow, [](T& t, qint32 v) { t.ColorShadow = v; })
            .Default(0x808080)
            .Float("Angle", &T::Angle, [](T& t, double v) { t.Angle = v; })
            .Text("Caption", &T::Caption, [](T& t, const QString& v) { t.Caption = v; })
            .Object("Font", TSampleFont::StaticClass(), [](T& t) { return &t.Font; })
            .StoredIf([](T& t) { return !t.ParentFont; })
            .Strings("Items", &T::Items, [](T& t, const QStringList& v) { t.Items = v; })
            .Boolean("Transparent", &T::Transparent, [](T& t, bool v) { t.Transparent = v; })
            .Color("BackColor", &T::BackColor, [](T& t, qint32 v) { t.BackColor = v; })
            .Data(
                "Picture", [](T& t) { return !t.Picture.isEmpty(); },
                [](T& t, QIODevice& d) { d.write(t.Picture); },
                [](T& t, const QByteArray& b) { t.Picture = b; })
            .Char("Mark", &T::Mark, [](T& t, QChar c) { t.Mark = c; })
            .Default('x')
            .Component("Buddy", &T::Buddy, [](T& t, QObject* o) { t.Buddy = o; })
            .Event("OnClick", &T::OnClick, [](T& t, const TMethod& m) { t.OnClick = m; })
            .OnLoading([](T& t) { t.Log << "loading"; })
            .OnLoaded([](T& t) { t.Log << "loaded"; })
            .Build();
    return C;
  }
};
