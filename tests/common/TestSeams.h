#pragma once

#include "platform/Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>

// Scripted answers for every modal interaction. Unscripted questions answer
// No, unscripted file/font/colour dialogs are cancelled, unscripted program
// dialogs are rejected: a test never blocks on a dialog.
class TScriptedDialogs : public TDialogSeam {
public:
  TScriptedDialogs() { SetDialogSeam(this); }
  ~TScriptedDialogs() override { SetDialogSeam(nullptr); }

  QStringList Informations;     // texts shown
  QStringList Questions;        // texts asked
  QStringList QuestionCaptions; // their captions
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
  std::optional<QString> OpenFile(const TFileDialogOptions& options) override;
  std::optional<QString> SaveFile(const TFileDialogOptions& options) override;
  std::optional<QFont> ChooseFont(const QFont& initial) override;
  std::optional<QColor> ChooseColor(const QColor& initial) override;
  int Execute(QDialog& dialog) override;
};

// A fresh, empty program folder for one test; restored on destruction.
class TTempProgramFolder {
public:
  TTempProgramFolder();
  ~TTempProgramFolder();
  QString Path() const; // with trailing separator

private:
  struct TImpl;
  TImpl* Impl;
};
