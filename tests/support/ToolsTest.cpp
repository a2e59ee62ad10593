/*
 * Checks the tolerant readers for numbers, integers, dates, times and date-times, the name and
 * comma helpers, SQL quoting, the temporary folder and byte-for-byte file copying. Text the
 * readers cannot read gives 0 or a null value. Dates or times that look well formed but do not
 * exist throw EConvertError.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "support/Exception.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;
using namespace sv;

TEST(Tools, ReadNumberIsTolerant)
{
    // Comma and period both serve as the decimal mark. When both occur, the later one is the
    // decimal mark and the other groups thousands, so "1.234,5" and "1,234.5" both give 1234.5.
    // Empty text, letters, inf, nan and an overflowing exponent give 0.
    const struct
    {
        QString text;
        double value;
    } cases[] = {
        {u"3,20"_s, 3.2},
        {u"12.5"_s, 12.5},
        {u"1.234,5"_s, 1234.5},
        {u"1,234.5"_s, 1234.5},
        {u"1.000.000"_s, 1000.0},
        {u" -7 "_s, -7},
        {u"42"_s, 42},
        {u",5"_s, 0.5},
        {u"5,"_s, 5},
        {u""_s, 0},
        {u"abc"_s, 0},
        {u"1a"_s, 0},
        {u"inf"_s, 0},
        {u"nan"_s, 0},
        {u"1e999"_s, 0},
        {u"."_s, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << c.text.toStdString();
}

TEST(Tools, ReadInteger)
{
    const struct
    {
        QString text;
        int value;
    } cases[] = {
        {u"17"_s, 17}, {u"  -3"_s, -3}, {u"+8 "_s, 8},         {u"1.5"_s, 0},
        {u""_s, 0},    {u"x"_s, 0},     {u"99999999999"_s, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadInteger(c.text), c.value) << c.text.toStdString();
}

TEST(Tools, ReadDateAcceptsThreeWritings)
{
    const QDate may17(2010, 5, 17);
    for (const QString& text : {u"17.05.2010"_s, u"17052010"_s, u"20100517"_s, u"2010.05.17"_s})
        EXPECT_EQ(ReadDate(text), may17) << text.toStdString();
    // Empty text, an all-zero date, too few digits or letters give a null date without throwing.
    for (const QString& text : {u""_s, u"00000000"_s, u"2010"_s, u"201005"_s, u"abcdefgh"_s})
        EXPECT_TRUE(ReadDate(text).isNull()) << text.toStdString();
    // Well-formed but impossible dates throw: day 32, month 13, and 29 February 2011, since 2011
    // is no leap year.
    for (const QString& text : {u"32.05.2010"_s, u"20101317"_s, u"29022011"_s})
        EXPECT_THROW(ReadDate(text), EConvertError) << text.toStdString();
}

TEST(Tools, ReadTimeAndDateTime)
{
    EXPECT_EQ(ReadTime(u"08:30:15"_s), QTime(8, 30, 15));
    EXPECT_EQ(ReadTime(u"8:05"_s), QTime(8, 5));
    for (const QString& text : {u""_s, u"25:00:00"_s, u"12-30"_s, u"ab:cd"_s})
        EXPECT_THROW(ReadTime(text), EConvertError) << text.toStdString();

    EXPECT_EQ(ReadDateTime(u"2010-05-17T14:03:09"_s), QDateTime(QDate(2010, 5, 17), QTime(14, 3, 9)));
    EXPECT_EQ(ReadDateTime(u"2010-05-17 14:03"_s), QDateTime(QDate(2010, 5, 17), QTime(14, 3)));
    EXPECT_EQ(ReadDateTime(u"2010-05-17"_s), QDateTime(QDate(2010, 5, 17), QTime(0, 0)));
    for (const QString& text :
         {u""_s, u"17.05.2010 14:03"_s, u"2010-02-30T10:00:00"_s, u"2010-05-17T24:00"_s})
        EXPECT_THROW(ReadDateTime(text), EConvertError) << text.toStdString();
}

TEST(Tools, JudgeIndexAndTightenComma)
{
    // The fifth character decides: uppercase E gives 1, C gives 3 and B gives 5. Lowercase
    // letters, other letters and a string of only four characters give 0.
    EXPECT_EQ(JudgeIndex(u"RichtE"_s), 0);
    EXPECT_EQ(JudgeIndex(u"xxxxE"_s), 1);
    EXPECT_EQ(JudgeIndex(u"xxxxC"_s), 3);
    EXPECT_EQ(JudgeIndex(u"xxxxBrest"_s), 5);
    EXPECT_EQ(JudgeIndex(u"xxxxc"_s), 0);
    EXPECT_EQ(JudgeIndex(u"xxxx"_s), 0);

    // Spaces around the whole text and around the first comma go; later commas and inner spaces
    // stay.
    EXPECT_EQ(TightenComma(u"  Meier  ,   Hans  "_s), u"Meier,Hans"_s);
    EXPECT_EQ(TightenComma(u" Meier, Hans, Jr "_s), u"Meier,Hans, Jr"_s);
    EXPECT_EQ(TightenComma(u"  Meier Hans "_s), u"Meier Hans"_s);
}

TEST(Tools, SplitNamesAndQuotedSql)
{
    const struct
    {
        QString text;
        QStringList names;
    } cases[] = {
        {u"A, B"_s, {u"A"_s, u"B"_s}},
        {u"  A\tB "_s, {u"A"_s, u"B"_s}},
        {u"A,,B"_s, {u"A"_s, QString(), u"B"_s}},
        {u"A,"_s, {u"A"_s, QString()}},
        {u"A , B, "_s, {u"A"_s, u"B"_s}},
        {u"Ring 2\t,C"_s, {u"Ring"_s, u"2"_s, u"C"_s}},
        {u""_s, {}},
        {u"O'Neil"_s, {u"O'Neil"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitNames(c.text), c.names) << c.text.toStdString();
    EXPECT_EQ(QuotedSql(u"O'Neil"_s), u"'O''Neil'"_s);
}

TEST(Tools, FilesAndFolders)
{
    EXPECT_TRUE(GetTempFolder().endsWith(u'/'));
    QTemporaryDir dir;
    const QString source = dir.filePath(u"a.bin"_s);
    const QString destination = dir.filePath(u"b.bin"_s);
    // The zero, 0xFF and CR LF bytes must arrive untranslated, and the longer old destination must
    // be cut to the new length.
    const QByteArray bytes("\x00\x01\xff\r\n", 5);
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        QFile old(destination);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("longer old contents");
    }
    EXPECT_TRUE(CopyFileContents(source, destination));
    QFile copy(destination);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    EXPECT_THROW(CopyFileContents(dir.filePath(u"missing"_s), destination), EInOutError);
}
