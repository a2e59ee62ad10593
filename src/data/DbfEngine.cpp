#include "DbfEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include "data/DataError.h"
#include "data/TableReferences.h"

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

bool sameLayout(const std::vector<DbfField>& a, const std::vector<DbfField>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DbfField& x, const DbfField& y) {
        return x.name == y.name && x.type == y.type && x.length == y.length && x.offset == y.offset &&
               x.decimals == y.decimals;
    });
}

QString errorText(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Gives the files back when the statement is done, however it ends.
struct Release
{
    std::vector<std::shared_ptr<TDbfSource>> sources;
    ~Release()
    {
        for (const auto& source : sources)
            source->snapshot.reset();
    }
};

struct Statement
{
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

constexpr int maxValueBytes = 16 * 1024 * 1024;
// How long after its last change a file must have been read for the read to be reused:
// longer than the time-stamp resolution of its file system (whole seconds, or two on FAT,
// when the stamp has no milliseconds) and than a burst of writes of the tournament system.
qint64 settleMs(const QDateTime& modified)
{
    return modified.time().msec() == 0 ? 2000 : 100;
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
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    // The folder is often a Windows share: the tournament system does not care how a
    // name is written.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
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
    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const auto cached = m_snapshots.find(path);
    if (cached != m_snapshots.end() && cached->second.settled && cached->second.size == size &&
        cached->second.modified == modified)
        return cached->second.snapshot;
    const QDateTime readAt = QDateTime::currentDateTimeUtc();
    auto snapshot = std::make_shared<const TDbfSnapshot>(DbfFile::open(path));
    m_snapshots[path] = {size, modified, modified.isValid() && modified.msecsTo(readAt) >= settleMs(modified),
                         snapshot};
    return snapshot;
}

TDbfEngine::Registered TDbfEngine::Register(const QString& path, TCharacterSet charset,
                                            std::shared_ptr<const TDbfSnapshot> snapshot)
{
    const DbfFile* file = &snapshot->file;
    const QString key = path + u'|' + QString::number(int(charset));
    auto it = m_tables.find(key);
    if (it != m_tables.end()) {
        const auto& source = m_sources.at(it->second.source);
        if (sameLayout(source->fields, file->fields())) {
            source->snapshot = std::move(snapshot);
            return it->second;
        }
        // The tournament system rebuilt the table with other fields.
        Execute(u"DROP TABLE temp."_s + it->second.table);
        m_sources.erase(it->second.source);
        m_tables.erase(it);
    }
    const int id = m_nextSource++;
    auto source = std::make_shared<TDbfSource>();
    source->fields = file->fields();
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

TQueryResult TDbfEngine::Run(const QString& folder, const QString& sql, TCharacterSet charset)
{
    const std::vector<TTableReference> refs = FindTableReferences(sql);
    QString rewritten = sql;
    QString fileForErrors = folder;
    std::vector<std::shared_ptr<const TDbfSnapshot>> snapshots;
    std::vector<std::pair<QString, QString>> internalNames; // table -> name as written
    Release release;
    for (auto ref = refs.rbegin(); ref != refs.rend(); ++ref) {
        const QString path = ResolveTable(folder, ref->name);
        const auto snapshot = Snapshot(path);
        snapshots.push_back(snapshot);
        const Registered table = Register(path, charset, snapshot);
        release.sources.push_back(m_sources.at(table.source));
        rewritten.replace(ref->start, ref->length, table.table);
        internalNames.emplace_back(table.table, ref->name);
        fileForErrors = path;
    }

    const auto fail = [&](QString problem) {
        for (const auto& [table, name] : internalNames)
            problem.replace(QRegularExpression(u"\\b"_s + table + u"\\b"_s), name);
        return DataError(fileForErrors, problem + u" in the statement \""_s + sql + u'"');
    };

    const QByteArray utf8 = rewritten.toUtf8();
    Statement statement;
    const char* tail = nullptr;
    sqlite3_set_authorizer(m_db, authorizeReading, nullptr);
    const int prepared = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &statement.stmt, &tail);
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    if (prepared != SQLITE_OK)
        throw fail(errorText(m_db));
    if (!statement.stmt)
        throw fail(u"no statement"_s);
    if (!QByteArray(tail).trimmed().isEmpty() && QByteArray(tail).trimmed() != ";")
        throw fail(u"only one statement may be given"_s);

    TQueryResult result;
    const int columns = sqlite3_column_count(statement.stmt);
    for (int c = 0; c < columns; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(statement.stmt, c));
        int size = 0;
        for (const auto& snapshot : snapshots) {
            const int field = snapshot->file.fieldIndex(name);
            if (field >= 0) {
                size = snapshot->file.fields()[field].length;
                break;
            }
        }
        result.columns << name;
        result.sizes.push_back(size);
    }
    for (;;) {
        const int rc = sqlite3_step(statement.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw fail(errorText(m_db));
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.stmt, c));
            row << (text ? QString::fromUtf8(text, sqlite3_column_bytes(statement.stmt, c)) : QString());
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

} // namespace sv
