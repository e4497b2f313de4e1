#pragma once

#include <QComboBox>
#include <QString>
#include <functional>

// A drop-down list of 18 named colours, each shown as a swatch with its name.
// Setting SelectedColor selects the first entry of that value (a colour
// outside the list is ignored); choosing an entry sets SelectedColor and
// fires OnChange.
class TColorDrop : public QComboBox {
  Q_OBJECT
public:
  explicit TColorDrop(QWidget* parent = nullptr);

  struct TEntry {
    const char* Name;
    qint32 Value; // low byte red
  };
  static const TEntry Entries[18];

  qint32 SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(qint32 value);

  std::function<void(TColorDrop& sender)> OnChange;

private:
  void IndexChanged(int index);
  qint32 FSelectedColor = 0;
  bool Setting = false;
};
