#pragma once

#include <QFont>
#include <QList>
#include <QString>

namespace sv {

class TGrid;
class TSvGrid;

// Adds bold (the only style the display adds) and raises the size to at least minPoints.
QFont AddFontStyleMinSize(QFont font, bool bold, int minPoints);

// Lines of a cell text (CR LF, LF or CR break it).
QStringList CellLines(const QString& text);

// Every row of the grid emptied.
void ClearGridRows(TSvGrid& grid);
// Each row as high as its tallest cell: lines × text height + grid line + 2 × margin,
// at least the default row height.
void FitRowHeights(TSvGrid& grid, int margin);
// Default row height := height of "TestText" in the grid's font + grid line + extra.
void SetRowHeightForFont(TSvGrid& grid, int extra);
// Sum of the row heights, each with its grid line.
int RowsHeight(const TSvGrid& grid);
// Measures every cell in the grid's font and applies the fitted widths.
void FitColumnWidths(TSvGrid& grid, bool skipFixedRows, int margin, const QList<int>& shrinkColumns,
                     const QList<int>& hideColumns, int spreadStart);

// A cell table copied into a grid: the rows after the format rows, at least two rows,
// the caption row fixed, rows as high as their texts, each column's drawing mode from
// the first format row, nothing selected.
void CopyTableToGrid(const TGrid& table, TSvGrid& grid);
// The grid emptied to two rows (caption and one empty row).
void EmptyGrid(TSvGrid& grid);

} // namespace sv
