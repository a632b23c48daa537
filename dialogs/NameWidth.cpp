#include "dialogs/NameWidth.h"

#include "core/ChannelName.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <functional>
#include <vector>

namespace names {

namespace {

// Of the names of count times one of chars, the one whose whole text is widest in font;
// empty without chars.
QString widestOf(const QFont &font, const std::vector<char16_t> &chars, int count)
{
    // One character's advance ranks them at little cost. Advances are fractional and a
    // name may be kerned, so the whole texts of those within a pixel a character of the
    // first decide, as the boxes measure them.
    const QFontMetricsF fmf(font);
    std::vector<qreal> advances;
    advances.reserve(chars.size());
    for (const char16_t c : chars)
        advances.push_back(fmf.horizontalAdvance(QChar(c)));
    if (advances.empty())
        return QString();
    const qreal near = *std::max_element(advances.begin(), advances.end()) - 1;
    const QFontMetrics fm(font);
    QString widest;
    int widestAdvance = -1;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (advances[i] < near)
            continue;
        const QString name(count, QChar(chars[i]));
        if (const int advance = fm.horizontalAdvance(name); advance > widestAdvance) {
            widest = name;
            widestAdvance = advance;
        }
    }
    return widest;
}

// The widest name of font and lang, measured once in a run: of the single-byte characters
// only, or of every character.
QString cachedName(const QFont &font, Language lang, bool everyCharacter, const std::function<QString()> &measure)
{
    static QHash<QString, QString> names;
    const QString key = font.key() + QLatin1Char('|') + QString::number(font.hintingPreference())
                        + QLatin1String(lang == Language::Japanese ? "|ja" : "|en")
                        + QLatin1String(everyCharacter ? "|all" : "|single");
    if (const auto it = names.constFind(key); it != names.constEnd())
        return *it;
    return *names.insert(key, measure());
}

} // namespace

QString widestSingleByteName(const QFont &font, Language lang)
{
    return cachedName(font, lang, false,
                      [&] { return widestOf(font, chname::singleByteChars(lang), chname::MaxBytes); });
}

QString widestName(const QFont &font, Language lang)
{
    if (lang != Language::Japanese)
        return widestSingleByteName(font, lang);
    return cachedName(font, lang, true, [&] {
        const QString single = widestSingleByteName(font, lang);
        const QString dbcs = widestOf(font, chname::doubleByteChars(lang), chname::MaxBytes / 2);
        const QFontMetrics fm(font);
        return fm.horizontalAdvance(dbcs) > fm.horizontalAdvance(single) ? dbcs : single;
    });
}

} // namespace names
