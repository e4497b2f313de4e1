/*
 * Ties the label design panel to the program's object classes. RegisterObjectClasses puts each
 * class into TClassRegistry so a label or clipboard stream can name it, and the constructor calls
 * it for every panel built. The active drawing tool is kept in FPanelState: SetPanelState switches
 * the tool and the cursor, and CreateObject reads the tool to build one new object in the
 * rectangle the user marked. Tools that have an editor hand the panel back to the pointing tool
 * before that editor opens, while shapes and lines stay in their tool. HasSurfaceObjects asks
 * every object on the panel whether it has a complex surface.
 */
#include "objects/Gqxpanel32.h"

#include "design/DesignCursors.h"
#include "document/Published.h"
#include "objects/graphic/GBarcode.h"
#include "objects/graphic/Gimage.h"
#include "objects/graphic/Glines.h"
#include "objects/graphic/Glshapes.h"
#include "objects/graphic/Gpcirct.h"
#include "objects/graphic/Gsshape.h"
#include "objects/text/Gpclabel.h"
#include "objects/text/Gplabel.h"
#include "objects/text/Gpmlabel.h"
#include "objects/text/Gprichl.h"
#include "objects/text/Gpslabel.h"
#include "objects/text/gsstext.h"

TGTagoraPanel32::TGTagoraPanel32(QWidget* parent) : TGBasePanel(parent) {
  // The classes are registered from the constructor; RegisterObjectClasses is static, so it can
  // also be called with no panel at hand.
  RegisterObjectClasses();
}

void TGTagoraPanel32::RegisterObjectClasses() {
  // Order of the full list: TGLineShape, TGImage, TGLabelShapes, TGPLabel,
  // TGSymbolLabel, TGMultiLineLabel, TSuperShape, TGCounterLabel,
  // TGPRichBaseLabel, TGSuperText, TGPCircleText; each class joins the list
  // at its place as it is added to the program.
  TClassRegistry::Register(TGLineShape::StaticClass());
  TClassRegistry::Register(TGImage::StaticClass());
  TClassRegistry::Register(TGLabelShapes::StaticClass());
  TClassRegistry::Register(TGPLabel::StaticClass());
  TClassRegistry::Register(TGSymbolLabel::StaticClass());
  TClassRegistry::Register(TGMultiLineLabel::StaticClass());
  TClassRegistry::Register(TSuperShape::StaticClass());
  TClassRegistry::Register(TGCounterLabel::StaticClass());
  TClassRegistry::Register(TGPRichBaseLabel::StaticClass());
  TClassRegistry::Register(TGSuperText::StaticClass());
  TClassRegistry::Register(TGPCircleText::StaticClass());
  // TGBarcode comes after every class of the list above, so it takes the last place in the
  // registration order.
  TClassRegistry::Register(TGBarcode::StaticClass()); // beyond the original list
}

void TGTagoraPanel32::SetPanelState(TLPanelState state) {
  // An unchanged tool returns at once, leaving pointing mode and the cursor as they are.
  if (state == FPanelState) return;
  FPanelState = state;
  // Only psPointing counts as pointing; every drawing tool, psBarcode included, gets the drag
  // cursor.
  const bool pointing = state == TLPanelState::psPointing;
  SetPointing(pointing);
  SetScreenCursorId(pointing ? TCursorId::crArrow : TCursorId::crDrag);
}

void TGTagoraPanel32::CreateObject(const QRect& rect) {
  int l = rect.x(), t = rect.y(), r = rect.x() + rect.width(), b = rect.y() + rect.height();
  // Right and bottom edges are computed so a too-small rectangle grows from its left-top corner. A
  // width under 25 becomes 50 and a height under 15 becomes 15: a click that gives a 0 by 0 rect
  // at (10, 20) becomes a 50 by 15 area at (10, 20).
  if (r - l < 25) r = l + 50;
  if (b - t < 15) b = t + 15;
  const QRect area(l, t, r - l, b - t);
  TGGraphicControl* object = nullptr;
  // This is set only for tools that have an editor; it stays empty for rectangles, ellipses,
  // rounded rectangles and lines, which are placed and left as they are.
  std::function<void()> editOnCreation;
  // Text objects start in the panel's own QFont, converted to a TGFont.
  TGFont panelFont;
  panelFont.AssignQFont(font());
  using enum TLPanelState;
  switch (FPanelState) {
  case psLabel: {
    auto* label = new TGPLabel(Owner());
    label->BuildObjectMenu();
    // A new label shows a placeholder caption until StartEditing replaces it.
    label->SetCaption(QStringLiteral("<text>"));
    label->SetFont(panelFont);
    object = label;
    editOnCreation = [label] { label->StartEditing(); };
    break;
  }
  case psCounterLabel: {
    auto* counter = new TGCounterLabel(Owner());
    counter->BuildObjectMenu();
    // A new counter starts at 1000 with no text before or after the number, and its Settings
    // dialog opens at once.
    counter->SetStartingnumber(1000);
    counter->SetTextBefore(QString());
    counter->SetTextAfter(QString());
    counter->SetFont(panelFont);
    object = counter;
    editOnCreation = [counter] { counter->Settings(); };
    break;
  }
  case psSymbolLabel: {
    auto* symbol = new TGSymbolLabel(Owner());
    symbol->BuildObjectMenu();
    object = symbol;
    editOnCreation = [symbol] { symbol->StartEditing(); };
    break;
  }
  case psMultiLineLabel: {
    auto* multi = new TGMultiLineLabel(Owner());
    multi->BuildObjectMenu();
    multi->SetFont(panelFont);
    object = multi;
    editOnCreation = [multi] {
      multi->EditLines();
      multi->FitToLines();
    };
    break;
  }
  case psRectangle:
  case psEllipse:
  case psRoundRectangle: {
    auto* shape = new TGLabelShapes(Owner());
    using enum TShapeType;
    // One class serves three tools; the tool picks the shape, so a rectangle, an ellipse and a
    // rounded rectangle differ only in TShapeType.
    shape->SetShape(FPanelState == psRectangle ? stRectangle
                    : FPanelState == psEllipse ? stEllipse
                                               : stRoundRect);
    object = shape;
    break;
  }
  case psLine: {
    auto* line = new TGLineShape(Owner());
    // A new line starts vertical.
    line->SetLineStyle(TLineStyle::stVertical);
    object = line;
    break;
  }
  case psImage: {
    auto* image = new TGImage(Owner());
    image->BuildObjectMenu();
    object = image;
    editOnCreation = [image] { image->LoadImageClick(); };
    break;
  }
  case psSuperShape: {
    auto* shape = new TSuperShape(Owner());
    shape->BuildObjectMenu();
    object = shape;
    editOnCreation = [shape] { shape->EditProperties(); };
    break;
  }
  case psRichLabel: {
    auto* rich = new TGPRichBaseLabel(Owner());
    rich->BuildObjectMenu();
    object = rich;
    editOnCreation = [rich] { rich->EditRichText(); };
    break;
  }
  case psSuperText: {
    // Starts in its own font (bold Arial, 48 points), not the panel's.
    auto* super = new TGSuperText(Owner());
    super->BuildObjectMenu();
    object = super;
    editOnCreation = [super] { super->EditProperties(); };
    break;
  }
  case psCircleText: {
    auto* circle = new TGPCircleText(Owner());
    circle->BuildObjectMenu();
    object = circle;
    editOnCreation = [circle] { circle->EditProperties(); };
    break;
  }
  case psBarcode: {
    auto* barcode = new TGBarcode(Owner());
    barcode->BuildObjectMenu();
    object = barcode;
    editOnCreation = [barcode] { barcode->EditProperties(); };
    break;
  }
  // psPointing and any tool without a case return here before object is used, so nothing is built
  // or added.
  default:
    return; // the classes of the other tools are not part of the program yet
  }
  // Objects whose case skipped BuildObjectMenu (shapes and lines) get their menu here, so every
  // added object has one.
  if (!object->ObjectMenu()) object->BuildObjectMenu();
  // The object goes into the adjusted area, not the raw rect.
  AddObject(object, area);
  if (editOnCreation) {
    // The tool returns to pointing before the editor runs, so the panel is no longer in the
    // creating tool while the new object is edited.
    SetScreenCursorId(TCursorId::crArrow);
    SetPanelState(psPointing);
    editOnCreation();
  }
}

bool TGTagoraPanel32::HasSurfaceObjects() const {
  // The loop stops at the first object with a complex surface; an empty panel gives false.
  for (TGGraphicControl* o : LabelObjects())
    if (o->HasComplexSurface()) return true;
  return false;
}
