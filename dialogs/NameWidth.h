#pragma once
// How wide a channel name can be drawn: boxes and labels that show names are sized for
// the widest one, so no name moves what is beside them. What a name may hold is in
// core/ChannelName.h.
#include <QString>

#include "resources/StringTable.h"

class QFont;

namespace names {

// As wide as a channel name of lang can be drawn in font: of the names of one character
// of the code page repeated to chname::MaxBytes bytes, the one whose whole text is widest.
// Measured once per font and language in a run; the first time in Japanese takes a
// noticeable while (its thousands of double-byte characters), so it waits until the first
// window is on screen (widestSingleByteName before).
QString widestName(const QFont &font, Language lang);

// The same among the characters of one byte only: every one in English, the ASCII and
// half-width katakana in Japanese. Cheap for a size wanted before the first window is on
// screen; widestName may be wider in Japanese.
QString widestSingleByteName(const QFont &font, Language lang);

} // namespace names
