/*
 * Routes every message box, every file, font and colour dialog, and every program dialog through a
 * replaceable seam. The free shorthands call Dialogs(), which returns the installed seam or a
 * default that shows the real Qt dialogs. Each default method first releases any mouse grab. It
 * parents its dialog to the main form when there is one, else to the active window. File filters
 * are turned from description|pattern pairs into Qt's filter syntax.
 */
#include "platform/Dialogs.h"

#include "platform/Placement.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

namespace {
// Used whenever no seam is installed; the pointer in Current is not owned.
TDialogSeam DefaultSeam;
TDialogSeam* Current = nullptr;

// "Tagora File|*.qx|Other|*.x" -> "Tagora File (*.qx);;Other (*.x)"
QString QtFilter(const QString& filter) {
  // Parts are taken two at a time and an odd trailing part is dropped. A ';' in a pattern becomes
  // a space, so "Pics|*.bmp;*.png" gives "Pics (*.bmp *.png)".
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") +
               QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
  return out.join(QStringLiteral(";;"));
}

QWidget* DialogParent() {
  // MainForm is checked for null; the active window is then the parent, and it may be null too.
  return MainForm() ? MainForm() : QApplication::activeWindow();
}
} // namespace

QString DisplayText(const QString& text) {
  // "\r\n" is replaced before a lone "\r", so one Windows break becomes one "\n", not two.
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

void TDialogSeam::Information(const QString& text) {
  ReleasePointerGrab();
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), DisplayText(text),
                  QMessageBox::Ok, DialogParent());
  box.exec();
}

void TDialogSeam::Error(const QString& text, const QString& caption, bool warning) {
  ReleasePointerGrab();
  QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Critical, caption,
                  DisplayText(text), QMessageBox::Ok, DialogParent());
  box.exec();
}

bool TDialogSeam::Question(const QString& text, const QString& caption) {
  ReleasePointerGrab();
  QMessageBox box(QMessageBox::Question, caption, DisplayText(text),
                  QMessageBox::Yes | QMessageBox::No, DialogParent());
  return box.exec() == QMessageBox::Yes;
}

std::optional<QString> TDialogSeam::OpenFile(const TFileDialogOptions& o) {
  ReleasePointerGrab();
  QFileDialog dialog(DialogParent(), o.Title, o.InitialFolder, QtFilter(o.Filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // MustExist limits the choice to existing files; otherwise any name, even a new one, is
  // accepted.
  dialog.setFileMode(o.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!o.FileName.isEmpty()) dialog.selectFile(o.FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QString> TDialogSeam::SaveFile(const TFileDialogOptions& o) {
  ReleasePointerGrab();
  QFileDialog dialog(DialogParent(), o.Title, o.InitialFolder, QtFilter(o.Filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!o.DefaultExt.isEmpty()) dialog.setDefaultSuffix(o.DefaultExt);
  // Qt asks before overwriting by default, so the prompt is switched off only when OverwritePrompt
  // is false.
  if (!o.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!o.FileName.isEmpty()) dialog.selectFile(o.FileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QFont> TDialogSeam::ChooseFont(const QFont& initial) {
  ReleasePointerGrab();
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, initial, DialogParent());
  if (!ok) return std::nullopt;
  return font;
}

std::optional<QColor> TDialogSeam::ChooseColor(const QColor& initial) {
  ReleasePointerGrab();
  const QColor color = QColorDialog::getColor(initial, DialogParent());
  // QColorDialog::getColor returns an invalid colour when cancelled, which is how a cancel is told
  // apart.
  if (!color.isValid()) return std::nullopt;
  return color;
}

int TDialogSeam::Execute(QDialog& dialog) {
  ReleasePointerGrab();
  CenterForm(&dialog);
  return dialog.exec();
}

void ReleasePointerGrab() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

TDialogSeam& Dialogs() {
  return Current ? *Current : DefaultSeam;
}

void SetDialogSeam(TDialogSeam* seam) {
  Current = seam;
}

void ShowInformation(const QString& text) {
  Dialogs().Information(text);
}

bool AskQuestion(const QString& text, const QString& caption) {
  return Dialogs().Question(text, caption);
}

void ShowError(const QString& text, const QString& caption, bool warning) {
  Dialogs().Error(text, caption, warning);
}

int ExecuteDialog(QDialog& dialog) {
  return Dialogs().Execute(dialog);
}
