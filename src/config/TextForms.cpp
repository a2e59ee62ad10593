/*
 * Parses and writes the plain text forms of integers, booleans and floating-point numbers used in
 * configuration files and design templates. TextToInteger walks the text by hand so that the
 * accepted syntax and the 32-bit range are exact, ReadIntegerText falls back to 0, and the float
 * functions go through the C locale so that the separator is a dot.
 */
#include "config/TextForms.h"

#include <cmath>
#include <limits>

#include <QLocale>
#include <QRegularExpression>

#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// 0 to 15 for a hexadecimal digit, 16 for anything else.
int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 16;
}

} // namespace

// Example: "-2147483648" gets the limit 0x80000000, so bits is 0x80000000 and 0u - bits gives the
// lowest int32. "$FFFFFFFF" gives -1. Only spaces are skipped, and only in front.
std::optional<std::int32_t> TextToInteger(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, and the empty text, are no integer.
    if (i == n)
        return std::nullopt;
    // Hexadecimal stands for the 32 bits themselves ($FF000005 is a system colour);
    // decimal must stay inside the signed range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const int digit = DigitValue(text[i].unicode());
        if (digit >= base)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Checking after every digit keeps value at or below 0xFFFFFFFF before the next multiply,
        // so the 64-bit arithmetic never overflows.
        if (value > limit)
            return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    // The negation wraps in unsigned arithmetic, so a negated hexadecimal value such as "-$1" also
    // becomes -1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

std::int32_t ReadIntegerText(const QString& text)
{
    return TextToInteger(text).value_or(0);
}

QString BoolToText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

bool TextToBool(const QString& text)
{
    // Anything other than TRUE in some case, including an empty text or "1", reads as false.
    return text.compare(u"TRUE"_s, Qt::CaseInsensitive) == 0;
}

QString FloatToText(double value)
{
    return QString::number(value, 'g', 15);
}

std::optional<double> TextToFloat(const QString& text)
{
    // The pattern admits only plain decimal forms with an optional exponent. A text such as
    // "1e999" matches it but overflows, and the finite check below drops it.
    static const QRegularExpression number(u"^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    const QString trimmed = TrimControls(text).toString();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace sv
