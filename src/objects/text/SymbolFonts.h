#pragma once

// Stand-ins for the picture fonts that designs name but Linux machines lack
// ("Wingdings", "Wingdings 2", "Wingdings 3", "Webdings", "Symbol"): each 8-bit character code of
// such a font maps to the Unicode character showing the same picture, drawn in a Unicode symbol
// font. Labels keep the original font name and codes; only drawing and measuring go through the
// stand-in. A real installed font of that name is used as it is.

#include <QFont>
#include <QString>

enum class TSymbolFont { sfNone, sfWingdings, sfWingdings2, sfWingdings3, sfWebdings, sfSymbol };

// Which picture font a font name means (case does not matter).
TSymbolFont SymbolFontOf(const QString& fontName);
// The Unicode character for an 8-bit code of a picture font; 0 when the
// code shows no picture (or the font is none of them).
char32_t SymbolStandIn(TSymbolFont font, int code);
// The 8-bit code a character of a label's text stands for (the inverse of
// how label files decode text), or -1.
int SymbolCodeOf(QChar c);
// The character a label's text holds for an 8-bit code.
QChar SymbolCharOf(int code);

// True when the name needs the stand-in: a picture font that is not
// installed.
bool NeedsSymbolStandIn(const QString& fontName);
// The font to draw in: font itself, or when its family needs the stand-in,
// the same size and style in the Unicode symbol fonts.
QFont SymbolDrawingFont(const QFont& font);
// The text to draw for text shown in fontName: the stand-in characters when
// the font needs the stand-in (codes without a picture keep their
// character), else text itself.
QString SymbolDrawingText(const QString& fontName, const QString& text);
