#pragma once

// The dialog seam: every message, question and common dialog goes through it, so tests can answer.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QDialog;
class QWidget;

// Options of the open and save file dialogs.
struct TFileDialogOptions {
  QString Title;
  QString InitialFolder;
  QString Filter;     // "Tagora File|*.qx": description|pattern pairs
  QString DefaultExt; // without the dot
  QString FileName;   // suggested name
  bool MustExist = false;
  bool OverwritePrompt = false;
};

// Every modal interaction of the program goes through this seam. The default
// shows the real dialogs; tests install scripted answers (SetDialogSeam).
class TDialogSeam {
public:
  virtual ~TDialogSeam() = default;
  // An information box: the text, caption "Information", OK, information icon.
  virtual void Information(const QString& text);
  // A question box with Yes and No; true exactly when Yes is chosen.
  virtual bool Question(const QString& text, const QString& caption);
  // An error box (a warning box when warning is set) with the caption and OK.
  virtual void Error(const QString& text, const QString& caption, bool warning = false);
  virtual std::optional<QString> OpenFile(const TFileDialogOptions& options);
  virtual std::optional<QString> SaveFile(const TFileDialogOptions& options);
  virtual std::optional<QFont> ChooseFont(const QFont& initial);
  virtual std::optional<QColor> ChooseColor(const QColor& initial);
  // Shows a dialog of the program modally; returns QDialog::Accepted or Rejected.
  virtual int Execute(QDialog& dialog);
};

TDialogSeam& Dialogs();
// Installs a seam (not owned); nullptr restores the real dialogs.
void SetDialogSeam(TDialogSeam* seam);

// Shorthands used throughout the program. Texts may hold "\r" line breaks.
void ShowInformation(const QString& text);
bool AskQuestion(const QString& text, const QString& caption);
void ShowError(const QString& text, const QString& caption = QStringLiteral("Error"),
               bool warning = false);
int ExecuteDialog(QDialog& dialog);

// Ends a mouse grab held by any widget of the program. A grab left behind by a
// press (the selection handle captures the pointer) would otherwise take
// every click meant for a modal window or menu opened before the release.
void ReleasePointerGrab();

// "\r" and "\r\n" line breaks of the program's texts as Qt shows them.
QString DisplayText(const QString& text);
