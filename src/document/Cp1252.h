#pragma once

// Text in the component stream is 8-bit Windows-1252 wherever it fits. Text
// that does not fit is stored as UTF-8 instead (see the stream writer), so
// nothing typed is turned into '?'.

#include <QByteArray>
#include <QString>

QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
// True when every character of text has a Windows-1252 byte.
bool FitsCp1252(const QString& text);
