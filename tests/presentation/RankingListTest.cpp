/*
 * Tests of BuildRankingList, which fills a TRankingList's ranking grid, last-result grid, team
 * grid, standings and counters from the tables a TPresentationFixture writes. Each test writes
 * starters through the starter helper and sets context fields such as the jump-off count or the
 * record of the last entry. It then builds the list and compares the rendered grids with expected
 * text. Captions are brace ids because the language is "C", and with FormatRows 1 the first
 * rendered row holds one number per column. The five-judge dressage tests share a fixture whose
 * build helper varies double spacing and view width.
 */
#include "presentation/RankingList.h"

#include "PresentationFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using sv::test::Active;
using sv::test::Local;
using sv::test::Out;
using sv::test::Render;
using sv::test::TFields;
using sv::test::TPresentationFixture;

namespace {

// RPNR is "R" plus the start number, so "R2" names starter 2's pair; fields in more override these
// or are added.
TFields starter(const QString& number, const QString& state, const QString& place, const QString& head,
                const QString& horse, const QString& rider, TFields more = {})
{
    TFields fields{{u"STARTNUM"_s, number}, {u"SBEREIT"_s, state},        {u"PLATZ"_s, place},
                   {u"KOPFNR"_s, head},     {u"RPNR"_s, u"R"_s + number}, {u"PFNAM"_s, horse},
                   {u"NAME"_s, rider}};
    return sv::test::Merge(fields, more);
}

TEST(RankingList, JumpingWithEliminatedStartersAndJumpOff)
{
    TPresentationFixture fixture;
    // One jump-off, and LastEntryRecord 2 makes the second record (Bravo under Huber) the last
    // result.
    fixture.Context.JumpOffCount = 1;
    fixture.Context.LastEntryRecord = 2;
    fixture.Entries({
        starter(u"1"_s, Active, u"002"_s, u"H1"_s, u"Alpha"_s, u"Meier, Anna"_s,
                {{u"FEHLER"_s, u"0"_s},
                 {u"ZEIT1"_s, u"60.10"_s},
                 {u"FEHLER3"_s, u"4"_s},
                 {u"ZEIT3"_s, u"40.20"_s}}),
        starter(u"2"_s, Active, u"001"_s, u"H2"_s, u"Bravo"_s, u"Huber, Bernd"_s,
                {{u"FEHLER"_s, u"0"_s},
                 {u"ZEIT1"_s, u"61.50"_s},
                 {u"FEHLER3"_s, u"0"_s},
                 {u"ZEIT3"_s, u"38.10"_s}}),
        starter(u"3"_s, Active, u"003"_s, u"H3"_s, u"Cosima"_s, u"Schulz, Carla"_s,
                {{u"FEHLER"_s, u"4"_s}, {u"ZEIT1"_s, u"59.00"_s}}),
        starter(u"4"_s, Out, {}, u"H4"_s, u"Delta"_s, u"Wolf, Dirk"_s, {{u"AUSGRUND"_s, u"1"_s}}),
        starter(u"5"_s, Active, {}, u"H5"_s, u"Echo"_s, u"Berg, Eva"_s),
        starter(u"6"_s, Out, {}, u"H6"_s, u"Fox"_s, u"Graf, Gerd"_s),
        starter(u"7"_s, Out, {}, u"H7"_s, u"Golf"_s, u"Lang, Lisa"_s, {{u"AUSGRUND"_s, u"2"_s}}),
        // The same horse under another rider is not the last result.
        starter(u"8"_s, Active, u"004"_s, u"H2"_s, u"Bravo"_s, u"Kurz, Karl"_s,
                {{u"FEHLER"_s, u"8"_s}, {u"ZEIT1"_s, u"63.00"_s}}),
    });

    sv::TRankingList list;
    // H2 alone matches two entries; together with R2 only Huber's entry is the current starter.
    sv::BuildRankingList(u"H2"_s, u"R2"_s, fixture.Context, fixture.Data(), {}, list);

    EXPECT_EQ(list.Ranking.FormatRows, 1);
    // Placed starters come first in place order, jump-off columns before the first round. The
    // unplaced active starter 5 and starter 6, out without AUSGRUND, are not shown. Starters with
    // AUSGRUND 1 and 2 follow without a place. The asterisk appears on results with jump-off
    // values, e.g. 0.00/38.10* from jump-off faults 0 and time 38.10.
    EXPECT_EQ(Render(list.Ranking),
              u"2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
              "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {FEHLER3} | {ZEITFEHL3} | {ZEIT3} | {FEHLER} | "
              "{ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
              "001 | H2 | Bravo | Huber, Bernd | 0 |  | 38.10 | 0 |  | 61.50 | 0.00/38.10*\n"
              "002 | H1 | Alpha | Meier, Anna | 4 |  | 40.20 | 0 |  | 60.10 | 4.00/40.20*\n"
              "003 | H3 | Cosima | Schulz, Carla |  |  |  | 4 |  | 59.00 | 4.00/59.00\n"
              "004 | H2 | Bravo | Kurz, Karl |  |  |  | 8 |  | 63.00 | 8.00/63.00\n"
              " | H4 | Delta | Wolf, Dirk |  |  |  |  |  |  | {Ausgeschieden}\n"
              " | H7 | Golf | Lang, Lisa |  |  |  |  |  |  | {Aufgegeben}\n"_s);
    EXPECT_EQ(Render(list.LastResult),
              u"{PLATZ} | {FEHLER3} | {ZEITFEHL3} | {ZEIT3} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | "
              "{Ergebnis}\n"
              "001 | 0 |  | 38.10 | 0 |  | 61.50 | 0.00/38.10*\n"_s);
    // Highlighted rows count from 1 over the starter rows, so 1 is Huber's row.
    EXPECT_EQ(list.HighlightedRow, 1);
    // Six matches the rows shown: four placed and two eliminated.
    EXPECT_EQ(list.StartsCount, 6);
    // Only starters with a jump-off result count for the next starters.
    EXPECT_EQ(list.LastRankedStartNumber, u"2"_s);
    // Without a team competition the team grid stays empty.
    EXPECT_EQ(list.Team.RowCount(), 0);
}

TEST(RankingList, ColumnsOnlyTheBoardNeedsMayBeMissing)
{
    // The nation, the club key and the second jump-off's faults serve only the board.
    const auto rows = [](const TFields& nation) -> std::vector<TFields> {
        return {starter(u"1"_s, Active, u"001"_s, u"H1"_s, u"Alpha"_s, u"Meier, Anna"_s,
                        sv::test::Merge({{u"FEHLER"_s, u"0"_s}, {u"ZEIT1"_s, u"60.10"_s}}, nation)),
                starter(u"2"_s, Out, {}, u"H2"_s, u"Bravo"_s, u"Huber, Bernd"_s, {{u"AUSGRUND"_s, u"1"_s}})};
    };
    TPresentationFixture whole;
    // The whole table gives starter 1 the nation GER, so the expected grids come from a build with
    // every column present.
    whole.Entries(rows({{u"TEAM"_s, u"GER"_s}}));
    sv::TRankingList expected;
    sv::BuildRankingList(u"H1"_s, u"R1"_s, whole.Context, whole.Data(), {}, expected);
    ASSERT_EQ(expected.Standings.size(), 2);
    EXPECT_EQ(expected.Standings[0].Nation, u"GER"_s);

    TPresentationFixture lacking;
    // The lacking table omits TEAM, VSCHL and FEHLER5. Building must not throw, the grids must
    // match, and only the nation is left empty.
    lacking.Entries(rows({}), {u"TEAM"_s, u"VSCHL"_s, u"FEHLER5"_s});
    sv::TRankingList list;
    ASSERT_NO_THROW(sv::BuildRankingList(u"H1"_s, u"R1"_s, lacking.Context, lacking.Data(), {}, list));
    EXPECT_EQ(Render(list.Ranking), Render(expected.Ranking));
    EXPECT_EQ(Render(list.LastResult), Render(expected.LastResult));
    ASSERT_EQ(list.Standings.size(), 2);
    EXPECT_TRUE(list.Standings[0].Nation.isEmpty());
    EXPECT_EQ(list.Standings[0].Rider, u"Meier, Anna"_s);
    EXPECT_EQ(list.Standings[0].ResultText, expected.Standings[0].ResultText);
}

TEST(RankingList, DoubleSpacedJumpingStacksHorseOverRider)
{
    TPresentationFixture fixture;
    fixture.Entries({starter(u"1"_s, Active, u"001"_s, u"H1"_s, u"Alpha"_s, u"Meier, Anna"_s,
                             {{u"FEHLER"_s, u"4"_s}, {u"ZEIT1"_s, u"61.5"_s}})});
    sv::TRankingOptions options;
    options.RankingDoubleSpaced = true;
    sv::TRankingList list;
    sv::BuildRankingList({}, {}, fixture.Context, fixture.Data(), options, list);
    // Horse and rider share one cell joined by CRLF under the caption {PFNAM}/{NAME}. ZEIT1 shows
    // the field as written (61.5), while the result shows 61.50.
    EXPECT_EQ(Render(list.Ranking), u"2084 | 2084 | 2048 | 2084 | 2084 | 2084 | 2084\n"
                                    "{PLATZ} | {KOPFNR} | {PFNAM}/{NAME} | {FEHLER} | {ZEITFEHL1} | "
                                    "{ZEIT1} | {Ergebnis}\n"
                                    "001 | H1 | Alpha\r\nMeier, Anna | 4 |  | 61.5 | 4.00/61.50\n"_s);
}

TEST(RankingList, LastResultIsAPhysicalRecord)
{
    TPresentationFixture fixture;
    fixture.Entries({
        starter(u"1"_s, Active, u"002"_s, u"H1"_s, u"Alpha"_s, u"Meier, Anna"_s),
        starter(u"2"_s, Active, u"001"_s, u"H2"_s, u"Bravo"_s, u"Huber, Bernd"_s),
        starter(u"3"_s, Out, {}, u"H3"_s, u"Cosima"_s, u"Schulz, Carla"_s, {{u"AUSGRUND"_s, u"4"_s}}),
    });
    // Deleting record 1 leaves the physical numbering unchanged: Schulz is still record 3.
    fixture.DeleteEntry(1);
    fixture.Context.LastEntryRecord = 3;
    sv::TRankingList list;
    sv::BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, list);
    // Record 3 is Schulz, whose AUSGRUND 4 shows {Disqualifiziert} with no place.
    EXPECT_EQ(Render(list.LastResult), u"{PLATZ} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
                                       " |  |  |  | {Disqualifiziert}\n"_s);
    fixture.Context.LastEntryRecord = 1;
    sv::BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, list);
    // Record 1 is deleted, so the value row of the last result is empty.
    EXPECT_EQ(list.LastResult.RowCells(1).join(QString()), QString());
}

TEST(RankingList, CurrentStarterNeedsHeadNumberAndPair)
{
    const sv::test::TMapRecord record{{u"KOPFNR"_s, u"H1"_s}, {u"RPNR"_s, u"R1"_s}};
    // The head number and the pair number must both match exactly; a different case or an empty
    // pair number fails.
    EXPECT_TRUE(sv::IsCurrentStarter(u"H1"_s, u"R1"_s, record));
    EXPECT_FALSE(sv::IsCurrentStarter(u"h1"_s, u"R1"_s, record));
    EXPECT_FALSE(sv::IsCurrentStarter(u"H1"_s, QString(), record));
}

TEST(RankingList, NobodyRankedYet)
{
    TPresentationFixture fixture;
    fixture.Entries({starter(u"1"_s, Active, {}, u"H1"_s, u"Alpha"_s, u"Meier, Anna"_s)});
    sv::TRankingList list;
    // The preset 3 shows that HighlightedRow is reset to -1 when no row matches.
    list.HighlightedRow = 3;
    sv::BuildRankingList(u"H1"_s, u"R1"_s, fixture.Context, fixture.Data(), {}, list);
    // With nobody placed the ranking holds only the format and caption rows.
    EXPECT_EQ(list.Ranking.RowCount(), 2);
    EXPECT_EQ(list.HighlightedRow, -1);
    EXPECT_EQ(list.StartsCount, 0);
    EXPECT_EQ(list.LastRankedStartNumber, QString());
    // Without a last result its table keeps captions and an empty value row.
    EXPECT_EQ(Render(list.LastResult), u"{PLATZ} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
                                       " |  |  |  | \n"_s);
}

class FiveJudges : public ::testing::Test
{
protected:
    // Five judges with MAXPKT1 340 each, so a percentage is mark / 340 × 100: 230 gives 67.647 and
    // 200 gives 58.824. LastEntryRecord 1 makes Fury the last result.
    FiveJudges()
    {
        fixture.Context.PRART = u"DSG"_s;
        fixture.Context.ANZRI = 5;
        fixture.Context.MAXPKT1 = 340;
        fixture.Context.LastEntryRecord = 1;
        fixture.Context.DivisionRow.PRART = u"DSG"_s;
        fixture.Context.DivisionRow.ANZRI = u"5"_s;
        fixture.Context.DivisionRow.SPK = {u"E"_s, u"H"_s, u"C"_s, u"M"_s, u"B"_s};
        const auto marks = [](const QString& e, const QString& h, const QString& c, const QString& m,
                              const QString& b) {
            return TFields{
                {u"DRE_E"_s, e}, {u"DRE_H"_s, h}, {u"DRE_C"_s, c}, {u"DRE_M"_s, m}, {u"DRE_B"_s, b}};
        };
        fixture.Entries({
            starter(u"1"_s, Active, u"001"_s, u"K1"_s, u"Fury"_s, u"Mayer, Max"_s,
                    marks(u"230"_s, u"232.5"_s, u"231"_s, u"233"_s, u"234"_s)),
            starter(u"2"_s, Out, {}, u"K2"_s, u"Gina"_s, u"Roth, Rita"_s, {{u"AUSGRUND"_s, u"1"_s}}),
            starter(u"3"_s, Active, u"002"_s, u"K3"_s, u"Hera"_s, u"Vogt, Vera"_s,
                    marks(u"200"_s, u"200"_s, u"200"_s, u"200"_s, u"200"_s)),
        });
    }

    // Builds with K3/R3 as the current starter and PercentTextWidth 60. With ViewWidth 1000 every
    // judge column shows its percentage; with 800 only the total does.
    QString build(bool doubleSpaced, int viewWidth)
    {
        sv::TRankingOptions options;
        options.RankingDoubleSpaced = doubleSpaced;
        options.ViewWidth = viewWidth;
        options.PercentTextWidth = 60;
        sv::BuildRankingList(u"K3"_s, u"R3"_s, fixture.Context, fixture.Data(), options, list);
        return Render(list.Ranking);
    }

    TPresentationFixture fixture;
    sv::TRankingList list;
};

TEST_F(FiveJudges, PercentagesSingleSpaced)
{
    // The total 1,160.500 is the sum of the five marks, and its percentage 68.265 is 1160.5 / (5 ×
    // 340) × 100. Local turns the expected decimal points into the display's separator.
    EXPECT_EQ(build(false, 1000),
              u"2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084\n"
              "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {DRE_E} | {DRE_H} | {DRE_C} | {DRE_M} | {DRE_B} | "
              "{Ergebnis}\n"
              "001 | K1 | Fury | Mayer, Max | 230 ("_s +
                  Local(u"67.647"_s) + u" %) | 232.5 ("_s + Local(u"68.382"_s) + u" %) | 231 ("_s +
                  Local(u"67.941"_s) + u" %) | 233 ("_s + Local(u"68.529"_s) + u" %) | 234 ("_s +
                  Local(u"68.824"_s) + u" %) | 1,160.500  ("_s + Local(u"68.265"_s) +
                  u" %)\n"
                  "002 | K3 | Hera | Vogt, Vera | 200 ("_s +
                  Local(u"58.824"_s) + u" %) | 200 ("_s + Local(u"58.824"_s) + u" %) | 200 ("_s +
                  Local(u"58.824"_s) + u" %) | 200 ("_s + Local(u"58.824"_s) + u" %) | 200 ("_s +
                  Local(u"58.824"_s) + u" %) | 1,000.000  ("_s + Local(u"58.824"_s) +
                  u" %)\n"
                  " | K2 | Gina | Roth, Rita |  |  |  |  |  | {Ausgeschieden}\n"_s);
    // Vogt (K3) is the second starter row.
    EXPECT_EQ(list.HighlightedRow, 2);
    // The last result puts the percentages in a second row instead of in parentheses.
    EXPECT_EQ(Render(list.LastResult),
              u"{PLATZ} | {DRE_E} | {DRE_H} | {DRE_C} | {DRE_M} | {DRE_B} | {Ergebnis}\n"
              "001 | 230 | 232.5 | 231 | 233 | 234 | 1,160.500\n"
              " | "_s +
                  Local(u"67.647"_s) + u" % | "_s + Local(u"68.382"_s) + u" % | "_s + Local(u"67.941"_s) +
                  u" % | "_s + Local(u"68.529"_s) + u" % | "_s + Local(u"68.824"_s) + u" % | "_s +
                  Local(u"68.265"_s) + u" %\n"_s);
}

TEST_F(FiveJudges, PercentagesDoubleSpaced)
{
    const QString ranking = build(true, 1000);
    EXPECT_EQ(
        ranking.section(u'\n', 0, 1),
        u"2084 | 2084 | 2048 | 2048 | 2048 | 2048 | 2048 | 2048 | 2048\n"
        "{PLATZ} | {KOPFNR} | {PFNAM}/{NAME} | {DRE_E} | {DRE_H} | {DRE_C} | {DRE_M} | {DRE_B} | {Ergebnis}"_s);
    // GetCell takes column then row; row 2 is the first starter row after the format and caption
    // rows.
    EXPECT_EQ(list.Ranking.GetCell(2, 2), u"Fury\r\nMayer, Max"_s);
    EXPECT_EQ(list.Ranking.GetCell(5, 2), u"231\r\n"_s + Local(u"67.941"_s) + u" %"_s);
    EXPECT_EQ(list.Ranking.GetCell(8, 2), u"1,160.500\r\n"_s + Local(u"68.265"_s) + u" %"_s);
    EXPECT_EQ(list.Ranking.GetCell(8, 4), u"{Ausgeschieden}"_s);
}

TEST_F(FiveJudges, NarrowViewShowsOnlyTheTotalPercentage)
{
    build(false, 800);
    EXPECT_EQ(list.Ranking.GetCell(6, 2), u"231"_s);
    // Two blanks of separator for more than three judges, then " (".
    EXPECT_EQ(list.Ranking.GetCell(9, 2), u"1,160.500   ("_s + Local(u"68.265"_s) + u" %)"_s);
}

TEST_F(FiveJudges, ZeroMaximumGivesZeroPercent)
{
    // With MAXPKT1 0 percentages become 0.000 instead of a division by zero. The last result keeps
    // the total but leaves its percentage cell empty.
    fixture.Context.MAXPKT1 = 0;
    build(true, 1000);
    EXPECT_EQ(list.Ranking.GetCell(8, 2), u"1,160.500\r\n"_s + Local(u"0.000"_s) + u" %"_s);
    EXPECT_EQ(list.LastResult.GetCell(6, 2), QString());
    EXPECT_EQ(list.LastResult.GetCell(6, 1), u"1,160.500"_s);
}

TEST(RankingList, SingleMarksOfTheJudgeAtH)
{
    TPresentationFixture fixture;
    fixture.Context.PRART = u"DSG"_s;
    fixture.Context.DIS = u"RPF"_s;
    fixture.Context.DisciplineKind = sv::dkRidingHorse;
    fixture.Context.ANZRI = 1;
    fixture.Context.SingleMarkCount = 2;
    // Only Fury has single marks. Her result takes DRE_E with ZEITFEHL1 in parentheses, 7.75
    // (1.0).
    fixture.Entries({
        starter(u"1"_s, Active, u"001"_s, u"K1"_s, u"Fury"_s, u"Mayer, Max"_s,
                {{u"DRE_E"_s, u"7.75"_s}, {u"ZEITFEHL1"_s, u"1"_s}}),
        starter(u"2"_s, Active, u"002"_s, u"K2"_s, u"Gina"_s, u"Roth, Rita"_s, {{u"DRE_E"_s, u"7"_s}}),
    });
    // Two rows for K1. The marks shown are those of the row whose RIBEI is H (7.5 and 8.0), not
    // those of C.
    fixture.SingleMarks({
        {{u"KOPFNR"_s, u"K1"_s}, {u"RIBEI"_s, u"C"_s}, {u"NOTE1"_s, u"5.0"_s}, {u"NOTE2"_s, u"5.0"_s}},
        {{u"KOPFNR"_s, u"K1"_s}, {u"RIBEI"_s, u"H"_s}, {u"NOTE1"_s, u"7.5"_s}, {u"NOTE2"_s, u"8.0"_s}},
    });
    sv::TRankingList list;
    sv::BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, list);
    // Note columns are headed by their number, and Gina's note cells stay empty.
    EXPECT_EQ(Render(list.Ranking), u"2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
                                    "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | 1 | 2 | {Ergebnis}\n"
                                    "001 | K1 | Fury | Mayer, Max | 7.5 | 8.0 | 7.75 (1.0)\n"
                                    "002 | K2 | Gina | Roth, Rita |  |  | 7.00\n"_s);
}

TEST(RankingList, TeamCompetition)
{
    TPresentationFixture fixture;
    fixture.Context.TeamCompetition = true;
    // No starters: the team grid comes from the team result and team tables alone.
    fixture.Entries({});
    fixture.TeamResults({
        {{u"PLATZ"_s, u"002"_s}, {u"MANUM"_s, u"3"_s}, {u"ERGEBNIS"_s, u"16.00"_s}},
        {{u"PLATZ"_s, u"001"_s}, {u"MANUM"_s, u"7"_s}, {u"ERGEBNIS"_s, u"12.00"_s}},
        {{u"MANUM"_s, u"9"_s}, {u"AUSGRUND"_s, u"1"_s}},
        {{u"MANUM"_s, u"5"_s}},
    });
    fixture.Teams({{{u"MANUM"_s, u"3"_s}, {u"MANAME"_s, u"Irland"_s}},
                   {{u"MANUM"_s, u"7"_s}, {u"MANAME"_s, u"Deutschland"_s}},
                   {{u"MANUM"_s, u"9"_s}, {u"MANAME"_s, u"Schweden"_s}}});
    sv::TRankingList list;
    sv::BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, list);
    // The team with AUSGRUND 1 (9) comes first, then the placed teams by place. Team 5, with
    // neither place nor AUSGRUND, is left out. Names come from the teams table by MANUM.
    EXPECT_EQ(Render(list.Team), u"{PLATZ} | {MANUM} | {MANAME} | {ERGEBNIS}\n"
                                 " | 9 | Schweden | \n"
                                 "001 | 7 | Deutschland | 12.00\n"
                                 "002 | 3 | Irland | 16.00\n"_s);

    // With no team results the grid keeps its captions and one empty row.
    fixture.TeamResults({});
    sv::BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, list);
    EXPECT_EQ(Render(list.Team), u"{PLATZ} | {MANUM} | {MANAME} | {ERGEBNIS}\n |  |  | \n"_s);
}

} // namespace
