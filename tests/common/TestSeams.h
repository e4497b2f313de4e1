#pragma once

#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>

// The seam every test starts with (installed by the shared test main): any
// dialog fails the running test with its title and text, answers No and is
// cancelled, so a test that shows a dialog it did not script fails at once
// instead of waiting in a real modal dialog.
class TUnscriptedDialogs : public TDialogSeam {
public:
  void Information(const QString& text) override;
  bool Question(const QString& text, const QString& caption) override;
  void Error(const QString& text, const QString& caption, bool warning) override;
  std::optional<QString> OpenFile(const TFileDialogOptions& options) override;
  std::optional<QString> SaveFile(const TFileDialogOptions& options) override;
  std::optional<QFont> ChooseFont(const QFont& initial) override;
  std::optional<QColor> ChooseColor(const QColor& initial) override;
  int Execute(QDialog& dialog) override;
};

// Scripted answers for every modal interaction, for the lifetime of the
// object. Texts are recorded. Unscripted questions answer No, unscripted
// file/font/colour dialogs are cancelled; a program dialog without a handler
// fails the test. The seam that was installed before is restored at the end.
class TScriptedDialogs : public TDialogSeam {
public:
  TScriptedDialogs();
  ~TScriptedDialogs() override;

  QStringList Informations;     // texts shown
  QStringList Questions;        // texts asked
  QStringList QuestionCaptions; // their captions
  QStringList Errors;           // error and warning box texts
  QStringList ErrorCaptions;    // their captions
  std::deque<bool> Answers;     // Yes/No answers, in order
  std::deque<std::optional<QString>> FileAnswers;
  std::deque<TFileDialogOptions> FileRequests;
  std::deque<std::optional<QFont>> FontAnswers;
  std::deque<std::optional<QColor>> ColorAnswers;
  // Program dialogs: each handler gets the dialog, may fill it in, and returns
  // QDialog::Accepted or Rejected.
  std::deque<std::function<int(QDialog&)>> DialogHandlers;
  QStringList DialogTitles;

  void Information(const QString& text) override;
  bool Question(const QString& text, const QString& caption) override;
  void Error(const QString& text, const QString& caption, bool warning) override;
  std::optional<QString> OpenFile(const TFileDialogOptions& options) override;
  std::optional<QString> SaveFile(const TFileDialogOptions& options) override;
  std::optional<QFont> ChooseFont(const QFont& initial) override;
  std::optional<QColor> ChooseColor(const QColor& initial) override;
  int Execute(QDialog& dialog) override;

private:
  TDialogSeam* Previous;
};

// A fresh, empty program folder for one test; the real one is back on
// destruction.
class TTempProgramFolder {
public:
  TTempProgramFolder();
  ~TTempProgramFolder();
  QString Path() const; // with trailing separator

private:
  struct TImpl;
  TImpl* Impl;
};

// Puts every process-wide setting that tests change back to how a test
// program starts: settings, printer list, program folder, tick counter,
// screen resolution, dialog seam, popup menus, help topics, hints, screen
// cursor, main window, the design panels' object filer. The shared test main calls it before the
// first test and after each.
void ResetProcessState();
