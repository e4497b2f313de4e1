// A large design for the benchmarks: a label file of count objects, a
// rectangle, a text and a counter again and again, stepping over the label.

#pragma once

#include "document/Filer.h"
#include "document/LayoutIO.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"

#include <QFile>
#include <cstdlib>

inline void WriteLargeDesign(const QString& fileName, int count) {
  TGTagoraPanel32::RegisterObjectClasses();
  TGLabelShapes rect;
  rect.SetShape(TShapeType::stRectangle);
  rect.SetBounds(0, 0, 60, 30);
  TGPLabel text;
  text.SetCaption(QStringLiteral("Jane Doe"));
  text.SetBounds(0, 0, 80, 20);
  TGCounterLabel counter;
  counter.SetTextBefore(QStringLiteral("No. "));
  counter.SetBounds(0, 0, 70, 20);
  TGGraphicControl* kinds[3] = {&rect, &text, &counter};
  for (TGGraphicControl* o : kinds)
    o->setObjectName(QStringLiteral("Component0"));

  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  TWriter writer(&file);
  writer.WriteListBegin();
  for (int i = 0; i < count; ++i) {
    TGGraphicControl* o = kinds[i % 3];
    o->SetBounds((i * 7) % 180, (i * 5) % 70, o->Width(), o->Height());
    writer.WriteRootComponent(o);
  }
  writer.WriteListEnd();
  writer.WriteListBegin();
  WriteLayoutValues(writer, DefaultLabelLayout());
  writer.WriteListEnd();
  writer.FlushBuffer();
}
