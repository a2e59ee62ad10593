/*
 * Wraps one SQLite prepared statement that the engine fills in. Next steps through it row by row,
 * returns each column as text, and finalizes it as soon as the scan ends. Fail turns an SQLite
 * error into a DataError that names the file and the statement as the user wrote it.
 */
#include "DbfStatement.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include "data/DataError.h"

using namespace Qt::StringLiterals;

namespace sv {

TDbfStatement::TDbfStatement(sqlite3* db, QString sql, QString file,
                             std::vector<std::pair<QString, QString>> internalNames)
    : m_db(db), m_sql(std::move(sql)), m_file(std::move(file)), m_internalNames(std::move(internalNames))
{
}

TDbfStatement::~TDbfStatement()
{
    sqlite3_finalize(m_stmt);
}

void TDbfStatement::Fail(QString problem) const
{
    for (const auto& [table, name] : m_internalNames)
        problem.replace(QRegularExpression(u"\\b"_s + table + u"\\b"_s), name);
    throw DataError(m_file, problem + u" in the statement \""_s + m_sql + u'"');
}

bool TDbfStatement::Next(QStringList& row)
{
    // After the end the statement is null, so any further call returns false.
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW) {
        // The message is read first because finalizing can change the connection's error text.
        const QString problem = QString::fromUtf8(sqlite3_errmsg(m_db));
        // Finished: the scans end and their files close now, not with the statement.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        if (rc != SQLITE_DONE)
            Fail(problem);
        return false;
    }
    row.clear();
    const int columns = int(m_columns.size());
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
        row << (text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, c)) : QString());
    }
    return true;
}

} // namespace sv
