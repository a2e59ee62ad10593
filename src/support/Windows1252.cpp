/*
 * Maps bytes 0x80 to 0x9F through the table and every other byte to the code point of the same
 * value, in both directions; encoding writes characters that have no byte as decimal references.
 */
#include "support/Windows1252.h"

#include <array>

namespace sv {

namespace {

// Bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteOf(char32_t ch)
{
    // Below 0x80 and from 0xA0 to 0xFF the byte equals the code point; other characters are looked
    // up linearly in the table, and -1 means there is no byte.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<int>(ch);
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == ch)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

} // namespace

QString DecodeWindows1252(const QByteArray& bytes)
{
    // There is one character per byte, so every slot of the uninitialized string gets written.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(HighControls[b - 0x80]) : QChar(static_cast<char16_t>(b));
    }
    return text;
}

bool IsWindows1252(char32_t ch)
{
    return byteOf(ch) >= 0;
}

QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text.at(i).unicode();
        // A surrogate pair is one code point and becomes one reference: U+2665 becomes '&#9829;',
        // and a lone surrogate becomes '&#65533;'.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        } else if (text.at(i).isSurrogate()) {
            ch = 0xFFFD; // a lone half of a pair is no character
        }
        const int b = byteOf(ch);
        if (b >= 0)
            bytes.append(static_cast<char>(b));
        else
            bytes.append("&#" + QByteArray::number(static_cast<uint>(ch)) + ';');
    }
    return bytes;
}

} // namespace sv
