// libFuzzer target: any bytes as the Picture.Data of a clip-art image in a
// label file, read with the program's classes into a design panel, then
// painted and printed. Seeds: the blocks of each graphic class.
#include "design/GGraphc.h"
#include "document/GraphicData.h"
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Gimage.h"
#include "platform/Errors.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

namespace {

class TFuzzReport : public TBaseReport {
protected:
  QPainter* BeginDocument() override {
    SetDeviceFacts(72, 72, 0, 0);
    Page = QImage(612, 792, QImage::Format_RGB32);
    P = std::make_unique<QPainter>(&Page);
    return P.get();
  }
  QPainter* StartNewPage() override { return P.get(); }
  void EndDocument() override { P->end(); }
  void DiscardDocument() override { P->end(); }

private:
  QImage Page;
  std::unique_ptr<QPainter> P;
};

// A label file with one image whose picture block is a marker, split around
// the block's length and bytes.
struct TSetup {
  TSetup() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "picturedata_fuzz";
    static char* argv[] = {name, nullptr};
    App = new QApplication(argc, argv);
    SetScreenPixelsPerInch(96);
    TGTagoraPanel32::RegisterObjectClasses();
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
  QApplication* App;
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
  QObject owner;
  auto* panel = new TGTagoraPanel32;
  panel->resize(254, 96);
  TLabelLayout layout = DefaultLabelLayout();
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  try {
    TGLabelObjectFiler().ReadLabelFile(&owner, panel, layout, in);
  } catch (const EQXError&) {
  }
  QImage image(panel->size(), QImage::Format_RGB32);
  panel->render(&image);
  TFuzzReport report;
  report.OnPrint = [panel](TBaseReport& r) {
    for (TGGraphicControl* object : panel->LabelObjects())
      object->PrintTo(r, 0.25, 0.5);
  };
  report.Run();
  delete panel;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
