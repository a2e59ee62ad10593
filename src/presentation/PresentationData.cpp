/*
 * Holds the two queries and the one table the list builders read through, all configured with the
 * same folder, character set and index-reset flag. TQueryRun ties one statement to a scope, and
 * CountOf uses it to read a single number.
 */
#include "presentation/PresentationData.h"

#include "support/Tools.h"

#include <utility>

namespace sv {

namespace {

void configure(TSelvanDataSet& dataSet, const QString& databaseName, TCharacterSet characterSet,
               bool indexResetAllowed)
{
    dataSet.DatabaseName = databaseName;
    dataSet.CharacterSet = characterSet;
    dataSet.IndexResetAllowed = indexResetAllowed;
}

} // namespace

TPresentationData::TPresentationData(const QString& databaseName, TCharacterSet characterSet,
                                     bool indexResetAllowed, std::shared_ptr<TDbfEngine> engine)
    : m_listQuery(engine), m_detailQuery(engine), m_starterTable(std::move(engine))
{
    configure(m_listQuery, databaseName, characterSet, indexResetAllowed);
    configure(m_detailQuery, databaseName, characterSet, indexResetAllowed);
    configure(m_starterTable, databaseName, characterSet, indexResetAllowed);
}

TQueryRun::TQueryRun(TSelvanQuery& query, const QString& sql) : m_query(query)
{
    // Closing first resets a query that an earlier run left open, before its SQL is replaced.
    m_query.Close();
    m_query.SQL = sql;
    m_query.Open();
    m_query.First();
}

TQueryRun::~TQueryRun()
{
    m_query.Close();
}

QString TDataSetRecord::FieldText(const QString& name) const
{
    return sv::FieldText(m_dataSet, name);
}

int CountOf(TSelvanQuery& query, const QString& sql)
{
    const TQueryRun run(query, sql);
    // An empty result counts as 0.
    return query.Eof() ? 0 : ReadInteger(FieldTextByIndex(query, 0));
}

} // namespace sv
