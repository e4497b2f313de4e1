// Printing through a real CUPS queue: the test starts its own cupsd in a
// temporary folder (a socket there and one loopback port), adds a PDF queue
// writing into a file, prints through TReportPrinter and reads the result.

#include "PrinterData.h"
#include "common/TestSeams.h"
#include "document/Catalogue.h"
#include "platform/PrinterCalibration.h"
#include "platform/Printers.h"
#include "platform/ProgramSettings.h"
#include "print/SheetJob.h"
#include "report/PdfTools.h"
#include "report/ReportPrinter.h"
#include "report/ReportTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

const QString PdfPpd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

QString FindTool(const QString& name) {
  return QStandardPaths::findExecutable(name,
                                        {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                         QStringLiteral("/sbin"), QStringLiteral("/bin")});
}

bool WriteFile(const QString& path, const QString& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

class TPrivateCups {
public:
  static bool Available() {
    return !FindTool(QStringLiteral("cupsd")).isEmpty() &&
           !FindTool(QStringLiteral("lpadmin")).isEmpty() &&
           !FindTool(QStringLiteral("lp")).isEmpty() && QFile::exists(PdfPpd);
  }

  ~TPrivateCups() { Stop(); }

  // Starts the daemon and adds the default queue "testpdf"; false with a
  // reason when something fails.
  bool Start(QString& why) {
    const QString root = Dir.path();
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    for (const char* sub : {"spool", "cache", "state", "tmp", "logs", "out"})
      QDir(root).mkpath(QString::fromLatin1(sub));
    // The filters run as the daemon's unprivileged user; they write the output.
    QFile::setPermissions(root + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
    // Their temporary files too (Ghostscript-based driver chains write there).
    QFile::setPermissions(root + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
    Output = root + QStringLiteral("/out/out.pdf");
    Socket = root + QStringLiteral("/cups.sock");

    QTcpServer probe; // a free loopback port
    if (!probe.listen(QHostAddress::LocalHost, 0)) return (why = "no loopback port", false);
    const quint16 port = probe.serverPort();
    probe.close();

    const QString conf = QStringLiteral("Listen %1\nListen 127.0.0.1:%2\nLogLevel debug\n"
                                        "WebInterface No\nBrowsing No\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n<Location /admin>\n  Order allow,deny\n"
                                        "  Allow all\n</Location>\n<Policy default>\n"
                                        "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n")
                             .arg(Socket)
                             .arg(port);
    const QString files =
        QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                       "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/logs/error_log\n"
                       "AccessLog %1/logs/access_log\nPageLog %1/logs/page_log\n")
            .arg(root);
    if (!WriteFile(root + "/cupsd.conf", conf) || !WriteFile(root + "/cups-files.conf", files))
      return (why = "cannot write the configuration", false);

    qputenv("CUPS_SERVER", Socket.toLocal8Bit());
    Daemon.setProcessChannelMode(QProcess::MergedChannels);
    Daemon.start(FindTool(QStringLiteral("cupsd")),
                 {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    if (!Daemon.waitForStarted(5000)) return (why = "cupsd did not start", false);
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(Socket) && timer.elapsed() < 10000)
      QThread::msleep(50);
    if (!QFile::exists(Socket))
      return (why = "cupsd did not listen: " + QString::fromLocal8Bit(Daemon.readAll()), false);
    if (!Tool("lpadmin", {"-p", "testpdf", "-E", "-v", "file:" + Output, "-m",
                          "lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd"}) ||
        !Tool("lpadmin", {"-d", "testpdf"}))
      return (why = "lpadmin failed: " + LastError, false);
    return true;
  }

  void Stop() {
    if (Daemon.state() != QProcess::NotRunning) {
      Daemon.terminate();
      if (!Daemon.waitForFinished(5000)) {
        Daemon.kill();
        Daemon.waitForFinished(2000);
      }
    }
    qunsetenv("CUPS_SERVER");
  }

  bool Tool(const char* name, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(FindTool(QString::fromLatin1(name)), args);
    const bool ok =
        p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    LastError = QString::fromLocal8Bit(p.readAll());
    return ok;
  }

  // Adds a queue printing into out/<name>.pdf through the PDF driver whose
  // Letter imageable area is replaced by `area` (left bottom right top, points).
  // `options` are extra lpadmin arguments (queue defaults).
  bool AddPdfQueue(const QString& name, const QString& area, const QStringList& options = {}) {
    QFile in(PdfPpd);
    if (!in.open(QIODevice::ReadOnly)) return (LastError = "no PPD", false);
    QString ppd = QString::fromLatin1(in.readAll());
    static const QRegularExpression letter(
        QStringLiteral("\\*ImageableArea Letter/Letter: \"[^\"]*\""));
    if (!area.isEmpty())
      ppd.replace(letter, QStringLiteral("*ImageableArea Letter/Letter: \"%1\"").arg(area));
    const QString ppdFile = Dir.path() + QStringLiteral("/%1.ppd").arg(name);
    if (!WriteFile(ppdFile, ppd)) return (LastError = "cannot write the PPD", false);
    return Tool("lpadmin",
                QStringList{"-p", name, "-E", "-v", "file:" + Dir.path() + "/out/" + name + ".pdf",
                            "-P", ppdFile} +
                    options);
  }

  // Waits until the queue has no job left.
  bool WaitIdle(int ms = 30000, const QString& queue = QStringLiteral("testpdf")) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
      QProcess p;
      p.start(FindTool(QStringLiteral("lpstat")), {"-o", queue});
      p.waitForFinished(10000);
      if (p.readAllStandardOutput().trimmed().isEmpty()) return true;
      QThread::msleep(100);
    }
    return false;
  }

  QTemporaryDir Dir;
  QProcess Daemon;
  QString Socket, Output, LastError;
};

// One daemon for the whole test program, also when the tests are repeated:
// the CUPS client library keeps the first server it reached for the rest of
// the process. It stops when the program's tests have ended.
class CupsPrinting : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (Started) return;
    Started = true;
    if (!TPrivateCups::Available()) {
      Why = "cupsd, lpadmin or the PDF driver missing";
      return;
    }
    Shared = new TPrivateCups;
    ::testing::UnitTest::GetInstance()->listeners().Append(new TStopAtEnd);
    QString why;
    if (!Shared->Start(why)) {
      Why = why.toStdString();
      delete Shared;
      Shared = nullptr;
    }
  }
  void SetUp() override {
    if (!Shared) {
      if (!TPrivateCups::Available() || geteuid() != 0) GTEST_SKIP() << Why;
      FAIL() << Why;
    }
    QFile::remove(Cups().Output);
  }
  static TPrivateCups& Cups() { return *Shared; }

  TScriptedDialogs Dialogs;
  static inline bool Started = false;
  static inline TPrivateCups* Shared = nullptr;
  static inline std::string Why;

private:
  struct TStopAtEnd : ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
      delete Shared;
      Shared = nullptr;
    }
  };
};

} // namespace

TEST_F(CupsPrinting, PageLandsOnTheQueueWithItsPaperAndOrientation) {
  TReportPrinter printer;
  ASSERT_TRUE(printer.Printers().contains(QStringLiteral("testpdf")))
      << printer.Printers().join(',').toStdString();
  ASSERT_EQ(printer.PrinterName(), QStringLiteral("testpdf")); // the default queue is current

  struct TCase {
    int Paper;
    QPageLayout::Orientation Orientation;
    QSizeF Points; // as the sheet comes out of the printer
  } cases[] = {{1, QPageLayout::Portrait, {612, 792}}, {9, QPageLayout::Landscape, {595, 842}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Paper);
    QFile::remove(Cups().Output);
    printer.SetPaperSize(c.Paper);
    printer.SetOrientation(c.Orientation);
    printer.Title = QStringLiteral("Tagora test");
    printer.OnPrint = [](TBaseReport& r) {
      r.SetPen(Qt::black, Qt::SolidLine, -1);
      r.SetBrush(Qt::white, Qt::NoBrush);
      r.Rectangle(0.5, 0.5, 3, 1.5);
      r.SetFont(QStringLiteral("Liberation Sans"), 12);
      r.SetFontColor(Qt::black);
      r.SetBkMode(TBkMode::bkTransparent);
      r.PrintXY(1.0, 2.0, QStringLiteral("Bravo"));
    };
    printer.Run();
    EXPECT_FALSE(printer.Aborted());
    EXPECT_FALSE(printer.JobId().isEmpty());
    EXPECT_GT(printer.XDpi(), 0);
    ASSERT_TRUE(Cups().WaitIdle());
    ASSERT_TRUE(QFile::exists(Cups().Output));

    int rotation = 0;
    QSizeF size = PdfPageSize(Cups().Output, &rotation);
    if (rotation % 180) size.transpose();
    EXPECT_NEAR(size.width(), c.Points.width(), 1);
    EXPECT_NEAR(size.height(), c.Points.height(), 1);

    const auto words = PdfWords(Cups().Output);
    ASSERT_EQ(words.size(), 1u);
    const TPdfWord& w = words.front();
    EXPECT_EQ(w.Text, QStringLiteral("Bravo"));
    if (c.Orientation == QPageLayout::Portrait) {
      EXPECT_NEAR(w.XMin, 72, 1.5);
      EXPECT_NEAR(w.YMax - 144, 12 * 0.212, 1.0); // baseline at 2 in
    } else {
      // A landscape page comes out turned a quarter counter-clockwise on the
      // portrait sheet: its left edge runs along the sheet's bottom.
      EXPECT_NEAR(w.YMax, 842 - 72, 1.5);
      EXPECT_NEAR(w.XMax - 144, 12 * 0.212, 1.0);
    }
  }
}

TEST_F(CupsPrinting, AbortingASpooledJobDiscardsIt) {
  TReportPrinter printer;
  ASSERT_EQ(printer.PrinterName(), QStringLiteral("testpdf"));
  ASSERT_TRUE(Cups().Tool("cupsdisable", {"testpdf"})) << Cups().LastError.toStdString();
  printer.OnPrint = [](TBaseReport& r) { r.PrintXY(1, 1, QStringLiteral("Never")); };
  printer.Run();
  ASSERT_FALSE(printer.JobId().isEmpty());
  printer.AbortJob();
  EXPECT_TRUE(printer.Aborted());
  EXPECT_TRUE(Cups().WaitIdle(5000)); // the job is gone from the queue
  ASSERT_TRUE(Cups().Tool("cupsenable", {"testpdf"}));
  QThread::msleep(1000);
  EXPECT_FALSE(QFile::exists(Cups().Output));

  // A job aborted while it is drawn never reaches the queue.
  printer.OnPrint = [](TBaseReport& r) { r.Abort(); };
  printer.Run();
  EXPECT_TRUE(printer.JobId().isEmpty());
}

// Queues whose printers have other unprintable margins, or that scale pages to
// fit by default, print the sheet unscaled: words land where the PDF printer
// puts them, also one drawn inside the unprintable margin.
TEST_F(CupsPrinting, NoQueueSettingMovesOrScalesTheSheet) {
  const auto draw = [](TBaseReport& r) {
    r.SetFont(QStringLiteral("Liberation Sans"), 12);
    r.SetFontColor(Qt::black);
    r.SetBkMode(TBkMode::bkTransparent);
    r.PrintXY(0.1, 0.25, QStringLiteral("Margin"));  // inside every unprintable margin
    r.PrintXY(7.2, 10.85, QStringLiteral("Corner")); // near the opposite corner
  };
  // Where the PDF printer puts the words.
  QTemporaryDir dir;
  TReportPrinter pdf(TPrinterSet::PdfOnly);
  pdf.PdfFileName = dir.filePath(QStringLiteral("reference.pdf"));
  pdf.SetPaperSize(1);
  pdf.OnPrint = draw;
  pdf.Run();
  const auto reference = PdfWords(pdf.PdfFileName);
  ASSERT_EQ(reference.size(), 2u);

  struct TQueue {
    const char* Name;
    const char* Area;
    QStringList Options;
  } queues[] = {{"margins_18_36", "18 36 594 756", {}},
                {"margins_36_18", "36 18 590 740", {}},
                {"margins_11_62", "11.62 11.62 600.38 780.38", {}},
                {"fit_to_page", "18 36 594 756", {"-o", "fit-to-page-default=true"}},
                {"scale_to_fit", "18 36 594 756", {"-o", "print-scaling-default=fit"}}};
  for (const TQueue& q : queues) {
    SCOPED_TRACE(q.Name);
    const QString name = QString::fromLatin1(q.Name);
    ASSERT_TRUE(Cups().AddPdfQueue(name, QString::fromLatin1(q.Area), q.Options))
        << Cups().LastError.toStdString();
    TReportPrinter printer;
    const int index = static_cast<int>(printer.Printers().indexOf(name));
    ASSERT_GE(index, 0);
    printer.SetPrinterIndex(index);
    printer.SetPaperSize(1);
    printer.OnPrint = draw;
    printer.Run();
    ASSERT_FALSE(printer.JobId().isEmpty());
    ASSERT_TRUE(Cups().WaitIdle(30000, name));
    const QString out = Cups().Dir.path() + QStringLiteral("/out/") + name + QStringLiteral(".pdf");
    const QSizeF size = PdfPageSize(out);
    EXPECT_NEAR(size.width(), 612, 0.5);
    EXPECT_NEAR(size.height(), 792, 0.5);
    const auto words = PdfWords(out);
    ASSERT_EQ(words.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(words[i].Text, reference[i].Text);
      EXPECT_NEAR(words[i].XMin, reference[i].XMin, 0.72);
      EXPECT_NEAR(words[i].YMax, reference[i].YMax, 0.72);
      EXPECT_NEAR(words[i].XMax - words[i].XMin, reference[i].XMax - reference[i].XMin, 0.72);
    }
  }
}

namespace {
// The page header of a little-endian CUPS raster stream: points, dots.
struct TRasterPage {
  int PageWidth = 0, PageHeight = 0; // points
  int XDpi = 0, YDpi = 0;
  int Width = 0, Height = 0; // dots
};
std::optional<TRasterPage> FirstRasterPage(const QByteArray& raster) {
  // The sync word in the writer's byte order: "RaS3" read as a little-endian
  // word is "3SaR" in the file.
  const QByteArray sync = raster.left(4);
  if (raster.size() < 4 + 380 || !(sync == "3SaR" || sync == "2SaR")) return std::nullopt;
  const auto at = [&raster](int offset) {
    quint32 v = 0;
    memcpy(&v, raster.constData() + 4 + offset, 4);
    return int(v);
  };
  return TRasterPage{at(352), at(356), at(276), at(280), at(372), at(376)};
}
} // namespace

// A single-label layout on its own paper (a label printer's roll) prints one
// label per page of the label's size, turned as the label lies; a label
// printer's driver rasterises that page at the label's size.
TEST_F(CupsPrinting, ASingleLabelLayoutPrintsOnMediaOfTheLabelsSize) {
  TLabelLayout l;
  l.LayoutName = QStringLiteral("Address 28 x 89 mm");
  l.LabelWidth = l.HorizontalPitch = l.PageWidth = 3.5;
  l.LabelHeight = l.VerticalPitch = l.PageHeight = 1.1;
  l.Across = l.Down = 1;
  l.PaperSize = QString::fromLatin1(CustomPaperCode);
  struct TWords : TSheetDesign {
    void StartPrintRun() override {}
    void NextLabel() override {}
    void PrintLabel(TBaseReport& r, double x, double y) override {
      r.SetFont(QStringLiteral("Liberation Sans"), 12);
      r.SetBkMode(TBkMode::bkTransparent);
      r.PrintXY(x + 0.2, y + 0.5, QStringLiteral("Ada"));
      r.PrintXY(x + 2.8, y + 0.95, QStringLiteral("Lovelace"));
    }
  } design;
  TSheetJob job;
  job.Design = &design;
  job.Layout = l;
  job.Positions = {0};
  job.Sheets = 2;

  // Where the PDF printer puts the words on a page of the label's size.
  QTemporaryDir dir;
  TReportPrinter pdf(TPrinterSet::PdfOnly);
  pdf.PdfFileName = dir.filePath(QStringLiteral("reference.pdf"));
  job.Run(pdf);
  const auto reference = PdfWords(pdf.PdfFileName);
  ASSERT_EQ(reference.size(), 4u); // two words on each of two labels

  // The page is the label's media: 79.2 x 252 points, the label lying across it.
  int rotation = 0;
  QSizeF size = PdfPageSize(pdf.PdfFileName, &rotation);
  EXPECT_NEAR(qMin(size.width(), size.height()), 79.2, 0.5);
  EXPECT_NEAR(qMax(size.width(), size.height()), 252, 0.5);

  // A DYMO LabelWriter's driver makes a raster page of the label's size.
  const QString cupsfilter = FindTool(QStringLiteral("cupsfilter"));
  const QString driver = QStringLiteral("/usr/lib/cups/driver/dymo");
  if (cupsfilter.isEmpty() || !QFile::exists(driver))
    GTEST_SKIP() << "cupsfilter or the DYMO driver (printer-driver-dymo) is missing";

  // Through a LabelWriter queue, the job's custom media picks the driver's
  // label of that size (its default is the 2.3 x 4 in shipping label): the
  // filter chain rasterises a 78 x 252 point page.
  ASSERT_TRUE(Cups().Tool("lpadmin", {"-p", "labelwriter", "-E", "-v",
                                      "file:" + Cups().Dir.path() + "/out/labelwriter.bin", "-m",
                                      "dymo:0/cups/model/lw450.ppd"}))
      << Cups().LastError.toStdString();
  TReportPrinter labelPrinter;
  const int index = static_cast<int>(labelPrinter.Printers().indexOf("labelwriter"));
  ASSERT_GE(index, 0);
  labelPrinter.SetPrinterIndex(index);
  job.Sheets = 1;
  job.Run(labelPrinter);
  ASSERT_FALSE(labelPrinter.JobId().isEmpty());
  ASSERT_TRUE(Cups().WaitIdle(60000, QStringLiteral("labelwriter")));
  QFile log(Cups().Dir.path() + QStringLiteral("/logs/error_log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  static const QRegularExpression device(
      QStringLiteral("DEVICEWIDTHPOINTS=(\\d+) -dDEVICEHEIGHTPOINTS=(\\d+)"));
  QRegularExpressionMatch last;
  for (auto it = device.globalMatch(QString::fromLatin1(log.readAll())); it.hasNext();)
    last = it.next();
  ASSERT_TRUE(last.hasMatch()) << "the driver's raster step was not logged";
  EXPECT_NEAR(last.captured(1).toInt(), 79, 1);
  EXPECT_EQ(last.captured(2).toInt(), 252);
  EXPECT_GT(QFileInfo(Cups().Dir.path() + QStringLiteral("/out/labelwriter.bin")).size(), 0);
  QProcess ppd;
  ppd.start(driver, {QStringLiteral("cat"), QStringLiteral("dymo:0/cups/model/lw450.ppd")});
  ASSERT_TRUE(ppd.waitForFinished(30000));
  const QString ppdFile = dir.filePath(QStringLiteral("lw450.ppd"));
  ASSERT_TRUE(WriteFile(ppdFile, QString::fromLatin1(ppd.readAllStandardOutput())));
  QProcess filter;
  filter.start(cupsfilter, {QStringLiteral("-p"), ppdFile, QStringLiteral("-m"),
                            QStringLiteral("application/vnd.cups-raster"), QStringLiteral("-o"),
                            QStringLiteral("media=Custom.1.1x3.5in"), pdf.PdfFileName});
  ASSERT_TRUE(filter.waitForFinished(60000));
  const auto page = FirstRasterPage(filter.readAllStandardOutput());
  ASSERT_TRUE(page) << filter.readAllStandardError().toStdString();
  EXPECT_NEAR(page->PageWidth, 79, 1);
  EXPECT_NEAR(page->PageHeight, 252, 1);
  // The dots cover the label's printable area (the driver keeps a margin).
  EXPECT_LE(page->Width, 1.1 * page->XDpi + 1);
  EXPECT_GT(page->Width, 0.85 * 1.1 * page->XDpi);
  EXPECT_LE(page->Height, 3.5 * page->YDpi + 1);
  EXPECT_GT(page->Height, 0.85 * 3.5 * page->YDpi);
}

// Through the private queue, two label printers' drivers (DYMO LabelWriter
// 450, Brother QL-570) print a label of the shipped catalogue on their own
// label of that size, and their dots lie where the PDF printer puts the ink,
// within one printer dot: the label turned a quarter (each driver turns it its
// own way), moved only by the driver's unprintable margin, and unscaled.
TEST_F(CupsPrinting, LabelPrinterDriversPutTheInkWhereThePdfHasIt) {
  TCatalogue catalogue;
  ASSERT_GT(
      FillArray(QStringLiteral(TAGORA_BINARY_DIR "/") + LabelPrinterCatalogueFileName(), catalogue),
      0);
  struct TBlocks : TSheetDesign { // two blocks, neither symmetric to the other
    void StartPrintRun() override {}
    void NextLabel() override {}
    void PrintLabel(TBaseReport& r, double x, double y) override {
      r.SetPen(Qt::black, Qt::SolidLine, 0);
      r.SetBrush(Qt::black, Qt::SolidPattern);
      r.Rectangle(x + 0.3, y + 0.2, x + 0.8, y + 0.5);
      r.Rectangle(x + 2.9, y + 0.7, x + 3.2, y + 0.9);
    }
  } design;
  const int dpi = 300; // both printers'

  struct TDriver {
    const char* Layout;
    const char* Queue;
    const char* Model;
    TPrinterDots (*Read)(const QByteArray&);
    int Turn;      // degrees clockwise, the label's left end leading or trailing
    QPoint Margin; // where the label's corner lies among the printer's dots
  } drivers[] = {
      // The 30252 label's printable area starts 4.32 pt from its side and
      // 16.56 pt from its leading end.
      {"DYMO 30252 Address", "dymo_lw450", "dymo:0/cups/model/lw450.ppd", DymoDots, 90, {18, 69}},
      // The driver places the 29 mm tape's page 379 dots into the 720-dot head
      // and keeps 8.4 pt at each end.
      {"Brother DK-1201 Address",
       "brother_ql570",
       "ptouch:0/ppd/ptouch-driver/Brother-QL-570-ptouch-ql.ppd",
       BrotherQlDots,
       -90,
       {-379, 35}},
  };
  for (const TDriver& d : drivers) {
    SCOPED_TRACE(d.Queue);
    const auto layout = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& l) {
      return l.LayoutName == QLatin1String(d.Layout);
    });
    ASSERT_NE(layout, catalogue.end()) << d.Layout;
    TSheetJob job;
    job.Design = &design;
    job.Layout = *layout;
    job.Positions = {0};

    // The PDF printer's ink, turned as the label runs through the printer.
    QTemporaryDir dir;
    TReportPrinter pdf(TPrinterSet::PdfOnly);
    pdf.PdfFileName = dir.filePath(QStringLiteral("reference.pdf"));
    job.Run(pdf);
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
             QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf.PdfFileName,
             dir.filePath(QStringLiteral("reference"))});
    const QImage page = QImage(dir.filePath(QStringLiteral("reference.png")))
                            .transformed(QTransform().rotate(d.Turn));
    ASSERT_FALSE(page.isNull());
    std::vector<QPoint> ink;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) ink.emplace_back(x, y);
    const std::vector<QRect> reference = InkBlocks(ink);
    ASSERT_EQ(reference.size(), 2u);

    const QString queue = QString::fromLatin1(d.Queue);
    const QString out =
        Cups().Dir.path() + QStringLiteral("/out/") + queue + QStringLiteral(".bin");
    ASSERT_TRUE(Cups().Tool(
        "lpadmin", {"-p", queue, "-E", "-v", "file:" + out, "-m", QString::fromLatin1(d.Model)}))
        << Cups().LastError.toStdString();
    TReportPrinter printer;
    const int index = static_cast<int>(printer.Printers().indexOf(queue));
    ASSERT_GE(index, 0);
    printer.SetPrinterIndex(index);
    job.Run(printer);
    ASSERT_FALSE(printer.JobId().isEmpty());
    ASSERT_TRUE(Cups().WaitIdle(60000, queue));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TPrinterDots dots = d.Read(file.readAll());
    ASSERT_TRUE(dots.Error.isEmpty()) << dots.Error.toStdString();
    EXPECT_NEAR(dots.Length, layout->PageWidth * dpi, 1)
        << "the label's length reached the printer";
    const std::vector<QRect> printed = InkBlocks(dots.Ink);
    ASSERT_EQ(printed.size(), reference.size());
    for (size_t i = 0; i < printed.size(); ++i) {
      const QRect want = reference[i].translated(-d.Margin);
      EXPECT_NEAR(printed[i].left(), want.left(), 1) << i;
      EXPECT_NEAR(printed[i].right(), want.right(), 1) << i;
      EXPECT_NEAR(printed[i].top(), want.top(), 1) << i;
      EXPECT_NEAR(printed[i].bottom(), want.bottom(), 1) << i;
    }
  }
}

// A printer with a calibration of its own gets its nudges and scale through
// the queue; a printer without one gets the program's nudges, unscaled.
TEST_F(CupsPrinting, APrintersCalibrationReachesItsJobs) {
  TTempProgramFolder folder;
  ASSERT_TRUE(Cups().AddPdfQueue(QStringLiteral("office_copier"), QStringLiteral("18 36 594 756")))
      << Cups().LastError.toStdString();
  TPrinterCalibration copier;
  copier.TopMarginNudge = 8;   // 1/4 in down
  copier.LeftMarginNudge = -4; // 1/8 in left
  copier.HorizontalSpacing = 2;
  copier.ScaleX = 101.0;
  copier.ScaleY = 99.5;
  StoreCalibration(QStringLiteral("office_copier"), copier);
  Settings().TopMarginNudge = 3;

  struct TNumbers : TSheetDesign { // each label its number
    int Next = 1;
    void StartPrintRun() override { Next = 1; }
    void NextLabel() override { ++Next; }
    void PrintLabel(TBaseReport& r, double x, double y) override {
      r.SetFont(QStringLiteral("Liberation Sans"), 12);
      r.SetBkMode(TBkMode::bkTransparent);
      r.PrintXY(x + 0.2, y + 0.5, QStringLiteral("N%1").arg(Next));
    }
  } design;
  TWindowLayout layout;
  layout.Assign(DefaultLabelLayout()); // 3 across, 10 down on Letter
  TSheetJob job;
  job.Design = &design;
  job.Positions = {0, 2, 29};
  const auto print = [&](TReportPrinter& printer, const TPrinterCalibration& c) {
    job.Calibrate(layout, c);
    job.Run(printer);
  };

  QTemporaryDir dir;
  TReportPrinter pdf(TPrinterSet::PdfOnly);
  pdf.PdfFileName = dir.filePath(QStringLiteral("plain.pdf"));
  print(pdf, TPrinterCalibration{});
  const auto plain = PdfWords(pdf.PdfFileName);
  ASSERT_EQ(plain.size(), 3u);

  struct TCase {
    const char* Queue;
    double Left, Top, Spacing; // nudges in inches
    double ScaleX, ScaleY;
  } cases[] = {{"office_copier", -0.125, 0.25, 2 / 32.0, 1.01, 0.995},
               {"testpdf", 0, 3 / 32.0, 0, 1, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Queue);
    const QString queue = QString::fromLatin1(c.Queue);
    TReportPrinter printer;
    printer.SetPrinterIndex(static_cast<int>(printer.Printers().indexOf(queue)));
    ASSERT_EQ(printer.PrinterName(), queue);
    print(printer, JobCalibration(&printer, Settings()));
    ASSERT_TRUE(Cups().WaitIdle(30000, queue));
    const QString out = queue == QLatin1String("testpdf")
                            ? Cups().Output
                            : Cups().Dir.path() + QStringLiteral("/out/") + queue + ".pdf";
    const auto words = PdfWords(out);
    ASSERT_EQ(words.size(), plain.size());
    for (size_t i = 0; i < words.size(); ++i) {
      SCOPED_TRACE(plain[i].Text.toStdString());
      EXPECT_EQ(words[i].Text, plain[i].Text);
      const int column = i == 0 ? 0 : 2;
      EXPECT_NEAR(words[i].XMin, (plain[i].XMin + (c.Left + column * c.Spacing) * 72) * c.ScaleX,
                  0.72);
      EXPECT_NEAR(words[i].YMax, (plain[i].YMax + c.Top * 72) * c.ScaleY, 0.72);
    }
  }
}
