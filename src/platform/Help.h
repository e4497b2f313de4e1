#pragma once

// Help for the user: the numbered help topics that the windows' "Help" buttons
// open, and the pointer-help ("What's this?") button.

#include <functional>

class QAbstractButton;
class QPushButton;
class QWidget;

// The numbered help topics of the program's windows.
namespace HelpTopic {
constexpr int Contents = 0; // no page of its own: the contents
constexpr int FrequentlyAskedQuestions = 911;
constexpr int TechnicalSupport = 1015;
constexpr int MainWindow = 1073;
constexpr int MultiLineText = 40001;
constexpr int ClipArt = 40003;
constexpr int Text = 40004;
constexpr int SymbolSelector = 40005;
constexpr int Counter = 40006;
constexpr int Text3DEffects = 40008;
constexpr int SuperShape = 40011;
constexpr int TextureBrowser = 40012;
constexpr int RichText = 40013;
constexpr int SuperText = 40014;
constexpr int CircleText = 40017;
// Windows whose topic numbers the program chooses itself.
constexpr int SelectTemplate = 41001;
constexpr int UserDefinedLayout = 41002;
constexpr int LabelsPrint = 41003;
constexpr int PrinterFineTuning = 41004;
constexpr int Preview = 41005;
constexpr int Barcode = 41010;
} // namespace HelpTopic

// What ShowHelpTopic says while no help pages are installed.
extern const char* const HelpNotInstalledText;

// Opens a numbered topic of the help pages; while there are none, says so in
// an information box.
void ShowHelpTopic(int topic);
// Tests see the topics asked for instead; an empty hook restores the above.
void SetHelpTopicHook(std::function<void(int topic)> hook);

// A click on button opens the topic.
void ConnectHelpButton(QAbstractButton* button, int topic);

// The pointer-help button "?" (object name "MouseHelpButton"): a click turns
// the pointer into the help pointer, and the next click on a control shows
// that control's help.
QPushButton* CreateMouseHelpButton(QWidget* parent = nullptr);
