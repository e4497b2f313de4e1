#pragma once

// The alignment test sheet: one page of a layout with every label's outline,
// a cross at its centre and its position number, and rulers in 1/32 inch
// along the top and left edges. Held against a real sheet to the light, it
// shows the nudges a printer needs. It is printed through the sheet job, so
// it lands exactly where labels of the same job would.

#include "document/Layout.h"

class TBaseReport;
struct TPrinterCalibration;

// Length of the arms of the centre cross, inches.
constexpr double TestSheetCrossArm = 0.125;
// Where the position number's text starts, from the label's centre (inches):
// right of the cross, its baseline just above the horizontal arm.
constexpr double TestSheetNumberDx = 0.04;
constexpr double TestSheetNumberDy = -0.04;
// Distance of each ruler's line from its paper edge, inches: the ticks run
// from that line towards the edge, so the line prints on any printer.
constexpr double TestSheetRulerLine = 0.4;

// Prints the test sheet of the layout with the calibration's nudges and
// scale. Errors pass on as the report raises them.
void PrintTestSheet(TBaseReport& report, const TWindowLayout& layout,
                    const TPrinterCalibration& calibration);
