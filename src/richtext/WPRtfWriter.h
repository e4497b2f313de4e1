#pragma once

// The RTF writer of the rich text engine: standard RTF 1.x that word
// processors read.

#include <QByteArray>

class QTextDocument;

// The document as RTF: a font table, a colour table, then every paragraph
// with its alignment, indents and spacing (in twips) closed by \par, and its
// text in runs of one format each. Characters outside 7-bit ASCII are written
// as \'hh in Windows-1252 where they fit, else as \uN with a '?' fallback.
QByteArray WriteRtf(const QTextDocument& document);
