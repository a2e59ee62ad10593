/*
 * Implements the cursor that queries and tables share, and both kinds of data set. SetActive runs
 * the subclass's DoOpen, and the cursor and field readers then reach rows only through HasRow,
 * RowCount, Columns and Value. A query makes its rows lazily from a prepared statement. A table
 * holds only the visible record numbers and reads each value's bytes from the file when asked.
 * Table changes go through DbfWriter, and then Reposition reloads the record numbers. The file
 * also has standalone helpers for a single record, field widths, the export folder, the index flag
 * and table names.
 */
#include "SelvanDB.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include "data/DataError.h"
#include "data/DbfEngine.h"
#include "data/DbfVirtualTable.h"
#include "data/dbf/DbfRecordReader.h"
#include "data/dbf/DbfWriter.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Only blanks are removed, unlike QString::trimmed: "AB  " gives "AB", and " AB" stays " AB".
QString rightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

} // namespace

// ---------------------------------------------------------------- TSelvanDataSet

TSelvanDataSet::~TSelvanDataSet() = default;

void TSelvanDataSet::SetActive(bool value)
{
    if (value == m_active)
        return;
    // m_active is set only after DoOpen returns, so a DoOpen that throws leaves the data set
    // closed. First needs m_active already true, because RecNo and the readers check it.
    if (value) {
        DoOpen();
        m_active = true;
        First();
    } else {
        DoClose();
        m_active = false;
        m_row = 0;
        m_eof = m_bof = true;
    }
}

void TSelvanDataSet::First()
{
    m_row = 0;
    // For a query this makes at most the first row, so opening never scans further.
    m_eof = !HasRow(0);
    m_bof = true;
    Scrolled();
}

// Example with 10 rows: from row 3, MoveBy(20) asks for row 23, finds none and lands on 9, so
// moved is 6 and Eof is set. MoveBy(-5) lands on 0, so moved is -3 and Bof is set. The qint64 sum
// keeps m_row plus a large distance from overflowing.
int TSelvanDataSet::MoveBy(int distance)
{
    if (!HasRow(0)) {
        m_eof = m_bof = true;
        return 0;
    }
    // Forward, a query makes rows only up to the target (or to its end, when that is nearer);
    // the rows behind the cursor are made already.
    const qint64 wanted = qint64(m_row) + distance;
    int target = 0;
    if (distance <= 0)
        target = int(std::max<qint64>(wanted, 0));
    else if (wanted <= INT_MAX && HasRow(int(wanted)))
        target = int(wanted);
    else
        target = RowCount() - 1;
    const int moved = target - m_row;
    m_row = target;
    // Eof and Bof are set only when the move fell short in its own direction; MoveBy(0) clears
    // both.
    m_eof = distance > 0 && moved < distance;
    m_bof = distance < 0 && moved > distance;
    if (moved != 0)
        Scrolled();
    return moved;
}

// The row is not checked here: callers pass a row that exists.
void TSelvanDataSet::SetRow(int row)
{
    m_row = row;
    m_eof = m_bof = false;
    Scrolled();
}

int TSelvanDataSet::RecNo() const
{
    return m_active && HasRow(0) ? m_row + 1 : 0;
}

int TSelvanDataSet::FieldCount() const
{
    return int(Columns().size());
}

void TSelvanDataSet::RequireIndex(int index) const
{
    if (!m_active)
        throw DataError(SourceName(), u"the data set is not open"_s);
    if (index < 0 || index >= FieldCount())
        throw DataError(SourceName(), u"no field at position %1"_s.arg(index));
}

QString TSelvanDataSet::FieldName(int index) const
{
    RequireIndex(index);
    return Columns()[index].name;
}

// Closing clears the columns, so on a closed data set every name gives -1 rather than a DataError.
int TSelvanDataSet::FieldIndex(QStringView name) const
{
    const auto& columns = Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (name.compare(columns[i].name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int TSelvanDataSet::RequireField(QStringView name) const
{
    if (!m_active)
        throw DataError(SourceName(), u"the data set is not open"_s);
    const int index = FieldIndex(name);
    if (index < 0)
        throw DataError(SourceName(), u"no field \"%1\""_s.arg(name));
    return index;
}

int TSelvanDataSet::FieldSize(QStringView name) const
{
    return Columns()[RequireField(name)].size;
}

QString TSelvanDataSet::FieldText(QStringView name) const
{
    return FieldTextByIndex(RequireField(name));
}

QString TSelvanDataSet::FieldTextByIndex(int index) const
{
    RequireIndex(index);
    // With no current row (empty result) the value is the empty text, where FieldTextAt throws.
    return HasRow(m_row) ? Value(m_row, index) : QString();
}

QString TSelvanDataSet::FieldTextAt(int row, int index) const
{
    RequireIndex(index);
    if (!HasRow(row))
        throw DataError(SourceName(), u"no row %1"_s.arg(row));
    return Value(row, index);
}

int TSelvanDataSet::FieldInt(QStringView name) const
{
    // Example: "12" is read by toInt; "12.5" fails that, is read as a double and rounds half away
    // from zero to 13. The bound keeps the rounded value inside int.
    const QString text = FieldText(name).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    const double number = text.toDouble(&ok);
    if (ok && std::abs(number) < 2147483647.0)
        return int(std::lround(number));
    throw DataError(SourceName(), u"field \"%1\" holds \"%2\", no integer"_s.arg(name, text));
}

// ---------------------------------------------------------------- TSelvanQuery

TSelvanQuery::TSelvanQuery(std::shared_ptr<TDbfEngine> engine) : m_engine(std::move(engine)) {}

TSelvanQuery::~TSelvanQuery() = default;

void TSelvanQuery::DoOpen()
{
    // Without a shared engine the query makes its own engine here, on first opening.
    if (!m_engine)
        m_engine = std::make_shared<TDbfEngine>();
    TableNames = ExtractTableNames(SQL);
    if (IndexResetAllowed) {
        for (const QString& name : std::as_const(TableNames)) {
            // The flags are reset before Prepare, so the statement reads the files already
            // cleared.
            try {
                ResetIndexFlag(TDbfEngine::ResolveTable(DatabaseName, name));
            } catch (const DataError&) {
                // The statement itself reports what is wrong with the name.
            }
        }
    }
    // Rows of an earlier opening are dropped before Prepare, so a failing Prepare leaves no stale
    // rows.
    m_rows.clear();
    m_statement = m_engine->Prepare(DatabaseName, SQL, CharacterSet);
    m_columns.clear();
    for (qsizetype i = 0; i < m_statement->Columns().size(); ++i)
        m_columns.push_back({m_statement->Columns()[i], m_statement->Sizes()[i]});
}

void TSelvanQuery::DoClose()
{
    m_statement.reset();
    m_columns.clear();
    m_rows.clear();
}

// Calls Next until the asked row exists or the statement ends. Example: with 2 rows made,
// HasRow(4) calls Next up to three times. Dropping the statement at the end releases the files,
// and later calls then only check m_rows.
bool TSelvanQuery::HasRow(int row) const
{
    if (row < 0)
        return false;
    while (m_statement && row >= int(m_rows.size())) {
        QStringList next;
        if (m_statement->Next(next))
            m_rows.push_back(std::move(next));
        else
            m_statement.reset();
    }
    return row < int(m_rows.size());
}

int TSelvanQuery::RowCount() const
{
    // Asking for row INT_MAX makes every remaining row.
    HasRow(INT_MAX);
    return int(m_rows.size());
}

const std::vector<TSelvanDataSet::Column>& TSelvanQuery::Columns() const
{
    return m_columns;
}

QString TSelvanQuery::Value(int row, int column) const
{
    // No bounds check: callers have checked the row with HasRow.
    return m_rows[row][column];
}

QString TSelvanQuery::SourceName() const
{
    return DatabaseName + u": \""_s + SQL + u'"';
}

// ---------------------------------------------------------------- TSelvanTable

TSelvanTable::TSelvanTable(std::shared_ptr<TDbfEngine> engine) : m_engine(std::move(engine)) {}

TSelvanTable::~TSelvanTable() = default;

QString TSelvanTable::Path() const
{
    // ResolveTable reports a name it cannot resolve as a DataError, as the catch in
    // TSelvanQuery::DoOpen shows.
    return TDbfEngine::ResolveTable(DatabaseName, TableName);
}

void TSelvanTable::DoOpen()
{
    const QString path = Path();
    // The flag is cleared before Load reads the header.
    if (IndexResetAllowed)
        ResetIndexFlag(path);
    Load(0);
}

void TSelvanTable::DoClose()
{
    m_columns.clear();
    m_records.clear();
    m_keptRecord = 0;
    m_state = State::Browse;
    m_pending.clear();
}

int TSelvanTable::Load(int keepRecord)
{
    if (!m_engine)
        m_engine = std::make_shared<TDbfEngine>();
    const QString path = Path();
    std::vector<int> records;
    DbfRecordReader reader(path, m_chunk);
    // Records are read in order until the reader gives an empty record at the end of the file.
    // Deleted ones are skipped, so m_records is ascending, and SetRecNo's binary search relies on
    // that.
    for (int recno = 1;; ++recno) {
        const QByteArrayView record = reader.record(recno);
        if (record.isEmpty())
            break;
        if (!DbfFile::IsDeletedRecord(record))
            records.push_back(recno);
    }
    // The engine picks the rows matching the filter by rowid, which the dbf module makes the
    // record number. The sorted rowids are then used to drop every record the filter rejects,
    // keeping the natural order.
    if (Filtered && !Filter.trimmed().isEmpty()) {
        const TQueryResult shown = m_engine->Run(
            DatabaseName, u"SELECT rowid FROM "_s + QuotedSql(TableName) + u" WHERE "_s + Filter,
            CharacterSet);
        std::vector<int> keep;
        for (const QStringList& row : shown.rows)
            keep.push_back(row.value(0).toInt());
        std::sort(keep.begin(), keep.end());
        std::erase_if(records,
                      [&](int recno) { return !std::binary_search(keep.begin(), keep.end(), recno); });
    }
    m_columns.clear();
    for (const DbfField& field : reader.header().fields)
        m_columns.push_back({field.name, field.length});
    // Header and identity come from the same reader as the record numbers, so Record can tell when
    // the file it reads is another one.
    m_header = reader.header();
    m_identity = reader.identity();
    m_records = std::move(records);
    // Forgets the kept record, so the next value is read from the freshly loaded file.
    m_keptRecord = 0;
    // Example: with records {2, 5, 9}, keepRecord 5 gives row 1, 6 gives row 2 (record 9), 10
    // gives row 2 as the last row, and an empty table gives 0.
    const auto at = std::lower_bound(m_records.begin(), m_records.end(), keepRecord);
    return at == m_records.end() ? std::max(0, int(m_records.size()) - 1) : int(at - m_records.begin());
}

// A cache of one record. m_keptRecord 0 means none, since record numbers start at 1. The returned
// view points into m_kept and stays valid only until another record is read.
QByteArrayView TSelvanTable::Record(int recno) const
{
    if (recno != m_keptRecord) {
        TableFile file(Path());
        // Another file put in its place may hold anything at this position.
        if (!file.identity().sameFile(m_identity))
            throw DataError(SourceName(), u"was replaced since it was opened"_s);
        m_kept.resize(m_header.recordLength);
        // A short read means the file now ends before this record.
        if (file.read(m_header.recordOffset(recno), m_kept.data(), m_kept.size()) != m_kept.size())
            throw DataError(SourceName(), u"has no record %1 any more"_s.arg(recno));
        m_keptRecord = recno;
    }
    return m_kept;
}

void TSelvanTable::Reposition(int keepRecord)
{
    const int row = Load(keepRecord);
    // An empty table goes through First, which sets Eof; otherwise SetRow moves the cursor and
    // fires AfterScroll.
    if (m_records.empty())
        First();
    else
        SetRow(row);
}

void TSelvanTable::Refresh()
{
    RequireOpen();
    // RecNo gives the physical number, so after the reload the cursor stays on that record or,
    // when it is gone, on the next one.
    Reposition(RecNo());
}

bool TSelvanTable::Locate(QStringView field, const QString& value)
{
    const int column = RequireField(field);
    const QString wanted = rightTrimmed(value);
    if (m_records.empty())
        return false;
    // One pass over the file in chunks; a pending change counts for the current row.
    DbfRecordReader reader(Path(), m_chunk);
    // The reader opens the file anew, so the same checks as in Record guard the numbers in
    // m_records.
    if (!reader.identity().sameFile(m_identity) || !SameLayout(reader.header().fields, m_header.fields))
        throw DataError(SourceName(), u"was replaced since it was opened"_s);
    for (std::size_t row = 0; row < m_records.size(); ++row) {
        // The row with a pending change is compared through Value, so the new text counts, not the
        // stored one.
        if (m_state != State::Browse && int(row) == m_row) {
            if (Value(m_row, column) != wanted)
                continue;
            SetRow(m_row);
            return true;
        }
        const QByteArrayView record = reader.record(m_records[row]);
        if (record.isEmpty())
            break;
        if (m_header.text(record, column, CharacterSet) == wanted) {
            // The hit's bytes become the kept record, so the field reads that usually follow need
            // no second read.
            m_kept = record.toByteArray();
            m_keptRecord = m_records[row];
            SetRow(int(row));
            return true;
        }
    }
    return false;
}

int TSelvanTable::RecNo() const
{
    // The physical record number, not the row position.
    return m_active && RowCount() > 0 ? m_records[m_row] : 0;
}

bool TSelvanTable::SetRecNo(int recno)
{
    RequireOpen();
    const auto at = std::lower_bound(m_records.begin(), m_records.end(), recno);
    if (at == m_records.end() || *at != recno)
        return false;
    SetRow(int(at - m_records.begin()));
    return true;
}

void TSelvanTable::RequireOpen() const
{
    if (!m_active)
        throw DataError(SourceName(), u"the table is not open"_s);
}

void TSelvanTable::RequireBrowse() const
{
    RequireOpen();
    if (m_state != State::Browse)
        throw DataError(SourceName(), u"a change is pending"_s);
}

void TSelvanTable::Insert()
{
    RequireBrowse();
    // The cursor stays where it is; Value shows the pending or blank fields on the current row.
    m_state = State::Insert;
    m_pending.clear();
}

void TSelvanTable::Edit()
{
    RequireBrowse();
    if (RowCount() == 0)
        throw DataError(SourceName(), u"no record to change"_s);
    m_state = State::Edit;
    m_pending.clear();
}

void TSelvanTable::SetFieldText(QStringView name, const QString& value)
{
    const int column = RequireField(name);
    // In Insert or Edit state the value joins the pending change; a later value for the same field
    // replaces an earlier one.
    if (m_state == State::Browse)
        Edit();
    m_pending[column] = value;
}

void TSelvanTable::Post()
{
    RequireOpen();
    if (m_state == State::Browse)
        return;
    DbfWriter writer(Path(), CharacterSet);
    int recno = 0;
    if (m_state == State::Insert) {
        DbfWriter::Values values;
        // Pending values are passed by field name.
        for (const auto& [column, text] : m_pending)
            values.emplace_back(m_columns[column].name, text);
        recno = writer.append(values);
    } else {
        recno = m_records[m_row];
        for (const auto& [column, text] : m_pending)
            writer.setField(recno, m_columns[column].name, text);
    }
    // The state is cleared only after the writes, so when a write throws the change stays pending
    // for Cancel or another Post. Reposition then puts the cursor on the written record, or on the
    // next one when the filter hides it.
    m_state = State::Browse;
    m_pending.clear();
    Reposition(recno);
}

void TSelvanTable::Cancel()
{
    m_state = State::Browse;
    m_pending.clear();
}

void TSelvanTable::Delete()
{
    RequireBrowse();
    if (RowCount() == 0)
        throw DataError(SourceName(), u"no record to delete"_s);
    const int recno = m_records[m_row];
    DbfWriter(Path(), CharacterSet).markDeleted(recno);
    // The deleted record is no longer loaded, so the cursor lands on the next record or on the
    // last row.
    Reposition(recno);
}

int TSelvanTable::RowCount() const
{
    return int(m_records.size());
}

const std::vector<TSelvanDataSet::Column>& TSelvanTable::Columns() const
{
    return m_columns;
}

QString TSelvanTable::Value(int row, int column) const
{
    // Only the current row shows pending values; an inserted row's other fields are blank.
    if (row == m_row && m_state != State::Browse) {
        const auto pending = m_pending.find(column);
        if (pending != m_pending.end())
            return pending->second;
        if (m_state == State::Insert)
            return {};
    }
    return m_header.text(Record(m_records[row]), column, CharacterSet);
}

void TSelvanTable::Scrolled()
{
    if (AfterScroll)
        AfterScroll();
}

QString TSelvanTable::SourceName() const
{
    return QDir(DatabaseName).filePath(TableName);
}

std::optional<TSelvanRecord> TSelvanRecord::Read(const QString& folder, const QString& tableName,
                                                 TCharacterSet characterSet, int recno)
{
    QByteArray buffer;
    // A chunk of one record: the header comes with the first read anyway.
    DbfRecordReader reader(TDbfEngine::ResolveTable(folder, tableName), buffer, 1);
    const QByteArrayView record = reader.record(recno);
    if (record.isEmpty() || DbfFile::IsDeletedRecord(record))
        return std::nullopt;
    TSelvanRecord result;
    result.m_source = QDir(folder).filePath(tableName);
    result.m_header = reader.header();
    result.m_record = record.toByteArray();
    result.m_characterSet = characterSet;
    result.m_recno = recno;
    return result;
}

QString TSelvanRecord::FieldText(QStringView name) const
{
    // Field names are looked up with DbfFile::findField; m_source names the table in the error.
    const int index = DbfFile::findField(m_header.fields, name);
    if (index < 0)
        throw DataError(m_source, u"no field \"%1\""_s.arg(name));
    return m_header.text(m_record, index, m_characterSet);
}

// ---------------------------------------------------------------- free functions

QString FieldText(const TSelvanDataSet& dataSet, QStringView name)
{
    return dataSet.FieldText(name);
}

QString FieldTextByIndex(const TSelvanDataSet& dataSet, int index)
{
    return dataSet.FieldTextByIndex(index);
}

int FieldsWidth(const TSelvanDataSet& dataSet, const std::function<int(const QString&)>& textWidth,
                const QStringList& names)
{
    int width = 0;
    for (const QString& name : names)
        width += textWidth(QString(dataSet.FieldSize(name), u'A'));
    return width;
}

namespace {

// Where "expfold.sel" lies in folder, empty when it is not there. Finding it lists the
// folder (the name may be written in any letter case), and the refresh asks every
// second. A folder whose modification time is unchanged has no new or removed file,
// so the last answer stands, for ten seconds at most, and only when the folder had
// been unchanged for two seconds before that listing: file times may be as coarse as
// two seconds, and a file made in the same tick leaves the time as it was.
QString ExportSelectionFile(const QString& folder)
{
    struct TLastLook
    {
        QString Folder;
        QDateTime Modified;
        bool Settled = false;
        QDeadlineTimer Expiry;
        QString Path;
    };
    static QMutex mutex;
    static TLastLook last;
    // The time is taken before the listing, so a change made during the listing shows as a
    // different time on the next call.
    const QDateTime modified = QFileInfo(folder).lastModified();
    const QMutexLocker lock(&mutex);
    // The cache holds one folder only: asking for another folder replaces it.
    if (last.Settled && last.Folder == folder && last.Modified == modified && !last.Expiry.hasExpired())
        return last.Path;
    QString path;
    try {
        // A DataError leaves the path empty, which callers take as no export selection.
        path = TDbfEngine::ResolveTable(folder, u"expfold.sel"_s);
    } catch (const DataError&) {
    }
    const bool settled = modified.isValid() && modified.secsTo(QDateTime::currentDateTimeUtc()) >= 2;
    // The answer is kept for 10000 ms.
    last = {folder, modified, settled, QDeadlineTimer(10000), path};
    return path;
}

} // namespace

QString ExportFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QString path = ExportSelectionFile(folder);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB of the first line is read. It is decoded with csANSI, and trimmed() also
    // drops the line break.
    const QByteArray firstLine = file.readLine(64 * 1024);
    return codepage::decode(firstLine, csANSI).trimmed();
}

void ResetIndexFlag(const QString& path)
{
    QFile file(path);
    // ExistingOnly keeps a missing path from being created.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return;
    const QByteArray header = file.read(32);
    constexpr int flagsOffset = 28;
    // A file shorter than a header, or with the flag already clear, is left untouched.
    if (header.size() < 32 || (header[flagsOffset] & 1) == 0)
        return;
    const QFileInfo info(path);
    const QString cdx = info.completeBaseName() + u".cdx"_s;
    // Hidden and system files are listed too, and names are compared without regard to case.
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const QString& entry) { return entry.compare(cdx, Qt::CaseInsensitive) == 0; }))
        return;
    // Only bit 0 is cleared and the other bits are kept: 0x03 becomes 0x02.
    const char cleared = char(header[flagsOffset] & ~1);
    if (file.seek(flagsOffset))
        file.write(&cleared, 1);
}

QStringList ExtractTableNames(const QString& sqlText)
{
    QStringList names;
    // Example: in SELECT * FROM "pr.dbf" WHERE the part "pr.dbf" becomes pr.dbf.
    for (QString part : sqlText.split(u' ')) {
        if (!part.contains(u".DBF"_s, Qt::CaseInsensitive))
            continue;
        part.remove(u'\'');
        part.remove(u'"');
        names << part;
    }
    return names;
}

} // namespace sv
