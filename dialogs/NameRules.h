#pragma once
// Rules for texts the operator types that later go into the settings store, the
// displays and the program's text files (channel names, unit texts).
#include <QString>

#include "resources/StringTable.h"

class QFont;

namespace names {

// Longest channel name, in bytes of the platform's ANSI code page.
constexpr int ChnameMaxBytes = 12;

// Whether the ANSI code page of the language holds c: Windows-1252 for English; for
// Japanese Shift-JIS as code page 932 has it, without its user-defined area (characters
// no font draws).
bool inCodePage(char32_t c, Language lang);

// text as the code page keeps it: each character it lacks becomes "?", as the conversion
// to the code page makes it.
QString toCodePage(const QString &text, Language lang);

// Length of text in the ANSI code page of the language: Shift-JIS for Japanese (ASCII and
// half-width katakana one byte, every other character two), Windows-1252 otherwise (one
// byte per character; characters it lacks become one replacement byte).
int ansiByteLength(const QString &text, Language lang);

// The longest leading part of text that fits in maxBytes.
QString truncateToBytes(const QString &text, int maxBytes, Language lang);

// As wide as a channel name of lang can be drawn in font: of the names of one character
// of the code page repeated to ChnameMaxBytes bytes, the one whose whole text is widest.
// Boxes that show names are sized for it, so no name moves what is beside them. Measured
// once per font and language in a run; the first time in Japanese takes a noticeable
// while (its thousands of double-byte characters), so it waits until the first window is
// on screen (widestSingleByteName before).
QString widestName(const QFont &font, Language lang);

// The same among the characters of one byte only: every one in English, the ASCII and
// half-width katakana in Japanese. Cheap for a size wanted before the first window is on
// screen; widestName may be wider in Japanese.
QString widestSingleByteName(const QFont &font, Language lang);

} // namespace names
