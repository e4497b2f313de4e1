/*
 * Runs the dialog that picks a design's merge data source and shows a preview of it. The controls
 * hold the settings: SetSettings fills them and Settings reads them back, giving none after Remove
 * or when the file box is empty. A change of file, separator or names checkbox calls LoadPreview.
 * LoadPreview opens a fresh TMergeData on the named file, fills the table with its columns and
 * first rows, and refills the copies combo, keeping the earlier choice by name. PreviewedFile
 * decides whether the separator is found from the file or taken from the combo. Ok checks the row
 * range and that the file opens before accepting.
 */
#include "print/MergeDataDialog.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Same order as the separator combo's items, so a combo index maps straight to its character and
// back.
constexpr char Separators[3] = {',', ';', '\t'};
}

TMergeDataDialog::TMergeDataDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Merge Data"));
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* fileRow = new QHBoxLayout;
  FileEdit = new QLineEdit(this);
  FileEdit->setMinimumWidth(320);
  BrowseButton = new QPushButton(QStringLiteral("&Browse..."), this);
  fileRow->addWidget(FileEdit, 1);
  fileRow->addWidget(BrowseButton);
  auto* fileLabel = new QLabel(QStringLiteral("Data &file"), this);
  fileLabel->setBuddy(FileEdit);
  form->addRow(fileLabel, fileRow);
  SeparatorCombo = new QComboBox(this);
  SeparatorCombo->addItems(
      {QStringLiteral("Comma (,)"), QStringLiteral("Semicolon (;)"), QStringLiteral("Tab")});
  form->addRow(QStringLiteral("&Separator"), SeparatorCombo);
  FirstRowNamesCheck = new QCheckBox(QStringLiteral("First row holds the column &names"), this);
  FirstRowNamesCheck->setChecked(true);
  form->addRow(QString(), FirstRowNamesCheck);
  DropEmptyLinesCheck =
      new QCheckBox(QStringLiteral("Leave out &lines whose fields are all empty"), this);
  DropEmptyLinesCheck->setChecked(true);
  form->addRow(QString(), DropEmptyLinesCheck);
  RowsEdit = new QLineEdit(this);
  RowsEdit->setPlaceholderText(QStringLiteral("all rows, or e.g. 20-80"));
  form->addRow(QStringLiteral("&Rows"), RowsEdit);
  CopiesCombo = new QComboBox(this);
  form->addRow(QStringLiteral("&Copies column"), CopiesCombo);
  column->addLayout(form);

  PreviewTable = new QTableWidget(this);
  PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PreviewTable->setSelectionBehavior(QAbstractItemView::SelectColumns);
  PreviewTable->setSelectionMode(QAbstractItemView::SingleSelection);
  PreviewTable->setMinimumSize(560, 260);
  column->addWidget(PreviewTable, 1);
  InfoLabel = new QLabel(this);
  InfoLabel->setWordWrap(true);
  column->addWidget(InfoLabel);

  auto* buttons = new QHBoxLayout;
  CopyFieldButton = new QPushButton(QStringLiteral("Copy &Field"), this);
  CopyFieldButton->setToolTip(QStringLiteral(
      "Copies the chosen column's field, such as ${Name}, to paste into a label's text"));
  RemoveButton = new QPushButton(QStringLiteral("Remo&ve Data Source"), this);
  OkButton = new QPushButton(QStringLiteral("Ok"), this);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  OkButton->setDefault(true);
  buttons->addWidget(CopyFieldButton);
  buttons->addWidget(RemoveButton);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  column->addLayout(buttons);

  connect(BrowseButton, &QPushButton::clicked, this, &TMergeDataDialog::BrowseButtonClick);
  // Only these three controls change what the preview reads; the rows range, empty-line and copies
  // settings are not passed to it.
  connect(FileEdit, &QLineEdit::editingFinished, this, &TMergeDataDialog::LoadPreview);
  connect(SeparatorCombo, &QComboBox::activated, this, &TMergeDataDialog::LoadPreview);
  connect(FirstRowNamesCheck, &QCheckBox::toggled, this, &TMergeDataDialog::LoadPreview);
  connect(CopyFieldButton, &QPushButton::clicked, this, &TMergeDataDialog::CopyFieldButtonClick);
  connect(RemoveButton, &QPushButton::clicked, this, &TMergeDataDialog::RemoveButtonClick);
  connect(OkButton, &QPushButton::clicked, this, &TMergeDataDialog::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Index 0 of the copies combo stands for no copies column, which is why Settings and LoadPreview
  // test currentIndex() > 0.
  CopiesCombo->addItem(QStringLiteral("(one label per row)"));
}

char TMergeDataDialog::ChosenSeparator() const {
  const int i = SeparatorCombo->currentIndex();
  // An index outside the table, such as -1 for an empty combo, falls back to comma.
  return i >= 0 && i < 3 ? Separators[i] : ',';
}

// A character not in the table leaves the combo as it is.
void TMergeDataDialog::SelectSeparator(char separator) {
  for (int i = 0; i < 3; ++i)
    if (Separators[i] == separator) SeparatorCombo->setCurrentIndex(i);
}

void TMergeDataDialog::SetSettings(const std::optional<TMergeSettings>& s) {
  // Stops setChecked from firing a preview early, before PreviewedFile is set; LoadPreview then
  // runs once, below.
  const QSignalBlocker block(FirstRowNamesCheck);
  const TMergeSettings settings = s.value_or(TMergeSettings());
  FileEdit->setText(settings.FileName);
  // A separator of 0 shows as comma only until the preview selects the one found in the file.
  SelectSeparator(settings.Separator ? settings.Separator : ',');
  FirstRowNamesCheck->setChecked(settings.FirstRowNames);
  DropEmptyLinesCheck->setChecked(settings.DropEmptyLines);
  RowsEdit->setText(RowRangeText(settings.FirstRow, settings.LastRow));
  // A separator chosen before is kept; none is found from the file.
  PreviewedFile = settings.Separator ? settings.FileName : QString();
  LoadPreview();
  // The copies column can be selected only after LoadPreview has filled the combo with the file's
  // columns; a name the file lacks leaves no copies column.
  if (!settings.CopiesColumn.isEmpty()) {
    const int i = CopiesCombo->findText(settings.CopiesColumn);
    if (i > 0) CopiesCombo->setCurrentIndex(i);
  }
}

std::optional<TMergeSettings> TMergeDataDialog::Settings() const {
  // A name of only spaces counts as no file.
  if (Removed || FileEdit->text().trimmed().isEmpty()) return std::nullopt;
  TMergeSettings s;
  s.FileName = FileEdit->text().trimmed();
  s.Separator = ChosenSeparator();
  s.FirstRowNames = FirstRowNamesCheck->isChecked();
  s.DropEmptyLines = DropEmptyLinesCheck->isChecked();
  if (CopiesCombo->currentIndex() > 0) s.CopiesColumn = CopiesCombo->currentText();
  // No error is reported here, because OkButtonClick refuses a range that does not parse before it
  // accepts.
  ParseRowRange(RowsEdit->text(), s.FirstRow, s.LastRow, nullptr);
  return s;
}

void TMergeDataDialog::LoadPreview() {
  // The copies choice is saved by name before the combo is cleared, so a reload keeps it when the
  // file still has a column of that name.
  const QString copies = CopiesCombo->currentIndex() > 0 ? CopiesCombo->currentText() : QString();
  PreviewTable->clear();
  PreviewTable->setRowCount(0);
  PreviewTable->setColumnCount(0);
  CopiesCombo->clear();
  CopiesCombo->addItem(QStringLiteral("(one label per row)"));
  InfoLabel->clear();
  // With no file named, the table, copies list and info text stay empty.
  if (FileEdit->text().trimmed().isEmpty()) return;
  TMergeSettings s;
  s.FileName = FileEdit->text().trimmed();
  // Another file shows with the separator found in it.
  const bool newFile = s.FileName != PreviewedFile;
  PreviewedFile = s.FileName;
  // For example, choosing b.csv after a.csv finds b.csv's separator, while toggling the names
  // checkbox on a.csv keeps the separator already chosen.
  s.Separator = newFile ? 0 : ChosenSeparator();
  s.FirstRowNames = FirstRowNamesCheck->isChecked();
  // A local reader: it is opened, read for the preview and closed when LoadPreview returns, so no
  // file stays open between previews.
  TMergeData data(s);
  if (const QString error = data.Open(); !error.isEmpty()) {
    InfoLabel->setText(DisplayText(error));
    return;
  }
  // Only a newly named file moves the combo to the file's own separator.
  if (newFile) SelectSeparator(data.Format().Separator);
  const QStringList& names = data.Columns();
  PreviewTable->setColumnCount(int(names.size()));
  PreviewTable->setHorizontalHeaderLabels(names);
  const QList<QStringList> rows = data.FirstRows(PreviewRows);
  PreviewTable->setRowCount(int(rows.size()));
  // Cells beyond the column count are left out, and short rows leave their last cells empty.
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size() && c < names.size(); ++c)
      PreviewTable->setItem(r, c, new QTableWidgetItem(rows[r][c]));
  PreviewTable->resizeColumnsToContents();
  CopiesCombo->addItems(names);
  if (const int i = CopiesCombo->findText(copies); i > 0) CopiesCombo->setCurrentIndex(i);
  // Any encoding other than ceUtf8 is named Windows-1252.
  const QString encoding = data.Format().Encoding == TCsvEncoding::ceUtf8
                               ? QStringLiteral("UTF-8")
                               : QStringLiteral("Windows-1252");
  InfoLabel->setText(QStringLiteral("%1 columns, %2 text. Write a field as ${%3} in any text.")
                         .arg(names.size())
                         .arg(encoding, names.value(0)));
}

void TMergeDataDialog::BrowseButtonClick() {
  TFileDialogOptions options;
  options.Title = QStringLiteral("Merge Data");
  options.Filter = QStringLiteral("CSV Files|*.csv;*.txt;*.tsv|All Files|*.*");
  options.MustExist = true;
  const QFileInfo current(FileEdit->text());
  // The file dialog starts in the folder of the name typed, and a relative name is taken against
  // the working directory.
  if (!FileEdit->text().isEmpty()) options.InitialFolder = current.absolutePath();
  const auto name = Dialogs().OpenFile(options);
  if (!name) return;
  // Picking a file cancels an earlier Remove.
  Removed = false;
  FileEdit->setText(*name);
  PreviewedFile.clear(); // found afresh, also in the same file
  LoadPreview();
}

void TMergeDataDialog::RemoveButtonClick() {
  // Removed makes Settings give none even while a file is still named.
  Removed = true;
  accept();
}

void TMergeDataDialog::CopyFieldButtonClick() {
  int column = PreviewTable->currentColumn();
  // With no column chosen the first column's field is copied; with no columns there is no header
  // and nothing is copied.
  if (column < 0 && PreviewTable->columnCount() > 0) column = 0;
  const QTableWidgetItem* header =
      column >= 0 ? PreviewTable->horizontalHeaderItem(column) : nullptr;
  if (!header) return;
  QApplication::clipboard()->setText(QStringLiteral("${%1}").arg(header->text()));
}

void TMergeDataDialog::OkButtonClick() {
  // These defaults mean every row; ParseRowRange overwrites them.
  qint64 first = 1, last = 0;
  QString error;
  if (!ParseRowRange(RowsEdit->text(), first, last, &error)) {
    ShowInformation(error);
    return;
  }
  // An empty file box is accepted unchecked, and Settings then gives none.
  if (!FileEdit->text().trimmed().isEmpty()) {
    TMergeSettings s;
    s.FileName = FileEdit->text().trimmed();
    s.Separator = ChosenSeparator();
    s.FirstRowNames = FirstRowNamesCheck->isChecked();
    // Only opening with the chosen separator is tested here; the rows and copies cells are not
    // read.
    TMergeData data(s);
    if (const QString problem = data.Open(); !problem.isEmpty()) {
      ShowInformation(problem);
      return;
    }
  }
  Removed = false;
  accept();
}
