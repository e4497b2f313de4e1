/*
 * Checks the barcode encoder, the barcode label object and its link to a counter. EncodeBarcode
 * turns a kind and data into a shared symbol of module-sized bars, or into an error text, and
 * caches each distinct request. TGBarcode sizes, draws and prints from that symbol, and its stream
 * record must read back to the same bytes with defaults left out. The BarcodeCounterLink fixture
 * builds a panel whose barcode takes a counter's number, then checks that save, open, clone, paste
 * and the properties dialog keep that link or move it to a copy.
 */
#include "objects/graphic/GBarcode.h"

#include "../design/DesignFixture.h"
#include "common/TestSeams.h"
#include "common/TestStream.h"
#include "design/PanelObjectFiler.h"
#include "document/Filer.h"
#include "document/LabelObjectFiler.h"
#include "document/Published.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/BarcodeProperties.h"
#include "objects/text/Gpclabel.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"
#include "report/ReportTestUtil.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using enum TBarcodeKind;

TEST(BarcodeEncoder, EveryKindEncodesItsSampleAsBars) {
  // Walks every kind by number, from 0 up to BarcodeKindCount - 1, each with its own sample data.
  for (int k = 0; k < BarcodeKindCount; ++k) {
    const auto kind = TBarcodeKind(k);
    SCOPED_TRACE(BarcodeKindName(kind).toStdString());
    const auto s = EncodeBarcode({kind, SampleBarcodeData(kind)});
    ASSERT_TRUE(s->Ok()) << s->Error.toStdString();
    EXPECT_GT(s->Width, 10);
    EXPECT_FALSE(s->Bars.empty());
    // Modules: the narrowest bar is one module wide.
    double narrowest = 1e9;
    // Bars are laid out in module units, so for every kind the narrowest bar must measure exactly
    // 1.0.
    for (const QRectF& b : s->Bars)
      narrowest = std::min(narrowest, b.width());
    EXPECT_NEAR(narrowest, 1.0, 1e-6);
  }
}

TEST(BarcodeEncoder, DataAKindCannotHoldGivesTheReason) {
  struct TCase {
    TBarcodeKind Kind;
    QString Data;
    const char* Reason; // the start of the message
  };
  const TCase cases[] = {
      {bkEAN13, "12345", "EAN-13 takes 12 digits"},
      {bkEAN13, "9638507", "EAN-13 takes 12 digits"}, // an EAN-8 number
      {bkEAN8, "400638133393", "EAN-8 takes 7 digits"},
      {bkEAN13, "400638133394", ""},           // no check digit given: fine
      {bkEAN13, "4006381333932", "Error"},     // wrong check digit
      {bkUPCA, "12345ABCDEF", "Error"},        // letters
      {bkITF14, "12345678901234567", "Error"}, // too long
      {bkGS1128, "01095011015300", "Error"},   // no application identifier
      {bkIntelligentMail, "123", "Error"},     // too short
      {bkCode128, QString(), "No data to encode"},
      {bkQRCode, QString(10000, 'A'), "Too much data"},
      {bkDataMatrix, QString(4000, '7'), "Error"}, // beyond the largest symbol
      {TBarcodeKind(99), "1", "Unknown kind of barcode"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Data.left(20).toStdString());
    const auto s = EncodeBarcode({c.Kind, c.Data});
    // An empty Reason marks data that must encode. Every other case must fail with an Error
    // starting with Reason and with no bars left over.
    if (!*c.Reason) {
      EXPECT_TRUE(s->Ok()) << s->Error.toStdString();
      continue;
    }
    EXPECT_FALSE(s->Ok());
    EXPECT_TRUE(s->Error.startsWith(c.Reason)) << s->Error.toStdString();
    EXPECT_TRUE(s->Bars.empty());
  }
}

TEST(BarcodeEncoder, EachDistinctRequestIsEncodedOnce) {
  // rand() in the data gives a request this process has not encoded before, so the count rises by
  // exactly one for it.
  const TBarcodeRequest r{bkQRCode, "once per datum " + QString::number(rand())};
  // BarcodeEncodeCount counts real encodings, so cache hits leave it unchanged. A repeat returns
  // the very same symbol pointer, while changing only ErrorCorrection makes a new request.
  const int before = BarcodeEncodeCount();
  const auto a = EncodeBarcode(r);
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(EncodeBarcode(r), a);
  EXPECT_EQ(BarcodeEncodeCount(), before + 1);
  TBarcodeRequest other = r;
  other.ErrorCorrection = 4;
  EXPECT_NE(EncodeBarcode(other), a);
  EXPECT_EQ(BarcodeEncodeCount(), before + 2);
  // Drawing the same object many times encodes nothing more.
  TGBarcode b;
  b.SetKind(bkCode128);
  b.SetData("draws " + QString::number(rand()));
  b.resize(200, 60);
  // The first grab draws the object and encodes its data; the ten later grabs must all be served
  // from the cache.
  b.grab();
  const int drawn = BarcodeEncodeCount();
  for (int i = 0; i < 10; ++i)
    b.grab();
  EXPECT_EQ(BarcodeEncodeCount(), drawn);
}

TEST(Barcode, SizesToItsModulesOrStretches) {
  TGBarcode b;
  b.resize(300, 80);
  b.SetKind(bkQRCode);
  b.SetData("HELLO");
  // Symbol() is the encoded symbol for the object's current kind and data.
  const auto s = b.Symbol();
  ASSERT_TRUE(s->Ok());
  // 15 thousandths of an inch at 96 pixels per inch.
  EXPECT_NEAR(b.ModulePixels(), 1.44, 1e-9);
  // The width is the symbol's module count times 1.44, rounded up; a QR symbol is square, so the
  // height follows.
  EXPECT_EQ(b.width(), int(std::ceil(s->Width * 1.44)));
  EXPECT_EQ(b.height(), b.width()); // square
  // 30 thousandths doubles the module to 2.88 pixels, and the width grows to match.
  b.SetModuleWidth(30);
  EXPECT_EQ(b.width(), int(std::ceil(s->Width * 2.88)));
  // Linear kinds keep the object's height; the bars fill what the text leaves.
  b.SetKind(bkCode128);
  b.SetData("ABC");
  b.SetHeight(100);
  EXPECT_EQ(b.height(), 100);
  const auto c = b.Symbol();
  // The bar height in modules times the module size lands within one module of the 100-pixel
  // height.
  EXPECT_NEAR(c->Height * b.ModulePixels(), 100, b.ModulePixels());
  // Stretched: the size is the user's.
  b.SetStretch(true);
  b.SetBounds(0, 0, 400, 50);
  EXPECT_EQ(b.size(), QSize(400, 50));
  // Turning stretch off sizes the object back to its modules, below the 400 pixels that stretching
  // allowed.
  b.SetStretch(false);
  EXPECT_LT(b.width(), 400);
}

// The scripted file answer sends the PDF printer's output to the temporary folder. No image in the
// PDF means the bars went out as rectangles, and the data must appear among the text words.
TEST(Barcode, PrintsBarsAsRectanglesAndTheTextAsText) {
  TScriptedDialogs dialogs;
  QTemporaryDir dir;
  const QString file = dir.filePath("barcode.pdf");
  dialogs.FileAnswers.push_back(file);
  TGBarcode b;
  b.SetKind(bkCode39);
  b.SetData("TAGORA-7");
  b.SetHeight(80);
  TReportPrinter printer;
  // The run relies on the PDF printer being the selected printer.
  ASSERT_TRUE(printer.PdfPrinterSelected());
  printer.OnPrint = [&](TBaseReport& r) { b.PrintTo(r, 1.0, 1.0); };
  printer.Run();
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_EQ(PdfImageCount(file), 0);
  QStringList words;
  for (const TPdfWord& w : PdfWords(file))
    words << w.Text;
  EXPECT_TRUE(words.join(' ').contains("TAGORA-7")) << words.join(' ').toStdString();
}

// Undecodable data must leave the whole 120 by 60 area white on a 96 dpi page image, checked pixel
// by pixel at the page corner where the object prints.
TEST(Barcode, DataThatDoesNotEncodePrintsNothing) {
  TGBarcode b;
  b.SetKind(bkEAN13);
  b.SetData("not digits");
  b.resize(120, 60);
  ASSERT_FALSE(b.Symbol()->Ok());
  TImageReport report(96);
  report.OnPrint = [&](TBaseReport& r) { b.PrintTo(r, 0, 0); };
  report.Run();
  const QImage& page = report.Images.front();
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      ASSERT_EQ(page.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

// There are no assertions: every mix of stretch, kind, zero size and 10000 digits must simply draw
// and print without crashing.
TEST(Barcode, ZeroSizeAndHugeDataDrawAndPrintEmpty) {
  for (const bool stretch : {false, true}) {
    for (const TBarcodeKind kind : {bkCode128, bkQRCode}) {
      TGBarcode b;
      b.SetKind(kind);
      b.SetStretch(stretch);
      b.SetBounds(0, 0, 0, 0);
      b.grab();
      b.SetData(QString(10000, '9'));
      b.grab();
      TImageReport report(96);
      report.OnPrint = [&](TBaseReport& r) { b.PrintTo(r, 0, 0); };
      report.Run();
    }
  }
}

// RegisterObjectClasses lets ReadComponent create TGBarcode by its class name.
TEST(BarcodeFile, RoundTripKeepsEverythingAndTheBytes) {
  TGTagoraPanel32::RegisterObjectClasses();
  QWidget owner;
  auto* b = new TGBarcode(&owner);
  b->SetKind(bkQRCode);
  b->SetData("Ünïcode ✓ data");
  b->SetShowText(false);
  b->SetErrorCorrection(3);
  b->SetModuleWidth(20);
  b->SetBarColor(0x800000);
  b->SetTransparent(false);
  b->SetBackColor(0x00FFFF);
  b->SetStretch(true);
  b->SetBounds(5, 6, 120, 110);
  // Every property is set away from its default, so each one must be written and read back.
  const QByteArray bytes = WriteComponent(b);
  std::unique_ptr<QObject> read(ReadComponent(bytes, &owner));
  auto* c = qobject_cast<TGBarcode*>(read.get());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Kind(), bkQRCode);
  EXPECT_EQ(c->Data(), "Ünïcode ✓ data");
  EXPECT_FALSE(c->ShowText());
  EXPECT_EQ(c->ErrorCorrection(), 3);
  EXPECT_EQ(c->ModuleWidth(), 20);
  EXPECT_EQ(c->BarColor(), 0x800000);
  EXPECT_FALSE(c->Transparent());
  EXPECT_EQ(c->BackColor(), 0x00FFFF);
  EXPECT_TRUE(c->Stretch());
  EXPECT_EQ(c->geometry(), QRect(5, 6, 120, 110));
  // Writing the copy must give exactly the original bytes.
  EXPECT_EQ(WriteComponent(c), bytes);
  // Defaults stay out of the record.
  TGBarcode plain(&owner);
  // A default object's record still names its kind, while each listed default property stays out.
  const QByteArray small = WriteComponent(&plain);
  EXPECT_TRUE(small.contains("\x04Kind\x07\x09"
                             "bkCode128"));
  for (const char* absent : {"ShowText", "ErrorCorrection", "ModuleWidth", "Stretch", "BarColor",
                             "Transparent", "BackColor", "Counter"})
    EXPECT_FALSE(small.contains(absent)) << absent;
}

// The new kind name has the same length as the old one, so only the name differs, and the reader
// must throw EReadError for it.
TEST(BarcodeFile, UnknownKindNameStopsTheRead) {
  TGTagoraPanel32::RegisterObjectClasses();
  QWidget owner;
  TGBarcode b(&owner);
  QByteArray bytes = WriteComponent(&b);
  bytes.replace("\x07\x09"
                "bkCode128",
                "\x07\x09"
                "bkCode999");
  EXPECT_THROW(ReadComponent(bytes, &owner), EReadError);
}

// A design with a text, two counters and a barcode that takes the second
// counter's number; everything the stream does must keep that link.
class BarcodeCounterLink : public TDesignTest {
protected:
  // The order matters: the first counter, a shape, the second counter and the barcode are added in
  // turn, making the barcode the fourth object and its counter the third.
  void SetUp() override {
    TDesignTest::SetUp();
    auto* first = new TGCounterLabel(Panel);
    Panel->AddObject(first, QRect(0, 0, 60, 15));
    first->SetStartingnumber(1);
    Panel->AddObject(new TGLabelShapes(Panel), QRect(0, 20, 30, 30));
    Second = new TGCounterLabel(Panel);
    Panel->AddObject(Second, QRect(0, 60, 60, 15));
    Second->SetTextBefore("SN-");
    Second->SetStartingnumber(500);
    Barcode = new TGBarcode(Panel);
    Panel->AddObject(Barcode, QRect(100, 0, 100, 60));
    // Only the barcode is linked, to the second counter with text "SN-" and starting number 500.
    Barcode->SetCounter(Second);
  }
  // Collects the panel's barcodes in panel order, so index 0 is the fixture's barcode and later
  // entries are copies.
  QList<TGBarcode*> Barcodes() const {
    QList<TGBarcode*> list;
    for (TGGraphicControl* o : Panel->LabelObjects())
      if (auto* b = qobject_cast<TGBarcode*>(o)) list << b;
    return list;
  }
  TGCounterLabel* Second = nullptr;
  TGBarcode* Barcode = nullptr;
};

TEST_F(BarcodeCounterLink, DataFollowsTheCounterThroughAPrintRun) {
  // The effective data is the counter's text before plus its number, so "SN-" and 500 give
  // "SN-500". NextLabel steps it to 501, and StartPrintRun goes back to the starting number.
  EXPECT_EQ(Barcode->EffectiveData(), "SN-500");
  Second->NextLabel();
  EXPECT_EQ(Barcode->EffectiveData(), "SN-501");
  Second->StartPrintRun();
  EXPECT_EQ(Barcode->EffectiveData(), "SN-500");
  delete Second; // a deleted counter leaves the typed data
  EXPECT_EQ(Barcode->EffectiveData(), Barcode->Data());
}

// The panel's objects as a label file.
QByteArray Save(const QObject* panel) {
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  TGLabelObjectFiler().WriteLabelFile(panel, out, DefaultLabelLayout());
  return bytes;
}

// The bytes are taken by value because QBuffer needs an array it may point at without const. The
// layout that was read is dropped.
void Open(QObject* owner, QWidget* panel, QByteArray bytes) {
  TLabelLayout layout;
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  TGLabelObjectFiler().ReadLabelFile(owner, panel, layout, in);
}

TEST_F(BarcodeCounterLink, SurvivesSaveAndOpenWithTheSameBytes) {
  const QByteArray saved = Save(Panel);
  // The counter is the record before the barcode and the panel's second counter.
  EXPECT_TRUE(saved.contains(QByteArray("\x07"
                                        "Counter\x01\x02\xFF\x02\x01\x00",
                                        14)));
  // Opening renames everything; the link is by place.
  QWidget owner;
  TGTagoraPanel32 other;
  Open(&owner, &other, saved);
  // The four objects come back in file order, so objects[2] is the second counter and objects[3]
  // the barcode.
  const auto objects = other.LabelObjects();
  ASSERT_EQ(objects.size(), 4);
  auto* barcode = qobject_cast<TGBarcode*>(objects[3]);
  ASSERT_TRUE(barcode);
  EXPECT_EQ(barcode->Counter(), objects[2]);
  EXPECT_EQ(barcode->EffectiveData(), "SN-500");
  // A second save, open and save must reproduce the same bytes.
  const QByteArray again = Save(&other);
  TGTagoraPanel32 third;
  Open(&owner, &third, again);
  EXPECT_EQ(Save(&third), again);
}

TEST_F(BarcodeCounterLink, CloneAndPasteKeepOrTakeOverTheLink) {
  // A clone and a barcode pasted alone take the same counter.
  TGBasePanel::SetObjectFiler(&TGPanelObjectFiler::Instance());
  Barcode->CloneCommand();
  // Pending events are run before the barcodes are counted.
  QCoreApplication::processEvents();
  ASSERT_EQ(Barcodes().size(), 2);
  EXPECT_EQ(Barcodes()[1]->Counter(), Second);
  const QString clip = Folder.Path() + "clip.tmp";
  // The barcode alone goes through a clip file; with its counter outside the selection, the pasted
  // copy links to the existing Second.
  TGLabelObjectFiler().WriteSelection({Barcode}, clip);
  TGLabelObjectFiler().ReadPasted(Panel, Panel, clip);
  ASSERT_EQ(Barcodes().size(), 3);
  EXPECT_EQ(Barcodes()[2]->Counter(), Second);
  // Pasted together (barcode first), the copy takes the copied counter.
  TGLabelObjectFiler().WriteSelection({Barcode, Second}, clip);
  TGLabelObjectFiler().ReadPasted(Panel, Panel, clip);
  ASSERT_EQ(Barcodes().size(), 4);
  // The counter was written after the barcode, so it is the last object pasted.
  auto* pastedCounter = qobject_cast<TGCounterLabel*>(Panel->LabelObjects().back());
  ASSERT_TRUE(pastedCounter);
  EXPECT_NE(pastedCounter, Second);
  EXPECT_EQ(Barcodes()[3]->Counter(), pastedCounter);
}

TEST_F(BarcodeCounterLink, ToolOpensTheDialogWhichOffersTheCounters) {
  TScriptedDialogs dialogs;
  // The handler plays the user inside the properties dialog, and its return value is used as the
  // dialog's result.
  dialogs.DialogHandlers.push_back([&](QDialog& d) {
    auto& p = dynamic_cast<TBarcodeProperties&>(d);
    EXPECT_EQ(p.windowTitle(), "Barcode Properties");
    // The entries are none, then the counters in panel order, so index 2 is Second.
    EXPECT_EQ(p.CounterBox->count(), 3); // none and the two counters
    p.KindBox->setCurrentIndex(Ord(bkEAN13));
    // Switching kind replaces the old kind's sample data with the new kind's sample, while data
    // the user typed survives a switch, as checked below.
    EXPECT_EQ(p.DataEdit->text(), SampleBarcodeData(bkEAN13)); // a sample gives way
    p.DataEdit->setText("12345");
    EXPECT_TRUE(p.MessageLabel->text().startsWith("EAN-13 takes 12 digits"));
    // A refused OK leaves the result at 0. The reason is given as an information message, which is
    // checked after the tool finishes.
    p.OKButtonClick(); // refused with the reason
    EXPECT_EQ(p.result(), 0);
    p.KindBox->setCurrentIndex(Ord(bkCode128));
    EXPECT_EQ(p.DataEdit->text(), "12345"); // typed data stays
    p.CounterBox->setCurrentIndex(2);
    EXPECT_FALSE(p.DataEdit->isEnabled());
    EXPECT_EQ(p.Preview->EffectiveData(), "SN-500");
    EXPECT_TRUE(p.MessageLabel->text().isEmpty());
    // Error correction is off for Code 128 and on, with five levels, for QR.
    EXPECT_FALSE(p.ErrorCorrectionBox->isEnabled());
    p.KindBox->setCurrentIndex(Ord(bkQRCode));
    EXPECT_EQ(p.ErrorCorrectionBox->count(), 5);
    p.ErrorCorrectionBox->setCurrentIndex(4);
    p.ModuleWidthSpin->setValue(20);
    p.ShowTextBox->setChecked(false);
    p.OKButtonClick();
    return p.result();
  });
  // With the barcode tool chosen, a press and release on the panel create the object and run the
  // dialog through the handler above.
  Panel->SetPanelState(TLPanelState::psBarcode);
  Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, 120, 10);
  Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, 120, 10);
  EXPECT_EQ(dialogs.Informations, QStringList{EncodeBarcode({bkEAN13, "12345"})->Error});
  ASSERT_EQ(Barcodes().size(), 2);
  TGBarcode* made = Barcodes()[1];
  EXPECT_EQ(made->Kind(), bkQRCode);
  EXPECT_EQ(made->Counter(), Second);
  EXPECT_EQ(made->ErrorCorrection(), 4);
  EXPECT_EQ(made->ModuleWidth(), 20);
  EXPECT_FALSE(made->ShowText());
  EXPECT_EQ(made->Data(), "12345");
  // A QR symbol is square, so width and height match, and the panel then goes back to pointing.
  EXPECT_EQ(made->width(), made->height());
  EXPECT_EQ(Panel->PanelState(), TLPanelState::psPointing);
}

} // namespace
