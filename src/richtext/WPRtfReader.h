#pragma once

// The RTF reader of the rich text engine: turns RTF as word processors write
// it into a QTextDocument laid out in twips.

#include <QByteArray>

class QTextDocument;

// Replaces the document's content with the RTF in rtf. Tolerant and bounded:
// unknown control words are skipped, pictures and ignorable destinations are
// dropped, missing closing braces are supplied, and no input makes it crash,
// hang or read beyond the bytes given. Bytes that do not start with "{\rtf"
// are read as plain Windows-1252 text.
void ReadRtf(const QByteArray& rtf, QTextDocument& document);

// Decodes 8-bit text of a Windows code page (1252 when the code page is
// unknown); 65001 is UTF-8.
class QString;
QString DecodeCodePage(int codePage, const QByteArray& bytes);
