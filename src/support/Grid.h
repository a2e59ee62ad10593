#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "support/Exception.h"

namespace sv {

// Raised for negative counts and for indexes outside the table.
SV_EXCEPTION_CLASS(EIndexInvalid, Exception);

// A table of strings addressed as (column, row), in which the list builders hand
// finished lists to the views and pages. It never grows by itself.
class TGrid
{
public:
    int ColCount() const { return m_colCount; }
    int RowCount() const { return m_rowCount; }
    // Keep the texts of the cells that stay; new cells are empty.
    void SetColCount(int count);
    void SetRowCount(int count);

    QString GetCell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);
    // The texts of one row, first column to last; the list is overwritten by the
    // next call.
    const QStringList& RowCells(int row);

    // Number of leading rows that hold drawing formats rather than data.
    int FormatRows = 0;

private:
    void checkIndex(int column, int row) const;

    QList<QStringList> m_cells; // [column][row]
    int m_colCount = 0;
    int m_rowCount = 0;
    QStringList m_rowBuffer;
};

} // namespace sv
