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

// Fits the columns into the grid's width so that it never scrolls sideways. A caption
// counts where its column can grow to it, in column order as far as the room lasts;
// the others are cut. While the data rows do not fit, the type gets smaller, from font down to
// floorPoints; only then the widest text column is cut (its texts end in "…"), or
// the widest column of a grid without text.
void FitColumnsToWidth(TSvGrid& grid, const QFont& font, int floorPoints, int margin,
                       const QList<int>& shrinkColumns, int spreadStart);
// Width the data rows of the grid need in this type, every column with its margins
// and grid lines (the width FitColumnsToWidth compares with the grid's).
int DataColumnsWidth(const TSvGrid& grid, const QFont& font, int margin);
// The smallest type FitColumnsToWidth may give a grid whose design type is font: two
// thirds of it, but never below 8 points, nor above the design's own size.
int ReadableFloorPoints(const QFont& font);

// A cell table copied into a grid: the rows after the format rows, at least two rows,
// the caption row fixed, rows as high as their texts, each column's drawing mode from
// the first format row, nothing selected.
void CopyTableToGrid(const TGrid& table, TSvGrid& grid);
// The grid emptied to two rows (caption and one empty row).
void EmptyGrid(TSvGrid& grid);

} // namespace sv
