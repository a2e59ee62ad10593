#pragma once

#include <memory>

#include <QString>

#include "data/codepage/CodePage.h"

namespace sv {

class TSelvanQuery;
class TSelvanTable;

// The data sets the list builders read through: the database folder of the current
// mode with its character set, and the queries and table they open one read at a time.
class TPresentationData
{
public:
    TPresentationData(const QString& databaseName, TCharacterSet characterSet,
                      bool indexResetAllowed);
    ~TPresentationData();
    TPresentationData(const TPresentationData&) = delete;
    TPresentationData& operator=(const TPresentationData&) = delete;

    // The rows of a list.
    TSelvanQuery& ListQuery();
    // Lookups while a list is being read (single marks, team names, counts).
    TSelvanQuery& DetailQuery();
    // Positioned reads (the last-result record).
    TSelvanTable& StarterTable();

private:
    std::unique_ptr<TSelvanQuery> m_listQuery;
    std::unique_ptr<TSelvanQuery> m_detailQuery;
    std::unique_ptr<TSelvanTable> m_starterTable;
};

} // namespace sv
