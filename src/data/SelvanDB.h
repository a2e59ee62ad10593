#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

#include "data/codepage/CodePage.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/TableFile.h"

namespace sv {

class TDbfEngine;
class TDbfStatement;

// What both data sets share: the mode settings, the cursor over the rows and the
// field readers. A data set is opened for one read and closed right after it.
// Reading a field while no row is current (empty result, closed data set) gives the
// empty text; an unknown field name is a DataError.
class TSelvanDataSet
{
public:
    virtual ~TSelvanDataSet();
    TSelvanDataSet(const TSelvanDataSet&) = delete;
    TSelvanDataSet& operator=(const TSelvanDataSet&) = delete;

    TCharacterSet CharacterSet = csASCII;
    // When true, opening first clears a structural-index flag whose .cdx file is missing.
    bool IndexResetAllowed = false;
    // The database folder.
    QString DatabaseName;

    bool Active() const { return m_active; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    // Cursor. Eof is true on an empty data set and after Next or MoveBy ran past the
    // last row (the cursor then stays on the last row); Bof likewise at the start.
    void First();
    void Next() { MoveBy(1); }
    // Returns how many rows the cursor really moved (negative backwards).
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int RecordCount() const { return RowCount(); }
    // Position of the current row among the rows, from 0; -1 when there is none.
    int RowIndex() const { return RowCount() == 0 ? -1 : m_row; }
    // Query: the row number from 1. Table: the physical record number from 1.
    // 0 when there is no current row.
    virtual int RecNo() const;

    int FieldCount() const;
    QString FieldName(int index) const;
    // Index of the field, names compared without regard to case; -1 when absent.
    int FieldIndex(QStringView name) const;
    // Declared size of a field of the table (for a query: of the table column with
    // the result column's name, 0 for computed columns).
    int FieldSize(QStringView name) const;

    // The value as text, decoded with CharacterSet and right-trimmed (a blank value
    // is the empty text).
    QString FieldText(QStringView name) const;
    QString FieldTextByIndex(int index) const;
    // The same reading for any row (from 0) without moving the cursor, for views that
    // show all rows at once.
    QString FieldTextAt(int row, int index) const;
    // The value as an integer, the way the engine reads an "int": blank is 0; text
    // that is no number is a DataError naming the field.
    int FieldInt(QStringView name) const;

protected:
    TSelvanDataSet() = default;

    struct Column
    {
        QString name;
        int size = 0;
    };

    virtual void DoOpen() = 0;
    virtual void DoClose() = 0;
    // All rows; a query makes every row for it.
    virtual int RowCount() const = 0;
    // Whether row (from 0) exists; a query makes rows only up to it.
    virtual bool HasRow(int row) const { return row >= 0 && row < RowCount(); }
    virtual const std::vector<Column>& Columns() const = 0;
    virtual QString Value(int row, int column) const = 0;
    // Called after the cursor moved to another row (or after opening).
    virtual void Scrolled() {}

    // Name used in error messages.
    virtual QString SourceName() const = 0;
    int RequireField(QStringView name) const;
    void RequireIndex(int index) const;
    // Puts the cursor on a row (0-based), clearing Eof and Bof.
    void SetRow(int row);

    bool m_active = false;
    int m_row = 0;
    bool m_eof = true;
    bool m_bof = true;
};

// A local-SQL query over the dBase files of DatabaseName. Open prepares the statement
// and makes its first row; further rows are made as the cursor reaches them, so a
// caller that reads only the first row never scans further nor holds more. The files
// are released when the last row is made or the query is closed. RecordCount makes
// all rows. Statement errors are DataErrors naming the statement and the file.
class TSelvanQuery : public TSelvanDataSet
{
public:
    // Queries of one owner may share one engine; without one the query has its own.
    explicit TSelvanQuery(std::shared_ptr<TDbfEngine> engine = {});
    ~TSelvanQuery() override;

    // The statement, one line.
    QString SQL;
    // The table file names ExtractTableNames found in SQL at the last opening.
    QStringList TableNames;

    // Rows made so far (and held) since the last opening.
    int RowsMade() const { return int(m_rows.size()); }

protected:
    void DoOpen() override;
    void DoClose() override;
    int RowCount() const override;
    bool HasRow(int row) const override;
    const std::vector<Column>& Columns() const override;
    QString Value(int row, int column) const override;
    QString SourceName() const override;

private:
    std::shared_ptr<TDbfEngine> m_engine;
    std::vector<Column> m_columns;
    // Made on demand by the const readers.
    mutable std::unique_ptr<TDbfStatement> m_statement; // null once the last row is made
    mutable std::vector<QStringList> m_rows;
};

// A dBase table of DatabaseName read in place: the live records in natural order,
// positioned directly (no SQL). Opening reads the file in chunks for the record
// numbers; a value is read from the file when asked for (the current record is kept),
// and no file stays open between calls. Changes (the logo table) are written through
// at Post.
class TSelvanTable : public TSelvanDataSet
{
public:
    explicit TSelvanTable(std::shared_ptr<TDbfEngine> engine = {});
    ~TSelvanTable() override;

    // The bare file name inside DatabaseName.
    QString TableName;
    // A condition in the SQL of the queries (e.g. "VNR='1' AND PRNR='01'"), applied
    // while Filtered is true; takes effect at Open or Refresh.
    QString Filter;
    bool Filtered = false;
    // Runs after the cursor moved to another row, after opening and after changes.
    std::function<void()> AfterScroll;

    // Reads the file again, keeping the cursor on the same record where it still shows.
    void Refresh();

    // First row from the start whose field equals value exactly (after right-trimming);
    // the cursor moves there. False and cursor unchanged when there is none.
    bool Locate(QStringView field, const QString& value);

    int RecNo() const override;
    // Puts the cursor on the physical record recno (as a notification's SATZ names it).
    // False, cursor unchanged, when that record is deleted, filtered out or missing.
    bool SetRecNo(int recno);

    // Changes. Insert starts a new record (blank fields), Edit changes the current one;
    // SetFieldText on a browsed record starts Edit. Post writes the record and moves the
    // cursor onto it; Cancel drops the pending values. Delete marks the current record
    // deleted. Not while another change is pending; all need an open table.
    void Insert();
    void Edit();
    // With csASCII the text is stored in the OEM code page.
    void SetFieldText(QStringView name, const QString& value);
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return m_state != State::Browse; }

protected:
    void DoOpen() override;
    void DoClose() override;
    int RowCount() const override;
    const std::vector<Column>& Columns() const override;
    QString Value(int row, int column) const override;
    void Scrolled() override;
    QString SourceName() const override;

private:
    enum class State
    {
        Browse,
        Insert,
        Edit
    };

    QString Path() const;
    // Reads the file (and the filter); returns the row of keepRecord, or of the next
    // record after it.
    int Load(int keepRecord);
    void Reposition(int keepRecord);
    void RequireOpen() const;
    void RequireBrowse() const;

    // The bytes of record recno, read now unless it is the one kept.
    QByteArrayView Record(int recno) const;

    std::shared_ptr<TDbfEngine> m_engine;
    DbfHeader m_header;
    FileIdentity m_identity; // of the file the record numbers were read from
    std::vector<Column> m_columns;
    std::vector<int> m_records; // visible record numbers in natural order
    mutable QByteArray m_chunk; // kept from one scan to the next
    mutable int m_keptRecord = 0;
    mutable QByteArray m_kept; // the bytes of record m_keptRecord
    State m_state = State::Browse;
    std::map<int, QString> m_pending; // field index -> new text
};

// One record of a table found by its physical number, as a notification's SATZ
// names it, read without a scan of the table: the refresh looks at it every second,
// also when nothing changed.
class TSelvanRecord
{
public:
    // Empty when the record is deleted or the file ends before it; a DataError when
    // the file is no table.
    static std::optional<TSelvanRecord> Read(const QString& folder, const QString& tableName,
                                             TCharacterSet characterSet, int recno);

    int RecNo() const { return m_recno; }
    // An unknown field name is a DataError, as with the data sets.
    QString FieldText(QStringView name) const;

private:
    TSelvanRecord() = default;

    QString m_source;
    DbfHeader m_header;
    QByteArray m_record;
    TCharacterSet m_characterSet = csASCII;
    int m_recno = 0;
};

// The same readers as free functions, as the list builders use them.
QString FieldText(const TSelvanDataSet& dataSet, QStringView name);
QString FieldTextByIndex(const TSelvanDataSet& dataSet, int index);

// Sum of the widths of texts of as many "A" as each named field's declared size;
// textWidth measures a text in the caller's font.
int FieldsWidth(const TSelvanDataSet& dataSet, const std::function<int(const QString&)>& textWidth,
                const QStringList& names);

// The first line of Folder/"expfold.sel" (surrounding blanks removed) when that file
// exists, otherwise the empty text.
QString ExportFolder(const QString& folder);

// Clears bit 0 of header byte 28 (structural index) of the .DBF file at path when it
// is set and no .cdx file of the same name exists. Never reports anything.
void ResetIndexFlag(const QString& path);

// The parts of SqlText (split at single blanks) that contain ".DBF" in any letter
// case, with all single and double quotes removed.
QStringList ExtractTableNames(const QString& sqlText);

} // namespace sv
