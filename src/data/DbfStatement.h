#pragma once

#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace sv {

// A prepared statement of the engine whose rows are made one at a time as they are
// asked for: a caller that needs only the first row stops the scan there, and no
// more rows are held than were taken. Its files are open only while a scan runs;
// finishing (or destroying) the statement closes them. Must not outlive its engine.
class TDbfStatement
{
public:
    ~TDbfStatement();
    TDbfStatement(const TDbfStatement&) = delete;
    TDbfStatement& operator=(const TDbfStatement&) = delete;

    const QStringList& Columns() const { return m_columns; }
    // The declared size of the table field each column shows (0 for computed columns).
    const std::vector<int>& Sizes() const { return m_sizes; }

    // The next row (NULL as empty text) into row; false at the end. DataError naming the
    // file and the statement when reading fails.
    bool Next(QStringList& row);

private:
    friend class TDbfEngine;
    TDbfStatement(sqlite3* db, QString sql, QString file,
                  std::vector<std::pair<QString, QString>> internalNames);
    // The error as the user wrote the statement: internal table names back to file names.
    [[noreturn]] void Fail(QString problem) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    QString m_file;
    std::vector<std::pair<QString, QString>> m_internalNames; // table -> name as written
    QStringList m_columns;
    std::vector<int> m_sizes;
};

} // namespace sv
