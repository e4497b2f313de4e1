#pragma once

#include <QString>
#include <stdexcept>

// The program's own error: carries the text the user may be shown. Commands
// catch it (or any std::exception) where the work they started ends.
class EQXError : public std::runtime_error {
public:
  explicit EQXError(const QString& message)
      : std::runtime_error(message.toStdString()), Message(message) {}
  const QString& Text() const { return Message; }

private:
  QString Message;
};
