/*
 * Builds the widgets and layouts that object dialogs share and returns them unparented for the
 * caller to place, handing back the buttons it makes through reference parameters. The preview
 * parts work as a set: CreatePreviewBox gives a scroll area with a white host, HostPreview puts
 * the preview on it, and FitPreviewHost or KeepPreviewHostFitted size the host so the scroll bars
 * cover the preview.
 */
#include "objects/DialogParts.h"

#include "objects/GFont.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Refits a preview's host whenever the preview moves or changes size.
class TPreviewHostFitter : public QObject {
public:
  TPreviewHostFitter(QWidget* host, QWidget& preview, int margin)
      : QObject(host), Host(host), Preview(preview), Margin(margin) {
    preview.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == &Preview && (e->type() == QEvent::Resize || e->type() == QEvent::Move))
      FitPreviewHost(Host, Preview, Margin);
    // Returning false lets the preview still handle the resize or move itself.
    return false;
  }

private:
  QWidget* Host;
  QWidget& Preview;
  int Margin;
};

QPushButton* Button(const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromLatin1(caption));
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

} // namespace

void FillWhite(QWidget* widget) {
  widget->setAutoFillBackground(true);
  QPalette white = widget->palette();
  white.setColor(QPalette::Window, Qt::white);
  widget->setPalette(white);
}

QScrollArea* CreatePreviewBox(const char* name, QSize minimum, QWidget*& host) {
  auto* box = new QScrollArea;
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumSize(minimum);
  host = new QWidget;
  FillWhite(host);
  box->setWidget(host);
  // Left unresizable so the scroll area does not stretch the host; only FitPreviewHost sets its
  // size, and scroll bars appear when it outgrows the box.
  box->setWidgetResizable(false);
  return box;
}

void HostPreview(QWidget& preview, QWidget* host, const char* name, QPoint topLeft) {
  preview.setObjectName(QString::fromLatin1(name));
  preview.setParent(host);
  preview.move(topLeft);
  preview.show();
}

void FitPreviewHost(QWidget* host, const QWidget& preview, int margin) {
  // right() and bottom() are the last pixels inside, hence the +1: a preview at (10, 10) of 100 x
  // 50 with margin 10 gives a host of 120 x 70.
  const QRect r = preview.geometry();
  host->resize(qMax(r.right() + 1 + margin, 1), qMax(r.bottom() + 1 + margin, 1));
}

void KeepPreviewHostFitted(QWidget* host, QWidget& preview, int margin) {
  // The new filter belongs to host through its QObject parent and is deleted with it.
  new TPreviewHostFitter(host, preview, margin);
}

QHBoxLayout* CreateOkCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel) {
  ok = Button("Ok", "OKButton");
  ok->setDefault(true);
  cancel = Button("Cancel", "Cancelbutton");
  // Ok is the default button, and Cancel is kept from becoming the default when it has focus, so
  // Enter still means Ok.
  cancel->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  // The stretch comes first, pushing the buttons to the right.
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

QHBoxLayout* CreateOkCancelHelpRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel,
                                   QPushButton*& help, int helpTopic, TMouseHelp mouseHelp) {
  QHBoxLayout* row = CreateOkCancelRow(dialog, ok, cancel);
  help = Button("Help", "Helpbutton");
  help->setAutoDefault(false);
  ConnectHelpButton(help, helpTopic);
  row->addWidget(help);
  if (mouseHelp == TMouseHelp::With) row->addWidget(CreateMouseHelpButton());
  return row;
}

QHBoxLayout* CreateCaptionRow(const QString& caption, QWidget* control) {
  auto* label = new QLabel(caption);
  label->setBuddy(control);
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(control, 1);
  return row;
}

QWidget* CreateFontSizeArrows(QToolButton*& up, QToolButton*& down) {
  auto* arrows = new QWidget;
  arrows->setObjectName(QStringLiteral("RapidChangeFontSize"));
  arrows->setToolTip(QStringLiteral("Font size"));
  up = new QToolButton;
  up->setObjectName(QStringLiteral("FontSizeUpButton"));
  up->setArrowType(Qt::UpArrow);
  down = new QToolButton;
  down->setObjectName(QStringLiteral("FontSizeDownButton"));
  down->setArrowType(Qt::DownArrow);
  auto* layout = new QVBoxLayout(arrows);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up);
  layout->addWidget(down);
  return arrows;
}

bool StepFontSize(TGFont& font, bool up) {
  // The bound is checked on the current size only, so 148 points going up is set to 153.
  if (up ? font.Size() >= 150 : font.Size() <= 10) return false;
  font.SetSize(font.Size() + (up ? 5 : -5));
  return true;
}

bool TextEntered(QLineEdit* edit) {
  // Only an empty text fails; spaces alone count as text.
  if (!edit->text().isEmpty()) return true;
  ShowInformation(QStringLiteral("Please enter some text"));
  edit->setFocus();
  return false;
}

QComboBox* CreateCombo(const char* name, const QStringList& items) {
  auto* combo = new QComboBox;
  combo->setObjectName(QString::fromLatin1(name));
  combo->addItems(items);
  return combo;
}

QStringList FillDirectionNames() {
  return {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("Left"),
          QStringLiteral("Right")};
}

QStringList OutlineStyleNames() {
  return {QStringLiteral("Solid Line"),      QStringLiteral("Dash Line"),
          QStringLiteral("Dotted Line"),     QStringLiteral("DashDot Line"),
          QStringLiteral("DashDotDot Line"), QStringLiteral("Clear")};
}

int OutlineStyleIndex(TPenStyle style) {
  // Every other style maps to its ordinal, so the names list must follow TPenStyle's order.
  return style == TPenStyle::psInsideFrame ? 0 : Ord(style);
}

void ListFolder(const QDir& folder, QListWidget* folders, QListWidget* files,
                const QStringList& patterns, QDir::Filters filter) {
  folders->clear();
  // ".." leads the folder list except at a root; subfolders are sorted by name with case counting,
  // files ignoring case, and the "." and ".." entries are left out.
  if (!folder.isRoot()) folders->addItem(QStringLiteral(".."));
  folders->addItems(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
  files->clear();
  files->addItems(folder.entryList(patterns, filter, QDir::Name | QDir::IgnoreCase));
}
