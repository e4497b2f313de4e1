/*
 * Writes and reads the layout's fields as one flat run of stream values, in the same order in both
 * functions. A change to the order or count in one must be made in the other, or every later field
 * is read as the wrong one.
 */
#include "document/LayoutIO.h"

#include "document/Filer.h"

void WriteLayoutValues(TWriter& w, const TLabelLayout& l) {
  w.WriteString(l.LayoutName);
  w.WriteFloat(l.LabelHeight);
  w.WriteFloat(l.LabelWidth);
  w.WriteInteger(l.Across);
  w.WriteInteger(l.Down);
  w.WriteFloat(l.TopMargin);
  w.WriteFloat(l.LeftMargin);
  w.WriteFloat(l.HorizontalPitch);
  w.WriteFloat(l.VerticalPitch);
  w.WriteFloat(l.PageWidth);
  w.WriteFloat(l.PageHeight);
  w.WriteFloat(l.HorizontalGap);
  w.WriteFloat(l.VerticalGap);
  w.WriteString(l.PrinterType);
  w.WriteString(l.PaperSize);
  w.WriteString(l.LabelShape);
  w.WriteString(l.Description);
  w.WriteString(l.ArtName);
}

TLabelLayout ReadLayoutValues(TReader& r) {
  TLabelLayout l;
  l.LayoutName = r.ReadString();
  l.LabelHeight = r.ReadFloat();
  l.LabelWidth = r.ReadFloat();
  l.Across = r.ReadInteger();
  l.Down = r.ReadInteger();
  l.TopMargin = r.ReadFloat();
  l.LeftMargin = r.ReadFloat();
  l.HorizontalPitch = r.ReadFloat();
  l.VerticalPitch = r.ReadFloat();
  l.PageWidth = r.ReadFloat();
  l.PageHeight = r.ReadFloat();
  l.HorizontalGap = r.ReadFloat();
  l.VerticalGap = r.ReadFloat();
  l.PrinterType = r.ReadString();
  l.PaperSize = r.ReadString();
  l.LabelShape = r.ReadString();
  l.Description = r.ReadString();
  l.ArtName = r.ReadString();
  // Cut here so that a file holding longer texts still gives a record within the field widths.
  l.CutStrings();
  return l;
}
