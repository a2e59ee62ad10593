/*
 * Acceptance tests for how the display picks its current competition. TimetableShow builds a fixed
 * day of five competitions with seven riding entries plus the notifications it is given. Each case
 * sets client name, timetable mode, arena and start lead on fresh settings. Found reduces the
 * resulting dump to decision, division, record, highlighted row and caption, for comparison with
 * Shown or kNone.
 */
#include <tuple>

#include <QJsonArray>
#include <QJsonObject>

#include "AcceptanceShow.h"

using namespace Qt::StringLiterals;

namespace sv::acceptance {
namespace {

using CurrentCompetitionAcceptance = AcceptanceTest;

using Notification = std::tuple<QString, QString, int>; // client, PRUEFUNG, SATZ

// The day's timetable at 10:30: 01/A on arena A from 09:00, 02/A on arena B from
// 10:00, the lead-rein class 03 (no division letter, no arena) from 10:15, and two
// competitions the timetable must pass over: 04 (RESERVE0 with a second character)
// on B from 10:20 and 06 (a REFNUM) on A from 10:25.
class TimetableShow : public TAcceptanceShow
{
public:
    explicit TimetableShow(const QList<Notification>& notifications)
    {
        // Each call adds one competition with its single division on the same day; extra carries
        // competition fields meant to make the timetable pass it over.
        const auto division = [this](const QString& prnr, const QString& abtlg, const QString& title,
                                     const QString& court, const QString& start, Values extra) {
            extra.insert(extra.end(), {{u"PRNR"_s, prnr}, {u"PRFBEZ"_s, title}, {u"DIS"_s, u"SPR"_s}});
            Competition(extra);
            // Every division is show jumping with one judge, its start time and its arena; "03"
            // gets an empty arena.
            Division({{u"PRNR"_s, prnr},
                      {u"ABTLG"_s, abtlg},
                      {u"DATUM"_s, u"20.06.2026"_s},
                      {u"STARTDS"_s, start},
                      {u"PLATZTXT"_s, court},
                      {u"PRART"_s, u"SP"_s},
                      {u"ANZRI"_s, u"1"_s}});
        };
        division(u"01"_s, u"A"_s, u"Springprüfung Kl. A"_s, u"A"_s, u"09:00:00"_s, {});
        division(u"02"_s, u"A"_s, u"Springprüfung Kl. L"_s, u"B"_s, u"10:00:00"_s, {});
        // The blank division letter makes the entries' division "03 ", with a trailing blank.
        division(u"03"_s, u" "_s, u"Führzügelklasse"_s, u""_s, u"10:15:00"_s, {});
        division(u"04"_s, u"A"_s, u"Springprüfung Kl. M"_s, u"B"_s, u"10:20:00"_s,
                 {{u"RESERVE0"_s, u"ab"_s}});
        division(u"06"_s, u"A"_s, u"Springprüfung Kl. S"_s, u"A"_s, u"10:25:00"_s, {{u"REFNUM"_s, u"R1"_s}});
        const auto entry = [this](const QString& division, const QString& startnum, const QString& platz,
                                  const QString& ausgrund) {
            // The trimmed division and the start number form the key: "01A" and "1" give head
            // "K01A1" and rider "Reiter, 01A1", while "03 " and "2" give "K032".
            const QString key = division.trimmed() + startnum;
            // A reason for leaving marks the starter Out, all others Active; no horse name is set.
            Starter(division, startnum, u"K"_s + key, u""_s, u"Reiter, "_s + key,
                    ausgrund.isEmpty() ? Active() : Out(),
                    {{u"PLATZ"_s, platz},
                     {u"AUSGRUND"_s, ausgrund},
                     {u"FEHLER"_s, u"0"_s},
                     {u"ZEIT1"_s, u"60.00"_s}});
        };
        entry(u"01A"_s, u"1"_s, u"002"_s, u""_s); // record 1
        entry(u"01A"_s, u"2"_s, u"001"_s, u""_s); // record 2
        entry(u"01A"_s, u"3"_s, u""_s, u""_s);    // record 3: still to start
        entry(u"02A"_s, u"1"_s, u"001"_s, u""_s); // record 4
        entry(u"02A"_s, u"2"_s, u"002"_s, u""_s); // record 5
        entry(u"03 "_s, u"1"_s, u"001"_s, u""_s); // record 6
        entry(u"03 "_s, u"2"_s, u""_s, u"1"_s);   // record 7: eliminated
        // Notifications come after all entries, in the order given, so their SATZ values refer to
        // the record numbers noted above.
        for (const auto& [client, pruefung, satz] : notifications)
            Notify(client, pruefung, satz);
    }
};

// What the display decided: current division, last-result record, caption and the
// highlighted ranking row.
std::string Found(const QJsonObject& dump)
{
    // Decision and caption are read from the top level of the dump, division and last-result
    // record from its context.
    const QJsonObject context = dump[u"context"_s].toObject();
    // The three-argument arg fills %1 to %3 at once; each further arg fills the lowest marker
    // left, so the chain order must match %4, %5, %6.
    return QStringLiteral("%1 %2/%3 record %4 row %5\n%6")
        .arg(dump[u"decision"_s].toString(), context[u"PRNR"_s].toString(), context[u"ABTLG"_s].toString())
        .arg(context[u"LastResultRecord"_s].toInt())
        .arg(dump[u"highlightedRanking"_s].toInt())
        .arg(dump[u"caption"_s].toString())
        .toStdString();
}

std::string Shown(const QString& division, int record, int row, const QString& title)
{
    // Division "03" has an empty letter, so no "/" is added to the caption's competition number,
    // while the first line still reads "03/".
    const QString abtlg = division.mid(2);
    // For "02A", record 5 and row 2 this gives "fullRebuild 02/A record 5 row 2" and a caption
    // ending in "02/A-Springprüfung Kl. L".
    return QStringLiteral("fullRebuild %1/%2 record %3 row %4\n"
                          "RivavaZerire [415-Verden] - [{Prüfung Nr.}: %1%5-%6]")
        .arg(division.left(2), abtlg)
        .arg(record)
        .arg(row)
        .arg(abtlg.isEmpty() ? QString() : u"/"_s + abtlg, title)
        .toStdString();
}

// No current division: empty division fields, record 0, no highlighted row, and the caption
// without a competition part.
const std::string kNone = "emptyDisplay / record 0 row -1\nRivavaZerire [415-Verden]";

TEST_F(CurrentCompetitionAcceptance, WaysOfFindingTheCurrentCompetition)
{
    // Defaults let each case name only what differs; designated initializers must follow the field
    // order.
    struct Case
    {
        const char* name;
        QString clName{};
        bool byTimetable = false;
        QString court{};
        int minutesBefore = 0;
        QList<Notification> notifications{};
        std::string expected;
    };
    // Record numbers are those noted in TimetableShow. Record 5 is 02A start 2, placed second,
    // hence row 2; record 4 is 02A start 1, row 1; record 2 is 01A start 2, placed first. In the
    // fifth case record 4 belongs to 02A, not 01A. With arenas A and B, the notified record 4 of
    // the chosen 02A is kept rather than record 5. Without an arena, record 7, the eliminated
    // starter of 03, is the last result on row 2.
    const QList<Case> cases{
        {.name = "notification for the client",
         .clName = u"RING1"_s,
         .notifications = {{u"RING2"_s, u"01A"_s, 1}, {u"RING1"_s, u"02A"_s, 5}},
         .expected = Shown(u"02A"_s, 5, 2, u"Springprüfung Kl. L"_s)},
        {.name = "no client name: the rows without client first",
         .notifications = {{u"RING1"_s, u"01A"_s, 2}, {u""_s, u"02A"_s, 4}},
         .expected = Shown(u"02A"_s, 4, 1, u"Springprüfung Kl. L"_s)},
        {.name = "no client name and no row without client: any client",
         .notifications = {{u"RING1"_s, u"01A"_s, 2}},
         .expected = Shown(u"01A"_s, 2, 1, u"Springprüfung Kl. A"_s)},
        {.name = "a named client without row: no fallback",
         .clName = u"RING9"_s,
         .notifications = {{u"RING1"_s, u"01A"_s, 2}},
         .expected = kNone},
        {.name = "record of another division: ignored",
         .notifications = {{u""_s, u"01A"_s, 4}},
         .expected = kNone},
        {.name = "no notification", .expected = kNone},
        // The notification names another division: the timetable's candidate stays
        // current and its last result is the highest start number with a result.
        {.name = "timetable on arena A",
         .byTimetable = true,
         .court = u"A"_s,
         .notifications = {{u""_s, u"02A"_s, 4}},
         .expected = Shown(u"01A"_s, 2, 1, u"Springprüfung Kl. A"_s)},
        {.name = "timetable on arenas A and B passes over 06 and 04",
         .byTimetable = true,
         .court = u"A, B"_s,
         .notifications = {{u""_s, u"02A"_s, 4}},
         .expected = Shown(u"02A"_s, 4, 1, u"Springprüfung Kl. L"_s)},
        {.name = "timetable of divisions without arena",
         .byTimetable = true,
         .court = u"{empty}"_s,
         .expected = Shown(u"03"_s, 7, 2, u"Führzügelklasse"_s)},
        // 14 hours ahead of 10:30 is 00:30: nothing has started yet by the timetable,
        // so the notification decides.
        {.name = "start-time limit past midnight",
         .byTimetable = true,
         .court = u"A"_s,
         .minutesBefore = 14 * 60,
         .notifications = {{u""_s, u"02A"_s, 4}},
         .expected = Shown(u"02A"_s, 4, 1, u"Springprüfung Kl. L"_s)},
    };
    // Each case builds its own show in a new temporary folder, since the notification table
    // differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimetableShow show(c.notifications);
        const auto settings = Settings(show);
        // Only these four settings vary; everything else stays at the defaults from Settings.
        settings->CLName = c.clName;
        settings->ResultByTimeTable = c.byTimetable;
        settings->Court = c.court;
        settings->StartMinutesBefore = c.minutesBefore;
        EXPECT_EQ(Found(DumpOnce(*settings)), c.expected);
    }
}

// Without a current competition the display empties its lists: two empty rows each.
TEST_F(CurrentCompetitionAcceptance, NoNotificationEmptiesTheLists)
{
    TimetableShow show({});
    const auto settings = Settings(show);
    const QJsonObject dump = DumpOnce(*settings);
    // Each list still has two rows, all with empty cells, rather than no rows.
    for (const char* list : {"ranking", "lastResult", "nextStarters", "startList"}) {
        SCOPED_TRACE(list);
        const QJsonArray rows = dump[QString::fromLatin1(list)][u"rows"_s].toArray();
        EXPECT_EQ(rows.size(), 2);
        for (const QJsonValue& row : rows)
            for (const QJsonValue& cell : row.toArray())
                EXPECT_EQ(cell.toString(), u""_s);
    }
    // -1 means no row of the start list is highlighted.
    EXPECT_EQ(dump[u"highlightedStartList"_s].toInt(), -1);
}

} // namespace
} // namespace sv::acceptance
