/*
 * Lets the user pick a label template from two catalogues that are read the first time the dialog
 * is shown. FormActivate reads both catalogues, presets the product, printer and region radio
 * groups from the caller's current layout, and calls FilterTemplates. FilterTemplates rebuilds the
 * list from the records that pass all three filters; entries sort in natural order and keep their
 * record number under IndexRole. Typing in the type-ahead field selects the first entry that
 * starts with the text, ShowDescript prints the current record's measurements, and OkClick copies
 * that record into Chosen. Record maps a record number to the first catalogue's slots, then to the
 * label-printer catalogue's slots.
 */
#include "document/SelectTemplate.h"

#include "platform/Dialogs.h"
#include "platform/EnumInfo.h"
#include "platform/Help.h"
#include "platform/ProgramFolder.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

namespace {
// Item data role that holds the entry's record number, from 1 through 2 * CatalogueSlots;
// TemplateIndex reads it back and Record turns it into a layout.
constexpr int IndexRole = Qt::UserRole + 1;

const char* const ProductTypes[] = {"Address Labels",
                                    "Card Products",
                                    "Diskette Labels",
                                    "File Folder Labels",
                                    "Index Products",
                                    "Miscellaneous",
                                    "All"};
// Indexed by button id and matched against the upper-cased description; the empty keyword under
// "All" turns the filter off, because FilterTemplates tests only non-empty keywords.
const char* const ProductKeywords[] = {"ADDRESS", "CARD", "DISK", "FILE", "INDEX", "MISC", ""};
const char* const PrinterTypes[] = {"Laserjet", "Inkjet/Deskjet", "All"};
const char* const PrinterKeywords[] = {"LJ", "IJ", ""};
const char* const Regions[] = {"United States", "European", "All"};
// By the region buttons' ids.
enum class TRegion { rgUnitedStates = 0, rgEuropean = 1, rgAll = 2 };

// Builds an exclusive group whose button ids are the caption indexes, so a checked id can index
// the matching keyword array. Buttons fill column by column with rows = ceil(count / columns): 7
// captions in 2 columns give 4 rows, so button 5 lands in row 1, column 1.
QButtonGroup* RadioGroup(QWidget* owner, QGroupBox* box, const char* const* captions, int count,
                         int columns) {
  auto* group = new QButtonGroup(owner);
  auto* grid = new QGridLayout(box);
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(captions[i]));
    group->addButton(button, i);
    grid->addWidget(button, i % rows, i / rows);
  }
  group->button(0)->setChecked(true);
  return group;
}

// Shortest general form with up to 15 significant digits: 2.625, 0.5, 11.
QString Number(double value) {
  return QString::number(value, 'g', 15);
}

bool IsAsciiDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Natural order of product names: runs of digits compare by their value
// ("5126" before "15160"), other characters without regard to case; leading
// zeros and then case decide only between names that are otherwise equal.
bool NaturalLess(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  int zeros = 0; // the first difference in leading zeros
  while (i < a.size() && j < b.size()) {
    // A whole digit run is compared at once: leading zeros are skipped, then the run lengths are
    // compared, then the digits one by one, which for equal lengths gives numeric order.
    if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
      qsizetype si = i, sj = j;
      while (si < a.size() && a[si] == QLatin1Char('0'))
        ++si;
      while (sj < b.size() && b[sj] == QLatin1Char('0'))
        ++sj;
      qsizetype ei = si, ej = sj;
      while (ei < a.size() && IsAsciiDigit(a[ei]))
        ++ei;
      while (ej < b.size() && IsAsciiDigit(b[ej]))
        ++ej;
      if (ei - si != ej - sj) return ei - si < ej - sj; // fewer digits: smaller
      if (const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj)))
        return c < 0;
      // Only the first difference in leading zeros is kept, and more zeros sorts later: "7"
      // against "007" compares equal in the loop, so "7" comes first.
      if (!zeros && si - i != sj - j) zeros = si - i < sj - j ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // When one name runs out, the one with less left comes first, so "5160" sorts before "5160A".
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  if (zeros) return zeros < 0;
  return a < b;
}

// A list entry that sorts by NaturalLess.
class TTemplateItem : public QListWidgetItem {
public:
  using QListWidgetItem::QListWidgetItem;
  // QListWidget calls this when sorting is enabled, so each added entry takes its natural place.
  bool operator<(const QListWidgetItem& other) const override {
    return NaturalLess(text(), other.text());
  }
};

// Any paper code containing A4 or A5 counts as European, which includes landscape codes such as
// "A4L".
bool IsEuropean(const QString& paper) {
  return paper.contains(QLatin1String("A4")) || paper.contains(QLatin1String("A5"));
}
} // namespace

TSelectTemplate::TSelectTemplate(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Template"));
  FileName = FindDataFile(CatalogueFileName());
  LabelPrinterFileName = FindDataFile(LabelPrinterCatalogueFileName());

  auto* productBox = new QGroupBox(QStringLiteral("Product Type"));
  rProductType = RadioGroup(this, productBox, ProductTypes, 7, 2);
  auto* printerBox = new QGroupBox(QStringLiteral("Printer Type"));
  rPrintertype = RadioGroup(this, printerBox, PrinterTypes, 3, 1);
  auto* regionBox = new QGroupBox(QStringLiteral("Region"));
  rRegion = RadioGroup(this, regionBox, Regions, 3, 1);
  // Clicks rebuild the list only after the first activation. setChecked does not emit idClicked,
  // so the presets made in FormActivate rebuild nothing either.
  for (QButtonGroup* group : {rProductType, rPrintertype, rRegion})
    connect(group, &QButtonGroup::idClicked, this, [this] {
      if (!FirstActivation) FilterTemplates();
    });

  TypeAhead = new QLineEdit;
  TypeAhead->setPlaceholderText(QStringLiteral("Product number"));
  connect(TypeAhead, &QLineEdit::textChanged, this, [this] { TypeAheadChange(); });
  TemplateListBox = new QListWidget;
  TemplateListBox->setSortingEnabled(true);
  // itemClicked also refreshes the description when the user clicks the entry that is already
  // current, because that click emits no row change.
  connect(TemplateListBox, &QListWidget::itemClicked, this, [this] { ShowDescript(); });
  connect(TemplateListBox, &QListWidget::currentRowChanged, this, [this] { ShowDescript(); });
  connect(TemplateListBox, &QListWidget::itemDoubleClicked, this, [this] { OkClick(); });
  auto* descBox = new QGroupBox(QStringLiteral("Description"));
  LabelDesc = new QPlainTextEdit;
  LabelDesc->setReadOnly(true);
  // Leaves room for twelve lines; ShowDescript writes ten measurements and at most one paper line.
  LabelDesc->setMinimumHeight(LabelDesc->fontMetrics().lineSpacing() * 12);
  (new QVBoxLayout(descBox))->addWidget(LabelDesc);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ConnectHelpButton(buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole),
                    HelpTopic::SelectTemplate);
  buttons->addButton(CreateMouseHelpButton(), QDialogButtonBox::HelpRole);
  // OK goes to OkClick instead of accept, so the dialog stays open when nothing is selected.
  connect(ok, &QPushButton::clicked, this, &TSelectTemplate::OkClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* filters = new QVBoxLayout;
  filters->addWidget(productBox);
  auto* small = new QHBoxLayout;
  small->addWidget(printerBox);
  small->addWidget(regionBox);
  filters->addLayout(small);
  filters->addWidget(descBox, 1);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(TypeAhead);
  listColumn->addWidget(TemplateListBox, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(listColumn, 1);
  top->addLayout(filters, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(buttons);
  resize(640, 520);
  TypeAhead->setFocus();
}

int TSelectTemplate::TemplateIndex(const QListWidgetItem* item) {
  return item ? item->data(IndexRole).toInt() : 0;
}

void TSelectTemplate::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FirstActivation) return;
  try {
    FormActivate();
  } catch (const std::exception& e) {
    // A failed catalogue read is reported here. FormActivate has already filled the list from
    // whatever was read, so the dialog can still be used or cancelled.
    ShowInformation(QString::fromStdString(e.what()));
  }
}

void TSelectTemplate::FormActivate() {
  if (!FirstActivation) return;
  // The filters are preset only when an existing layout is being changed and its name does not
  // contain USER; otherwise the buttons keep their first choices.
  const bool user = CurrentLayoutName.toUpper().contains(QLatin1String("USER"));
  const bool preset = !user && !NewDocument;
  try {
    FillArray(FileName, Catalogue);
    if (!LabelPrinterFileName.isEmpty()) FillArray(LabelPrinterFileName, LabelPrinterCatalogue);
  } catch (...) {
    FirstActivation = false;
    FilterTemplates();
    throw;
  }
  if (preset) {
    const QString description = CurrentDescription.toUpper();
    // The default, 6, is "All". The first keyword in this order that the description contains
    // wins: "INDEX CARD" contains CARD (i = 1) before INDEX (i = 4), so Card Products is checked.
    int product = 6;
    const char* const presetWords[] = {"ADDRESS", "CARD", "DISK", "FOLDER", "INDEX", "MISC"};
    for (int i = 0; i < 6; ++i)
      if (description.contains(QLatin1String(presetWords[i]))) {
        product = i;
        break;
      }
    rProductType->button(product)->setChecked(true);
    rPrintertype
        ->button(CurrentPrinterType == QLatin1String("LJ")   ? 0
                 : CurrentPrinterType == QLatin1String("IJ") ? 1
                                                             : 2)
        ->setChecked(true);
    const QString paper = CurrentPaperSize.toUpper();
    using enum TRegion;
    // A4 and A5 are tested before LTR, so "A4L" picks European and "LTRL" picks United States; any
    // other code leaves All.
    const TRegion region = IsEuropean(paper)                      ? rgEuropean
                           : paper.contains(QLatin1String("LTR")) ? rgUnitedStates
                                                                  : rgAll;
    rRegion->button(Ord(region))->setChecked(true);
  }
  FirstActivation = false;
  FilterTemplates();
  // Set after the list is filled, so textChanged makes TypeAheadChange select the current product.
  // Names containing the keyword lose their first six characters, the same cut FilterTemplates
  // makes for first-catalogue entries, so the text matches the shown entry.
  if (preset)
    TypeAhead->setText(CurrentLayoutName.toUpper().contains(QLatin1String("AVERY"))
                           ? CurrentLayoutName.mid(6)
                           : CurrentLayoutName);
}

void TSelectTemplate::FilterTemplates() {
  const QLatin1String product(ProductKeywords[qMax(0, rProductType->checkedId())]);
  const QLatin1String printer(PrinterKeywords[qMax(0, rPrintertype->checkedId())]);
  // An unchecked group gives -1 here, which matches neither region test below, so every record
  // passes.
  const auto region = TRegion(rRegion->checkedId());
  using enum TRegion;
  // Signals stay blocked while the list is cleared and refilled, so ShowDescript runs once at the
  // end instead of once per row change.
  TemplateListBox->blockSignals(true);
  TemplateListBox->clear();
  // Record number i + 1 places the label-printer slots after the first catalogue's slots; an empty
  // layout name marks an unused slot.
  for (int i = 0; i < 2 * CatalogueSlots; ++i) {
    const TLabelLayout& r = *Record(i + 1);
    if (r.LayoutName.isEmpty()) continue;
    const bool european = IsEuropean(r.PaperSize);
    if ((region == rgUnitedStates && european) || (region == rgEuropean && !european)) continue;
    if (product.size() && !r.Description.toUpper().contains(product)) continue;
    if (printer.size() && !r.PrinterType.toUpper().contains(printer)) continue;
    // Sheet stock is all of one maker, whose name the list leaves out;
    // label-printer stock shows its maker.
    auto* item = new TTemplateItem(i < CatalogueSlots ? r.LayoutName.mid(6) : r.LayoutName);
    item->setData(IndexRole, i + 1);
    TemplateListBox->addItem(item);
  }
  if (TemplateListBox->count() > 0) TemplateListBox->setCurrentRow(0);
  TemplateListBox->blockSignals(false);
  ShowDescript();
}

void TSelectTemplate::TypeAheadChange() {
  const QString typed = TypeAhead->text();
  const int count = TemplateListBox->count();
  int found = -1;
  // From the second entry onward, wrapping to the first.
  for (int k = 0; k < count && found < 0; ++k) {
    const int row = (k + 1) % count;
    if (TemplateListBox->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) found = row;
  }
  TemplateListBox->blockSignals(true);
  if (found >= 0) {
    TemplateListBox->setCurrentRow(found);
    TemplateListBox->scrollToItem(TemplateListBox->item(found));
  } else {
    // With no match, nothing is current or selected, so ShowDescript returns early and the
    // description keeps its last text.
    TemplateListBox->setCurrentRow(-1);
    TemplateListBox->clearSelection();
  }
  TemplateListBox->blockSignals(false);
  ShowDescript();
}

void TSelectTemplate::ShowDescript() {
  const QListWidgetItem* item = TemplateListBox->currentItem();
  if (!item || !item->isSelected()) return;
  const int index = TemplateIndex(item);
  const TLabelLayout* record = Record(index);
  if (!record) return;
  const TLabelLayout& r = *record;
  QStringList lines{QStringLiteral("Label Height: ") + Number(r.LabelHeight),
                    QStringLiteral("Label Width: ") + Number(r.LabelWidth),
                    QStringLiteral("# Across: ") + QString::number(r.Across),
                    QStringLiteral("# Down: ") + QString::number(r.Down),
                    QStringLiteral("Top Margin: ") + Number(r.TopMargin),
                    QStringLiteral("Left Margin: ") + Number(r.LeftMargin),
                    QStringLiteral("Horizontal Pitch: ") + Number(r.HorizontalPitch),
                    QStringLiteral("Vertical Pitch: ") + Number(r.VerticalPitch),
                    QStringLiteral("Page Width: ") + Number(r.PageWidth),
                    QStringLiteral("Page Height: ") + Number(r.PageHeight)};
  if (const QString paper = PaperDescription(r.PaperSize); !paper.isEmpty()) lines << paper;
  LabelDesc->setPlainText(lines.join(QLatin1Char('\n')));
}

const TLabelLayout* TSelectTemplate::Record(int index) const {
  // Worked case: for record number CatalogueSlots + 1 this test fails and the next branch returns
  // LabelPrinterCatalogue[0].
  if (index >= 1 && index <= CatalogueSlots) return &Catalogue[index - 1];
  if (index > CatalogueSlots && index <= 2 * CatalogueSlots)
    return &LabelPrinterCatalogue[index - CatalogueSlots - 1];
  return nullptr;
}

void TSelectTemplate::OkClick() {
  const QListWidgetItem* item = TemplateListBox->currentItem();
  if (!item || !item->isSelected()) return;
  const int index = TemplateIndex(item);
  const TLabelLayout* record = Record(index);
  if (!record) return;
  Chosen = *record;
  accept();
}
