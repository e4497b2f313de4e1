// The clip-art image: sizes, flags, mirroring on screen and paper, vector
// printing, its stream data, the tool and the clip-art browser.
#include "../design/DesignFixture.h"
#include "common/TestSeams.h"
#include "common/TestStream.h"
#include "document/GraphicData.h"
#include "document/Published.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Gimage.h"
#include "objects/graphic/Gimageb.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"
#include "report/ReportTestUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The picture fixtures live under the source tree's test pictures folder, so the tests can run
// from any working directory.
QString FixturePath(const QString& name) {
  return QStringLiteral(TAGORA_SOURCE_DIR "/tests/platform/pictures/") + name;
}
// EXPECT rather than ASSERT reports a missing fixture and carries on with an empty byte array.
QByteArray Fixture(const QString& name) {
  QFile f(FixturePath(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

// A w x h bitmap: left half red, right half blue, the top row green.
TPicture Bitmap(int w, int h) {
  // With w = 40, columns 20 to 39 turn blue, and the green top row is painted last over both
  // halves. Any single mirror therefore changes the picture, and only a full half-turn of both
  // axes matches the rotated copy.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x)
      image.setPixel(x, y, qRgb(0, 0, 255));
  for (int x = 0; x < w; ++x)
    image.setPixel(x, 0, qRgb(0, 255, 0));
  return TPicture::FromImage(image);
}

// Paints the object on a white image of its own size, so the placeholder and picture pixels can be
// read back directly.
QImage Screen(TGImage& o) {
  QImage image(o.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  o.DrawTo(p);
  return image;
}

// A scale of 1.5 turns the 100 x 50 bitmap into 150 x 75 once AutoSize is on. Before that the
// picture is stretched and the object keeps its existing 105 x 105 bounds. Turning AutoSize on
// switches Stretch off.
TEST(Image, AutoSizeFollowsThePictureTimesTheZoom) {
  TGImage o;
  o.SetScaleField(1.5f);
  o.SetPicture(Bitmap(100, 50));
  EXPECT_EQ(o.size(), QSize(105, 105)); // stretched: the bounds stay
  o.SetAutoSize(true);
  EXPECT_FALSE(o.Stretch());
  EXPECT_EQ(o.size(), QSize(150, 75));
}

// AutoSize resizes at once and overrides later bounds. Stretch on switches AutoSize off and keeps
// the bounds. Stretch off switches AutoSize back on, but the size changes only at the next
// SetBounds, which keeps the new position 5,5.
TEST(Image, StretchAndAutoSizeMenuItemsAreCoupled) {
  TGImage o;
  o.BuildObjectMenu();
  o.SetPicture(Bitmap(40, 20));
  o.AutoSizeItem->trigger();
  EXPECT_TRUE(o.AutoSize());
  EXPECT_EQ(o.size(), QSize(40, 20)); // at once
  o.SetBounds(0, 0, 70, 70);
  EXPECT_EQ(o.size(), QSize(40, 20)); // an auto-sized object keeps the picture's size

  o.StretchItem->trigger(); // on: AutoSize off, the bounds stay
  EXPECT_TRUE(o.Stretch());
  EXPECT_FALSE(o.AutoSize());
  o.SetBounds(0, 0, 70, 70);
  EXPECT_EQ(o.size(), QSize(70, 70));
  o.StretchItem->trigger(); // off: AutoSize on, resized only at the next bounds check
  EXPECT_TRUE(o.AutoSize());
  EXPECT_EQ(o.size(), QSize(70, 70));
  o.SetBounds(5, 5, 70, 70);
  EXPECT_EQ(o.geometry(), QRect(5, 5, 40, 20));
  // The checked states of the menu items are brought up to date only by UpdateObjectMenu.
  o.UpdateObjectMenu();
  EXPECT_TRUE(o.AutoSizeItem->isChecked());
  EXPECT_FALSE(o.StretchItem->isChecked());
}

TEST(Image, FlipAndReverseTurnABitmapHalfAroundOnScreenAndPaper) {
  TGImage o;
  o.BuildObjectMenu();
  o.setGeometry(0, 0, 40, 20);
  o.SetPicture(Bitmap(40, 20));
  const QImage plain = Screen(o);
  o.UpdateObjectMenu(); // as the menu does when it opens
  o.FlipItem->trigger();
  o.ReverseItem->trigger();
  const QImage turned =
      plain.transformed(QTransform().rotate(180)).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(Screen(o), turned);

  // Printing at offset 1.0,1.0 on the 96-dpi page image puts the object at pixel 96,96, so that
  // region is compared with the rotated screen image.
  TImageReport report(96);
  report.OnPrint = [&](TBaseReport& r) { o.PrintTo(r, 1.0, 1.0); };
  report.Run();
  const QImage printed = report.Images.front().copy(96, 96, 40, 20);
  EXPECT_EQ(printed.convertToFormat(QImage::Format_RGB32), turned);
}

// Flip and reverse apply only to bitmaps: setting them on a metafile leaves the screen unchanged.
// UpdateObjectMenu disables both items until a bitmap is loaded.
TEST(Image, MetafilesIgnoreFlipAndDisableItsItems) {
  TGImage o;
  o.BuildObjectMenu();
  o.setGeometry(0, 0, 96, 48);
  o.SetPicture(TPicture::FromMetafileFile(Fixture("emf.emf")));
  const QImage plain = Screen(o);
  EXPECT_EQ(plain.pixel(10, 10), qRgb(255, 0, 0));
  o.SetFlip(true);
  o.SetReverse(true);
  EXPECT_EQ(Screen(o), plain);
  o.UpdateObjectMenu();
  EXPECT_FALSE(o.FlipItem->isEnabled());
  EXPECT_FALSE(o.ReverseItem->isEnabled());
  o.SetPicture(Bitmap(4, 4));
  o.UpdateObjectMenu();
  EXPECT_TRUE(o.FlipItem->isEnabled());
}

// The empty object draws black corners and a white middle as a placeholder. Printed at offset
// 0.5,0.5 it would cover pixels 48 to 67 by 48 to 57, and that whole area, with a margin, must
// stay white even with a single border set.
TEST(Image, EmptyImageShowsThePlaceholderAndPrintsNothing) {
  TGImage o;
  o.setGeometry(0, 0, 20, 10);
  const QImage s = Screen(o);
  EXPECT_EQ(s.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(s.pixel(19, 9), qRgb(0, 0, 0));
  EXPECT_EQ(s.pixel(10, 5), qRgb(255, 255, 255));
  o.SetBorderStyle(TBorderStyle::bsSingle);
  TImageReport report(96);
  report.OnPrint = [&](TBaseReport& r) { o.PrintTo(r, 0.5, 0.5); };
  report.Run();
  const QImage& page = report.Images.front();
  for (int y = 40; y < 70; ++y)
    for (int x = 40; x < 80; ++x)
      ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255));
}

// Vector pictures reach the PDF as paths; the border is one device pixel.
TEST(Image, MetafilesAndSvgPrintAsVectors) {
  // Each vector format is printed to a PDF through the PDF printer. The result must hold no raster
  // images, at least one line or rectangle path operator, and a red fill colour.
  for (const char* name : {"wmf.wmf", "emf.emf", "svg.svg"}) {
    SCOPED_TRACE(name);
    TScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.pdf");
    // The queued file answer makes the PDF printer write into the temporary directory.
    dialogs.FileAnswers.push_back(file);
    TGImage o;
    o.setGeometry(0, 0, 192, 96);
    o.SetPicture(LoadPictureFile(FixturePath(QString::fromLatin1(name))));
    ASSERT_TRUE(o.Picture().IsVector());
    TReportPrinter printer;
    ASSERT_TRUE(printer.PdfPrinterSelected());
    printer.OnPrint = [&](TBaseReport& r) { o.PrintTo(r, 1.0, 1.0); };
    printer.Run();
    EXPECT_EQ(PdfImageCount(file), 0);
    const std::vector<QByteArray> pages = PdfPageContents(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(" l\n") || pages[0].contains(" re\n")) << pages[0].constData();
    // The red rectangle is filled.
    EXPECT_TRUE(pages[0].contains("1 0 0 scn")) << pages[0].left(3000).constData();
  }
}

// Each picture block must appear byte for byte in the written component and read back unchanged,
// together with the Reverse flag. Writing the object read back must reproduce the first stream
// exactly.
TEST(Image, PictureDataOfEveryGraphicClassReSavesByteIdentical) {
  TGTagoraPanel32::RegisterObjectClasses();
  const QByteArray blocks[] = {
      PictureData("TBitmap", BitmapData(Fixture("bmp24.bmp"))),
      PictureData("TMetafile", MetafileData(Fixture("wmf.wmf"))),
      PictureData("TMetafile", MetafileData(Fixture("emf.emf"))),
      PictureData("TIcon", Fixture("ico.ico")),
  };
  for (const QByteArray& block : blocks) {
    TGImage o;
    o.setGeometry(8, 8, 96, 48);
    o.SetPicture(TPicture::FromPictureData(block));
    o.SetReverse(true);
    const QByteArray written = WriteComponent(&o);
    EXPECT_TRUE(written.contains(block));
    QObject owner;
    std::unique_ptr<QObject> read(ReadComponent(written, &owner));
    auto* image = qobject_cast<TGImage*>(read.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Picture().PictureData(), block);
    EXPECT_TRUE(image->Reverse());
    EXPECT_EQ(WriteComponent(image), written);
  }
  // Defaults: AutoSize and Stretch are not written, the rest always are.
  TGImage o;
  // An object with no picture writes no picture data at all.
  const QByteArray empty = WriteComponent(&o);
  EXPECT_FALSE(empty.contains("AutoSize"));
  EXPECT_FALSE(empty.contains("Stretch"));
  EXPECT_FALSE(empty.contains("Picture.Data"));
  EXPECT_TRUE(empty.contains("BorderStyle\x07\x06"
                             "bsNone"));
  EXPECT_TRUE(empty.contains("Reverse\x08"));
  EXPECT_TRUE(empty.contains("Flip\x08"));
}

class ImagePanelTest : public TDesignTest {
protected:
  TScriptedDialogs Dialogs;
  QTemporaryDir Dir;

  // Five fixtures are copied next to a bad.bmp whose body is not a valid bitmap and an empty
  // notes.txt. The browser's file list must leave the text file out.
  void SetUp() override {
    TDesignTest::SetUp();
    for (const char* name : {"jpeg.jpg", "pcx8.pcx", "wmf.wmf", "ico.ico", "png.png"})
      QFile::copy(FixturePath(QString::fromLatin1(name)), Dir.filePath(QString::fromLatin1(name)));
    QFile bad(Dir.filePath("bad.bmp"));
    bad.open(QIODevice::WriteOnly);
    bad.write("BM not a bitmap");
    QFile notes(Dir.filePath("notes.txt"));
    notes.open(QIODevice::WriteOnly);
  }
  // The image tool is used with a zero-length drag at 20,10, so the browser handler decides the
  // object's size.
  TGImage* Create() { return CreateWithTool<TGImage>(TLPanelState::psImage, {20, 10}, {20, 10}); }
};

// Browsing below a place shows that place in the drive box, the innermost one
// when places hold each other (the program folder lies on the root volume).
TEST(ImageBrowser, TheDriveBoxShowsThePlaceTheFolderLiesIn) {
  // The program folder lies on the root volume, so both places hold the pictures folder and the
  // innermost one must win. The root itself must still show as the root.
  TTempProgramFolder folder;
  ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("pictures/old")));
  TGImageBrowser b;
  const auto shown = [&b] { return b.DriveBox->currentData().toString(); };
  b.SetDirectory(folder.Path() + QStringLiteral("pictures/old"));
  EXPECT_EQ(shown(), QDir::cleanPath(folder.Path()));
  b.SetDirectory(QDir::rootPath());
  EXPECT_EQ(shown(), QDir::rootPath());
  b.SetDirectory(folder.Path() + QStringLiteral("pictures"));
  EXPECT_EQ(shown(), QDir::cleanPath(folder.Path()));
}

TEST_F(ImagePanelTest, ToolOpensTheBrowserAndTakesTheChosenPicture) {
  // The browser opens with Stretch on and AutoSize off. The file list is sorted by name.
  Dialogs.DialogHandlers.push_back([this](QDialog& d) {
    auto& b = dynamic_cast<TGImageBrowser&>(d);
    EXPECT_EQ(b.windowTitle(), "Load Image File ");
    EXPECT_TRUE(b.StretchBox->isChecked());
    EXPECT_FALSE(b.AutoSizeBox->isChecked());
    b.SetDirectory(Dir.path());
    QStringList files;
    for (int i = 0; i < b.FileList->count(); ++i)
      files << b.FileList->item(i)->text();
    EXPECT_EQ(files,
              QStringList({"bad.bmp", "ico.ico", "jpeg.jpg", "pcx8.pcx", "png.png", "wmf.wmf"}));
    // Selecting the broken bitmap still succeeds, but it reports one error and leaves the preview
    // empty.
    EXPECT_TRUE(b.SelectFile("bad.bmp")); // the one format with a message
    EXPECT_EQ(Dialogs.Errors, QStringList{"Error loading file!"});
    EXPECT_TRUE(b.PreviewPicture().IsEmpty());
    b.SelectFile("jpeg.jpg");
    b.SelectFile("ico.ico"); // drawn on a bitmap
    EXPECT_TRUE(b.PreviewPicture().IsBitmap());
    b.SelectFile("pcx8.pcx");
    EXPECT_EQ(b.PreviewPicture().Size(), QSize(4, 2));
    // Checking AutoSize clears Stretch and shrinks the preview to the picture's 4 x 2.
    b.AutoSizeBox->click(); // unchecks Stretch
    EXPECT_FALSE(b.StretchBox->isChecked());
    EXPECT_EQ(b.Preview->size(), QSize(4, 2));
    return int(QDialog::Accepted);
  });
  // Accepting hands the object the last selected picture and the browser's AutoSize and Stretch
  // choices.
  TGImage* o = Create();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_TRUE(o->Picture().IsBitmap());
  EXPECT_TRUE(o->AutoSize());
  EXPECT_FALSE(o->Stretch());
  EXPECT_EQ(o->size(), QSize(4, 2));
  EXPECT_EQ(Panel->PanelState(), TLPanelState::psPointing);
}

// Cancelling keeps an empty picture with the default Stretch on.
TEST_F(ImagePanelTest, CancelLeavesTheEmptyImage) {
  Dialogs.DialogHandlers.push_back([](QDialog&) { return int(QDialog::Rejected); });
  TGImage* o = Create();
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->Picture().IsEmpty());
  EXPECT_TRUE(o->Stretch());
}

} // namespace
