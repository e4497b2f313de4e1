#pragma once

// Window placement saved to and restored from the preferences; dialogs centred over the main
// window.

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;
class TIniFile;

// The program's main window, over which dialogs are centred.
QWidget* MainForm();
void SetMainForm(QWidget* form);

// Centres the main window on the screen, and any other form over the main
// window (on the screen when the main window is maximised).
void CenterForm(QWidget* form);

// The preferences section of a window's placement: its class name followed by
// "_Placement", and by the pixels per inch when those exceed 96.
QString PlacementSection(const QString& className, int pixelsPerInch);

// Keeps a stored rectangle on a screen of the given size: moved left by what
// sticks out on the right, then to 1 when left is negative; likewise vertically.
QRect ClampToScreen(QRect rect, const QSize& screen);

// Save and restore a window's normal-state rectangle (Left, Top, Right, Bottom)
// and whether it is maximised, in the preferences file.
void SaveWindowPlacement(QWidget* form, TIniFile& ini);
void RestoreWindowPlacement(QWidget* form, const TIniFile& ini);
