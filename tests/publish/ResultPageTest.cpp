/*
 * Checks the HTML result page the publisher writes for acceptance shows: jumping with a jump-off,
 * dressage with five judges in percentage mode, driving, and a team competition in a blank
 * division. Each test builds a show, gets settings for it from the fixture, refreshes once at Now
 * and compares either the whole page or a part cut out by Section with expected text, whose Qt
 * placeholders are filled with arg. Two tests stand apart: IsCompetitionFinished on a grid built
 * by hand, and the two escaping functions HtmlText and HtmlEscape.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "PublishFixture.h"
#include "config/SvSettings.h"
#include "publish/HtmlText.h"
#include "publish/ResultPage.h"
#include "support/Grid.h"
#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using acceptance::TAcceptanceShow;
using ResultPage = PublishTest;

// Dressage 08/A with five judges in percentage mode; SPK names three positions, the
// others come from the letters.
class DressageShow : public TAcceptanceShow
{
public:
    // anzri defaults to five judges; JudgePositions passes "3" to see the judges' letters move.
    explicit DressageShow(const QString& anzri = u"5"_s)
    {
        Competition({{u"PRNR"_s, u"08"_s}, {u"PRFBEZ"_s, u"Grand Prix"_s}, {u"DIS"_s, u"DRE"_s}});
        Division({{u"PRNR"_s, u"08"_s},
                  {u"ABTLG"_s, u"A"_s},
                  {u"PRART"_s, u"DSG"_s},
                  {u"ANZRI"_s, anzri},
                  {u"MAXPKT1"_s, u"340"_s},
                  {u"RICHTER1"_s, u"Kuhn"_s},
                  {u"RICHTER2"_s, u"Lenz"_s},
                  {u"RICHTER3"_s, u"Mohr"_s},
                  {u"RICHTER4"_s, u"Nagel"_s},
                  {u"RICHTER5"_s, u"Ohm"_s},
                  {u"SPK1"_s, u"Ri. E"_s}});
        // Maps five marks in the order E, H, C, M, B and the place; m needs at least five entries.
        const auto marks = [](const QStringList& m, const QString& place) {
            return Values{{u"DRE_E"_s, m[0]}, {u"DRE_H"_s, m[1]}, {u"DRE_C"_s, m[2]},
                          {u"DRE_M"_s, m[3]}, {u"DRE_B"_s, m[4]}, {u"PLATZ"_s, place}};
        };
        Starter(u"08A"_s, u"1"_s, u"K401"_s, u"Bella Rose"_s, u"Werth, Isa"_s, Active(),
                marks({u"220"_s, u"221.5"_s, u"219"_s, u"224"_s, u"218"_s}, u"002"_s));
        // Starts second but is placed 001 and is the one notified, so she heads the ranking.
        const int last = Starter(u"08A"_s, u"2"_s, u"K402"_s, u"Dalera"_s, u"Bredow, Jessica"_s, Active(),
                                 marks({u"228.5"_s, u"233"_s, u"231"_s, u"236"_s, u"232"_s}, u"001"_s));
        // No values: no marks and no place, so she is still to ride.
        Starter(u"08A"_s, u"3"_s, u"K403"_s, u"Zaire"_s, u"Schneider, Dorothee"_s, Active(), {});
        Notify(u""_s, u"08A"_s, last);
    }
};

// Driving 12/A: one turnout placed, one to come.
class DrivingShow : public TAcceptanceShow
{
public:
    DrivingShow()
    {
        Competition({{u"PRNR"_s, u"12"_s}, {u"PRFBEZ"_s, u"Geländefahren"_s}, {u"DIS"_s, u"GEL"_s}});
        Division({{u"PRNR"_s, u"12"_s}, {u"ABTLG"_s, u"A"_s}, {u"PRART"_s, u"FAH"_s}, {u"ANZRI"_s, u"1"_s}});
        // The notified record is this entry, not a turnout: the last-result row shows its RUENUM
        // "G12" under {KOPFNR}, and turnout T1 carries the same "G12" as GESPANN.
        const int satz = Entry({{u"IDCODE"_s, u"F12"_s},
                                {u"PRNUM"_s, u"12"_s},
                                {u"ABTEILUNG"_s, u"A"_s},
                                {u"SBEREIT"_s, Active()},
                                {u"PLATZ"_s, u"001"_s},
                                {u"KOPFNR"_s, u"X1"_s},
                                {u"NAME"_s, u"Lenz, Karl"_s},
                                {u"RUENUM"_s, u"G12"_s}});
        Turnout({{u"IDCODE"_s, u"T1"_s},
                 {u"PRNUM"_s, u"12"_s},
                 {u"ABTEILUNG"_s, u"A"_s},
                 {u"STARTNUM"_s, u"1"_s},
                 {u"GESPANN"_s, u"G12"_s},
                 {u"KOPFNR"_s, u"D12"_s},
                 {u"NAME"_s, u"Lenz, Karl"_s},
                 {u"SBEREIT"_s, Active()},
                 {u"PLATZ"_s, u"001"_s},
                 {u"FEHLER"_s, u"0"_s},
                 {u"ZEIT1"_s, u"234.5"_s}});
        // T2 has no place, so it shows only among the starters still to come.
        Turnout({{u"IDCODE"_s, u"T2"_s},
                 {u"PRNUM"_s, u"12"_s},
                 {u"ABTEILUNG"_s, u"A"_s},
                 {u"STARTNUM"_s, u"2"_s},
                 {u"GESPANN"_s, u"G07"_s},
                 {u"KOPFNR"_s, u"D07"_s},
                 {u"NAME"_s, u"Berg, Ina"_s},
                 {u"SBEREIT"_s, Active()}});
        Notify(u""_s, u"12A"_s, satz);
    }
};

// Team jumping 09 in a blank division, with the team ranking.
class TeamShow : public TAcceptanceShow
{
public:
    TeamShow()
    {
        Competition({{u"PRNR"_s, u"09"_s},
                     {u"PRFBEZ"_s, u"Mannschaftsspringen"_s},
                     {u"DIS"_s, u"SPR"_s},
                     {u"MAEI"_s, u"M"_s}});
        // ABTLG is a single space, a blank division; the division key used below is PRNR followed
        // by that space, "09 ".
        Division({{u"PRNR"_s, u"09"_s}, {u"ABTLG"_s, u" "_s}, {u"PRART"_s, u"SP"_s}, {u"ANZRI"_s, u"1"_s}});
        const int last = Starter(u"09 "_s, u"1"_s, u"K701"_s, u"Alpha"_s, u"Meyer, Anton"_s, Active(),
                                 {{u"PLATZ"_s, u"001"_s},
                                  {u"TEAM"_s, u"Hannover"_s},
                                  {u"FEHLER"_s, u"0"_s},
                                  {u"ZEIT1"_s, u"80.10"_s},
                                  {u"GEWINN"_s, u"500"_s}});
        // Team "1" named below is the MANUM of this team result.
        TeamResult({{u"PRNR"_s, u"09"_s},
                    {u"ABTEILUNG"_s, u" "_s},
                    {u"PLATZ"_s, u"001"_s},
                    {u"MANUM"_s, u"1"_s},
                    {u"ERGEBNIS"_s, u"4.00"_s}});
        Team(u"1"_s, u"Hannover"_s);
        Notify(u""_s, u"09 "_s, last);
    }
};

// The whole page of a running division, as the page writer's lines give it: the
// database's texts escaped (the rider's markup shows as text), the fixed headings
// not; outside percentage mode the judges have no position.
TEST_F(ResultPage, JumpingWithJumpOff)
{
    TJumpingShow show;
    // Texts of the database are escaped in two ways: the PRTEXT lines keep their umlauts and only
    // escape markup, while the heading, the names and the judges get entities and &nbsp; as
    // HtmlText writes them. %1 and %2 are the last update and the program version.
    const std::string expected = R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 //EN">
<HTML>
<HEAD>
<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
<meta name="viewport" content="width=device-width, initial-scale=1">
<TITLE>Verden- [{Prüfung Nr.}: 05/B-Großer Preis]</TITLE>
<META name="author" content="SViewer">
<META http-equiv="refresh" content="5; URL=./VA415_05_B.html">
<LINK REL="stylesheet" HREF="./style.css" TYPE="Text/css">
</HEAD>
<BODY>
<H4>Verden-&nbsp;[{Pr&uuml;fung&nbsp;Nr.}:&nbsp;05/B-Gro&szlig;er&nbsp;Preis]</H4>
<br>
<p class=normal>
Preis der Ölmühle &amp; Söhne<br>
&lt;i&gt;Qualifikation&lt;/i&gt;<br>
</p>
<TABLE class="liste" width=800 border=0 cellpadding=0 cellspacing=2 bordercolor=#000000>
<tr class=ueberschrift1>
<td colspan="3">{letztes&nbsp;Ergebnis}:</td>
</tr>
  <tr>
    <td colspan="3">&nbsp;</td>
  </tr>
  <TR class=ueberschrift>
    <TH align=left valign=top>{PLATZ}</TH>
    <TH align=left valign=top>{KOPFNR}</TH>
    <TH align=left valign=top>{PFNAM}</TH>
    <TH align=left valign=top>{Reiter}</TH>
    <TH align=left valign=top>{FEHLER3}</TH>
    <TH align=left valign=top>{ZEITFEHL3}</TH>
    <TH align=left valign=top>{ZEIT3}</TH>
    <TH align=left valign=top>{FEHLER}</TH>
    <TH align=left valign=top>{ZEITFEHL1}</TH>
    <TH align=left valign=top>{ZEIT1}</TH>
    <TH align=left valign=top>{Ergebnis}</TH>
  </TR>
  <TR class=zeile1>
    <TD>002</TD>
    <TD>K102</TD>
    <TD>Quidam</TD>
    <TD>&lt;b&gt;Tom&nbsp;&amp;&nbsp;&quot;Jerry&quot;&lt;/b&gt;</TD>
    <TD>4</TD>
    <TD></TD>
    <TD>37.55</TD>
    <TD>0</TD>
    <TD></TD>
    <TD>73.46</TD>
    <TD>4.00/37.55*</TD>
  </TR>
<tr class=ueberschrift1>
<td>&nbsp;</td>
</tr>
<tr class=ueberschrift1>
<td colspan="3">{Aktuelle&nbsp;Rangierung}:</td>
</tr>
  <tr>
    <td colspan="3">&nbsp;</td>
  </tr>
  <TR class=ueberschrift>
    <TH align=left valign=top>{PLATZ}</TH>
    <TH align=left valign=top>{KOPFNR}</TH>
    <TH align=left valign=top>{PFNAM}</TH>
    <TH align=left valign=top>{NAME}</TH>
    <TH align=left valign=top>{FEHLER3}</TH>
    <TH align=left valign=top>{ZEITFEHL3}</TH>
    <TH align=left valign=top>{ZEIT3}</TH>
    <TH align=left valign=top>{FEHLER}</TH>
    <TH align=left valign=top>{ZEITFEHL1}</TH>
    <TH align=left valign=top>{ZEIT1}</TH>
    <TH align=left valign=top>{Ergebnis}</TH>
  </TR>
  <TR class=zeile1>
    <TD>001</TD>
    <TD>K101</TD>
    <TD>Cornet</TD>
    <TD>Albers,&nbsp;Jan</TD>
    <TD>0</TD>
    <TD></TD>
    <TD>39.10</TD>
    <TD>0</TD>
    <TD></TD>
    <TD>71.02</TD>
    <TD>0.00/39.10*</TD>
  </TR>
  <TR class=zeile2>
    <TD>002</TD>
    <TD>K102</TD>
    <TD>Quidam</TD>
    <TD>&lt;b&gt;Tom&nbsp;&amp;&nbsp;&quot;Jerry&quot;&lt;/b&gt;</TD>
    <TD>4</TD>
    <TD></TD>
    <TD>37.55</TD>
    <TD>0</TD>
    <TD></TD>
    <TD>73.46</TD>
    <TD>4.00/37.55*</TD>
  </TR>
</TABLE>
<br><br>
<h3>Weitere&nbsp;Starter&nbsp;in&nbsp;dieser&nbsp;Pr&uuml;fung:</h3>
<TABLE class="liste" width=800 border=0 cellpadding=0 cellspacing=2 bordercolor=#000000>
  <TR class=ueberschrift>
    <TH align=left valign=top>{STARTNUM}</TH>
    <TH align=left valign=top>{KOPFNR}</TH>
    <TH align=left valign=top>{PFNAM}</TH>
    <TH align=left valign=top>{NAME}</TH>
    <TH align=left valign=top>{TEAM}</TH>
    <TH align=left valign=top>{VNAME}</TH>
  </TR>
  <TR class=zeile2>
    <TD></TD>
    <TD></TD>
    <TD></TD>
    <TD></TD>
    <TD></TD>
    <TD></TD>
  </TR>
</TABLE>
<h3>{Richter}:</h3>
<TABLE class="liste" width=800 border=0 cellpadding=0 cellspacing=2 bordercolor=#000000>
  <TR class=zeile1>
<td></td>
<td>J&ouml;rg&nbsp;Wei&szlig;</td>
  </TR>
  <TR class=zeile1>
<td></td>
<td>Ute&nbsp;K&uuml;hn</td>
  </TR>
</TABLE>
<br>
<br>
<p class=normal> {Letzte Aktualisierung}:%1</p>
<br>
<p class=footer>Selvan-Viewer SViewer&nbsp;%2</p>
</BODY>
</HTML>)";
    // fromStdString reads the raw literal as UTF-8; LastUpdate must run under the C locale set in
    // SetUp to match the footer.
    EXPECT_EQ(Page(*Settings(show)),
              QString::fromStdString(expected).arg(LastUpdate(), ProgramVersionText()).toStdString());
}

// The lines from the first line holding from up to the first "</TABLE>" after it.
std::string Section(const std::string& page, const std::string& from)
{
    // rfind goes back from the match to the newline before it, and +1 steps past it; when the
    // match is on the first line, rfind gives npos, and npos + 1 wraps to 0, the start of the
    // page.
    const size_t start = page.rfind('\n', page.find(from)) + 1;
    // The section ends just before the first "</TABLE>" after the start and does not include it;
    // without one, substr takes the rest of the page.
    const size_t end = page.find("</TABLE>", start);
    return page.substr(start, end - start);
}

QString Pct(const QString& number)
{
    // Written through the acceptance helper's SystemDecimal, followed by " %".
    return acceptance::SystemDecimal(number) + u" %"_s;
}

// Percentage mode: each ranked row shows the marks, the row below their
// percentages without brackets; the judges' columns are headed by their letter in the
// display's language (the division's SPK is the tournament system's language).
TEST_F(ResultPage, FiveJudgesInPercentageMode)
{
    DressageShow show;
    const std::string page = Page(*Settings(show));
    // The four headings end in {NAME}, which picks the ranking table; the last-result table has
    // {Reiter} in that column.
    const std::string ranking =
        Section(page, "{PLATZ}</TH>\n    <TH align=left valign=top>{KOPFNR}</TH>\n    "
                      "<TH align=left valign=top>{PFNAM}</TH>\n    <TH align=left "
                      "valign=top>{NAME}");
    // Each percentage is the mark over MAXPKT1 340: 228.5 / 340 = 67.206 %, 233 gives 68.529 %,
    // 231 gives 67.941 %, 236 gives 69.412 %, 232 gives 68.235 %. The total is 228.5 + 233 + 231 +
    // 236 + 232 = 1160.5, written 1,160.500 by the C locale, and 1160.5 / (5 × 340) = 68.265 %.
    QString expected = uR"(    <TH align=left valign=top>{PLATZ}</TH>
    <TH align=left valign=top>{KOPFNR}</TH>
    <TH align=left valign=top>{PFNAM}</TH>
    <TH align=left valign=top>{NAME}</TH>
    <TH align=left valign=top>{DRE_E}</TH>
    <TH align=left valign=top>{DRE_H}</TH>
    <TH align=left valign=top>{DRE_C}</TH>
    <TH align=left valign=top>{DRE_M}</TH>
    <TH align=left valign=top>{DRE_B}</TH>
    <TH align=left valign=top>{Ergebnis}</TH>
  </TR>
  <TR class=zeile1>
    <TD>001</TD>
    <TD>K402</TD>
    <TD>Dalera</TD>
    <TD>Bredow,&nbsp;Jessica</TD>
    <TD>228.5&nbsp;</TD>
    <TD>233&nbsp;</TD>
    <TD>231&nbsp;</TD>
    <TD>236&nbsp;</TD>
    <TD>232&nbsp;</TD>
    <TD>1,160.500&nbsp;&nbsp;</TD>
  </TR>
  <TR class=zeile1>
    <TD></TD>
    <TD></TD>
    <TD></TD>
    <TD></TD>
    <TD>%1</TD>
    <TD>%2</TD>
    <TD>%3</TD>
    <TD>%4</TD>
    <TD>%5</TD>
    <TD>%6</TD>
  </TR>
)"_s.arg(Pct(u"67.206"_s), Pct(u"68.529"_s), Pct(u"67.941"_s), Pct(u"69.412"_s), Pct(u"68.235"_s),
         Pct(u"68.265"_s));
    // Only the start of the section is compared, its length taken in UTF-8 bytes to match the
    // bytes of the std::string; the rows after it are checked by the next line.
    EXPECT_EQ(ranking.substr(0, size_t(expected.toUtf8().size())), expected.toStdString());
    // Bella Rose, placed 002, follows in the second row style.
    EXPECT_NE(ranking.find("  <TR class=zeile2>\n    <TD>002</TD>"), std::string::npos);
}

// The judge positions: SPK, else the letter of "EHCMB"; with three judges or fewer
// they start at H, and a fifth judge named there has no letter left.
TEST_F(ResultPage, JudgePositions)
{
    // The first judge's position always comes from SPK1, "Ri. E" with its space written as &nbsp;;
    // %1 to %4 are the letters of the other four judges.
    const std::string judges = R"(<h3>{Richter}:</h3>
<TABLE class="liste" width=800 border=0 cellpadding=0 cellspacing=2 bordercolor=#000000>
  <TR class=zeile1>
<td>Ri.&nbsp;E</td>
<td>Kuhn</td>
  </TR>
  <TR class=zeile1>
<td>%1</td>
<td>Lenz</td>
  </TR>
  <TR class=zeile1>
<td>%2</td>
<td>Mohr</td>
  </TR>
  <TR class=zeile1>
<td>%3</td>
<td>Nagel</td>
  </TR>
  <TR class=zeile1>
<td>%4</td>
<td>Ohm</td>
  </TR>
)";
    // Letters are taken by judge position, so the first judge uses up the first letter even though
    // SPK1 names it. With five judges the letters are E, H, C, M, B, so Lenz gets H; with three
    // they start at H, so Lenz gets C, Mohr M, Nagel B, and Ohm, the fifth, gets none.
    for (const auto& [anzri, positions] : {std::pair{u"5"_s, QStringList{u"H"_s, u"C"_s, u"M"_s, u"B"_s}},
                                           std::pair{u"3"_s, QStringList{u"C"_s, u"M"_s, u"B"_s, u""_s}}}) {
        SCOPED_TRACE(anzri.toStdString());
        DressageShow show(anzri);
        const std::string page = Page(*Settings(show));
        const QString expected =
            QString::fromStdString(judges).arg(positions[0], positions[1], positions[2], positions[3]);
        // Section runs from the heading line up to the end of the judges' rows, leaving out
        // "</TABLE>".
        EXPECT_EQ(Section(page, "<h3>{Richter}:</h3>"), expected.toStdString());
    }
}

// Driving: the turnout stands where head number and horse stand in riding.
TEST_F(ResultPage, Driving)
{
    DrivingShow show;
    const std::string page = Page(*Settings(show));
    // The last result has the riding columns, with the entry's RUENUM under {KOPFNR}; the ranking
    // has {GESPANN} and {FAHRER} in place of head number, horse and rider.
    EXPECT_EQ(Section(page, "<td colspan=\"3\">{letztes&nbsp;Ergebnis}:</td>"),
              R"(<td colspan="3">{letztes&nbsp;Ergebnis}:</td>
</tr>
  <tr>
    <td colspan="3">&nbsp;</td>
  </tr>
  <TR class=ueberschrift>
    <TH align=left valign=top>{PLATZ}</TH>
    <TH align=left valign=top>{KOPFNR}</TH>
    <TH align=left valign=top>{PFNAM}</TH>
    <TH align=left valign=top>{Reiter}</TH>
    <TH align=left valign=top>{FEHLER}</TH>
    <TH align=left valign=top>{ZEITFEHL1}</TH>
    <TH align=left valign=top>{ZEIT1}</TH>
    <TH align=left valign=top>{Ergebnis}</TH>
  </TR>
  <TR class=zeile1>
    <TD>001</TD>
    <TD>G12</TD>
    <TD></TD>
    <TD>Lenz,Karl</TD>
    <TD>0</TD>
    <TD></TD>
    <TD>234.5</TD>
    <TD>0.00/234.50</TD>
  </TR>
<tr class=ueberschrift1>
<td>&nbsp;</td>
</tr>
<tr class=ueberschrift1>
<td colspan="3">{Aktuelle&nbsp;Rangierung}:</td>
</tr>
  <tr>
    <td colspan="3">&nbsp;</td>
  </tr>
  <TR class=ueberschrift>
    <TH align=left valign=top>{PLATZ}</TH>
    <TH align=left valign=top>{GESPANN}</TH>
    <TH align=left valign=top>{FAHRER}</TH>
    <TH align=left valign=top>{FEHLER}</TH>
    <TH align=left valign=top>{ZEITFEHL1}</TH>
    <TH align=left valign=top>{ZEIT1}</TH>
    <TH align=left valign=top>{Ergebnis}</TH>
  </TR>
  <TR class=zeile1>
    <TD>001</TD>
    <TD>G12</TD>
    <TD>Lenz,&nbsp;Karl</TD>
    <TD>0</TD>
    <TD></TD>
    <TD>234.5</TD>
    <TD>0.00/234.50</TD>
  </TR>
)");
    // The unplaced turnout T2 is listed with its start number, its GESPANN and its name.
    EXPECT_NE(page.find("    <TD>2</TD>\n    <TD>G07</TD>\n    <TD>Berg,&nbsp;Ina</TD>"), std::string::npos);
}

// Finished means prize money and no starter left: one starter still to ride keeps
// the division running; an empty row or a break alone do not.
TEST_F(ResultPage, FinishedDivision)
{
    // Each row below the caption row holds a start number and a name.
    struct Case
    {
        const char* name;
        bool prizeMoney;
        QList<QStringList> rowsBelowCaption;
        bool finished;
    };
    // A "-" with {PAUSE} counts as a break and not as a starter, while a name without a number
    // still counts as a starter left.
    const QList<Case> cases{
        {"no prize money", false, {{u""_s, u""_s}}, false},
        {"prize money, one empty row", true, {{u""_s, u""_s}}, true},
        {"prize money, no row", true, {}, true},
        {"prize money, one starter left", true, {{u"7"_s, u"Meyer, Anton"_s}}, false},
        {"prize money, starter without number left", true, {{u""_s, u"Meyer, Anton"_s}}, false},
        {"prize money, a break only", true, {{u"-"_s, u"{PAUSE}"_s}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGrid grid;
        grid.SetColCount(2);
        // The extra row is row 0, which holds the captions.
        grid.SetRowCount(int(c.rowsBelowCaption.size()) + 1);
        // SetCell takes the column first, then the row.
        grid.SetCell(0, 0, u"{STARTNUM}"_s);
        grid.SetCell(1, 0, u"{NAME}"_s);
        for (int row = 0; row < c.rowsBelowCaption.size(); ++row) {
            for (int column = 0; column < 2; ++column)
                grid.SetCell(column, row + 1, c.rowsBelowCaption[row][column]);
        }
        EXPECT_EQ(IsCompetitionFinished(c.prizeMoney, grid), c.finished);
    }
}

// A finished team competition in a blank division: ranking, team ranking and
// judges only; no "/" in the title, no second "_" in the file name.
TEST_F(ResultPage, FinishedTeamCompetitionInBlankDivision)
{
    TeamShow show;
    const auto settings = Settings(show);
    const TRefreshResult result = Refresh(*settings);
    // A blank division adds no "_" part: 09 with a space gives VA415_09.html, where 05/B gives
    // VA415_05_B.html.
    EXPECT_EQ(PageFileName(result.Context.VNR, result.Context.PRNR, result.Context.ABTLG),
              u"VA415_09.html"_s);
    // Built with finished set and single spacing, so the last-result and waiting-starter sections
    // must be missing.
    const std::string page = ResultPageLines(result, true, false, Now).join(u'\n').toStdString();
    EXPECT_NE(page.find("<TITLE>Verden- [{Prüfung Nr.}: 09-Mannschaftsspringen]</TITLE>"), std::string::npos);
    EXPECT_NE(page.find("{Aktuelle&nbsp;Rangierung}"), std::string::npos);
    EXPECT_NE(page.find("{Mannschaftsrangierung}"), std::string::npos);
    EXPECT_NE(page.find("<h3>{Richter}:</h3>"), std::string::npos);
    EXPECT_EQ(page.find("{letztes&nbsp;Ergebnis}"), std::string::npos);
    EXPECT_EQ(page.find("Weitere"), std::string::npos);
}

TEST(HtmlTextTest, EscapesMarkupAndWritesUmlautEntities)
{
    // HtmlText escapes markup, turns spaces into &nbsp; and umlauts into entities.
    EXPECT_EQ(HtmlText(u"<b>Tom & \"Jerry\"</b>"_s),
              u"&lt;b&gt;Tom&nbsp;&amp;&nbsp;&quot;Jerry&quot;&lt;/b&gt;"_s);
    EXPECT_EQ(HtmlText(u"Äpfel Öl Über äöüß"_s),
              u"&Auml;pfel&nbsp;&Ouml;l&nbsp;&Uuml;ber&nbsp;&auml;&ouml;&uuml;&szlig;"_s);
    // HtmlEscape escapes markup characters only; the space and the ü stay as they are.
    EXPECT_EQ(HtmlEscape(u"a&b ü"_s), u"a&amp;b ü"_s);
}

} // namespace
} // namespace sv::test
