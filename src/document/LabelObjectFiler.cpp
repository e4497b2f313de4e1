/*
 * Writes label objects as component stream records and reads them back into a panel, for label
 * files, the clipboard file and cloning. Every write frames its records in one list through
 * WriteObjects; a label file then appends a second list holding the layout values. Every read goes
 * through ReadObjects. Before reading, it fills TakenNames from the owner and parent so that
 * Rename can hand out unused Component names. It also offsets each object while FPasting is set.
 * TakenNames and NextNumber matter only during a read.
 */
#include "document/LabelObjectFiler.h"

#include "document/Filer.h"
#include "document/LayoutIO.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString Native(const QString& fileName) {
  return QDir::toNativeSeparators(fileName);
}

// Writes through a temporary file beside fileName that replaces it only when
// everything was written.
void WriteFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EFilerError(QStringLiteral("Cannot create file %1").arg(Native(fileName)));
  write(file); // on an exception the temporary file is discarded
  if (!file.commit())
    throw EFilerError(
        QStringLiteral("Cannot create file %1. %2").arg(Native(fileName), file.errorString()));
}

// Moves an object by (dx, dy) through its published Left and Top.
void MoveBy(QObject* object, int dx, int dy) {
  const TPublishedClass* cls = TClassRegistry::FindFor(object);
  if (!cls) return;
  for (const char* name : {"Left", "Top"}) {
    const TPropInfo* p = cls->FindProp(QLatin1String(name));
    // A class without Left or Top, or a property lacking either ordinal accessor, is skipped.
    // name[0] picks dx for Left and dy for Top.
    if (!p || !p->GetOrd || !p->SetOrd) continue;
    p->SetOrd(object, p->GetOrd(object) + (name[0] == 'L' ? dx : dy));
  }
}

void CollectNames(const QObject* root, QSet<QString>& names) {
  if (!root) return;
  if (!root->objectName().isEmpty()) names.insert(root->objectName());
  // findChildren searches recursively, so the names of nested objects count as taken too.
  for (const QObject* o : root->findChildren<QObject*>())
    if (!o->objectName().isEmpty()) names.insert(o->objectName());
}

constexpr int PasteOffset = 15;
constexpr int MaxComponentNumber = 1000;

} // namespace

QObjectList TGLabelObjectFiler::LabelObjects(const QObject* panel) {
  QObjectList list;
  if (!panel) return list;
  for (QObject* child : panel->children())
    if (TClassRegistry::FindFor(child)) list.append(child);
  return list;
}

void TGLabelObjectFiler::WriteObjects(const QObjectList& objects, QIODevice& stream) {
  TWriter writer(&stream);
  writer.Records = objects;
  writer.WriteListBegin();
  for (QObject* o : objects)
    writer.WriteRootComponent(o);
  writer.WriteListEnd();
  writer.FlushBuffer();
}

void TGLabelObjectFiler::WriteObjects(const QObjectList& objects, const QString& fileName) {
  WriteFileSafely(fileName, [&](QIODevice& d) { WriteObjects(objects, d); });
}

void TGLabelObjectFiler::WriteLabelFile(const QObject* panel, QIODevice& stream,
                                        const TLabelLayout& layout) {
  // WriteObjects flushed its writer's buffer, so this second writer appends the layout list after
  // the objects' list. The file overload runs both into the same temporary file.
  WriteObjects(LabelObjects(panel), stream);
  TWriter writer(&stream);
  writer.WriteListBegin();
  WriteLayoutValues(writer, layout);
  writer.WriteListEnd();
  writer.FlushBuffer();
}

void TGLabelObjectFiler::WriteLabelFile(const QObject* panel, const QString& fileName,
                                        const TLabelLayout& layout) {
  WriteFileSafely(fileName, [&](QIODevice& d) { WriteLabelFile(panel, d, layout); });
}

void TGLabelObjectFiler::WriteSelection(const QObjectList& objects, const QString& fileName) {
  // An empty selection writes no file at all, so an existing clipboard file is left as it is.
  if (objects.isEmpty()) return;
  WriteObjects(objects, fileName);
}

void TGLabelObjectFiler::WriteObject(const QObject* object, const QString& fileName) {
  WriteObjects({const_cast<QObject*>(object)}, fileName);
}

void TGLabelObjectFiler::Rename(QString& name) {
  // Names are only ever added during a read, so the smallest free number
  // never goes down: the search goes on from where the last one ended.
  for (; NextNumber <= MaxComponentNumber; ++NextNumber) {
    QString candidate = QStringLiteral("Component") + QString::number(NextNumber);
    // With Component0 and Component1 taken and NextNumber 0, the loop stops at 2 and leaves
    // NextNumber at 2. Component2 is then inserted, so the next call moves on to 3.
    if (!TakenNames.contains(candidate)) {
      name = std::move(candidate);
      break;
    }
  }
  // All taken: the streamed name stays.
  TakenNames.insert(name);
}

void TGLabelObjectFiler::ReadObjects(TReader& reader, QObject* owner, QObject* parent,
                                     QObjectList* read) {
  FOwner = owner;
  TakenNames.clear();
  NextNumber = 0;
  CollectNames(owner, TakenNames);
  if (parent && parent != owner) CollectNames(parent, TakenNames);
  // Without KeepNames, every name the reader sets is replaced through Rename.
  if (!KeepNames) reader.OnSetName = [this](TReader&, QObject*, QString& name) { Rename(name); };
  // Handlers the root does not publish are dropped; the panel assigns its own.
  reader.OnFindMethod = [](TReader&, const QString&, TMethodCode&, bool& error) { error = false; };
  reader.ReadListBegin();
  reader.ReadComponents(owner, parent, [this, read](QObject* o) {
    // The offset is applied to each object as the reader completes it; only ReadPasted sets
    // FPasting.
    if (FPasting) MoveBy(o, PasteOffset, PasteOffset);
    if (read) read->append(o);
  });
  reader.ReadListEnd();
  TakenNames.clear();
}

void TGLabelObjectFiler::ReadLabelFile(QObject* owner, QObject* panel, TLabelLayout& layout,
                                       QIODevice& stream) {
  TReader reader(&stream);
  ReadObjects(reader, owner, panel);
  reader.ReadListBegin();
  // The layout goes into a local and is assigned only after its closing marker is read, so a
  // failure leaves the caller's layout unchanged.
  TLabelLayout read = ReadLayoutValues(reader);
  reader.ReadListEnd();
  layout = read;
}

bool TGLabelObjectFiler::ReadLabelFile(QObject* owner, QObject* panel, TLabelLayout& layout,
                                       const QString& fileName) {
  // A missing file returns false before anything is touched; an existing file that cannot be
  // opened throws instead.
  if (!QFile::exists(fileName)) return false;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFilerError(QStringLiteral("Cannot open file %1").arg(Native(fileName)));
  ReadLabelFile(owner, panel, layout, file);
  return true;
}

void TGLabelObjectFiler::ReadPasted(QObject* owner, QObject* parent, QIODevice& stream) {
  // FPasting is reset on both the normal and the exceptional path, so Pasting() is false again
  // once this returns or throws.
  FPasting = true;
  try {
    TReader reader(&stream);
    ReadObjects(reader, owner, parent);
  } catch (...) {
    FPasting = false;
    throw;
  }
  FPasting = false;
}

void TGLabelObjectFiler::ReadPasted(QObject* owner, QObject* parent, const QString& fileName) {
  if (!QFile::exists(fileName)) return;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFilerError(QStringLiteral("Cannot open file %1").arg(Native(fileName)));
  ReadPasted(owner, parent, file);
}

QObject* TGLabelObjectFiler::CloneObject(const QObject* object, QObject* owner, QObject* parent) {
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  WriteObjects({const_cast<QObject*>(object)}, buffer);
  // Rewinds so the reader starts at the list just written. The copy's name goes through Rename
  // unless KeepNames is set.
  buffer.seek(0);
  TReader reader(&buffer);
  QObjectList read;
  ReadObjects(reader, owner, parent, &read);
  return read.value(0);
}

QString ScratchLabelFileName(const QString& folder) {
  const QDir dir(folder);
  // Tries QX0.TMP, QX1.TMP and so on inside folder; it only checks whether each exists and creates
  // no file.
  for (int n = 0; n < 100000; ++n) {
    const QString name = QStringLiteral("QX") + QString::number(n) + QStringLiteral(".TMP");
    if (!dir.exists(name)) return dir.filePath(name);
  }
  return QString();
}
