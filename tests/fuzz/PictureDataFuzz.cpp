// libFuzzer target: any bytes as the Picture.Data of a clip-art image in a
// label file, read with the program's classes into a design panel, then
// painted and printed. Seeds: the blocks of each graphic class.
#include "FuzzDesign.h"
#include "document/GraphicData.h"
#include "objects/graphic/Gimage.h"

#include <QBuffer>

namespace {

// A label file with one image whose picture block is a marker, split around
// the block's length and bytes.
struct TSetup {
  TSetup() {
    StartFuzzApplication("picturedata_fuzz");
    TGTagoraPanel32 panel;
    auto* image = new TGImage(&panel);
    image->setParent(&panel);
    image->setGeometry(4, 4, 80, 40);
    const QByteArray marker = PictureData("TMarker", "");
    image->SetPicture(TPicture::FromPictureData(marker));
    QByteArray file;
    QBuffer out(&file);
    out.open(QIODevice::WriteOnly);
    TGLabelObjectFiler().WriteLabelFile(&panel, out, DefaultLabelLayout());
    const qsizetype at = file.indexOf(marker);
    Before = file.left(at - 4);
    After = file.mid(at + marker.size());
  }
  QByteArray Before, After;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSetup setup;
  const quint32 n = quint32(size);
  QByteArray bytes = setup.Before;
  bytes.append(char(n)).append(char(n >> 8)).append(char(n >> 16)).append(char(n >> 24));
  bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
  bytes.append(setup.After);
  ReadPaintAndPrint(bytes);
  return 0;
}
