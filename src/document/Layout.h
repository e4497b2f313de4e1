#pragma once

// The sheet layout record, its built-in default and the place of each label on the sheet.

#include <QPointF>
#include <QString>
#include <optional>

// Outline of a label.
enum class TLabelShapeType { lsRectangle = 0, lsRoundRect = 1, lsEllipse = 2 };

// The sheet layout record: what the template catalogue, label files and print
// preparation exchange. Lengths in inches.
struct TLabelLayout {
  // Widths of the string fields; longer values are cut when put into a record.
  static constexpr int LayoutNameWidth = 60;
  static constexpr int PrinterTypeWidth = 2;
  static constexpr int PaperSizeWidth = 5;
  static constexpr int LabelShapeWidth = 2;
  static constexpr int DescriptionWidth = 25;
  static constexpr int ArtNameWidth = 12;

  QString LayoutName;
  double LabelHeight = 0;
  double LabelWidth = 0;
  qint32 Across = 0;
  qint32 Down = 0;
  double TopMargin = 0;
  double LeftMargin = 0;
  double HorizontalPitch = 0;
  double VerticalPitch = 0;
  double PageWidth = 0;
  double PageHeight = 0;
  double HorizontalGap = 0;
  double VerticalGap = 0;
  QString PrinterType;
  QString PaperSize;
  QString LabelShape;
  QString Description;
  QString ArtName;

  // Cuts every string field to its width.
  void CutStrings();
  qint64 LabelsPerPage() const { return qint64(Across) * Down; }
  // No label stock is larger than this; sizes beyond it come from damaged data.
  static constexpr int MaxLabelInches = 100;
  bool operator==(const TLabelLayout&) const = default;
};

// The built-in default, "Avery 5160 Address", as the main window holds it.
TLabelLayout DefaultLabelLayout();

// The layout name of a sheet typed into the user-defined layout dialog.
inline constexpr char UserDefinedLayoutName[] = "USER DEFINED";

// The main window's copy of the layout: the label size and the six page
// lengths in single precision, the gaps in double precision. Taking a record
// narrows to the nearest float; giving one back widens exactly.
struct TWindowLayout {
  QString LayoutName;
  float LabelHeight = 0;
  float LabelWidth = 0;
  qint32 Across = 0;
  qint32 Down = 0;
  float TopMargin = 0;
  float LeftMargin = 0;
  float HorizontalPitch = 0;
  float VerticalPitch = 0;
  float PageWidth = 0;
  float PageHeight = 0;
  double HorizontalGap = 0;
  double VerticalGap = 0;
  QString PrinterType;
  QString PaperSize;
  QString LabelShape;
  QString Description;
  QString ArtName;

  void Assign(const TLabelLayout& record);
  // The record with every string cut to its width.
  TLabelLayout Record() const;
  qint64 LabelsPerPage() const { return qint64(Across) * Down; }
};

// Paper codes: "LTR", "LTRL", "A4", "A4L", "A5" (exact, case-sensitive).
// Paper number for the printer (1 Letter, 9 A4, 11 A5), 0 for an unknown code.
int PaperNumber(const QString& code);
bool PaperLandscape(const QString& code);
// The paper code of a page that is none of the standard sizes (label printers,
// rolls): printed at the layout's page width and height.
inline constexpr char CustomPaperCode[] = "CUST";
bool CustomPaper(const QString& code);
// The catalogue's description line ("Paper Size: Letter"), empty when unknown.
QString PaperDescription(const QString& code);

// "RR", "SR", "EL" to the panel's outline; nothing for any other code.
std::optional<TLabelShapeType> ShapeFromCode(const QString& code);

// Top-left corner, in inches from the page's top-left corner, of the label in
// row r and column c (from 0); the gaps apply to the right and lower halves.
QPointF LabelPosition(const TLabelLayout& layout, int row, int column);
