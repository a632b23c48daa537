/*
 * Builds a channel's settings key and fallback name, and fits text to the language's ANSI code
 * page. Byte counts follow a fixed width rule, while Japanese membership is looked up in a table
 * decoded through Qt on first need and shared by later calls. toCodePage replaces characters
 * without shortening the text to a limit; truncateToBytes shortens it without replacing any. Text
 * is walked as UTF-32, so a surrogate pair counts as one character.
 */
#include "core/ChannelName.h"

#include "platform/Settings.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace chname {

namespace {

QString number(int ch)
{
    // The index is zero-based and the shown number is not: 0 gives "01", 94 gives "95".
    return QStringLiteral("%1").arg(ch + 1, 2, 10, QLatin1Char('0'));
}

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

// The double-byte characters of code page 932 in order, decoded from every pair of lead
// and trail bytes it uses.
std::vector<char16_t> decodeCp932DoubleBytes()
{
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
    // Sorted by UTF-16 value for the binary search in inCodePage; the code page holds some
    // characters at more than one code, so repeats are dropped.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

} // namespace

QString key(int ch)
{
    return QStringLiteral("Chname") + number(ch);
}

QString fallback(int ch)
{
    return QStringLiteral("Ch") + number(ch);
}

QString stored(const platform::Settings &settings, int ch)
{
    return settings.get(key(ch), fallback(ch));
}

bool inCodePage(char32_t c, Language lang)
{
    if (lang == Language::Japanese) {
        if (singleByteInJapanese(c))
            return true;
        const std::vector<char16_t> &dbcs = doubleByteChars(lang);
        // Without the converter the rule cannot tell, and keeps the text as typed.
        if (dbcs.empty())
            return true;
        // The range test must precede the narrowing: U+14E00 would otherwise become 0x4E00 and
        // pass as another character.
        return c <= 0xFFFF && std::binary_search(dbcs.begin(), dbcs.end(), char16_t(c));
    }
    // Unicode has control characters at 0x80 to 0x9F, so these fall through to the lookup, which
    // refuses them.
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
        // A character goes in whole or not at all: after eleven ASCII letters a kanji brings n to
        // 13, past a limit of 12, and the result stays at eleven bytes. Stopping, not skipping,
        // keeps it a leading part.
        if (n > maxBytes)
            break;
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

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

const std::vector<char16_t> &doubleByteChars(Language lang)
{
    static const std::vector<char16_t> none;
    if (lang != Language::Japanese)
        return none;
    // Built on the first Japanese call and kept for the run, even when empty, so the returned
    // reference stays valid.
    static const std::vector<char16_t> cp932 = decodeCp932DoubleBytes();
    return cp932;
}

} // namespace chname
