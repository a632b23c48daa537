#pragma once
// Rules for texts the operator types that later go into the settings store, the
// displays and the program's text files (channel names, unit texts).
#include <QString>

#include "resources/StringTable.h"

class QFontMetrics;

namespace names {

// Longest channel name, in bytes of the platform's ANSI code page.
constexpr int ChnameMaxBytes = 12;

// As wide as a channel name can be drawn in fm's font: of the names of ChnameMaxBytes
// printable ASCII characters all alike, the one whose whole text is widest. Boxes that
// show names are sized for it, so no name moves what is beside them.
QString widestName(const QFontMetrics &fm);

// Length of text in the ANSI code page of the language: Shift-JIS for Japanese (ASCII and
// half-width katakana one byte, every other character two), Windows-1252 otherwise (one
// byte per character; characters it lacks become one replacement byte).
int ansiByteLength(const QString &text, Language lang);

// The longest leading part of text that fits in maxBytes.
QString truncateToBytes(const QString &text, int maxBytes, Language lang);

} // namespace names
