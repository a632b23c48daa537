#pragma once
// A channel's name: where it is kept, what it may hold and how it is stored. The settings
// store holds it under "Chname" and the channel's two-digit number ("Chname01" for channel
// index 0); a channel without one is called "Ch" and the number. A name the operator types
// holds the characters of the language's ANSI code page, at most MaxBytes of it; a stored
// name is taken as it is, whatever it holds.
#include <QString>

#include "resources/StringTable.h"

#include <vector>

namespace platform {
class Settings;
}

namespace chname {

// ch is the channel index, 0..94.
QString key(int ch);
QString fallback(int ch);
// The stored name, or the fallback when none is stored.
QString stored(const platform::Settings &settings, int ch);

// Longest name the operator may type, in bytes of the platform's ANSI code page.
constexpr int MaxBytes = 12;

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

// The characters of one byte a name can show (control characters become blanks): those of
// Windows-1252 in English, the ASCII and half-width katakana ones in Japanese.
std::vector<char16_t> singleByteChars(Language lang);

// The characters of two bytes a name can hold, in order: those of code page 932 in
// Japanese (decoded once in a run), none in English; none either when Qt has no converter
// for the code page (built without ICU), and then inCodePage admits every character.
const std::vector<char16_t> &doubleByteChars(Language lang);

} // namespace chname
