/*
 * Runs ShowPlayer against fresh demo shows and checks each step through the files it leaves. A
 * step returns the division code (pruefung) and record number (satz) of the result it entered, and
 * NOTIFY.DBF must match both. The tests compare the entries before and after each step, play until
 * division 032 ends, add a second client row, and play the whole show. At the end, turnouts must
 * mirror riding results and single marks must match finished starters.
 */
#include "ShowPlayer.h"

#include "ShowFixture.h"

#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace sv::showsim::test {

namespace {

struct Notification
{
    QString client, pruefung;
    int satz = 0;
};

std::vector<Notification> notifications(const ShowFolder& show)
{
    const DbfFile t = show.table(u"NOTIFY.DBF"_s);
    std::vector<Notification> rows;
    for (int r = 1; r <= t.recordCount(); ++r)
        rows.push_back(
            {t.fieldText(r, u"CLNAME"), t.fieldText(r, u"PRUEFUNG"), t.fieldText(r, u"SATZ").toInt()});
    return rows;
}

// Places as a ranking gives them: 1, then each either ties the one before or equals its position.
void expectRanking(const std::vector<Entry>& division)
{
    std::vector<int> places;
    for (const Entry& e : division) {
        if (e.state() == kActive && !e[PLATZ].isEmpty())
            places.push_back(e[PLATZ].toInt());
        if (e.state() == kOut)
            EXPECT_TRUE(e[PLATZ].isEmpty());
    }
    // Sorting first lets ties be checked against neighbours. Places 1,2,2,4 pass; 1,2,2,3 fail,
    // because the last 3 neither equals its position 4 nor ties the 2 before it.
    std::sort(places.begin(), places.end());
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_TRUE(places[i] == int(i) + 1 || (i > 0 && places[i] == places[i - 1])) << i;
}

} // namespace

TEST(ShowPlayer, EachStepEntersOneResultAndRewritesTheNotification)
{
    const ShowFolder show;
    ShowPlayer player(show.dir.path());
    std::vector<Entry> before = show.entries();
    bool jumpOffSeen = false;
    // Thirty steps are taken from the start of the show. After each one, 'after' becomes the next
    // step's 'before'.
    for (int n = 0; n < 30; ++n) {
        SCOPED_TRACE(n);
        const auto step = player.step();
        ASSERT_TRUE(step.has_value());
        const std::vector<Entry> after = show.entries();
        ASSERT_EQ(after.size(), before.size());

        const auto notified = notifications(show);
        ASSERT_EQ(notified.size(), 1u);
        EXPECT_EQ(notified[0].pruefung, step->pruefung);
        EXPECT_EQ(notified[0].satz, step->satz);

        // The notified record is the one whose result came in, and it belongs to that division.
        const Entry& entry = after[std::size_t(step->satz - 1)];
        const Entry& old = before[std::size_t(step->satz - 1)];
        EXPECT_EQ(entry[PRNUM] + entry[ABTEILUNG], step->pruefung);
        const bool jumpOff = !entry[ZEIT3].isEmpty() || !entry[STECHEN].isEmpty();
        // A record that already had a result may be written again only for a jump-off. Otherwise
        // the step must give a result to a record that had none.
        EXPECT_TRUE(jumpOff || !isResult(old));
        EXPECT_TRUE(isResult(entry));
        jumpOffSeen |= jumpOff;

        // Nothing changes outside the division; inside it, only places and prize money besides the entry.
        std::vector<Entry> division;
        for (std::size_t i = 0; i < after.size(); ++i) {
            const Entry& a = after[i];
            // Outside the step's division, every value must stay the same.
            if (a[PRNUM] + a[ABTEILUNG] != step->pruefung) {
                EXPECT_EQ(a.v, before[i].v);
                continue;
            }
            division.push_back(a);
            if (a.recno == entry.recno)
                continue;
            // Inside the division, other entries may change only PLATZ and GEWINN. Those two are
            // copied back from before, and then the whole entry must match.
            Entry same = a;
            same[PLATZ] = before[i][PLATZ];
            same[GEWINN] = before[i][GEWINN];
            EXPECT_EQ(same.v, before[i].v);
        }
        expectRanking(division);
        before = after;
    }
    // The running division is done within these steps, jump-off included.
    EXPECT_TRUE(jumpOffSeen);
}

TEST(ShowPlayer, JumpOffRoundsRankAheadOfTheFirstRound)
{
    const ShowFolder show;
    ShowPlayer player(show.dir.path());
    while (true) {
        const auto step = player.step();
        ASSERT_TRUE(step.has_value());
        // Steps continue until one lands outside division 032; by then that division has been
        // played out.
        if (step->pruefung != u"032"_s)
            break;
    }
    int jumpOffPlaces = 0;
    int worstJumpOff = 0;
    int bestOther = 1000;
    for (const Entry& e : show.division(u"03"_s, u"2"_s)) {
        EXPECT_FALSE(inStartField(e) && !isResult(e));
        if (e.state() != kActive)
            continue;
        if (!e[ZEIT3].isEmpty()) {
            ++jumpOffPlaces;
            worstJumpOff = std::max(worstJumpOff, e[PLATZ].toInt());
        } else {
            bestOther = std::min(bestOther, e[PLATZ].toInt());
        }
    }
    EXPECT_GE(jumpOffPlaces, 2);
    // Every jump-off place must rank above every first-round place. For example, jump-off places 1
    // to 3 with a best other place of 4 pass.
    EXPECT_LT(worstJumpOff, bestOther);
}

TEST(ShowPlayer, ClientGetsARowOfItsOwn)
{
    const ShowFolder show;
    // A player for client RING2 adds its own notification row. The existing row stays and still
    // names the show's running record.
    ShowPlayer player(show.dir.path(), u"RING2"_s);
    const auto step = player.step();
    ASSERT_TRUE(step.has_value());
    const auto rows = notifications(show);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].satz, show.info.runningSatz); // the other client's row stays
    EXPECT_EQ(rows[1].client, u"RING2"_s);
    EXPECT_EQ(rows[1].satz, step->satz);
    // A second step must update RING2's row rather than add a third.
    ASSERT_TRUE(player.step().has_value());
    EXPECT_EQ(notifications(show).size(), 2u);
}

TEST(ShowPlayer, PlaysTheWholeShowAndMirrorsTurnouts)
{
    const ShowFolder show;
    ShowPlayer player(show.dir.path());
    int steps = 0;
    while (player.step()) {
        // The 2000-step cap stops an endless loop. Once the show is played out, step returns no
        // value, and it keeps doing so.
        ASSERT_LT(++steps, 2000);
    }
    EXPECT_FALSE(player.step().has_value());

    std::map<QString, Entry> byRuenum;
    for (const Entry& e : show.entries()) {
        EXPECT_FALSE(inStartField(e) && !isResult(e))
            << e[PRNUM].toStdString() << " " << e[STARTNUM].toStdString();
        if (!e[RUENUM].isEmpty())
            byRuenum[e[PRNUM] + e[RUENUM]] = e;
    }
    // Driving results stand in both entries tables.
    for (const Entry& t : readEntries(show.table(u"123VAFA.DBF"_s))) {
        // at throws when a turnout names no riding entry under its PRNUM and GESPANN, which fails
        // the test.
        const Entry& riding = byRuenum.at(t[PRNUM] + t[GESPANN]);
        for (Col c : {SBEREIT, PLATZ, AUSGRUND, ZEIT1, FEHLER, ZEITFEHL1, GEWINN})
            EXPECT_EQ(t[c], riding[c]) << colName(c).toStdString();
    }
    // Single marks for every starter of the test with one judge that finished.
    const DbfFile marks = show.table(u"123FO.DBF"_s);
    int rows = 0;
    for (int r = 1; r <= marks.recordCount(); ++r)
        rows += marks.fieldText(r, u"PRNUM") == u"11"_s;
    int marked = 0;
    for (const Entry& e : show.division(u"11"_s, u"1"_s))
        marked += e.state() == kActive && !e[DRE_H].isEmpty();
    EXPECT_EQ(rows, marked);
}

} // namespace sv::showsim::test
