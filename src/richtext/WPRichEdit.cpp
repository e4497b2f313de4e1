/*
 * Implements a rich text editor that shows a QTextDocument page in a graphics scene, scaled from
 * twips to screen pixels at a zoom, together with a toolbar that edits it. The view owns a clone
 * of the given document, set on a single text item. Every caret move, edit, key release and mouse
 * release emits CursorMoved, and the bound toolbar answers by reading the format at the caret back
 * into its lists and buttons. The toolbar writes formats only through MergeCharFormat and
 * SetAlignment. Its Updating flag keeps its own refresh from being written back as an edit.
 */
#include "richtext/WPRichEdit.h"

#include "platform/Screen.h"
#include "richtext/WPRichText.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// The page's text, drawn without the frame Qt puts round a focused item.
class TPageTextItem : public QGraphicsTextItem {
public:
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    // Clearing the selected and focus states before the base paint keeps Qt's dashed frame away,
    // while the item still has keyboard focus.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
  }
};
} // namespace

TWPRichEdit::TWPRichEdit(QWidget* parent) : QGraphicsView(parent) {
  Scene = new QGraphicsScene(this);
  Item = new TPageTextItem;
  Scene->addItem(Item);
  setScene(Scene);
  setFrameShape(QFrame::NoFrame);
  // Scroll bars stay off and the page is pinned to the top left corner, so scene point (0, 0) is
  // the page corner on screen.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setRenderHint(QPainter::TextAntialiasing);
  setFocusPolicy(Qt::StrongFocus);
  Item->setTextInteractionFlags(Qt::TextEditorInteraction);
  Item->setDefaultTextColor(Qt::black);
  // A prepared empty document is set at once so Doc is never null afterwards; the other members
  // dereference it without a check.
  QTextDocument empty;
  PrepareRichDocument(empty);
  SetDocument(empty);
}

TWPRichEdit::~TWPRichEdit() {
  // The item refers to the document: it goes first.
  delete Item;
  Item = nullptr;
}

void TWPRichEdit::SetDocument(const QTextDocument& source) {
  // The previous page size carries over to the new document. The first call, with no document yet,
  // starts from one inch square.
  const QSizeF page = Doc ? Doc->pageSize() : QSizeF(TwipsPerInch, TwipsPerInch);
  QTextDocument* old = Doc;
  // The clone is a child of the view, so the last one is deleted with it.
  Doc = source.clone(this);
  PrepareRichDocument(*Doc);
  Doc->setUndoRedoEnabled(true);
  // The item switches to the new document before the old one is deleted, so it never refers to a
  // freed document.
  Item->setDocument(Doc);
  // The size is set after PrepareRichDocument, so the kept size wins over any size that call sets.
  Doc->setPageSize(page);
  delete old;
  // Each edit also emits CursorMoved, so the toolbar follows changes made by typing.
  connect(Doc, &QTextDocument::contentsChanged, this, &TWPRichEdit::CursorMoved);
  ApplyView();
}

void TWPRichEdit::SetPageSize(int widthTwips, int heightTwips) {
  // Sizes below one twip are raised to one: SetPageSize(0, 500) gives a page 1 by 500 twips.
  Doc->setPageSize(QSizeF(qMax(1, widthTwips), qMax(1, heightTwips)));
  ApplyView();
}

QSizeF TWPRichEdit::PageSize() const {
  return Doc->pageSize();
}

void TWPRichEdit::SetZoom(int percent) {
  FZoom = qMax(1, percent);
  ApplyView();
}

void TWPRichEdit::SetPageColor(const QColor& color) {
  FPageColor = color;
  ApplyView();
}

void TWPRichEdit::ApplyView() {
  // Scene units are twips, so this scale turns twips into screen pixels at the zoom. At 200
  // percent on a 96 pixel per inch screen, one twip is 2 × 96 / TwipsPerInch pixels.
  const double factor = FZoom / 100.0 * ScreenPixelsPerInch() / TwipsPerInch;
  setTransform(QTransform::fromScale(factor, factor));
  const QSizeF page = Doc->pageSize();
  Scene->setSceneRect(QRectF(QPointF(0, 0), page));
  // The background brush paints the page colour behind the text item.
  setBackgroundBrush(FPageColor);
  // A caret one screen pixel wide at this zoom.
  Doc->documentLayout()->setProperty("cursorWidth", qMax(1, qRound(1 / factor)));
}

QTextCursor TWPRichEdit::TextCursor() const {
  return Item->textCursor();
}

void TWPRichEdit::SetTextCursor(const QTextCursor& cursor) {
  Item->setTextCursor(cursor);
  emit CursorMoved();
}

void TWPRichEdit::MergeCharFormat(const QTextCharFormat& format) {
  // Without a selection the format goes to what is typed next.
  QTextCursor cursor = Item->textCursor();
  // The cursor is a copy, so it is set back on the item for the changed character format to take
  // effect at the caret.
  cursor.mergeCharFormat(format);
  Item->setTextCursor(cursor);
  emit CursorMoved();
}

void TWPRichEdit::SetAlignment(Qt::Alignment alignment) {
  QTextCursor cursor = Item->textCursor();
  QTextBlockFormat f;
  f.setAlignment(alignment);
  // Merging the block format aligns each paragraph the selection touches, or the caret's paragraph
  // when nothing is selected.
  cursor.mergeBlockFormat(f);
  Item->setTextCursor(cursor);
  emit CursorMoved();
}

void TWPRichEdit::SendKey(const QKeySequence& keys) {
  if (keys.isEmpty()) return;
  // Only the first key combination of the sequence is sent.
  const QKeyCombination k = keys[0];
  // Focus goes to the scene and the text item first so the synthesised press reaches the item.
  // Only a press is sent, never a release.
  Scene->setFocus();
  Scene->setFocusItem(Item);
  QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
  QCoreApplication::sendEvent(Scene, &press);
  emit CursorMoved();
}

void TWPRichEdit::Copy() {
  SendKey(QKeySequence(QKeySequence::Copy));
}

void TWPRichEdit::Cut() {
  SendKey(QKeySequence(QKeySequence::Cut));
}

void TWPRichEdit::Paste() {
  SendKey(QKeySequence(QKeySequence::Paste));
}

void TWPRichEdit::FocusText() {
  setFocus();
  Scene->setFocus();
  Scene->setFocusItem(Item);
  QTextCursor cursor(Doc);
  // The caret lands at the document start, dropping any selection, and the toolbar is told to show
  // the format there.
  cursor.movePosition(QTextCursor::Start);
  Item->setTextCursor(cursor);
  emit CursorMoved();
}

void TWPRichEdit::keyReleaseEvent(QKeyEvent* event) {
  // The signal is emitted after the base handling, so the toolbar reads the caret where the key
  // left it.
  QGraphicsView::keyReleaseEvent(event);
  emit CursorMoved();
}

void TWPRichEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The signal is emitted after the base handling, so the toolbar sees the caret or selection the
  // click made.
  QGraphicsView::mouseReleaseEvent(event);
  emit CursorMoved();
}

void TWPRichEdit::focusInEvent(QFocusEvent* event) {
  QGraphicsView::focusInEvent(event);
  // Whenever the view gains focus, the scene's focus returns to the text item so typing reaches
  // it.
  Scene->setFocusItem(Item);
}

// Toolbar

namespace {
// The colours of the colour list, named as the colour drop-downs name them.
const struct {
  const char* Name;
  QRgb Rgb;
} ToolbarColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF}};

QIcon Swatch(QRgb rgb) {
  // A 14 by 14 swatch is filled with the colour and outlined in grey; the rectangle from 0 to 13
  // covers the outermost pixels.
  QPixmap pixmap(14, 14);
  pixmap.fill(QColor(rgb));
  QPainter p(&pixmap);
  p.setPen(Qt::gray);
  p.drawRect(0, 0, 13, 13);
  return QIcon(pixmap);
}
} // namespace

TWPToolBar::TWPToolBar(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("WPToolBar1"));
  FontList = new QFontComboBox;
  FontList->setObjectName(QStringLiteral("FontList"));
  FontList->setToolTip(QStringLiteral("Font"));
  FontList->setMaximumWidth(170);
  addWidget(FontList);
  SizeList = new QComboBox;
  SizeList->setObjectName(QStringLiteral("SizeList"));
  SizeList->setToolTip(QStringLiteral("Font size"));
  // The list is editable so a size not in it can be typed.
  SizeList->setEditable(true);
  for (int s : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    SizeList->addItem(QString::number(s));
  SizeList->setMinimumContentsLength(3);
  addWidget(SizeList);
  ColorList = new QComboBox;
  ColorList->setObjectName(QStringLiteral("ColorList"));
  ColorList->setToolTip(QStringLiteral("Font color"));
  for (const auto& c : ToolbarColors)
    ColorList->addItem(Swatch(c.Rgb), QString::fromLatin1(c.Name), QColor(c.Rgb));
  addWidget(ColorList);
  addSeparator();

  auto action = [&](const char* text, const char* name, bool checkable) {
    QAction* a = addAction(QString::fromLatin1(text));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    return a;
  };
  NormalAction = action("Normal", "NormalAction", false);
  BoldAction = action("B", "BoldAction", true);
  BoldAction->setToolTip(QStringLiteral("Bold"));
  QFont bold = font();
  bold.setBold(true);
  BoldAction->setFont(bold);
  ItalicAction = action("I", "ItalicAction", true);
  ItalicAction->setToolTip(QStringLiteral("Italic"));
  QFont italic = font();
  italic.setItalic(true);
  ItalicAction->setFont(italic);
  UnderlineAction = action("U", "UnderlineAction", true);
  UnderlineAction->setToolTip(QStringLiteral("Underline"));
  QFont underline = font();
  underline.setUnderline(true);
  UnderlineAction->setFont(underline);
  addSeparator();
  LeftAction = action("Left", "LeftAction", true);
  RightAction = action("Right", "RightAction", true);
  JustifyAction = action("Justified", "JustifyAction", true);
  CenterAction = action("Centered", "CenterAction", true);
  // A QActionGroup is exclusive by default, so checking one alignment unchecks the other three.
  auto* alignments = new QActionGroup(this);
  for (QAction* a : {LeftAction, RightAction, JustifyAction, CenterAction})
    alignments->addAction(a);
  addSeparator();
  CopyAction = action("Copy", "CopyAction", false);
  CutAction = action("Cut", "CutAction", false);
  PasteAction = action("Paste", "PasteAction", false);

  // Every character format change passes through here. It does nothing without an editor, or while
  // UpdateFromEditor fills the controls; otherwise calls such as setCurrentFont would fire these
  // handlers and write the shown format back as an edit.
  auto merge = [this](auto set) {
    if (!Editor || Updating) return;
    QTextCharFormat f;
    set(f);
    Editor->MergeCharFormat(f);
  };
  connect(FontList, &QFontComboBox::currentFontChanged, this, [merge](const QFont& font) {
    merge([&](QTextCharFormat& f) { f.setFontFamilies(QStringList{font.family()}); });
  });
  // A size counts once chosen or entered, not while it is typed.
  connect(SizeList, &QComboBox::textActivated, this, &TWPToolBar::ApplySize);
  // Both boxes are editable, so each has a line edit. Enter can arrive at either the box or its
  // line edit, so both are filtered.
  for (QComboBox* c : {static_cast<QComboBox*>(SizeList), static_cast<QComboBox*>(FontList)}) {
    c->installEventFilter(this);
    c->lineEdit()->installEventFilter(this);
  }
  // activated fires only on a user's choice, after which the focus returns to the text.
  connect(ColorList, &QComboBox::activated, this, [this, merge](int index) {
    const QColor c = ColorList->itemData(index).value<QColor>();
    merge([&](QTextCharFormat& f) { f.setForeground(c); });
    if (Editor) Editor->setFocus();
  });
  connect(NormalAction, &QAction::triggered, this, [merge] {
    merge([](QTextCharFormat& f) {
      f.setFontWeight(QFont::Normal);
      f.setFontItalic(false);
      f.setFontUnderline(false);
      f.setFontStrikeOut(false);
    });
  });
  connect(BoldAction, &QAction::triggered, this, [merge](bool on) {
    merge([&](QTextCharFormat& f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
  });
  connect(ItalicAction, &QAction::triggered, this,
          [merge](bool on) { merge([&](QTextCharFormat& f) { f.setFontItalic(on); }); });
  connect(UnderlineAction, &QAction::triggered, this,
          [merge](bool on) { merge([&](QTextCharFormat& f) { f.setFontUnderline(on); }); });
  auto align = [this](Qt::Alignment a) {
    if (!Editor) return;
    Editor->SetAlignment(a);
    Editor->setFocus();
  };
  connect(LeftAction, &QAction::triggered, this, [align] { align(Qt::AlignLeft); });
  connect(RightAction, &QAction::triggered, this, [align] { align(Qt::AlignRight); });
  connect(JustifyAction, &QAction::triggered, this, [align] { align(Qt::AlignJustify); });
  connect(CenterAction, &QAction::triggered, this, [align] { align(Qt::AlignHCenter); });
  connect(CopyAction, &QAction::triggered, this, [this] {
    if (Editor) Editor->Copy();
  });
  connect(CutAction, &QAction::triggered, this, [this] {
    if (Editor) Editor->Cut();
  });
  connect(PasteAction, &QAction::triggered, this, [this] {
    if (Editor) Editor->Paste();
  });
}

void TWPToolBar::ApplySize(const QString& text) {
  bool ok = false;
  const double points = text.toDouble(&ok);
  // Text that is not a number, or a size outside 6 to 1638 points, is ignored: "10.5" applies 10.5
  // points, while "4" and "abc" do nothing.
  if (!Editor || Updating || !ok || points < 6 || points > 1638) return; // from 6 points
  QTextCharFormat f;
  f.setFontPointSize(points);
  Editor->MergeCharFormat(f);
  Editor->setFocus();
}

bool TWPToolBar::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the font or size list takes the entry; it does not close the
  // window the toolbar stands in.
  const bool list = watched == SizeList || watched == FontList || watched == SizeList->lineEdit() ||
                    watched == FontList->lineEdit();
  if (list && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == SizeList || watched == SizeList->lineEdit()) {
        ApplySize(SizeList->currentText());
      } else {
        // MatchFixedString compares without regard to letter case. Setting the index fires
        // currentFontChanged, which applies the family through merge.
        const int i = FontList->findText(FontList->currentText(), Qt::MatchFixedString);
        if (i >= 0) FontList->setCurrentIndex(i);
        if (Editor) Editor->setFocus();
      }
      // Returning true consumes Enter so it never reaches the window's default button.
      return true;
    }
  }
  return QToolBar::eventFilter(watched, event);
}

void TWPToolBar::SetEditor(TWPRichEdit* editor) {
  Editor = editor;
  // The toolbar refreshes on each CursorMoved, and once here so it shows the current format at
  // once.
  connect(editor, &TWPRichEdit::CursorMoved, this, &TWPToolBar::UpdateFromEditor);
  UpdateFromEditor();
}

void TWPToolBar::UpdateFromEditor() {
  if (!Editor) return;
  // Updating stays true while the controls are set, so their change signals apply nothing.
  Updating = true;
  const QTextCursor cursor = Editor->TextCursor();
  const QTextCharFormat cf = cursor.charFormat();
  // Resolving against the document's default font fills in what the character format leaves unset,
  // so the lists show the family and size actually used.
  const QFont f = cf.font().resolve(Editor->Document().defaultFont());
  // Only the family is passed, so the font list matches by family whatever the style.
  FontList->setCurrentFont(QFont(f.family()));
  // A size of 12 points shows as "12", and 10.5 shows as "10.5".
  SizeList->setCurrentText(QString::number(f.pointSizeF()));
  BoldAction->setChecked(f.bold());
  ItalicAction->setChecked(f.italic());
  UnderlineAction->setChecked(f.underline());
  // No foreground brush means the default text colour, black as the editor sets it.
  const QColor color =
      cf.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : cf.foreground().color();
  // A colour not in the list gives -1, which leaves the colour list with no entry shown.
  const int i = ColorList->findData(color);
  ColorList->setCurrentIndex(i);
  // Centre is tested first, then justify, then right; anything else, including no alignment at
  // all, checks Left.
  const Qt::Alignment a = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  (a & Qt::AlignHCenter   ? CenterAction
   : a & Qt::AlignJustify ? JustifyAction
   : a & Qt::AlignRight   ? RightAction
                          : LeftAction)
      ->setChecked(true);
  Updating = false;
}
