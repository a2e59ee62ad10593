/*
 * Acceptance tests for the dressage and single-mark lists. Each test builds a show with one
 * competition, its division and riding entries, and names one record in a notification. It then
 * runs a single refresh and compares the rendered ranking, last-result, next-starters and start
 * lists, highlighted rows, context and statistics with expected text. Percentages in the
 * expectations are written with a dot and converted to the locale's separator by
 * WithSystemDecimal. Texts in braces are untranslated message ids.
 */
#include <tuple>

#include <QJsonArray>
#include <QJsonObject>

#include "AcceptanceShow.h"

using namespace Qt::StringLiterals;

namespace sv::acceptance {
namespace {

using DressageAcceptance = AcceptanceTest;

// Dressage 07/A with one judge at H, start times, a late entry's text and a break
// of an hour after start number 4; the notification names the winner.
void AddOneJudgeDressage(TAcceptanceShow& show, const QString& maximum)
{
    // Discipline DRE marks a dressage competition; with PRART DSG and ANZRI 1 the division has one
    // judge.
    show.Competition({{u"PRNR"_s, u"07"_s}, {u"PRFBEZ"_s, u"Dressurprüfung Kl. A"_s}, {u"DIS"_s, u"DRE"_s}});
    // maximum fills MAXPKT1 so tests can vary it. PAUSEN 4 with PAUSZEIT of one hour places the
    // break after start number 4, and SABSTANDZ is the interval between starts.
    show.Division({{u"PRNR"_s, u"07"_s},
                   {u"ABTLG"_s, u"A"_s},
                   {u"PRART"_s, u"DSG"_s},
                   {u"ANZRI"_s, u"1"_s},
                   {u"MAXPKT1"_s, maximum},
                   {u"STARTDS"_s, u"09:00:00"_s},
                   {u"SABSTANDZ"_s, u"00:07:00"_s},
                   {u"PAUSEN"_s, u"4"_s},
                   {u"PAUSZEIT"_s, u"01:00:00"_s}});
    // Starters are records 1 to 5 in start-number order; each sets its own start time in STARTDS.
    show.Starter(u"07A"_s, u"1"_s, u"K301"_s, u"Donnerhall"_s, u"Hahn, Ida"_s, TAcceptanceShow::Active(),
                 {{u"STARTDS"_s, u"09:00"_s}, {u"PLATZ"_s, u"002"_s}, {u"DRE_H"_s, u"172.5"_s}});
    // Record 2, the best mark, is the one the notification names as last result.
    const int last =
        show.Starter(u"07A"_s, u"2"_s, u"K302"_s, u"Weltmeyer"_s, u"Iser, Max"_s, TAcceptanceShow::Active(),
                     {{u"STARTDS"_s, u"09:07"_s}, {u"PLATZ"_s, u"001"_s}, {u"DRE_H"_s, u"198.75"_s}});
    // Out with a reason: ranked without a place as eliminated, counted among the starts in the
    // statistics but not among the missing.
    show.Starter(u"07A"_s, u"3"_s, u"K303"_s, u"Florestan"_s, u"Jung, Ute"_s, TAcceptanceShow::Out(),
                 {{u"STARTDS"_s, u"09:14"_s}, {u"AUSGRUND"_s, u"1"_s}});
    // The late-entry text STEXT shows as a row of its own before start number 4, and VNAME appears
    // in the club column.
    show.Starter(u"07A"_s, u"4"_s, u"K304"_s, u"Sandro"_s, u"Klein, Otto"_s, TAcceptanceShow::Active(),
                 {{u"STARTDS"_s, u"09:21"_s}, {u"VNAME"_s, u"RV Celle"_s}, {u"STEXT"_s, u"Nachgenannt"_s}});
    // A team code with VSCHL: in the next starters SUI fills both the team and club columns, in
    // the start list only the team column.
    show.Starter(u"07A"_s, u"5"_s, u"K305"_s, u"Rubin"_s, u"Lang, Eva"_s, TAcceptanceShow::Active(),
                 {{u"STARTDS"_s, u"09:35"_s}, {u"TEAM"_s, u"SUI"_s}, {u"VSCHL"_s, u"1000"_s}});
    // The empty client name makes this row apply to a viewer without CLName.
    show.Notify(u""_s, u"07A"_s, last);
}

// One judge: no judge column, the total with its share of the maximum (four blanks
// before the bracket with up to three judges); the start times, the text and the
// break in the lists of who comes.
TEST_F(DressageAcceptance, OneJudgeInPercentageMode)
{
    TAcceptanceShow show;
    // Maximum 300: 198.75 / 300 is 66.250 % and 172.5 / 300 is 57.500 %.
    AddOneJudgeDressage(show, u"300"_s);
    const auto settings = Settings(show);
    const QJsonObject dump = DumpOnce(*settings);

    // The winner comes first by PLATZ, then the second, then the eliminated starter without a
    // place; totals show three decimals with the share after four blanks.
    EXPECT_EQ(Render(dump[u"ranking"_s].toObject()),
              WithSystemDecimal("formatRows 1\n"
                                "2084 | 2084 | 2084 | 2084 | 2084\n"
                                "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {Ergebnis}\n"
                                "001 | K302 | Weltmeyer | Iser, Max | 198.750     (66.250 %)\n"
                                "002 | K301 | Donnerhall | Hahn, Ida | 172.500     (57.500 %)\n"
                                " | K303 | Florestan | Jung, Ute | {Ausgeschieden}\n"));
    // Row 1 is record 2, the notified last result.
    EXPECT_EQ(dump[u"highlightedRanking"_s].toInt(), 1);
    // The last-result table puts the share on a second row, under the total.
    EXPECT_EQ(Render(dump[u"lastResult"_s].toObject()), WithSystemDecimal("formatRows 0\n"
                                                                          "{PLATZ} | {Ergebnis}\n"
                                                                          "001 | 198.750\n"
                                                                          " | 66.250 %\n"));
    // Only starters after the last result appear. Start number 3 is out and left away, the
    // late-entry row comes before 4, and the break row sits between 4 and 5.
    EXPECT_EQ(Render(dump[u"nextStarters"_s].toObject()),
              "formatRows 0\n"
              "{STARTNUM} | {STARTDS} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME}\n"
              "- | Nachgenannt |  |  |  |  | \n"
              "4 | 09:21 | K304 | Sandro | Klein, Otto |  | RV Celle\n"
              "- | {PAUSESTD} |  |  |  |  | \n"
              "5 | 09:35 | K305 | Rubin | Lang, Eva | SUI | SUI\n");
    // The start list shows every entry; starters without a result show 0.000.
    EXPECT_EQ(
        Render(dump[u"startList"_s].toObject()),
        "formatRows 0\n"
        "{STARTNUM} | {STARTDS} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME} | {PLATZ} | {Ergebnis}\n"
        "1 | 09:00 | K301 | Donnerhall | Hahn, Ida |  |  | 002 | 172.500\n"
        "2 | 09:07 | K302 | Weltmeyer | Iser, Max |  |  | 001 | 198.750\n"
        "3 | 09:14 | K303 | Florestan | Jung, Ute |  |  |  | {Ausgeschieden}\n"
        "- | Nachgenannt |  |  |  |  |  |  | \n"
        "4 | 09:21 | K304 | Sandro | Klein, Otto |  | RV Celle |  | 0.000\n"
        "- | {PAUSESTD} |  |  |  |  |  |  | \n"
        "5 | 09:35 | K305 | Rubin | Lang, Eva | SUI |  |  | 0.000\n");
    // Row 2 of the start list is start number 2, the last result.
    EXPECT_EQ(dump[u"highlightedStartList"_s].toInt(), 2);
    // Five entries and five starters give the 100.00 % share; three have started (1, 2 and the
    // eliminated 3), and two are missing. RenderObject on both sides compares the members in key
    // order.
    EXPECT_EQ(RenderObject(dump[u"statistics"_s].toObject()),
              RenderObject(QJsonObject{
                  {u"entries"_s, 5},
                  {u"starters"_s, 5},
                  {u"starts"_s, 3},
                  {u"missing"_s, 2},
                  {u"caption"_s, QString(u"{Nenn}:5-{Starter}:5-"_s + SystemDecimal(u"100.00"_s) + u" %"_s)},
                  {u"label"_s, u"{Starts}: 3 {Fehl}: 2"_s}}));
}

// A maximum of 0: 0.000 % beside every active starter instead of a division by zero;
// the last-result table leaves its percentage cells empty.
TEST_F(DressageAcceptance, ZeroMaximum)
{
    TAcceptanceShow show;
    // An empty MAXPKT1 gives a maximum of 0.
    AddOneJudgeDressage(show, u""_s);
    const auto settings = Settings(show);
    const QJsonObject dump = DumpOnce(*settings);

    EXPECT_EQ(Render(dump[u"ranking"_s].toObject()),
              WithSystemDecimal("formatRows 1\n"
                                "2084 | 2084 | 2084 | 2084 | 2084\n"
                                "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {Ergebnis}\n"
                                "001 | K302 | Weltmeyer | Iser, Max | 198.750     (0.000 %)\n"
                                "002 | K301 | Donnerhall | Hahn, Ida | 172.500     (0.000 %)\n"
                                " | K303 | Florestan | Jung, Ute | {Ausgeschieden}\n"));
    // No percentages appear here, so the text is compared without WithSystemDecimal.
    EXPECT_EQ(Render(dump[u"lastResult"_s].toObject()), "formatRows 0\n"
                                                        "{PLATZ} | {Ergebnis}\n"
                                                        "001 | 198.750\n"
                                                        " | \n");
}

// Five judges, maximum 340: every judge's mark with its percentage and the total
// with its share of five times the maximum, single-spaced, double-spaced (horse over
// rider, mark over percentage) and on a view too narrow for per-judge percentages.
TEST_F(DressageAcceptance, FiveJudgesInPercentageMode)
{
    TAcceptanceShow show;
    show.Competition({{u"PRNR"_s, u"08"_s}, {u"PRFBEZ"_s, u"Grand Prix"_s}, {u"DIS"_s, u"DRE"_s}});
    // Five named judges with position headers SPK1 to SPK5; the columns are headed by the mark
    // fields DRE_E to DRE_B instead.
    show.Division({{u"PRNR"_s, u"08"_s},
                   {u"ABTLG"_s, u"A"_s},
                   {u"PRART"_s, u"DSG"_s},
                   {u"ANZRI"_s, u"5"_s},
                   {u"MAXPKT1"_s, u"340"_s},
                   {u"RICHTER1"_s, u"Kuhn"_s},
                   {u"RICHTER2"_s, u"Lenz"_s},
                   {u"RICHTER3"_s, u"Mohr"_s},
                   {u"RICHTER4"_s, u"Nagel"_s},
                   {u"RICHTER5"_s, u"Ohm"_s},
                   {u"SPK1"_s, u"Ri. E"_s},
                   {u"SPK2"_s, u"Ri. H"_s},
                   {u"SPK3"_s, u"Ri. C"_s},
                   {u"SPK4"_s, u"Ri. M"_s},
                   {u"SPK5"_s, u"Ri. B"_s}});
    // Maps five marks to the positions E, H, C, M, B in that order.
    const auto marks = [](const QStringList& m) {
        return TAcceptanceShow::Values{{u"DRE_E"_s, m[0]},
                                       {u"DRE_H"_s, m[1]},
                                       {u"DRE_C"_s, m[2]},
                                       {u"DRE_M"_s, m[3]},
                                       {u"DRE_B"_s, m[4]}};
    };
    // The marks sum to 1102.5; five times 340 is 1700, so the total share is 64.853 %, and 220 /
    // 340 is 64.706 %.
    TAcceptanceShow::Values second = marks({u"220"_s, u"221.5"_s, u"219"_s, u"224"_s, u"218"_s});
    second.emplace_back(u"PLATZ"_s, u"002"_s);
    show.Starter(u"08A"_s, u"1"_s, u"K401"_s, u"Bella Rose"_s, u"Werth, Isa"_s, TAcceptanceShow::Active(),
                 second);
    // The marks sum to 1160.5, a share of 68.265 %; 228.5 / 340 is 67.206 %.
    TAcceptanceShow::Values first = marks({u"228.5"_s, u"233"_s, u"231"_s, u"236"_s, u"232"_s});
    first.emplace_back(u"PLATZ"_s, u"001"_s);
    // Record 2 is again the notified last result, ranked first, hence highlighted row 1.
    const int last = show.Starter(u"08A"_s, u"2"_s, u"K402"_s, u"Dalera"_s, u"Bredow, Jessica"_s,
                                  TAcceptanceShow::Active(), first);
    // AUSGRUND 5 shows as {Ausschluß}, where reason 1 in the one-judge test showed
    // {Ausgeschieden}.
    show.Starter(u"08A"_s, u"3"_s, u"K403"_s, u"Zaire"_s, u"Schneider, Dorothee"_s, TAcceptanceShow::Out(),
                 {{u"AUSGRUND"_s, u"5"_s}});
    show.Notify(u""_s, u"08A"_s, last);

    struct Case
    {
        const char* name;
        bool doubleSpaced;
        QStringList arguments;
        const char* ranking;
    };
    // Double-spaced merges horse and rider into one column and puts each percentage under its
    // mark, which also changes the format row for those columns. On a view 800 wide the per-judge
    // percentages go, and the total keeps three blanks before its share.
    const QList<Case> cases{
        {"single-spaced",
         false,
         {},
         "formatRows 1\n"
         "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084\n"
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {DRE_E} | {DRE_H} | {DRE_C} | {DRE_M} | {DRE_B} | "
         "{Ergebnis}\n"
         "001 | K402 | Dalera | Bredow, Jessica | 228.5 (67.206 %) | 233 (68.529 %) | 231 (67.941 %) | "
         "236 (69.412 %) | 232 (68.235 %) | 1,160.500  (68.265 %)\n"
         "002 | K401 | Bella Rose | Werth, Isa | 220 (64.706 %) | 221.5 (65.147 %) | 219 (64.412 %) | "
         "224 (65.882 %) | 218 (64.118 %) | 1,102.500  (64.853 %)\n"
         " | K403 | Zaire | Schneider, Dorothee |  |  |  |  |  | {Ausschluß}\n"},
        {"double-spaced",
         true,
         {},
         "formatRows 1\n"
         "2084 | 2084 | 2048 | 2048 | 2048 | 2048 | 2048 | 2048 | 2048\n"
         "{PLATZ} | {KOPFNR} | {PFNAM}/{NAME} | {DRE_E} | {DRE_H} | {DRE_C} | {DRE_M} | {DRE_B} | "
         "{Ergebnis}\n"
         "001 | K402 | Dalera\\nBredow, Jessica | 228.5\\n67.206 % | 233\\n68.529 % | 231\\n67.941 % | "
         "236\\n69.412 % | 232\\n68.235 % | 1,160.500\\n68.265 %\n"
         "002 | K401 | Bella Rose\\nWerth, Isa | 220\\n64.706 % | 221.5\\n65.147 % | 219\\n64.412 % | "
         "224\\n65.882 % | 218\\n64.118 % | 1,102.500\\n64.853 %\n"
         " | K403 | Zaire\\nSchneider, Dorothee |  |  |  |  |  | {Ausschluß}\n"},
        {"narrow view",
         false,
         {u"--view-width"_s, u"800"_s},
         "formatRows 1\n"
         "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084\n"
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {DRE_E} | {DRE_H} | {DRE_C} | {DRE_M} | {DRE_B} | "
         "{Ergebnis}\n"
         "001 | K402 | Dalera | Bredow, Jessica | 228.5 | 233 | 231 | 236 | 232 | 1,160.500   (68.265 %)\n"
         "002 | K401 | Bella Rose | Werth, Isa | 220 | 221.5 | 219 | 224 | 218 | 1,102.500   (64.853 %)\n"
         " | K403 | Zaire | Schneider, Dorothee |  |  |  |  |  | {Ausschluß}\n"},
    };
    // All cases share one show; only the settings and arguments differ between them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto settings = Settings(show);
        settings->RankingDoubleSpaced = c.doubleSpaced;
        const QJsonObject dump = DumpOnce(*settings, c.arguments);
        EXPECT_EQ(Render(dump[u"ranking"_s].toObject()), WithSystemDecimal(c.ranking));
        EXPECT_EQ(dump[u"highlightedRanking"_s].toInt(), 1);
        // The last-result table is the same in all three layouts, with the per-judge shares on its
        // second row.
        EXPECT_EQ(Render(dump[u"lastResult"_s].toObject()),
                  WithSystemDecimal("formatRows 0\n"
                                    "{PLATZ} | {DRE_E} | {DRE_H} | {DRE_C} | {DRE_M} | {DRE_B} | {Ergebnis}\n"
                                    "001 | 228.5 | 233 | 231 | 236 | 232 | 1,160.500\n"
                                    " | 67.206 % | 68.529 % | 67.941 % | 69.412 % | 68.235 % | 68.265 %\n"));
    }
}

// A riding-horse test whose test id has four single marks of one judge: the marks
// at H from the single-marks table, the judges with a name (E, H, M of four) under
// their positions' headings, the total with two decimals and the time penalty; the test's ENDEA
// makes the maximum 20.
TEST_F(DressageAcceptance, RidingHorseTestWithSingleMarks)
{
    TAcceptanceShow show;
    // Discipline RPF, a riding-horse test.
    show.Competition({{u"PRNR"_s, u"10"_s}, {u"PRFBEZ"_s, u"Reitpferdeprüfung"_s}, {u"DIS"_s, u"RPF"_s}});
    // ANZRI 4, but no judge is named at position 3, so only E, H and M get mark columns.
    show.Division({{u"PRNR"_s, u"10"_s},
                   {u"ABTLG"_s, u"A"_s},
                   {u"PRART"_s, u"DSG"_s},
                   {u"ANZRI"_s, u"4"_s},
                   {u"MAXPKT1"_s, u"30"_s},
                   {u"AUFGABE"_s, u"RP1"_s},
                   {u"RICHTER1"_s, u"Kuhn"_s},
                   {u"RICHTER2"_s, u"Lenz"_s},
                   {u"RICHTER4"_s, u"Mohr"_s},
                   {u"SPK1"_s, u"E"_s},
                   {u"SPK2"_s, u"H"_s},
                   {u"SPK3"_s, u"C"_s},
                   {u"SPK4"_s, u"M"_s},
                   {u"SPK5"_s, u"B"_s}});
    // Test RP1 has four single marks and ENDEA 1; as the context expectation shows, this makes the
    // maximum 20 although MAXPKT1 says 30.
    show.Test(u"RP1"_s, 4, 1, 1);
    // Record 1 totals 65.5 + 66 + 67.25 = 198.75, with the time penalty 2 shown as "(2.0)" beside
    // it, not subtracted; the mark 0 at C has no column.
    const int last =
        show.Starter(u"10A"_s, u"1"_s, u"K501"_s, u"Fürst"_s, u"Nolte, Jana"_s, TAcceptanceShow::Active(),
                     {{u"PLATZ"_s, u"002"_s},
                      {u"DRE_E"_s, u"65.5"_s},
                      {u"DRE_H"_s, u"66"_s},
                      {u"DRE_C"_s, u"0"_s},
                      {u"DRE_M"_s, u"67.25"_s},
                      {u"ZEITFEHL1"_s, u"2"_s}});
    // 70 + 71.5 + 69 gives 210.50; without a penalty there is no bracket.
    show.Starter(
        u"10A"_s, u"2"_s, u"K502"_s, u"Quaterback"_s, u"Otto, Kim"_s, TAcceptanceShow::Active(),
        {{u"PLATZ"_s, u"001"_s}, {u"DRE_E"_s, u"70"_s}, {u"DRE_H"_s, u"71.5"_s}, {u"DRE_M"_s, u"69"_s}});
    // Adds one single-marks row per head number and judge position, with four marks.
    const auto marks = [&show](const QString& head, const QString& judge, const QStringList& m) {
        show.Marks({{u"PRNUM"_s, u"10"_s},
                    {u"ABTEILUNG"_s, u"A"_s},
                    {u"KOPFNR"_s, head},
                    {u"RIBEI"_s, judge},
                    {u"NOTE1"_s, m[0]},
                    {u"NOTE2"_s, m[1]},
                    {u"NOTE3"_s, m[2]},
                    {u"NOTE4"_s, m[3]}});
    };
    // Judge E's marks for K501 do not appear: the single-mark columns take the row of judge H.
    marks(u"K501"_s, u"E"_s, {u"6.0"_s, u"6.0"_s, u"6.0"_s, u"6.0"_s});
    marks(u"K501"_s, u"H"_s, {u"8.0"_s, u"7.5"_s, u"8.5"_s, u"7.0"_s});
    // K502 has only the row at H, whose marks appear in its ranking row.
    marks(u"K502"_s, u"H"_s, {u"9.0"_s, u"8.5"_s, u"8.0"_s, u"9.5"_s});
    show.Notify(u""_s, u"10A"_s, last);
    const auto settings = Settings(show);
    const QJsonObject dump = DumpOnce(*settings);

    const QJsonObject context = dump[u"context"_s].toObject();
    // Expected context: discipline kind 1, four single marks from the test, maximum 20, and the
    // horse of the notified record.
    EXPECT_EQ(context[u"disciplineKind"_s].toInt(), 1);
    EXPECT_EQ(context[u"singleMarkCount"_s].toInt(), 4);
    EXPECT_EQ(context[u"MAXPKT1"_s].toDouble(), 20.0);
    EXPECT_EQ(context[u"LastHorseName"_s].toString(), u"Fürst"_s);
    EXPECT_EQ(
        Render(dump[u"ranking"_s].toObject()),
        "formatRows 1\n"
        "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
        "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | 1 | 2 | 3 | 4 | {DRE_E} | {DRE_H} | {DRE_M} | {Ergebnis}\n"
        "001 | K502 | Quaterback | Otto, Kim | 9.0 | 8.5 | 8.0 | 9.5 | 70 | 71.5 | 69 | 210.50\n"
        "002 | K501 | Fürst | Nolte, Jana | 8.0 | 7.5 | 8.5 | 7.0 | 65.5 | 66 | 67.25 | 198.75 (2.0)\n");
    // K501, the notified record, is placed second, so the highlighted row is 2.
    EXPECT_EQ(dump[u"highlightedRanking"_s].toInt(), 2);
    // Only the last result's own row, without percentages.
    EXPECT_EQ(Render(dump[u"lastResult"_s].toObject()),
              "formatRows 0\n"
              "{PLATZ} | 1 | 2 | 3 | 4 | {DRE_E} | {DRE_H} | {DRE_M} | {Ergebnis}\n"
              "002 | 8.0 | 7.5 | 8.5 | 7.0 | 65.5 | 66 | 67.25 | 198.75 (2.0)\n");
}

// A dressage-horse test with two judges and no test id: five single marks by rule,
// the judge columns H and C headed by their column names (not by the division's
// headers), totals with two decimals and the time penalty.
TEST_F(DressageAcceptance, DressageHorseTestWithFiveSingleMarks)
{
    TAcceptanceShow show;
    // Discipline DPF with two judges and no AUFGABE; the five single marks come from the
    // discipline itself, as singleMarkCount 5 shows.
    show.Competition(
        {{u"PRNR"_s, u"14"_s}, {u"PRFBEZ"_s, u"Dressurpferdeprüfung Kl. A"_s}, {u"DIS"_s, u"DPF"_s}});
    // SPK1 and SPK2 name H and C, yet the columns are headed {DRE_H} and {DRE_C}.
    show.Division({{u"PRNR"_s, u"14"_s},
                   {u"ABTLG"_s, u"A"_s},
                   {u"PRART"_s, u"DSG"_s},
                   {u"ANZRI"_s, u"2"_s},
                   {u"MAXPKT1"_s, u"10"_s},
                   {u"SPK1"_s, u"Ri. H"_s},
                   {u"SPK2"_s, u"Ri. C"_s}});
    const int last =
        show.Starter(u"14A"_s, u"1"_s, u"K801"_s, u"Sezuan"_s, u"Vogt, Anja"_s, TAcceptanceShow::Active(),
                     {{u"PLATZ"_s, u"001"_s}, {u"DRE_H"_s, u"8.2"_s}, {u"DRE_C"_s, u"8.4"_s}});
    // Totals: 8.2 + 8.4 is 16.60, and 7.9 + 8.0 is 15.90 with the penalty 0.5 in brackets.
    show.Starter(
        u"14A"_s, u"2"_s, u"K802"_s, u"Totilas"_s, u"Wolf, Ben"_s, TAcceptanceShow::Active(),
        {{u"PLATZ"_s, u"002"_s}, {u"DRE_H"_s, u"7.9"_s}, {u"DRE_C"_s, u"8.0"_s}, {u"ZEITFEHL1"_s, u"0.5"_s}});
    // Only K801 has single marks; K802's five cells stay empty.
    show.Marks({{u"PRNUM"_s, u"14"_s},
                {u"ABTEILUNG"_s, u"A"_s},
                {u"KOPFNR"_s, u"K801"_s},
                {u"RIBEI"_s, u"H"_s},
                {u"NOTE1"_s, u"8.0"_s},
                {u"NOTE2"_s, u"8.5"_s},
                {u"NOTE3"_s, u"7.5"_s},
                {u"NOTE4"_s, u"8.0"_s},
                {u"NOTE5"_s, u"9.0"_s}});
    show.Notify(u""_s, u"14A"_s, last);
    const auto settings = Settings(show);
    const QJsonObject dump = DumpOnce(*settings);

    // Discipline kind 2 sets this apart from the riding-horse test's kind 1.
    EXPECT_EQ(dump[u"context"_s][u"disciplineKind"_s].toInt(), 2);
    EXPECT_EQ(dump[u"context"_s][u"singleMarkCount"_s].toInt(), 5);
    EXPECT_EQ(Render(dump[u"ranking"_s].toObject()),
              "formatRows 1\n"
              "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
              "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | 1 | 2 | 3 | 4 | 5 | {DRE_H} | {DRE_C} | {Ergebnis}\n"
              "001 | K801 | Sezuan | Vogt, Anja | 8.0 | 8.5 | 7.5 | 8.0 | 9.0 | 8.2 | 8.4 | 16.60\n"
              "002 | K802 | Totilas | Wolf, Ben |  |  |  |  |  | 7.9 | 8.0 | 15.90 (0.5)\n");
}

// A single-mark competition with jump-off and two single marks, before and after
// the first jump-off mark: the mark minus penalty with one decimal (halves away from
// zero), then the stored marks, the jump-off mark marked twice.
TEST_F(DressageAcceptance, SingleMarkWithJumpOff)
{
    TAcceptanceShow show;
    show.Competition({{u"PRNR"_s, u"11"_s}, {u"PRFBEZ"_s, u"Stilspringprüfung"_s}, {u"DIS"_s, u"STP"_s}});
    // PRART DS with one judge, test SW2 and one jump-off (STECHYN J, ANZSTECH 1).
    show.Division({{u"PRNR"_s, u"11"_s},
                   {u"ABTLG"_s, u"A"_s},
                   {u"PRART"_s, u"DS"_s},
                   {u"ANZRI"_s, u"1"_s},
                   {u"MAXPKT1"_s, u"10"_s},
                   {u"AUFGABE"_s, u"SW2"_s},
                   {u"STECHYN"_s, u"J"_s},
                   {u"ANZSTECH"_s, u"1"_s}});
    // Two single marks, shown as ANOTE and BNOTE.
    show.Test(u"SW2"_s, 2, 1, 0);
    const int winner =
        show.Starter(u"11A"_s, u"1"_s, u"K601"_s, u"Allegro"_s, u"Peters, Lu"_s, TAcceptanceShow::Active(),
                     {{u"PLATZ"_s, u"001"_s}, {u"DRE_H"_s, u"8.0"_s}});
    // FEHLER5 0.5 is the penalty: 7.8 - 0.5 gives 7.3 before the jump-off.
    const int last =
        show.Starter(u"11A"_s, u"2"_s, u"K602"_s, u"Bolero"_s, u"Quast, Mia"_s, TAcceptanceShow::Active(),
                     {{u"PLATZ"_s, u"002"_s}, {u"DRE_H"_s, u"7.8"_s}, {u"FEHLER5"_s, u"0.5"_s}});
    // 6.75 rounds to 6.8 with one decimal, half away from zero; with no marks row, its single-mark
    // cells are empty.
    show.Starter(u"11A"_s, u"3"_s, u"K603"_s, u"Cancara"_s, u"Rau, Nils"_s, TAcceptanceShow::Active(),
                 {{u"PLATZ"_s, u"003"_s}, {u"DRE_H"_s, u"6.75"_s}});
    // One marks row at H for each of the first two starters.
    for (const auto& [head, a, b] :
         {std::tuple{u"K601"_s, u"8.5"_s, u"7.5"_s}, std::tuple{u"K602"_s, u"8.0"_s, u"7.6"_s}})
        show.Marks({{u"PRNUM"_s, u"11"_s},
                    {u"ABTEILUNG"_s, u"A"_s},
                    {u"KOPFNR"_s, head},
                    {u"RIBEI"_s, u"H"_s},
                    {u"NOTE1"_s, a},
                    {u"NOTE2"_s, b}});
    show.Notify(u""_s, u"11A"_s, last);
    const auto settings = Settings(show);

    // Before any jump-off mark, the result column shows each mark less its penalty.
    const QJsonObject before = DumpOnce(*settings);
    EXPECT_EQ(Render(before[u"ranking"_s].toObject()),
              "formatRows 1\n"
              "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
              "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {ANOTE} | {BNOTE} | {WN} | {FEHLER5} | {Ergebnis}\n"
              "001 | K601 | Allegro | Peters, Lu | 8.5 | 7.5 | 8.0 |  | 8.0\n"
              "002 | K602 | Bolero | Quast, Mia | 8.0 | 7.6 | 7.8 | 0.5 | 7.3\n"
              "003 | K603 | Cancara | Rau, Nils |  |  | 6.75 |  | 6.8\n");
    // Record 2, Bolero, placed second, is the notified last result.
    EXPECT_EQ(before[u"highlightedRanking"_s].toInt(), 2);
    // With no jump-off mark yet, the jump-off panel is hidden and empty, with max 0.
    EXPECT_EQ(RenderObject(before[u"jumpOffPanel"_s].toObject()),
              RenderObject({{u"visible"_s, false}, {u"text"_s, u""_s}, {u"max"_s, 0}}));

    // Writes the jump-off mark of record 1 with a comma, and it is shown exactly as stored: "8,5"
    // and "8,5**".
    show.SetEntry(winner, u"DRE_C"_s, u"8,5"_s);
    // Dumps again with the same settings, reading the changed table.
    const QJsonObject after = DumpOnce(*settings);
    // A WNST column now appears, and results show the stored marks: Bolero 7.8 without its
    // penalty, Cancara 6.75 unrounded.
    EXPECT_EQ(
        Render(after[u"ranking"_s].toObject()),
        "formatRows 1\n"
        "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
        "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {ANOTE} | {BNOTE} | {WN} | {FEHLER5} | {WNST} | {Ergebnis}\n"
        "001 | K601 | Allegro | Peters, Lu | 8.5 | 7.5 | 8.0 |  | 8,5 | 8,5**\n"
        "002 | K602 | Bolero | Quast, Mia | 8.0 | 7.6 | 7.8 | 0.5 |  | 7.8\n"
        "003 | K603 | Cancara | Rau, Nils |  |  | 6.75 |  |  | 6.75\n");
    // The last result now also shows the stored mark, 7.8, not 7.3.
    EXPECT_EQ(Render(after[u"lastResult"_s].toObject()),
              "formatRows 0\n"
              "{PLATZ} | {ANOTE} | {BNOTE} | {WN} | {FEHLER5} | {WNST} | {Ergebnis}\n"
              "002 | 8.0 | 7.6 | 7.8 | 0.5 |  | 7.8\n");
    // The panel becomes visible with the first jump-off's text and the max value 3 that this data
    // yields.
    EXPECT_EQ(RenderObject(after[u"jumpOffPanel"_s].toObject()),
              RenderObject({{u"visible"_s, true}, {u"text"_s, u"1. {Stechen}"_s}, {u"max"_s, 3}}));
}

} // namespace
} // namespace sv::acceptance
