/*
 * Checks that the label object filer writes label designs, selections and single objects to an
 * exact byte layout, and reads them back into a panel. The fixture gives each test a window that
 * owns a 254 x 96 panel, plus a temporary folder for the files. Shape and Line put objects on that
 * panel. Most tests write the design, read it into a second panel that belongs to a separate owner
 * widget, and then compare the layout, object order, names and bytes. Other tests cover reading
 * cut or malformed input, writing at zoom one, and the clipboard paste, clone and cut commands,
 * which go through the panel, the global object filer and a scripted tick source.
 */
#include "document/LabelObjectFiler.h"
#include "design/GHandle.h"
#include "design/PanelObjectFiler.h"
#include "document/Filer.h"
#include "document/Published.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glines.h"
#include "objects/graphic/Glshapes.h"
#include "platform/Screen.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// An object whose data cannot be written: saving fails in the middle.
class TBrokenObject : public QObject {
  Q_OBJECT
public:
  explicit TBrokenObject(QObject* owner = nullptr) : QObject(owner) {}
  // The class is built once, as a function-local static. Its one data property, "Payload", reports
  // that it has data, so the writer always calls its write function, and that function throws
  // EFilerError partway through a save. The read function ignores its bytes.
  // FailedWriteKeepsThePreviousFile registers this class only for its own duration.
  static const TPublishedClass& StaticClass() {
    static const TPublishedClass C =
        TClassBuilder<TBrokenObject>("TBrokenObject")
            .Data(
                "Payload", [](TBrokenObject&) { return true; },
                [](TBrokenObject&, QIODevice&) { throw EFilerError("Stream write error"); },
                [](TBrokenObject&, const QByteArray&) {})
            .Build();
    return C;
  }
};

// A window owning a 254 x 96 label panel, as the main window does.
class LabelFilerTest : public ::testing::Test {
protected:
  // The panel is a child of Window, so resetting Window in TearDown destroys it. The raw Panel
  // pointer must not be used after that.
  void SetUp() override {
    Window = std::make_unique<QWidget>();
    Panel = new TGTagoraPanel32(Window.get());
    Panel->resize(254, 96);
  }
  void TearDown() override {
    Window.reset();
    // Flushes objects queued with deleteLater, such as those removed by ClearAll, so that they are
    // destroyed before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TGLabelShapes* Shape(TShapeType type, QRect r) {
    // The shape's owner is Window, not the panel, so it is owned the same way as objects created
    // by reading. The shape is then placed on the panel at r.
    auto* s = new TGLabelShapes(Window.get());
    s->SetShape(type);
    Panel->AddObject(s, r);
    return s;
  }
  TGLineShape* Line(QRect r) {
    auto* l = new TGLineShape(Window.get());
    Panel->AddObject(l, r);
    return l;
  }
  // A design with every object class there is, non-default values included.
  void FillDesign() {
    // The objects are added in this order, and LabelObjects lists them in child order, so index 0
    // is always this rectangle. Tests depend on that.
    TGLabelShapes* a = Shape(TShapeType::stRectangle, QRect(10, 5, 60, 30));
    a->Brush()->SetColor(0xC0C0C0); // named: clSilver
    a->Pen()->SetColor(0x123456);   // unnamed
    a->Pen()->SetWidth(3);
    a->SetHint(QString(300, QLatin1Char('h'))); // LongText
    a->SetTag(-129);
    TGLabelShapes* b = Shape(TShapeType::stEllipse, QRect(80, 10, 40, 40));
    b->SetTransparent(true);
    b->SetLocked(true);
    Shape(TShapeType::stRoundRect, QRect(130, 20, 50, 25))->SetRoundPerc(40);
    TGLineShape* l = Line(QRect(5, 60, 200, 12));
    l->SetLineStyle(TLineStyle::stAngleSlopingDown);
    l->SetUnselectable(true);
  }
  // The name is appended to Folder.Path() as it stands, with nothing inserted between them.
  QString File(const QString& name) const { return Folder.Path() + name; }

  TTempProgramFolder Folder;
  std::unique_ptr<QWidget> Window;
  TGTagoraPanel32* Panel = nullptr;
  TGLabelObjectFiler Filer;
};

// What an empty design with the default layout holds, exactly.
TEST_F(LabelFilerTest, EmptyDefaultDesignIsThe178ByteFile) {
  TWindowLayout layout;
  // The record written comes from the default layout. Any change to the field order or encoding of
  // the layout changes the exact bytes expected below. Comparing the toHex(' ') forms makes a
  // failure report byte by byte.
  layout.Assign(DefaultLabelLayout());
  Filer.WriteLabelFile(Panel, File("empty.qx"), layout.Record());
  EXPECT_EQ(ReadAll(File("empty.qx")).toHex(' '),
            Hex("0100010612417665727920353136302041646472657373050000000000000080ff3f05000000"
                "00009a99a900400203020a050000000000000080fe3f0500000000001283c0fc3f0500000000"
                "00c3f5b00040050000000000ae4781ff3f05000000000000008802400500000000000000b002"
                "400500000000000000000000050000000000000000000006024c4a06034c5452060252520617"
                "414444524553532f5348495050494e47204c4142454c53060000")
                .toHex(' '));
}

TEST_F(LabelFilerTest, WriteReadWriteIsByteIdenticalAndObjectsBecomeComponents) {
  FillDesign();
  // Named as reading names them, so that the second write can match.
  int n = 0;
  // Reading renames every object to Component0, Component1 and so on, in order. Giving the source
  // objects those names beforehand lets the second write reproduce the first one exactly.
  for (QObject* o : TGLabelObjectFiler::LabelObjects(Panel))
    o->setObjectName(QStringLiteral("Component%1").arg(n++));
  TLabelLayout layout = DefaultLabelLayout();
  layout.LayoutName = "Mine";
  Filer.WriteLabelFile(Panel, File("a.qx"), layout);
  const QByteArray first = ReadAll(File("a.qx"));
  // After the leading byte and the signature, 0x0d gives the name length: "TGLabelShapes" has 13
  // characters. The first record is the rectangle, because it is the first child.
  ASSERT_TRUE(first.startsWith(Hex("01 54504630 0d") + "TGLabelShapes")) << "in child order";

  QWidget owner;
  // The second panel is parented to a separate widget, which is passed as the owner. This checks
  // that read objects take that owner, not the panel.
  TGTagoraPanel32 other(&owner);
  TLabelLayout read;
  ASSERT_TRUE(Filer.ReadLabelFile(&owner, &other, read, File("a.qx")));
  EXPECT_EQ(read, layout);
  const QObjectList objects = TGLabelObjectFiler::LabelObjects(&other);
  ASSERT_EQ(objects.size(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(objects[i]->objectName(), QStringLiteral("Component%1").arg(i));
  auto* a = qobject_cast<TGLabelShapes*>(objects[0]);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Hint().size(), 300);
  EXPECT_EQ(a->Pen()->Color(), 0x123456);
  EXPECT_EQ(a->Owner(), &owner);
  EXPECT_EQ(a->BoundsRect(), QRect(10, 5, 60, 30));
  EXPECT_FALSE(a->Loading());

  // Writing the design that was read must give the first file back byte for byte, long hint and
  // negative tag included.
  Filer.WriteLabelFile(&other, File("b.qx"), read);
  EXPECT_EQ(ReadAll(File("b.qx")).toHex(' ').toStdString(), first.toHex(' ').toStdString());
}

// A snapshot at another zoom writes every object's bounds at zoom 1 without
// moving the objects: the bytes of the design put back to zoom 1 first.
TEST_F(LabelFilerTest, WritingAtZoomOneGivesTheBytesOfTheDesignAtZoomOne) {
  TGTagoraPanel32::RegisterObjectClasses();
  int i = 0;
  // Creates one object of each of the twelve registered classes, each found by name through the
  // registry. Each gets its own rectangle. For example, i = 2 gives (41, 17, 37, 19), since 5 * i
  // % 60 binds as (5 * i) % 60.
  for (const char* name : {"TGLabelShapes", "TGLineShape", "TGPLabel", "TGSymbolLabel",
                           "TGCounterLabel", "TGMultiLineLabel", "TGPCircleText", "TGImage",
                           "TSuperShape", "TGBarcode", "TGPRichBaseLabel", "TGSuperText"}) {
    const TPublishedClass* cls = TClassRegistry::Find(QLatin1String(name));
    ASSERT_NE(cls, nullptr) << name;
    auto* o = qobject_cast<TGGraphicControl*>(cls->Create(Window.get()));
    ASSERT_NE(o, nullptr) << name;
    Panel->AddObject(o, QRect(3 + 19 * i, 7 + 5 * i % 60, 23 + 7 * i, 13 + 3 * i));
    ++i;
  }
  // With moving false, WriteAtZoomOne writes zoom-one bounds without touching the objects. With
  // moving true, AtObjectZoomOne actually puts the design back to zoom one around the write. The
  // test requires identical bytes from both.
  const auto bytes = [this](bool moving) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const auto write = [&] { Filer.WriteLabelFile(Panel, buffer, DefaultLabelLayout()); };
    if (moving)
      Panel->AtObjectZoomOne(write);
    else
      Panel->WriteAtZoomOne(write);
    return buffer.data();
  };
  // A zoom of 1/3 checks rounding at a fractional scale. The last 1.0 checks that returning from
  // other zooms leaves no drift.
  for (const float zoom : {1.0f, 1.2f, 1.5f, 2.0f, 1.0f / 3}) {
    SCOPED_TRACE(zoom);
    Panel->SetScale(zoom);
    Panel->grab(); // text objects refit to the zoom as they paint
    const QList<QRect> shown = [this] {
      QList<QRect> r;
      for (TGGraphicControl* o : Panel->LabelObjects())
        r << o->geometry();
      return r;
    }();
    const QByteArray written = bytes(false);
    for (int k = 0; k < shown.size(); ++k)
      EXPECT_EQ(Panel->LabelObjects()[k]->geometry(), shown[k]) << "nothing moved";
    EXPECT_EQ(written.toHex(' ').toStdString(), bytes(true).toHex(' ').toStdString());
  }
}

TEST_F(LabelFilerTest, NamesContinueAfterTheOwnersComponents) {
  FillDesign();
  Filer.WriteLabelFile(Panel, File("a.qx"), DefaultLabelLayout());
  QWidget owner;
  TGTagoraPanel32 other(&owner);
  // The owner already has a child named Component0, so the four read objects take the next free
  // numbers, 1 to 4.
  QObject taken(&owner);
  taken.setObjectName("Component0");
  TLabelLayout read;
  Filer.ReadLabelFile(&owner, &other, read, File("a.qx"));
  QStringList names;
  for (QObject* o : TGLabelObjectFiler::LabelObjects(&other))
    names << o->objectName();
  EXPECT_EQ(names, QStringList({"Component1", "Component2", "Component3", "Component4"}));
}

// Reading names every object "Component" + the smallest number from 0 to 1000
// that the owner does not use; past that an object keeps its saved name.
TEST_F(LabelFilerTest, ReadNamesStopAtComponent1000ThenTheSavedNamesStay) {
  std::vector<std::unique_ptr<TGLabelShapes>> saved;
  QObjectList objects;
  // Free-standing objects with distinct saved names, more than the numbers 0 to 1000 can name.
  for (int i = 0; i < 1002; ++i) {
    saved.push_back(std::make_unique<TGLabelShapes>());
    saved.back()->setObjectName(QStringLiteral("Saved%1").arg(i));
    objects.append(saved.back().get());
  }
  Filer.WriteSelection(objects, File("many.tmp"));
  QWidget owner;
  TGTagoraPanel32 other(&owner);
  for (const char* name : {"Component1", "Component3"})
    (new QObject(&owner))->setObjectName(name);
  Filer.ReadPasted(&owner, &other, File("many.tmp"));
  QStringList names, expected;
  for (QObject* o : TGLabelObjectFiler::LabelObjects(&other))
    names << o->objectName();
  // Numbers 0 to 1000 without 1 and 3 give 999 names. The loop below therefore starts at 999 and
  // adds Saved999 to Saved1001 for the last three objects.
  for (int n = 0; n <= 1000; ++n)
    if (n != 1 && n != 3) expected << QStringLiteral("Component%1").arg(n);
  for (qsizetype i = expected.size(); i < 1002; ++i)
    expected << QStringLiteral("Saved%1").arg(i);
  EXPECT_EQ(names, expected);
  // A later read finds every number taken.
  Filer.ReadPasted(&owner, &other, File("many.tmp"));
  EXPECT_EQ(TGLabelObjectFiler::LabelObjects(&other).at(1002)->objectName(), "Saved0");
}

// Opening a design over another: the cleared objects leave the panel and
// their names at once, so the new ones are named as on an empty panel.
TEST_F(LabelFilerTest, ReadAfterClearingNamesFromComponent0Again) {
  FillDesign();
  Filer.WriteLabelFile(Panel, File("a.qx"), DefaultLabelLayout());
  Panel->ClearAll();
  TLabelLayout layout;
  Filer.ReadLabelFile(Window.get(), Panel, layout, File("a.qx"));
  // QPointer becomes null when its object is destroyed. This shows that the cleared objects stay
  // alive until the deferred deletes run.
  QList<QPointer<TGGraphicControl>> first;
  for (TGGraphicControl* o : Panel->LabelObjects())
    first << o;
  Panel->ClearAll();
  EXPECT_TRUE(Panel->LabelObjects().isEmpty());
  Filer.ReadLabelFile(Window.get(), Panel, layout, File("a.qx"));
  QStringList names;
  for (QObject* o : TGLabelObjectFiler::LabelObjects(Panel))
    names << o->objectName();
  EXPECT_EQ(names, QStringList({"Component0", "Component1", "Component2", "Component3"}));
  ASSERT_EQ(first.size(), 4);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const auto& o : first)
    EXPECT_TRUE(o.isNull()) << "deleted after the event";
}

TEST_F(LabelFilerTest, MissingFileReadsNothing) {
  TLabelLayout layout = DefaultLabelLayout();
  // A file that does not exist returns false and leaves the given layout unchanged. ReadPasted on
  // a missing file adds nothing and does not throw.
  EXPECT_FALSE(Filer.ReadLabelFile(Window.get(), Panel, layout, File("none.qx")));
  EXPECT_EQ(layout, DefaultLabelLayout());
  Filer.ReadPasted(Window.get(), Panel, File("none.tmp"));
  EXPECT_TRUE(TGLabelObjectFiler::LabelObjects(Panel).isEmpty());
}

TEST_F(LabelFilerTest, LongLayoutTextsAreCutOnReading) {
  TLabelLayout layout = DefaultLabelLayout();
  layout.LayoutName = QString(70, QLatin1Char('n'));
  layout.Description = QString(30, QLatin1Char('d'));
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  // The writer keeps 70 and 30 characters. Only reading cuts them to 60 and 25.
  Filer.WriteLabelFile(Panel, buffer, layout); // written as given
  buffer.seek(0);
  TLabelLayout read;
  Filer.ReadLabelFile(Window.get(), Panel, read, buffer);
  EXPECT_EQ(read.LayoutName, QString(60, QLatin1Char('n')));
  EXPECT_EQ(read.Description, QString(25, QLatin1Char('d')));
}

// A file cut anywhere: no crash, the objects completed before the cut stay,
// the layout is only taken from a complete file.
TEST_F(LabelFilerTest, FileCutAtEveryOffsetKeepsTheCompletedObjects) {
  FillDesign();
  // Where each object record ends: write them one by one.
  std::vector<qint64> recordEnds;
  {
    // Writes the same list prefix and root records that WriteLabelFile writes, flushing after each
    // record, so pos() gives the offset where each record ends in the whole file.
    QBuffer records;
    records.open(QIODevice::WriteOnly);
    TWriter w(&records);
    w.WriteListBegin();
    for (QObject* o : TGLabelObjectFiler::LabelObjects(Panel)) {
      w.WriteRootComponent(o);
      w.FlushBuffer();
      recordEnds.push_back(records.pos());
    }
  }
  QBuffer whole;
  whole.open(QIODevice::WriteOnly);
  Filer.WriteLabelFile(Panel, whole, DefaultLabelLayout());
  const QByteArray data = whole.data();

  // Every cut from 0 up to but not including the full size must throw EFilerError. The number of
  // objects kept equals the number of record ends at or before the cut. For example, a cut exactly
  // at the second record's end keeps two objects.
  for (qsizetype cut = 0; cut < data.size(); ++cut) {
    QWidget owner;
    TGTagoraPanel32 other(&owner);
    QByteArray part = data.left(cut);
    QBuffer in(&part);
    in.open(QIODevice::ReadOnly);
    TLabelLayout layout;
    layout.LayoutName = "before";
    EXPECT_THROW(Filer.ReadLabelFile(&owner, &other, layout, in), EFilerError) << cut;
    const auto completed =
        std::count_if(recordEnds.begin(), recordEnds.end(), [&](qint64 end) { return end <= cut; });
    EXPECT_EQ(TGLabelObjectFiler::LabelObjects(&other).size(), completed) << cut;
    // The layout is stored after the object list, so no cut file changes it.
    EXPECT_EQ(layout.LayoutName, "before") << cut;
  }
}

TEST_F(LabelFilerTest, UnregisteredClassStopsTheRead) {
  Shape(TShapeType::stRectangle, QRect(10, 10, 40, 20));
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  Filer.WriteLabelFile(Panel, buffer, DefaultLabelLayout());
  // A second record of a class nobody registered, after the first.
  QByteArray data = buffer.data();
  // The layout record starts with the searched pattern, and the list-end byte sits just before it.
  // Inserting at listEnd puts the foreign record after the first object and before the list end.
  const qsizetype listEnd = data.indexOf(Hex("01 0612") + "Avery") - 1;
  data.insert(listEnd, Hex("54504630 04") + "TFoo" + Hex("00 00 00"));
  QBuffer in(&data);
  in.open(QIODevice::ReadOnly);
  TLabelLayout layout;
  try {
    // The read throws EClassNotFound after the first record has already been added. That is why
    // the panel ends up with two objects and the layout stays empty.
    Filer.ReadLabelFile(Window.get(), Panel, layout, in);
    FAIL() << "read without error";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Text(), "Class TFoo not found");
  }
  EXPECT_EQ(TGLabelObjectFiler::LabelObjects(Panel).size(), 2) << "the source and one read";
  EXPECT_TRUE(layout.LayoutName.isEmpty());
}

TEST_F(LabelFilerTest, BadSignatureIsAnInvalidStream) {
  // The signature here differs from the one the writer puts out in its last byte only, which is
  // enough to reject the stream.
  QByteArray data = Hex("01 54504631 0d") + "TGLabelShapes" + Hex("00 00 00 00");
  QBuffer in(&data);
  in.open(QIODevice::ReadOnly);
  TLabelLayout layout;
  try {
    Filer.ReadLabelFile(Window.get(), Panel, layout, in);
    FAIL() << "read without error";
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Text(), "Invalid stream format");
  }
}

// A failed save leaves the previous file as it was and no temporary files.
TEST_F(LabelFilerTest, FailedWriteKeepsThePreviousFile) {
  TClassRegistry::Register(TBrokenObject::StaticClass());
  // The save fails partway through the object's data. The test then requires the old content to be
  // unchanged and the folder to hold nothing but keep.qx.
  WriteAll(File("keep.qx"), "previous");
  new TBrokenObject(Panel);
  EXPECT_THROW(Filer.WriteLabelFile(Panel, File("keep.qx"), DefaultLabelLayout()), EFilerError);
  EXPECT_EQ(ReadAll(File("keep.qx")), "previous");
  EXPECT_EQ(QDir(Folder.Path()).entryList(QDir::Files), QStringList({"keep.qx"}));
  // Unregistered here so that the broken class does not stay in the global registry for later
  // tests.
  TClassRegistry::Unregister(TBrokenObject::StaticClass());

  try {
    // A path inside a folder that does not exist fails when the file is created, with a message
    // starting "Cannot create file ".
    Filer.WriteLabelFile(Panel, File("no/such/folder.qx"), DefaultLabelLayout());
    FAIL() << "written";
  } catch (const EFilerError& e) {
    EXPECT_TRUE(e.Text().startsWith("Cannot create file ")) << e.Text().toStdString();
  }
}

TEST_F(LabelFilerTest, SelectionAndSingleObjectFilesHoldNoLayout) {
  TGLabelShapes* a = Shape(TShapeType::stRectangle, QRect(10, 10, 40, 20));
  TGLineShape* l = Line(QRect(60, 10, 40, 20));
  // An empty selection writes no file at all, not an empty list.
  Filer.WriteSelection({}, File("sel.tmp"));
  EXPECT_FALSE(QFile::exists(File("sel.tmp"))) << "nothing selected: no file";
  // Records follow the order of the given list, not child order, so the line comes first.
  Filer.WriteSelection({l, a}, File("sel.tmp"));
  const QByteArray sel = ReadAll(File("sel.tmp"));
  EXPECT_TRUE(sel.startsWith(Hex("01 54504630 0b") + "TGLineShape"));
  EXPECT_TRUE(sel.endsWith(Hex("00 00 00"))) << "record end, no children, list end";
  Filer.WriteObject(a, File("one.tmp"));
  const QByteArray one = ReadAll(File("one.tmp"));
  // A single-object file holds exactly one signature, because it contains exactly one record.
  EXPECT_EQ(one.count("TPF0"), 1);
  EXPECT_EQ(one.right(3), Hex("00 00 00"));
}

TEST_F(LabelFilerTest, PasteMovesBy15AndCloneKeepsThePlace) {
  TGLabelShapes* a = Shape(TShapeType::stEllipse, QRect(10, 20, 40, 30));
  Filer.WriteObject(a, File("clip.tmp"));
  // A paste moves each object by 15 in both directions, so (10, 20) becomes (25, 35). Pasting() is
  // false again once the read is done.
  Filer.ReadPasted(Window.get(), Panel, File("clip.tmp"));
  EXPECT_FALSE(Filer.Pasting());
  QObjectList objects = TGLabelObjectFiler::LabelObjects(Panel);
  ASSERT_EQ(objects.size(), 2);
  auto* pasted = qobject_cast<TGLabelShapes*>(objects[1]);
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->BoundsRect(), QRect(25, 35, 40, 30));
  EXPECT_EQ(pasted->Shape(), TShapeType::stEllipse);

  // A clone keeps the source bounds and is added as a third object.
  QObject* copy = Filer.CloneObject(a, Window.get(), Panel);
  ASSERT_TRUE(copy);
  EXPECT_EQ(qobject_cast<TGLabelShapes*>(copy)->BoundsRect(), a->BoundsRect());
  EXPECT_EQ(TGLabelObjectFiler::LabelObjects(Panel).size(), 3);
}

// Through the panel: the one-second guard, and the object's Clone command.
TEST_F(LabelFilerTest, PanelPastesOnceASecondAndClonesBelowTheSource) {
  quint32 tick = 5000;
  // A fake tick source drives the one-second paste guard. A paste 400 ticks after the previous one
  // is ignored; one 1200 ticks later is accepted.
  SetTickSource([&] { return tick; });
  TGBasePanel::SetObjectFiler(&TGPanelObjectFiler::Instance());
  TGLabelShapes* a = Shape(TShapeType::stRectangle, QRect(10, 20, 40, 30));
  Panel->Handle()->AddToSelection(a);
  Panel->KeyDown(Qt::Key_C, Qt::ControlModifier);
  Panel->KeyDown(Qt::Key_V, Qt::ControlModifier);
  tick += 400;
  Panel->KeyDown(Qt::Key_V, Qt::ControlModifier); // the same shortcut seen twice
  EXPECT_EQ(Panel->LabelObjects().size(), 2);
  EXPECT_EQ(Panel->LabelObjects().last()->BoundsRect(), QRect(25, 35, 40, 30));
  tick += 1200;
  Panel->KeyDown(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Panel->LabelObjects().size(), 3);

  // The clone appears at (10, 45), 25 below the source at (10, 20), and becomes the only selected
  // object.
  a->CloneCommand();
  TGGraphicControl* clone = Panel->LabelObjects().last();
  EXPECT_NE(clone, a);
  EXPECT_EQ(clone->BoundsRect(), QRect(10, 45, 40, 30));
  EXPECT_EQ(Panel->Handle()->Selection(), QList<TGGraphicControl*>({clone}));

  // A clipboard file that does not read pastes what came before the fault.
  Filer.WriteObject(a, Panel->ClipboardFile());
  QByteArray clip = ReadAll(Panel->ClipboardFile());
  // Inserted before the final list-end byte, so the good record comes before the unreadable one.
  // After the clone there are four objects; the faulty paste still adds the good record, which
  // makes five. The 2000-tick step clears the guard.
  clip.insert(clip.size() - 1, Hex("54504630 04") + "TFoo" + Hex("00 00 00"));
  WriteAll(Panel->ClipboardFile(), clip);
  tick += 2000;
  Panel->KeyDown(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Panel->LabelObjects().size(), 5);
}

// The selection handle stays above every object: after a paste, a clone and
// "Bring To Front", a press on the selected object reaches the handle.
TEST_F(LabelFilerTest, HandleStaysOnTopOfNewAndRaisedObjects) {
  quint32 tick = 5000;
  SetTickSource([&] { return tick; });
  TGBasePanel::SetObjectFiler(&TGPanelObjectFiler::Instance());
  TGLabelShapes* a = Shape(TShapeType::stRectangle, QRect(10, 20, 40, 30));
  TGLabelShapes* b = Shape(TShapeType::stRectangle, QRect(100, 20, 40, 30));
  // A later place in the panel's child list means higher in the stacking order. The handle must
  // come after every label object.
  auto handleOnTop = [&] {
    const QObjectList& c = Panel->children();
    const qsizetype handle = c.indexOf(Panel->Handle());
    for (TGGraphicControl* o : Panel->LabelObjects())
      if (c.indexOf(o) > handle) return false;
    return true;
  };
  Panel->Handle()->AddToSelection(a);
  Panel->KeyDown(Qt::Key_C, Qt::ControlModifier);
  Panel->KeyDown(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(handleOnTop()) << "paste";
  a->CloneCommand();
  EXPECT_TRUE(handleOnTop()) << "clone";
  Panel->Handle()->ClearSelection();
  Panel->Handle()->AddToSelection(a);
  b->BringToFrontClick();
  EXPECT_TRUE(handleOnTop()) << "bring to front";
  Filer.WriteLabelFile(Panel, File("a.qx"), DefaultLabelLayout());
  TLabelLayout layout;
  Filer.ReadLabelFile(Window.get(), Panel, layout, File("a.qx"));
  // Four objects existed before the read (a, b, the paste and the clone), and the read adds four
  // more.
  EXPECT_EQ(Panel->LabelObjects().size(), 8);
  EXPECT_TRUE(handleOnTop()) << "read";
  // Resets the globals set at the start so that other tests run without them.
  TGBasePanel::SetObjectFiler(nullptr);
  SetTickSource(nullptr);
}

// A clipboard file that cannot be written: the user is told, and the cut
// deletes nothing.
TEST_F(LabelFilerTest, CutThatCannotBeKeptDeletesNothing) {
  TScriptedDialogs script;
  TGBasePanel::SetObjectFiler(&TGPanelObjectFiler::Instance());
  TGLabelShapes* a = Shape(TShapeType::stRectangle, QRect(10, 20, 40, 30));
  // A directory created at the clipboard file's path makes writing that file fail.
  QDir().mkpath(Panel->ClipboardFile()); // a folder where the file should go
  Panel->Handle()->AddToSelection(a);
  Panel->KeyDown(Qt::Key_X, Qt::ControlModifier);
  // Both the shortcut and the menu command are tried. Each must show its own message and leave the
  // object in place, which gives the two messages counted below.
  a->CutClick();
  EXPECT_EQ(Panel->LabelObjects(), QList<TGGraphicControl*>({a}));
  ASSERT_EQ(script.Informations.size(), 2);
  EXPECT_TRUE(script.Informations[0].startsWith("Unable to write the clipboard file.\r"));
}

// Only the panel that owns the clipboard file deletes it: a print
// preparation panel closing must not empty the user's clipboard.
TEST_F(LabelFilerTest, OnlyTheOwningPanelDeletesTheClipboardFile) {
  const QString clip = Panel->ClipboardFile();
  WriteAll(clip, "x");
  // A panel created without SetOwnsClipboardFile(true) leaves the file alone when it is destroyed.
  delete new TGTagoraPanel32;
  EXPECT_TRUE(QFile::exists(clip));
  auto* owning = new TGTagoraPanel32;
  owning->SetOwnsClipboardFile(true);
  delete owning;
  EXPECT_FALSE(QFile::exists(clip));
}

TEST(ScratchLabelFile, FirstFreeNumberFromZero) {
  TTempProgramFolder folder;
  // The scratch name uses the smallest free number. With QX0 and QX2 present, the answer is QX1,
  // so the gap is filled.
  EXPECT_EQ(ScratchLabelFileName(folder.Path()), folder.Path() + "QX0.TMP");
  WriteAll(folder.Path() + "QX0.TMP", "");
  WriteAll(folder.Path() + "QX2.TMP", "");
  EXPECT_EQ(ScratchLabelFileName(folder.Path()), folder.Path() + "QX1.TMP");
}

} // namespace

#include "LabelObjectFilerTest.moc"
