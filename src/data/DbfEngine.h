#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "data/DbfStatement.h"
#include "data/DbfVirtualTable.h"
#include "data/codepage/CodePage.h"

struct sqlite3;

namespace sv {

// The query engine started once for the program; false when it cannot run (the
// program then ends with "BDE not Installed").
bool InitialiseEngine();

// What a statement returned: column names, the declared size of the table field
// each column shows (0 for computed columns), and the rows as text (NULL as empty).
struct TQueryResult
{
    QStringList columns;
    std::vector<int> sizes;
    std::vector<QStringList> rows;
};

// The local SQL of the display over the dBase files of a folder: one in-memory SQLite
// connection, a virtual table for each file a statement names. The file names in FROM
// (bare like PR.DBF, or quoted like '123VAPR.DBF') are replaced by their virtual tables;
// the rest of the statement runs as written. A scan reads its file in chunks as the rows
// are asked for, and no file stays open after a statement. Only reading statements are run.
class TDbfEngine
{
public:
    TDbfEngine();
    ~TDbfEngine();
    TDbfEngine(const TDbfEngine&) = delete;
    TDbfEngine& operator=(const TDbfEngine&) = delete;

    // Prepares one statement whose rows are made as they are taken. DataError names the
    // file (or the folder) and the statement when a table is missing or unreadable, a
    // value holds a NUL character or SQLite refuses the statement.
    std::unique_ptr<TDbfStatement> Prepare(const QString& folder, const QString& sql, TCharacterSet charset);
    // Runs one statement to the end; errors as Prepare.
    TQueryResult Run(const QString& folder, const QString& sql, TCharacterSet charset);

    // The header of the regular file at path as it is now: read once, and read again only
    // when the file changed since (size, modification time, or another file in its place).
    // A read made right after a change (within the time-stamp resolution, or 100 ms) is
    // not reused, so a second change in the same tick is not missed. The records are
    // never kept: each scan reads them again. DataError when it is no usable table.
    std::shared_ptr<const TDbfSnapshot> Snapshot(const QString& path);

    // Path of the table file named name inside folder, the name matched without regard
    // to case (a name without extension gets ".dbf"); only a regular file (or a link to
    // one) is a table. A name holding a path separator, a drive or ".." is refused;
    // every failure is a DataError.
    static QString ResolveTable(const QString& folder, const QString& name);

private:
    struct Registered
    {
        QString table;
        int source = 0;
    };

    struct Cached
    {
        bool settled = false; // modified well before it was read: may be reused
        std::shared_ptr<const TDbfSnapshot> snapshot;
    };

    Registered Register(const QString& path, TCharacterSet charset,
                        std::shared_ptr<const TDbfSnapshot> snapshot);
    void Execute(const QString& sql);

    sqlite3* m_db = nullptr;
    TDbfSources m_sources;
    std::map<QString, Registered> m_tables; // by path and character set
    std::map<QString, Cached> m_snapshots;  // by path
    int m_nextSource = 0;
    QByteArray m_headerBuffer; // kept from one header read to the next
};

} // namespace sv
