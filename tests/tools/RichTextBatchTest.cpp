// A label file whose rich text label holds RTF written by another program
// (LibreOffice): tagora-batch prints its text as text and re-saves it
// unchanged.
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/text/Gprichl.h"
#include "report/PdfTools.h"
#include "richtext/WPRtfReader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
int Batch(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(TAGORA_BINARY_DIR "/tagora-batch"), args);
  p.waitForFinished(60000);
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(RichTextBatch, PrintsAndReSavesALabelWithRtfFromAnotherProgram) {
  QTemporaryDir dir;
  const QString design = dir.filePath("rich.qx");
  {
    QWidget owner;
    TGTagoraPanel32 panel(&owner);
    panel.resize(254, 96);
    auto* label = new TGPRichBaseLabel(&owner);
    panel.AddObject(label, QRect(6, 6, 236, 80));
    TWPRTFTextIo text;
    text.SetRtf(Bytes(TAGORA_SOURCE_DIR "/tests/richtext/fixtures/libreoffice-mixed.rtf"));
    label->SetRTFText(text);
    TGLabelObjectFiler().WriteLabelFile(&panel, design, DefaultLabelLayout());
  }
  const QString pdf = dir.filePath("rich.pdf");
  ASSERT_EQ(Batch({design, "-o", pdf, "--positions", "1"}), 0);
  QStringList words;
  for (const TPdfWord& w : PdfWords(pdf))
    words << w.Text;
  EXPECT_EQ(words.mid(0, 4), (QStringList{"Plain", "Bold", "Italic", "Under"}));
  EXPECT_EQ(PdfImageCount(pdf), 0);

  // Opened and saved as the program does, twice: the second save is the first.
  const QString once = dir.filePath("once.qx"), twice = dir.filePath("twice.qx");
  ASSERT_EQ(Batch({"--resave", design, once}), 0);
  ASSERT_EQ(Batch({"--resave", once, twice}), 0);
  EXPECT_EQ(Bytes(twice), Bytes(once));
  const QByteArray data = Bytes(design);
  const qsizetype at = data.indexOf("RTFText.Data");
  ASSERT_GT(at, 0);
  EXPECT_EQ(Bytes(once).mid(Bytes(once).indexOf("RTFText.Data")), data.mid(at));
}
