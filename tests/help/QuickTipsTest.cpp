// The Quick Tips assistant and its window.
#include "help/QuickTips.h"

#include "common/TestSeams.h"
#include "common/TestStream.h"
#include "document/Published.h"
#include "platform/Help.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The captions of the visible topic buttons.
QStringList Shown(const TQuickTipsForm& form) {
  // isVisibleTo(&form) tells whether a button would show once the form shows, which still works
  // when the form itself is never put on screen.
  QStringList captions;
  for (QAbstractButton* b : form.GB)
    if (b->isVisibleTo(&form)) captions << b->text();
  return captions;
}

// Builds an assistant with questions Q1..Qn and answers A1..An; with 0 it has no topics at all.
std::unique_ptr<TQuickTipsAssistant> Assistant(int topics) {
  auto tips = std::make_unique<TQuickTipsAssistant>();
  for (int i = 1; i <= topics; ++i) {
    tips->Questions << QStringLiteral("Q%1").arg(i);
    tips->Answers << QStringLiteral("A%1").arg(i);
  }
  return tips;
}

// CreateMainQuickTips supplies ten questions. At five buttons a page, Next shows only on the first
// page and Prev only on the second.
TEST(QuickTips, TenTopicsTakeTwoPagesOfFive) {
  QWidget owner;
  std::unique_ptr<TQuickTipsAssistant> tips(CreateMainQuickTips(nullptr));
  ASSERT_EQ(tips->Questions.size(), 10);
  EXPECT_EQ(tips->Questions[7], "How do I move an object?   ");
  tips->ShowTips(&owner);
  TQuickTipsForm& form = *tips->Form();
  EXPECT_EQ(form.TitleBar->text(), "Quick Tips");
  EXPECT_EQ(Shown(form), tips->Questions.mid(0, 5));
  EXPECT_FALSE(form.GBPrev->isVisibleTo(&form));
  EXPECT_TRUE(form.GBNext->isVisibleTo(&form));
  QTest::mouseClick(form.GBNext, Qt::LeftButton);
  EXPECT_EQ(Shown(form), tips->Questions.mid(5, 5));
  EXPECT_TRUE(form.GBPrev->isVisibleTo(&form));
  EXPECT_FALSE(form.GBNext->isVisibleTo(&form));
  QTest::mouseClick(form.GBPrev, Qt::LeftButton);
  EXPECT_EQ(Shown(form), tips->Questions.mid(0, 5));
}

// The second page puts topics 6 and 7 on the first two buttons and disables the third. GB[1] there
// stands for index 5 + 1 = 6, whose answer is A7.
TEST(QuickTips, SevenTopicsShowTwoButtonsOnTheSecondPage) {
  QWidget owner;
  auto tips = Assistant(7);
  tips->ShowTips(&owner);
  TQuickTipsForm& form = *tips->Form();
  QTest::mouseClick(form.GBNext, Qt::LeftButton);
  EXPECT_EQ(Shown(form), (QStringList{"Q6", "Q7"}));
  EXPECT_FALSE(form.GB[2]->isEnabled());
  QTest::mouseClick(form.GB[1], Qt::LeftButton);
  EXPECT_EQ(form.LabelPageLabel->text(), "A7");
}

// An answer's length picks the notebook page. A1, two characters, goes to the label page 1, while
// the sentence repeated 40 times goes to the memo on page 2. Backbutton shows only away from the
// topic list.
TEST(QuickTips, ShortAnswersGoToTheLabelPageLongOnesToTheMemo) {
  QWidget owner;
  auto tips = Assistant(2);
  tips->Answers[1] = QString("A long answer that goes on and on. ").repeated(40);
  tips->ShowTips(&owner);
  TQuickTipsForm& form = *tips->Form();
  EXPECT_FALSE(form.Backbutton->isVisibleTo(&form));
  QTest::mouseClick(form.GB[0], Qt::LeftButton);
  EXPECT_EQ(form.Notebook1->currentIndex(), 1);
  EXPECT_EQ(form.LabelPageCaption->text(), "Q1");
  EXPECT_TRUE(form.Backbutton->isVisibleTo(&form));
  QTest::mouseClick(form.Backbutton, Qt::LeftButton);
  EXPECT_EQ(form.Notebook1->currentIndex(), 0);
  QTest::mouseClick(form.GB[1], Qt::LeftButton);
  EXPECT_EQ(form.Notebook1->currentIndex(), 2);
  EXPECT_EQ(form.MemoPageMemo->toPlainText(), tips->Answers[1]);
  EXPECT_EQ(form.MemoPageCaption->text(), "Q2");
}

// The hook records topics as they are asked for. Only visible "See also" buttons are clicked, so
// exactly one topic, 911, must arrive.
TEST(QuickTips, SeeAlsoOpensTheFrequentlyAskedQuestions) {
  QList<int> topics;
  SetHelpTopicHook([&](int topic) { topics << topic; });
  QWidget owner;
  auto tips = Assistant(1);
  tips->ShowTips(&owner);
  for (QPushButton* b : tips->Form()->findChildren<QPushButton*>())
    if (b->text().startsWith("See also") && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_EQ(topics, QList<int>{911});
}

// The window's left edge is centred on the owner's right edge, x = 700 - 228 / 2 = 586, and its
// top is at the client top. It is then pushed back inside the screen: to 1280 - 228 = 1052 on the
// right and 800 - 372 = 428 at the bottom.
TEST(QuickTips, TheWindowSitsOnTheOwnersRightEdgeAndStaysOnScreen) {
  const QSize size(228, 372);
  const QRect screen(0, 0, 1280, 800);
  const struct {
    QRect Owner;
    int ClientTop;
    QPoint Expected;
  } cases[] = {
      {{100, 50, 600, 400}, 80, {700 - 114, 80}},    // centre on the right edge
      {{900, 50, 600, 400}, 80, {1280 - 228, 80}},   // beyond the right edge
      {{100, 600, 600, 400}, 630, {586, 800 - 372}}, // beyond the bottom
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuickTipsPosition(c.Owner, c.ClientTop, size, screen), c.Expected)
        << c.Owner.x() << "," << c.Owner.y();
}

// Registration lets ReadComponent build the class by name. It is undone at the end so later tests
// do not find it registered.
TEST(QuickTips, TopicsTravelThroughTheComponentStream) {
  TClassRegistry::Register(TQuickTipsAssistant::StaticClass());
  auto tips = Assistant(3);
  tips->setObjectName("QuickTips");
  tips->SetToggle(35457818);
  const QByteArray data = WriteComponent(tips.get());
  // Questions and answers travel together under one Topics property, which is left out entirely
  // when there are no topics, as the last check shows.
  EXPECT_TRUE(data.contains("Topics"));
  QObject owner;
  auto* read = qobject_cast<TQuickTipsAssistant*>(ReadComponent(data, &owner));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Questions, tips->Questions);
  EXPECT_EQ(read->Answers, tips->Answers);
  EXPECT_EQ(read->Toggle(), 35457818);
  // The caption is never set here, yet it reads back as "Quick Tips".
  EXPECT_EQ(read->Caption(), "Quick Tips");

  auto none = Assistant(0);
  EXPECT_FALSE(WriteComponent(none.get()).contains("Topics"));
  TClassRegistry::Unregister(TQuickTipsAssistant::StaticClass());
}

} // namespace
