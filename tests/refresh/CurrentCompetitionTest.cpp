/*
 * Tests how TRefreshCycle picks the competition to show. It can take it from the notification
 * table, filtered by client, or from the timetable, filtered by court and start time.
 * RefreshTestBase supplies m_show to write the event tables, plus m_settings, the moment m_now and
 * Cycle(). A case that changes settings or m_now calls m_cycle.reset() before it uses Cycle()
 * again. Before any search the event tables must be opened and SetNowKeys called, in that order,
 * and the Find helper does both.
 */
#include <climits>
#include <tuple>
#include <vector>

#include "RefreshTestBase.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using CurrentCompetitionTest = RefreshTestBase;

// Collects what FindCurrentCompetition reports: the two strings it fills through its out
// parameters and its return value.
struct TFound
{
    QString PRNR;
    QString ABTLG;
    // Stays 0 when the search finds nothing, as the ignored cases check.
    int N = 0;
};

TFound Find(TRefreshCycle& cycle)
{
    // A failed open is reported with OpenError(), but the expectation is not fatal, so the search
    // still runs.
    EXPECT_TRUE(cycle.OpenEventTables()) << cycle.OpenError().toStdString();
    cycle.SetNowKeys();
    TFound found;
    found.N = cycle.FindCurrentCompetition(found.PRNR, found.ABTLG);
    return found;
}

TEST_F(CurrentCompetitionTest, NotificationNamesDivisionAndRecord)
{
    AddJumping(u"01"_s, u"A"_s);
    AddJumping(u"02"_s, u"B"_s);
    AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s);
    // A withdrawn entry before it: SATZ still counts physical records.
    m_show->DeleteEntry(AddPlaced(u"02"_s, u"B"_s, u"003"_s, u"1"_s));
    const int recno = AddPlaced(u"02"_s, u"B"_s, u"004"_s, u"2"_s);
    AddPlaced(u"02"_s, u"B"_s, u"005"_s, u"3"_s);
    // The PRUEFUNG text "02B" joins PRNR and ABTLG, and the record number points at the entry with
    // start number 004.
    m_show->AddNotification(QString(), u"02B"_s, recno);

    const TFound found = Find(Cycle());
    EXPECT_EQ(found.PRNR, u"02"_s);
    EXPECT_EQ(found.ABTLG, u"B"_s);
    EXPECT_EQ(found.N, recno);
    // A full refresh takes the notified entry as the last result, and its head number comes out as
    // K004 for start number 004.
    const TRefreshResult result = Refresh();
    EXPECT_EQ(result.Context.LastHeadNumber, u"K004"_s);
    EXPECT_EQ(result.Context.LastEntryRecord, recno);

    // The notified record deleted: it belongs to no division, the notification is ignored.
    m_show->DeleteEntry(recno);
    // Once the entry is deleted, the search gives an empty PRNR and 0, not some other division.
    const TFound ignored = Find(Cycle());
    EXPECT_EQ(ignored.PRNR, QString());
    EXPECT_EQ(ignored.N, 0);
}

// Which client's notification counts: our own only when CLName is set; without a
// client name the rows of the empty client first, else any client below "999".
TEST_F(CurrentCompetitionTest, ClientFilterWithAndWithoutFallback)
{
    struct Case
    {
        const char* name;
        QString CLName;
        std::vector<std::pair<QString, QString>> rows; // client, PRUEFUNG
        QString expectedPRNR;
    };
    const std::vector<Case> cases{
        {"own client missing: no fallback", u"Ring1"_s, {{u"Ring2"_s, u"02B"_s}}, QString()},
        {"one of several clients", u"Ring1, Ring2"_s, {{u"Ring2"_s, u"02B"_s}}, u"02"_s},
        {"no client name: any client", QString(), {{u"Ring2"_s, u"02B"_s}}, u"02"_s},
        {"no client name: empty client first",
         QString(),
         {{u"Ring2"_s, u"02B"_s}, {QString(), u"01A"_s}},
         u"01"_s},
        {"no client name: 999 is no division", QString(), {{u"Ring2"_s, u"999"_s}}, QString()},
        {"blanks are no client name", u"  "_s, {{u"Ring2"_s, u"02B"_s}}, u"02"_s},
    };
    AddJumping(u"01"_s, u"A"_s);
    AddJumping(u"02"_s, u"B"_s);
    const int first = AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s);
    const int second = AddPlaced(u"02"_s, u"B"_s, u"004"_s, u"1"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the table keeps rows from earlier cases from being found.
        m_show->ClearNotifications();
        for (const auto& [client, pruefung] : c.rows)
            m_show->AddNotification(client, pruefung, pruefung.startsWith(u"01") ? first : second);
        // CLName may list several clients separated by commas, as "Ring1, Ring2" shows.
        m_settings->CLName = c.CLName;
        m_cycle.reset();
        EXPECT_EQ(Find(Cycle()).PRNR, c.expectedPRNR);
    }
}

TEST_F(CurrentCompetitionTest, NotificationForAnotherDivisionIsIgnored)
{
    AddJumping(u"01"_s, u"A"_s);
    AddJumping(u"01"_s, u"B"_s);
    const int recordOfB = AddPlaced(u"01"_s, u"B"_s, u"001"_s, u"1"_s);
    // The notification names division A but points at a record of B. The mismatch gives no result
    // at all, rather than falling back to either division.
    m_show->AddNotification(QString(), u"01A"_s, recordOfB);

    const TFound found = Find(Cycle());
    EXPECT_EQ(found.PRNR, QString());
    EXPECT_EQ(found.ABTLG, QString());
    EXPECT_EQ(found.N, 0);
}

TEST_F(CurrentCompetitionTest, TimetableCandidateBeatsNotificationAndTakesHighestStartNumber)
{
    AddJumping(u"01"_s, u"A"_s, u"08:00:00"_s);
    AddJumping(u"02"_s, u"A"_s, u"10:00:00"_s);
    const int other = AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s);
    AddPlaced(u"02"_s, u"A"_s, u"003"_s, u"1"_s);
    const int highest = AddPlaced(u"02"_s, u"A"_s, u"007"_s, u"2"_s);
    // Start number 009 has no result yet.
    m_show->AddEntry({{u"PRNUM"_s, u"02"_s},
                      {u"ABTEILUNG"_s, u"A"_s},
                      {u"STARTNUM"_s, u"009"_s},
                      {u"SBEREIT"_s, TShowFixture::Active()},
                      {u"IDCODE"_s, u"X9"_s}});
    m_show->AddNotification(QString(), u"01A"_s, other);
    // With ResultByTimeTable set, the timetable's choice of 02 wins over the notification for 01A.
    m_settings->ResultByTimeTable = true;

    const TFound found = Find(Cycle());
    EXPECT_EQ(found.PRNR, u"02"_s);
    // Of the entries with a result, 007 is the highest start number. Start number 009 has no
    // result, so it doesn't count.
    EXPECT_EQ(found.N, highest);
}

TEST_F(CurrentCompetitionTest, SameStartNumberTakesGreaterStartName)
{
    AddJumping(u"01"_s, u"A"_s);
    AddPlaced(u"01"_s, u"A"_s, QString(), u"1"_s, u"Abel, Bernd"_s);
    const int zeller = AddPlaced(u"01"_s, u"A"_s, QString(), u"2"_s, u"Zeller, Carl"_s);
    AddPlaced(u"01"_s, u"A"_s, QString(), u"3"_s, u"Huber, Dora"_s);
    Cycle().OpenEventTables();
    // With empty start numbers all equal, the start name decides. "Zeller, Carl" sorts after
    // "Abel, Bernd" and "Huber, Dora", so it wins even though it was added in the middle.
    EXPECT_EQ(Cycle().FindLastResultRecord(u"01"_s, u"A"_s), zeller);
}

// Courts, the start-time limit (with its wrap past midnight) and skipped competitions.
TEST_F(CurrentCompetitionTest, TimetableChoice)
{
    // Divisions: number, start, court, skip mark of the competition.
    const std::vector<std::tuple<QString, QString, QString, QString>> divisions{
        {u"01"_s, u"09:00:00"_s, u"A"_s, QString()}, {u"02"_s, u"09:30:00"_s, QString(), QString()},
        {u"03"_s, u"10:00:00"_s, u"B"_s, QString()}, {u"04"_s, u"10:15:00"_s, u"Halle Nord"_s, QString()},
        {u"05"_s, u"23:00:00"_s, u"A"_s, QString()}, {u"06"_s, u"10:20:00"_s, u"A"_s, u"AB"_s},
        {u"07"_s, u"10:25:00"_s, u"A"_s, u"REF"_s}};
    // Each division gets its own competition row. Competition 06 is marked with RESERVE0 "AB" and
    // 07 with a REFNUM, and the first case shows both are skipped.
    for (const auto& [prnr, startds, court, skip] : divisions) {
        TShowFixture::Values competition{{u"PRNR"_s, prnr}};
        if (skip == u"AB"_s)
            competition.emplace_back(u"RESERVE0"_s, skip);
        if (skip == u"REF"_s)
            competition.emplace_back(u"REFNUM"_s, u"4711"_s);
        m_show->AddCompetition(competition);
        // All divisions carry the date 17.05.2026, the day m_now is set to, so they differ only in
        // start time and court.
        m_show->AddDivision({{u"PRNR"_s, prnr},
                             {u"ABTLG"_s, u"A"_s},
                             {u"DATUM"_s, u"17.05.2026"_s},
                             {u"STARTDS"_s, startds},
                             {u"PLATZTXT"_s, court},
                             {u"PRART"_s, u"SP"_s}});
    }

    struct Case
    {
        const char* name;
        QString Court;
        QTime now;
        int minutesBefore;
        QString expected;
    };
    // Worked examples at 10:30. With no court, 07 (10:25) and 06 (10:20) are skipped, so 04 at
    // 10:15 is the latest due start. With court A, 05 at 23:00 isn't due yet and 06 and 07 are
    // skipped, which leaves 01. "Halle Nord" splits into Halle and Nord, and neither matches any
    // court.
    const std::vector<Case> cases{
        {"any court, skips 07 and 06", QString(), QTime(10, 30), 0, u"04"_s},
        {"blanks are no court", u" "_s, QTime(10, 30), 0, u"04"_s},
        {"court A", u"A"_s, QTime(10, 30), 0, u"01"_s},
        {"courts A and B", u"A, B"_s, QTime(10, 30), 0, u"03"_s},
        {"{EMPTY} in any case: only without court", u"{empty}"_s, QTime(10, 30), 0, u"02"_s},
        {"a court name with a blank is two names", u"Halle Nord"_s, QTime(10, 30), 0, QString()},
        {"a court name in quotes stays whole, as the options tick it", u"A,\"Halle Nord\""_s, QTime(10, 30),
         0, u"04"_s},
        {"commas alone name no court", u" , "_s, QTime(10, 30), 0, u"04"_s},
        {"lead time brings the evening division", u"A"_s, QTime(22, 50), 15, u"05"_s},
        {"before the first start", u"A"_s, QTime(8, 0), 0, QString()},
        {"a lead time beyond a day is a day", u"A"_s, QTime(10, 30), INT_MAX, u"01"_s},
        {"and so is one below", u"A"_s, QTime(10, 30), INT_MIN, u"01"_s},
        {"limit wraps past midnight", u"A"_s, QTime(23, 50), 20, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings->Court = c.Court;
        m_settings->StartMinutesBefore = c.minutesBefore;
        // m_now sets the day and time that SetNowKeys reads. The start-time limit is this time
        // plus StartMinutesBefore, so 22:50 plus 15 reaches 05 at 23:00.
        m_now = QDateTime(QDate(2026, 5, 17), c.now);
        m_cycle.reset();
        ASSERT_TRUE(Cycle().OpenEventTables());
        Cycle().SetNowKeys();
        QString PRNR;
        QString ABTLG;
        // Calls the timetable search directly, without the notification path.
        Cycle().FindCompetitionByTimeTable(PRNR, ABTLG);
        EXPECT_EQ(PRNR, c.expected);
    }
    // This is the last case's limit: 23:50 plus 20 minutes wraps to 00:10:00. No division of court
    // A starts before that, so nothing was found.
    EXPECT_EQ(Cycle().StartTimeLimit(), u"00:10:00"_s);
    EXPECT_EQ(Cycle().TodayText(), u"17.05.2026"_s);
}

} // namespace
} // namespace sv::test
