// Label files holding pictures of every graphic class: tagora-batch re-saves
// them unchanged and prints them, each picture embedded in the PDF once.
#include "document/GraphicData.h"
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Gimage.h"

#include "common/TestFiles.h"
#include "common/TestSeams.h"
#include "report/PdfTools.h"

#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Fixture pictures are read from the source tree, not from the build folder.
QByteArray Fixture(const char* name) {
  return ReadAll(QStringLiteral(TAGORA_SOURCE_DIR "/tests/platform/pictures/") +
                 QLatin1String(name));
}

int Batch(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora-batch"), args);
  p.waitForFinished(60000);
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(PictureFiles, OpenPrintAndReSaveUnchanged) {
  TTempProgramFolder folder;
  const QString design = folder.Path() + "pictures.qx";
  {
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    panel.resize(254, 96);
    // One block per graphic class: a bitmap, a metafile in two formats and an icon, each wrapped
    // as picture data.
    const QByteArray blocks[] = {PictureData("TBitmap", BitmapData(Fixture("bmp24.bmp"))),
                                 PictureData("TMetafile", MetafileData(Fixture("wmf.wmf"))),
                                 PictureData("TMetafile", MetafileData(Fixture("emf.emf"))),
                                 PictureData("TIcon", Fixture("ico.ico"))};
    int left = 2;
    for (const QByteArray& block : blocks) {
      auto* image = new TGImage(&owner);
      panel.AddObject(image, QRect(left, 10, 56, 40));
      image->SetPicture(TPicture::FromPictureData(block));
      // left steps through 2, 62, 122 and 182, so left / 60 names them Component0 to Component3.
      image->setObjectName(QStringLiteral("Component%1").arg(left / 60));
      left += 60;
    }
    // The bitmap is used a second time, flipped, under the name Component4.
    auto* flipped = new TGImage(&owner);
    panel.AddObject(flipped, QRect(2, 55, 40, 20));
    flipped->SetPicture(TPicture::FromPictureData(blocks[0]));
    flipped->SetFlip(true);
    flipped->setObjectName(QStringLiteral("Component4"));
    TGLabelObjectFiler().WriteLabelFile(&panel, design, DefaultLabelLayout());
  }
  const QString resaved = folder.Path() + "resaved.qx";
  ASSERT_EQ(Batch({"--resave", design, resaved}), 0);
  // Resaving must give the same bytes as the file written here.
  EXPECT_EQ(ReadAll(resaved).toHex(' ').toStdString(), ReadAll(design).toHex(' ').toStdString());

  const QString pdf = folder.Path() + "pictures.pdf";
  ASSERT_EQ(Batch({design, "-o", pdf, "--sheets", "2", "--no-nudges"}), 0);
  EXPECT_EQ(PdfPageCount(pdf), 2);
  // 2 sheets of 30 labels, 3 raster pictures a label (the bitmap, the icon,
  // the flipped bitmap); each picture is one object of the file.
  const QStringList lines = RunTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
  // pdfimages -list prints two header lines, then one line for each image drawn.
  ASSERT_EQ(lines.size(), 2 + 2 * 30 * 3);
  QSet<QString> objects;
  // simplified folds the column padding, so field 10 is the object-number column.
  for (const QString& line : lines.mid(2))
    objects << line.simplified().section(' ', 10, 10);
  // All the placements point at 3 objects, so each raster picture is embedded once and reused.
  EXPECT_EQ(objects.size(), 3);
}

} // namespace
