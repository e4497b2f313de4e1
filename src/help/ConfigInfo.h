#pragma once

// Configuration information: a plain-text report of the program, the system
// and the preferences for technical support, shown in a dialog that copies it
// to the clipboard or saves it as a text file.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The facts of this system the report shows; tests fill in their own.
struct TSystemFacts {
  QString OperatingSystem; // distribution and kernel
  QString Architecture;    // "x86_64"
  QString Processor;       // the processor's model name
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int BitsPerPixel = 0;
  // Memory load (percent), total and available physical memory, total and
  // available swap, total and available commit space (bytes).
  std::array<quint64, 7> Memory{};
  QString UserLanguage, SystemLanguage;
  QString UserCountry, SystemCountry;
  QString ShortDateFormat, LongDateFormat, ShortTimeFormat, LongTimeFormat;
};

// The facts of the running system (the locale's for the formats).
TSystemFacts CurrentSystemFacts();

// A label padded with blanks to 13 characters, then a tab.
QString ReportLabel(const QString& label);

class TConfigurationInfo : public QDialog {
  Q_OBJECT
public:
  explicit TConfigurationInfo(QWidget* parent = nullptr);

  TSystemFacts Facts;

  // The report's lines; the memo shows them.
  QStringList Lines;
  // Appends the environment lines to Lines.
  void FillEnvironment();
  // The whole report: date, program, environment, preferences file, default
  // font and nudges; Lines takes it and the memo shows it.
  void FillReport();

  QString GetWindowsVersion() const;
  QString GetProcessorInfo() const;
  QString Getvideo() const;
  QString GetFontSize() const;
  QString GetLanguage() const;
  QString GetCountry() const;
  // An integer with the locale's thousands separators and no fraction.
  static QString FormatCount(quint64 value);
  // The report's colour count for a colour depth.
  static quint64 ColorCount(int bitsPerPixel);

  void ShowLines();
  void CopyButtonClick();
  void SaveAsButtonClick();

  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* OKButton = nullptr;
  QPushButton* CopyButton = nullptr;
  QPushButton* SaveAsButton = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
};
