/*
 * Builds a floating, rounded, always-on-top tips window that lists questions five at a time and
 * shows the chosen answer on a second page. TQuickTipsAssistant holds the question and answer
 * lists, streamed as the published "Topics" property. On ShowTips it creates or reuses its
 * TQuickTipsForm, copies the lists over, works out the page count and places the form beside its
 * owner. The form is a QStackedWidget of three pages: the topic list, a label page for short
 * answers and a scrolling memo page for long ones. Its title strip drags the window through an
 * event filter.
 */
#include "help/QuickTips.h"

#include "document/Filer.h"
#include "document/Published.h"
#include "platform/Help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Form geometry in pixels; the notebook gets what the title strip above and the button strip below
// leave: 372 - 16 - 30 = 326.
constexpr int FormWidth = 228;
constexpr int FormHeight = 372;
constexpr int TitleHeight = 16;
constexpr int BottomStrip = 30;
constexpr int NotebookHeight = FormHeight - TitleHeight - BottomStrip;

// The ten topics of the main window.
const char* const MainTopics[][2] = {
    {"How do I create a new label?",
     "Choose File > New > From Template (Ctrl+N) and pick your label product in Select Template: "
     "type a product number to find it, or narrow the list by printer type, paper size and kind "
     "of label. For a sheet that is not listed, choose File > New > User Defined Layout and type "
     "the label size, margins and spacing in inches or millimetres. The new label is empty; "
     "add items with the tools."},
    {"How do I change the type of label without erasing the contents?",
     "Choose Edit > Change Label Layout, then From Template or User Defined Layout. Everything on "
     "the label stays; objects that would lie beyond the new label's edges are pulled back "
     "inside."},
    {"How do I add items to the label?",
     "Click a tool on the toolbar (text, multi-line text, counter, symbol, rectangle, ellipse, "
     "round rectangle, line, clip art, SuperShape, rich text, SuperText or CircleText), then click "
     "on the label where the item should go, or drag a rectangle to give it its size. Text tools "
     "ask for the text first. The selection tool (the arrow) is chosen again afterwards."},
    {"How do I select a drawing object?",
     "Choose the selection tool (the arrow) and click the object with the left mouse button; "
     "eight small handles show that it is selected. Drag a rectangle around several objects to "
     "select them all, or choose Edit > Select All. Click an empty part of the label to clear "
     "the selection."},
    {"How do I change an object's properties?",
     "Click the object with the RIGHT mouse button. Its menu holds the commands of that kind of "
     "object, such as Text, Font, 3D Effects, Alignment, Rotation, colours and line thickness, "
     "and also Bring To Front, Send To Back, Cut, Copy, Delete, Clone and Locked. A double click "
     "on a text object opens its text; on other objects it opens the same menu."},
    {"How do I change the font for an object?",
     "Click the text object with the RIGHT mouse button and choose Font. Pick the font, style and "
     "size and click OK. Edit > Default Font sets the font that NEW text objects start with; it "
     "does not change existing ones."},
    {"How do I change the color of an object?",
     "Click the object with the RIGHT mouse button. For text choose 3D Effects and pick the Font "
     "Color (Background Color colours the box behind the text); for rectangles and ellipses "
     "choose Line Color or Background Color; for lines choose Color. Pick one of the colours "
     "shown, or Other for any colour."},
    {"How do I move an object?   ",
     "Choose the selection tool, press the left mouse button on the object and drag it to its "
     "new place. The arrow keys move a selected object one pixel at a time. With Snap to Grid "
     "down, dragged objects snap to the grid. Locked objects do not move."},
    {"How do I resize an object?   ",
     "Select the object, then drag one of its eight handles: the corner handles change width and "
     "height together, the side handles one of them. With exactly one object selected, "
     "Shift and an arrow key makes it one pixel wider, narrower, taller or shorter."},
    {"How do I zoom the view in and out?",
     "Click the up and down arrows of the zoom spinner on the toolbar, or press the plus and "
     "minus keys of the numeric keypad; Ctrl+0 returns to 100 %. Zoom changes only the view. "
     "The Page Up and Page Down keys scroll the label. What you see is most faithful to the "
     "printed label at 100 %."},
};

// A large flat button whose caption wraps over several lines.
class TTopicButton : public QAbstractButton {
public:
  using QAbstractButton::QAbstractButton;

protected:
  // On hover the edge is drawn raised and while pressed sunken, by swapping the light and dark
  // colours; with neither, no edge is drawn. The caption is underlined under the mouse and shifts
  // one pixel while the button is down.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool over = underMouse();
    if (over || isDown()) {
      p.setPen(isDown() ? palette().color(QPalette::Dark) : palette().color(QPalette::Light));
      p.drawLine(0, 0, width() - 1, 0);
      p.drawLine(0, 0, 0, height() - 1);
      p.setPen(isDown() ? palette().color(QPalette::Light) : palette().color(QPalette::Dark));
      p.drawLine(width() - 1, 0, width() - 1, height() - 1);
      p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
    QFont f = font();
    f.setUnderline(over);
    p.setFont(f);
    p.setPen(palette().color(QPalette::ToolTipText));
    const int shift = isDown() ? 1 : 0;
    // The caption is trimmed, so the trailing blanks of some questions play no part in wrapping.
    p.drawText(rect().adjusted(8 + shift, 2 + shift, -4, -2),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text().trimmed());
  }
  // Repainting on enter and leave keeps the hover edge and underline in step with the pointer.
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
};

// Flat push buttons with a pointing-hand cursor, used for Previous, More and the see-also links.
QPushButton* FlatButton(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// A sunken horizontal rule across the page at height y, with 4-pixel margins on each side.
QFrame* Divider(QWidget* parent, int y) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(4, y, FormWidth - 8, 2);
  return line;
}

} // namespace

TQuickTipsAssistant::TQuickTipsAssistant(QObject* parent) : QObject(parent) {}

TQuickTipsAssistant::~TQuickTipsAssistant() {
  // The form is parented to the owner widget, not to this object, so it is deleted here; data() is
  // null if the owner has already destroyed it, and deleting null does nothing.
  delete FForm.data();
}

const TPublishedClass& TQuickTipsAssistant::StaticClass() {
  using T = TQuickTipsAssistant;
  // Caption and Toggle stream as plain properties; the Topics block is written only when there are
  // questions.
  static const TPublishedClass C =
      TClassBuilder<T>("TQuickTipsAssistant")
          .Text("Caption", &T::Caption, &T::SetCaption)
          .Integer("Toggle", &T::Toggle, &T::SetToggle)
          .Extra(
              "Topics", [](T& t) { return !t.Questions.isEmpty(); },
              [](T& t, TWriter& w) {
                // The layout is a list holding the last index (count minus one), then every
                // question, then one answer per question, with empty strings for missing answers;
                // ten topics write 9, ten questions and ten answers.
                w.WriteListBegin();
                w.WriteInteger(qint32(t.Questions.size() - 1));
                for (const QString& q : t.Questions)
                  w.WriteString(q);
                for (int i = 0; i < t.Questions.size(); ++i)
                  w.WriteString(t.Answers.value(i));
                w.WriteListEnd();
              },
              [](T& t, TReader& r) {
                t.Questions.clear();
                t.Answers.clear();
                r.ReadListBegin();
                const qint32 last = r.ReadInteger();
                // A negative last index is rejected, since the writer never emits an empty block.
                if (last < 0) throw EReadError(QStringLiteral("Invalid property value"));
                // Read one by one: a damaged count meets the end of the data, not a huge list.
                QStringList questions, answers;
                for (qint64 i = 0; i <= last; ++i)
                  questions << r.ReadString();
                for (qint64 i = 0; i <= last; ++i)
                  answers << r.ReadString();
                r.ReadListEnd();
                // The lists were cleared before reading, so an exception part-way leaves both of
                // them empty.
                t.Questions = questions;
                t.Answers = answers;
              })
          .Build();
  return C;
}

// An assistant filled with the built-in topics, each question and answer decoded as Latin-1.
TQuickTipsAssistant* CreateMainQuickTips(QObject* parent) {
  auto* tips = new TQuickTipsAssistant(parent);
  tips->setObjectName(QStringLiteral("QuickTipsAssistant"));
  tips->SetCaption(QStringLiteral("Quick Tips"));
  tips->SetToggle(35457818);
  for (const auto& topic : MainTopics) {
    tips->Questions << QString::fromLatin1(topic[0]);
    tips->Answers << QString::fromLatin1(topic[1]);
  }
  return tips;
}

// The form straddles the owner's right edge by half its width at the top of the client area, then
// is pulled back inside the screen's right and bottom edges. An owner frame at left 100 and width
// 800 with a form 228 wide gives 100 + 800 - 114 = 786; at left 1800 it gives 2486, which a
// 1920-wide screen pulls back to 1692.
QPoint QuickTipsPosition(const QRect& ownerFrame, int clientTop, const QSize& size,
                         const QRect& screen) {
  int left = ownerFrame.left() + ownerFrame.width() - size.width() / 2;
  if (left + size.width() > screen.right() + 1) left = screen.right() + 1 - size.width();
  int top = clientTop;
  if (top + size.height() > screen.bottom() + 1) top = screen.bottom() + 1 - size.height();
  return {left, top};
}

void TQuickTipsAssistant::ShowTips(QWidget* owner) {
  // The form is created on first show and reused afterwards.
  if (!FForm) {
    FForm = new TQuickTipsForm(owner);
    FForm->SetCaption(FCaption);
  }
  FForm->Questions = Questions;
  FForm->Answers = Answers;
  FForm->TopicCount = int(Questions.size());
  // Pages of five, rounded up: 10 topics give 2 pages, 11 give 3 and 0 give 0.
  FForm->PageCount = FForm->TopicCount / 5 + (FForm->TopicCount % 5 > 0 ? 1 : 0);
  // Every show starts again at the first page of topics.
  FForm->Page = 1;
  FForm->InitPageOfTopics();
  FForm->ShowPage(0);
  if (owner) {
    // The client area's top is the owner's origin in screen coordinates plus any main-window menu
    // bar, so the form starts below the menus.
    int clientTop = owner->mapToGlobal(QPoint(0, 0)).y();
    if (auto* main = qobject_cast<QMainWindow*>(owner); main && main->menuBar())
      clientTop += main->menuBar()->height();
    QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // With no screen at all a 65536-pixel square is used, which leaves the position effectively
    // unclamped.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
    FForm->move(QuickTipsPosition(owner->frameGeometry(), clientTop, FForm->size(), area));
  }
  FForm->show();
  FForm->raise();
}

TQuickTipsForm::TQuickTipsForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("QuickTipsForm"));
  setFixedSize(FormWidth, FormHeight);
  QPalette pal = palette();
  // Tooltip colours are used for the window background and text.
  pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
  pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
  setPalette(pal);
  setAutoFillBackground(true);
  setCursor(Qt::ArrowCursor);

  TitleBar = new QLabel(this);
  TitleBar->setObjectName(QStringLiteral("TitleBar"));
  TitleBar->setGeometry(0, 0, FormWidth, TitleHeight);
  TitleBar->setAlignment(Qt::AlignCenter);
  TitleBar->setAutoFillBackground(true);
  QPalette title = TitleBar->palette();
  title.setColor(QPalette::Window, title.color(QPalette::Active, QPalette::Highlight));
  title.setColor(QPalette::WindowText, title.color(QPalette::Active, QPalette::HighlightedText));
  TitleBar->setPalette(title);
  QFont bold = TitleBar->font();
  bold.setBold(true);
  TitleBar->setFont(bold);
  TitleBar->setCursor(Qt::SizeAllCursor);
  // The form filters the title strip's mouse events to drag the window.
  TitleBar->installEventFilter(this);

  Notebook1 = new QStackedWidget(this);
  Notebook1->setGeometry(0, TitleHeight, FormWidth, NotebookHeight);
  // Every page gets the same link at its bottom, opening a fixed help topic through ShowHelpTopic.
  const auto seeAlso = [](QWidget* page) {
    QPushButton* b = FlatButton(QStringLiteral("See also: Frequently Asked Questions"), page);
    b->setGeometry(4, NotebookHeight - 28, FormWidth - 8, 24);
    connect(b, &QPushButton::clicked, b, [] { ShowHelpTopic(911); });
  };

  auto* main = new QWidget;
  main->setObjectName(QStringLiteral("Main"));
  GBPrev = FlatButton(QStringLiteral("Previous"), main);
  GBPrev->setGeometry(4, 0, FormWidth - 8, 25);
  for (int j = 0; j < 5; ++j) {
    auto* b = new TTopicButton(main);
    b->setObjectName(QStringLiteral("GB%1").arg(j + 1));
    // Five 43-pixel topic buttons sit below the 25-pixel Previous button, so More starts at 25 +
    // 215 = 240.
    b->setGeometry(4, 25 + 43 * j, FormWidth - 8, 43);
    b->setCursor(Qt::PointingHandCursor);
    b->setAttribute(Qt::WA_Hover);
    GB[j] = b;
    // The click passes the topic number InitPageOfTopics stored for this slot, not the slot index,
    // so one set of buttons serves every page.
    connect(b, &QAbstractButton::clicked, this, [this, j] { GButtonclick(ButtonTopic[j]); });
  }
  GBNext = FlatButton(QStringLiteral("More"), main);
  GBNext->setGeometry(4, 25 + 43 * 5, FormWidth - 8, 25);
  connect(GBPrev, &QPushButton::clicked, this, &TQuickTipsForm::GBPrevClick);
  connect(GBNext, &QPushButton::clicked, this, &TQuickTipsForm::GBNextClick);
  seeAlso(main);

  auto* labelPage = new QWidget;
  labelPage->setObjectName(QStringLiteral("LabelPage"));
  LabelPageCaption = new QLabel(labelPage);
  LabelPageCaption->setGeometry(4, 4, FormWidth - 8, 45);
  LabelPageCaption->setWordWrap(true);
  LabelPageCaption->setFont(bold);
  Divider(labelPage, 52);
  LabelPageLabel = new QLabel(labelPage);
  // The answer area starts at 58 and leaves 32 pixels for the see-also link: 326 - 58 - 32 = 236
  // pixels tall, the same as the memo page's area.
  LabelPageLabel->setGeometry(6, 58, FormWidth - 12, NotebookHeight - 58 - 32);
  LabelPageLabel->setWordWrap(true);
  LabelPageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  seeAlso(labelPage);

  auto* memoPage = new QWidget;
  memoPage->setObjectName(QStringLiteral("MemoPage"));
  MemoPageCaption = new QLabel(memoPage);
  MemoPageCaption->setGeometry(4, 4, FormWidth - 8, 45);
  MemoPageCaption->setWordWrap(true);
  MemoPageCaption->setFont(bold);
  Divider(memoPage, 52);
  MemoPageMemo = new QPlainTextEdit(memoPage);
  MemoPageMemo->setGeometry(4, 58, FormWidth - 8, NotebookHeight - 58 - 32);
  MemoPageMemo->setReadOnly(true);
  MemoPageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  seeAlso(memoPage);

  Notebook1->addWidget(main);
  Notebook1->addWidget(labelPage);
  Notebook1->addWidget(memoPage);
  connect(Notebook1, &QStackedWidget::currentChanged, this, &TQuickTipsForm::Notebook1PageChanged);

  Backbutton = new QPushButton(QStringLiteral("Back  "), this);
  Backbutton->setGeometry(8, FormHeight - BottomStrip + 3, 80, 24);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  CloseButton->setGeometry(FormWidth - 88, FormHeight - BottomStrip + 3, 80, 24);
  connect(Backbutton, &QPushButton::clicked, this, [this] { ShowPage(0); });
  connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
  // Sets Back's visibility for the starting page.
  Notebook1PageChanged();

  // The rounded outline: corner ellipses of an eighth of the width and height.
  QPainterPath outline;
  // The corner radii are half an eighth of each side in integer division: 28 / 2 = 14 and 46 / 2 =
  // 23 pixels. The mask built from this outline clips the window's corners.
  outline.addRoundedRect(QRectF(0, 0, FormWidth, FormHeight), FormWidth / 8 / 2.0,
                         FormHeight / 8 / 2.0);
  setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void TQuickTipsForm::SetCaption(const QString& caption) {
  TitleBar->setText(caption);
  setWindowTitle(caption);
}

void TQuickTipsForm::InitPageOfTopics() {
  // Page and topic numbers both count from 1, so page 2 shows topics 6 to 10.
  const int first = 5 * Page - 4;
  // Full pages show five topics and the last shows the rest: 11 topics on page 3 give 11 - 15 + 5
  // = 1.
  const int count = 5 * Page < TopicCount ? 5 : TopicCount - 5 * Page + 5;
  for (int j = 0; j < 5; ++j) {
    const int topic = first + j;
    ButtonTopic[j] = topic;
    // value() gives empty text for numbers past the end of the list.
    GB[j]->setText(Questions.value(topic - 1));
    GB[j]->setVisible(j < count);
    GB[j]->setEnabled(j < count);
  }
  QApplication::processEvents();
  // Previous is hidden on the first page and More on the last.
  GBPrev->setVisible(first > 1);
  GBNext->setVisible(Page < PageCount);
}

void TQuickTipsForm::GBNextClick() {
  // No bounds check here; hiding More on the last page keeps Page within PageCount.
  ++Page;
  InitPageOfTopics();
}

void TQuickTipsForm::GBPrevClick() {
  // Hiding Previous on the first page keeps Page from going below 1.
  --Page;
  InitPageOfTopics();
}

void TQuickTipsForm::GButtonclick(int topic) {
  const QString answer = Answers.value(topic - 1);
  const QString question = Questions.value(topic - 1).trimmed();
  // The answer is measured wrapped at the label's width with unlimited height; if it comes out
  // taller than the label, the scrolling memo page takes it instead.
  const QRect measured =
      QFontMetrics(LabelPageLabel->font())
          .boundingRect(QRect(0, 0, LabelPageLabel->width(), 1 << 20), Qt::TextWordWrap, answer);
  if (measured.height() > LabelPageLabel->height()) {
    MemoPageMemo->setPlainText(answer);
    MemoPageCaption->setText(question);
    ShowPage(2);
  } else {
    LabelPageLabel->setText(answer);
    LabelPageCaption->setText(question);
    ShowPage(1);
  }
}

void TQuickTipsForm::ShowPage(int index) {
  Notebook1->setCurrentIndex(index);
  // Called directly as well as through currentChanged, because setting the index already shown
  // emits no signal.
  Notebook1PageChanged();
}

void TQuickTipsForm::Notebook1PageChanged() {
  // Back is hidden on the topic list, index 0.
  Backbutton->setVisible(Notebook1->currentIndex() > 0);
}

void TQuickTipsForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(palette().color(QPalette::Dark));
  // Drawn one pixel in from the edge with the mask's radii, so the outline stays inside the
  // clipped shape.
  p.drawRoundedRect(QRectF(1, 1, FormWidth - 2, FormHeight - 2), FormWidth / 8 / 2.0,
                    FormHeight / 8 / 2.0);
}

// A press on the title strip drags the window, as a caption would.
bool TQuickTipsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != TitleBar) return false;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  // Only mouse events are taken as such.
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
  case QEvent::MouseButtonPress:
    if (mouse->button() != Qt::LeftButton) return false;
    Dragging = true;
    // Keeps the pointer's offset from the window's top-left, so the window does not jump to the
    // pointer when the drag starts.
    DragOffset = mouse->globalPosition().toPoint() - pos();
    return true;
  case QEvent::MouseMove:
    if (!Dragging) return false;
    move(mouse->globalPosition().toPoint() - DragOffset);
    return true;
  // A release ends the drag but is not consumed, so the label still receives it.
  default: // MouseButtonRelease
    Dragging = false;
    return false;
  }
}
