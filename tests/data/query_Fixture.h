/*
 * These helpers build dBASE test tables through DbfWriter and give each engine test a small, known
 * event 123 in normal mode. writeTable pairs the values of each row with the named columns in
 * order, and fields that a row does not name are left blank. The second overload names every field
 * of the layout, so its rows must list the values in field order. EventFolder writes all of its
 * tables in its constructor into a temporary folder, which is removed when the object is
 * destroyed, so every test gets fresh files. The file names use mixed case, the fixture includes
 * rows of a second event 124, and several values carry trailing blanks or umlauts, so the engine's
 * case-insensitive lookup, its vnr filters and its compare rules are all exercised.
 */
#pragma once

#include <algorithm>
#include <vector>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "TableLayouts.h"
#include "data/dbf/DbfWriter.h"
#include "dbf_TestSupport.h"

namespace sv::test {

using namespace Qt::StringLiterals;

// Rows as the engine returns them, for whole-result comparisons.
using Rows = std::vector<QStringList>;

// This is a character field of the given width with no decimals.
inline DbfField textField(const QString& name, int length)
{
    return {name, 'C', length, 0, 0};
}

// This is a numeric field, which by default has no decimals.
inline DbfField numberField(const QString& name, int length, int decimals = 0)
{
    return {name, 'N', length, decimals, 0};
}

// Writes a table in the tournament system's layout; each row gives the values of
// columns, every other field stays blank.
inline void writeTable(const QString& path, const std::vector<DbfField>& layout, const QStringList& columns,
                       const std::vector<QStringList>& rows, TCharacterSet charset = csASCII,
                       const std::vector<int>& deleted = {})
{
    // The charset decides how text values are encoded into the file's bytes, and the engine must
    // be run with the same charset to read them back unchanged.
    DbfWriter writer = DbfWriter::create(path, layout, charset);
    for (const QStringList& row : rows) {
        // Value i goes to columns[i], so a row may be shorter than the column list but must not be
        // longer. The competition row of event 124 gives only three values, for example.
        DbfWriter::Values values;
        for (qsizetype i = 0; i < row.size(); ++i)
            values.emplace_back(columns[i], row[i]);
        writer.append(values);
    }
    // Records are marked deleted only after all rows are appended. The numbers count from 1 in
    // append order, so {6} in EventFolder deletes the entry E6.
    for (int recno : deleted)
        writer.markDeleted(recno);
}

// Writes a table of the given fields, each row giving every field in order.
inline void writeTable(const QString& path, const std::vector<DbfField>& fields,
                       const std::vector<QStringList>& rows, TCharacterSet charset = csASCII,
                       const std::vector<int>& deleted = {})
{
    // The column list is built from the layout's field names, so row values follow field order.
    QStringList names;
    for (const DbfField& field : fields)
        names << field.name;
    writeTable(path, fields, names, rows, charset, deleted);
}

// The start states: active and out.
inline const QString active = QString(QChar(17));
inline const QString out = QString(QChar(18));

// A small event 123 in normal mode: every table the display reads, with a deleted
// entry, a blank division, blank-padded fields, umlauts and file names in mixed case.
class EventFolder
{
public:
    // The member dir is set up before this body runs, so its path is already valid. Rows of event
    // 124 and the deleted entry are here so that filters on vnr and on deletion are exercised.
    EventFolder()
    {
        const QString path = dir.path();
        writeTable(path + u"/vaa.dbf"_s, layout::eventFields(), {u"VNR"_s, u"Ort"_s},
                   {{u"123"_s, u"Mühlen"_s}});
        // The three rows cover a named client, a blank client with the high test number 999, and a
        // blank client whose PRUEFUNG "02 " has a trailing blank that must vanish both in compares
        // and in results.
        writeTable(path + u"/NOTIFY.DBF"_s, layout::notifyFields(), {u"CLNAME"_s, u"PRUEFUNG"_s, u"SATZ"_s},
                   {{u"Halle1"_s, u"01A"_s, u"2"_s}, {u""_s, u"999"_s, u"5"_s}, {u""_s, u"02 "_s, u"7"_s}});
        // The file name is lower case, and the column "vnr" is given in lower case while
        // statements query PR.DBF, so both lookups must ignore case. The 124 row gives only three
        // values.
        writeTable(
            path + u"/pr.dbf"_s, layout::competitionFields(),
            {u"vnr"_s, u"PRNR"_s, u"PRFBEZ"_s, u"DIS"_s, u"SFTP"_s, u"MAEI"_s, u"RESERVE0"_s, u"REFNUM"_s,
             u"STARTFOL"_s},
            {{u"123"_s, u"01"_s, u"Springprüfung Kl. A"_s, u""_s, u"T"_s, u""_s, u"1"_s, u""_s, u"A"_s},
             {u"123"_s, u"02"_s, u"Dressurprüfung"_s, u"RPF"_s, u""_s, u"M"_s, u"R1"_s, u""_s, u"B"_s},
             {u"124"_s, u"01"_s, u"Anderes Turnier"_s}});
        // The divisions cover 01/A, fully filled, then 01/B in another arena, 02 with a blank
        // division and arena, 03 on the next day, and one row of event 124. Statements filter
        // these rows by date, time and arena.
        writeTable(path + u"/Pr1.DBF"_s, layout::divisionFields(),
                   {u"VNR"_s,      u"PRNR"_s,      u"ABTLG"_s,    u"DATUM"_s,    u"STARTDS"_s,  u"PLATZTXT"_s,
                    u"PRART"_s,    u"SPEZIAL"_s,   u"ANZRI"_s,    u"MAXPKT1"_s,  u"AUFGABE"_s,  u"STECHYN"_s,
                    u"ANZSTECH"_s, u"SABSTANDZ"_s, u"FEIKUER"_s,  u"PRTEXT1"_s,  u"PRTEXT2"_s,  u"PRTEXT3"_s,
                    u"PRTEXT4"_s,  u"RICHTER1"_s,  u"RICHTER2"_s, u"RICHTER3"_s, u"RICHTER4"_s, u"RICHTER5"_s,
                    u"RICHTER6"_s, u"RICHTER7"_s,  u"SPK1"_s,     u"SPK2"_s,     u"SPK3"_s,     u"SPK4"_s,
                    u"SPK5"_s,     u"PAUSEN"_s,    u"PAUSZEIT"_s},
                   {{u"123"_s, u"01"_s,     u"A"_s, u"14.06.2025"_s, u"09:00:00"_s, u"Halle"_s,     u"SPR"_s,
                     u"05"_s,  u"1"_s,      u"0"_s, u""_s,           u"J"_s,        u"1"_s,         u""_s,
                     u""_s,    u"Text 1"_s, u""_s,  u""_s,           u""_s,         u"Richter E"_s, u""_s,
                     u""_s,    u""_s,       u""_s,  u""_s,           u""_s,         u"S1"_s,        u""_s,
                     u""_s,    u""_s,       u""_s,  u"10,20"_s,      u"00:10"_s},
                    {u"123"_s, u"01"_s, u"B"_s, u"14.06.2025"_s, u"11:00:00"_s, u"Platz"_s},
                    {u"123"_s, u"02"_s, u""_s, u"14.06.2025"_s, u"10:00:00"_s, u""_s, u"DSG"_s, u""_s, u"5"_s,
                     u"340"_s, u"A5"_s},
                    {u"123"_s, u"03"_s, u"A"_s, u"15.06.2025"_s, u"08:00:00"_s, u"Halle"_s},
                    {u"124"_s, u"01"_s, u"A"_s, u"14.06.2025"_s, u"08:00:00"_s, u"Halle"_s}});
        // Test A5 is the one the division row of 02 refers to through AUFGABE.
        writeTable(path + u"/aufgaben.dbf"_s, layout::testFields(),
                   {u"AUFGABE"_s, u"ANZLEK"_s, u"ANZRI"_s, u"ENDEA"_s},
                   {{u"A4"_s, u"8"_s, u"2"_s, u"0"_s}, {u"A5"_s, u"12"_s, u"1"_s, u"1"_s}});
        // Two logos belong to 01/A and one to 01/B, so a query for 01/A must return both in file
        // order.
        writeTable(path + u"/GRBMP.dbf"_s, layout::logoFields(),
                   {u"VNR"_s, u"PRNR"_s, u"ABTLG"_s, u"BMPVIEWER"_s, u"VIEWTIME"_s},
                   {{u"123"_s, u"01"_s, u"A"_s, u"C:\\Logos\\Bäckerei.bmp"_s, u"20"_s},
                    {u"123"_s, u"01"_s, u"B"_s, u"C:\\Logos\\Bank.bmp"_s, u"20"_s},
                    {u"123"_s, u"01"_s, u"A"_s, u"C:\\Logos\\Sattler.jpg"_s, u"20"_s}});
        // Entries: 01/A has two placed, one eliminated, two pending, one out without
        // code and one without start number or state; record 6 is deleted.
        writeTable(path + u"/123VAPR.DBF"_s, entryFields(), entryColumns(),
                   {entry(u"E1"_s, u"01"_s, u"A"_s, u"001"_s, u"Berg"_s, active, u"002"_s, u""_s, u"H1"_s,
                          u"Äskulap"_s, u"Müller, Jörg"_s, u"40.10"_s, u""_s, u""_s),
                    entry(u"E2"_s, u"01"_s, u"A"_s, u"002"_s, u"Adler"_s, active, u"001"_s, u""_s, u"H2"_s,
                          u"Bolero"_s, u"Schmidt, Anna"_s, u"39.00"_s, u"65.5"_s, u"500"_s),
                    entry(u"E3"_s, u"01"_s, u"A"_s, u"003"_s, u"Cäsar"_s, out, u""_s, u"A"_s, u"H3"_s,
                          u"Cora"_s, u"Weber, Tom"_s),
                    entry(u"E4"_s, u"01"_s, u"A"_s, u"004"_s, u"Dorf"_s, active, u""_s, u""_s, u"H4"_s,
                          u"Dino"_s, u"Klein, Eva"_s),
                    entry(u"E5"_s, u"01"_s, u"A"_s, u"005"_s, u"Eiche"_s, active, u""_s, u""_s, u"H5"_s,
                          u"Elan"_s, u"Groß, Max"_s),
                    entry(u"E6"_s, u"01"_s, u"A"_s, u"006"_s, u"Feld"_s, active, u"003"_s, u""_s, u"H6"_s,
                          u"Gelöscht"_s, u"Weg, Ida"_s),
                    entry(u"E7"_s, u"02"_s, u""_s, u""_s, u"Grund"_s, u" "_s, u""_s, u""_s, u"H7"_s,
                          u"Gala"_s, u"Lang, Udo"_s),
                    entry(u"E8"_s, u"01"_s, u"A"_s, u""_s, u"Hain"_s, out, u""_s, u""_s, u"H8"_s, u"Hugo"_s,
                          u"Kurz, Lea"_s),
                    entry(u"E9"_s, u"01"_s, u"A"_s, u""_s, u"Insel"_s, u" "_s, u""_s, u""_s, u"H9"_s,
                          u"Ida"_s, u"Ost, Ben"_s)},
                   csASCII, {6});
        // There are two mark rows for the same head number H1, one per judge position, so the
        // RIBEI filter picks exactly one.
        writeTable(path + u"/123FO.DBF"_s, layout::marksFields(),
                   {u"PRNUM"_s, u"ABTEILUNG"_s, u"KOPFNR"_s, u"RIBEI"_s, u"NOTE1"_s, u"NOTE2"_s},
                   {{u"01"_s, u"A"_s, u"H1"_s, u"C"_s, u"6.0"_s, u"6.5"_s},
                    {u"01"_s, u"A"_s, u"H1"_s, u"H"_s, u"7.5"_s, u"8.0"_s}});
        // The four team rows cover two placed teams written out of order, one with only an
        // elimination code, and one with neither, which team queries must leave out.
        writeTable(path + u"/123MS.DBF"_s, layout::teamResultFields(),
                   {u"PRNR"_s, u"ABTEILUNG"_s, u"PLATZ"_s, u"MANUM"_s, u"ERGEBNIS"_s, u"AUSGRUND"_s},
                   {{u"01"_s, u"A"_s, u"002"_s, u"2"_s, u"12"_s, u""_s},
                    {u"01"_s, u"A"_s, u"001"_s, u"1"_s, u"8"_s, u""_s},
                    {u"01"_s, u"A"_s, u""_s, u"3"_s, u""_s, u"A"_s},
                    {u"01"_s, u"A"_s, u""_s, u"4"_s, u""_s, u""_s}});
        // The file is written in lower case while statements name it 123VAMS.DBF.
        writeTable(path + u"/123vams.dbf"_s, layout::teamFields(), {u"MANUM"_s, u"MANAME"_s},
                   {{u"1"_s, u"Deutschland"_s}, {u"2"_s, u"Österreich"_s}});
    }

    QString path() const { return dir.path(); }

    // Every entry row is written in the riding layout, and entryColumns() lists the columns
    // entry() fills.
    static std::vector<DbfField> entryFields() { return layout::entryFields(layout::EntriesKind::Riding); }

    // The columns the rows of entry() give, in that order.
    static QStringList entryColumns()
    {
        // The order must match the list that entry() returns, and fields not listed, such as
        // GEWINN2 or ZEITFEHL3, stay blank.
        return {u"IDCODE"_s,    u"PRNUM"_s,   u"ABTEILUNG"_s, u"STARTNUM"_s, u"STARTNAM"_s,
                u"PSTARTNAM"_s, u"SBEREIT"_s, u"PLATZ"_s,     u"AUSGRUND"_s, u"KOPFNR"_s,
                u"PFNAM"_s,     u"NAME"_s,    u"ZEIT3"_s,     u"DRE_C"_s,    u"GEWINN"_s};
    }

    // PSTARTNAM is STARTNAM reversed, so the two name orders differ.
    static QStringList entry(const QString& id, const QString& prnum, const QString& abt,
                             const QString& startnum, const QString& startnam, const QString& sbereit,
                             const QString& platz, const QString& ausgrund, const QString& kopfnr,
                             const QString& pfnam, const QString& name, const QString& zeit3 = {},
                             const QString& dreC = {}, const QString& gewinn = {})
    {
        // Reversing "Berg" gives "greB", so sorting by PSTARTNAM gives a different order than
        // sorting by STARTNAM.
        QString reversed = startnam;
        std::reverse(reversed.begin(), reversed.end());
        // Optional values left out become empty strings and so blank fields.
        return {id,       prnum,  abt,   startnum, startnam, reversed, sbereit, platz,
                ausgrund, kopfnr, pfnam, name,     zeit3,    dreC,     gewinn};
    }

    // QTemporaryDir removes the folder with its tables when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace sv::test
