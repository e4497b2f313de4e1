// What the object dialogs and texture browsers build from the shared dialog parts: the preview's
// white host follows the preview, and "Cancel" closes each dialog unchanged while "Ok" is the
// default button.
#include "common/TestSeams.h"
#include "objects/graphic/BarcodeProperties.h"
#include "objects/graphic/GBarcode.h"
#include "objects/graphic/Gbimageb.h"
#include "objects/graphic/Gpcirct.h"
#include "objects/graphic/Gsshape.h"
#include "objects/graphic/Gssprop.h"
#include "objects/graphic/gpcirctprop.h"
#include "objects/text/gstprop.h"
#include "objects/text/gstpropGetSym.h"
#include "objects/text/gstpropGetTexture.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Makes a dialog and hands out its preview box and preview.
using TPreviewDialogMaker = std::function<std::unique_ptr<QDialog>(QScrollArea*&, QWidget*&)>;
// Binds pointers to the scroll-area and preview members of dialog type D. Each case can then build
// its own dialog type and hand both widgets back through the same signature, with P upcast to
// QWidget.
template <class D, class P> TPreviewDialogMaker Maker(QScrollArea* D::*box, P* D::*preview) {
  return [=](QScrollArea*& b, QWidget*& p) {
    auto dialog = std::make_unique<D>();
    b = (*dialog).*box;
    p = (*dialog).*preview;
    return std::unique_ptr<QDialog>(std::move(dialog));
  };
}

// A geometry's right and bottom are inclusive, so the host's reach is edge plus one plus the
// margin. For example, a preview at x 5 with width 100 has right 104, and a margin of 10 makes the
// host 115 wide.
TEST(DialogParts, PreviewHostReachesTheMarginPastThePreview) {
  struct TCase {
    const char* Title;
    TPreviewDialogMaker Make;
    int Margin;
    bool FollowsMoves;
  } cases[] = {
      {"CircleText", Maker(&TCircleTextProperties::PreviewBox, &TCircleTextProperties::Preview), 0,
       true},
      {"SuperShape", Maker(&TSuperShapeProperties::Sample, &TSuperShapeProperties::Preview), 10,
       true},
      {"Barcode", Maker(&TBarcodeProperties::PreviewBox, &TBarcodeProperties::Preview), 8, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    QScrollArea* box = nullptr;
    QWidget* preview = nullptr;
    std::unique_ptr<QDialog> dialog = c.Make(box, preview);
    // Showing the dialog and processing events lets layout and resize handling run before anything
    // is measured.
    dialog->show();
    QApplication::processEvents();
    const QPoint at = preview->pos();
    auto reach = [&] {
      return QSize(preview->geometry().right() + 1 + c.Margin,
                   preview->geometry().bottom() + 1 + c.Margin);
    };
    EXPECT_EQ(box->widget()->size(), reach());
    // Growing the preview by 300 x 200 must grow its host with it after the queued events run.
    preview->resize(preview->width() + 300, preview->height() + 200);
    QApplication::processEvents();
    EXPECT_EQ(box->widget()->size(), reach()) << "after growing";
    // The barcode case is checked only for growth, not for moves.
    if (!c.FollowsMoves) continue;
    preview->move(at + QPoint(40, 30));
    QApplication::processEvents();
    EXPECT_EQ(box->widget()->size(), reach()) << "after moving";
  }
}

// For each dialog, the buttons are found by object name. Ok must be the default and Cancel must
// not become default on focus. Clicking Cancel must hide the dialog with a Rejected result.
TEST(DialogParts, CancelClosesEveryDialogAndOkIsTheDefault) {
  TTempProgramFolder folder;
  TScriptedDialogs script; // the symbol selector says when no symbol font is installed
  struct TCase {
    const char* Title;
    std::function<std::unique_ptr<QDialog>()> Make;
  } cases[] = {
      {"Barcode Properties", [] { return std::make_unique<TBarcodeProperties>(); }},
      {"CircleText Properties", [] { return std::make_unique<TCircleTextProperties>(); }},
      {"Super Shape Properties", [] { return std::make_unique<TSuperShapeProperties>(); }},
      {"SuperText Properties", [] { return std::make_unique<TSuperTextProperties>(); }},
      {"Load Texture Image", [] { return std::make_unique<TGBrushImageBrowser>(); }},
      {"Load Texture Image", [] { return std::make_unique<TSuperTextBrushImageBrowser>(); }},
      {"Symbol Selector", [] { return std::make_unique<TSuperTextGetSymbol>(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    std::unique_ptr<QDialog> dialog = c.Make();
    EXPECT_EQ(dialog->windowTitle(), c.Title);
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OKButton"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("Cancelbutton"));
    // ASSERT returns from the whole test, so a missing button also skips the cases after it.
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->autoDefault());
    dialog->show();
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Checking visibility and result separately tells hiding apart from accepting.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
  }
}

} // namespace
