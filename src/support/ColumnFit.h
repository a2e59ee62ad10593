#pragma once

#include <QList>

namespace sv {

// What FitColumnWidths needs to know of a grid; the window layer measures the
// texts in the grid's font and fills it.
struct TColumnFitGrid
{
    int DefaultColWidth = 64;
    int GridLineWidth = 1;
    int ClientWidth = 0;
    int FixedRows = 0;
    // Measured text width of every cell, [column][row].
    QList<QList<int>> TextWidths;
    // Per row: its first cell holds exactly "-" (a text row that widens nothing).
    QList<bool> TextRows;
};

// The column widths that fit the texts (plus grid line and twice the margin),
// spread over the client width from spreadStart on (a negative spreadStart
// switches spreading off), or narrowed to it by hiding the hideColumns and then
// shrinking the shrinkColumns.
QList<int> FitColumnWidths(const TColumnFitGrid& grid, bool skipFixedRows, int margin,
                           const QList<int>& shrinkColumns, const QList<int>& hideColumns, int spreadStart);

} // namespace sv
