#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A sectioned key=value preferences file ("ini" format) read and written like
// the system's profile-string services: every read looks at the file as it is
// on disk, every write rewrites it at once (through a temporary file renamed
// into place). Sections, keys, comments and order that this program does not
// know are kept. Section and key names compare without regard to case and are
// kept exactly as they stand ("Show Hints").
class TIniFile {
public:
  explicit TIniFile(QString fileName);

  const QString& FileName() const { return Path; }

  // Strings are read up to MaxStringLength characters.
  static constexpr int MaxStringLength = 1023;

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  // Decimal, "$"-prefixed hexadecimal, or (longer than two characters) "0x"/"0X"
  // hexadecimal; anything unreadable gives def.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  // Read as an integer, non-zero meaning true.
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSection(const QString& section) const;

  // Writes throw EQXError when the file cannot be written.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);
  void DeleteKey(const QString& section, const QString& key);
  void EraseSection(const QString& section);

  // The integer rule on its own, for other readers of the same formats.
  static bool ParseInteger(const QString& text, int& value);

  // Between BeginUpdate and EndUpdate, reads and writes work on the file's
  // lines in memory and EndUpdate writes the file once (raising EQXError on
  // failure), so a group of keys is stored together.
  void BeginUpdate();
  void EndUpdate();

  // Groups the writes of one scope; the file is written when it ends (or not
  // at all when the scope is left by an exception).
  class TUpdate {
  public:
    explicit TUpdate(TIniFile& ini) : Ini(ini) { Ini.BeginUpdate(); }
    ~TUpdate() { Ini.Batch.reset(); }
    void Commit() { Ini.EndUpdate(); }

  private:
    TIniFile& Ini;
  };

private:
  QStringList Lines() const;
  void Store(const QStringList& lines);

  QString Path;
  std::optional<QStringList> Batch;
};
