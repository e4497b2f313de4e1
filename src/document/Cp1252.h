#pragma once

// Text in the component stream is 8-bit Windows-1252. Characters outside
// that code page are written as '?'.

#include <QByteArray>
#include <QString>

QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
