#pragma once

// The Quick Tips assistant: common questions about the program, five to a
// page as large flat buttons in a small floating window, each opening its
// answer. The questions and answers are data of the assistant component.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TPublishedClass;
class TQuickTipsForm;

class TQuickTipsAssistant : public QObject {
  Q_OBJECT
public:
  explicit TQuickTipsAssistant(QObject* parent = nullptr);
  ~TQuickTipsAssistant() override;
  static const TPublishedClass& StaticClass();

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& value) { FCaption = value; }
  qint32 Toggle() const { return FToggle; }
  void SetToggle(qint32 value) { FToggle = value; }

  // Question i belongs to answer i.
  QStringList Questions;
  QStringList Answers;

  // Opens the window beside owner (the main window), not modal.
  void ShowTips(QWidget* owner);
  // The window, once shown.
  TQuickTipsForm* Form() const { return FForm; }

private:
  QString FCaption = QStringLiteral("Quick Tips");
  qint32 FToggle = 0;
  QPointer<TQuickTipsForm> FForm;
};

// The assistant of the main window, with its ten topics.
TQuickTipsAssistant* CreateMainQuickTips(QObject* parent);

// Where the window goes: its centre on the owner's right edge, its top at the
// owner's client area, moved back onto the screen where it would leave it.
QPoint QuickTipsPosition(const QRect& ownerFrame, int clientTop, const QSize& size,
                         const QRect& screen);

class TQuickTipsForm : public QWidget {
  Q_OBJECT
public:
  explicit TQuickTipsForm(QWidget* parent = nullptr);

  QStringList Questions;
  QStringList Answers;
  int TopicCount = 0; // N
  int PageCount = 0;  // P
  int Page = 1;       // p, from 1

  void SetCaption(const QString& caption);
  void InitPageOfTopics();
  void GBNextClick();
  void GBPrevClick();
  void GButtonclick(int topic); // topic from 1
  void Notebook1PageChanged();
  void ShowPage(int index);

  QLabel* TitleBar = nullptr;
  QStackedWidget* Notebook1 = nullptr;
  QPushButton* Backbutton = nullptr;
  QPushButton* CloseButton = nullptr;
  QPushButton* GBPrev = nullptr;
  QPushButton* GBNext = nullptr;
  QAbstractButton* GB[5] = {};
  QLabel* LabelPageCaption = nullptr;
  QLabel* LabelPageLabel = nullptr;
  QLabel* MemoPageCaption = nullptr;
  QPlainTextEdit* MemoPageMemo = nullptr;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int ButtonTopic[5] = {};
  QPoint DragOffset;
  bool Dragging = false;
};
