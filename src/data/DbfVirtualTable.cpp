/*
 * Implements the SQLite virtual-table module "dbf", which shows a dBase file as a table of text
 * columns. Each table is bound to a TDbfSource (fields, character set, current snapshot) found by
 * number in the map passed at registration, and its cursors share that source's spare buffers.
 * bestIndex pushes equality tests on character fields into idxStr as column numbers. filter turns
 * them into raw byte comparisons and opens a record reader. seek walks the live matching records,
 * and column decodes one field to UTF-8.
 */
#include "DbfVirtualTable.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QSet>
#include <QString>

#include <sqlite3.h>

#include "data/DataError.h"
#include "data/dbf/DbfRecordReader.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

struct Constraint
{
    int offset = 0; // of the field in the record
    int length = 0;
    QByteArray bytes; // the literal in the table's code page, trailing blanks removed
};

struct VTab : sqlite3_vtab
{
    // Held shared, so the source stays alive while a table that uses it is still connected.
    std::shared_ptr<TDbfSource> source;
};

struct Cursor : sqlite3_vtab_cursor
{
    std::shared_ptr<TDbfSource> source;
    std::vector<Constraint> constraints;
    // The buffer the reader fills, taken from the source's spare buffers and given back on close
    // so that later cursors reuse it.
    QByteArray chunk;
    // Open from the first filter until the scan ends: no file stays open longer.
    std::optional<DbfRecordReader> reader;
    // Record number counted from 1, also returned as the rowid.
    int recno = 0;
    QByteArrayView record; // of recno, in chunk; empty at the end
    // Scratch space for one decoded column; column copies out of it, so it can be reused for the
    // next value.
    QByteArray value;
};

// The stored value without the padding that the decoded value loses too.
QByteArrayView trimmedRaw(QByteArrayView bytes)
{
    qsizetype n = bytes.size();
    // Trailing NULs go as well as blanks; e.g. "AB  \0" gives "AB", which equals a literal trimmed
    // only of blanks.
    while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0'))
        --n;
    return bytes.first(n);
}

QByteArray trimmedBlanks(QByteArray bytes)
{
    qsizetype n = bytes.size();
    while (n > 0 && bytes[n - 1] == ' ')
        --n;
    bytes.truncate(n);
    return bytes;
}

QString quotedIdentifier(const QString& name)
{
    QString escaped = name;
    // SQL identifier quoting doubles each quote, e.g. a"b becomes "a""b".
    escaped.replace(u'"', u"\"\""_s);
    return u'"' + escaped + u'"';
}

// A column name for every field: blank and repeated names (broken files) get one
// made from the position, so the declaration never fails over them.
QString declaration(const std::vector<DbfField>& fields)
{
    QStringList columns;
    QSet<QString> seen;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        QString name = fields[i].name;
        // Compared in upper case because SQLite identifiers ignore case; e.g. fields NAME, name
        // and a blank one give NAME, FIELD2 and FIELD3.
        if (name.isEmpty() || seen.contains(name.toUpper()))
            name = u"FIELD%1"_s.arg(i + 1);
        seen.insert(name.toUpper());
        // With RTRIM collation trailing spaces do not count, so padded values equal their
        // literals; bestIndex pushes down only tests made under this collation.
        columns << quotedIdentifier(name) + u" TEXT COLLATE RTRIM"_s;
    }
    return u"CREATE TABLE x("_s + columns.join(u',') + u')';
}

int connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** error)
{
    auto* sources = static_cast<TDbfSources*>(aux);
    // argv[3] is the first argument of the USING clause, after the module, database and table
    // names: the source number.
    const auto it = argc > 3 ? sources->find(std::atoi(argv[3])) : sources->end();
    if (it == sources->end()) {
        *error = sqlite3_mprintf("unknown dBase source");
        return SQLITE_ERROR;
    }
    if (it->second->fields.empty()) {
        *error = sqlite3_mprintf("table without fields");
        return SQLITE_ERROR;
    }
    const int rc = sqlite3_declare_vtab(db, declaration(it->second->fields).toUtf8().constData());
    if (rc != SQLITE_OK)
        return rc;
    auto* vtab = new VTab;
    // new VTab leaves the C base part uninitialised; only that base is cleared, so the shared_ptr
    // member is untouched.
    std::memset(static_cast<sqlite3_vtab*>(vtab), 0, sizeof(sqlite3_vtab));
    vtab->source = it->second;
    *out = vtab;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* vtab)
{
    delete static_cast<VTab*>(vtab);
    return SQLITE_OK;
}

// The literal as stored bytes, when the code page holds it exactly; a literal it
// cannot hold is left for SQLite to compare.
bool storedForm(sqlite3_value* value, TCharacterSet charset, QByteArray* bytes)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                           sqlite3_value_bytes(value));
    const QByteArray encoded = codepage::encode(text, charset);
    // A round trip that changes the text means the code page lacks a character, so a byte
    // comparison could match wrongly.
    if (codepage::decode(encoded, charset) != text)
        return false;
    *bytes = trimmedBlanks(encoded);
    return true;
}

int bestIndex(sqlite3_vtab* base, sqlite3_index_info* info)
{
    const TDbfSource& source = *static_cast<VTab*>(base)->source;
    QByteArray pushed;
    int argv = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ || c.iColumn < 0 ||
            c.iColumn >= int(source.fields.size()) || source.fields[c.iColumn].type != 'C')
            continue;
        const char* collation = sqlite3_vtab_collation(info, i);
        sqlite3_value* value = nullptr;
        QByteArray unused;
        // Pushed only under RTRIM, whose trailing-blank equality the trimmed byte comparison
        // reproduces, and only when SQLite can give the right-hand value while planning and that
        // value has an exact stored form.
        if (!collation || sqlite3_stricmp(collation, "RTRIM") != 0 ||
            sqlite3_vtab_rhs_value(info, i, &value) != SQLITE_OK ||
            !storedForm(value, source.charset, &unused))
            continue;
        // argvIndex fixes the value's place in filter's argv; omit stops SQLite from testing the
        // value again, so matches must decide alone.
        info->aConstraintUsage[i].argvIndex = ++argv;
        info->aConstraintUsage[i].omit = 1;
        if (!pushed.isEmpty())
            pushed += ',';
        // E.g. tests on columns 2 and 5 give idxStr "2,5", with argv[0] for column 2.
        pushed += QByteArray::number(c.iColumn);
    }
    if (argv > 0) {
        info->idxStr = sqlite3_mprintf("%s", pushed.constData());
        info->needToFreeIdxStr = 1;
    }
    // Each pushed test lowers the cost: none gives 1000000, one about 90909, two about 47619, so
    // plans that push equalities are chosen.
    info->estimatedCost = 1000000.0 / (1 + 10 * argv);
    info->estimatedRows = 1000000 / (1 + 10 * argv);
    return SQLITE_OK;
}

int open(sqlite3_vtab* base, sqlite3_vtab_cursor** out)
{
    auto* cursor = new Cursor;
    std::memset(static_cast<sqlite3_vtab_cursor*>(cursor), 0, sizeof(sqlite3_vtab_cursor));
    cursor->source = static_cast<VTab*>(base)->source;
    auto& spare = cursor->source->spareBuffers;
    if (!spare.empty()) {
        cursor->chunk = std::move(spare.back());
        spare.pop_back();
    }
    *out = cursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* base)
{
    auto* cursor = static_cast<Cursor*>(base);
    // The file closes before the chunk goes back to the spare buffers for the next cursor on this
    // table.
    cursor->reader.reset();
    cursor->source->spareBuffers.push_back(std::move(cursor->chunk));
    delete cursor;
    return SQLITE_OK;
}

// No exception may cross SQLite's C frames: a failure becomes the statement's error.
template <typename Step> int guarded(sqlite3_vtab_cursor* cursor, Step step)
{
    try {
        step();
        return SQLITE_OK;
    } catch (const std::exception& e) {
        // Any earlier message is freed first so that it is not lost when it is replaced.
        sqlite3_free(cursor->pVtab->zErrMsg);
        cursor->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}

bool matches(const Cursor& cursor)
{
    for (const Constraint& c : cursor.constraints) {
        // E.g. a stored "ABC   " matches the literal "ABC".
        if (trimmedRaw(cursor.record.sliced(c.offset, c.length)) != c.bytes)
            return false;
    }
    return true;
}

// To the next live record that meets the pushed constraints, from record start; at
// the end the file is closed.
void seek(Cursor& cursor, int start)
{
    // The bound is inclusive because records are numbered from 1.
    for (cursor.recno = start; cursor.recno <= cursor.reader->header().recordCount; ++cursor.recno) {
        cursor.record = cursor.reader->record(cursor.recno);
        if (cursor.record.isEmpty())
            break; // cut since the scan began
        // Deleted records are skipped.
        if (!DbfFile::IsDeletedRecord(cursor.record) && matches(cursor))
            return;
    }
    cursor.record = {};
    // An empty record makes eof true, and the file is closed at once.
    cursor.reader.reset();
}

// Called again for every value of an IN list: the scan starts over each time.
int filter(sqlite3_vtab_cursor* base, int, const char* idxStr, int argc, sqlite3_value** argv)
{
    auto& cursor = *static_cast<Cursor*>(base);
    const TDbfSource& source = *static_cast<VTab*>(base->pVtab)->source;
    return guarded(base, [&] {
        cursor.constraints.clear();
        if (idxStr) {
            const QList<QByteArray> fields = QByteArray(idxStr).split(',');
            for (int i = 0; i < argc && i < fields.size(); ++i) {
                // at() throws on a column number outside the fields, and guarded turns that into
                // the statement's error.
                const DbfField& field = source.fields.at(fields[i].toUInt());
                Constraint c{field.offset, field.length, {}};
                // Checked again with the value actually passed: since SQLite no longer tests it, a
                // value without an exact stored form must fail rather than compare wrongly.
                if (!storedForm(argv[i], source.charset, &c.bytes))
                    throw std::runtime_error("constraint value changed its type");
                cursor.constraints.push_back(std::move(c));
            }
        }
        // Without a snapshot nothing is read; a new cursor's record is empty, so the scan ends at
        // once.
        if (!source.snapshot)
            return;
        // Between the filter calls of an IN list the reader stays open; it is opened again only
        // after a finished scan has closed it.
        if (!cursor.reader) {
            cursor.reader.emplace(source.snapshot->path, cursor.chunk);
            // Catches a file rebuilt between taking the snapshot and opening it here.
            if (!SameLayout(cursor.reader->header().fields, source.fields))
                throw DataError(source.snapshot->path, u"was rebuilt with other fields while being read"_s);
        }
        seek(cursor, 1);
    });
}

int next(sqlite3_vtab_cursor* base)
{
    auto& cursor = *static_cast<Cursor*>(base);
    return guarded(base, [&] { seek(cursor, cursor.recno + 1); });
}

int eof(sqlite3_vtab_cursor* base)
{
    return static_cast<Cursor*>(base)->record.isEmpty();
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index)
{
    auto& cursor = *static_cast<Cursor*>(base);
    return guarded(base, [&] {
        const QByteArrayView value =
            cursor.reader->header().utf8(cursor.record, index, cursor.source->charset, cursor.value);
        // A blank value is the empty text, never NULL: PLATZ='' must find the unplaced.
        sqlite3_result_text(context, value.isEmpty() ? "" : value.data(), int(value.size()),
                            SQLITE_TRANSIENT);
    });
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* out)
{
    *out = static_cast<Cursor*>(base)->recno;
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m{};
    m.iVersion = 1;
    // Creating and reconnecting take the same path, and dropping only frees memory, since the
    // table keeps no data of its own.
    m.xCreate = connect;
    m.xConnect = connect;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xDestroy = disconnect;
    m.xOpen = open;
    m.xClose = close;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

const sqlite3_module dbfModule = makeModule();

} // namespace

bool SameLayout(const std::vector<DbfField>& a, const std::vector<DbfField>& b)
{
    // The four-iterator form also makes lists of different lengths unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DbfField& x, const DbfField& y) {
        return x.name == y.name && x.type == y.type && x.length == y.length && x.offset == y.offset &&
               x.decimals == y.decimals;
    });
}

void RegisterDbfModule(sqlite3* db, TDbfSources* sources)
{
    // sources is the module's client data, which connect reads; the map must outlive the
    // connection.
    if (sqlite3_create_module(db, "dbf", &dbfModule, sources) != SQLITE_OK)
        throw DataError({}, u"SQLite refused the dBase module: "_s + QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace sv
