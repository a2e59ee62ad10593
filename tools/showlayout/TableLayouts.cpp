/*
 * Holds the column layouts of the tournament tables as DbfField lists, each built with the field
 * helper in table order. Both entries tables come from one static column list that hasEntryColumn
 * filters by kind, so riding and driving keep the same column order. Every other layout is a new
 * vector on each call; the division and marks layouts append numbered columns in loops.
 */
#include "TableLayouts.h"

using namespace Qt::StringLiterals;

namespace sv::layout {

// Built once, on the first call; function-local static initialisation is thread-safe, and the
// returned reference stays valid for the life of the program.
const std::vector<DbfField>& entryColumns()
{
    static const std::vector<DbfField> columns = {
        field(u"IDCODE"_s, 'C', 10),   field(u"PRNUM"_s, 'C', 2),     field(u"ABTEILUNG"_s, 'C', 1),
        field(u"STARTNUM"_s, 'C', 3),  field(u"STARTNAM"_s, 'C', 30), field(u"PSTARTNAM"_s, 'C', 30),
        field(u"SBEREIT"_s, 'C', 1),   field(u"PLATZ"_s, 'C', 3),     field(u"AUSGRUND"_s, 'C', 1),
        field(u"STECHEN"_s, 'C', 6),   field(u"KOPFNR"_s, 'C', 7),    field(u"PFNAM"_s, 'C', 30),
        field(u"NAME"_s, 'C', 40),     field(u"VNAME"_s, 'C', 40),    field(u"TEAM"_s, 'C', 25),
        field(u"VSCHL"_s, 'C', 6),     field(u"RPNR"_s, 'C', 8),      field(u"RUENUM"_s, 'C', 6),
        field(u"GESPANN"_s, 'C', 6),   field(u"STARTDS"_s, 'C', 5),   field(u"STARTZEIT"_s, 'C', 5),
        field(u"STEXT"_s, 'C', 60),    field(u"ZEIT1"_s, 'C', 7),     field(u"FEHLER"_s, 'C', 6),
        field(u"ZEITFEHL1"_s, 'C', 6), field(u"ZEIT3"_s, 'C', 7),     field(u"FEHLER3"_s, 'C', 6),
        field(u"ZEITFEHL3"_s, 'C', 6), field(u"FEHLER5"_s, 'C', 5),   field(u"DRE_E"_s, 'C', 7),
        field(u"DRE_H"_s, 'C', 7),     field(u"DRE_C"_s, 'C', 7),     field(u"DRE_M"_s, 'C', 7),
        field(u"DRE_B"_s, 'C', 7),     field(u"GEWINN"_s, 'C', 9),    field(u"GEWINN2"_s, 'C', 9),
        field(u"MANUM"_s, 'C', 2),     field(u"NENNDAT"_s, 'D', 8),   field(u"BEZAHLT"_s, 'L', 1),
    };
    return columns;
}

// Any name not listed here, unknown names included, belongs to both kinds.
bool hasEntryColumn(EntriesKind kind, const QString& name)
{
    if (kind == EntriesKind::Riding)
        return name != u"GESPANN"_s && name != u"STARTZEIT"_s;
    return name != u"RUENUM"_s && name != u"STARTDS"_s;
}

// Keeps table order. Each kind drops 2 of the 39 columns, leaving 37.
std::vector<DbfField> entryFields(EntriesKind kind)
{
    std::vector<DbfField> fields;
    for (const DbfField& column : entryColumns()) {
        if (hasEntryColumn(kind, column.name))
            fields.push_back(column);
    }
    return fields;
}

std::vector<DbfField> eventFields()
{
    return {field(u"VNR"_s, 'C', 6), field(u"Ort"_s, 'C', 30), field(u"VABEZ"_s, 'C', 60),
            field(u"VDATUM"_s, 'C', 10)};
}

std::vector<DbfField> competitionFields()
{
    return {field(u"vnr"_s, 'C', 6),       field(u"PRNR"_s, 'C', 2),    field(u"PRFBEZ"_s, 'C', 60),
            field(u"DIS"_s, 'C', 3),       field(u"SFTP"_s, 'C', 1),    field(u"MAEI"_s, 'C', 1),
            field(u"RESERVE0"_s, 'C', 2),  field(u"REFNUM"_s, 'C', 10), field(u"STARTFOL"_s, 'C', 20),
            field(u"DOTIERUNG"_s, 'C', 10)};
}

std::vector<DbfField> divisionFields()
{
    // 15 fixed columns, then PRTEXT1..4, RICHTER1..7, SPK1..5, PAUSEN and PAUSZEIT: 33 columns in
    // all. MAXPKT1 is numeric with one decimal.
    std::vector<DbfField> fields = {
        field(u"vnr"_s, 'C', 6),        field(u"PRNR"_s, 'C', 2),      field(u"ABTLG"_s, 'C', 1),
        field(u"DATUM"_s, 'C', 10),     field(u"STARTDS"_s, 'C', 8),   field(u"PLATZTXT"_s, 'C', 20),
        field(u"PRART"_s, 'C', 3),      field(u"SPEZIAL"_s, 'C', 2),   field(u"ANZRI"_s, 'N', 1),
        field(u"MAXPKT1"_s, 'N', 6, 1), field(u"AUFGABE"_s, 'C', 10),  field(u"STECHYN"_s, 'C', 1),
        field(u"ANZSTECH"_s, 'N', 1),   field(u"SABSTANDZ"_s, 'C', 8), field(u"FEIKUER"_s, 'C', 10)};
    for (int n = 1; n <= 4; ++n)
        fields.push_back(field(u"PRTEXT"_s + QString::number(n), 'C', 60));
    for (int n = 1; n <= 7; ++n)
        fields.push_back(field(u"RICHTER"_s + QString::number(n), 'C', 40));
    for (int n = 1; n <= 5; ++n)
        fields.push_back(field(u"SPK"_s + QString::number(n), 'C', 10));
    fields.push_back(field(u"PAUSEN"_s, 'C', 40));
    fields.push_back(field(u"PAUSZEIT"_s, 'C', 60));
    return fields;
}

std::vector<DbfField> testFields()
{
    return {field(u"AUFGABE"_s, 'C', 10), field(u"BEZEICH"_s, 'C', 40), field(u"ANZLEK"_s, 'N', 2),
            field(u"ANZRI"_s, 'N', 1), field(u"ENDEA"_s, 'N', 3)};
}

std::vector<DbfField> logoFields()
{
    return {field(u"VNR"_s, 'C', 6), field(u"PRNR"_s, 'C', 2), field(u"ABTLG"_s, 'C', 1),
            field(u"BMPVIEWER"_s, 'C', 70), field(u"VIEWTIME"_s, 'N', 5, 1)};
}

std::vector<DbfField> notifyFields()
{
    return {field(u"CLNAME"_s, 'C', 20), field(u"PRUEFUNG"_s, 'C', 3), field(u"SATZ"_s, 'N', 8)};
}

std::vector<DbfField> marksFields()
{
    // 4 fixed columns plus NOTE1..NOTE10 (kMaxNotes), 14 in all, each five characters wide.
    std::vector<DbfField> fields = {field(u"PRNUM"_s, 'C', 2), field(u"ABTEILUNG"_s, 'C', 1),
                                    field(u"KOPFNR"_s, 'C', 7), field(u"RIBEI"_s, 'C', 1)};
    for (int n = 1; n <= kMaxNotes; ++n)
        fields.push_back(field(u"NOTE"_s + QString::number(n), 'C', 5));
    return fields;
}

std::vector<DbfField> teamResultFields()
{
    return {field(u"PRNR"_s, 'C', 2),  field(u"ABTEILUNG"_s, 'C', 1), field(u"PLATZ"_s, 'C', 3),
            field(u"MANUM"_s, 'C', 2), field(u"ERGEBNIS"_s, 'C', 20), field(u"AUSGRUND"_s, 'C', 1)};
}

std::vector<DbfField> teamFields()
{
    return {field(u"MANUM"_s, 'C', 2), field(u"MANAME"_s, 'C', 30)};
}

// Decimals default to 0 in the declaration; any other DbfField members keep their defaults.
DbfField field(const QString& name, char type, int length, int decimals)
{
    DbfField f;
    f.name = name;
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    return f;
}

} // namespace sv::layout
