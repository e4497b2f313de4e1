// Label files come from outside: whatever numbers a file holds for an
// object's properties, the object must draw and print without crashing or
// hanging.
#include "design/Gbasepnl.h"
#include "document/Published.h"
#include "objects/Gqxpanel32.h"

#include "report/ReportTestUtil.h"

#include <QElapsedTimer>
#include <climits>
#include <gtest/gtest.h>

namespace {

// Sets every integer-valued property (also inside embedded objects such as
// Font and Pen) as the reader would.
void SetIntegers(void* instance, const TPublishedClass& cls, qint64 value) {
  for (const TPropInfo& p : cls.Props) {
    if (!p.Writable) continue;
    if (p.Kind == TPropKind::pkInteger && p.SetOrd) p.SetOrd(instance, value);
    if (p.Kind == TPropKind::pkObject && p.GetObject && p.ObjectClass)
      if (void* inner = p.GetObject(instance)) SetIntegers(inner, *p.ObjectClass, value);
  }
}

class HostileValuesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileValuesTest, ObjectsDrawAndPrintWhateverTheFileSays) {
  TGTagoraPanel32::RegisterObjectClasses();
  const TPublishedClass* cls = TClassRegistry::Find(GetParam());
  ASSERT_NE(cls, nullptr);
  for (const qint64 value :
       {qint64(INT_MIN), qint64(-100000), qint64(-1), qint64(0), qint64(100000), qint64(INT_MAX)}) {
    SCOPED_TRACE(value);
    TGTagoraPanel32 panel;
    panel.resize(254, 96);
    QObject* object = cls->Create(&panel);
    ASSERT_NE(object, nullptr);
    if (cls->SetParent) cls->SetParent(object, &panel);
    if (cls->Loading) cls->Loading(object);
    SetIntegers(object, *cls, value);
    if (cls->Loaded) cls->Loaded(object);
    auto* widget = qobject_cast<QWidget*>(object);
    ASSERT_NE(widget, nullptr);
    panel.grab();                         // as read
    widget->setGeometry(10, 10, 100, 40); // and where it shows
    auto* control = qobject_cast<TGGraphicControl*>(object);
    ASSERT_NE(control, nullptr);

    QElapsedTimer timer;
    timer.start();
    panel.grab();
    TImageReport report(100);
    report.OnPrint = [&](TBaseReport& r) { control->PrintTo(r, 0.5, 0.5); };
    report.Run();
    EXPECT_LT(timer.elapsed(), 5000) << "drawing took too long";
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, HostileValuesTest,
                         ::testing::Values("TGLabelShapes", "TGLineShape", "TGPLabel",
                                           "TGSymbolLabel", "TGCounterLabel", "TGMultiLineLabel",
                                           "TGPCircleText", "TGImage", "TSuperShape", "TGBarcode",
                                           "TGPRichBaseLabel", "TGSuperText"));

} // namespace
