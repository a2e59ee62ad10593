/*
 * Measures each column as its widest counted cell plus grid line and two margins, never below the
 * default width, then either shares leftover client width among the columns from spreadStart on,
 * or, when the sum is too wide, zeroes the hidden columns and cuts the shrink columns evenly; a
 * last pass clamps every width to 0.
 */
#include "support/ColumnFit.h"

#include <algorithm>

namespace sv {

QList<int> FitColumnWidths(const TColumnFitGrid& grid, bool skipFixedRows, int margin,
                           const QList<int>& shrinkColumns, const QList<int>& hideColumns, int spreadStart)
{
    const int colCount = static_cast<int>(grid.TextWidths.size());
    const int lineWidth = grid.GridLineWidth;
    QList<int> widths(colCount, grid.DefaultColWidth);
    if (colCount == 0)
        return widths;

    // Measuring; 64 bits because the sums below multiply widths.
    qint64 total = 0;
    qint64 spreadSum = 0;
    for (int col = 0; col < colCount; ++col) {
        const QList<int>& cells = grid.TextWidths.at(col);
        int width = grid.DefaultColWidth;
        // Rows flagged in TextRows are skipped; rows past the end of TextRows are measured.
        for (int row = skipFixedRows ? grid.FixedRows : 0; row < cells.size(); ++row) {
            if (row < grid.TextRows.size() && grid.TextRows.at(row))
                continue;
            width = std::max(width, cells.at(row) + lineWidth + 2 * margin);
        }
        widths[col] = width;
        total += width + lineWidth;
        if (spreadStart >= 0 && col >= spreadStart)
            spreadSum += width + lineWidth;
    }

    const int last = colCount - 1;
    if (spreadStart >= 0 && total < grid.ClientWidth) {
        const qint64 k = colCount - spreadStart;
        const qint64 spare = grid.ClientWidth - total - qint64(lineWidth) * (last - spreadStart);
        if (k > 0) {
            // When there is too little to share (spare below k) or nothing to weigh by, the last
            // column takes all of spare.
            if (spare / k <= 0 || spreadSum <= 0) {
                widths[last] += static_cast<int>(spare);
            } else {
                qint64 given = 0;
                for (int col = spreadStart; col <= last; ++col) {
                    const qint64 add = spare * widths.at(col) / spreadSum;
                    widths[col] += static_cast<int>(add);
                    given += add;
                }
                widths[last] += static_cast<int>(spare - given);
            }
        }
    } else if (total > grid.ClientWidth) {
        for (const int col : hideColumns) {
            if (col < 0 || col >= colCount)
                continue;
            // A column listed twice subtracts 0 the second time, because its width is already 0.
            total -= widths.at(col);
            widths[col] = 0;
        }
        if (!shrinkColumns.isEmpty()) {
            const qint64 d = (total - grid.ClientWidth) / shrinkColumns.size() + lineWidth;
            // If hiding leaves the grid narrower than the client by at least lineWidth per shrink
            // column, d is at most 0 and nothing shrinks.
            if (d > 0) {
                for (const int col : shrinkColumns) {
                    if (col < 0 || col >= colCount)
                        continue;
                    widths[col] = widths.at(col) <= d ? 0 : widths.at(col) - static_cast<int>(d);
                }
            }
        }
    }
    // A negative spare can take the last column below nothing.
    for (int& width : widths)
        width = std::max(width, 0);
    return widths;
}

} // namespace sv
