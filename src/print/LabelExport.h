#pragma once

// The label design exported as a picture for other programs: PNG at a chosen
// resolution (transparent or white around the drawing), or SVG with text and
// shapes as vector elements. Both draw through the label rendering that
// thumbnails use, so they show what prints.

#include "document/Layout.h"

#include <QString>
#include <optional>

class TSheetDesign;

enum class TExportFormat { efPng, efSvg };

struct TExportOptions {
  int Dpi = 300;            // PNG pixels per inch, MinDpi to MaxDpi
  bool Transparent = false; // PNG: no white label background
  static constexpr int MinDpi = 36;
  static constexpr int MaxDpi = 2400;
};

// The format a file name asks for by its extension (".png", ".svg"); nothing
// for any other.
std::optional<TExportFormat> ExportFormatOf(const QString& fileName);

// Writes the design to the file in the format of its extension, through a
// temporary file renamed into place. Returns an empty string on success,
// else what went wrong (nothing is written then).
QString ExportLabel(TSheetDesign& design, const TWindowLayout& layout, const QString& fileName,
                    const TExportOptions& options = {});

class TMergeData;
// One file per row of an open data source: "label.png" becomes
// "label-<name>.png", the name taken from the row's cell of nameColumn
// (characters a file name cannot hold become "_") or, without a column or
// for an empty cell, the row's number. Each row's labels restart their
// counters. Returns an empty string on success, else what went wrong; count
// is the number of files written.
QString ExportMergedLabels(TSheetDesign& design, const TWindowLayout& layout,
                           const QString& fileName, TMergeData& rows, const QString& nameColumn,
                           const TExportOptions& options, int& count);
