#pragma once
// Whether a text is written (at least in part) in Japanese script: how the tests tell a
// translated text from an English one without listing the translations.
#include <QChar>
#include <QString>

inline bool hasJapaneseScript(const QString &text)
{
    for (QChar c : text) {
        const QChar::Script s = c.script();
        if (s == QChar::Script_Hiragana || s == QChar::Script_Katakana || s == QChar::Script_Han)
            return true;
    }
    return false;
}
