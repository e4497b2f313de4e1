#pragma once

// Label files (.qx): every label object of a design panel as a component
// stream record, followed by the sheet layout. The same encoding serves the
// panel's private clipboard file and the duplication of single objects.
//
//   01, per object "TPF0" + record, 00,   01, the 18 layout values, 00
//
// Works on QObject* and the class registry only: the objects a panel holds
// are its children whose class is registered (the selection handle is not),
// so any registered label object class reads and writes.

#include "document/Layout.h"

#include <QObjectList>
#include <QSet>
#include <QString>

class QIODevice;
class TReader;

class TGLabelObjectFiler {
public:
  // The label objects of a panel: children with a registered class, in child
  // (z) order.
  static QObjectList LabelObjects(const QObject* panel);

  // Writes panel's objects and the layout. A file is written to a temporary
  // file beside it and renamed into place, so a failure leaves an existing
  // file untouched; raises EFilerError ("Cannot create file %s", "Stream
  // write error") on failure.
  void WriteLabelFile(const QObject* panel, const QString& fileName, const TLabelLayout& layout);
  void WriteLabelFile(const QObject* panel, QIODevice& stream, const TLabelLayout& layout);

  // Reads the objects as new children of panel owned by owner, then the
  // layout into layout (texts cut to their widths). Nothing at all when the
  // file does not exist. A read error (EFilerError and its kinds) passes on;
  // the objects completed before it stay on the panel and layout is
  // unchanged. Returns false when the file does not exist.
  bool ReadLabelFile(QObject* owner, QObject* panel, TLabelLayout& layout, const QString& fileName);
  void ReadLabelFile(QObject* owner, QObject* panel, TLabelLayout& layout, QIODevice& stream);

  // The clipboard file: the given objects (when there is at least one), in
  // this order, without a layout.
  void WriteSelection(const QObjectList& objects, const QString& fileName);
  // Reads the objects of a clipboard file as new children of parent, each
  // moved 15 pixels right and down. Nothing when the file does not exist.
  void ReadPasted(QObject* owner, QObject* parent, const QString& fileName);
  void ReadPasted(QObject* owner, QObject* parent, QIODevice& stream);
  // One object, without a layout.
  void WriteObject(const QObject* object, const QString& fileName);
  // A copy of object, read back through a memory stream as a new child of
  // parent owned by owner, at the same place. Returns the copy.
  QObject* CloneObject(const QObject* object, QObject* owner, QObject* parent);

  // True while a paste is read.
  bool Pasting() const { return FPasting; }

  // Objects read keep the names they were written with instead of taking
  // "Component" names (undo puts a design back exactly as it was).
  bool KeepNames = false;

private:
  void WriteObjects(const QObjectList& objects, const QString& fileName);
  void WriteObjects(const QObjectList& objects, QIODevice& stream);
  void ReadObjects(TReader& reader, QObject* owner, QObject* parent, QObjectList* read = nullptr);
  void Rename(QString& name);

  bool FPasting = false;
  QObject* FOwner = nullptr;
  QSet<QString> TakenNames; // names the owner's components bear, during a read
  int NextNumber = 0;       // no "Component" + n below it is free, during a read
};

// Name of a scratch label file for printing: folder + "QX" + n + ".TMP" for
// the smallest n from 0 for which no such file exists; empty when every n up
// to 99999 is taken.
QString ScratchLabelFileName(const QString& folder);
