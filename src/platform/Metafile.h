#pragma once

// Metafiles: WMF and EMF files recognised, measured and converted to SVG (libwmf, libemf2svg),
// the conversion isolated in a child process.

#include <QByteArray>
#include <QSizeF>

enum class TMetafileKind { mkNone, mkPlaceableWmf, mkWmf, mkEmf };
TMetafileKind MetafileKindOf(const QByteArray& file);

// The size the file's header gives, in inches; empty when the header gives
// none (a WMF without its placeable header) or a nonsensical one.
QSizeF MetafileInches(const QByteArray& file);

// The metafile as an SVG document, or empty when it is not a metafile or the
// conversion fails. The conversion libraries were not written for hostile
// input: they run in a child process with limits on time, memory and output,
// so a crash or a runaway file costs only the picture.
QByteArray MetafileToSvg(const QByteArray& file);
// The same conversion in this process (fuzzing the libraries).
QByteArray MetafileToSvgInProcess(const QByteArray& file);
