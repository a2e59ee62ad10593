/*
 * Stores cells column by column, each column list as long as RowCount, and rejects negative counts
 * and out-of-range indexes with EIndexInvalid.
 */
#include "support/Grid.h"

using namespace Qt::StringLiterals;

namespace sv {

void TGrid::SetColCount(int count)
{
    if (count < 0)
        throw EIndexInvalid(u"Invalid ColCount"_s);
    if (count == m_colCount)
        return;
    // New columns are sized to the current row count, so every column keeps RowCount cells.
    m_cells.resize(count);
    for (QStringList& column : m_cells)
        column.resize(m_rowCount);
    m_colCount = count;
}

void TGrid::SetRowCount(int count)
{
    if (count < 0)
        throw EIndexInvalid(u"Invalid RowCount"_s);
    if (count == m_rowCount)
        return;
    for (QStringList& column : m_cells)
        column.resize(count);
    m_rowCount = count;
}

void TGrid::checkIndex(int column, int row) const
{
    if (column < 0 || column >= m_colCount || row < 0 || row >= m_rowCount)
        throw EIndexInvalid(u"Invalid Index"_s);
}

QString TGrid::GetCell(int column, int row) const
{
    checkIndex(column, row);
    return m_cells.at(column).at(row);
}

void TGrid::SetCell(int column, int row, const QString& text)
{
    checkIndex(column, row);
    m_cells[column][row] = text;
}

const QStringList& TGrid::RowCells(int row)
{
    if (row < 0 || row >= m_rowCount)
        throw EIndexInvalid(u"Invalid Index"_s);
    // The row is gathered into a member so that a reference can be returned; this is why the next
    // call overwrites it and why the method is not const.
    m_rowBuffer.clear();
    for (const QStringList& column : m_cells)
        m_rowBuffer.append(column.at(row));
    return m_rowBuffer;
}

} // namespace sv
