#include "core/LeadingNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The power of ten of the first significant digit of a collected number ("-d.ddde-x"
// form, at least one digit): 0 for 1 to 9.99, negative below 1. The exponent saturates,
// so a thousand-digit exponent cannot overflow the sum.
long decimalMagnitude(const std::string &number)
{
    constexpr long Cap = 1L << 40;
    size_t i = number.empty() || number[0] != '-' ? 0 : 1;
    long intDigits = 0; // significant digits before the point
    long fracZeros = 0; // zeros after the point before the first significant digit
    bool significant = false;
    for (; i < number.size() && number[i] != '.' && number[i] != 'e'; ++i) {
        if (significant || number[i] != '0') {
            significant = true;
            ++intDigits;
        }
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] != 'e'; ++i) {
            if (significant)
                continue;
            if (number[i] != '0')
                significant = true;
            else
                ++fracZeros;
        }
    }
    long exponent = 0;
    if (i < number.size() && number[i] == 'e') {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (negative)
            ++i;
        for (; i < number.size(); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), Cap);
        if (negative)
            exponent = -exponent;
    }
    return (intDigits > 0 ? intDigits - 1 : -fracZeros - 1) + exponent;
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
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        while (j < n && isBlank(text[j]))
            ++j;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) {
            if (text[j] == u'-')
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
        // The digits alone can underflow ("0.000...1"), and a negative exponent can still
        // leave a huge number: only the magnitude tells which way it went.
        if (decimalMagnitude(buf) < 0)
            return 0.0;
        return buf.front() == '-' ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    if (ec != std::errc() || std::isnan(v))
        return 0.0;
    if (std::isinf(v))
        return v < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    return v;
}
