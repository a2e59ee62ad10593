/*
 * Checks the display of jumping competitions against fixed text. JumpOffShow stages division 05/B
 * halfway through one jump-off, with placed, out, guest and withdrawn entries and three logos.
 * Four tests dump that show once each, varying the options, the number of jump-off participants
 * entered, or the language, and compare context, lists, highlight rows, statistics and logos.
 * SpecialJudgingCodes builds a fresh single-starter show for each SPEZIAL code and checks which
 * ranking columns appear and how the result text is formed.
 */
#include <QJsonArray>
#include <QJsonObject>

#include "AcceptanceShow.h"
#include "TestPaths.h"
#include "i18n/Translation.h"

using namespace Qt::StringLiterals;

namespace sv::acceptance {
namespace {

using JumpingAcceptance = AcceptanceTest;

// Jumping 05/B with one jump-off, half way through it: two starters have jumped
// off, one qualified starter still has to, one was eliminated in the jump-off and
// one retired in the first round. The notification names record 1.
class JumpOffShow : public TAcceptanceShow
{
public:
    JumpOffShow()
    {
        // DIS "spr", and PRART "sp" and STECHYN "j" below, come back upper-cased in the context.
        Competition({{u"PRNR"_s, u"05"_s},
                     {u"PRFBEZ"_s, u"Springprüfung Kl. M mit Stechen"_s},
                     {u"DIS"_s, u"spr"_s}});
        // PAUSEN 3 gives one break row after start number 3. ANZSTECH 1 gives jumpOffCount 1 and
        // the jump-off panel text "1. {Stechen}".
        Division({{u"PRNR"_s, u"05"_s},
                  {u"ABTLG"_s, u"B"_s},
                  {u"DATUM"_s, u"20.06.2026"_s},
                  {u"PRART"_s, u"sp"_s},
                  {u"ANZRI"_s, u"1"_s},
                  {u"STECHYN"_s, u"j"_s},
                  {u"ANZSTECH"_s, u"1"_s},
                  {u"PAUSEN"_s, u"3"_s},
                  {u"PAUSZEIT"_s, u"00:15"_s}});
        // The head number is K1 followed by the start number's last two digits, so "001" gives
        // K101, which is the expected LastHeadNumber.
        const auto rider = [this](const QString& startnum, const QString& horse, const QString& name,
                                  const QString& state, const Values& values) {
            Starter(u"05B"_s, startnum, u"K1"_s + startnum.right(2), horse, name, state, values);
        };
        // Record 1 is the notified last result. Its FEHLER3 and ZEIT3 are jump-off results, so
        // Ergebnis shows 4.00/39.10*. STEXT puts a text row above this starter in the start list.
        rider(u"001"_s, u"Cornet"_s, u"Albers, Jan"_s, Active(),
              {{u"PLATZ"_s, u"002"_s},
               {u"TEAM"_s, u"GER"_s},
               {u"VNAME"_s, u"RV Verden"_s},
               {u"STEXT"_s, u"Sieger des Vorjahres"_s},
               {u"FEHLER"_s, u"0"_s},
               {u"ZEIT1"_s, u"71.02"_s},
               {u"FEHLER3"_s, u"4"_s},
               {u"ZEIT3"_s, u"39.10"_s}});
        // AUSGRUND 2 is shown as {Aufgegeben}, with no round results.
        rider(u"002"_s, u"Quidam"_s, u"Brandt, Eva"_s, Out(),
              {{u"AUSGRUND"_s, u"2"_s}, {u"VNAME"_s, u"RFV Aachen"_s}});
        // 0 jump-off faults in 37.55 rank this starter first, ahead of Albers' 4 faults.
        rider(u"003"_s, u"Lord"_s, u"Claasen, Ole"_s, Active(),
              {{u"PLATZ"_s, u"001"_s},
               {u"FEHLER"_s, u"0"_s},
               {u"ZEIT1"_s, u"73.46"_s},
               {u"FEHLER3"_s, u"0"_s},
               {u"ZEIT3"_s, u"37.55"_s}});
        // This starter is out with AUSGRUND 4 and STECHEN 1, so the result shows {Ausgeschieden}*
        // and keeps the first-round values.
        rider(u"004"_s, u"Pilot"_s, u"Dietz, Uwe"_s, Out(),
              {{u"AUSGRUND"_s, u"4"_s},
               {u"STECHEN"_s, u"1"_s},
               {u"FEHLER"_s, u"0"_s},
               {u"ZEIT1"_s, u"72.00"_s}});
        // Placed third with no jump-off result yet, this is the qualified starter still to jump
        // off. VSCHL 9001 with TEAM NED makes NED appear as club in the next starters.
        rider(u"005"_s, u"Ramiro"_s, u"Ebert, Pia"_s, Active(),
              {{u"PLATZ"_s, u"003"_s},
               {u"TEAM"_s, u"NED"_s},
               {u"VSCHL"_s, u"9001"_s},
               {u"FEHLER"_s, u"0"_s},
               {u"ZEIT1"_s, u"70.12"_s}});
        // 4 faults plus 1 time fault give 5.00 in front of 77.31.
        rider(u"006"_s, u"Stakkato"_s, u"Fuchs, Tim"_s, Active(),
              {{u"PLATZ"_s, u"004"_s},
               {u"FEHLER"_s, u"4"_s},
               {u"ZEITFEHL1"_s, u"1"_s},
               {u"ZEIT1"_s, u"77.31"_s}});
        // Start number 999 counts as a starter, so there are 7 starters against 6 starts and 1
        // missing, but it is left out of every list.
        rider(u"999"_s, u"Gast"_s, u"Gast, Hans"_s, Active(), {});
        // Withdrawn before the start: an entry, not a starter.
        Entry({{u"IDCODE"_s, u"J-"_s},
               {u"PRNUM"_s, u"05"_s},
               {u"ABTEILUNG"_s, u"B"_s},
               {u"KOPFNR"_s, u"K108"_s},
               {u"NAME"_s, u"Grote, Lea"_s},
               {u"SBEREIT"_s, u" "_s}});
        // Only the two 05/B logos are expected, in the order added. The 07/A logo is dropped.
        Logo(u"05"_s, u"B"_s, u"C:\\Logos\\Reitsport.bmp"_s);
        Logo(u"07"_s, u"A"_s, u"C:\\Logos\\Dressur.jpg"_s);
        Logo(u"05"_s, u"B"_s, u"C:\\Logos\\Autohaus.gif"_s);
        Notify(u""_s, u"05B"_s, 1);
    }
};

TEST_F(JumpingAcceptance, JumpOffWithEliminatedStarters)
{
    JumpOffShow show;
    const auto settings = Settings(show);
    const QJsonObject dump = DumpOnce(*settings);

    EXPECT_EQ(dump[u"caption"_s].toString(),
              u"RivavaZerire [415-Verden] - [{Prüfung Nr.}: 05/B-Springprüfung Kl. M mit Stechen]"_s);
    // The whole context is compared. Fields not staged come back as empty strings or 0, and the
    // filter names this division.
    EXPECT_EQ(RenderObject(dump[u"context"_s].toObject()),
              RenderObject({{u"VNR"_s, u"415"_s},
                            {u"Ort"_s, u"Verden"_s},
                            {u"PRNR"_s, u"05"_s},
                            {u"ABTLG"_s, u"B"_s},
                            {u"LastResultRecord"_s, 1},
                            {u"DIS"_s, u"SPR"_s},
                            {u"PRFBEZ"_s, u"Springprüfung Kl. M mit Stechen"_s},
                            {u"SFTP"_s, u""_s},
                            {u"PRART"_s, u"SP"_s},
                            {u"SPEZIAL"_s, u""_s},
                            {u"ANZRI"_s, 1},
                            {u"MAXPKT1"_s, 0},
                            {u"AUFGABE"_s, u""_s},
                            {u"STECHYN"_s, u"J"_s},
                            {u"ANZSTECH"_s, 1},
                            {u"STARTDS"_s, u""_s},
                            {u"SABSTANDZ"_s, u""_s},
                            {u"LastHeadNumber"_s, u"K101"_s},
                            {u"LastHorseName"_s, u"Cornet"_s},
                            {u"LastRiderName"_s, u"Albers,Jan"_s},
                            {u"disciplineKind"_s, 0},
                            {u"singleMarkCount"_s, 0},
                            {u"hasStartNumbers"_s, true},
                            {u"jumpOffCount"_s, 1},
                            {u"teamCompetition"_s, false},
                            {u"entriesTable"_s, u"415VAPR.DBF"_s},
                            {u"competitionFilter"_s, u"PRNUM='05' AND ABTEILUNG='B'"_s},
                            {u"breakList"_s, QJsonArray{u"3={PAUSEMIN}"_s}}}));

    // Placed starters by PLATZ, then the out ones; jump-off results carry "*", and an
    // out starter with a jump-off result shows the jump-off's elimination code.
    EXPECT_EQ(Render(dump[u"ranking"_s].toObject()),
              "formatRows 1\n"
              "2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2084 | 2048\n"
              "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {FEHLER3} | {ZEITFEHL3} | {ZEIT3} | {FEHLER} | "
              "{ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
              "001 | K103 | Lord | Claasen, Ole | 0 |  | 37.55 | 0 |  | 73.46 | 0.00/37.55*\n"
              "002 | K101 | Cornet | Albers, Jan | 4 |  | 39.10 | 0 |  | 71.02 | 4.00/39.10*\n"
              "003 | K105 | Ramiro | Ebert, Pia |  |  |  | 0 |  | 70.12 | 0.00/70.12\n"
              "004 | K106 | Stakkato | Fuchs, Tim |  |  |  | 4 | 1 | 77.31 | 5.00/77.31\n"
              " | K102 | Quidam | Brandt, Eva |  |  |  |  |  |  | {Aufgegeben}\n"
              " | K104 | Pilot | Dietz, Uwe |  |  |  | 0 |  | 72.00 | {Ausgeschieden}*\n");
    // Albers is the second placed starter. startsCount 6 covers start numbers 001 to 006 and
    // leaves out 999.
    EXPECT_EQ(dump[u"highlightedRanking"_s].toInt(), 2);
    EXPECT_EQ(dump[u"startsCount"_s].toInt(), 6);
    // The last result shows only the notified starter's placing and round values, without head
    // number, horse or rider.
    EXPECT_EQ(Render(dump[u"lastResult"_s].toObject()),
              "formatRows 0\n"
              "{PLATZ} | {FEHLER3} | {ZEITFEHL3} | {ZEIT3} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
              "002 | 4 |  | 39.10 | 0 |  | 71.02 | 4.00/39.10*\n");

    // The start field in start order: the text above the last result's starter, the
    // break after start number 3, start number 999 and the withdrawn entry left out.
    EXPECT_EQ(Render(dump[u"startList"_s].toObject()),
              "formatRows 0\n"
              "{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME} | {PLATZ} | {Ergebnis}\n"
              "- | Sieger des Vorjahres |  |  |  |  |  | \n"
              "001 | K101 | Cornet | Albers, Jan | GER | RV Verden | 002 | 4.00/39.10*\n"
              "002 | K102 | Quidam | Brandt, Eva |  | RFV Aachen |  | {Aufgegeben}\n"
              "003 | K103 | Lord | Claasen, Ole |  |  | 001 | 0.00/37.55*\n"
              "- | {PAUSEMIN} |  |  |  |  |  | \n"
              "004 | K104 | Pilot | Dietz, Uwe |  |  |  | {Ausgeschieden}*\n"
              "005 | K105 | Ramiro | Ebert, Pia | NED |  | 003 | 0.00/70.12\n"
              "006 | K106 | Stakkato | Fuchs, Tim |  |  | 004 | 5.00/77.31\n");
    // 2, because the text row above Albers takes row 1.
    EXPECT_EQ(dump[u"highlightedStartList"_s].toInt(), 2);

    // During the jump-off nobody is listed until the operator enters the number of
    // jump-off participants.
    const QJsonArray nextStarters = dump[u"nextStarters"_s][u"rows"_s].toArray();
    // Starting at row 1 skips the captions, so every listed cell must be empty.
    for (qsizetype row = 1; row < nextStarters.size(); ++row)
        for (const QJsonValue& cell : nextStarters[row].toArray())
            EXPECT_EQ(cell.toString(), u""_s) << row;

    EXPECT_EQ(RenderObject(dump[u"jumpOffPanel"_s].toObject()),
              RenderObject({{u"visible"_s, true}, {u"text"_s, u"1. {Stechen}"_s}, {u"max"_s, 7}}));
    // 7 starters out of 8 entries gives 87.50 %. The withdrawn entry counts only toward the
    // entries.
    EXPECT_EQ(RenderObject(dump[u"statistics"_s].toObject()),
              RenderObject(QJsonObject{
                  {u"entries"_s, 8},
                  {u"starters"_s, 7},
                  {u"starts"_s, 6},
                  {u"missing"_s, 1},
                  {u"caption"_s, QString(u"{Nenn}:8-{Starter}:7-"_s + SystemDecimal(u"87.50"_s) + u" %"_s)},
                  {u"label"_s, u"{Starts}: 6 {Fehl}: 1"_s}}));
    // Without team results, only the header line is rendered.
    EXPECT_EQ(Render(dump[u"team"_s].toObject()), "formatRows 0\n");
    EXPECT_EQ(dump[u"logos"_s].toArray(),
              (QJsonArray{u"C:\\Logos\\Reitsport.bmp"_s, u"C:\\Logos\\Autohaus.gif"_s}));
}

// With three jump-off participants entered: the qualified starters (placed 1 to 3)
// after the last one who has jumped off (start number 4, eliminated there); start
// number 999 stays hidden, and a rider from abroad shows the team as club.
TEST_F(JumpingAcceptance, NextStartersOfTheJumpOff)
{
    JumpOffShow show;
    const auto settings = Settings(show);
    // The third argument enters 3 jump-off participants. No options are passed.
    const QJsonObject dump = DumpOnce(*settings, {}, 3);

    EXPECT_EQ(Render(dump[u"nextStarters"_s].toObject()),
              "formatRows 0\n"
              "{STARTNUM} | {KOPFNR} | {PFNAM} | {NAME} | {TEAM} | {VNAME}\n"
              "005 | K105 | Ramiro | Ebert, Pia | NED | NED\n");
}

// "/SHOWALLENTRIES": every entry of the division in start order, the withdrawn one
// (no start number, sorted first) with the text of its empty values; 999 stays hidden.
TEST_F(JumpingAcceptance, StartListOfAllEntries)
{
    JumpOffShow show;
    const auto settings = Settings(show);
    // The option is passed in lower case.
    const QJsonObject dump = DumpOnce(*settings, {u"/showallentries"_s});

    const QJsonArray rows = dump[u"startList"_s][u"rows"_s].toArray();
    // 10 rows: captions, the withdrawn entry, the text row, six starters and the break row.
    ASSERT_EQ(rows.size(), 10);
    // Wrapping the single row with formatRows 0 makes Render print no widths line.
    EXPECT_EQ(Render(QJsonObject{{u"formatRows"_s, 0}, {u"rows"_s, QJsonArray{rows[1]}}}),
              "formatRows 0\n"
              " | K108 |  | Grote, Lea |  |  |  | 0.00/0.00\n");
    EXPECT_EQ(rows[9][0].toString(), u"006"_s);
    // 3, because the withdrawn entry and the text row precede Albers.
    EXPECT_EQ(dump[u"highlightedStartList"_s].toInt(), 3);
}

// In German (the staged catalogues) the display shows proper headings and texts.
TEST_F(JumpingAcceptance, GermanDisplay)
{
    JumpOffShow show;
    const auto settings = Settings(show);
    settings->Language = u"de"_s;
    // The locale folder is cleared again right after the dump, so the staged catalogues apply only
    // to this one dump.
    SetLocaleFolder(sv::test::stageDir() + u"/locale"_s);
    SwitchLanguage(u"de"_s);
    const QJsonObject dump = DumpOnce(*settings);
    SetLocaleFolder(QString());

    EXPECT_EQ(dump[u"caption"_s].toString(),
              u"RivavaZerire [415-Verden] - [Prüfung Nr.: 05/B-Springprüfung Kl. M mit Stechen]"_s);
    const QJsonArray captions = dump[u"startList"_s][u"rows"_s][0].toArray();
    EXPECT_EQ(captions[0].toString(), u"Nr."_s);
    EXPECT_EQ(captions[1].toString(), u"Kopf-Nr."_s);
    EXPECT_EQ(captions[2].toString(), u"Pferd"_s);
    EXPECT_EQ(captions[3].toString(), u"Reiter"_s);
    EXPECT_EQ(captions[7].toString(), u"Ergebnis"_s);
    // The ranking has a widths row and a captions row, so row 6 is Brandt's and column 10 is
    // Ergebnis.
    EXPECT_EQ(dump[u"ranking"_s][u"rows"_s][6][10].toString(), u"Aufgegeben"_s);
}

// The special judging codes of jumping, one placed starter each: which columns the
// ranking shows and the result text.
TEST_F(JumpingAcceptance, SpecialJudgingCodes)
{
    // The style mark is shown for the codes that use it; "07" has no faults columns.
    struct Case
    {
        QString spezial;
        QString dreH, fehler, zeitfehl1; // style mark, faults, time faults
        // Holds the captions line and the starter's line, without the widths line.
        const char* captionsAndRow;
    };
    // Worked results: for 08, 4 faults are added to 65.23 to give 69.23. For 13, 8 minus 0.5 gives
    // 7.50, the -0.3 entry appears as +0.30, and the total is 7.80. Code 05 prints "WN:7.5" while
    // 09 prints " WN:7.50".
    const QList<Case> cases{
        {u"01"_s, u""_s, u"4"_s, u""_s,
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
         "001 | K11 | Larimar | Sommer, Jo | 4 |  | 65.23 | 4.00/65.23\n"},
        {u"03"_s, u""_s, u"4"_s, u"1"_s,
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
         "001 | K11 | Larimar | Sommer, Jo | 4 | 1 | 65.23 | 3.00/65.23\n"},
        {u"05"_s, u"7.5"_s, u"4"_s, u""_s,
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {WN} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
         "001 | K11 | Larimar | Sommer, Jo | 7.5 | 4 |  | 65.23 | WN:7.5 - 4.00/65.23\n"},
        {u"07"_s, u"7.5"_s, u"4"_s, u""_s,
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {WN} | {Ergebnis}\n"
         "001 | K11 | Larimar | Sommer, Jo | 7.5 | WN:7.5\n"},
        {u"08"_s, u""_s, u"4"_s, u""_s,
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
         "001 | K11 | Larimar | Sommer, Jo | 4 |  | 65.23 | 69.23\n"},
        {u"09"_s, u"7.5"_s, u"4"_s, u""_s,
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {WN} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
         "001 | K11 | Larimar | Sommer, Jo | 7.5 | 4 |  | 65.23 |  WN:7.50 - 4.00/65.23\n"},
        {u"13"_s, u"8"_s, u"0.5"_s, u"-0.3"_s,
         "{PLATZ} | {KOPFNR} | {PFNAM} | {NAME} | {WN} | {FEHLER} | {ZEITFEHL1} | {ZEIT1} | {Ergebnis}\n"
         "001 | K11 | Larimar | Sommer, Jo | 8 | 0.5 | -0.3 | 65.23 | 7.80 (7.50+0.30)\n"},
    };
    for (const Case& c : cases) {
        // Failures are labelled with the code under test.
        SCOPED_TRACE(c.spezial.toStdString());
        // A fresh show for each code keeps the cases from sharing records.
        TAcceptanceShow show;
        show.Competition({{u"PRNR"_s, u"13"_s}, {u"PRFBEZ"_s, u"Stilspringen"_s}, {u"DIS"_s, u"SPR"_s}});
        show.Division({{u"PRNR"_s, u"13"_s},
                       {u"ABTLG"_s, u"A"_s},
                       {u"PRART"_s, u"SP"_s},
                       {u"SPEZIAL"_s, c.spezial},
                       {u"ANZRI"_s, u"1"_s}});
        // DRE_H carries the style mark that the codes with a WN column display.
        const int record = show.Entry({{u"IDCODE"_s, u"S1"_s},
                                       {u"PRNUM"_s, u"13"_s},
                                       {u"ABTEILUNG"_s, u"A"_s},
                                       {u"STARTNUM"_s, u"1"_s},
                                       {u"SBEREIT"_s, TAcceptanceShow::Active()},
                                       {u"PLATZ"_s, u"001"_s},
                                       {u"KOPFNR"_s, u"K11"_s},
                                       {u"RPNR"_s, u"R11"_s},
                                       {u"PFNAM"_s, u"Larimar"_s},
                                       {u"NAME"_s, u"Sommer, Jo"_s},
                                       {u"DRE_H"_s, c.dreH},
                                       {u"FEHLER"_s, c.fehler},
                                       {u"ZEITFEHL1"_s, c.zeitfehl1},
                                       {u"ZEIT1"_s, u"65.23"_s}});
        show.Notify(u""_s, u"13A"_s, record);
        const auto settings = Settings(show);
        const QJsonArray rows = DumpOnce(*settings)[u"ranking"_s][u"rows"_s].toArray();
        // rows[1] and rows[2] are the captions and the starter, skipping the widths row at
        // rows[0].
        EXPECT_EQ(Render(QJsonObject{{u"formatRows"_s, 0}, {u"rows"_s, QJsonArray{rows[1], rows[2]}}}),
                  std::string("formatRows 0\n") + c.captionsAndRow);
    }
}

} // namespace
} // namespace sv::acceptance
