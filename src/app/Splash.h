#pragma once

#include <QDialog>

// The About box: the program's picture, its version, and the maker's address.
class TSplashform : public QDialog {
  Q_OBJECT
public:
  explicit TSplashform(QWidget* parent = nullptr);
};

// The maker's web address, shown in the About box and opened by the Help menu.
QString WebsiteAddress();
QString BonusArtworkAddress();
