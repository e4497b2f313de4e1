#include "TestSeams.h"

#include "platform/ProgramFolder.h"

#include <QDialog>
#include <QTemporaryDir>

namespace {
template <typename T> T TakeFront(std::deque<T>& queue, T fallback) {
  if (!queue.empty()) {
    std::swap(fallback, queue.front());
    queue.pop_front();
  }
  return fallback;
}
} // namespace

void TScriptedDialogs::Information(const QString& text) {
  Informations << text;
}

bool TScriptedDialogs::Question(const QString& text, const QString& caption) {
  Questions << text;
  QuestionCaptions << caption;
  return TakeFront(Answers, false);
}

std::optional<QString> TScriptedDialogs::OpenFile(const TFileDialogOptions& options) {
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
  auto handler = TakeFront<std::function<int(QDialog&)>>(DialogHandlers, {});
  return handler ? handler(dialog) : QDialog::Rejected;
}

struct TTempProgramFolder::TImpl {
  QTemporaryDir Dir;
};

TTempProgramFolder::TTempProgramFolder() : Impl(new TImpl) {
  SetProgramFolder(Impl->Dir.path());
}

TTempProgramFolder::~TTempProgramFolder() {
  SetProgramFolder(QString());
  delete Impl;
}

QString TTempProgramFolder::Path() const {
  return Impl->Dir.path() + QLatin1Char('/');
}
