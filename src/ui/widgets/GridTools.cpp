#include "GridTools.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include "core/DesignFont.h"
#include "support/ColumnFit.h"
#include "support/Grid.h"
#include "ui/widgets/SvGrid.h"

using namespace Qt::StringLiterals;

namespace sv {

QFont AddFontStyleMinSize(QFont font, bool bold, int minPoints)
{
    if (bold)
        font.setBold(true);
    if (font.pointSize() < minPoints)
        font.setPointSize(minPoints);
    return font;
}

QStringList CellLines(const QString& text)
{
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    return text.split(lineBreak);
}

void ClearGridRows(TSvGrid& grid)
{
    grid.ClearRows();
}

void FitRowHeights(TSvGrid& grid, int margin)
{
    const int lineHeight = FontPixelHeight(grid.font());
    for (int row = 0; row < grid.RowCount(); ++row) {
        int height = grid.DefaultRowHeight();
        for (int col = 0; col < grid.ColCount(); ++col) {
            const int lines = int(CellLines(grid.Cell(col, row)).size());
            height = qMax(height, lines * lineHeight + TSvGrid::GridLineWidth + 2 * margin);
        }
        grid.SetRowHeight(row, height);
    }
}

void SetRowHeightForFont(TSvGrid& grid, int extra)
{
    grid.SetDefaultRowHeight(FontPixelHeight(grid.font()) + TSvGrid::GridLineWidth + extra);
}

int RowsHeight(const TSvGrid& grid)
{
    int sum = 0;
    for (int row = 0; row < grid.RowCount(); ++row)
        sum += grid.RowHeight(row) + TSvGrid::GridLineWidth;
    return sum;
}

void FitColumnWidths(TSvGrid& grid, bool skipFixedRows, int margin, const QList<int>& shrinkColumns,
                     const QList<int>& hideColumns, int spreadStart)
{
    TColumnFitGrid measured;
    measured.DefaultColWidth = grid.DefaultColWidth();
    measured.GridLineWidth = TSvGrid::GridLineWidth;
    measured.ClientWidth = grid.ClientWidth();
    measured.FixedRows = grid.FixedRows();
    const QFontMetrics metrics(grid.font());
    for (int row = 0; row < grid.RowCount(); ++row)
        measured.TextRows.append(grid.IsTextRow(row));
    for (int col = 0; col < grid.ColCount(); ++col) {
        QList<int> widths;
        for (int row = 0; row < grid.RowCount(); ++row) {
            int width = 0;
            for (const QString& line : CellLines(grid.Cell(col, row)))
                width = qMax(width, metrics.horizontalAdvance(line));
            widths.append(width);
        }
        measured.TextWidths.append(widths);
    }
    const QList<int> widths =
        sv::FitColumnWidths(measured, skipFixedRows, margin, shrinkColumns, hideColumns, spreadStart);
    for (int col = 0; col < widths.size() && col < grid.ColCount(); ++col)
        grid.SetColWidth(col, widths[col]);
}

void CopyTableToGrid(const TGrid& table, TSvGrid& grid)
{
    grid.ClearRows();
    grid.SetFixedRows(1);
    grid.SetColCount(qMax(1, table.ColCount()));
    const int rows = qMax(2, table.RowCount() - table.FormatRows);
    grid.SetRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const int source = row + table.FormatRows;
        for (int col = 0; col < table.ColCount(); ++col)
            grid.SetCell(col, row, source < table.RowCount() ? table.GetCell(col, source) : QString());
    }
    FitRowHeights(grid, 2);
    if (table.FormatRows > 0) {
        for (int col = 0; col < table.ColCount(); ++col) {
            bool ok = false;
            const int mode = table.GetCell(col, 0).trimmed().toInt(&ok);
            grid.SetDrawMode(col, ok ? mode : 0);
        }
    }
    grid.ClearSelection();
}

void EmptyGrid(TSvGrid& grid)
{
    grid.ClearRows();
    grid.SetRowCount(2);
    FitRowHeights(grid, 2);
}

} // namespace sv
