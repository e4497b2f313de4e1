#pragma once

// Published properties: the persistent state of a streamable class, listed
// once per class in stream order (ancestors first). The component stream
// (TWriter/TReader) reads and writes objects only through these lists.
//
// A class declares its list with TClassBuilder, usually in a static function
// that returns a function-local static descriptor:
//
//   const TPublishedClass& TGGraphicControl::StaticClass() {
//     static const TPublishedClass C =
//         TClassBuilder<TGGraphicControl>("TGGraphicControl")
//             .Integer("Tag", &TGGraphicControl::Tag, &TGGraphicControl::SetTag).Default(0)
//             .Integer("Left", &TGGraphicControl::Left, &TGGraphicControl::SetLeft)
//             .Boolean("Locked", &TGGraphicControl::Locked, &TGGraphicControl::SetLocked)
//             .OnLoaded([](TGGraphicControl& c) { c.Loaded(); })
//             .Build();
//     return C;
//   }
//
// An enumeration is stored by the names of its values, which come from the
// TEnumInfo of the getter's enumeration type (platform/EnumInfo.h), so each
// type has its own names and two types may share one:
//
//   .Enum("Shape", &TGLabelShapes::Shape, &TGLabelShapes::SetShape)
//
// A derived class passes its ancestor's descriptor; its list is the
// ancestor's list followed by its own entries, and an entry whose name the
// ancestor already has replaces it in place (a redeclared property keeps the
// ancestor's position).
//
// Getters and setters are anything std::invoke accepts with a T& (member
// functions, lambdas taking T&). Instances travel as void*: for a class
// derived from QObject the pointer is always the QObject*; for any other
// (embedded) type it is the pointer to that exact type.

#include "platform/EnumInfo.h"
#include "platform/Errors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

class QIODevice;
class TWriter;
class TReader;
class TPublishedClass;

// Errors of the component stream.
class EFilerError : public EQXError {
public:
  using EQXError::EQXError;
};
class EReadError : public EFilerError {
public:
  using EFilerError::EFilerError;
};
class EClassNotFound : public EFilerError {
public:
  using EFilerError::EFilerError;
};
class EPropertyError : public EFilerError {
public:
  using EFilerError::EFilerError;
};

// Names for integer values of a type (colours, cursors); first match wins.
struct TIdentEntry {
  qint32 Value;
  const char* Name;
};
class TIdentTable {
public:
  explicit TIdentTable(std::vector<TIdentEntry> entries) : Entries(std::move(entries)) {}
  std::optional<QString> NameOf(qint32 value) const;
  std::optional<qint32> ValueOf(const QString& name) const; // case-insensitive
  const std::vector<TIdentEntry>& All() const { return Entries; }

private:
  std::vector<TIdentEntry> Entries;
};
const TIdentTable& ColorIdents();
const TIdentTable& CursorIdents();

// An event handler: a published method of Data (the root), by name.
using TMethodCode = std::function<void(QObject* sender)>;
struct TMethod {
  QObject* Data = nullptr;
  QString Name;
  TMethodCode Code;
  bool Assigned() const { return Code != nullptr || !Name.isEmpty(); }
};
struct TPublishedMethod {
  QString Name;
  std::function<void(QObject* self, QObject* sender)> Code;
};

enum class TPropKind {
  pkInteger,    // 32-bit integer; with Idents: colour, cursor
  pkEnum,       // ordinal with ValueNames (booleans: "False", "True")
  pkSet,        // bit mask of members 0..31, names in ValueNames
  pkChar,       // one character
  pkFloat,      // double, stored as 80-bit extended
  pkText,       // string
  pkObject,     // embedded object with its own property list (Font, Pen, ...)
  pkCollection, // list of items of one class
  pkStrings,    // string list, stored as "<Name>.Strings"
  pkData,       // binary data (pictures, rich text), stored as "<Name>.Data"
  pkComponent,  // reference to another component, by name
  pkEvent,      // event handler, by published method name
};

// Access to a collection property's items; instances as void* (see above).
struct TCollectionAccess {
  std::function<int(void*)> Count;
  std::function<void*(void*, int)> Item;
  std::function<void(void*)> Clear;
  std::function<void*(void*)> Add;
  const TPublishedClass* ItemClass = nullptr;
};

// Extra named data of a class that is not a published property.
struct TExtraEntry {
  QString Name;
  std::function<bool(void*)> HasData;         // written only when true
  std::function<void(void*, TWriter&)> Write; // writes exactly one value
  std::function<void(void*, TReader&)> Read;  // reads exactly one value
};

struct TPropInfo {
  QString Name;
  TPropKind Kind = TPropKind::pkInteger;
  const TIdentTable* Idents = nullptr; // pkInteger: value names
  QStringList ValueNames;              // pkEnum values, pkSet members, by ordinal
  std::optional<qint64> Default;       // ordinal kinds: not written while equal
  bool Stored = true;                  // constant stored condition
  std::function<bool(void*)> StoredFn; // stored test, when set
  bool Writable = true;

  std::function<qint64(void*)> GetOrd;
  std::function<void(void*, qint64)> SetOrd;
  std::function<double(void*)> GetFloat;
  std::function<void(void*, double)> SetFloat;
  std::function<QString(void*)> GetText;
  std::function<void(void*, const QString&)> SetText;
  std::function<void*(void*)> GetObject; // pkObject, pkCollection: the embedded instance
  const TPublishedClass* ObjectClass = nullptr;
  TCollectionAccess Collection;
  std::function<QStringList(void*)> GetStrings;
  std::function<void(void*, const QStringList&)> SetStrings;
  std::function<bool(void*)> HasData;
  std::function<void(void*, QIODevice&)> WriteData;
  std::function<void(void*, const QByteArray&)> ReadData;
  std::function<QObject*(void*)> GetComponent;
  std::function<void(void*, QObject*)> SetComponent;
  std::function<TMethod(void*)> GetMethod;
  std::function<void(void*, const TMethod&)> SetMethod;

  bool IsStored(void* instance) const { return Stored && (!StoredFn || StoredFn(instance)); }
};

class TPublishedClass {
public:
  QString Name;
  const TPublishedClass* Ancestor = nullptr;
  std::vector<TPropInfo> Props; // full list, stream order
  std::vector<TExtraEntry> Extras;
  std::vector<TPublishedMethod> Methods;
  const QMetaObject* Meta = nullptr; // QObject classes: to find the class of an object
  std::function<QObject*(QObject* owner)> Create;
  std::function<void(QObject* object, QObject* parent)> SetParent;
  std::function<QObjectList(QObject*)> Children; // child records to write
  std::function<void(QObject*)> Loading;         // reading of the object begins
  std::function<void(QObject*)> Loaded;          // the whole read has finished

  const TPropInfo* FindProp(const QString& name) const; // case-insensitive
  const TExtraEntry* FindExtra(const QString& name) const;
  const TPublishedMethod* FindMethod(const QString& name) const;
  bool InheritsFrom(const TPublishedClass& other) const;
};

// Classes that the reader can create, by name.
class TClassRegistry {
public:
  // Registers the class and those of its ancestors that can be created.
  // Raises EFilerError "A class named %s already exists" when the name is
  // taken by another class.
  static void Register(const TPublishedClass& cls);
  static void Unregister(const TPublishedClass& cls);
  static const TPublishedClass* Find(const QString& name); // case-insensitive
  // The registered class of an object: its own meta-object or the nearest
  // ancestor's.
  static const TPublishedClass* FindFor(const QObject* object);
};

namespace published_detail {
template <class T> T* Cast(void* p) {
  if constexpr (std::is_base_of_v<QObject, T>)
    return static_cast<T*>(static_cast<QObject*>(p));
  else
    return static_cast<T*>(p);
}
template <class E> void* Erase(E* e) {
  if constexpr (std::is_base_of_v<QObject, E>)
    return static_cast<void*>(static_cast<QObject*>(e));
  else
    return static_cast<void*>(e);
}
template <class T, class G> using Value = std::decay_t<std::invoke_result_t<G, T&>>;

template <class V> constexpr bool IsFlags = false;
template <class E> constexpr bool IsFlags<QFlags<E>> = true;

// The value names of a named enumeration, by ordinal (flags: by bit).
template <NamedEnum E> QStringList NamesOf() {
  QStringList names;
  for (const char* n : TEnumInfo<E>::Names)
    names << QString::fromLatin1(n);
  return names;
}
} // namespace published_detail

template <class T> class TClassBuilder {
public:
  explicit TClassBuilder(const QString& name, const TPublishedClass* ancestor = nullptr) {
    if (ancestor) {
      C = *ancestor;
      C.Create = nullptr;
    }
    C.Name = name;
    C.Ancestor = ancestor;
    if constexpr (std::is_base_of_v<QObject, T>) {
      // Without its own Q_OBJECT a class shares its base's meta-object and
      // cannot be told apart by it.
      C.Meta = ancestor && ancestor->Meta == &T::staticMetaObject ? nullptr : &T::staticMetaObject;
      C.Create = DefaultFactory();
    }
    // Widgets take their parent through QWidget::setParent, which a plain
    // QObject::setParent would bypass.
    if constexpr (requires(T & t) { t.parentWidget(); }) {
      if (!C.SetParent)
        C.SetParent = [](QObject* o, QObject* parent) {
          using W = std::remove_pointer_t<decltype(std::declval<T&>().parentWidget())>;
          static_cast<T*>(o)->setParent(qobject_cast<W*>(parent));
        };
    }
  }

  // Integer properties; getters may return any integral or enum type.
  template <class G, class S> TClassBuilder& Integer(const QString& name, G get, S set) {
    return Ordinal(name, TPropKind::pkInteger, get, set);
  }
  template <class G, class S> TClassBuilder& Color(const QString& name, G get, S set) {
    Ordinal(name, TPropKind::pkInteger, get, set);
    Last().Idents = &ColorIdents();
    return *this;
  }
  template <class G, class S> TClassBuilder& Cursor(const QString& name, G get, S set) {
    Ordinal(name, TPropKind::pkInteger, get, set);
    Last().Idents = &CursorIdents();
    return *this;
  }
  template <class G, class S> TClassBuilder& Boolean(const QString& name, G get, S set) {
    return Enum(name, {"False", "True"}, get, set);
  }
  // Enumeration of the getter's type: the value names are its TEnumInfo.
  template <class G, class S> TClassBuilder& Enum(const QString& name, G get, S set) {
    using V = published_detail::Value<T, G>;
    static_assert(NamedEnum<V>, "the getter's enumeration has no TEnumInfo");
    return Enum(name, published_detail::NamesOf<V>(), get, set);
  }
  // Enumeration of a plain ordinal type: names[i] is the name of ordinal i.
  template <class G, class S>
  TClassBuilder& Enum(const QString& name, const QStringList& names, G get, S set) {
    Ordinal(name, TPropKind::pkEnum, get, set);
    Last().ValueNames = names;
    return *this;
  }
  // Set of the getter's flag type (QFlags<E>): member i is flag bit i, named
  // by E's TEnumInfo.
  template <class G, class S> TClassBuilder& Set(const QString& name, G get, S set) {
    using V = published_detail::Value<T, G>;
    static_assert(published_detail::IsFlags<V>, "the getter does not return QFlags");
    return Set(name, published_detail::NamesOf<typename V::enum_type>(), get, set);
  }
  // Set as a plain integer: bit i of the value is member names[i].
  template <class G, class S>
  TClassBuilder& Set(const QString& name, const QStringList& members, G get, S set) {
    Ordinal(name, TPropKind::pkSet, get, set);
    Last().ValueNames = members;
    return *this;
  }
  // Character: getter returns QChar (or char).
  template <class G, class S> TClassBuilder& Char(const QString& name, G get, S set) {
    return Ordinal(name, TPropKind::pkChar, get, set);
  }
  template <class G, class S> TClassBuilder& Float(const QString& name, G get, S set) {
    TPropInfo& p = Add(name, TPropKind::pkFloat);
    p.GetFloat = [get](void* i) { return double(std::invoke(get, *Cast(i))); };
    using V = published_detail::Value<T, G>;
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetFloat = [set](void* i, double v) { std::invoke(set, *Cast(i), V(v)); };
    p.Writable = !std::is_null_pointer_v<S>;
    return *this;
  }
  template <class G, class S> TClassBuilder& Text(const QString& name, G get, S set) {
    TPropInfo& p = Add(name, TPropKind::pkText);
    p.GetText = [get](void* i) { return QString(std::invoke(get, *Cast(i))); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetText = [set](void* i, const QString& v) { std::invoke(set, *Cast(i), v); };
    p.Writable = !std::is_null_pointer_v<S>;
    return *this;
  }
  // Embedded object: get returns E* (nullptr: nothing written). Its
  // properties are written as "<name>.<inner>"; the embedded instance is
  // changed in place when read.
  template <class G> TClassBuilder& Object(const QString& name, const TPublishedClass& cls, G get) {
    TPropInfo& p = Add(name, TPropKind::pkObject);
    p.ObjectClass = &cls;
    p.GetObject = [get](void* i) -> void* {
      auto* e = std::invoke(get, *Cast(i));
      return e ? published_detail::Erase(e) : nullptr;
    };
    return *this;
  }
  // Collection of items of class itemCls, held by T itself.
  template <class I, class FCount, class FItem, class FClear, class FAdd>
  TClassBuilder& Collection(const QString& name, const TPublishedClass& itemCls, FCount count,
                            FItem item, FClear clear, FAdd add) {
    TPropInfo& p = Add(name, TPropKind::pkCollection);
    p.ObjectClass = &itemCls;
    p.GetObject = [](void* i) { return i; };
    p.Collection.ItemClass = &itemCls;
    p.Collection.Count = [count](void* i) { return int(std::invoke(count, *Cast(i))); };
    p.Collection.Item = [item](void* i, int n) -> void* {
      return published_detail::Erase<I>(std::invoke(item, *Cast(i), n));
    };
    p.Collection.Clear = [clear](void* i) { std::invoke(clear, *Cast(i)); };
    p.Collection.Add = [add](void* i) -> void* {
      return published_detail::Erase<I>(std::invoke(add, *Cast(i)));
    };
    return *this;
  }
  // String list, stored as "<name>.Strings" when it has lines.
  template <class G, class S> TClassBuilder& Strings(const QString& name, G get, S set) {
    TPropInfo& p = Add(name, TPropKind::pkStrings);
    p.GetStrings = [get](void* i) { return QStringList(std::invoke(get, *Cast(i))); };
    p.SetStrings = [set](void* i, const QStringList& v) { std::invoke(set, *Cast(i), v); };
    return *this;
  }
  // Binary data, stored as "<name>.Data" when hasData is true: write appends
  // the payload to the device, read receives it (and may throw EReadError).
  template <class H, class W, class R>
  TClassBuilder& Data(const QString& name, H hasData, W write, R read) {
    TPropInfo& p = Add(name, TPropKind::pkData);
    p.HasData = [hasData](void* i) { return bool(std::invoke(hasData, *Cast(i))); };
    p.WriteData = [write](void* i, QIODevice& d) { std::invoke(write, *Cast(i), d); };
    p.ReadData = [read](void* i, const QByteArray& b) { std::invoke(read, *Cast(i), b); };
    return *this;
  }
  // Reference to another component (QObject*), stored by name.
  template <class G, class S> TClassBuilder& Component(const QString& name, G get, S set) {
    TPropInfo& p = Add(name, TPropKind::pkComponent);
    p.GetComponent = [get](void* i) -> QObject* { return std::invoke(get, *Cast(i)); };
    p.SetComponent = [set](void* i, QObject* o) { std::invoke(set, *Cast(i), o); };
    return *this;
  }
  // Event handler (TMethod).
  template <class G, class S> TClassBuilder& Event(const QString& name, G get, S set) {
    TPropInfo& p = Add(name, TPropKind::pkEvent);
    p.GetMethod = [get](void* i) { return TMethod(std::invoke(get, *Cast(i))); };
    p.SetMethod = [set](void* i, const TMethod& m) { std::invoke(set, *Cast(i), m); };
    return *this;
  }

  // Modifiers of the entry added last.
  template <class V> TClassBuilder& Default(V value) {
    Last().Default = qint64(value);
    return *this;
  }
  TClassBuilder& NoDefault() {
    Last().Default.reset();
    return *this;
  }
  TClassBuilder& Stored(bool stored) {
    Last().Stored = stored;
    return *this;
  }
  template <class F> TClassBuilder& StoredIf(F test) {
    Last().StoredFn = [test](void* i) { return bool(std::invoke(test, *Cast(i))); };
    return *this;
  }
  TClassBuilder& ReadOnly() {
    Last().Writable = false;
    return *this;
  }

  // Class-level entries.
  template <class F>
  TClassBuilder& Extra(const QString& name, F hasData, std::function<void(T&, TWriter&)> write,
                       std::function<void(T&, TReader&)> read) {
    TExtraEntry e{name, [hasData](void* i) { return bool(std::invoke(hasData, *Cast(i))); },
                  [write](void* i, TWriter& w) { write(*Cast(i), w); },
                  [read](void* i, TReader& r) { read(*Cast(i), r); }};
    for (auto& x : C.Extras)
      if (x.Name.compare(name, Qt::CaseInsensitive) == 0) {
        x = e;
        return *this;
      }
    C.Extras.push_back(e);
    return *this;
  }
  template <class F> TClassBuilder& Method(const QString& name, F code) {
    C.Methods.push_back({name, [code](QObject* self, QObject* sender) {
                           std::invoke(code, *static_cast<T*>(self), sender);
                         }});
    return *this;
  }
  // How the reader creates an object (default: new T(owner) when T has
  // such a constructor). Pass nullptr for a class that cannot be created.
  TClassBuilder& Factory(std::function<QObject*(QObject* owner)> create) {
    C.Create = std::move(create);
    return *this;
  }
  // How the reader gives a new object its parent (default: QWidget::setParent
  // for widgets, else QObject::setParent).
  TClassBuilder& Parent(std::function<void(T&, QObject*)> set) {
    C.SetParent = [set](QObject* o, QObject* parent) { set(*static_cast<T*>(o), parent); };
    return *this;
  }
  TClassBuilder& Children(std::function<QObjectList(T&)> children) {
    C.Children = [children](QObject* o) { return children(*static_cast<T*>(o)); };
    return *this;
  }
  TClassBuilder& OnLoading(std::function<void(T&)> f) {
    C.Loading = [f](QObject* o) { f(*static_cast<T*>(o)); };
    return *this;
  }
  TClassBuilder& OnLoaded(std::function<void(T&)> f) {
    C.Loaded = [f](QObject* o) { f(*static_cast<T*>(o)); };
    return *this;
  }

  TPublishedClass Build() const { return C; }
  operator TPublishedClass() const { return C; }

private:
  static T* Cast(void* p) { return published_detail::Cast<T>(p); }

  static std::function<QObject*(QObject*)> DefaultFactory() {
    if constexpr (std::is_constructible_v<T, QObject*>)
      return [](QObject* owner) -> QObject* { return new T(owner); };
    else if constexpr (std::is_default_constructible_v<T>)
      return [](QObject*) -> QObject* { return new T(); };
    else
      return nullptr;
  }

  template <class G, class S>
  TClassBuilder& Ordinal(const QString& name, TPropKind kind, G get, S set) {
    TPropInfo& p = Add(name, kind);
    using V = published_detail::Value<T, G>;
    p.GetOrd = [get](void* i) -> qint64 {
      const V v = std::invoke(get, *Cast(i));
      if constexpr (std::is_same_v<V, QChar>)
        return v.unicode();
      else if constexpr (published_detail::IsFlags<V>)
        return qint64(v.toInt());
      else
        return qint64(v);
    };
    if constexpr (!std::is_null_pointer_v<S>) {
      p.SetOrd = [set](void* i, qint64 v) {
        if constexpr (std::is_same_v<V, QChar>)
          std::invoke(set, *Cast(i), QChar(char16_t(v)));
        else if constexpr (published_detail::IsFlags<V>)
          std::invoke(set, *Cast(i), V::fromInt(typename V::Int(v)));
        else
          std::invoke(set, *Cast(i), V(v));
      };
    }
    p.Writable = !std::is_null_pointer_v<S>;
    return *this;
  }

  TPropInfo& Add(const QString& name, TPropKind kind) {
    TPropInfo p;
    p.Name = name;
    p.Kind = kind;
    for (size_t i = 0; i < C.Props.size(); ++i)
      if (C.Props[i].Name.compare(name, Qt::CaseInsensitive) == 0) {
        C.Props[i] = p; // redeclared: keeps the ancestor's position
        LastIndex = i;
        return C.Props[i];
      }
    C.Props.push_back(p);
    LastIndex = C.Props.size() - 1;
    return C.Props.back();
  }
  TPropInfo& Last() { return C.Props.at(LastIndex); }

  TPublishedClass C;
  size_t LastIndex = 0;
};
