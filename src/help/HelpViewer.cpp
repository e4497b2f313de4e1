/*
 * Locates the folder of HTML help pages, maps topic numbers to "N.html" pages and shows them in a
 * THelpViewer window with contents, history and a word search. Search reads the text of each page
 * in contents order, which PagesInOrder takes from the contents page's links, and renders a
 * results page of links. HelpViewer hands out one shared window, or one owned by the active modal
 * dialog; OpenHelpTopic and OpenHelpContents load a page and bring the window forward.
 * InstallHelpViewer routes the platform help hook here and adds an application-wide event filter
 * that turns tooltips into What's This text.
 */
#include "help/HelpViewer.h"

#include "platform/Help.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <algorithm>

// The contents page's file name, relative to HelpFolder.
const char* const HelpContentsPage = "index.html";

namespace {
// Empty until SetHelpFolder pins a folder; while empty, HelpFolder looks the folder up on every
// call.
QString PinnedHelpFolder;

// The visible text of a page (tags removed), for the search.
QString PageText(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Parsing through QTextDocument drops tags and decodes entities, so the search matches the text
  // a reader sees.
  QTextDocument doc;
  doc.setHtml(QString::fromUtf8(f.readAll()));
  return doc.toPlainText();
}

QString PageTitle(const QString& file) {
  QFile f(file);
  // Falls back to the bare file name when the file cannot be read or has no title element.
  if (!f.open(QIODevice::ReadOnly)) return QFileInfo(file).fileName();
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                        QRegularExpression::CaseInsensitiveOption);
  const auto m = title.match(QString::fromUtf8(f.readAll()));
  return m.hasMatch() ? m.captured(1).trimmed() : QFileInfo(file).fileName();
}

// The pages in contents order: those the contents page links to, then the rest by name.
QStringList PagesInOrder(const QString& folder) {
  QStringList pages;
  QFile index(folder + QLatin1String(HelpContentsPage));
  if (index.open(QIODevice::ReadOnly)) {
    // A scheme's colon excludes external links. The capture ends at ".html", so "faq.html#top"
    // gives "faq.html".
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+\\.html)"));
    auto it = link.globalMatch(QString::fromUtf8(index.readAll()));
    while (it.hasNext()) {
      const QString page = it.next().captured(1);
      // Duplicates and links to files that do not exist are dropped.
      if (!pages.contains(page) && QFileInfo::exists(folder + page)) pages << page;
    }
  }
  QStringList rest = QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
  // Pages the contents page does not link to come after, sorted by name; the contents page itself
  // lands here unless it links to itself.
  for (const QString& page : rest)
    if (!pages.contains(page)) pages << page;
  return pages;
}

// Shows a control's hint in pointer-help mode when it has no help text of its own.
class TPopupHelp : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // QueryWhatsThis asks whether help exists at a spot and WhatsThis asks to show it; every other
    // event passes through untouched.
    if (event->type() != QEvent::QueryWhatsThis && event->type() != QEvent::WhatsThis) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Widgets with What's This text of their own keep Qt's normal handling.
    if (!widget || !widget->whatsThis().isEmpty()) return false;
    QString text;
    // Takes the first tooltip found up the parent chain, stopping at the window so a dialog never
    // borrows its owner's hint.
    for (QWidget* w = widget; w && text.isEmpty(); w = w->isWindow() ? nullptr : w->parentWidget())
      text = w->toolTip();
    if (text.isEmpty()) return false;
    if (event->type() == QEvent::QueryWhatsThis) {
      // Accepting the query tells Qt that help is available here.
      event->accept();
      return true;
    }
    // Escaped because showText treats its text as rich text.
    QWhatsThis::showText(static_cast<QHelpEvent*>(event)->globalPos(), text.toHtmlEscaped(),
                         widget);
    return true;
  }
};
} // namespace

QString HelpFolder() {
  if (!PinnedHelpFolder.isEmpty()) return PinnedHelpFolder;
  // Otherwise the folder comes from where FindDataFile finds the contents page. The result always
  // ends in '/', so a page name can be appended directly.
  const QString index = FindDataFile(QStringLiteral("help/") + QLatin1String(HelpContentsPage));
  return QFileInfo(index).absolutePath() + QLatin1Char('/');
}

void SetHelpFolder(const QString& folder) {
  // Adds the trailing '/' that callers rely on; an empty folder stays empty and unpins the lookup.
  PinnedHelpFolder =
      folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString HelpPageName(int topic) {
  // Topic 1073 gives "1073.html".
  return QString::number(topic) + QStringLiteral(".html");
}

QStringList SearchHelpPages(const QString& folder, const QString& query) {
  // Whitespace is collapsed, so "  label   size " gives two words; a blank query finds no pages.
  const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) return {};
  QStringList found;
  for (const QString& page : PagesInOrder(folder)) {
    const QString text = PageText(folder + page);
    // A page matches only when every word occurs in its text as a case-insensitive substring, so
    // "lab" matches "label".
    if (std::all_of(words.begin(), words.end(),
                    [&](const QString& w) { return text.contains(w, Qt::CaseInsensitive); }))
      found << page;
  }
  return found;
}

// Qt::Window makes the viewer a top-level window even when it has a parent.
THelpViewer::THelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(QStringLiteral("Tagora Help"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 4);
  auto* row = new QHBoxLayout;
  auto tool = [&](const char* caption, const char* hint) {
    auto* b = new QToolButton;
    b->setText(QLatin1String(caption));
    b->setToolTip(QLatin1String(hint));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(b);
    return b;
  };
  ContentsButton = tool("Contents", "Show the list of help topics");
  BackButton = tool("< Back", "Go back to the page shown before");
  ForwardButton = tool("Forward >", "Go forward again");
  row->addStretch(1);
  SearchEdit = new QLineEdit;
  SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
  SearchEdit->setPlaceholderText(QStringLiteral("Search the help"));
  SearchEdit->setToolTip(QStringLiteral("Type words and press Enter to list the pages that hold "
                                        "them all"));
  SearchEdit->setClearButtonEnabled(true);
  SearchEdit->setMinimumWidth(200);
  row->addWidget(SearchEdit);
  column->addLayout(row);
  Browser = new QTextBrowser;
  Browser->setOpenExternalLinks(true);
  column->addWidget(Browser, 1);
  // Stay disabled until the browser reports history in either direction.
  BackButton->setEnabled(false);
  ForwardButton->setEnabled(false);
  connect(ContentsButton, &QToolButton::clicked, this, &THelpViewer::ShowContents);
  connect(BackButton, &QToolButton::clicked, Browser, &QTextBrowser::backward);
  connect(ForwardButton, &QToolButton::clicked, Browser, &QTextBrowser::forward);
  connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QToolButton::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QToolButton::setEnabled);
  // The window title follows the loaded document's title.
  connect(Browser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = Browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Tagora Help")
                                   : QStringLiteral("Tagora Help - ") + title);
  });
  connect(SearchEdit, &QLineEdit::returnPressed, this, [this] { Search(SearchEdit->text()); });
  resize(640, 560);
}

void THelpViewer::ShowPage(const QString& page) {
  const QString folder = HelpFolder();
  // Set on every call so relative links resolve in the current folder, which SetHelpFolder can
  // change.
  Browser->setSearchPaths({folder});
  // A missing page shows a message naming the folder in place of an empty browser.
  if (!QFileInfo::exists(folder + page)) {
    Browser->setHtml(QStringLiteral("<h2>Help not found</h2><p>The help pages are not installed "
                                    "in %1.</p>")
                         .arg(QDir::toNativeSeparators(folder).toHtmlEscaped()));
    return;
  }
  Browser->setSource(QUrl::fromLocalFile(folder + page));
}

void THelpViewer::ShowTopic(int topic) {
  const QString page = HelpPageName(topic);
  // A topic with no page falls back to the contents page.
  ShowPage(QFileInfo::exists(HelpFolder() + page) ? page : QLatin1String(HelpContentsPage));
}

void THelpViewer::ShowContents() {
  ShowPage(QLatin1String(HelpContentsPage));
}

void THelpViewer::Search(const QString& query) {
  const QString folder = HelpFolder();
  const QStringList pages = SearchHelpPages(folder, query);
  // The results are built as HTML with absolute file URLs, so their links open no matter what
  // source the browser holds.
  QString html = QStringLiteral("<html><head><title>Search</title></head><body><h2>Pages with "
                                "&ldquo;%1&rdquo;</h2>")
                     .arg(query.simplified().toHtmlEscaped());
  // The empty list is still emitted after the notice.
  if (pages.isEmpty()) html += QStringLiteral("<p>No page holds all of these words.</p>");
  html += QStringLiteral("<ul>");
  for (const QString& page : pages)
    html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                .arg(QUrl::fromLocalFile(folder + page).toString(),
                     PageTitle(folder + page).toHtmlEscaped());
  html += QStringLiteral("</ul></body></html>");
  Browser->setHtml(html);
}

QString THelpViewer::CurrentPage() const {
  const QUrl source = Browser->source();
  // Only the file name is returned, without the folder.
  return source.isEmpty() ? QString() : QFileInfo(source.toLocalFile()).fileName();
}

THelpViewer* HelpViewer() {
  // Under a modal dialog only its own windows take input: the help window then
  // belongs to the dialog and closes with it.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    // Reuses a help window already parented directly to this dialog.
    if (auto* own = modal->findChild<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly))
      return own;
    // Parented to the dialog, so it is deleted along with the dialog.
    return new THelpViewer(modal);
  }
  // The QPointer turns null once WA_DeleteOnClose deletes the window, so the next call creates a
  // fresh one.
  static QPointer<THelpViewer> viewer;
  if (!viewer) {
    viewer = new THelpViewer;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the help window never ends the application on its own.
    viewer->setAttribute(Qt::WA_QuitOnClose, false);
  }
  return viewer;
}

namespace {
void Present(THelpViewer* viewer) {
  // Raising and activating bring an already open window to the front, not just make it visible.
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
}
} // namespace

void OpenHelpTopic(int topic) {
  THelpViewer* viewer = HelpViewer();
  viewer->ShowTopic(topic);
  Present(viewer);
}

void OpenHelpContents() {
  THelpViewer* viewer = HelpViewer();
  viewer->ShowContents();
  Present(viewer);
}

void InstallHelpViewer() {
  // After this, topic requests made through the platform help hook open the help window.
  SetHelpTopicHook([](int topic) { OpenHelpTopic(topic); });
  // Static because the application keeps a pointer to the filter for the rest of the program.
  static TPopupHelp popupHelp;
  qApp->installEventFilter(&popupHelp);
}
