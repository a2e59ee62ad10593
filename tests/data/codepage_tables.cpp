// The two code pages of the tournament database: OEM 850 (normal mode) and
// Windows-1252 (export mode).

#include <QFile>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "data/codepage/CodePage.h"
#include "data/dbf/DbfFile.h"
#include "dbf_TestSupport.h"

using namespace Qt::StringLiterals;

namespace sv {
namespace {

// All 256 byte values, each at the index equal to its value, for whole-table round trips.
QByteArray allBytes()
{
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    return bytes;
}

TEST(CodePage, MapsGermanLettersBothWays)
{
    struct Case
    {
        QString text;
        QByteArray oem;
        QByteArray ansi;
    };
    // Each text with its expected bytes in both code pages; a character a page lacks becomes '?'.
    const std::vector<Case> cases = {
        {u"äöüß"_s, "\x84\x94\x81\xE1", "\xE4\xF6\xFC\xDF"},
        {u"ÄÖÜ"_s, "\x8E\x99\x9A", "\xC4\xD6\xDC"},
        {u"Müller-Lüdenscheidt"_s, "M\201ller-L\201denscheidt",
         "M\374ller-L\374denscheidt"},  // octal escapes end after three digits
        {u"é€"_s, "\x82?", "\xE9\x80"}, // no euro sign in code page 850
        {u"日本"_s, "??", "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(codepage::encode(c.text, csASCII), c.oem);
        EXPECT_EQ(codepage::encode(c.text, csANSI), c.ansi);
        // A '?' marks a lossy encoding, so decoding back is checked only when none appears.
        if (!c.oem.contains('?'))
            EXPECT_EQ(codepage::decode(c.oem, csASCII), c.text);
        if (!c.ansi.contains('?'))
            EXPECT_EQ(codepage::decode(c.ansi, csANSI), c.text);
    }
}

TEST(CodePage, EveryByteDecodesToOneCharacterAndBack)
{
    const QByteArray bytes = allBytes();
    for (const TCharacterSet charset : {csASCII, csANSI}) {
        SCOPED_TRACE(int(charset));
        const QString text = codepage::decode(bytes, charset);
        // Every byte decodes to exactly one QChar, so the text keeps 256 characters and encoding
        // restores the bytes.
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(codepage::encode(text, charset), bytes);
        QByteArray utf8 = "kept ";
        codepage::appendUtf8(bytes, charset, utf8);
        // appendUtf8 adds to what the buffer already holds and must match decoding followed by
        // UTF-8 conversion.
        EXPECT_EQ(utf8, "kept " + text.toUtf8());
    }
    // The bytes that Windows-1252 leaves undefined decode to the control characters with the same
    // numbers, so the round trip stays lossless.
    EXPECT_EQ(codepage::decode("\x81\x8D\x8F\x90\x9D", csANSI), u"\u0081\u008D\u008F\u0090\u009D"_s);
}

TEST(CodePage, ReadsAnOemTableFromTheWild)
{
    // Written by another program in code page 850 (its header claims 1252).
    const DbfFile table = DbfFile::open(test::dbfCorpusDir() + u"/tmontaigu-dbase-rs/cp850.dbf"_s);
    // Reading with csASCII ignores the header's claim and gives the right umlauts.
    EXPECT_EQ(table.fieldText(1, u"TEXT", csASCII), u"Äöü!§$%&/"_s);
}

} // namespace
} // namespace sv
