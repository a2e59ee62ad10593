/*
 * Runs acceptance checks on a driving competition and on a team jumping competition. Each test
 * stages a show in memory, dumps the display state once as JSON, and compares the rendered lists,
 * context values, highlight rows and statistics against fixed text. DrivingShow stages one
 * competition, one division, one rider record and six turnouts, then a notification, and two tests
 * reuse it. The team test builds its show inline through TAcceptanceShow's Competition, Division,
 * Starter, TeamResult, Team and Notify calls. Every test stages the whole show before calling
 * Settings and DumpOnce.
 */
#include <QJsonArray>
#include <QJsonObject>

#include "AcceptanceShow.h"

using namespace Qt::StringLiterals;

namespace sv::acceptance {
namespace {

using DrivingTeamAcceptance = AcceptanceTest;

// A driving competition scored like jumping: the lists read the turnouts, show the
// turnout number in place of head number and horse and the start time of driving;
// the notification names the rider table's record, whose RUENUM leads to the
// turnout. Times of 1000 seconds and more are grouped by thousands.
class DrivingShow : public TAcceptanceShow
{
public:
    DrivingShow()
    {
        // DIS "GEL" is the competition that the first test expects to report disciplineKind 4 and
        // the driving entries table.
        Competition({{u"PRNR"_s, u"12"_s}, {u"PRFBEZ"_s, u"Geländefahren"_s}, {u"DIS"_s, u"GEL"_s}});
        // PAUSEN "3,5" becomes the breakList entries "3={PAUSEMIN}" and "5={PAUSEMIN}". The break
        // rows follow start numbers 3 and 5 in the lists. The turnout times given below agree with
        // this schedule: 10:16 plus the 8-minute SABSTANDZ plus the 20-minute PAUSZEIT gives 10:44
        // for turnout 4.
        Division({{u"PRNR"_s, u"12"_s},
                  {u"ABTLG"_s, u"A"_s},
                  {u"PRART"_s, u"FAH"_s},
                  {u"ANZRI"_s, u"1"_s},
                  {u"STARTDS"_s, u"10:00:00"_s},
                  {u"SABSTANDZ"_s, u"00:08:00"_s},
                  {u"PAUSEN"_s, u"3,5"_s},
                  {u"PAUSZEIT"_s, u"00:20"_s}});
        // This is the rider record that the notification names. It has no start number. Its RUENUM
        // G12 matches turnout 2's GESPANN, and that match is how the last result is tied to a
        // turnout. LastHeadNumber is expected as G12 rather than KOPFNR X1. "Lenz , Karl" comes
        // back as LastRiderName "Lenz,Karl" with the spaces dropped. The expected LastResultRecord
        // of 1 is this record.
        const int satz = Entry({{u"IDCODE"_s, u"F12"_s},
                                {u"PRNUM"_s, u"12"_s},
                                {u"ABTEILUNG"_s, u"A"_s},
                                {u"SBEREIT"_s, Active()},
                                {u"PLATZ"_s, u"001"_s},
                                {u"KOPFNR"_s, u"X1"_s},
                                {u"PFNAM"_s, u"Pony"_s},
                                {u"NAME"_s, u"Lenz , Karl"_s},
                                {u"RUENUM"_s, u"G12"_s}});
        // Builds one turnout record. The extra values passed per turnout come first, and the
        // common fields are appended after them. KOPFNR and RPNR replace the team code's first
        // letter, so G12 gives D12 and P12. The active flag chooses between Active() and Out() for
        // SBEREIT.
        const auto turnout = [this](const QString& startnum, const QString& time, const QString& team,
                                    const QString& name, bool active, Values values) {
            values.insert(values.end(), {{u"IDCODE"_s, u"T"_s + startnum},
                                         {u"PRNUM"_s, u"12"_s},
                                         {u"ABTEILUNG"_s, u"A"_s},
                                         {u"STARTNUM"_s, startnum},
                                         {u"STARTZEIT"_s, time},
                                         {u"GESPANN"_s, team},
                                         {u"KOPFNR"_s, u"D"_s + team.mid(1)},
                                         {u"RPNR"_s, u"P"_s + team.mid(1)},
                                         {u"NAME"_s, name},
                                         {u"SBEREIT"_s, active ? Active() : Out()}});
            Turnout(values);
        };
        // This turnout is out with AUSGRUND 5. It has no PLATZ, so it appears below the placed
        // turnouts with {Ausschluß}.
        turnout(u"1"_s, u"10:00"_s, u"G03"_s, u"Adam, Udo"_s, false, {{u"AUSGRUND"_s, u"5"_s}});
        // This is the last result's turnout. Its time of 1234.5 is shown as 1,234.50, grouped by
        // thousands, after 0.00 faults.
        turnout(u"2"_s, u"10:08"_s, u"G12"_s, u"Lenz, Karl"_s, true,
                {{u"PLATZ"_s, u"001"_s},
                 {u"TEAM"_s, u"GER"_s},
                 {u"VNAME"_s, u"FV Moritzburg"_s},
                 {u"FEHLER"_s, u"0"_s},
                 {u"ZEIT1"_s, u"1234.5"_s}});
        // Faults and time faults add up: 5 plus 2.5 gives the 7.50 in front of 1,250.75.
        turnout(u"3"_s, u"10:16"_s, u"G07"_s, u"Berg, Ina"_s, true,
                {{u"PLATZ"_s, u"002"_s},
                 {u"FEHLER"_s, u"5"_s},
                 {u"ZEITFEHL1"_s, u"2.5"_s},
                 {u"ZEIT1"_s, u"1250.75"_s}});
        // STEXT adds the text row "Neues Gespann" just above turnout 4, both in the start list and
        // in the next starters.
        turnout(u"4"_s, u"10:44"_s, u"G15"_s, u"Crull, Tom"_s, true, {{u"STEXT"_s, u"Neues Gespann"_s}});
        // Start number 999 has no time and appears in neither the start list nor the next
        // starters.
        turnout(u"999"_s, u""_s, u"G99"_s, u"Vorführung"_s, true, {});
        turnout(u"5"_s, u"10:52"_s, u"G21"_s, u"Dorn, Eik"_s, true, {});
        Notify(u""_s, u"12A"_s, satz);
    }
};

TEST_F(DrivingTeamAcceptance, DrivingTurnouts)
{
    DrivingShow show;
    const auto settings = Settings(show);
    // DumpOnce returns the display state as one JSON object, with context, lists, highlights and
    // statistics.
    const QJsonObject dump = DumpOnce(*settings);

    const QJsonObject context = dump[u"context"_s].toObject();
    // Only the context keys that differ for driving are compared. LastHorseName is expected empty
    // even though the rider record carries PFNAM "Pony".
    EXPECT_EQ(RenderObject({{u"disciplineKind"_s, context[u"disciplineKind"_s]},
                            {u"entriesTable"_s, context[u"entriesTable"_s]},
                            {u"LastResultRecord"_s, context[u"LastResultRecord"_s]},
                            {u"LastHeadNumber"_s, context[u"LastHeadNumber"_s]},
                            {u"LastHorseName"_s, context[u"LastHorseName"_s]},
                            {u"LastRiderName"_s, context[u"LastRiderName"_s]},
                            {u"breakList"_s, context[u"breakList"_s]}}),
              RenderObject({{u"disciplineKind"_s, 4},
                            {u"entriesTable"_s, u"415VAFA.DBF"_s},
                            {u"LastResultRecord"_s, 1},
                            {u"LastHeadNumber"_s, u"G12"_s},
                            {u"LastHorseName"_s, u""_s},
                            {u"LastRiderName"_s, u"Lenz,Karl"_s},
                            {u"breakList"_s, QJsonArray{u"3={PAUSEMIN}"_s, u"5={PAUSEMIN}"_s}}}));
    // With formatRows 1, the first rendered row holds column widths ahead of the captions. GESPANN
    // and FAHRER stand in place of head number, horse and rider. Placed turnouts are sorted by
    // PLATZ, and the out turnout follows them.
    EXPECT_EQ(Render(dump[u"ranking"_s].toObject()),
              "formatRows 1\n"
              "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
              "{PLATZ} | {GESPANN} | {FAHRER} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
              "001 | G12 | Lenz, Karl | 0 |  | 1234.5 | 0.00/1,234.50\n"
              "002 | G07 | Berg, Ina | 5 | 2.5 | 1250.75 | 7.50/1,250.75\n"
              " | G03 | Adam, Udo |  |  |  | {Ausschluß}\n");
    EXPECT_EQ(Render(dump[u"lastResult"_s].toObject()),
              "formatRows 0\n"
              "{PLATZ} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
              "001 | 0 |  | 1234.5 | 0.00/1,234.50\n");
    // After turnout 2, turnout 3 has already started. The next starters therefore begin with the
    // text row, then list turnouts 4 and 5, then the break after start number 5. Turnout 999 is
    // skipped.
    EXPECT_EQ(Render(dump[u"nextStarters"_s].toObject()),
              "formatRows 0\n"
              "{STARTNUM} | {STARTZEIT} | {GESPANN} | {FAHRER} | {TEAM} | {VNAME}\n"
              "- | Neues Gespann |  |  |  | \n"
              "4 | 10:44 | G15 | Crull, Tom |  | \n"
              "5 | 10:52 | G21 | Dorn, Eik |  | \n"
              "- | {PAUSEMIN} |  |  |  | \n");
    // The break after start number 3 comes before the text row. Turnouts without results show
    // 0.00/0.00.
    EXPECT_EQ(Render(dump[u"startList"_s].toObject()),
              "formatRows 0\n"
              "{STARTNUM} | {STARTZEIT} | {GESPANN} | {FAHRER} | {TEAM} | {VNAME} | {PLATZ} | {Ergebnis}\n"
              "1 | 10:00 | G03 | Adam, Udo |  |  |  | {Ausschluß}\n"
              "2 | 10:08 | G12 | Lenz, Karl | GER | FV Moritzburg | 001 | 0.00/1,234.50\n"
              "3 | 10:16 | G07 | Berg, Ina |  |  | 002 | 7.50/1,250.75\n"
              "- | {PAUSEMIN} |  |  |  |  |  | \n"
              "- | Neues Gespann |  |  |  |  |  | \n"
              "4 | 10:44 | G15 | Crull, Tom |  |  |  | 0.00/0.00\n"
              "5 | 10:52 | G21 | Dorn, Eik |  |  |  | 0.00/0.00\n"
              "- | {PAUSEMIN} |  |  |  |  |  | \n");
    EXPECT_EQ(dump[u"statistics"_s][u"label"_s].toString(), u"{Starts}: 3 {Fehl}: 3"_s);
}

// The turnout of the last result is highlighted in the ranking and the start list as
// in every other discipline: the last entry keys are taken from the turnout row for
// exactly this comparison, and a show office expects the marked row. (The driving
// column lists do not read KOPFNR, so the comparison needs it read as well.)
TEST_F(DrivingTeamAcceptance, DrivingHighlightsTheLastTurnout)
{
    DrivingShow show;
    const auto settings = Settings(show);
    const QJsonObject dump = DumpOnce(*settings);
    // Ranking highlights count from 1 over the rows below the captions, so 1 is G12 in first
    // place.
    EXPECT_EQ(dump[u"highlightedRanking"_s].toInt(), 1);
    // G12 is the second start list row, after turnout 1.
    EXPECT_EQ(dump[u"highlightedStartList"_s].toInt(), 2);
}

// A team competition of a division without letter and without start numbers, names
// in the order surname, first name: the team ranking from the team results, the
// lists numbered by row (text rows counted) and the next starters numbered on from
// the ranked starters.
TEST_F(DrivingTeamAcceptance, TeamCompetitionWithoutStartNumbers)
{
    TAcceptanceShow show;
    // For this competition, the context is expected to report teamCompetition true and no start
    // numbers.
    show.Competition({{u"PRNR"_s, u"09"_s},
                      {u"PRFBEZ"_s, u"Mannschaftsspringen"_s},
                      {u"DIS"_s, u"SPR"_s},
                      {u"SFTP"_s, u"t"_s},
                      {u"MAEI"_s, u"M"_s}});
    // ABTLG is blank, so the division key is "09 " and the caption shows "09" with no "/letter".
    show.Division({{u"PRNR"_s, u"09"_s}, {u"ABTLG"_s, u" "_s}, {u"PRART"_s, u"SP"_s}, {u"ANZRI"_s, u"1"_s}});
    // Creates a starter with an empty start number and returns its record number. STARTNAM and
    // PSTARTNAM carry surname and first name, and NAME joins them as "surname, first".
    const auto rider = [&show](const QString& surname, const QString& first, const QString& head,
                               const QString& horse, const QString& state, TAcceptanceShow::Values values) {
        values.insert(values.end(), {{u"STARTNAM"_s, surname}, {u"PSTARTNAM"_s, first}});
        return show.Starter(u"09 "_s, u""_s, head, horse, surname + u", "_s + first, state, values);
    };
    rider(u"Meyer"_s, u"Anton"_s, u"K701"_s, u"Alpha"_s, TAcceptanceShow::Active(),
          {{u"PLATZ"_s, u"002"_s},
           {u"TEAM"_s, u"Hannover"_s},
           {u"STEXT"_s, u"Gast aus Polen"_s},
           {u"FEHLER"_s, u"4"_s},
           {u"ZEIT1"_s, u"80.10"_s}});
    // Albrecht is the notified record. Placed 001, this starter is highlighted in row 1 of both
    // the ranking and the start list.
    const int last = rider(u"Albrecht"_s, u"Zoe"_s, u"K702"_s, u"Beta"_s, TAcceptanceShow::Active(),
                           {{u"PLATZ"_s, u"001"_s}, {u"FEHLER"_s, u"0"_s}, {u"ZEIT1"_s, u"78.00"_s}});
    rider(u"Schulz"_s, u"Bert"_s, u"K703"_s, u"Gamma"_s, TAcceptanceShow::Active(), {});
    rider(u"Krause"_s, u"Carl"_s, u"K704"_s, u"Delta"_s, TAcceptanceShow::Active(), {});
    // State " " makes Berger an entry but not a starter, which gives 5 entries and 4 starters.
    // Berger is missing from every list.
    rider(u"Berger"_s, u"Dana"_s, u"K705"_s, u"Epsilon"_s, u" "_s, {});
    // Only team results of PRNR 09 with a blank division count, so the 05/B row is dropped. Ranked
    // by PLATZ, team 3 with 8.00 comes before team 1 with 12.25.
    for (const auto& [prnr, abtlg, platz, manum, ergebnis] :
         {std::tuple{u"09"_s, u" "_s, u"002"_s, u"1"_s, u"12.25"_s},
          std::tuple{u"05"_s, u"B"_s, u"001"_s, u"2"_s, u"0.00"_s},
          std::tuple{u"09"_s, u" "_s, u"001"_s, u"3"_s, u"8.00"_s}})
        show.TeamResult({{u"PRNR"_s, prnr},
                         {u"ABTEILUNG"_s, abtlg},
                         {u"PLATZ"_s, platz},
                         {u"MANUM"_s, manum},
                         {u"ERGEBNIS"_s, ergebnis}});
    // Team supplies the MANAME shown for each MANUM in the team list.
    show.Team(u"1"_s, u"Hannover"_s);
    show.Team(u"2"_s, u"Weser-Ems"_s);
    show.Team(u"3"_s, u"Westfalen"_s);
    show.Notify(u""_s, u"09 "_s, last);
    const auto settings = Settings(show);
    const QJsonObject dump = DumpOnce(*settings);

    EXPECT_EQ(dump[u"caption"_s].toString(),
              u"RivavaZerire [415-Verden] - [{Prüfung Nr.}: 09-Mannschaftsspringen]"_s);
    EXPECT_TRUE(dump[u"context"_s][u"teamCompetition"_s].toBool());
    EXPECT_FALSE(dump[u"context"_s][u"hasStartNumbers"_s].toBool());
    EXPECT_EQ(Render(dump[u"team"_s].toObject()), "formatRows 0\n"
                                                  "{PLATZ} | {MANUM} | {MANAME} | {ERGEBNIS}\n"
                                                  "001 | 3 | Westfalen | 8.00\n"
                                                  "002 | 1 | Hannover | 12.25\n");
    EXPECT_EQ(Render(dump[u"ranking"_s].toObject()),
              "formatRows 1\n"
              "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
              "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
              "001 | K702 | Beta | Albrecht, Zoe | 0 |  | 78.00 | 0.00/78.00\n"
              "002 | K701 | Alpha | Meyer, Anton | 4 |  | 80.10 | 4.00/80.10\n");
    EXPECT_EQ(dump[u"highlightedRanking"_s].toInt(), 1);
    // Rows are numbered by position, and the text row takes a number: Albrecht 001, Krause 002,
    // text 003, Meyer 004, Schulz 005. In this data the order follows the surnames. Meyer's STEXT
    // places the text row above Meyer.
    EXPECT_EQ(Render(dump[u"startList"_s].toObject()),
              "formatRows 0\n"
              "{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME} | {PLATZ} | {Ergebnis}\n"
              "001 | K702 | Beta | Albrecht, Zoe |  |  | 001 | 0.00/78.00\n"
              "002 | K704 | Delta | Krause, Carl |  |  |  | 0.00/0.00\n"
              "- | Gast aus Polen |  |  |  |  |  | \n"
              "004 | K701 | Alpha | Meyer, Anton | Hannover |  | 002 | 4.00/80.10\n"
              "005 | K703 | Gamma | Schulz, Bert |  |  |  | 0.00/0.00\n");
    EXPECT_EQ(dump[u"highlightedStartList"_s].toInt(), 1);
    // Numbering continues from the two ranked starters, so the two unstarted riders get 003 and
    // 004. No text row is counted here.
    EXPECT_EQ(Render(dump[u"nextStarters"_s].toObject()),
              "formatRows 0\n"
              "{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME}\n"
              "003 | K704 | Delta | Krause, Carl |  | \n"
              "004 | K703 | Gamma | Schulz, Bert |  | \n");
    // 4 starters out of 5 entries gives 80.00 %. Missing is 4 starters minus 2 starts, which is 2.
    // The percentage goes through SystemDecimal so the expected text uses the same decimal form as
    // the display.
    EXPECT_EQ(RenderObject(dump[u"statistics"_s].toObject()),
              RenderObject(QJsonObject{
                  {u"entries"_s, 5},
                  {u"starters"_s, 4},
                  {u"starts"_s, 2},
                  {u"missing"_s, 2},
                  {u"caption"_s, QString(u"{Nenn}:5-{Starter}:4-"_s + SystemDecimal(u"80.00"_s) + u" %"_s)},
                  {u"label"_s, u"{Starts}: 2 {Fehl}: 2"_s}}));
}

} // namespace
} // namespace sv::acceptance
