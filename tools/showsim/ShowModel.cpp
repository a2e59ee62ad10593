/*
 * Converts entries tables into Entry values and back, and works out facts shared by the whole
 * show. readEntries looks up each Col's field by name once, so a table that lacks some columns
 * still loads with those values empty. entryValues goes the other way, keeping only the columns
 * that the given table kind has and that hold text. EventFiles::of builds the per-event table
 * names, and tablePath finds existing files regardless of case.
 */
#include "ShowModel.h"

#include <QDir>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace sv::showsim {

QString colName(Col col)
{
    // Ties the Col enum to the layout's column list; if a column were added to one and not the
    // other, every later column would get the wrong name.
    Q_ASSERT(layout::entryColumns().size() == std::size_t(ColCount));
    return layout::entryColumns()[std::size_t(col)].name;
}

bool Division::driving() const
{
    static const QStringList codes = {u"FAH"_s, u"FAG"_s, u"FDS"_s, u"FDG"_s, u"FVI"_s};
    return codes.contains(prart);
}

int singleMarkCount(const Division& division, bool hasTest, int testJudges, int testMarks)
{
    // With a test, only a one-judge test gives single marks, and then no more than kMaxNotes of
    // them.
    if (hasTest)
        return testJudges == 1 ? std::min(testMarks, kMaxNotes) : 0;
    const bool horseTest =
        division.prart == u"DSG"_s && (division.dis == u"RPF"_s || division.dis == u"DPF"_s);
    // Without a test, a DSG division with DIS RPF or DPF gets 5 marks when judges is below 3, and
    // that includes 0.
    return horseTest && division.judges < 3 ? 5 : 0;
}

EventFiles EventFiles::of(const QString& vnr, const QString& suffix)
{
    // With vnr 123 and suffix 1 this gives 123VAPR1.DBF; the names are filled in the member order
    // entries, driving, teamResults, teams, marks.
    const auto name = [&](const QString& stem) -> QString { return vnr + stem + suffix + u".DBF"_s; };
    return {name(u"VAPR"_s), name(u"VAFA"_s), name(u"MS"_s), name(u"VAMS"_s), name(u"FO"_s)};
}

std::vector<Entry> readEntries(const DbfFile& table, TCharacterSet charset)
{
    // A negative index marks a column the table lacks, and that column's value is left empty.
    std::array<int, ColCount> index{};
    for (int c = 0; c < ColCount; ++c)
        index[std::size_t(c)] = table.fieldIndex(colName(Col(c)));
    std::vector<Entry> entries;
    entries.reserve(std::size_t(table.recordCount()));
    for (int r = 1; r <= table.recordCount(); ++r) {
        if (table.isDeleted(r))
            continue;
        Entry e;
        // The physical record number is kept so that changes can later be written back to the same
        // row.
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
        // Empty values are left out, so the writer receives only filled columns.
        if (layout::hasEntryColumn(kind, colName(Col(c))) && !e.v[std::size_t(c)].isEmpty())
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

} // namespace sv::showsim
