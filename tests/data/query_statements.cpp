// Every statement form the display issues, on the small event of query_Fixture.h,
// with the rows it must give.
#include <gtest/gtest.h>

#include "data/DbfEngine.h"
#include "query_Fixture.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

// This makes an SQL string literal by doubling each single quote, so O'Neil becomes 'O''Neil'.
QString q(const QString& value)
{
    QString escaped = value;
    escaped.replace(u'\'', u"''"_s);
    return u'\'' + escaped + u'\'';
}

// Format with %s, as the display builds its statements.
QString format(const QString& pattern, const QStringList& args)
{
    QString text;
    qsizetype arg = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Each %s takes the next argument in order. A % not followed by s is copied as it is, and
        // if there are more %s than arguments, QStringList::value yields empty strings for the
        // extra ones.
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's') {
            text += args.value(arg++);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// This selects the entries of division 01/A.
const QString filter = u"PRNUM='01' AND ABTEILUNG='A'"_s;
// This matches entries whose start state is active or out. E9, with a blank state, fails it.
const QString startField = u"(SBEREIT="_s + q(active) + u" OR SBEREIT="_s + q(out) + u")"_s;
// This matches active entries without a place. In the fixture that is E4 and E5, since E6 is
// deleted.
const QString pending = u"(SBEREIT="_s + q(active) + u" AND PLATZ="_s + u"''"_s + u")"_s;
// This matches placed active entries, or out entries with an elimination code. In the fixture that
// is E1, E2 and E3, but not E8, which is out without a code.
const QString resultFilter = u"((SBEREIT="_s + q(active) + u" AND PLATZ<>"_s + u"''"_s + u") OR "_s +
                             u"(SBEREIT="_s + q(out) + u" AND AUSGRUND<>"_s + u"''"_s + u"))"_s;
const QString entries = q(u"123VAPR.DBF"_s);
const QString divisionRow =
    u"select PRART,SPEZIAL,ANZRI,MAXPKT1,AUFGABE,STECHYN,ANZSTECH,STARTDS,SABSTANDZ,FEIKUER"_s +
    u",PRTEXT1,PRTEXT2,PRTEXT3,PRTEXT4,RICHTER1,RICHTER2,RICHTER3,RICHTER4,RICHTER5"_s +
    u",SPK1,SPK2,SPK3,SPK4,SPK5"_s + u",PAUSEN,PAUSZEIT"_s;
// The three %s take the table, the event number and the date, in that order.
const QString timetable =
    u"select PRNR,ABTLG,STARTDS,DATUM,PRTEXT1,PRTEXT2,PRTEXT3,PRTEXT4,RICHTER1,RICHTER2,RICHTER3,RICHTER4,RICHTER5,RICHTER6,RICHTER7,PLATZTXT from %s where vnr=%s and DATUM=%s"_s;

struct Case
{
    const char* name;
    QString sql;
    Rows rows;
};

// The date is fixed to the fixture's first day, and the blanks fill the selected columns that this
// row leaves empty, sixteen in all.
QStringList timetableRow(const QString& prnr, const QString& abtlg, const QString& startds,
                         const QString& text, const QString& judge, const QString& arena)
{
    return {prnr, abtlg, startds, u"14.06.2025"_s, text, {}, {}, {}, judge, {}, {}, {}, {}, {}, {}, arena};
}

std::vector<Case> cases()
{
    // In the started count, 6 is E1–E5 with numbers plus E8, which is out without a number; E9,
    // with a blank state, is left out. For the time-limited candidates, 01/B at 11:00 is past
    // 10:15 and 02 has a blank arena, so only 01/A remains. The notification "02 " comes back as
    // "02", so trailing blanks are dropped in results as well. In the ranking, active sorts before
    // out and place 001 before 002. For jump-off participants, PLATZ<='002' lets blank places
    // through, so E8 and E9 lead with blank start numbers, in file order. In the by-name case,
    // 'froD' is Dorf reversed: ehciE falls below it, Dorf itself fails STARTNAM>'Dorf', and the
    // rest sort by reversed name. Blank values sort first in the arena and team results.
    return {
        {"count entries", format(u"SELECT COUNT (PRNUM) FROM %s WHERE %s"_s, {entries, filter}), {{u"7"_s}}},
        {"count started entries",
         format(u"SELECT COUNT (PRNUM) FROM %s WHERE %s AND (STARTNUM<>%s OR %s)"_s,
                {entries, filter, u"''"_s, startField}),
         {{u"6"_s}}},
        {"count numbered entries",
         format(u"SELECT COUNT (PRNUM) FROM %s WHERE %s AND STARTNUM<>%s"_s, {entries, filter, u"''"_s}),
         {{u"5"_s}}},
        {"jump-off data of a DS division",
         format(u"SELECT COUNT (PRNUM) FROM %s WHERE %s AND (STARTNUM<>%s OR %s) AND DRE_C >%s"_s,
                {entries, filter, u"''"_s, startField, u"''"_s}),
         {{u"1"_s}}},
        {"jump-off data of other divisions",
         format(
             u"SELECT COUNT (PRNUM) FROM %s WHERE %s AND (STARTNUM<>%s OR %s) AND (ZEIT3>%s OR ZEITFEHL3>%s OR STECHEN>%s OR FEHLER3>%s)"_s,
             {entries, filter, u"''"_s, startField, u"''"_s, u"''"_s, u"''"_s, u"''"_s}),
         {{u"2"_s}}},
        {"timetable candidates on two arenas",
         format(
             u"select PRNR,ABTLG,STARTDS,DATUM from %s where vnr=%s and DATUM=%s and STARTDS<=%s and PLATZTXT IN (%s) order by STARTDS DESC"_s,
             {u"PR1.DBF"_s, q(u"123"_s), q(u"14.06.2025"_s), q(u"10:15:00"_s), u"'Halle','Platz'"_s}),
         {{u"01"_s, u"A"_s, u"09:00:00"_s, u"14.06.2025"_s}}},
        {"timetable candidates without arena",
         format(
             u"select PRNR,ABTLG,STARTDS,DATUM from %s where vnr=%s and DATUM=%s and STARTDS<=%s and PLATZTXT IN (%s) order by STARTDS DESC"_s,
             {u"PR1.DBF"_s, q(u"123"_s), q(u"14.06.2025"_s), q(u"10:15:00"_s), u"''"_s}),
         {{u"02"_s, u""_s, u"10:00:00"_s, u"14.06.2025"_s}}},
        {"timetable candidates of every arena",
         format(
             u"select PRNR,ABTLG,STARTDS,DATUM from %s where vnr=%s and DATUM=%s and STARTDS<=%s order by STARTDS DESC"_s,
             {u"PR1.DBF"_s, q(u"123"_s), q(u"14.06.2025"_s), q(u"10:15:00"_s)}),
         {{u"02"_s, u""_s, u"10:00:00"_s, u"14.06.2025"_s},
          {u"01"_s, u"A"_s, u"09:00:00"_s, u"14.06.2025"_s}}},
        {"competition reserve and reference",
         format(u"select RESERVE0, REFNUM from %s where PRNR=%s AND vnr=%s"_s,
                {u"PR.DBF"_s, q(u"02"_s), q(u"123"_s)}),
         {{u"R1"_s, u""_s}}},
        {"notification without client name",
         format(u"SELECT PRUEFUNG,SATZ FROM %s WHERE %s"_s, {q(u"NOTIFY.DBF"_s), u"CLNAME=''"_s}) +
             format(u" AND PRUEFUNG<%s"_s, {q(u"999"_s)}),
         {{u"02"_s, u"7"_s}}},
        {"notification of named clients",
         format(u"SELECT PRUEFUNG,SATZ FROM %s WHERE %s"_s,
                {q(u"NOTIFY.DBF"_s), u"CLNAME='Halle1' OR CLNAME='Platz'"_s}),
         {{u"01A"_s, u"2"_s}}},
        {"notification of any client",
         format(u"SELECT PRUEFUNG,SATZ FROM %s WHERE PRUEFUNG<%s"_s, {q(u"NOTIFY.DBF"_s), q(u"999"_s)}),
         {{u"01A"_s, u"2"_s}, {u"02"_s, u"7"_s}}},
        {"last result record",
         format(u"SELECT IDCODE,STARTNUM,STARTNAM FROM %s WHERE %s AND %s ORDER BY %s"_s,
                {entries, filter, resultFilter, u"STARTNUM DESC,STARTNAM DESC"_s}),
         {{u"E3"_s, u"003"_s, u"Cäsar"_s}, {u"E2"_s, u"002"_s, u"Adler"_s}, {u"E1"_s, u"001"_s, u"Berg"_s}}},
        {"logos of the division",
         format(u"select BMPVIEWER from %s WHERE VNR=%s AND PRNR=%s AND ABTLG=%s"_s,
                {q(u"GRBMP.dbf"_s), q(u"123"_s), q(u"01"_s), q(u"A"_s)}),
         {{u"C:\\Logos\\Bäckerei.bmp"_s}, {u"C:\\Logos\\Sattler.jpg"_s}}},
        {"competition row",
         format(u"select DIS,PRFBEZ,SFTP,MAEI from %s where PRNR=%s AND vnr=%s"_s,
                {u"PR.DBF"_s, q(u"01"_s), q(u"123"_s)}),
         {{u""_s, u"Springprüfung Kl. A"_s, u"T"_s, u""_s}}},
        {"division row",
         divisionRow + format(u" from %s where PRNR=%s AND vnr=%s AND ABTLG=%s"_s,
                              {u"PR1.DBF"_s, q(u"01"_s), q(u"123"_s), q(u"A"_s)}),
         {{u"SPR"_s, u"05"_s,     u"1"_s, u"0"_s, u""_s, u"J"_s,         u"1"_s,     u"09:00:00"_s, u""_s,
           u""_s,    u"Text 1"_s, u""_s,  u""_s,  u""_s, u"Richter E"_s, u""_s,      u""_s,         u""_s,
           u""_s,    u"S1"_s,     u""_s,  u""_s,  u""_s, u""_s,          u"10,20"_s, u"00:10"_s}}},
        {"test data",
         u"select ANZLEK, ANZRI, ENDEA from "_s + u"aufgaben.dbf"_s + u" where AUFGABE="_s + q(u"A5"_s),
         {{u"12"_s, u"1"_s, u"1"_s}}},
        {"arenas of the event",
         format(u"select PLATZTXT from %s where vnr=%s group by PLATZTXT"_s, {u"PR1.DBF"_s, q(u"123"_s)}),
         {{u""_s}, {u"Halle"_s}, {u"Platz"_s}}},
        {"ranking",
         format(u"SELECT %s FROM %s WHERE %s AND (PLATZ<>%s OR (AUSGRUND <>%s AND %s)) ORDER BY %s"_s,
                {u"STARTNUM,KOPFNR,PFNAM,NAME"_s, entries, filter, u"''"_s, u"''"_s, resultFilter,
                 u"SBEREIT,PLATZ"_s}),
         {{u"002"_s, u"H2"_s, u"Bolero"_s, u"Schmidt, Anna"_s},
          {u"001"_s, u"H1"_s, u"Äskulap"_s, u"Müller, Jörg"_s},
          {u"003"_s, u"H3"_s, u"Cora"_s, u"Weber, Tom"_s}}},
        {"single marks of the judge at H",
         format(u"SELECT %s FROM %s WHERE %s AND KOPFNR=%s AND RIBEI=%s"_s,
                {u"NOTE1,NOTE2"_s, q(u"123FO.DBF"_s), filter, q(u"H1"_s), q(u"H"_s)}),
         {{u"7.5"_s, u"8.0"_s}}},
        {"team results",
         format(u"SELECT %s FROM %s WHERE %s AND (PLATZ<>%s OR AUSGRUND <>%s) ORDER BY %s"_s,
                {u"PLATZ,MANUM,ERGEBNIS"_s, q(u"123MS.DBF"_s), u"PRNR='01' AND ABTEILUNG='A'"_s, u"''"_s,
                 u"''"_s, u"PLATZ"_s}),
         {{u""_s, u"3"_s, u""_s}, {u"001"_s, u"1"_s, u"8"_s}, {u"002"_s, u"2"_s, u"12"_s}}},
        {"team name",
         format(u"SELECT MANAME FROM %s WHERE MANUM=%s"_s, {q(u"123VAMS.DBF"_s), q(u"2"_s)}),
         {{u"Österreich"_s}}},
        {"start list",
         format(u"SELECT %s FROM %s WHERE %s ORDER BY %s"_s,
                {u"STARTNUM,PFNAM"_s, entries,
                 filter + u" AND "_s + startField + u" AND STARTNUM<>"_s + u"''"_s, u"STARTNUM"_s}),
         {{u"001"_s, u"Äskulap"_s},
          {u"002"_s, u"Bolero"_s},
          {u"003"_s, u"Cora"_s},
          {u"004"_s, u"Dino"_s},
          {u"005"_s, u"Elan"_s}}},
        {"start list of jump-off participants",
         format(u"SELECT %s FROM %s WHERE %s ORDER BY %s"_s,
                {u"STARTNUM,PFNAM"_s, entries, filter + u" AND PLATZ<="_s + q(u"002"_s), u"STARTNUM"_s}),
         {{u""_s, u"Hugo"_s},
          {u""_s, u"Ida"_s},
          {u"001"_s, u"Äskulap"_s},
          {u"002"_s, u"Bolero"_s},
          {u"003"_s, u"Cora"_s},
          {u"004"_s, u"Dino"_s},
          {u"005"_s, u"Elan"_s}}},
        {"next starters",
         format(u"SELECT %s FROM %s WHERE %s ORDER BY %s"_s,
                {u"STARTNUM,KOPFNR,PFNAM,NAME,TEAM,VNAME"_s + u",VSCHL"_s + u",STEXT"_s, entries,
                 filter + u" AND "_s + pending, u"STARTNUM"_s}),
         {{u"004"_s, u"H4"_s, u"Dino"_s, u"Klein, Eva"_s, u""_s, u""_s, u""_s, u""_s},
          {u"005"_s, u"H5"_s, u"Elan"_s, u"Groß, Max"_s, u""_s, u""_s, u""_s, u""_s}}},
        {"next starters of a jump-off",
         format(u"SELECT %s FROM %s WHERE %s ORDER BY %s"_s,
                {u"STARTNUM,PFNAM"_s, entries,
                 filter + u" AND  STARTNUM >"_s + q(u"001"_s) + u" AND PLATZ<="_s + q(u"002"_s),
                 u"STARTNUM"_s}),
         {{u"002"_s, u"Bolero"_s}, {u"003"_s, u"Cora"_s}, {u"004"_s, u"Dino"_s}, {u"005"_s, u"Elan"_s}}},
        {"next starters of a jump-off by name",
         format(u"SELECT %s FROM %s WHERE %s ORDER BY %s"_s,
                {u"PFNAM,PSTARTNAM,STARTNAM"_s, entries,
                 filter + u" AND ("_s + u"PSTARTNAM"_s + u">"_s + q(u"froD"_s) + u" OR ("_s + u"PSTARTNAM"_s +
                     u"="_s + q(u"froD"_s) + u" AND "_s + u"STARTNAM"_s + u">"_s + q(u"Dorf"_s) + u"))"_s +
                     u" AND PLATZ<="_s + q(u"009"_s),
                 u"PSTARTNAM,STARTNAM"_s}),
         {{u"Äskulap"_s, u"greB"_s, u"Berg"_s},
          {u"Ida"_s, u"lesnI"_s, u"Insel"_s},
          {u"Hugo"_s, u"niaH"_s, u"Hain"_s},
          {u"Cora"_s, u"rasäC"_s, u"Cäsar"_s},
          {u"Bolero"_s, u"reldA"_s, u"Adler"_s}}},
        {"prize money",
         format(u"SELECT COUNT (PRNUM) FROM %s WHERE %s AND (GEWINN<>%s OR GEWINN2<>%s)"_s,
                {entries, filter, u"''"_s, u"''"_s}),
         {{u"1"_s}}},
        {"timetable of the day",
         format(timetable + u" order by DATUM,STARTDS"_s, {u"PR1.DBF"_s, q(u"123"_s), q(u"14.06.2025"_s)}),
         {timetableRow(u"01"_s, u"A"_s, u"09:00:00"_s, u"Text 1"_s, u"Richter E"_s, u"Halle"_s),
          timetableRow(u"02"_s, u""_s, u"10:00:00"_s, {}, {}, {}),
          timetableRow(u"01"_s, u"B"_s, u"11:00:00"_s, {}, {}, u"Platz"_s)}},
        {"timetable of one arena",
         format(timetable + u" and PLATZTXT IN (%s) order by DATUM,STARTDS"_s,
                {u"PR1.DBF"_s, q(u"123"_s), q(u"14.06.2025"_s), u"'Platz'"_s}),
         {timetableRow(u"01"_s, u"B"_s, u"11:00:00"_s, {}, {}, u"Platz"_s)}},
        {"timetable competition row",
         format(u"select STARTFOL,PRFBEZ, RESERVE0, REFNUM from %s where PRNR=%s AND vnr=%s"_s,
                {u"PR.DBF"_s, q(u"01"_s), q(u"123"_s)}),
         {{u"A"_s, u"Springprüfung Kl. A"_s, u"1"_s, u""_s}}},
        {"divisions for the logo editor",
         format(u"SELECT PRNR,ABTLG FROM %s WHERE VNR=%s ORDER BY PRNR,ABTLG"_s,
                {q(u"PR1.DBF"_s), q(u"123"_s)}),
         {{u"01"_s, u"A"_s}, {u"01"_s, u"B"_s}, {u"02"_s, u""_s}, {u"03"_s, u"A"_s}}},
        {"competition title for the logo editor",
         format(u"select PRFBEZ from %s WHERE VNR=%s AND PRNR=%s"_s,
                {q(u"PR.DBF"_s), q(u"123"_s), q(u"01"_s)}),
         {{u"Springprüfung Kl. A"_s}}},
        {"divisions of the event for the index",
         format(u"select PRNR, ABTLG,STARTDS,DATUM from %s where vnr=%s"_s, {u"PR1.DBF"_s, q(u"123"_s)}),
         {{u"01"_s, u"A"_s, u"09:00:00"_s, u"14.06.2025"_s},
          {u"01"_s, u"B"_s, u"11:00:00"_s, u"14.06.2025"_s},
          {u"02"_s, u""_s, u"10:00:00"_s, u"14.06.2025"_s},
          {u"03"_s, u"A"_s, u"08:00:00"_s, u"15.06.2025"_s}}},
        {"division row for the index",
         format(
             u"select PRNR, ABTLG, STARTDS,DATUM, PRTEXT1,PRTEXT2,PRTEXT3,PRTEXT4 from %s where vnr=%s AND PRNR=%s AND ABTLG=%s"_s,
             {u"PR1.DBF"_s, q(u"123"_s), q(u"01"_s), q(u"A"_s)}),
         {{u"01"_s, u"A"_s, u"09:00:00"_s, u"14.06.2025"_s, u"Text 1"_s, u""_s, u""_s, u""_s}}},
        {"competition title for the index",
         format(u"select PRFBEZ from %s where PRNR=%s AND vnr=%s"_s, {u"PR.DBF"_s, q(u"01"_s), q(u"123"_s)}),
         {{u"Springprüfung Kl. A"_s}}},
    };
}

// All cases share one folder and one engine, so statements run one after another against the
// cached tables. The trace names the case, and the message shows the statement built.
TEST(QueryStatements, EveryStatementFormGivesItsRows)
{
    EventFolder event;
    TDbfEngine engine;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const TQueryResult result = engine.Run(event.path(), c.sql, csASCII);
        EXPECT_EQ(result.rows, c.rows) << c.sql.toStdString();
    }
}

} // namespace
} // namespace sv::test
