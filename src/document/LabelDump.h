#pragma once

// Readable text of what a label file stores, decoded value by value as the
// file holds it (no object classes needed): for inspecting files.

#include <QString>

class TReader;

// One value of any kind: integers in decimal, floats in the shortest form
// that reads back exactly, texts quoted ('it''s', control characters as
// #13), identifiers bare, sets in brackets, lists in parentheses,
// collections in angle brackets, binary blocks as their size and first bytes.
QString DumpValue(TReader& reader);

// One object record (after its signature): a line with the class and the
// streamed name, then one line per stored property path and value, then the
// child records, each line indented by indent + 2 blanks.
QString DumpObjectRecord(TReader& reader, int indent = 0);
