#pragma once
#include <QString>

// Captions and messages come from a numbered string table held in English and
// Japanese. The language follows the platform's locale and is a process-wide
// choice, set once at start (tests switch it).
enum class Language { English, Japanese };

Language languageFromEnvironment(); // LC_ALL, LC_MESSAGES, LANG, in that order; "ja*" -> Japanese
// Process-wide choice, set once at start (tests switch it); Qt's own texts follow it once
// the application object exists (resources/QtTranslation.h).
void setLanguage(Language lang);
Language currentLanguage();
QString LoadResString(int id); // text of id in the current language; unknown id -> "#<id>" (never throws)
// The short form the windows use for their captions and messages.
inline QString S(int id)
{
    return LoadResString(id);
}
bool hasResString(int id); // id exists in the current table
