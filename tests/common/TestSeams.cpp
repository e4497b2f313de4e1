/*
 * Holds the dialog seams and the process reset that the tests share. TUnscriptedDialogs fails the
 * test on every call and gives the negative answer. One instance of it, kept for the whole
 * process, is what ResetProcessState installs. TScriptedDialogs installs itself when constructed
 * and remembers the seam it replaced. It records texts, takes prepared answers from the front of
 * its queues through TakeFront, and puts back the previous seam when destroyed, so nested
 * instances must end in reverse order. TTempProgramFolder points the program folder at a
 * QTemporaryDir while it lives.
 */
#include "TestSeams.h"

#include "app/Main.h"
#include "design/DesignCursors.h"
#include "design/GGraphc.h"
#include "design/Gbasepnl.h"
#include "platform/Cursors.h"
#include "platform/Help.h"
#include "platform/Placement.h"
#include "platform/Printers.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"
#include "platform/Screen.h"

#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Returns the queue's front and removes it, or returns fallback unchanged when the queue is empty.
// For example, Answers {true} gives true and then false on the next call.
template <typename T> T TakeFront(std::deque<T>& queue, T fallback) {
  if (!queue.empty()) {
    std::swap(fallback, queue.front());
    queue.pop_front();
  }
  return fallback;
}

// What a program dialog says: its class and the texts of its labels.
QString DialogText(const QDialog& dialog) {
  // Labels with empty text are skipped, so a dialog of class TFoo with labels "Name" and "" gives
  // "TFoo [Name]".
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  return QString::fromLatin1(dialog.metaObject()->className()) + QStringLiteral(" [") +
         texts.join(QStringLiteral(" | ")) + QLatin1Char(']');
}

void FailUnscripted(const QString& title, const QString& text) {
  ADD_FAILURE() << "unscripted dialog \"" << title.toStdString()
                << "\": " << DisplayText(text).toStdString();
}

// Lives for the whole process, so the pointer that ResetProcessState installs stays valid between
// tests.
TUnscriptedDialogs Unscripted;
} // namespace

void TUnscriptedDialogs::Information(const QString& text) {
  FailUnscripted(QStringLiteral("Information"), text);
}

void TUnscriptedDialogs::Error(const QString& text, const QString& caption, bool) {
  FailUnscripted(caption, text);
}

bool TUnscriptedDialogs::Question(const QString& text, const QString& caption) {
  FailUnscripted(caption, text);
  return false;
}

std::optional<QString> TUnscriptedDialogs::OpenFile(const TFileDialogOptions& options) {
  FailUnscripted(options.Title, QStringLiteral("open file ") + options.Filter);
  return std::nullopt;
}

std::optional<QString> TUnscriptedDialogs::SaveFile(const TFileDialogOptions& options) {
  FailUnscripted(options.Title, QStringLiteral("save file ") + options.Filter);
  return std::nullopt;
}

std::optional<QFont> TUnscriptedDialogs::ChooseFont(const QFont& initial) {
  FailUnscripted(QStringLiteral("Font"), initial.toString());
  return std::nullopt;
}

std::optional<QColor> TUnscriptedDialogs::ChooseColor(const QColor& initial) {
  FailUnscripted(QStringLiteral("Color"), initial.name());
  return std::nullopt;
}

int TUnscriptedDialogs::Execute(QDialog& dialog) {
  FailUnscripted(dialog.windowTitle(), DialogText(dialog));
  return QDialog::Rejected;
}

// Previous is read before SetDialogSeam replaces the seam, so the destructor can restore whichever
// seam was active.
TScriptedDialogs::TScriptedDialogs() : Previous(&Dialogs()) {
  SetDialogSeam(this);
}

TScriptedDialogs::~TScriptedDialogs() {
  SetDialogSeam(Previous);
}

void TScriptedDialogs::Information(const QString& text) {
  Informations << text;
}

void TScriptedDialogs::Error(const QString& text, const QString& caption, bool) {
  Errors << text;
  ErrorCaptions << caption;
}

bool TScriptedDialogs::Question(const QString& text, const QString& caption) {
  Questions << text;
  QuestionCaptions << caption;
  // Answers are used in order, and once they run out every question answers No.
  return TakeFront(Answers, false);
}

std::optional<QString> TScriptedDialogs::OpenFile(const TFileDialogOptions& options) {
  // Open and save requests share FileRequests and FileAnswers, so answers are used in call order
  // across both kinds.
  FileRequests.push_back(options);
  return TakeFront<std::optional<QString>>(FileAnswers, std::nullopt);
}

std::optional<QString> TScriptedDialogs::SaveFile(const TFileDialogOptions& options) {
  FileRequests.push_back(options);
  return TakeFront<std::optional<QString>>(FileAnswers, std::nullopt);
}

std::optional<QFont> TScriptedDialogs::ChooseFont(const QFont&) {
  return TakeFront<std::optional<QFont>>(FontAnswers, std::nullopt);
}

std::optional<QColor> TScriptedDialogs::ChooseColor(const QColor&) {
  return TakeFront<std::optional<QColor>>(ColorAnswers, std::nullopt);
}

int TScriptedDialogs::Execute(QDialog& dialog) {
  DialogTitles << dialog.windowTitle();
  // An empty std::function is the fallback, so running out of handlers fails the test instead of
  // calling nothing.
  auto handler = TakeFront<std::function<int(QDialog&)>>(DialogHandlers, {});
  if (!handler) {
    FailUnscripted(dialog.windowTitle(), DialogText(dialog));
    return QDialog::Rejected;
  }
  return handler(dialog);
}

struct TTempProgramFolder::TImpl {
  QTemporaryDir Dir;
};

TTempProgramFolder::TTempProgramFolder() : Impl(new TImpl) {
  SetProgramFolder(Impl->Dir.path());
}

TTempProgramFolder::~TTempProgramFolder() {
  // The folder is reset before Impl is deleted, because deleting it lets QTemporaryDir remove the
  // directory.
  SetProgramFolder(QString());
  delete Impl;
}

QString TTempProgramFolder::Path() const {
  // Ends with a separator so that callers can append a file name directly.
  return Impl->Dir.path() + QLatin1Char('/');
}

void ResetProcessState() {
  // Settings() is assigned a default-constructed TProgramSettings, which discards every change a
  // test made.
  Settings() = TProgramSettings();
  SetPrinterSource({});
  SetPdfPrinterOffered(true);
  SetProgramFolder(QString());
  SetTickSource(nullptr);
  SetScreenPixelsPerInch(96);
  SetDialogSeam(&Unscripted);
  SetPopupMenuHook({});
  SetHelpTopicHook({});
  SetShowHints(true);
  SetScreenCursorId({}); // crDefault
  SetDefaultCursor();
  SetMainForm(nullptr);
  TGBasePanel::SetObjectFiler(nullptr);
}
