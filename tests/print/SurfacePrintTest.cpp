// Printing a design that holds SuperShapes: the status asks for patience, and the page shows the
// surface.
#include "print/PrintFixture.h"

#include "objects/graphic/Gsshape.h"
#include "report/PdfTools.h"

namespace {

TEST_F(PrintTest, ASuperShapeAddsThePatienceNoteToTheStatus) {
  auto* shape = new TSuperShape(Prep.get());
  Prep->Panel->AddObject(shape, QRect(50, 10, 100, 60));
  Prep->NoneButtonClick();
  Prep->Selected[0] = true;
  const QString pdf = PrintPdf();
  EXPECT_EQ(PdfPageCount(pdf), 1);
  EXPECT_EQ(Status, "Print job completed and sent to printer!\n\nNote: this label contains complex "
                    "shapes or text.\nPlease be patient while the printer produces its\noutput...");
}

} // namespace
