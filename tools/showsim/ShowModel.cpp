#include "ShowModel.h"

#include <QDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace sv::showsim {

namespace {

struct ColDef
{
    QString name;
    char type;
    int length;
    int decimals;
};

const std::array<ColDef, ColCount>& colDefs()
{
    static const std::array<ColDef, ColCount> defs = {{
        {u"IDCODE"_s, 'C', 10, 0},   {u"PRNUM"_s, 'C', 2, 0},     {u"ABTEILUNG"_s, 'C', 1, 0},
        {u"STARTNUM"_s, 'C', 3, 0},  {u"STARTNAM"_s, 'C', 30, 0}, {u"PSTARTNAM"_s, 'C', 30, 0},
        {u"SBEREIT"_s, 'C', 1, 0},   {u"PLATZ"_s, 'C', 3, 0},     {u"AUSGRUND"_s, 'C', 1, 0},
        {u"STECHEN"_s, 'C', 6, 0},   {u"KOPFNR"_s, 'C', 7, 0},    {u"PFNAM"_s, 'C', 30, 0},
        {u"NAME"_s, 'C', 40, 0},     {u"VNAME"_s, 'C', 40, 0},    {u"TEAM"_s, 'C', 25, 0},
        {u"VSCHL"_s, 'C', 6, 0},     {u"RPNR"_s, 'C', 8, 0},      {u"RUENUM"_s, 'C', 6, 0},
        {u"GESPANN"_s, 'C', 6, 0},   {u"STARTDS"_s, 'C', 5, 0},   {u"STARTZEIT"_s, 'C', 5, 0},
        {u"STEXT"_s, 'C', 60, 0},    {u"ZEIT1"_s, 'C', 7, 0},     {u"FEHLER"_s, 'C', 6, 0},
        {u"ZEITFEHL1"_s, 'C', 6, 0}, {u"ZEIT3"_s, 'C', 7, 0},     {u"FEHLER3"_s, 'C', 6, 0},
        {u"ZEITFEHL3"_s, 'C', 6, 0}, {u"FEHLER5"_s, 'C', 5, 0},   {u"DRE_E"_s, 'C', 7, 0},
        {u"DRE_H"_s, 'C', 7, 0},     {u"DRE_C"_s, 'C', 7, 0},     {u"DRE_M"_s, 'C', 7, 0},
        {u"DRE_B"_s, 'C', 7, 0},     {u"GEWINN"_s, 'C', 9, 0},    {u"GEWINN2"_s, 'C', 9, 0},
        {u"MANUM"_s, 'C', 2, 0},     {u"NENNDAT"_s, 'D', 8, 0},   {u"BEZAHLT"_s, 'L', 1, 0},
    }};
    return defs;
}

bool hasCol(EntriesKind kind, int c)
{
    if (kind == EntriesKind::Riding)
        return c != GESPANN && c != STARTZEIT;
    return c != RUENUM && c != STARTDS;
}

} // namespace

QString colName(Col col)
{
    return colDefs()[std::size_t(col)].name;
}

std::vector<DbfField> entryFields(EntriesKind kind)
{
    std::vector<DbfField> fields;
    for (int c = 0; c < ColCount; ++c) {
        if (!hasCol(kind, c))
            continue;
        const ColDef& d = colDefs()[std::size_t(c)];
        fields.push_back(field(d.name, d.type, d.length, d.decimals));
    }
    return fields;
}

std::vector<DbfField> marksFields()
{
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

std::vector<DbfField> notifyFields()
{
    return {field(u"CLNAME"_s, 'C', 20), field(u"PRUEFUNG"_s, 'C', 3), field(u"SATZ"_s, 'N', 8)};
}

bool Division::driving() const
{
    static const QStringList codes = {u"FAH"_s, u"FAG"_s, u"FDS"_s, u"FDG"_s, u"FVI"_s};
    return codes.contains(prart);
}

int singleMarkCount(const Division& division, bool hasTest, int testJudges, int testMarks)
{
    if (hasTest)
        return testJudges == 1 ? std::min(testMarks, kMaxNotes) : 0;
    const bool horseTest =
        division.prart == u"DSG"_s && (division.dis == u"RPF"_s || division.dis == u"DPF"_s);
    return horseTest && division.judges < 3 ? 5 : 0;
}

EventFiles EventFiles::of(const QString& vnr, const QString& suffix)
{
    const auto name = [&](const QString& stem) -> QString { return vnr + stem + suffix + u".DBF"_s; };
    return {name(u"VAPR"_s), name(u"VAFA"_s), name(u"MS"_s), name(u"VAMS"_s), name(u"FO"_s)};
}

std::vector<Entry> readEntries(const DbfFile& table, TCharacterSet charset)
{
    std::array<int, ColCount> index{};
    for (int c = 0; c < ColCount; ++c)
        index[std::size_t(c)] = table.fieldIndex(colName(Col(c)));
    std::vector<Entry> entries;
    entries.reserve(std::size_t(table.recordCount()));
    for (int r = 1; r <= table.recordCount(); ++r) {
        if (table.isDeleted(r))
            continue;
        Entry e;
        e.recno = r;
        for (int c = 0; c < ColCount; ++c) {
            if (index[std::size_t(c)] >= 0)
                e.v[std::size_t(c)] = table.fieldText(r, index[std::size_t(c)], charset);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

DbfWriter::Values entryValues(const Entry& e, EntriesKind kind)
{
    DbfWriter::Values values;
    for (int c = 0; c < ColCount; ++c) {
        if (hasCol(kind, c) && !e.v[std::size_t(c)].isEmpty())
            values.emplace_back(colName(Col(c)), e.v[std::size_t(c)]);
    }
    return values;
}

QString tablePath(const QString& dir, const QString& name)
{
    const QDir folder(dir);
    for (const QString& file : folder.entryList(QDir::Files)) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(file);
    }
    return folder.filePath(name);
}

DbfField field(const QString& name, char type, int length, int decimals)
{
    DbfField f;
    f.name = name;
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    return f;
}

} // namespace sv::showsim
