#pragma once

#include "data/dbf/DbfFile.h"
#include "presentation/CompetitionContext.h"
#include "presentation/PresentationData.h"
#include "presentation/ResultText.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace sv {
class TGrid;
} // namespace sv

namespace sv::test {

using TFields = std::vector<std::pair<QString, QString>>;

// base with the values of more, which replace those of the same name.
TFields Merge(TFields base, const TFields& more);

// A starter record held in memory; a field it does not hold raises DataError, as a
// query without that column does.
class TMapRecord final : public TStarterRecord
{
public:
    TMapRecord(std::initializer_list<std::pair<QString, QString>> fields);
    QString FieldText(const QString& name) const override;

private:
    QHash<QString, QString> m_fields;
};

inline const QString Active = QString(QChar(StartStateActive));
inline const QString Out = QString(QChar(StartStateOut));

// A tournament database folder of event 1, competition 01 division A, with the
// tables a test writes into it and the competition context pointing at them.
class TPresentationFixture
{
public:
    TPresentationFixture();

    // Rows of the entries table; PRNUM and ABTEILUNG of the division are added. The
    // table lacks the columns named in without.
    void Entries(const std::vector<TFields>& rows, const QStringList& without = {});
    // Marks a record of the entries table deleted (physical record number from 1).
    void DeleteEntry(int recno);
    // Driving entries ("1VAFA.DBF"); the context is switched to them.
    void DrivingEntries(const std::vector<TFields>& rows);
    // Single marks NOTE1.. (with KOPFNR and RIBEI given per row).
    void SingleMarks(const std::vector<TFields>& rows);
    void TeamResults(const std::vector<TFields>& rows);
    void Teams(const std::vector<TFields>& rows);

    TPresentationData& Data();

    TCompetitionContext Context;

private:
    void Write(const QString& file, const std::vector<DbfField>& fields, const std::vector<TFields>& rows,
               const TFields& common);

    QTemporaryDir m_dir;
    std::unique_ptr<TPresentationData> m_data;
};

// The staged catalogues; until ctest hands every test SVIEWER_STAGE_DIR, the stage
// folder beside the tests' folder.
QString StagedLocaleFolder();

// A number as the display language writes it ("." becomes its decimal separator).
QString Local(QString number);

// The whole table as text: cells joined by " | ", one line per row.
QString Render(const TGrid& grid);

} // namespace sv::test
