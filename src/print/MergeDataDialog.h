#pragma once

// The "Merge Data" dialog: chooses a design's data source (a CSV file), shows
// its columns and first rows, and sets how rows become labels.

#include "print/MergeData.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TMergeDataDialog : public QDialog {
  Q_OBJECT
public:
  explicit TMergeDataDialog(QWidget* parent = nullptr);

  // Fills the controls from a data source (none: empty).
  void SetSettings(const std::optional<TMergeSettings>& settings);
  // The data source as the controls set it; none when no file is named or
  // "Remove" was pressed.
  std::optional<TMergeSettings> Settings() const;

  // Reads the named file again with the chosen separator and names row and
  // shows its columns and first rows (or what is wrong with it).
  void LoadPreview();
  // The file dialog; a chosen file is previewed with its own separator.
  void BrowseButtonClick();
  void RemoveButtonClick();
  // Copies the field of the column chosen in the table ("${Name}") to the
  // clipboard, to be pasted into a text.
  void CopyFieldButtonClick();
  void OkButtonClick();

  // The rows the table shows at most.
  static constexpr int PreviewRows = 10;

  QLineEdit* FileEdit = nullptr;
  QPushButton* BrowseButton = nullptr;
  QComboBox* SeparatorCombo = nullptr; // ',', ';', tab
  QCheckBox* FirstRowNamesCheck = nullptr;
  QCheckBox* DropEmptyLinesCheck = nullptr;
  QLineEdit* RowsEdit = nullptr;
  QComboBox* CopiesCombo = nullptr; // first entry: none
  QTableWidget* PreviewTable = nullptr;
  QLabel* InfoLabel = nullptr;
  QPushButton *CopyFieldButton = nullptr, *RemoveButton = nullptr, *OkButton = nullptr,
              *CancelButton = nullptr;

private:
  char ChosenSeparator() const;
  void SelectSeparator(char separator);
  bool Removed = false;
  QString PreviewedFile; // the file the table shows
};
