/*
 * Test helpers for the demo show. ShowFolder creates a show in a temporary folder when it is
 * constructed and reads its tables and entries back. Two predicates decide which entries are in
 * the start field and which hold a result. defaultOptions fixes the date, so shows built with the
 * same options match.
 */
#pragma once

#include "ShowCreator.h"
#include "ShowModel.h"
#include "data/dbf/DbfFile.h"

#include <QTemporaryDir>
#include <vector>

namespace sv::showsim::test {

// A freshly created small demo show in a folder of its own.
struct ShowFolder
{
    // dir is declared before info, so the temporary folder exists before createShow writes into
    // it.
    explicit ShowFolder(const ShowOptions& options = defaultOptions()) : info(createShow(dir.path(), options))
    {
    }
    static ShowOptions defaultOptions()
    {
        ShowOptions options;
        options.date = QDate(2026, 6, 20);
        return options;
    }

    DbfFile table(const QString& name) const { return DbfFile::open(tablePath(dir.path(), name)); }
    // Each call reopens the table, so it sees changes a ShowPlayer wrote to disk.
    std::vector<Entry> entries() const { return readEntries(table(QStringLiteral("123VAPR.DBF"))); }
    std::vector<Entry> division(const QString& prnr, const QString& abtlg) const
    {
        std::vector<Entry> result;
        for (const Entry& e : entries()) {
            if (e[PRNUM] == prnr && e[ABTEILUNG] == abtlg)
                result.push_back(e);
        }
        return result;
    }

    QTemporaryDir dir;
    ShowInfo info;
};

inline bool inStartField(const Entry& e)
{
    return (e.state() == kActive || e.state() == kOut) && e[STARTNUM] != QStringLiteral("999");
}

// The display's rule for a record that holds a result.
inline bool isResult(const Entry& e)
{
    return (e.state() == kActive && !e[PLATZ].isEmpty()) || (e.state() == kOut && !e[AUSGRUND].isEmpty());
}

} // namespace sv::showsim::test
