#pragma once

#include "common/TestSeams.h"
#include "design/GHandle.h"
#include "objects/Gqxpanel32.h"
#include "objects/graphic/Glshapes.h"
#include "platform/Screen.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// A shown 252 x 96 label panel with a controllable tick counter, counting
// the change reports.
class TDesignTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetTickSource([this] { return Tick; });
    Panel = new TGTagoraPanel32;
    Panel->resize(252, 96);
    Panel->SetShape(TLabelShapeType::lsRectangle);
    Panel->LabelChangedEvent = [this](QObject*) { ++Changes; };
    Panel->show();
  }
  void TearDown() override {
    delete Panel;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TGLabelShapes* AddShape(int l, int t, int w, int h) {
    auto* s = new TGLabelShapes(Panel);
    s->BuildObjectMenu();
    Panel->AddObject(s, QRect(l, t, w, h));
    s->SetBounds(l, t, w, h); // below the creation minimum where a case needs it
    QCoreApplication::processEvents();
    return s;
  }
  TGHandle& Handle() { return *Panel->Handle(); }
  // With a creation tool, presses at from, drags to to and releases, as a
  // user makes an object; the object made last, if of class T.
  template <class T> T* CreateWithTool(TLPanelState tool, QPoint from, QPoint to) {
    Panel->SetPanelState(tool);
    Panel->MouseDown(Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
    if (to != from) Panel->MouseMove(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    Panel->MouseUp(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    return Panel->LabelObjects().isEmpty() ? nullptr
                                           : qobject_cast<T*>(Panel->LabelObjects().back());
  }
  // Hovers at from (choosing the grab zone), presses, waits ms, drags to to
  // and releases; handle coordinates.
  void Drag(QPoint from, QPoint to, quint32 ms = 300) {
    Handle().MouseMove(Qt::NoButton, Qt::NoModifier, from.x(), from.y());
    Tick = 1000;
    Handle().MouseDown(Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
    Tick += ms;
    Handle().MouseMove(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    Handle().MouseUp(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    QCoreApplication::processEvents();
  }

  TTempProgramFolder Folder;
  TGTagoraPanel32* Panel = nullptr;
  quint32 Tick = 1000;
  int Changes = 0;
};
