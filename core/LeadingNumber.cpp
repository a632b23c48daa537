#include "core/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

double leadingNumber(QStringView text)
{
    // Called for every trace on every tick: collects the number's characters without
    // touching the heap for ordinary texts, and converts them locale-independently.
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skip = [&] {
        while (i < n && isBlank(text[i]))
            ++i;
    };
    auto digitAt = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    std::string buf;
    skip();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            buf.push_back('-');
        ++i;
        skip();
    }
    bool any = false;
    while (digitAt(i)) {
        buf.push_back(char(text[i].unicode()));
        any = true;
        ++i;
        skip();
    }
    if (i < n && text[i] == u'.') {
        buf.push_back('.');
        ++i;
        skip();
        while (digitAt(i)) {
            buf.push_back(char(text[i].unicode()));
            any = true;
            ++i;
            skip();
        }
    }
    if (!any)
        return 0.0;
    bool negativeExponent = false;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        while (j < n && isBlank(text[j]))
            ++j;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) {
            negativeExponent = text[j] == u'-';
            if (negativeExponent)
                exp.push_back('-');
            ++j;
        }
        bool expDigits = false;
        while (j < n && (digitAt(j) || isBlank(text[j]))) {
            if (!isBlank(text[j])) {
                exp.push_back(char(text[j].unicode()));
                expDigits = true;
            }
            ++j;
        }
        if (expDigits)
            buf += exp;
    }
    double v = 0.0;
    const char *first = buf.data();
    const char *last = buf.data() + buf.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        if (negativeExponent)
            return 0.0;
        return buf.front() == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    if (ec != std::errc() || std::isnan(v))
        return 0.0;
    if (std::isinf(v))
        return v < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    return v;
}
