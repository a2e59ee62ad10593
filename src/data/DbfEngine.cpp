#include "DbfEngine.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sqlite3.h>

#include "data/DataError.h"
#include "data/TableReferences.h"
#include "data/dbf/DbfRecordReader.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Statements of the display only read; nothing a statement says may attach files,
// change settings or write.
int authorizeReading(void*, int action, const char*, const char*, const char*, const char*)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

QString errorText(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

constexpr int maxValueBytes = 16 * 1024 * 1024;
// How long after its last change a file must have been read for the read to be reused:
// longer than the time-stamp resolution of its file system (whole seconds, or two on FAT,
// when the stamp has no fraction) and than a burst of writes of the tournament system.
std::int64_t settleNs(std::int64_t modifiedNs)
{
    constexpr std::int64_t second = 1000000000;
    return modifiedNs % second == 0 ? 2 * second : second / 10;
}

} // namespace

bool InitialiseEngine()
{
    return sqlite3_initialize() == SQLITE_OK;
}

TDbfEngine::TDbfEngine()
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        const QString message = m_db ? errorText(m_db) : u"out of memory"_s;
        sqlite3_close(m_db);
        throw DataError({}, u"SQLite cannot open a connection: "_s + message);
    }
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    try {
        // Sorting stays in memory: the display writes no scratch files.
        Execute(u"PRAGMA temp_store=MEMORY"_s);
        RegisterDbfModule(m_db, &m_sources);
    } catch (...) {
        sqlite3_close(m_db);
        throw;
    }
}

TDbfEngine::~TDbfEngine()
{
    sqlite3_close(m_db);
}

QString TDbfEngine::ResolveTable(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        throw DataError(folder, u"the statement names no table"_s);
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':') || name.contains(u".."_s))
        throw DataError(name, u"a table name must not hold a path"_s);
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        throw DataError(folder, u"database folder not found"_s);
    const QString fileName = QFileInfo(name).suffix().isEmpty() ? name + u".dbf"_s : name;
    // Only regular files are tables: opening a FIFO or a device named like one would
    // wait for a writer or read without end.
    QString notRegular;
    const auto isTable = [&](const QString& path) {
        if (RegularFileIdentity(path))
            return true;
        if (notRegular.isEmpty() && QFileInfo::exists(path))
            notRegular = path;
        return false;
    };
    if (isTable(dir.filePath(fileName)))
        return dir.filePath(fileName);
    // The folder is often a Windows share: the tournament system does not care how a
    // name is written. Names only and unsorted, since this runs at every refresh for
    // "expfold.sel", which is usually not there.
    QStringList matches;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
         it.hasNext();) {
        it.next();
        if (const QString entry = it.fileName(); entry.compare(fileName, Qt::CaseInsensitive) == 0)
            matches.append(entry);
    }
    matches.sort();
    for (const QString& entry : std::as_const(matches)) {
        if (isTable(dir.filePath(entry)))
            return dir.filePath(entry);
    }
    if (!notRegular.isEmpty())
        throw DataError(notRegular, u"is no regular file"_s);
    throw DataError(dir.filePath(fileName), u"table not found"_s);
}

void TDbfEngine::Execute(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw DataError({}, text);
    }
}

std::shared_ptr<const TDbfSnapshot> TDbfEngine::Snapshot(const QString& path)
{
    const auto identity = RegularFileIdentity(path);
    if (!identity)
        throw DataError(path, u"is no regular file"_s);
    const auto cached = m_snapshots.find(path);
    if (cached != m_snapshots.end() && cached->second.settled &&
        cached->second.snapshot->identity == *identity)
        return cached->second.snapshot;
    const std::int64_t readAtNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
    const DbfRecordReader reader(path, m_headerBuffer, 0);
    auto snapshot =
        std::make_shared<const TDbfSnapshot>(TDbfSnapshot{path, reader.header(), reader.identity()});
    const std::int64_t modifiedNs = reader.identity().modifiedNs;
    m_snapshots[path] = {readAtNs - modifiedNs >= settleNs(modifiedNs), snapshot};
    return snapshot;
}

TDbfEngine::Registered TDbfEngine::Register(const QString& path, TCharacterSet charset,
                                            std::shared_ptr<const TDbfSnapshot> snapshot)
{
    const std::vector<DbfField>& fields = snapshot->header.fields;
    const QString key = path + u'|' + QString::number(int(charset));
    auto it = m_tables.find(key);
    if (it != m_tables.end()) {
        const auto& source = m_sources.at(it->second.source);
        if (SameLayout(source->fields, fields)) {
            source->snapshot = std::move(snapshot);
            return it->second;
        }
        // The tournament system rebuilt the table with other fields. A statement still
        // reading the old table keeps it (and its source) until it ends.
        sqlite3_exec(m_db, (u"DROP TABLE temp."_s + it->second.table).toUtf8().constData(), nullptr, nullptr,
                     nullptr);
        m_sources.erase(it->second.source);
        m_tables.erase(it);
    }
    const int id = m_nextSource++;
    auto source = std::make_shared<TDbfSource>();
    source->fields = fields;
    source->charset = charset;
    source->snapshot = std::move(snapshot);
    m_sources[id] = source;
    const QString table = u"dbf_%1"_s.arg(id);
    try {
        Execute(u"CREATE VIRTUAL TABLE temp.%1 USING dbf(%2)"_s.arg(table).arg(id));
    } catch (const DataError& e) {
        m_sources.erase(id);
        throw DataError(path, u"cannot be read as a table: "_s + e.problem());
    }
    m_tables[key] = {table, id};
    return {table, id};
}

std::unique_ptr<TDbfStatement> TDbfEngine::Prepare(const QString& folder, const QString& sql,
                                                   TCharacterSet charset)
{
    // SQLite reads a statement only up to a NUL: a value holding one (read from a damaged
    // table) would cut the statement somewhere inside a literal.
    if (sql.contains(QChar(0))) {
        QString shown = sql;
        throw DataError(folder, u"a value holds a NUL character in the statement \""_s +
                                    shown.replace(QChar(0), u"\\0"_s) + u'"');
    }
    const std::vector<TTableReference> refs = FindTableReferences(sql);
    QString rewritten = sql;
    QString fileForErrors = folder;
    std::vector<std::shared_ptr<const TDbfSnapshot>> snapshots;
    std::vector<std::pair<QString, QString>> internalNames;
    for (auto ref = refs.rbegin(); ref != refs.rend(); ++ref) {
        const QString path = ResolveTable(folder, ref->name);
        const auto snapshot = Snapshot(path);
        snapshots.push_back(snapshot);
        const Registered table = Register(path, charset, snapshot);
        rewritten.replace(ref->start, ref->length, table.table);
        internalNames.emplace_back(table.table, ref->name);
        fileForErrors = path;
    }
    std::unique_ptr<TDbfStatement> statement(
        new TDbfStatement(m_db, sql, fileForErrors, std::move(internalNames)));

    const QByteArray utf8 = rewritten.toUtf8();
    const char* tail = nullptr;
    sqlite3_set_authorizer(m_db, authorizeReading, nullptr);
    const int prepared =
        sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement->m_stmt, &tail);
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    if (prepared != SQLITE_OK)
        statement->Fail(errorText(m_db));
    if (!statement->m_stmt)
        statement->Fail(u"no statement"_s);
    if (!QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";")
        statement->Fail(u"only one statement may be given"_s);

    const int columns = sqlite3_column_count(statement->m_stmt);
    for (int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement->m_stmt, c));
        int size = 0;
        for (const auto& snapshot : snapshots) {
            const int field = DbfFile::findField(snapshot->header.fields, name);
            if (field >= 0) {
                size = snapshot->header.fields[field].length;
                break;
            }
        }
        statement->m_columns << name;
        statement->m_sizes.push_back(size);
    }
    return statement;
}

TQueryResult TDbfEngine::Run(const QString& folder, const QString& sql, TCharacterSet charset)
{
    const auto statement = Prepare(folder, sql, charset);
    TQueryResult result{statement->Columns(), statement->Sizes(), {}};
    for (QStringList row; statement->Next(row);)
        result.rows.push_back(row);
    return result;
}

} // namespace sv
