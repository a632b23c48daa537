#include "dialogs/NameRules.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

namespace names {

namespace {

// What Windows-1252 has at 0x80 to 0x9F (five of these bytes it leaves unused).
constexpr char16_t Cp1252Extra[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                    0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};

bool singleByteInJapanese(char32_t c)
{
    return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
}

int charBytes(char32_t c, Language lang)
{
    if (lang != Language::Japanese)
        return 1;
    return singleByteInJapanese(c) ? 1 : 2;
}

// The double-byte characters of code page 932 in order, decoded once from every pair of
// lead and trail bytes it uses; empty when Qt has no converter for it (built without ICU).
const std::vector<char16_t> &doubleByteChars()
{
    static const std::vector<char16_t> chars = [] {
        std::vector<char16_t> v;
        QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            return v;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead >= 0xA0 && lead < 0xE0) // half-width katakana, single bytes
                continue;
            QByteArray pairs;
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                if (trail != 0x7F)
                    pairs.append(char(lead)).append(char(trail));
            // A pair the code page leaves free decodes to the replacement character.
            const QString decoded = decoder.decode(pairs);
            for (const QChar c : decoded)
                if (c != QChar::ReplacementCharacter && !singleByteInJapanese(c.unicode())
                    && c.category() != QChar::Other_PrivateUse)
                    v.push_back(c.unicode());
        }
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }();
    return chars;
}

// The characters of one byte a name can show (control characters become blanks).
std::vector<char16_t> singleByteChars(Language lang)
{
    std::vector<char16_t> v;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        v.push_back(c);
    if (lang == Language::Japanese) {
        for (char16_t c = 0xFF61; c <= 0xFF9F; ++c)
            v.push_back(c);
    } else {
        for (char16_t c = 0xA0; c <= 0xFF; ++c)
            v.push_back(c);
        v.insert(v.end(), std::begin(Cp1252Extra), std::end(Cp1252Extra));
    }
    return v;
}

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

bool inCodePage(char32_t c, Language lang)
{
    if (lang == Language::Japanese) {
        if (singleByteInJapanese(c))
            return true;
        const std::vector<char16_t> &dbcs = doubleByteChars();
        // Without the converter the rule cannot tell, and keeps the text as typed.
        if (dbcs.empty())
            return true;
        return c <= 0xFFFF && std::binary_search(dbcs.begin(), dbcs.end(), char16_t(c));
    }
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    return std::find(std::begin(Cp1252Extra), std::end(Cp1252Extra), c) != std::end(Cp1252Extra);
}

QString toCodePage(const QString &text, Language lang)
{
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (inCodePage(c, lang))
            out += QString::fromUcs4(&c, 1);
        else
            out += QLatin1Char('?');
    }
    return out;
}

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

QString widestSingleByteName(const QFont &font, Language lang)
{
    return cachedName(font, lang, false, [&] { return widestOf(font, singleByteChars(lang), ChnameMaxBytes); });
}

QString widestName(const QFont &font, Language lang)
{
    if (lang != Language::Japanese)
        return widestSingleByteName(font, lang);
    return cachedName(font, lang, true, [&] {
        const QString single = widestSingleByteName(font, lang);
        const QString dbcs = widestOf(font, doubleByteChars(), ChnameMaxBytes / 2);
        const QFontMetrics fm(font);
        return fm.horizontalAdvance(dbcs) > fm.horizontalAdvance(single) ? dbcs : single;
    });
}

} // namespace names
