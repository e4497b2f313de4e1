/*
 * Looks up names for colour and cursor values, finds published properties, extras and methods by
 * name, and keeps one registry of classes the reader can create. Register records a descriptor and
 * its creatable ancestors both by upper-cased name and by meta-object. Find looks a class up by
 * name. FindFor walks an object's meta-object chain until it reaches a registered class.
 */
#include "document/Published.h"

#include <QMetaObject>

// Linear scan, so the first entry with the value wins; for example, NameOf(0x0000FF) gives
// "clRed".
std::optional<QString> TIdentTable::NameOf(qint32 value) const {
  for (const TIdentEntry& e : Entries)
    if (e.Value == value) return QString::fromLatin1(e.Name);
  return std::nullopt;
}

// The comparison ignores case, so "CLRED" and "clred" both give 0x0000FF.
std::optional<qint32> TIdentTable::ValueOf(const QString& name) const {
  for (const TIdentEntry& e : Entries)
    if (name.compare(QLatin1String(e.Name), Qt::CaseInsensitive) == 0) return e.Value;
  return std::nullopt;
}

// Built once, on the first call. Values with the top bit set are cast to qint32, so they are
// stored as negative numbers.
const TIdentTable& ColorIdents() {
  static const TIdentTable table({
      {0x000000, "clBlack"},
      {0x000080, "clMaroon"},
      {0x008000, "clGreen"},
      {0x008080, "clOlive"},
      {0x800000, "clNavy"},
      {0x800080, "clPurple"},
      {0x808000, "clTeal"},
      {0x808080, "clGray"},
      {0xC0C0C0, "clSilver"},
      {0x0000FF, "clRed"},
      {0x00FF00, "clLime"},
      {0x00FFFF, "clYellow"},
      {0xFF0000, "clBlue"},
      {0xFF00FF, "clFuchsia"},
      {0xFFFF00, "clAqua"},
      {0xFFFFFF, "clWhite"},
      {qint32(0x80000000), "clScrollBar"},
      {qint32(0x80000001), "clBackground"},
      {qint32(0x80000002), "clActiveCaption"},
      {qint32(0x80000003), "clInactiveCaption"},
      {qint32(0x80000004), "clMenu"},
      {qint32(0x80000005), "clWindow"},
      {qint32(0x80000006), "clWindowFrame"},
      {qint32(0x80000007), "clMenuText"},
      {qint32(0x80000008), "clWindowText"},
      {qint32(0x80000009), "clCaptionText"},
      {qint32(0x8000000A), "clActiveBorder"},
      {qint32(0x8000000B), "clInactiveBorder"},
      {qint32(0x8000000C), "clAppWorkSpace"},
      {qint32(0x8000000D), "clHighlight"},
      {qint32(0x8000000E), "clHighlightText"},
      {qint32(0x8000000F), "clBtnFace"},
      {qint32(0x80000010), "clBtnShadow"},
      {qint32(0x80000011), "clGrayText"},
      {qint32(0x80000012), "clBtnText"},
      {qint32(0x80000013), "clInactiveCaptionText"},
      {qint32(0x80000014), "clBtnHighlight"},
      {qint32(0x80000015), "cl3DDkShadow"},
      {qint32(0x80000016), "cl3DLight"},
      {qint32(0x80000017), "clInfoText"},
      {qint32(0x80000018), "clInfoBk"},
      {0x1FFFFFFF, "clNone"},
  });
  return table;
}

const TIdentTable& CursorIdents() {
  static const TIdentTable table({
      {0, "crDefault"},     {-1, "crNone"},     {-2, "crArrow"},      {-3, "crCross"},
      {-4, "crIBeam"},      {-6, "crSizeNESW"}, {-7, "crSizeNS"},     {-8, "crSizeNWSE"},
      {-9, "crSizeWE"},     {-10, "crUpArrow"}, {-11, "crHourGlass"}, {-12, "crDrag"},
      {-13, "crNoDrop"},    {-14, "crHSplit"},  {-15, "crVSplit"},    {-16, "crMultiDrag"},
      {-17, "crSQLWait"},   {-18, "crNo"},      {-19, "crAppStart"},  {-20, "crHelp"},
      {-21, "crHandPoint"}, {-22, "crSizeAll"},
  });
  return table;
}

// Returns a pointer into Props, which stays valid only while this descriptor lives and is not
// changed.
const TPropInfo* TPublishedClass::FindProp(const QString& name) const {
  for (const TPropInfo& p : Props)
    if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

const TExtraEntry* TPublishedClass::FindExtra(const QString& name) const {
  for (const TExtraEntry& e : Extras)
    if (e.Name.compare(name, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

const TPublishedMethod* TPublishedClass::FindMethod(const QString& name) const {
  for (const TPublishedMethod& m : Methods)
    if (m.Name.compare(name, Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}

// The walk starts at this class itself and compares addresses, so a copy of a descriptor never
// counts as the same class.
bool TPublishedClass::InheritsFrom(const TPublishedClass& other) const {
  for (const TPublishedClass* c = this; c; c = c->Ancestor)
    if (c == &other) return true;
  return false;
}

namespace {
struct TRegistry {
  // Keys are upper-cased on insert and on lookup, which makes name lookups ignore case.
  std::map<QString, const TPublishedClass*> ByName; // upper-case names
  std::map<const QMetaObject*, const TPublishedClass*> ByMeta;
};
TRegistry& Registry() {
  static TRegistry r;
  return r;
}
} // namespace

void TClassRegistry::Register(const TPublishedClass& cls) {
  TRegistry& r = Registry();
  // The class passed in is always registered, even without a factory; its ancestors are registered
  // only when they have Create.
  for (const TPublishedClass* c = &cls; c; c = c->Ancestor) {
    if (!c->Create && c != &cls) continue;
    const QString key = c->Name.toUpper();
    auto it = r.ByName.find(key);
    // If the name is already mapped to this same descriptor, it is skipped, so two subclasses may
    // share a registered ancestor. A different descriptor throws, and entries added earlier in
    // this loop stay registered.
    if (it != r.ByName.end()) {
      if (it->second != c)
        throw EFilerError(QStringLiteral("A class named %1 already exists").arg(c->Name));
      continue;
    }
    r.ByName[key] = c;
    // A class without its own meta-object has Meta null and can be found only by name.
    if (c->Meta) r.ByMeta[c->Meta] = c;
  }
}

// An entry is erased only if it points at this descriptor; ancestors registered alongside it stay
// registered.
void TClassRegistry::Unregister(const TPublishedClass& cls) {
  TRegistry& r = Registry();
  auto it = r.ByName.find(cls.Name.toUpper());
  if (it != r.ByName.end() && it->second == &cls) r.ByName.erase(it);
  auto m = r.ByMeta.find(cls.Meta);
  if (m != r.ByMeta.end() && m->second == &cls) r.ByMeta.erase(m);
}

const TPublishedClass* TClassRegistry::Find(const QString& name) {
  TRegistry& r = Registry();
  auto it = r.ByName.find(name.toUpper());
  return it == r.ByName.end() ? nullptr : it->second;
}

// Walking superClass() lets an object of an unregistered subclass resolve to its nearest
// registered ancestor.
const TPublishedClass* TClassRegistry::FindFor(const QObject* object) {
  if (!object) return nullptr;
  TRegistry& r = Registry();
  for (const QMetaObject* m = object->metaObject(); m; m = m->superClass()) {
    auto it = r.ByMeta.find(m);
    if (it != r.ByMeta.end()) return it->second;
  }
  return nullptr;
}
