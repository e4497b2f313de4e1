/*
 * Fills the combo box from Entries so that item i matches Entries[i], and keeps FSelectedColor in
 * step with the selection; Setting marks selections made by code so IndexChanged ignores them.
 */
#include "objects/ColorDrop.h"

#include "design/PenBrush.h"

#include <QPainter>
#include <QPixmap>

const TColorDrop::TEntry TColorDrop::Entries[18] = {
    {"Black", 0x000000},     {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},      {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},    {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},      {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"Light Gray", 0xC0C0C0},
    {"Dark Gray", 0x808080}, {"White", 0xFFFFFF},
};

TColorDrop::TColorDrop(QWidget* parent) : QComboBox(parent) {
  setIconSize(QSize(24, 12));
  for (const TEntry& e : Entries) {
    QPixmap swatch(24, 12);
    swatch.fill(ColorFromValue(e.Value));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 23, 11);
    p.end();
    addItem(QIcon(swatch), QString::fromLatin1(e.Name), e.Value);
  }
  Setting = true;
  setCurrentIndex(0);
  Setting = false;
  connect(this, &QComboBox::currentIndexChanged, this, &TColorDrop::IndexChanged);
}

void TColorDrop::SetSelectedColor(qint32 value) {
  // Stops at the first match, so of two entries with the same value the earlier is selected; a
  // value not in the list leaves the selection and SelectedColor unchanged.
  for (int i = 0; i < count(); ++i)
    if (Entries[i].Value == value) {
      FSelectedColor = value;
      Setting = true;
      setCurrentIndex(i);
      Setting = false;
      return;
    }
}

void TColorDrop::IndexChanged(int index) {
  // Only selections made by the user get past the guard; they set SelectedColor and fire OnChange.
  if (Setting || index < 0 || index >= count()) return;
  FSelectedColor = Entries[index].Value;
  if (OnChange) OnChange(*this);
}
