#pragma once

#include "document/Catalogue.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QButtonGroup;

// "Select Template": the template catalogue filtered by product type, printer
// type and region, searched by product number as the user types, with the
// chosen product's measurements. OK returns the chosen record.
class TSelectTemplate : public QDialog {
  Q_OBJECT
public:
  explicit TSelectTemplate(QWidget* parent = nullptr);

  // From the caller: the current layout's strings and whether a new document
  // is being started.
  QString CurrentLayoutName;
  QString CurrentPrinterType;
  QString CurrentDescription;
  QString CurrentPaperSize;
  bool NewDocument = false;

  // The catalogue file read at the first activation (the program's data folder).
  QString FileName;
  // The label-printer catalogue read after it (empty: none).
  QString LabelPrinterFileName;

  TCatalogue Catalogue;
  // Label-printer stock, listed with the rest; its slots follow the
  // catalogue's in the list's indexes.
  TCatalogue LabelPrinterCatalogue;
  TLabelLayout Chosen; // filled by OK

  // First activation: reads the catalogue, presets the filters, fills the list.
  // Catalogue errors raise their messages (the dialog stays usable for Cancel).
  void FormActivate();
  void FilterTemplates();
  void ShowDescript();
  void TypeAheadChange();
  // Copies the selected record into Chosen and closes with OK; nothing without a selection.
  void OkClick();

  // Controls.
  QButtonGroup* rProductType = nullptr;
  QButtonGroup* rPrintertype = nullptr;
  QButtonGroup* rRegion = nullptr;
  QLineEdit* TypeAhead = nullptr;
  QListWidget* TemplateListBox = nullptr;
  QPlainTextEdit* LabelDesc = nullptr;

  // Record number (1 to 300) of a list entry; label-printer stock follows
  // (301 to 600).
  static int TemplateIndex(const class QListWidgetItem* item);
  // The record of a record number; nullptr outside both catalogues.
  const TLabelLayout* Record(int index) const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool FirstActivation = true;
};
