#pragma once

// The help window: the program's HTML help pages, one per topic number, with
// contents, back and forward, and a search over every page.

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QTextBrowser;
class QToolButton;

// The folder of the help pages: "help/" in the program folder, else in the
// installed data folder. Tests point it elsewhere ("" = look it up again).
QString HelpFolder();
void SetHelpFolder(const QString& folder);
// The page of a topic number ("1073.html") and the contents page.
QString HelpPageName(int topic);
extern const char* const HelpContentsPage;

// The pages (file names) whose text holds every word of query, in contents
// order; case is ignored.
QStringList SearchHelpPages(const QString& folder, const QString& query);

class THelpViewer : public QWidget {
  Q_OBJECT
public:
  explicit THelpViewer(QWidget* parent = nullptr);

  // Shows the topic's page, or the contents when there is no such page.
  void ShowTopic(int topic);
  void ShowContents();
  // Shows a page listing the pages that hold every word of query.
  void Search(const QString& query);
  // The page on show (file name, without folder); empty for search results.
  QString CurrentPage() const;

  QTextBrowser* Browser = nullptr;
  QToolButton* BackButton = nullptr;
  QToolButton* ForwardButton = nullptr;
  QToolButton* ContentsButton = nullptr;
  QLineEdit* SearchEdit = nullptr;

private:
  void ShowPage(const QString& page);
};

// The one help window of the program, created on first use.
THelpViewer* HelpViewer();
// Opens the topic in the help window and brings it forward.
void OpenHelpTopic(int topic);
void OpenHelpContents();
// Makes ShowHelpTopic open the help window, and the pointer-help mode show a
// control's hint where it has no help text of its own.
void InstallHelpViewer();
