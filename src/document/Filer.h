#pragma once

// The component stream: tagged values, lists, and object records holding an
// object's class name, its name and its published properties. TWriter
// produces it and TReader consumes it, both through a 1000-byte buffer over a
// QIODevice. What an object stores is decided only by its published
// property list (document/Published.h).

#include "document/Published.h"

#include <QByteArray>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

enum class TValueType : uint8_t {
  vaNull = 0, // end of a list
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  // Text that Windows-1252 cannot hold: a 32-bit length, then UTF-8 bytes.
  // Never written for text that fits, so such files keep their bytes.
  vaUTF8String = 20,
};

class TFiler {
public:
  using enum TValueType; // the value tags, unqualified in the writer and reader
  static constexpr int BufferSize = 1000;

  explicit TFiler(QIODevice* stream);
  virtual ~TFiler() = default;
  TFiler(const TFiler&) = delete;
  TFiler& operator=(const TFiler&) = delete;

  QIODevice* Stream() const { return FStream; }
  // The object whose published methods event handlers refer to.
  QObject* Root = nullptr;
  // The root objects the stream holds, in stream order, when the writer's
  // caller knows them: lets an object store a link to another as its place.
  QObjectList Records;

protected:
  QIODevice* FStream;
  char Buffer[BufferSize];
  int BufPos = 0;
  int BufEnd = 0;
};

class TWriter : public TFiler {
public:
  explicit TWriter(QIODevice* stream);
  // Flushes what is buffered; errors are lost here, call FlushBuffer first
  // to see them.
  ~TWriter() override;

  // Raises EFilerError "Stream write error" when the device refuses data.
  void FlushBuffer();
  void Write(const void* data, qint64 count);

  void WriteValue(TValueType value);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteInteger(qint32 value); // smallest form
  void WriteFloat(double value);   // always 80-bit extended
  void WriteString(const QString& value);
  // Text as UTF-8 (tag 20); WriteString uses it for text Windows-1252 cannot hold.
  void WriteUTF8String(const QString& value);
  void WriteIdent(const QString& ident); // False/True/nil become their tags
  void WriteBoolean(bool value);
  void WriteChar(QChar value);
  void WriteSet(const QStringList& members);
  void WriteBinary(const std::function<void(QIODevice&)>& writeData);
  void WriteName(const QString& name); // bare name, at most 255 characters
  void WriteSignature();

  // The signature, then the object's record. The class is the registered
  // class of the object unless given.
  void WriteRootComponent(QObject* root, const TPublishedClass* cls = nullptr);
  void WriteComponent(QObject* object, const TPublishedClass* cls = nullptr);
  // The stored properties and extra entries of one instance, paths prefixed.
  void WriteProperties(void* instance, const TPublishedClass& cls, const QString& prefix);
};

class TReader : public TFiler {
public:
  // May replace the streamed name of a new object before it is assigned.
  using TSetNameEvent = std::function<void(TReader&, QObject* component, QString& name)>;
  // Called for an event handler name the root does not publish; error comes
  // in true. Still true afterwards: "Invalid property value"; false and no
  // address: the event stays unassigned.
  using TFindMethodEvent =
      std::function<void(TReader&, const QString& methodName, TMethodCode& address, bool& error)>;

  explicit TReader(QIODevice* stream);
  // Gives back to a random-access device what was read ahead.
  ~TReader() override;

  TSetNameEvent OnSetName;
  TFindMethodEvent OnFindMethod;
  QObject* Owner = nullptr;
  QObject* Parent = nullptr;

  void Read(void* data, qint64 count); // "Stream read error" at the end
  QByteArray ReadBytes(qint64 count);  // grows with the data actually there
  TValueType ReadValue();
  TValueType NextValue(); // peeks
  bool EndOfList() { return NextValue() == vaNull; }

  void ReadListBegin();
  void ReadListEnd();
  qint32 ReadInteger();
  double ReadFloat();
  QString ReadString();
  // A 32-bit little-endian length, never negative.
  qint64 ReadLength();
  QString ReadIdent();
  bool ReadBoolean();
  QChar ReadChar();
  QStringList ReadSet(); // member names, unchecked
  QByteArray ReadBinary();
  QString ReadName(); // bare name
  void ReadSignature();
  void SkipValue();

  // Reads object records until the end marker (left unread), with owner
  // and parent as given; proc receives each object read. After the last
  // one references are resolved and each object is told loading is over.
  // On failure the object being read is freed; those read before stay and
  // are told loading is over before the error passes on.
  void ReadComponents(QObject* owner, QObject* parent, const std::function<void(QObject*)>& proc);

private:
  struct TFixup {
    QPointer<QObject> Holder; // the record object owning Instance
    void* Instance;
    const TPropInfo* Prop;
    QString Name;
  };

  bool FillBuffer();
  QObject* ReadComponent(QObject* parent);
  void ReadProperty(QObject* object, const TPublishedClass& cls, void* instance,
                    const TPublishedClass& instanceClass);
  void ReadPropValue(QObject* object, void* instance, const TPropInfo& prop);
  void ReadCollection(QObject* object, void* collection, const TPropInfo& prop);
  void ReadEvent(void* instance, const TPropInfo& prop);
  void ResolveFixups();
  void FinishLoading();
  void Enter();
  void Leave() { --Depth; }
  qint64 Remaining() const;

  std::vector<std::pair<QPointer<QObject>, const TPublishedClass*>> LoadedObjects;
  std::vector<TFixup> Fixups;
  int Depth = 0;
};
