/*
 * Checks how the start list and the next-starter list are built from fixture entries and rendered
 * as text grids, one " | "-separated line per row with the header first. The StartList fixture
 * loads six entries once, and its build() rebuilds the same TStartList with different options.
 * Tests then check the rendered text and the list's HighlightedRow and TopRow. Further tests build
 * a ranking first and pass it to BuildNextStarterList, which continues after the last ranked
 * starter. Other cases cover shows without start numbers, a jump-off and driving columns.
 */
#include "presentation/StartList.h"

#include "PresentationFixture.h"
#include "presentation/RankingList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::Active;
using sv::test::Out;
using sv::test::Render;
using sv::test::TFields;
using sv::test::TPresentationFixture;

namespace {

// Derives the usual columns from the horse name; "Alpha" gives KOPFNR "HA", RPNR "RA", NAME "Rider
// of Alpha" and VNAME "RV Alpha". Fields in more are merged in, so a test can set an extra column
// or override one, such as TEAM or an empty VNAME.
TFields starter(const QString& number, const QString& state, const QString& place, const QString& horse,
                TFields more = {})
{
    TFields fields{{u"STARTNUM"_s, number},
                   {u"SBEREIT"_s, state},
                   {u"PLATZ"_s, place},
                   {u"KOPFNR"_s, u"H"_s + horse.left(1)},
                   {u"RPNR"_s, u"R"_s + horse.left(1)},
                   {u"PFNAM"_s, horse},
                   {u"NAME"_s, u"Rider of "_s + horse},
                   {u"TEAM"_s, u"GER"_s},
                   {u"VNAME"_s, u"RV "_s + horse}};
    return sv::test::Merge(fields, more);
}

// Breaks are "start number=text" pairs. The tests expect only the "2" pair as a row, placed after
// starter 2. The "999" and "0" pairs never appear in any rendered grid.
const QStringList breaks{u"2=Pause 10 Min."_s, u"999=Never"_s, u"0=Not a number"_s};

class StartList : public ::testing::Test
{
protected:
    StartList()
    {
        // Each entry covers one case: 1 is placed, 999 never appears, and Bravo's STEXT becomes a
        // text row above Bravo. Cosima is out with AUSGRUND "1" and shows {Ausgeschieden}. Delta
        // has no SBEREIT and Echo no start number, and both appear only with ShowAllEntries.
        fixture.Entries({
            starter(u"1"_s, Active, u"001"_s, u"Alpha"_s, {{u"FEHLER"_s, u"0"_s}, {u"ZEIT1"_s, u"60"_s}}),
            starter(u"999"_s, Active, {}, u"Hidden"_s, {{u"STEXT"_s, u"Never shown"_s}}),
            starter(u"2"_s, Active, {}, u"Bravo"_s, {{u"STEXT"_s, u"Nach dem Umbau"_s}}),
            starter(u"3"_s, Out, {}, u"Cosima"_s, {{u"AUSGRUND"_s, u"1"_s}}),
            starter(u"4"_s, {}, {}, u"Delta"_s),
            starter({}, Active, {}, u"Echo"_s),
        });
    }

    QString build(sv::TStartListOptions options = {})
    {
        // Rebuilds into the member list, so HighlightedRow and TopRow stay readable after the
        // rendered text is returned.
        sv::BuildStartList(u"HB"_s, u"RB"_s, breaks, fixture.Context, fixture.Data(), options, list);
        return Render(list.Grid);
    }

    TPresentationFixture fixture;
    sv::TStartList list;
};

TEST_F(StartList, TextsBreaksAndHiddenNumber)
{
    sv::TStartListOptions options;
    options.VisibleRows = 2;
    EXPECT_EQ(build(options),
              u"{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME} | {PLATZ} | {Ergebnis}\n"
              "1 | HA | Alpha | Rider of Alpha | GER | RV Alpha | 001 | 0.00/60.00\n"
              "- | Nach dem Umbau |  |  |  |  |  | \n"
              "2 | HB | Bravo | Rider of Bravo | GER | RV Bravo |  | 0.00/0.00\n"
              "- | Pause 10 Min. |  |  |  |  |  | \n"
              "3 | HC | Cosima | Rider of Cosima | GER | RV Cosima |  | {Ausgeschieden}\n"_s);
    // The starter is highlighted, not the text above it.
    EXPECT_EQ(list.HighlightedRow, 3);
    // Row 3 is Bravo, the first starter without a place. With two visible rows, the top row 2
    // keeps Bravo's text row in view together with Bravo.
    EXPECT_EQ(list.TopRow, 2);

    options.ShowTextsAtStarter = false;
    options.ShowBreaksAtStarter = false;
    options.VisibleRows = 10;
    build(options);
    // Without text and break rows only the header, Alpha, Bravo and Cosima remain, so Bravo moves
    // to row 2. Ten visible rows hold all four, and TopRow is expected to be -1.
    EXPECT_EQ(list.Grid.RowCount(), 4);
    EXPECT_EQ(list.HighlightedRow, 2);
    EXPECT_EQ(list.TopRow, -1);
}

// ShowAllEntries adds Echo, which has an empty number and sorts first, and Delta; 999 stays
// hidden. Debug appends the raw SBEREIT and AUSGRUND columns.
TEST_F(StartList, AllEntriesWithDiagnosticColumns)
{
    sv::TStartListOptions options;
    options.ShowAllEntries = true;
    options.Debug = true;
    options.ShowTextsAtStarter = false;
    options.ShowBreaksAtStarter = false;
    EXPECT_EQ(build(options),
              u"{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME} | {PLATZ} | {Ergebnis} | "
              "SBEREIT | AUSGRUND\n"
              " | HE | Echo | Rider of Echo | GER | RV Echo |  | 0.00/0.00 | 17 0 | \n"
              "1 | HA | Alpha | Rider of Alpha | GER | RV Alpha | 001 | 0.00/60.00 | 17 0 | \n"
              "2 | HB | Bravo | Rider of Bravo | GER | RV Bravo |  | 0.00/0.00 | 17 0 | \n"
              "3 | HC | Cosima | Rider of Cosima | GER | RV Cosima |  | {Ausgeschieden} | 18 0 | 1\n"
              "4 | HD | Delta | Rider of Delta | GER | RV Delta |  | 0.00/0.00 | 0 0 | \n"_s);
}

// With one jump-off participant only the header and Alpha remain, so cell (3, 1) is Alpha's NAME.
// An empty entry list still gives two rows, the second one blank.
TEST_F(StartList, JumpOffParticipantsAndEmptyList)
{
    sv::TStartListOptions options;
    options.JumpOffParticipants = 1;
    options.ShowTextsAtStarter = false;
    build(options);
    EXPECT_EQ(list.Grid.RowCount(), 2);
    EXPECT_EQ(list.Grid.GetCell(3, 1), u"Rider of Alpha"_s);

    fixture.Entries({});
    build();
    EXPECT_EQ(list.Grid.RowCount(), 2);
    EXPECT_EQ(list.Grid.RowCells(1).join(QString()), QString());
}

// Without start numbers the first column counts rows in three digits, and the text row takes a
// number too: Alpha 001, the text row, Bravo 003, Charlie 004. The entries are listed in reverse
// and come out in STARTDS order. HasStartInterval adds the STARTDS column.
TEST(StartListWithoutNumbers, CountsRowsAndContinuesAfterTheRanking)
{
    TPresentationFixture fixture;
    fixture.Context.HasStartNumbers = false;
    fixture.Context.HasStartInterval = true;
    fixture.Entries({
        starter({}, Active, {}, u"Charlie"_s, {{u"PSTARTNAM"_s, u"C"_s}, {u"STARTDS"_s, u"10:04"_s}}),
        starter({}, Active, {}, u"Bravo"_s,
                {{u"PSTARTNAM"_s, u"B"_s}, {u"STEXT"_s, u"Zweite Gruppe"_s}, {u"STARTDS"_s, u"10:02"_s}}),
        starter({}, Active, u"001"_s, u"Alpha"_s,
                {{u"PSTARTNAM"_s, u"A"_s}, {u"STARTDS"_s, u"10:00"_s}, {u"FEHLER"_s, u"4"_s}}),
    });
    sv::TStartList list;
    sv::BuildStartList({}, {}, {}, fixture.Context, fixture.Data(), {}, list);
    EXPECT_EQ(Render(list.Grid),
              u"{STARTNUM} | {STARTDS} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME} | {PLATZ} | "
              "{Ergebnis}\n"
              "001 | 10:00 | HA | Alpha | Rider of Alpha | GER | RV Alpha | 001 | 4.00/0.00\n"
              "- | Zweite Gruppe |  |  |  |  |  |  | \n"
              "003 | 10:02 | HB | Bravo | Rider of Bravo | GER | RV Bravo |  | 0.00/0.00\n"
              "004 | 10:04 | HC | Charlie | Rider of Charlie | GER | RV Charlie |  | 0.00/0.00\n"_s);

    sv::TRankingList ranking;
    sv::BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, ranking);
    // Alpha is the only starter with a place, so the ranking holds one start, and its PSTARTNAM
    // "A" is the last ranked name.
    ASSERT_EQ(ranking.StartsCount, 1);
    EXPECT_EQ(ranking.LastRankedNamePair, (std::array<QString, 2>{u"A"_s, QString()}));
    TGrid next;
    // The next-starter list picks up after Alpha: Bravo's text row comes first, then Bravo and
    // Charlie, without the place and result columns.
    sv::BuildNextStarterList({}, fixture.Context, fixture.Data(), ranking, {}, next);
    EXPECT_EQ(Render(next), u"{STARTNUM} | {STARTDS} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME}\n"
                            "- | Zweite Gruppe |  |  |  |  | \n"
                            "003 | 10:02 | HB | Bravo | Rider of Bravo | GER | RV Bravo\n"
                            "004 | 10:04 | HC | Charlie | Rider of Charlie | GER | RV Charlie\n"_s);
}

// Only pending starters are listed: placed Alpha, hidden 999 and the out Delta are left out, and
// the break follows starter 2. The VNAME column shows the TEAM value both for Bravo's empty VNAME
// and for Cosima's VSCHL "9001" with TEAM "IRL".
TEST(NextStarters, PendingStartersWithClubsFromAbroad)
{
    TPresentationFixture fixture;
    fixture.Entries({
        starter(u"3"_s, Active, {}, u"Cosima"_s, {{u"VSCHL"_s, u"9001"_s}, {u"TEAM"_s, u"IRL"_s}}),
        starter(u"1"_s, Active, u"001"_s, u"Alpha"_s),
        starter(u"999"_s, Active, {}, u"Hidden"_s),
        starter(u"2"_s, Active, {}, u"Bravo"_s, {{u"VNAME"_s, {}}}),
        starter(u"4"_s, Out, {}, u"Delta"_s),
    });
    sv::TRankingList ranking;
    TGrid next;
    sv::BuildNextStarterList(breaks, fixture.Context, fixture.Data(), ranking, {}, next);
    EXPECT_EQ(Render(next), u"{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME}\n"
                            "2 | HB | Bravo | Rider of Bravo | GER | GER\n"
                            "- | Pause 10 Min. |  |  |  | \n"
                            "3 | HC | Cosima | Rider of Cosima | IRL | IRL\n"_s);
}

TEST(NextStarters, DuringAJumpOff)
{
    TPresentationFixture fixture;
    fixture.Context.JumpOffCount = 1;
    // FEHLER3 and ZEIT3 give Alpha a jump-off result, so the ranking ends with start number "5".
    const TFields jumpedOff{{u"FEHLER3"_s, u"0"_s}, {u"ZEIT3"_s, u"38.00"_s}};
    fixture.Entries({
        starter(u"5"_s, Active, u"002"_s, u"Alpha"_s, jumpedOff),
        starter(u"9"_s, Active, u"001"_s, u"Bravo"_s),
        starter(u"12"_s, Active, u"003"_s, u"Cosima"_s),
        starter(u"17"_s, Active, u"004"_s, u"Delta"_s),
        starter(u"3"_s, Active, u"005"_s, u"Echo"_s),
        starter(u"8"_s, Out, {}, u"Foxtrot"_s, {{u"AUSGRUND"_s, u"1"_s}}),
    });
    sv::TRankingList ranking;
    sv::BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, ranking);
    ASSERT_EQ(ranking.LastRankedStartNumber, u"5"_s);

    // Without the operator's number of participants the list waits.
    TGrid next;
    sv::BuildNextStarterList({}, fixture.Context, fixture.Data(), ranking, {}, next);
    EXPECT_EQ(Render(next),
              u"{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME}\n |  |  |  |  | \n"_s);

    // Start numbers are compared as text: "9" comes after "5", "12" and "17" do not;
    // the eliminated "8" has no place.
    sv::TNextStarterOptions options;
    options.JumpOffParticipants = 3;
    sv::BuildNextStarterList({}, fixture.Context, fixture.Data(), ranking, options, next);
    EXPECT_EQ(Render(next), u"{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME}\n"
                            "9 | HB | Bravo | Rider of Bravo | GER | RV Bravo\n"_s);
}

TEST(NextStarters, DrivingColumns)
{
    TPresentationFixture fixture;
    fixture.Context.PRART = u"FAH"_s;
    fixture.Context.DisciplineKind = sv::dkDriving;
    fixture.Context.HasStartInterval = true;
    fixture.DrivingEntries({{{u"STARTNUM"_s, u"1"_s},
                             {u"SBEREIT"_s, Active},
                             {u"GESPANN"_s, u"G7"_s},
                             {u"STARTZEIT"_s, u"09:30"_s},
                             {u"NAME"_s, u"Kutscher, Karl"_s},
                             {u"VNAME"_s, u"FV Nord"_s}}});
    sv::TRankingList ranking;
    TGrid next;
    sv::BuildNextStarterList({}, fixture.Context, fixture.Data(), ranking, {}, next);
    EXPECT_EQ(Render(next), u"{STARTNUM} | {STARTZEIT} | {GESPANN} | {FAHRER} | {TEAM} | {VNAME}\n"
                            "1 | 09:30 | G7 | Kutscher, Karl |  | FV Nord\n"_s);
    // Numbers are padded to three digits but never cut: 5 gives "005" and 1234 stays "1234".
    EXPECT_EQ(sv::ThreeDigitNumber(5), u"005"_s);
    EXPECT_EQ(sv::ThreeDigitNumber(1234), u"1234"_s);
}

} // namespace
