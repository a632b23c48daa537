#include "dialogs/NameRules.h"

#include <QFontMetrics>
#include <QList>

namespace names {

namespace {
int charBytes(char32_t c, Language lang)
{
    if (lang != Language::Japanese)
        return 1;
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F))
        return 1;
    return 2;
}
} // namespace

int ansiByteLength(const QString &text, Language lang)
{
    int n = 0;
    for (char32_t c : text.toUcs4())
        n += charBytes(c, lang);
    return n;
}

QString truncateToBytes(const QString &text, int maxBytes, Language lang)
{
    int n = 0;
    QString out;
    for (char32_t c : text.toUcs4()) {
        n += charBytes(c, lang);
        if (n > maxBytes)
            break;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString widestName(const QFontMetrics &fm)
{
    // Advances are fractional: one character's rounded width times twelve can rank the
    // characters otherwise than the twelve-character texts a box shows.
    QString widest;
    int widestAdvance = -1;
    for (char c = ' '; c <= '~'; ++c) {
        const QString name(ChnameMaxBytes, QLatin1Char(c));
        if (const int advance = fm.horizontalAdvance(name); advance > widestAdvance) {
            widest = name;
            widestAdvance = advance;
        }
    }
    return widest;
}

} // namespace names
