#include "platform/ProgramSettings.h"

#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

TProgramSettings& Settings() {
  static TProgramSettings settings;
  return settings;
}

#include <variant>

namespace {
using S = TProgramSettings;

// The field that holds a preference, with the value read when the key or the
// file is missing or the value is unreadable.
struct TInteger {
  int S::*Field;
  int Default;
};
struct TBoolean {
  bool S::*Field;
  bool Default;
};
struct TString {
  QString S::*Field;
  const char* Default; // nullptr: the program folder
};

// One preference and where the file keeps it.
struct TPreferenceKey {
  const char* Section;
  const char* Key;
  std::variant<TInteger, TBoolean, TString> Value;
};

// Every preference, in the order they are written.

const TPreferenceKey Keys[] = {
    {"Printer", "TopMarginNudge", TInteger{&S::TopMarginNudge, 0}},
    {"Printer", "LeftMarginNudge", TInteger{&S::LeftMarginNudge, 0}},
    {"Printer", "VerticalSpacing", TInteger{&S::VerticalSpacing, 0}},
    {"Printer", "HorizontalSpacing", TInteger{&S::HorizontalSpacing, 0}},
    {"User", "UseMM", TBoolean{&S::UseMM, false}},
    {"Paths", "FileOpenLastPath", TString{&S::FileOpenLastPath, nullptr}},
    {"Paths", "FileSaveLastPath", TString{&S::FileSaveLastPath, nullptr}},
    {"Default Font", "Name", TString{&S::DefaultFontName, "Arial"}},
    {"Default Font", "Size", TInteger{&S::DefaultFontSize, 10}},
    {"Default Font", "Bold", TBoolean{&S::DefaultFontBold, false}},
    {"Default Font", "Italic", TBoolean{&S::DefaultFontItalic, false}},
    {"Default Font", "Underline", TBoolean{&S::DefaultFontUnderline, false}},
    {"Misc", "Show Hints", TBoolean{&S::ShowHints, true}},
};

template <class... F> struct TOverload : F... { using F::operator()...; };
template <class... F> TOverload(F...) -> TOverload<F...>; // clang 14 deduces no aggregates
} // namespace

void LoadSettings() {
  TIniFile ini(PreferencesFileName());
  TIniFile::TUpdate once(ini); // the reads below share one read of the file; nothing is written
  TProgramSettings& s = Settings();
  for (const TPreferenceKey& k : Keys) {
    const QString section = QLatin1String(k.Section);
    const QString key = QLatin1String(k.Key);
    std::visit(
        TOverload{
            [&](const TInteger& v) { s.*v.Field = ini.ReadInteger(section, key, v.Default); },
            [&](const TBoolean& v) { s.*v.Field = ini.ReadBool(section, key, v.Default); },
            [&](const TString& v) {
              const QString def = v.Default ? QString::fromLatin1(v.Default) : ProgramFolder();
              s.*v.Field = ini.ReadString(section, key, def);
            },
        },
        k.Value);
  }
}

void SaveSettings() {
  TIniFile ini(PreferencesFileName());
  TIniFile::TUpdate update(ini); // all keys in one write of the file
  const TProgramSettings& s = Settings();
  for (const TPreferenceKey& k : Keys) {
    const QString section = QLatin1String(k.Section);
    const QString key = QLatin1String(k.Key);
    std::visit(TOverload{
                   [&](const TInteger& v) { ini.WriteInteger(section, key, s.*v.Field); },
                   [&](const TBoolean& v) { ini.WriteBool(section, key, s.*v.Field); },
                   [&](const TString& v) { ini.WriteString(section, key, s.*v.Field); },
               },
               k.Value);
  }
  update.Commit();
}

QString LastPdfFolder() {
  return TIniFile(PreferencesFileName())
      .ReadString(QStringLiteral("PDF Output"), QStringLiteral("LastFolder"), QString());
}

void SaveLastPdfFolder(const QString& folder) {
  TIniFile ini(PreferencesFileName());
  ini.WriteString(QStringLiteral("PDF Output"), QStringLiteral("LastFolder"), folder);
}
