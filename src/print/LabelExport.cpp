/*
 * Writes one label design to a PNG or SVG file, chosen by the file's extension, or one such file
 * per label of an open data source. ExportLabel checks the label size and renders into an
 * in-memory buffer through RenderLabel. WriteFile then commits that buffer through QSaveFile.
 * ExportMergedLabels steps through the data source's labels and gives each a unique file name. It
 * points the field lookup at the current row and calls ExportLabel once per label, stopping at the
 * first error. Every function returns an error text, empty on success.
 */
#include "print/LabelExport.h"

#include "design/MergeFields.h"
#include "print/LabelImage.h"
#include "print/MergeData.h"
#include "print/SheetJob.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSvgGenerator>
#include <cmath>

namespace {
// SVG user units: points, the unit print and vector editors measure in.
constexpr int SvgDpi = 72;
// Resolution of a label that the SVG holds as a picture.
constexpr int SvgPictureDpi = 300;
// The largest picture written, in pixels per side (a label is at most
// MaxLabelInches long; 2400 dpi on a large label would not fit in memory).
constexpr double MaxPngSide = 20000;

// QSaveFile writes to a temporary file and renames it into place only on commit. A failed open, a
// short write or a failed commit returns the message, and the target file is left as it was.
QString WriteFile(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return QStringLiteral("Cannot write the file %1.").arg(QDir::toNativeSeparators(fileName));
  return QString();
}
} // namespace

// The match is on the last suffix, without case: "Label.PNG" gives efPng, "a.b.svg" gives efSvg,
// and a name without an extension gives nothing.
std::optional<TExportFormat> ExportFormatOf(const QString& fileName) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == QLatin1String("png")) return TExportFormat::efPng;
  if (ext == QLatin1String("svg")) return TExportFormat::efSvg;
  return std::nullopt;
}

QString ExportLabel(TSheetDesign& design, const TWindowLayout& layout, const QString& fileName,
                    const TExportOptions& options) {
  const auto format = ExportFormatOf(fileName);
  if (!format) return QStringLiteral("Export writes .png or .svg files.");
  const double w = layout.LabelWidth, h = layout.LabelHeight;
  // Writing !(w > 0) rather than w <= 0 also rejects NaN, because every comparison with NaN is
  // false.
  if (!(w > 0) || !(h > 0) || w > TLabelLayout::MaxLabelInches || h > TLabelLayout::MaxLabelInches)
    return QStringLiteral("The label has no size to export.");
  TLabelImageOptions look;
  look.Outline = Qt::transparent; // the picture is the label, not the die-cut
  // Both formats render into bytes in memory, and the file is only written at the very end. So
  // every early return leaves the disk untouched.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (*format == TExportFormat::efPng) {
    if (options.Dpi < TExportOptions::MinDpi || options.Dpi > TExportOptions::MaxDpi)
      return QStringLiteral("The resolution must be %1 to %2 pixels per inch.")
          .arg(TExportOptions::MinDpi)
          .arg(TExportOptions::MaxDpi);
    // A 2.5 x 1 inch label at 300 dpi gives 750 x 300 pixels. qMax keeps a tiny label at one pixel
    // or more per side.
    const QSize pixels(qMax(1, int(std::lround(w * options.Dpi))),
                       qMax(1, int(std::lround(h * options.Dpi))));
    // This is checked before allocating: a 10 inch side at 2400 dpi would be 24000 pixels and is
    // refused.
    if (pixels.width() > MaxPngSide || pixels.height() > MaxPngSide)
      return QStringLiteral("The picture would be too large; choose a lower resolution.");
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return QStringLiteral("Not enough memory for the picture.");
    // Background only fills the label's outline path, so for round or elliptic labels the corners
    // stay transparent even on white.
    image.fill(Qt::transparent);
    // Dividing by 0.0254 metres per inch turns pixels per inch into pixels per metre, 300 dpi
    // giving 11811. The PNG then carries its print size.
    const int dpm = int(std::lround(options.Dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    look.Background = options.Transparent ? QColor(Qt::transparent) : QColor(Qt::white);
    RenderLabel(design, layout, image, options.Dpi, look);
    if (!image.save(&buffer, "PNG")) return QStringLiteral("The picture could not be encoded.");
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // At 72 units per inch with the size in points, one user unit is one point: a 4 x 2 inch label
    // becomes 288 x 144.
    svg.setResolution(SvgDpi);
    const QSizeF points(w * SvgDpi, h * SvgDpi);
    svg.setSize(points.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), points));
    svg.setTitle(QFileInfo(fileName).completeBaseName());
    svg.setDescription(QStringLiteral("A label designed with Tagora"));
    // The SVG always has a transparent background. options.Dpi and options.Transparent are used
    // only by the PNG branch.
    look.Background = Qt::transparent;
    if (!design.PaintsThroughClipPaths()) {
      RenderLabel(design, layout, svg, SvgDpi, look);
    } else {
      // The SVG writer drops clip paths, so surface fills would spill over
      // their figures: such a label goes in as a picture at print resolution.
      const QSize pixels(qMax(1, int(std::lround(w * SvgPictureDpi))),
                         qMax(1, int(std::lround(h * SvgPictureDpi))));
      QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
      if (image.isNull()) return QStringLiteral("Not enough memory for the picture.");
      image.fill(Qt::transparent);
      RenderLabel(design, layout, image, SvgPictureDpi, look);
      // The 300 dpi picture is scaled into the point-sized rectangle, about 4.17 image pixels per
      // point. This painter ends when its block closes, before the bytes are written.
      QPainter painter(&svg);
      painter.drawImage(QRectF(QPointF(0, 0), points), image);
    }
  }
  return WriteFile(fileName, bytes);
}

QString ExportMergedLabels(TSheetDesign& design, const TWindowLayout& layout,
                           const QString& fileName, TMergeData& rows, const QString& nameColumn,
                           const TExportOptions& options, int& count) {
  // Cleared first so that on an early error the caller still sees how many files were written
  // before it.
  count = 0;
  // A missing name column is caught before any row is read, so no file is written at all.
  if (!nameColumn.isEmpty() && !rows.Columns().contains(nameColumn))
    return QStringLiteral("There is no column \"%1\" to name the files by.").arg(nameColumn);
  const QFileInfo info(fileName);
  // "/out/label.png" gives the stem "/out/label" and the suffix "png". completeBaseName drops only
  // the last suffix, so "a.b.png" keeps "a.b".
  const QString stem = info.dir().filePath(info.completeBaseName());
  const QString suffix = info.suffix();
  // Matches slashes, backslashes, colons, wildcards, quotes, angle brackets, pipes and control
  // characters.
  static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
  QSet<QString> used;
  qint64 row = 0;
  while (rows.NextLabel()) {
    // row counts labels returned by NextLabel, so the copies of one data row get successive
    // numbers.
    ++row;
    QString name;
    if (!nameColumn.isEmpty()) rows.Lookup(nameColumn, name);
    // " A/B " becomes "A_B", and long names are cut to 100 characters.
    name = name.trimmed().replace(unsafe, QStringLiteral("_")).left(100);
    // A name beginning with a dot would make a hidden file or a "." or ".." name, so the number is
    // used instead.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name = QString::number(row);
    // Two rows of one name keep both files.
    for (int n = 2; used.contains(name); ++n)
      name = name.section(QLatin1Char('~'), 0, 0) + QLatin1Char('~') + QString::number(n);
    used.insert(name);
    // For the length of this iteration, field lookups during rendering answer from the current
    // row.
    const TMergeScope current(rows.Row());
    const QString error = ExportLabel(
        design, layout, stem + QLatin1Char('-') + name + QLatin1Char('.') + suffix, options);
    if (!error.isEmpty()) return error;
    ++count;
  }
  // When NextLabel stops, the data source's own error text is returned if reading ended on one;
  // otherwise it is the empty success value.
  return rows.Error();
}
