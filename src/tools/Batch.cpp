// tagora-batch: label files from the command line, without a display.
//
//   tagora-batch --dump FILE.qx          the objects and the layout as text
//   tagora-batch --resave IN.qx OUT.qx   read as the program opens, write as it saves
//   tagora-batch FILE.qx -o OUT.pdf [--sheets N] [--positions 1,2,5-9] [--no-nudges]
//   tagora-batch FILE.qx --printer NAME [...]   prints FILE as the print dialog does
//   tagora-batch --thumbnail IN.qx OUT.png --size N   the design as a picture
//   tagora-batch FILE.qx -o OUT.pdf --merge ROWS.csv|- [--rows 20-80] [...]   one label per row
//   tagora-batch --help
//
// Each command is one entry of the command table, each print option one row
// of the print option table; a new one adds an entry or a row.

#include "document/Filer.h"
#include "document/LabelDump.h"
#include "document/LabelObjectFiler.h"
#include "objects/Gqxpanel32.h"
#include "platform/Rounding.h"
#include "platform/Screen.h"
#include "print/BatchPrint.h"
#include "print/LabelExport.h"
#include "print/LabelImage.h"
#include "print/MergeData.h"
#include "print/SheetJob.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One stream on standard output for the whole run, made on first use; it buffers, so Dump flushes
// it before an error goes to Err.
QTextStream& Out() {
  static QTextStream s(stdout);
  return s;
}
// The matching stream on standard error; the progress callbacks flush it so that each sheet line
// shows at once.
QTextStream& Err() {
  static QTextStream s(stderr);
  return s;
}

// Exit statuses.
constexpr int ExitOk = 0;
// A file that cannot be read or written, or a print or export job that reports an error.
constexpr int ExitFailed = 1;
// Wrong, missing or unknown arguments; main and Print print the reason first.
constexpr int ExitUsage = 2;

// A design panel holding what a file read, as the program's window holds it.
struct TDesign {
  // Declared before Panel, so Owner exists when Panel's initializer makes the panel with Owner as
  // its parent.
  QWidget Owner;
  TGTagoraPanel32* Panel = new TGTagoraPanel32(&Owner);
  TWindowLayout Layout;    // as the main window holds it
  TLabelLayout FileLayout; // as the file holds it
  // Counted after every read, also a failed one, so Dump can print the records of a partly read
  // file.
  int ObjectsRead = 0;
  QString Error; // the reader's message; empty when the whole file read

  // Reads the file as opening it in the program does; false on failure.
  bool Read(const QString& fileName) {
    // The window layout starts from the defaults, and the record handed to the reader is filled
    // from the file.
    Layout.Assign(DefaultLabelLayout());
    TLabelLayout record = Layout.Record();
    // A reader that returns false and one that throws EQXError both end with a message in Error.
    try {
      if (!TGLabelObjectFiler().ReadLabelFile(&Owner, Panel, record, fileName))
        Error = QStringLiteral("Cannot open file %1").arg(fileName);
    } catch (const EQXError& e) {
      Error = e.Text();
    }
    // Taken before Error is checked: after a damaged file this counts the objects read before the
    // failure.
    ObjectsRead = int(TGLabelObjectFiler::LabelObjects(Panel).size());
    // On failure FileLayout stays as constructed and Layout keeps the defaults, so a caller never
    // sees a half-read layout.
    if (!Error.isEmpty()) return false;
    FileLayout = record;
    Layout.Assign(record);
    // The panel takes the label's size at zoom 1 and adopts the objects.
    const int ppi = ScreenPixelsPerInch();
    Panel->resize(qMax(1, RoundHalfEven(ppi * double(Layout.LabelWidth))),
                  qMax(1, RoundHalfEven(ppi * double(Layout.LabelHeight))));
    // ShapeFromCode gives no value for a code it does not know, and then the panel keeps its
    // shape.
    if (const auto shape = ShapeFromCode(Layout.LabelShape)) Panel->SetShape(*shape);
    Panel->HookAllObjects();
    return true;
  }
};

// Prints every layout field as "name = value". Text is put in single quotes with each quote
// doubled: It's becomes 'It''s'. Numbers use the shortest form that reads back to the same double,
// so 4 prints as 4 and 2.625 as 2.625.
void PrintLayout(const TLabelLayout& l) {
  QTextStream& o = Out();
  const auto text = [&](const char* name, const QString& value) {
    o << "  " << name << " = '" << QString(value).replace('\'', QStringLiteral("''")) << "'\n";
  };
  const auto number = [&](const char* name, double value) {
    o << "  " << name << " = " << QString::number(value, 'g', QLocale::FloatingPointShortest)
      << '\n';
  };
  o << "layout\n";
  text("LayoutName", l.LayoutName);
  number("LabelHeight", l.LabelHeight);
  number("LabelWidth", l.LabelWidth);
  number("Across", l.Across);
  number("Down", l.Down);
  number("TopMargin", l.TopMargin);
  number("LeftMargin", l.LeftMargin);
  number("HorizontalPitch", l.HorizontalPitch);
  number("VerticalPitch", l.VerticalPitch);
  number("PageWidth", l.PageWidth);
  number("PageHeight", l.PageHeight);
  number("HorizontalGap", l.HorizontalGap);
  number("VerticalGap", l.VerticalGap);
  text("PrinterType", l.PrinterType);
  text("PaperSize", l.PaperSize);
  text("LabelShape", l.LabelShape);
  text("Description", l.Description);
  text("ArtName", l.ArtName);
}

// Reads the file with TDesign as the program does. It then opens the file again and walks only the
// ObjectsRead records with TReader: the list start, then one signature and DumpObjectRecord per
// object. An error while dumping goes to stderr and does not change the exit status, which follows
// design.Read alone. The layout is printed only when the whole file read.
int Dump(const QStringList& args) {
  const QString& fileName = args[0];
  TDesign design;
  const bool ok = design.Read(fileName);
  // The records the program read, printed as the file holds them.
  QFile file(fileName);
  // Nothing is dumped when no object was read or the file cannot be opened a second time.
  if (design.ObjectsRead > 0 && file.open(QIODevice::ReadOnly)) {
    try {
      TReader reader(&file);
      reader.ReadListBegin();
      for (int i = 0; i < design.ObjectsRead; ++i) {
        reader.ReadSignature();
        Out() << "object " << i + 1 << ": " << DumpObjectRecord(reader, 0);
      }
    } catch (const EQXError& e) {
      Err() << "tagora-batch: " << e.Text() << '\n';
    }
  }
  Out() << "objects: " << design.ObjectsRead << '\n';
  if (!ok) {
    // Flushed first, so on a shared terminal the objects printed so far come before the error.
    Out().flush();
    Err() << "tagora-batch: " << fileName << ": " << design.Error << '\n';
    return ExitFailed;
  }
  PrintLayout(design.FileLayout);
  return ExitOk;
}

// args[0] is read and args[1] is written; main has already checked that exactly two arguments were
// given.
int Resave(const QStringList& args) {
  TDesign design;
  if (!design.Read(args[0])) {
    Err() << "tagora-batch: " << args[0] << ": " << design.Error << '\n';
    return ExitFailed;
  }
  // As saving in the program does: zoom 1, objects outside the label dropped.
  design.Panel->DeleteObjectsOutside();
  try {
    // Layout holds the record that Read took from IN, so the layout is written back as it was
    // read.
    TGLabelObjectFiler().WriteLabelFile(design.Panel, args[1], design.Layout.Record());
  } catch (const EQXError& e) {
    Err() << "tagora-batch: " << args[1] << ": " << e.Text() << '\n';
    return ExitFailed;
  }
  return ExitOk;
}

// One option of the print command; the print command's options are the rows
// of PrintOptions.
struct TPrintOption {
  QStringList Names;   // "-o", "--output"
  QString Value;       // what it takes, as the usage names it; empty: a switch
  QString Description; // for the usage text
  // Takes the value; returns why it cannot, or nothing.
  std::function<QString(TBatchPrintOptions&, const QString& value)> Take;
};

// Built once, on the first call. Print searches the rows in this order by any of their Names, and
// Usage lists them in the same order. A row with an empty Value is a switch: Print passes an empty
// string to its Take.
const std::vector<TPrintOption>& PrintOptions() {
  static const std::vector<TPrintOption> options = {
      {{QStringLiteral("-o"), QStringLiteral("--output")},
       QStringLiteral("OUT.pdf"),
       QStringLiteral("the PDF file to print to"),
       [](TBatchPrintOptions& o, const QString& v) {
         o.Output = v;
         return QString();
       }},
      {{QStringLiteral("--printer")},
       QStringLiteral("NAME"),
       QStringLiteral("a system printer to print to instead (only then are the system's printers "
                      "listed)"),
       [](TBatchPrintOptions& o, const QString& v) {
         o.Printer = v;
         return QString();
       }},
      {{QStringLiteral("--sheets")},
       QStringLiteral("N"),
       QStringLiteral("the number of sheets, 1 to 9999 (default 1)"),
       [](TBatchPrintOptions& o, const QString& v) {
         bool ok = false;
         // Sheets is set even when the text is not a valid number; the returned error ends Print
         // before the value is used. For example, "0" and "abc" are refused and "12" is taken.
         o.Sheets = v.toInt(&ok);
         return ok && o.Sheets >= 1 && o.Sheets <= 9999
                    ? QString()
                    : QStringLiteral("--sheets takes a number from 1 to 9999");
       }},
      {{QStringLiteral("--positions")},
       QStringLiteral("1,2,5-9"),
       QStringLiteral("the positions to print, numbered row by row from 1 (default all)"),
       [](TBatchPrintOptions& o, const QString& v) {
         o.Positions = v;
         return QString();
       }},
      {{QStringLiteral("--merge")},
       QStringLiteral("ROWS.csv"),
       QStringLiteral("mail merge: one label per row of a CSV file (\"-\": standard input), "
                      "${Column} fields filled from the row; the rows set the number of sheets"),
       [](TBatchPrintOptions& o, const QString& v) {
         o.Merge.FileName = v;
         return QString();
       }},
      {{QStringLiteral("--separator")},
       QStringLiteral(",|;|tab"),
       QStringLiteral("the separator of the merge file (default: found from the file)"),
       [](TBatchPrintOptions& o, const QString& v) {
         // An empty result from ParseSeparator means the text named no known separator, and that
         // becomes the error.
         o.Merge.Separator = ParseSeparator(v);
         return o.Merge.Separator ? QString()
                                  : QStringLiteral("--separator takes \",\", \";\" or tab");
       }},
      {{QStringLiteral("--rows")},
       QStringLiteral("20-80"),
       QStringLiteral("the rows of the merge file to print, numbered from 1 after the names"),
       [](TBatchPrintOptions& o, const QString& v) {
         QString error;
         // ParseRowRange reports a bad range through error; an empty error means FirstRow and
         // LastRow were taken.
         ParseRowRange(v, o.Merge.FirstRow, o.Merge.LastRow, &error);
         return error;
       }},
      {{QStringLiteral("--copies-column")},
       QStringLiteral("NAME"),
       QStringLiteral("the merge file's column giving each row's number of labels (0 to 9999)"),
       [](TBatchPrintOptions& o, const QString& v) {
         o.Merge.CopiesColumn = v;
         return QString();
       }},
      {{QStringLiteral("--no-names")},
       QString(),
       QStringLiteral("the merge file's first row is data; its columns are \"Column 1\", ..."),
       [](TBatchPrintOptions& o, const QString&) {
         o.Merge.FirstRowNames = false;
         return QString();
       }},
      {{QStringLiteral("--keep-empty-lines")},
       QString(),
       QStringLiteral("keep multi-line lines whose merge fields are all empty"),
       [](TBatchPrintOptions& o, const QString&) {
         o.Merge.DropEmptyLines = false;
         return QString();
       }},
      {{QStringLiteral("--no-nudges")},
       QString(),
       QStringLiteral("leave out the printer fine-tuning nudges of the preferences"),
       [](TBatchPrintOptions& o, const QString&) {
         o.Nudges = false;
         return QString();
       }},
      {{QStringLiteral("--calibration")},
       QStringLiteral("NAME"),
       QStringLiteral("use the calibration remembered for printer NAME (for PDF output; a "
                      "printer uses its own)"),
       [](TBatchPrintOptions& o, const QString& v) {
         o.Calibration = v;
         return QString();
       }},
      {{QStringLiteral("--export")},
       QStringLiteral("LABEL.png|LABEL.svg"),
       QStringLiteral("write the label as a picture instead of printing: PNG (see --dpi, "
                      "--transparent) or SVG with text and shapes as vectors"),
       [](TBatchPrintOptions& o, const QString& v) {
         o.Export = v;
         // The format comes from the file name. Export is stored first, but a refused name ends
         // Print before Export is used.
         return ExportFormatOf(v) ? QString()
                                  : QStringLiteral("--export writes a .png or .svg file");
       }},
      {{QStringLiteral("--dpi")},
       QStringLiteral("N"),
       QStringLiteral("pixels per inch of an exported PNG, %1 to %2 (default 300)")
           .arg(TExportOptions::MinDpi)
           .arg(TExportOptions::MaxDpi),
       [](TBatchPrintOptions& o, const QString& v) {
         bool ok = false;
         // Same pattern as --sheets, with the range taken from TExportOptions so that the message
         // and the check agree.
         o.ExportDpi = v.toInt(&ok);
         return ok && o.ExportDpi >= TExportOptions::MinDpi && o.ExportDpi <= TExportOptions::MaxDpi
                    ? QString()
                    : QStringLiteral("--dpi takes a number from %1 to %2")
                          .arg(TExportOptions::MinDpi)
                          .arg(TExportOptions::MaxDpi);
       }},
      {{QStringLiteral("--transparent")},
       QString(),
       QStringLiteral("an exported PNG has no white background"),
       [](TBatchPrintOptions& o, const QString&) {
         o.ExportTransparent = true;
         return QString();
       }},
      {{QStringLiteral("--name-column")},
       QStringLiteral("COLUMN"),
       QStringLiteral("with --export and --merge: name each row's file by this column (default "
                      "the row number): label.png gives label-<name>.png"),
       [](TBatchPrintOptions& o, const QString& v) {
         o.ExportNameColumn = v;
         return QString();
       }},
      {{QStringLiteral("--test-sheet")},
       QString(),
       QStringLiteral("print the alignment test sheet of the design's layout instead: every "
                      "label's outline, centre cross and number, rulers in 1/32 inch"),
       [](TBatchPrintOptions& o, const QString&) {
         o.TestSheet = true;
         return QString();
       }},
  };
  return options;
}

// FILE.qx -o OUT.pdf | --printer NAME [options]: one sheet job straight onto
// the PDF printer or a system printer; no window or dialog is made.
int Print(QStringList args) {
  // main sends every command line whose first argument does not start with '-' here, so the first
  // argument is the design file.
  const QString fileName = args.takeFirst();
  TBatchPrintOptions options;
  // Options are taken in order. A row with a Value takes the next argument: "--sheets 5
  // --no-nudges" gives --sheets the value "5", and --no-nudges takes nothing.
  while (!args.isEmpty()) {
    const QString name = args.takeFirst();
    const auto row = std::find_if(PrintOptions().begin(), PrintOptions().end(),
                                  [&](const TPrintOption& o) { return o.Names.contains(name); });
    if (row == PrintOptions().end()) {
      Err() << "tagora-batch: unknown option " << name << "\n";
      return ExitUsage;
    }
    QString value;
    // The next argument is taken whatever it looks like, so "--merge -" passes "-" for standard
    // input.
    if (!row->Value.isEmpty()) {
      if (args.isEmpty()) {
        Err() << "tagora-batch: " << name << " needs a value\n";
        return ExitUsage;
      }
      value = args.takeFirst();
    }
    const QString error = row->Take(options, value);
    if (!error.isEmpty()) {
      Err() << "tagora-batch: " << error << "\n";
      return ExitUsage;
    }
  }
  const bool exporting = !options.Export.isEmpty();
  // Exactly one destination is allowed. With --export, neither -o nor --printer may be given;
  // without it, exactly one of the two must be. Both, or none, is a usage error.
  if (exporting ? !options.Output.isEmpty() || !options.Printer.isEmpty()
                : options.Output.isEmpty() == options.Printer.isEmpty()) {
    Err() << "tagora-batch: give either -o OUT.pdf, --printer NAME or --export FILE\n";
    return ExitUsage;
  }

  // The nudges from the preferences are loaded before the design is read, unless --no-nudges was
  // given.
  if (options.Nudges) LoadNudges();
  TDesign design;
  if (!design.Read(fileName)) {
    Err() << "tagora-batch: " << fileName << ": " << design.Error << '\n';
    return ExitFailed;
  }
  // Long jobs show progress.
  if (options.Sheets >= 100) {
    const int step = options.Sheets >= 1000 ? 100 : 10;
    options.OnSheet = [step](int sheet, int sheets) {
      if (sheet % step == 0 || sheet == sheets) {
        Err() << "tagora-batch: sheet " << sheet << " of " << sheets << '\n';
        Err().flush();
      }
    };
  }
  // With a merge file the number of sheets comes from the rows, so this callback picks its step
  // from the total it is given, as the one above does. It replaces that one.
  if (!options.Merge.FileName.isEmpty()) {
    // The rows set the number of sheets: progress for long jobs.
    options.OnSheet = [](int sheet, int sheets) {
      const int step = sheets >= 1000 ? 100 : 10;
      if (sheets >= 100 && (sheet % step == 0 || sheet == sheets)) {
        Err() << "tagora-batch: sheet " << sheet << " of " << sheets << '\n';
        Err().flush();
      }
    };
    options.OnWarning = [](const QString& warning) {
      Err() << "tagora-batch: " << warning << '\n';
    };
  }
  design.Panel->SetPrinting(true);
  TPanelDesign labels(*design.Panel);
  TExportOptions look;
  look.Dpi = options.ExportDpi;
  look.Transparent = options.ExportTransparent;
  QString error;
  // With --merge, an export writes one file per row. ExportMergedLabels runs only when
  // PrepareMerge succeeded, and count and sheets are not used further here.
  if (exporting && !options.Merge.FileName.isEmpty()) {
    // One file per row.
    TMergeData rows(options.Merge);
    qint64 count = 0, sheets = 0;
    error = PrepareMerge(rows, labels, 1, count, sheets);
    int written = 0;
    if (error.isEmpty())
      error = ExportMergedLabels(labels, design.Layout, options.Export, rows,
                                 options.ExportNameColumn, look, written);
    if (error.isEmpty()) Err() << "tagora-batch: " << written << " files written\n";
  } else {
    // Otherwise one picture of the label is written, or the whole sheet job is printed to the PDF
    // file or the printer.
    error = exporting ? ExportLabel(labels, design.Layout, options.Export, look)
                      : BatchPrint(labels, design.Layout, options);
  }
  design.Panel->SetPrinting(false);
  if (!error.isEmpty()) {
    // The program's line breaks ("\r") as a terminal shows them.
    Err() << "tagora-batch: " << QString(error).replace(QLatin1Char('\r'), QLatin1Char('\n'))
          << '\n';
    return ExitFailed;
  }
  return ExitOk;
}

// IN.qx OUT.png --size N: the label design as a PNG picture whose longer side
// is N pixels, for file managers' thumbnails.
int Thumbnail(const QStringList& args) {
  bool ok = false;
  const int size = args[3].toInt(&ok);
  if (args[2] != QLatin1String("--size") || !ok || size < 1 || size > 4096) {
    Err() << "tagora-batch: --thumbnail takes IN.qx OUT.png --size N (N from 1 to 4096)\n";
    return ExitUsage;
  }
  TDesign design;
  if (!design.Read(args[0])) {
    Err() << "tagora-batch: " << args[0] << ": " << design.Error << '\n';
    return ExitFailed;
  }
  // The label is drawn in printing mode, as Print draws it, and the mode is switched off before
  // any return.
  design.Panel->SetPrinting(true);
  TPanelDesign labels(*design.Panel);
  const QImage image = RenderLabelImage(labels, design.Layout, size);
  design.Panel->SetPrinting(false);
  // An image that could not be drawn (null) and a failed save both give the same message and exit
  // status 1.
  if (image.isNull() || !image.save(args[1], "PNG")) {
    Err() << "tagora-batch: " << args[1] << ": cannot write the picture\n";
    return ExitFailed;
  }
  return ExitOk;
}

// One command of main. Option is matched exactly. The number of names in Arguments is the exact
// number of arguments main requires, and the names are shown in the usage text. Run gets the
// arguments without the option.
struct TCommand {
  QString Option;
  QStringList Arguments; // names shown in the usage text
  QString Description;
  std::function<int(const QStringList&)> Run;
};

// Built once, on the first call; the order of the entries is the order of the usage text.
const std::vector<TCommand>& Commands() {
  static const std::vector<TCommand> commands = {
      {QStringLiteral("--dump"),
       {QStringLiteral("FILE.qx")},
       QStringLiteral("print the objects (class, name, stored properties in file order) and the "
                      "layout; a file that does not read prints what was read, then the error"),
       Dump},
      {QStringLiteral("--resave"),
       {QStringLiteral("IN.qx"), QStringLiteral("OUT.qx")},
       QStringLiteral("read IN as the program opens it and write OUT as the program saves it "
                      "(objects outside the label are dropped); nothing is written when IN does "
                      "not read"),
       Resave},
      {QStringLiteral("--thumbnail"),
       {QStringLiteral("IN.qx"), QStringLiteral("OUT.png"), QStringLiteral("--size"),
        QStringLiteral("N")},
       QStringLiteral("draw the label design as a PNG picture whose longer side is N pixels "
                      "(the file managers' thumbnailer)"),
       Thumbnail},
  };
  return commands;
}

// Writes to Out for --help and to Err when the arguments are wrong.
void Usage(QTextStream& s) {
  s << "Usage: tagora-batch COMMAND ARGUMENTS\n\nLabel files (.qx) without a display.\n\n";
  for (const TCommand& c : Commands())
    s << "  " << c.Option << ' ' << c.Arguments.join(QLatin1Char(' ')) << "\n      "
      << c.Description << "\n";
  s << "  FILE.qx -o OUT.pdf [OPTIONS]\n  FILE.qx --printer NAME [OPTIONS]\n"
       "  FILE.qx --export LABEL.png|LABEL.svg [OPTIONS]\n"
       "      print the design as the print dialog does, to a PDF file or a printer, or\n"
       "      export the label as a picture:\n";
  for (const TPrintOption& o : PrintOptions()) {
    s << "      " << o.Names.join(QStringLiteral(", "));
    if (!o.Value.isEmpty()) s << ' ' << o.Value;
    s << "\n          " << o.Description << '\n';
  }
  s << "  --help\n      show this text\n\n"
       "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments.\n";
}

} // namespace

// Sets the offscreen platform unless the caller chose one, so the widget-based panels can be made
// without a display.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) {
    Usage(Err());
    return ExitUsage;
  }
  // For example, "FILE.qx -o OUT.pdf" starts with a file name and is handed whole to Print.
  if (!args.first().startsWith(QLatin1Char('-'))) return Print(args);
  const QString option = args.takeFirst();
  if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
    Usage(Out());
    return ExitOk;
  }
  // A command needs exactly as many arguments as it names; "--resave IN.qx" alone is a usage error
  // that lists IN.qx OUT.qx.
  for (const TCommand& c : Commands()) {
    if (c.Option != option) continue;
    if (args.size() != c.Arguments.size()) {
      Err() << "tagora-batch: " << option << " takes " << c.Arguments.join(QLatin1Char(' '))
            << "\n";
      return ExitUsage;
    }
    return c.Run(args);
  }
  // An option that is neither --help, -h nor a command gets the message and the usage text on
  // stderr.
  Err() << "tagora-batch: unknown command " << option << "\n\n";
  Usage(Err());
  return ExitUsage;
}
