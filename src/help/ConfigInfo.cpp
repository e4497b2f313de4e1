/*
 * Gathers facts about the running system (distribution and kernel, processor, screen, memory, user
 * and system locales) into a TSystemFacts, then formats them with the program's preferences into a
 * plain-text report. The dialog's constructor collects Facts once. FillReport rebuilds Lines from
 * Facts and Settings, calling FillEnvironment for the middle section, and ShowLines puts the lines
 * in the memo. Copy and Save As both write out the same Lines joined by newlines. Lines starts
 * empty, so FillReport must run before either button has anything to hand on.
 */
#include "help/ConfigInfo.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramSettings.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShowEvent>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {
// Title shared by the dialog and by the message boxes that the copy and save handlers show.
const QString Caption = QStringLiteral("Configuration Information");

// The value of the first "key<separator>value" line of a text file. The
// kernel's files report no size, so the file is read whole.
QString FirstValue(const QString& fileName, const QString& key, QChar separator) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    // A line with no separator, or with the separator at position 0 (an empty key), is skipped.
    // The key is compared after trimming, so "model name\t: X" in /proc/cpuinfo matches "model
    // name".
    const int at = line.indexOf(separator);
    if (at > 0 && line.left(at).trimmed() == key) {
      QString value = line.mid(at + 1).trimmed();
      // Surrounding double quotes are stripped, as in PRETTY_NAME="Some OS 1"; the size check
      // leaves a lone quote character as it is.
      if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
          value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
      return value;
    }
  }
  // Empty both when the file cannot be opened and when no line has the key; callers treat empty as
  // absent.
  return {};
}

// The system's locale name (LANG of the system settings), "C" when none is set.
QLocale SystemLocale() {
  // The first file that gives a LANG value wins; the encoding suffix is dropped, so "en_US.UTF-8"
  // becomes QLocale("en_US").
  for (const char* file : {"/etc/default/locale", "/etc/locale.conf"}) {
    const QString lang = FirstValue(QLatin1String(file), QStringLiteral("LANG"), QLatin1Char('='));
    if (!lang.isEmpty()) return QLocale(lang.section(QLatin1Char('.'), 0, 0));
  }
  // Reached when neither file gives a LANG value.
  return QLocale::c();
}

QString LanguageName(const QLocale& locale) {
  // The language name is capped at 255 characters.
  return QLocale::languageToString(locale.language()).left(255);
}

QString CountryCode(const QLocale& locale) {
  // The C locale yields an empty country rather than a territory code.
  return locale.language() == QLocale::C ? QString() : QLocale::territoryToCode(locale.territory());
}
} // namespace

// Each field is read on its own, so a missing source leaves only that field empty or zero, and the
// call never fails as a whole.
TSystemFacts CurrentSystemFacts() {
  TSystemFacts f;
  QString distribution = FirstValue(QStringLiteral("/etc/os-release"),
                                    QStringLiteral("PRETTY_NAME"), QLatin1Char('='));
  // Falls back to Qt's product name when os-release is missing or lacks PRETTY_NAME.
  if (distribution.isEmpty()) distribution = QSysInfo::prettyProductName();
  f.OperatingSystem = distribution + QStringLiteral(", kernel ") + QSysInfo::kernelVersion();
  f.Architecture = QSysInfo::currentCpuArchitecture();
  f.Processor =
      FirstValue(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name"), QLatin1Char(':'));
  // Without a primary screen the size stays 0 x 0.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    f.ScreenWidth = screen->geometry().width();
    f.ScreenHeight = screen->geometry().height();
  }
  f.BitsPerPixel = ScreenColorDepth();
  // Memory from the kernel's figures, in kibibytes.
  const auto kib = [](const char* key) {
    // A meminfo line reads like "MemTotal:  16318080 kB": the trimmed value's first
    // space-separated word times 1024 gives 16709713920 bytes. A missing key gives 0.
    return FirstValue(QStringLiteral("/proc/meminfo"), QLatin1String(key), QLatin1Char(':'))
               .section(QLatin1Char(' '), 0, 0)
               .toULongLong() *
           1024;
  };
  const quint64 total = kib("MemTotal"), available = kib("MemAvailable");
  const quint64 commitLimit = kib("CommitLimit"), committed = kib("Committed_AS");
  // Load is the used share of physical memory in whole percent: 8000 kB total with 2000 kB
  // available gives (8192000 - 2048000) * 100 / 8192000 = 75. qMin keeps available from exceeding
  // total, a zero total gives 0 instead of dividing by zero, and the last entry, the commit space
  // left, is clamped at 0 once Committed_AS passes CommitLimit.
  f.Memory = {total ? (total - qMin(available, total)) * 100 / total : 0,
              total,
              available,
              kib("SwapTotal"),
              kib("SwapFree"),
              commitLimit,
              commitLimit > committed ? commitLimit - committed : 0};
  // The user side is Qt's session locale and the system side is what SystemLocale reads; the date
  // and time formats follow only the user locale.
  const QLocale user = QLocale::system();
  const QLocale system = SystemLocale();
  f.UserLanguage = LanguageName(user);
  f.SystemLanguage = LanguageName(system);
  f.UserCountry = CountryCode(user);
  f.SystemCountry = CountryCode(system);
  f.ShortDateFormat = user.dateFormat(QLocale::ShortFormat);
  f.LongDateFormat = user.dateFormat(QLocale::LongFormat);
  f.ShortTimeFormat = user.timeFormat(QLocale::ShortFormat);
  f.LongTimeFormat = user.timeFormat(QLocale::LongFormat);
  return f;
}

// Longer labels are not cut. "CPU:" gets nine blanks and a tab; with the memo's tab stop at 14
// space widths, every value starts in the same column.
QString ReportLabel(const QString& label) {
  return label.leftJustified(13, QLatin1Char(' ')) + QLatin1Char('\t');
}

TConfigurationInfo::TConfigurationInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("ConfigurationInfo"));
  setWindowTitle(Caption);
  setFixedSize(420, 373);
  auto* column = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral(
      "This information helps technical support find out what is going on when Tagora does not "
      "work as it should.\n\n\"Copy to Clipboard\" copies it, so that you can paste it into an "
      "e-mail program; \"Save As...\" saves it as a text file."));
  Label1->setWordWrap(true);
  column->addWidget(Label1);
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSize(9);
  Memo1->setFont(courier);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setReadOnly(true);
  // One tab stop of 14 space widths in the monospace font, one column past ReportLabel's
  // 13-character padding.
  Memo1->setTabStopDistance(QFontMetricsF(courier).horizontalAdvance(QLatin1Char(' ')) * 14);
  column->addWidget(Memo1, 1);
  auto* row = new QHBoxLayout;
  OKButton = new QPushButton(QStringLiteral("OK"));
  CopyButton = new QPushButton(QStringLiteral("Copy to Clipboard"));
  SaveAsButton = new QPushButton(QStringLiteral("Save As..."));
  row->addWidget(OKButton);
  row->addStretch(1);
  row->addWidget(CopyButton);
  row->addStretch(1);
  row->addWidget(SaveAsButton);
  column->addLayout(row);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CopyButton, &QPushButton::clicked, this, &TConfigurationInfo::CopyButtonClick);
  connect(SaveAsButton, &QPushButton::clicked, this, &TConfigurationInfo::SaveAsButtonClick);
  // Facts are fixed at construction; only the date line and the preferences are read afresh each
  // time FillReport runs.
  Facts = CurrentSystemFacts();
}

QString TConfigurationInfo::FormatCount(quint64 value) {
  // Uses the default QLocale's grouping, so 16777216 shows as "16,777,216" under English settings.
  return QLocale().toString(static_cast<qulonglong>(value));
}

// Depths of 24 and 32 bits both report 16777216 colours.
quint64 TConfigurationInfo::ColorCount(int bitsPerPixel) {
  switch (bitsPerPixel) {
  case 1:
    return 2;
  case 4:
    return 16;
  case 8:
    return 256;
  case 15:
    return 32768;
  case 16:
    return 65535;
  case 24:
  case 32:
    return 16777216;
  default:
    return static_cast<quint64>(qMax(0, bitsPerPixel));
  }
}

QString TConfigurationInfo::GetWindowsVersion() const {
  return Facts.OperatingSystem;
}

QString TConfigurationInfo::GetProcessorInfo() const {
  return QStringLiteral("Processor:  ") + Facts.Architecture + QLatin1Char(' ') + Facts.Processor;
}

// A 1920 x 1080 screen at 24 bits gives "1920 x 1080 x 16,777,216 colors" in an English locale.
QString TConfigurationInfo::Getvideo() const {
  return QString::number(Facts.ScreenWidth) + QStringLiteral(" x ") +
         QString::number(Facts.ScreenHeight) + QStringLiteral(" x ") +
         FormatCount(ColorCount(Facts.BitsPerPixel)) + QStringLiteral(" colors");
}

QString TConfigurationInfo::GetFontSize() const {
  // Only 96 and 120 pixels per inch have names; any other density, such as 144, reads as custom.
  switch (ScreenPixelsPerInch()) {
  case 96:
    return QStringLiteral("Small Fonts in use");
  case 120:
    return QStringLiteral("Large Fonts in use");
  default:
    return QStringLiteral("Custom font size in use");
  }
}

QString TConfigurationInfo::GetLanguage() const {
  return QStringLiteral("User: ") + Facts.UserLanguage + QStringLiteral(";    System: ") +
         Facts.SystemLanguage;
}

QString TConfigurationInfo::GetCountry() const {
  return QStringLiteral("User: ") + Facts.UserCountry + QStringLiteral(";    System: ") +
         Facts.SystemCountry;
}

// The Windows-only lines (video driver, keyboard and mouse of System.Ini, the
// printer sections of Win.Ini) have no counterpart here and are left out.
void TConfigurationInfo::FillEnvironment() {
  // The memory slots in order: 0 load percent, 1-2 physical, 3-4 swap, 5-6 commit space.
  const auto& m = Facts.Memory;
  const auto pair = [](quint64 total, quint64 available) {
    return QStringLiteral("Total: ") + FormatCount(total) + QStringLiteral(";    Available: ") +
           FormatCount(available);
  };
  // Appends without clearing, so it relies on FillReport having already started Lines with the
  // date and product lines.
  Lines << ReportLabel(QStringLiteral("Windows:")) + GetWindowsVersion()
        << ReportLabel(QStringLiteral("CPU:")) + GetProcessorInfo()
        << ReportLabel(QStringLiteral("Video:")) + Getvideo()
        << ReportLabel(QStringLiteral("Font:")) + GetFontSize()
        << ReportLabel(QStringLiteral("Memory Load:")) + QString::number(m[0])
        << ReportLabel(QStringLiteral("Phys Memory:")) + pair(m[1], m[2])
        << ReportLabel(QStringLiteral("Page File:")) + pair(m[3], m[4])
        << ReportLabel(QStringLiteral("Virt Memory:")) + pair(m[5], m[6])
        << ReportLabel(QStringLiteral("Language:")) + GetLanguage()
        << ReportLabel(QStringLiteral("Country:")) + GetCountry()
        << ReportLabel(QStringLiteral("Date Format:")) + QStringLiteral("Short: ") +
               Facts.ShortDateFormat + QStringLiteral(";    Long: ") + Facts.LongDateFormat
        << ReportLabel(QStringLiteral("Time Format:")) + QStringLiteral("Short: ") +
               Facts.ShortTimeFormat + QStringLiteral(";    Long: ") + Facts.LongTimeFormat;
}

void TConfigurationInfo::FillReport() {
  const TProgramSettings& s = Settings();
  const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
  // Cleared so that each call replaces the report instead of appending to it.
  Lines.clear();
  // The first line is the current date and time in the user's long date and long time formats,
  // joined by a space.
  Lines << QLocale().toString(QDateTime::currentDateTime(),
                              Facts.LongDateFormat + QLatin1Char(' ') + Facts.LongTimeFormat)
        << QString() << QStringLiteral("[Product]")
        << ReportLabel(QStringLiteral("Program:")) + QStringLiteral("Tagora")
        << ReportLabel(QStringLiteral("Version:")) + QStringLiteral(TAGORA_VERSION) << QString()
        << QStringLiteral("[Environment]");
  FillEnvironment();
  // The preferences section is headed by the preferences file name in brackets. The font line
  // gives name, size and 0/1 flags for bold, italic and underline, such as "Sans,10,1,0,0".
  Lines << QString() << QLatin1Char('[') + PreferencesFileName() + QLatin1Char(']') << QString()
        << ReportLabel(QStringLiteral("DeFFont")) + s.DefaultFontName + QLatin1Char(',') +
               QString::number(s.DefaultFontSize) + QLatin1Char(',') + flag(s.DefaultFontBold) +
               QLatin1Char(',') + flag(s.DefaultFontItalic) + QLatin1Char(',') +
               flag(s.DefaultFontUnderline)
        << ReportLabel(QStringLiteral("Nudges:")) +
               QStringLiteral("Top:%1,Left:%2,Vert:%3,Horz:%4")
                   .arg(s.TopMarginNudge)
                   .arg(s.LeftMarginNudge)
                   .arg(s.VerticalSpacing)
                   .arg(s.HorizontalSpacing) +
               QStringLiteral("   {1/1000ths}");
  // The memo is refreshed only here, after the whole report is built.
  ShowLines();
}

void TConfigurationInfo::ShowLines() {
  Memo1->setPlainText(Lines.join(QLatin1Char('\n')));
}

// The report opens scrolled to its first line each time the dialog appears.
void TConfigurationInfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Memo1->moveCursor(QTextCursor::Start);
  Memo1->ensureCursorVisible();
}

void TConfigurationInfo::CopyButtonClick() {
  // A newline follows the last line as well, matching the file that Save As writes.
  QApplication::clipboard()->setText(Lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
  ShowInformation(QStringLiteral("Information copied to the clipboard"), Caption);
}

void TConfigurationInfo::SaveAsButtonClick() {
  TFileDialogOptions options;
  options.Title = QStringLiteral("Save As");
  options.InitialFolder = DefaultDocumentFolder();
  options.Filter = QStringLiteral("Text files (*.TXT)|*.TXT");
  options.DefaultExt = QStringLiteral("TXT");
  options.FileName = QStringLiteral("ConfigInfo.txt");
  options.OverwritePrompt = true;
  // No name means the save dialog was cancelled, and nothing is written.
  const auto name = Dialogs().SaveFile(options);
  if (!name) return;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing file as it was.
  QSaveFile file(*name);
  QByteArray text;
  for (const QString& line : Lines)
    text += line.toUtf8() + '\n';
  // A short write counts as a failure too; the message names the file and gives QSaveFile's error
  // text.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
    ShowInformation(QStringLiteral("Cannot create file \"%1\". %2").arg(*name, file.errorString()),
                    Caption);
    return;
  }
  ShowInformation(QStringLiteral("Information was saved as: ") + *name, Caption);
}
