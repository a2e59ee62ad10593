/*
 * Converts between Unicode and the two single-byte code pages a table may use: code page 850 for
 * csASCII and Windows-1252 for csANSI. Bytes below 0x80 are ASCII in both, and each byte above
 * indexes a 128-entry high-half table. The 850 table is written out here, and the 1252 table is
 * built once from the support layer's decoder. decode and encode map through that table, while
 * appendUtf8 uses a second table of ready UTF-8 sequences derived from it, so scanning many
 * records needs no intermediate QString.
 */
#include "CodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "support/Windows1252.h"

namespace sv::codepage {

namespace {

using HighHalf = std::array<char16_t, 128>;

// Bytes 0x80-0xFF of code page 850 (the lower half is ASCII in both pages), eight to a
// line as code page charts print them.
// clang-format off
constexpr HighHalf cp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Windows-1252 is the support layer's; its high half is taken from there.
HighHalf windows1252HighHalf()
{
    // Decodes bytes 0x80 to 0xFF in one call, and then text[i] is taken as the character for byte
    // 0x80 + i.
    QByteArray bytes(128, Qt::Uninitialized);
    for (int i = 0; i < 128; ++i)
        bytes[i] = char(0x80 + i);
    const QString text = DecodeWindows1252(bytes);
    HighHalf half{};
    for (int i = 0; i < 128; ++i)
        half[i] = text[i].unicode();
    return half;
}

const HighHalf& highHalf(TCharacterSet charset)
{
    static const HighHalf cp1252 = windows1252HighHalf();
    // Any value other than csANSI selects code page 850. The 1252 table is built on first use
    // only.
    return charset == csANSI ? cp1252 : cp850;
}

// UTF-8 of each high byte, precomputed so a scan writes bytes without decoding.
struct Utf8Half
{
    std::array<std::array<char, 3>, 128> bytes{};
    std::array<std::uint8_t, 128> size{};

    explicit Utf8Half(const HighHalf& half)
    {
        for (int i = 0; i < 128; ++i) {
            const char16_t c = half[i];
            // Characters below 0x800 take the two-byte form, the others three bytes. For example,
            // U+00E9 gives 0xC3 0xA9.
            if (c < 0x800) {
                bytes[i] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0};
                size[i] = 2;
            } else {
                bytes[i] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
                size[i] = 3;
            }
        }
    }
};

const Utf8Half& utf8Half(TCharacterSet charset)
{
    static const Utf8Half oem(highHalf(csASCII));
    static const Utf8Half ansi(highHalf(csANSI));
    return charset == csANSI ? ansi : oem;
}

} // namespace

QString decode(QByteArrayView bytes, TCharacterSet charset)
{
    const HighHalf& half = highHalf(charset);
    // Each byte gives one character, so the result has exactly bytes.size() characters and is
    // filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = b < 0x80 ? QChar(char16_t(b)) : QChar(half[b - 0x80]);
    }
    return text;
}

QByteArray encode(QStringView text, TCharacterSet charset)
{
    const HighHalf& half = highHalf(charset);
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        char byte = '?';
        if (c.unicode() < 0x80) {
            byte = char(c.unicode());
        } else {
            // Linear search of the 128 entries, where the first match wins. A character found in
            // none keeps '?'.
            for (int i = 0; i < 128; ++i) {
                if (half[i] == c.unicode()) {
                    byte = char(0x80 + i);
                    break;
                }
            }
        }
        *out++ = byte;
    }
    return bytes;
}

void appendUtf8(QByteArrayView bytes, TCharacterSet charset, QByteArray& out)
{
    const Utf8Half& half = utf8Half(charset);
    const qsizetype start = out.size();
    out.resize(start + 3 * bytes.size()); // within the capacity once out has grown
    char* dst = out.data() + start;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            *dst++ = byte;
        } else {
            // Copies all three slots even for a two-byte sequence. The worst-case resize above
            // leaves room for this. dst advances only by the real size, so the extra byte is
            // overwritten or cut off by the final resize.
            std::memcpy(dst, half.bytes[b - 0x80].data(), 3);
            dst += half.size[b - 0x80];
        }
    }
    // Shrinks to the bytes actually written. Example: 4 input bytes, two of them above 0x80 and
    // mapped to two-byte sequences, leave 2 + 4 = 6 bytes of the 12 reserved.
    out.resize(dst - out.constData());
}

} // namespace sv::codepage
