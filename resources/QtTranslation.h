#pragma once
// Qt's own texts (the standard buttons of message boxes, the file, colour and printer
// dialogs) in the string table's language. Qt ships them apart from its libraries (on
// Debian in qt6-translations-l10n); without them Qt's texts stay English and the program
// runs on.
#include "resources/StringTable.h"

#include <QString>

namespace qttranslation {

// Where Qt's translations are installed.
QString systemFolder();

// Puts Qt's translation for lang from folder on the application, in place of the one put
// there before; English needs none. False when Qt's texts are not in lang now: the file is
// missing or unreadable, or there is no application object yet.
bool use(Language lang, const QString &folder = systemFolder());

} // namespace qttranslation
