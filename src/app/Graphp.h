#pragma once

#include <QWidget>

// A decorative strip with a bevelled frame; it only draws itself.
class TGraphicPanel : public QWidget {
  Q_OBJECT
public:
  explicit TGraphicPanel(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};
