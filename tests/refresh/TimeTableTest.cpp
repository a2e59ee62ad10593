/*
 * Tests the time table that a forced refresh yields. It covers which of today's divisions are
 * listed under a court filter, which one is marked as due now, and the columns, heading and info
 * text built from an entry. It also covers lead times in timetable mode, the sponsor picture, the
 * failure case, and how stored picture paths resolve in a data folder. The fixture's SetUp fills
 * one day's programme that every case reads. TimeTable() forces each refresh, so remembered values
 * never turn a call into a skip.
 */
#include <climits>

#include <QDir>
#include <QFile>

#include "RefreshTestBase.h"
#include "refresh/TimeTable.h"

using namespace Qt::StringLiterals;
using namespace sv;
using namespace sv::test;

namespace {

class TimeTableTest : public RefreshTestBase
{
protected:
    void SetUp() override
    {
        RefreshTestBase::SetUp();
        // Without this setting the refresh returns no time table at all, as the failure test
        // checks at its start.
        m_settings->ShowTimeTable = true;
        AddDivision(u"01"_s, u"A"_s, u"08:00:00"_s, u"A"_s);
        // This division carries a RESERVE0 value and appears in none of the listings below.
        AddDivision(u"02"_s, u"1"_s, u"10:20:00"_s, u"A"_s, u"X1"_s);               // not listed
        // This division carries a REFNUM and appears in none of the listings below.
        AddDivision(u"03"_s, u"1"_s, u"09:30:00"_s, QString(), QString(), u"R1"_s); // not listed
        // Blank division and blank court: it is listed only with no court filter or with
        // "{Empty}". Its heading has no "/".
        AddDivision(u"04"_s, QString(), u"10:00:00"_s, QString());
        AddDivision(u"05"_s, u"1"_s, u"10:30:00"_s, u"B"_s);
        // The same division once more, later: the later row is the marked one.
        m_show->AddDivision(DivisionRow(u"05"_s, u"1"_s, u"10:40:00"_s, u"B"_s));
        // Another day's division never shows.
        auto tomorrow = DivisionRow(u"06"_s, u"1"_s, u"09:00:00"_s, u"A"_s);
        // Index 2 is DATUM in DivisionRow's order, so only the date moves to the next day.
        tomorrow[2].second = m_now.date().addDays(1).toString(u"dd.MM.yyyy"_s);
        m_show->AddDivision(tomorrow);
    }

    // Each row has two PRTEXT lines and two judges, which the column test expects joined by
    // newlines.
    TShowFixture::Values DivisionRow(const QString& prnr, const QString& abtlg, const QString& startds,
                                     const QString& court)
    {
        return {{u"PRNR"_s, prnr},
                {u"ABTLG"_s, abtlg},
                {u"DATUM"_s, m_now.date().toString(u"dd.MM.yyyy"_s)},
                {u"STARTDS"_s, startds},
                {u"PLATZTXT"_s, court},
                {u"PRART"_s, u"SP"_s},
                {u"PRTEXT1"_s, u"Text "_s + prnr},
                {u"PRTEXT3"_s, u"Third "_s + prnr},
                {u"RICHTER1"_s, u"Judge A"_s},
                {u"RICHTER2"_s, u"Judge B"_s}};
    }

    void AddDivision(const QString& prnr, const QString& abtlg, const QString& startds, const QString& court,
                     const QString& reserve0 = {}, const QString& refnum = {})
    {
        // Every division gets its own competition row, whose PRFBEZ, STARTFOL, RESERVE0 and REFNUM
        // feed the listing and the columns.
        m_show->AddCompetition({{u"PRNR"_s, prnr},
                                {u"PRFBEZ"_s, u"Title "_s + prnr},
                                {u"STARTFOL"_s, u"SF"_s + prnr},
                                {u"RESERVE0"_s, reserve0},
                                {u"REFNUM"_s, refnum}});
        m_show->AddDivision(DivisionRow(prnr, abtlg, startds, court));
    }

    TTimeTableData TimeTable()
    {
        // value_or lets the remaining checks run on an empty table when the EXPECT above fails.
        const TRefreshResult result = Refresh(true);
        EXPECT_TRUE(result.TimeTable.has_value());
        return result.TimeTable.value_or(TTimeTableData{});
    }

    static QStringList Listed(const TTimeTableData& table)
    {
        QStringList keys;
        for (const TTimeTableEntry& e : table.Entries)
            keys.append(e.PRNR + u'/' + e.ABTLG + u'@' + e.Time);
        return keys;
    }
};

TEST_F(TimeTableTest, ListingCourtFilterAndEntryDueNow)
{
    // Highlighted is an index into the listed entries, or -1 when none is due. With "A, B" at
    // 10:45 the latest start at or before then is 05/1 at 10:40, index 2. On court B at 10:25 or
    // 07:00 nothing has started yet, so the heading is empty.
    const struct
    {
        QString court;
        QTime now;
        QStringList listed;
        int highlighted;
        QString heading;
    } cases[] = {
        // The skipped 02/1 at 10:20 is passed over for the next earlier division.
        {u""_s,
         QTime(10, 25),
         {u"01/A@08:00:00"_s, u"04/@10:00:00"_s, u"05/1@10:30:00"_s, u"05/1@10:40:00"_s},
         1,
         u"04 Title 04"_s},
        {u"{Empty}"_s, QTime(10, 25), {u"04/@10:00:00"_s}, 0, u"04 Title 04"_s},
        {u"A, B"_s,
         QTime(10, 45),
         {u"01/A@08:00:00"_s, u"05/1@10:30:00"_s, u"05/1@10:40:00"_s},
         2,
         u"05/1 Title 05"_s},
        {u"A"_s, QTime(10, 25), {u"01/A@08:00:00"_s}, 0, u"01/A Title 01"_s},
        {u"B"_s, QTime(10, 25), {u"05/1@10:30:00"_s, u"05/1@10:40:00"_s}, -1, QString()},
        {u"B"_s, QTime(7, 0), {u"05/1@10:30:00"_s, u"05/1@10:40:00"_s}, -1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.court + u' ' + c.now.toString()).toStdString());
        m_settings->Court = c.court;
        // Only the time changes. The date stays the fixed day, so the next day's 06/1 never
        // appears.
        m_now.setTime(c.now);
        const TTimeTableData table = TimeTable();
        EXPECT_EQ(Listed(table), c.listed);
        EXPECT_EQ(table.Highlighted, c.highlighted);
        EXPECT_EQ(table.Heading, c.heading);
        // The expected info text is the date, the time as hh:mm with ":00" appended, then the
        // court setting exactly as typed.
        EXPECT_EQ(table.InfoText, m_now.date().toString(u"dd.MM.yyyy"_s) + u' ' + c.now.toString(u"hh:mm"_s) +
                                      u":00 "_s + c.court);
        EXPECT_TRUE(table.ErrorText.isEmpty());
    }
}

TEST_F(TimeTableTest, ColumnsInBothLayoutsAndTimetableMode)
{
    m_settings->Court = u"A"_s;
    TTimeTableData table = TimeTable();
    ASSERT_EQ(table.Entries.size(), 1u);
    EXPECT_EQ(table.LayoutProbe, (QStringList{u"AA"_s, u"A"_s, u"AAAAAAAA"_s, QString(60, u'A')}));
    const TTimeTableEntry& entry = table.Entries[0];
    // In the narrow layout (false) the last column stacks title, PRTEXT lines, start order and
    // judges. The wide layout (true) gives start order and judges their own columns, eight in all.
    EXPECT_EQ(TimeTableRow(entry, false),
              (QStringList{u"A"_s, u"08:00:00"_s, u"{Ergebnis}"_s, u"01"_s, u"A"_s,
                           u"Title 01\nText 01\nThird 01\n{SF}:SF01\n{Richter}:\nJudge A\nJudge B"_s}));
    EXPECT_EQ(TimeTableRow(entry, true),
              (QStringList{u"A"_s, u"08:00:00"_s, u"{Ergebnis}"_s, u"01"_s, u"A"_s,
                           u"Title 01\nText 01\nThird 01"_s, u"SF01"_s, u"Judge A\nJudge B"_s}));
    EXPECT_EQ(TimeTableInfo(entry, true), u"Text 01\nThird 01"_s);
    EXPECT_EQ(TimeTableHeaders(true).size(), 8);

    // In timetable mode times lose their seconds, and ShowFrom is the start minus
    // StartMinutesBefore: 08:00 minus 15 minutes gives 07:45.
    m_settings->ResultByTimeTable = true;
    m_settings->StartMinutesBefore = 15;
    table = TimeTable();
    ASSERT_EQ(table.Entries.size(), 1u);
    EXPECT_EQ(table.Entries[0].Time, u"08:00"_s);
    EXPECT_EQ(table.Entries[0].ShowFrom, u"07:45"_s);
    // A lead time of a day at most: one that would overflow shows the start time itself.
    m_settings->StartMinutesBefore = INT_MIN;
    EXPECT_EQ(TimeTable().Entries[0].ShowFrom, u"08:00"_s);
}

TEST_F(TimeTableTest, SponsorPictureOfTheEntryDueNow)
{
    m_settings->Court = u"A"_s;
    // The file exists under the show folder's logos sub-folder, so the stored Windows path can be
    // found by its file name.
    QDir(m_show->Folder()).mkpath(u"logos"_s);
    QFile picture(m_show->Folder() + u"/logos/first.png"_s);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    // Stored on the show office's machine; found here by its name.
    m_show->AddLogo(u"01"_s, u"A"_s, u"C:\\Turnier\\Logos\\first.png"_s);
    // Two logo rows for 01/A; the picture expected is the one from the first row.
    m_show->AddLogo(u"01"_s, u"A"_s, u"second.png"_s);
    const TTimeTableData table = TimeTable();
    EXPECT_EQ(table.SponsorPicture, m_show->Folder() + u"/logos/first.png"_s);

    m_settings->Court = u"B"_s;
    // No logo row belongs to a division on court B, so the picture is empty.
    EXPECT_TRUE(TimeTable().SponsorPicture.isEmpty());
}

TEST_F(TimeTableTest, FailureKeepsWhatWasReadAndPagelessRefreshSkipsIt)
{
    m_settings->ShowTimeTable = false;
    EXPECT_FALSE(Refresh(true).TimeTable.has_value());

    m_settings->ShowTimeTable = true;
    // With the competition table removed, the time table is still returned. It has no entries and
    // an error text naming the table.
    ASSERT_TRUE(QFile::remove(m_show->Folder() + u"/PR.DBF"_s));
    const TRefreshResult result = Refresh(true);
    ASSERT_TRUE(result.TimeTable.has_value());
    EXPECT_TRUE(result.TimeTable->Entries.empty());
    EXPECT_TRUE(result.TimeTable->ErrorText.contains(u"PR.DBF"_s, Qt::CaseInsensitive))
        << result.TimeTable->ErrorText.toStdString();
}

TEST(PicturePathTest, ResolvedInTheDataFolder)
{
    // The cases show the lookup order. A stored path's file name is sought in the folder, then in
    // its logos sub-folder, whatever drive or share it named. For example "\\office\share\b.png"
    // resolves to folder/logos/b.png, and an empty path stays empty.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"logos"_s);
    for (const QString& name : {u"a.png"_s, u"logos/b.png"_s}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folder = dir.path();
    const struct
    {
        QString stored;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {u"a.png"_s, folder + u"/a.png"_s},
        {u"logos\\b.png"_s, folder + u"/logos/b.png"_s},
        {u"D:\\Show\\a.png"_s, folder + u"/a.png"_s},
        {u"\\\\office\\share\\b.png"_s, folder + u"/logos/b.png"_s},
        {folder + u"/logos/b.png"_s, folder + u"/logos/b.png"_s},
        // Not found: the path as it stands, so that loading names it.
        {u"missing.png"_s, folder + u"/missing.png"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePicturePath(c.stored, folder), c.expected) << c.stored.toStdString();
}

} // namespace
