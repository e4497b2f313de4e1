// What the design fuzz targets share: the application they run in, and one
// label file read with the program's own object classes into a real design
// panel, painted, and printed as two labels with the counters advancing in
// between, once onto a page image and once recorded as the preview records
// it and played back. Any input must end in drawn objects or a read error.

#pragma once

#include "design/GGraphc.h"
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "platform/Errors.h"
#include "platform/Screen.h"
#include "report/BaseReport.h"
#include "report/ReportFiler.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

// A report that draws a page into a small image.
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

// The offscreen application, 96 pixels per inch, the object classes known.
inline void StartFuzzApplication(const char* target) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char* argv[] = {const_cast<char*>(target), nullptr};
  new QApplication(argc, argv);
  SetScreenPixelsPerInch(96);
  TGTagoraPanel32::RegisterObjectClasses();
}

inline void ReadPaintAndPrint(QByteArray bytes) {
  QObject owner;
  auto* panel = new TGTagoraPanel32;
  panel->resize(254, 96);
  TLabelLayout layout = DefaultLabelLayout();
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  try {
    TGLabelObjectFiler().ReadLabelFile(&owner, panel, layout, in);
  } catch (const EQXError&) {
    // The objects read before the fault stay and must draw too.
  }
  QImage image(panel->size(), QImage::Format_RGB32);
  panel->render(&image);
  TFuzzReport report;
  // Barcodes take a linked counter's next number on the second label.
  report.OnPrint = [panel](TBaseReport& r) {
    const QList<TGGraphicControl*> objects = panel->LabelObjects();
    for (TGGraphicControl* object : objects)
      object->StartPrintRun();
    for (const double x : {0.25, 3.0}) {
      for (TGGraphicControl* object : objects)
        object->PrintTo(r, x, 0.5);
      for (TGGraphicControl* object : objects)
        object->NextLabel();
    }
  };
  report.Run();
  QBuffer recording;
  TReportFiler filer(&recording);
  filer.SetResolution(150, 150);
  filer.OnPrint = report.OnPrint;
  filer.Run();
  TReportFile file;
  if (file.Open(&recording)) {
    QImage page(85, 110, QImage::Format_RGB32);
    QPainter painter(&page);
    file.RenderPage(painter, 0, 10);
  }
  delete panel;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
