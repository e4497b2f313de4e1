#pragma once

#include "document/Layout.h"

class TReader;
class TWriter;

// The 18 values of a layout in field order, as label files and the template
// catalogue store them (no list markers).
void WriteLayoutValues(TWriter& writer, const TLabelLayout& layout);
// Reads them back; texts are cut to their field widths. Floats may have been
// stored as integers.
TLabelLayout ReadLayoutValues(TReader& reader);
