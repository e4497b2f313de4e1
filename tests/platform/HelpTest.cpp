/*
 * Checks that a help topic with no hook set shows one information message, and that once a hook is
 * set, the topic goes to the hook and no further message appears.
 */
#include "platform/Help.h"

#include "common/TestSeams.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowHelpTopic, SaysTheHelpPagesAreMissingUnlessAHookTakesTheTopic) {
  TScriptedDialogs script;
  ShowHelpTopic(40004);
  EXPECT_EQ(script.Informations, QStringList{"The help pages are not installed."});
  int asked = 0;
  SetHelpTopicHook([&asked](int topic) { asked = topic; });
  ShowHelpTopic(41001);
  EXPECT_EQ(asked, 41001);
  EXPECT_EQ(script.Informations.size(), 1);
}

} // namespace
