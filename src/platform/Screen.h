#pragma once

#include <QtGlobal>
#include <functional>

// Logical pixels per inch of the screen: one inch at zoom 1.0 is this many
// design pixels. Tests pin it with SetScreenPixelsPerInch (0 = ask the screen).
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int ppi);

// Colour depth of the primary screen in bits per pixel.
int ScreenColorDepth();

// Millisecond tick counter (wraps at 2^32, like the system's; never 0). Tests replace
// the source with SetTickSource; an empty function restores the real clock.
quint32 GetTickCount();
void SetTickSource(std::function<quint32()> source);
