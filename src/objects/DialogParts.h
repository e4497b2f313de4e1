#pragma once

// Pieces the object property dialogs and the texture browsers share: the white preview box that
// hosts a preview object, the "Ok", "Cancel", "Help" row, the font-size arrows, the caption
// check of "Ok", the choice lists of the surface settings and the browsers' folder and file
// lists.

#include "design/PenBrush.h"

#include <QDir>
#include <QPoint>
#include <QSize>
#include <QStringList>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;
class TGFont;

// Gives a widget a white background of its own.
void FillWhite(QWidget* widget);

// A scrolling preview box (object name name, at least minimum in size) whose widget, host, is
// white and keeps its own size: the dialog fits it to the preview.
QScrollArea* CreatePreviewBox(const char* name, QSize minimum, QWidget*& host);
// Puts a preview object, made with the dialog as its owner, at topLeft on host under the object
// name name, and shows it.
void HostPreview(QWidget& preview, QWidget* host, const char* name, QPoint topLeft);
// Sizes host to reach margin past the preview's right and bottom edges (at least 1 x 1).
void FitPreviewHost(QWidget* host, const QWidget& preview, int margin);
// The same each time the preview moves or changes size.
void KeepPreviewHostFitted(QWidget* host, QWidget& preview, int margin);

// "Ok" (OKButton, the dialog's default button) and "Cancel" (Cancelbutton) at the right of a
// row. "Cancel" rejects the dialog; the caller connects "Ok".
QHBoxLayout* CreateOkCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel);
// The same row with "Help" (Helpbutton) after them, which opens helpTopic, and last, where
// asked, the pointer-help button "?". Neither "Cancel" nor "Help" takes the Enter key.
enum class TMouseHelp { Without, With };
QHBoxLayout* CreateOkCancelHelpRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel,
                                   QPushButton*& help, int helpTopic,
                                   TMouseHelp mouseHelp = TMouseHelp::With);

// A caption and its control in a row; the control takes the spare width.
QHBoxLayout* CreateCaptionRow(const QString& caption, QWidget* control);

// The font-size arrows (RapidChangeFontSize, hint "Font size"): an up arrow (FontSizeUpButton)
// over a down arrow (FontSizeDownButton).
QWidget* CreateFontSizeArrows(QToolButton*& up, QToolButton*& down);
// One click on a font-size arrow: 5 points larger below 150 points (up) or smaller above 10
// points (down). False, and the font as it was, at the bound.
bool StepFontSize(TGFont& font, bool up);

// "Ok" of a dialog whose text may not be empty: with no text it says "Please enter some text",
// puts the focus in the edit and gives false.
bool TextEntered(QLineEdit* edit);

// A choice list with its object name and items.
QComboBox* CreateCombo(const char* name, const QStringList& items);
// The gradient directions in TFillDirection's order.
QStringList FillDirectionNames();
// The outline styles in TPenStyle's order (without the inside frame).
QStringList OutlineStyleNames();
// The outline style's entry in that list: the inside frame shows as a solid line.
int OutlineStyleIndex(TPenStyle style);

// Lists a folder's subfolders, after ".." unless it is a root, and its files of filter that
// match patterns (by name, ignoring case).
void ListFolder(const QDir& folder, QListWidget* folders, QListWidget* files,
                const QStringList& patterns, QDir::Filters filter);
