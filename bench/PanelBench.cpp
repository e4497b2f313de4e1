// Repaint benchmark of the label design panel, and screenshots of the main
// window with a design and a selection.
//   tagora_panelbench            milliseconds per full repaint, 200 shapes
//   tagora_panelbench --shot DIR main window at 100 % and 150 % as PNG files
#include "app/Main.h"
#include "design/GHandle.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glines.h"
#include "objects/graphic/Glshapes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRandomGenerator>
#include <cstdio>

namespace {
// Seeded with 42, so every run builds the same shapes. Each fourth object (i % 4 == 3) is a line;
// the rest cycle through rectangle, ellipse and rounded rectangle.
void Populate(TGBasePanel& panel, int count) {
  QRandomGenerator rng(42);
  for (int i = 0; i < count; ++i) {
    const int w = 20 + rng.bounded(80), h = 15 + rng.bounded(50);
    // qMax(1, ...) keeps the bound at least 1 when a shape is as large as the panel; on the
    // 384-pixel-wide panel a 99-pixel shape gets x in 0..284.
    const QRect r(rng.bounded(qMax(1, panel.width() - w)), rng.bounded(qMax(1, panel.height() - h)),
                  w, h);
    TGGraphicControl* o;
    if (i % 4 == 3) {
      auto* line = new TGLineShape(&panel);
      line->SetLineStyle(TLineStyle(i % 4));
      line->Pen()->SetWidth(1 + i % 3);
      o = line;
    } else {
      auto* shape = new TGLabelShapes(&panel);
      shape->SetShape(i % 4 == 0   ? TShapeType::stRectangle
                      : i % 4 == 1 ? TShapeType::stEllipse
                                   : TShapeType::stRoundRect);
      shape->Pen()->SetWidth(1 + i % 4);
      shape->Brush()->SetColor(qint32(rng.bounded(0x1000000)));
      // Every fifth object is transparent, so some repaints show the shapes beneath.
      shape->SetTransparent(i % 5 == 0);
      o = shape;
    }
    o->BuildObjectMenu();
    panel.AddObject(o, r);
  }
}

int Bench() {
  TGTagoraPanel32 panel;
  // Four by three inches at 96 pixels per inch: 384 x 288.
  panel.resize(4 * 96, 3 * 96);
  panel.SetShowGrid(true);
  panel.show();
  Populate(panel, 200);
  panel.Handle()->AddToSelection(panel.LabelObjects().at(10));
  for (float scale : {1.0f, 1.5f}) {
    // The selection is dropped before the scale changes and object 10 selected again after it, so
    // each scale's repaints include one selection's handles.
    panel.Handle()->ClearSelection();
    panel.SetScale(scale);
    panel.Handle()->AddToSelection(panel.LabelObjects().at(10));
    // Pending events are handled before timing starts, so the timed loop measures only the forced
    // repaints.
    QApplication::processEvents();
    const int runs = 50;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
      panel.repaint();
    // The mean per repaint in milliseconds: 100,000,000 ns over 50 runs gives 2.00 ms.
    const double repaint = double(t.nsecsElapsed()) / 1e6 / runs;
    // Rendering into an image times the painting apart from the screen.
    QImage image(panel.size(), QImage::Format_RGB32);
    t.restart();
    for (int i = 0; i < runs; ++i)
      panel.render(&image);
    const double render = double(t.nsecsElapsed()) / 1e6 / runs;
    std::printf("scale %.0f%%: panel %dx%d, 200 shapes: repaint %.2f ms, render to image %.2f ms\n",
                scale * 100, panel.width(), panel.height(), repaint, render);
  }
  return 0;
}

int Shots(const QString& dir) {
  TQXMainScreen w;
  w.show();
  w.FormActivate();
  TGTagoraPanel32& panel = *w.LabelPanel;
  panel.SetShowGrid(true);
  // Three shapes and, at index 3, a line.
  const QList<QRect> rects = {QRect(12, 10, 70, 40), QRect(95, 12, 60, 45), QRect(170, 8, 70, 50),
                              QRect(20, 60, 200, 20)};
  for (int i = 0; i < rects.size(); ++i) {
    TGGraphicControl* o;
    if (i == 3) {
      auto* line = new TGLineShape(&w);
      line->Pen()->SetWidth(2);
      o = line;
    } else {
      auto* s = new TGLabelShapes(&w);
      s->SetShape(i == 0   ? TShapeType::stRectangle
                  : i == 1 ? TShapeType::stEllipse
                           : TShapeType::stRoundRect);
      s->Brush()->SetColor(i == 1 ? 0x80FFFF : 0xFFE0C0);
      s->Pen()->SetWidth(i + 1);
      o = s;
    }
    o->BuildObjectMenu();
    panel.AddObject(o, rects[i]);
  }
  // The first pass uses the starting zoom, the second comes after five zoom steps up; the zoom
  // caption without its last character goes into each file name.
  for (int zoom = 0; zoom < 2; ++zoom) {
    if (zoom == 1)
      for (int i = 0; i < 5; ++i)
        w.ZoomSpinnerUpClick();
    panel.Handle()->AddToSelection(panel.LabelObjects().at(1));
    QApplication::processEvents();
    w.grab().save(dir + QStringLiteral("/single_%1.png").arg(w.ZoomCaption->text().chopped(1)));
    // Object 2 is added to object 1 for the multiple-selection shot; clearing afterwards lets the
    // next pass start from one selected object.
    panel.Handle()->AddToSelection(panel.LabelObjects().at(2));
    QApplication::processEvents();
    w.grab().save(dir + QStringLiteral("/multi_%1.png").arg(w.ZoomCaption->text().chopped(1)));
    panel.Handle()->ClearSelection();
  }
  return 0;
}
} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // "--shot" needs a directory after it; anything else runs the benchmark.
  if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--shot"))
    return Shots(QString::fromLocal8Bit(argv[2]));
  return Bench();
}
