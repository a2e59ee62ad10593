#pragma once

#include "data/SelvanDB.h"
#include "presentation/ResultText.h"

#include <QString>
#include <memory>

namespace sv {

class TDbfEngine;

// The data sets the list builders read through: the database folder of the current
// mode with its character set, and the queries and table they open one read at a time.
class TPresentationData
{
public:
    // Queries of the refresh cycle and of the builders may share one engine.
    TPresentationData(const QString& databaseName, TCharacterSet characterSet, bool indexResetAllowed,
                      std::shared_ptr<TDbfEngine> engine = {});
    TPresentationData(const TPresentationData&) = delete;
    TPresentationData& operator=(const TPresentationData&) = delete;

    // The rows of a list.
    TSelvanQuery& ListQuery() { return m_listQuery; }
    // Lookups while a list is being read (single marks, team names, counts).
    TSelvanQuery& DetailQuery() { return m_detailQuery; }
    // Positioned reads (the last-result record).
    TSelvanTable& StarterTable() { return m_starterTable; }

private:
    TSelvanQuery m_listQuery;
    TSelvanQuery m_detailQuery;
    TSelvanTable m_starterTable;
};

// Runs one statement on a query for the lifetime of this object: opened at
// construction (cursor on the first row), closed at destruction.
class TQueryRun
{
public:
    TQueryRun(TSelvanQuery& query, const QString& sql);
    ~TQueryRun();
    TQueryRun(const TQueryRun&) = delete;
    TQueryRun& operator=(const TQueryRun&) = delete;

private:
    TSelvanQuery& m_query;
};

// The current row of a data set as a starter record.
class TDataSetRecord final : public TStarterRecord
{
public:
    explicit TDataSetRecord(const TSelvanDataSet& dataSet) : m_dataSet(dataSet) {}
    QString FieldText(const QString& name) const override;

private:
    const TSelvanDataSet& m_dataSet;
};

// The first field of a one-row COUNT statement.
int CountOf(TSelvanQuery& query, const QString& sql);

} // namespace sv
