// Barcodes scan as printed: the PDF of a sheet job is rendered at 300 dpi with
// pdftoppm and read back with zbarimg (zbar-tools). Skipped without them.
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/GBarcode.h"
#include "objects/text/Gpclabel.h"
#include "platform/ProgramSettings.h"
#include "platform/Screen.h"
#include "print/BatchPrint.h"
#include "print/SheetJob.h"

#include "common/TestSeams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using enum TBarcodeKind;

// Both tools are looked up on PATH, and SetUp skips every test of the fixture when either is
// missing.
bool HaveScanner() {
  return !QStandardPaths::findExecutable("zbarimg").isEmpty() &&
         !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// What zbarimg reads on one page of the PDF (or on its top-left first label
// only), one code per line, sorted.
std::string Scan(const QString& pdf, int page, const QString& folder, bool firstLabel = false) {
  // With -singlefile, pdftoppm writes exactly prefix + ".png" with no page suffix; the page number
  // in the prefix keeps pages of one PDF apart in the shared folder.
  const QString prefix = folder + "scan" + QString::number(page);
  QStringList args{"-r",         "300",
                   "-gray",      "-png",
                   "-f",         QString::number(page),
                   "-l",         QString::number(page),
                   "-singlefile"};
  // The crop starts at the page's top-left corner: 1000 by 480 pixels at 300 dpi is about 3.33 by
  // 1.6 inches, enough for the first label alone.
  if (firstLabel)
    args << "-W"
         << "1000"
         << "-H"
         << "480"; // 300 dpi pixels
  QProcess render;
  render.start("pdftoppm", args << pdf << prefix);
  // Neither wait's result is checked, so a render or scan that fails or runs past two minutes
  // shows up only as a mismatch with the expected codes.
  render.waitForFinished(120000);
  QProcess zbar;
  zbar.start("zbarimg", {"--raw", "-q", prefix + ".png"});
  zbar.waitForFinished(120000);
  // --raw prints only each code's data, without its symbology, and -q drops the summary, so each
  // non-empty line is one code.
  QStringList codes =
      QString::fromUtf8(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // Sorting removes any dependence on the order in which zbar finds symbols, which is why the
  // expected lists are sorted too.
  codes.sort();
  return codes.join('\n').toStdString();
}

class BarcodeScanTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!HaveScanner()) GTEST_SKIP() << "zbarimg or pdftoppm is missing";
    // A fixed 96 pixels per inch and default settings make panel pixel sizes print at the same
    // size on every machine.
    SetScreenPixelsPerInch(96);
    Settings() = TProgramSettings();
    TGTagoraPanel32::RegisterObjectClasses();
  }
  QString File(const QString& name) const { return Folder.Path() + name; }
  TTempProgramFolder Folder;
};

TEST_F(BarcodeScanTest, EveryKindThatZbarReadsScansToItsData) {
  struct TCase {
    TBarcodeKind Kind;
    QString Data;
    QString Read; // as zbar reports it: UPC-A and UPC-E as EAN-13
  };
  // Where Data and Read differ, zbar reports the whole symbol: EAN-13's 12 digits read as 13,
  // EAN-8's 7 as 8 and ITF-14's 13 as 14 once the check digit is added, and GS1-128 without the
  // brackets around its application identifier.
  const TCase cases[] = {
      {bkCode128, "Tagora 128/x", "Tagora 128/x"},
      {bkCode39, "TAGORA-39", "TAGORA-39"},
      {bkEAN13, "400638133393", "4006381333931"},
      {bkEAN8, "9638507", "96385074"},
      {bkUPCA, "03600029145", "0036000291452"},
      {bkUPCE, "0123456", "0012345000065"},
      {bkITF14, "1540014128876", "15400141288763"},
      {bkGS1128, "[01]09501101530008", "0109501101530008"},
      {bkQRCode, "https://example.org/ÜTF-8 ✓", "https://example.org/ÜTF-8 ✓"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(BarcodeKindName(c.Kind).toStdString());
    // Each case builds its own owner, panel and PDF; kind.pdf is overwritten on every pass, and
    // the trace names the kind that failed.
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    panel.resize(252, 96);
    auto* b = new TGBarcode(&owner);
    panel.AddObject(b, QRect(4, 4, 100, 88));
    b->SetModuleWidth(10);
    b->SetKind(c.Kind);
    b->SetData(c.Data);
    // A symbol that cannot encode its data stops this case here with the encoder's error, before
    // anything is printed.
    ASSERT_TRUE(b->Symbol()->Ok()) << b->Symbol()->Error.toStdString();
    TPanelDesign design(panel);
    TWindowLayout layout;
    layout.Assign(DefaultLabelLayout());
    TBatchPrintOptions options;
    options.Output = File("kind.pdf");
    // Only position 1 is printed, the label that the cropped first-label scan reads.
    options.Positions = "1";
    options.Nudges = false;
    // BatchPrint returns an empty string on success and the error text otherwise, so a failure
    // shows its reason.
    ASSERT_EQ(BatchPrint(design, layout, options), QString());
    EXPECT_EQ(Scan(options.Output, 1, Folder.Path(), true), c.Read.toStdString());
  }
}

// zbar has no Data Matrix reader: libdmtx's dmtxread reads it (dmtx-utils),
// when it is there.
TEST_F(BarcodeScanTest, DataMatrixScansWithDmtxread) {
  if (QStandardPaths::findExecutable("dmtxread").isEmpty()) GTEST_SKIP() << "no dmtxread";
  QWidget owner;
  TGTagoraPanel32 panel(&owner);
  panel.resize(252, 96);
  auto* b = new TGBarcode(&owner);
  panel.AddObject(b, QRect(8, 8, 60, 60));
  b->SetKind(bkDataMatrix);
  b->SetModuleWidth(20);
  b->SetData("Tagora DM 0042");
  TPanelDesign design(panel);
  TWindowLayout layout;
  layout.Assign(DefaultLabelLayout());
  TBatchPrintOptions options;
  options.Output = File("dm.pdf");
  options.Positions = "1";
  options.Nudges = false;
  ASSERT_EQ(BatchPrint(design, layout, options), QString());
  const QString png = Folder.Path() + "dm";
  QProcess render;
  // The same 1000 by 480 top-left crop as Scan's first-label mode; with no -f or -l, -singlefile
  // renders page 1.
  render.start("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-W", "1000", "-H", "480",
                            options.Output, png});
  render.waitForFinished(120000);
  QProcess dmtx;
  // -N1 stops dmtxread after the first symbol it finds, and trimmed drops the trailing newline.
  dmtx.start("dmtxread", {"-N1", png + ".png"});
  dmtx.waitForFinished(120000);
  EXPECT_EQ(QString::fromUtf8(dmtx.readAllStandardOutput()).trimmed(), "Tagora DM 0042");
}

// A QR code with fixed data and a Code 128 barcode that takes a counter's
// number, on every label of 1000 sheets printed by tagora-batch from the
// saved file: each label's code carries its own number.
TEST_F(BarcodeScanTest, CounterCodesOfAThousandSheetsScanToEachLabelsNumber) {
  const QString file = File("serial.qx");
  {
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    panel.resize(252, 96);
    auto* qr = new TGBarcode(&owner);
    // The QR code sits at the label's right and the Code 128 at its left, with the counter text
    // below.
    panel.AddObject(qr, QRect(170, 8, 70, 70));
    qr->SetKind(bkQRCode);
    qr->SetModuleWidth(20);
    qr->SetData("https://example.org/batch/7");
    auto* counter = new TGCounterLabel(&owner);
    panel.AddObject(counter, QRect(8, 76, 120, 16));
    counter->SetTextBefore("SN");
    counter->SetLeadingZeros(6);
    counter->SetStartingnumber(1);
    auto* code = new TGBarcode(&owner);
    panel.AddObject(code, QRect(4, 4, 100, 68));
    code->SetModuleWidth(10);
    // The barcode carries the counter's text, prefix and zero padding included, so label 1 encodes
    // SN000001.
    code->SetCounter(counter);
    TWindowLayout layout;
    layout.Assign(DefaultLabelLayout());
    // The design goes to a file that the separate tagora-batch binary reads, so the saved link
    // between barcode and counter is tested too.
    TGLabelObjectFiler().WriteLabelFile(&panel, file, layout.Record());
  }
  const QString pdf = File("serial.pdf");
  QElapsedTimer timer;
  timer.start();
  QProcess batch;
  batch.start(TAGORA_BINARY_DIR "/tagora-batch",
              {file, "-o", pdf, "--sheets", "1000", "--no-nudges"});
  // Ten minutes are allowed for the 1000-sheet job, and its elapsed time is recorded as a test
  // property.
  ASSERT_TRUE(batch.waitForFinished(600000));
  ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
  RecordProperty("PrintMilliseconds", int(timer.elapsed()));
  // Pages at both ends and in the middle are scanned rather than all 1000.
  for (const int page : {1, 2, 3, 500, 1000}) {
    SCOPED_TRACE(page);
    QStringList expected;
    for (int label = 1; label <= 30; ++label) {
      // Each sheet holds 30 labels, so label l of page p carries (p - 1) * 30 + l: page 500 starts
      // at 499 * 30 + 1 = 14971, printed as SN014971.
      expected << QString("SN%1").arg((page - 1) * 30 + label, 6, 10, QChar('0'));
      // The QR code's fixed data appears once per label, so the sorted list has 60 lines.
      expected << "https://example.org/batch/7";
    }
    expected.sort();
    EXPECT_EQ(Scan(pdf, page, Folder.Path()), expected.join('\n').toStdString());
  }
}

} // namespace
