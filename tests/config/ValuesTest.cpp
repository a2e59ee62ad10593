/*
 * Tests the conversions that the settings files use for their values. Colors are written as table
 * names or signed decimals and read back from names, "$" hex or decimals. Integers are parsed with
 * 32-bit limits. Passwords are scrambled, encoded to a safe alphabet and decoded back. The
 * client-name setting becomes an SQL filter. Each table-driven test wraps its case in
 * SCOPED_TRACE, so a failure names its input.
 */
#include <random>

#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "config/Colors.h"
#include "config/SvSettings.h"
#include "config/TextForms.h"

using namespace Qt::StringLiterals;
using namespace sv;

TEST(ColorTest, EveryIdentifierIsWrittenAndReadBack)
{
    for (const TColorIdent& ident : ColorIdents) {
        const QString name =
            QString::fromLatin1(ident.Name.data(), static_cast<qsizetype>(ident.Name.size()));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ColorToText(ident.Value), name);
        // The upper-cased name must still give the value, so lookup ignores case; clFuchsia is the
        // default returned when the text cannot be read.
        EXPECT_EQ(TextToColor(name.toUpper(), clFuchsia), ident.Value);
    }
}

TEST(ColorTest, TextsOutsideTheTable)
{
    struct Case
    {
        const char* text;
        TColor expected;
    };
    // "$ff000005" and "-16777211" are the same 32-bit pattern, since 0xFF000005 - 2^32 =
    // -16777211, and both give clWindow. 16744512 equals 0xFF8040. A trailing space, an unknown
    // name or more than 32 bits of hex fall back to the default.
    const Case cases[] = {
        {"$00FF8040", 0x00FF8040}, {"$ff000005", clWindow},   {"-16777211", clWindow},
        {"16744512", 0x00FF8040},  {"", clFuchsia},           {"clGreen2", clFuchsia},
        {"12 ", clFuchsia},        {"$1FFFFFFFF", clFuchsia},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToColor(QString::fromLatin1(c.text), clFuchsia), c.expected);
    }
    EXPECT_EQ(ColorToText(0x00FF8040), u"16744512"_s);
    // Writing always uses signed decimal: 0xFF00001F is -16777216 + 31 = -16777185.
    EXPECT_EQ(ColorToText(static_cast<TColor>(0xFF00001F)), u"-16777185"_s);
}

TEST(TextFormTest, IntegersAsTheFilesWriteThem)
{
    struct Case
    {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    // Leading spaces pass but trailing characters do not. 2147483648 exceeds int32, while
    // "$FFFFFFFF" is taken as a bit pattern and gives -1. Only ASCII digits count, so the
    // non-ASCII digit fails.
    const Case cases[] = {
        {"0", 0},
        {"  42", 42},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", {}},
        {"$FFFFFFFF", -1},
        {"0x1f", 31},
        {"+7", 7},
        {"", {}},
        {"-", {}},
        {"$", {}},
        {"12abc", {}},
        {"1.5", {}},
        {"٣", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToInteger(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(PasswordTest, AnyTextSurvivesScrambleEncodeDecodeUnscramble)
{
    QString everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte += QChar(i);
    // A fixed seed gives the same random passwords on every run, so a failure repeats.
    std::mt19937 random(2026);
    QStringList passwords{u""_s, u"a"_s, u"ab"_s, u"abc"_s, everyByte, u"Kennwort€Ω😀<&>\"'"_s};
    for (int n = 0; n < 200; ++n) {
        QString text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // Units stay below 0xD000, under the surrogate range, so no lone surrogate half enters
            // the text.
            char16_t unit = static_cast<char16_t>(random() % 0xD000);
            text += QChar(unit);
        }
        passwords << text;
    }
    for (const QString& plain : std::as_const(passwords)) {
        const QString scrambled = ScramblePassword(plain);
        // Scrambling is its own inverse: applied twice, it yields the plain text again.
        EXPECT_EQ(ScramblePassword(scrambled), plain);
        const QString encoded = EncodePassword(scrambled);
        for (const QChar ch : encoded)
            ASSERT_TRUE(ch.isLetterOrNumber() || ch == u'-' || ch == u'_') << encoded.toStdString();
        EXPECT_EQ(DecodePassword(encoded), scrambled);
    }
    // Without this check, a scramble that changed nothing would pass every round trip above.
    EXPECT_NE(ScramblePassword(u"geheim"_s), u"geheim"_s);
}

TEST(PasswordTest, DecodingStopsAtTheFirstForeignCharacter)
{
    const QString encoded = EncodePassword(ScramblePassword(u"secret"_s));
    // Decoding ends at '!', so the appended text is ignored and the password still comes back
    // whole.
    EXPECT_EQ(ScramblePassword(DecodePassword(encoded + u"!garbage"_s)), u"secret"_s);
    // Six characters hold 36 bits: four bytes, the last four bits dropped.
    EXPECT_EQ(DecodePassword(encoded.left(6)).toUtf8().size(), 4);
    EXPECT_EQ(DecodePassword(u"=="_s), QString());
}

using ClientFilterTest = ConfigTest;

TEST_F(ClientFilterTest, NamesBecomeQuotedConditions)
{
    struct Case
    {
        const char* clName;
        const char* filter;
    };
    // Commas and blanks both separate names. An empty item between commas, or after a final comma,
    // gives CLNAME='', but blanks after a final comma give nothing. Every single quote is doubled,
    // so 'O''Brien' stays one literal.
    const Case cases[] = {
        {"", "CLNAME=''"},
        {" \t ", "CLNAME=''"},
        {"A", "CLNAME='A'"},
        {"A, B", "CLNAME='A' OR CLNAME='B'"},
        {"A,B,", "CLNAME='A' OR CLNAME='B' OR CLNAME=''"},
        {"A,,B", "CLNAME='A' OR CLNAME='' OR CLNAME='B'"},
        {"A , B, ", "CLNAME='A' OR CLNAME='B'"},
        {"  Ring 2\t,C", "CLNAME='Ring' OR CLNAME='2' OR CLNAME='C'"},
        {"O'Brien", "CLNAME='O''Brien'"},
        {"x' OR '1'='1", "CLNAME='x''' OR CLNAME='OR' OR CLNAME='''1''=''1'"},
    };
    TSvSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clName);
        settings.CLName = QString::fromUtf8(c.clName);
        EXPECT_EQ(settings.ClientFilter(), QString::fromUtf8(c.filter));
    }
}
