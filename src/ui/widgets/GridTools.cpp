/*
 * Sizes the rows and columns of TSvGrid and fills it from TGrid tables. Column widths are computed
 * by sv::FitColumnWidths from a TColumnFitGrid snapshot that Measure takes in a given font, then
 * written back with ApplyColWidths. FitColumnsToWidth shrinks the type until the data fits, lets
 * captions widen columns while room lasts, and cuts text columns first. CopyTableToGrid skips the
 * format rows and takes each column's draw mode from the first one.
 */
#include "GridTools.h"

#include <algorithm>
#include <numeric>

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
    // A font sized in pixels reports -1 points, so it too is raised to minPoints.
    if (font.pointSize() < minPoints)
        font.setPointSize(minPoints);
    return font;
}

QStringList CellLines(const QString& text)
{
    // CR LF is listed first, so "a\r\nb" splits into two lines, not three. An empty text gives one
    // empty line.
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
            // For example, three lines at 16 px with margin 2 give 48 + GridLineWidth + 4. An
            // empty cell still counts as one line.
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

namespace {

constexpr int minReadablePoints = 8;
// A cut column keeps room for a few characters and the ellipsis.
constexpr int cutColumnChars = 4;

// The snapshot holds, for each column, the widest line of every row's cell, measured in font
// rather than the grid's own font, plus which rows are text rows.
TColumnFitGrid Measure(const TSvGrid& grid, const QFont& font)
{
    TColumnFitGrid measured;
    measured.DefaultColWidth = grid.DefaultColWidth();
    measured.GridLineWidth = TSvGrid::GridLineWidth;
    measured.ClientWidth = grid.ClientWidth();
    measured.FixedRows = grid.FixedRows();
    const QFontMetrics metrics(font);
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
    return measured;
}

void ApplyColWidths(TSvGrid& grid, const QList<int>& widths)
{
    // Only as many widths as both the list and the grid have are applied.
    for (int col = 0; col < widths.size() && col < grid.ColCount(); ++col)
        grid.SetColWidth(col, widths[col]);
}

int TotalWidth(const QList<int>& widths)
{
    int total = 0;
    // Each column counts with its grid line; this is the width compared with the client width.
    for (const int width : widths)
        total += width + TSvGrid::GridLineWidth;
    return total;
}

// Names and places are words; figures, times and marks are not.
bool IsTextColumn(const TSvGrid& grid, int col)
{
    // Fixed rows and text rows are skipped; one letter in any data cell marks the column as text,
    // so "10:32" does not but "B" does.
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
        if (grid.IsTextRow(row))
            continue;
        const QString text = grid.Cell(col, row);
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
            return true;
    }
    return false;
}

} // namespace

void FitColumnWidths(TSvGrid& grid, bool skipFixedRows, int margin, const QList<int>& shrinkColumns,
                     const QList<int>& hideColumns, int spreadStart)
{
    // The qualified name calls the overload that works on the measured snapshot, not this wrapper.
    ApplyColWidths(grid, sv::FitColumnWidths(Measure(grid, grid.font()), skipFixedRows, margin, shrinkColumns,
                                             hideColumns, spreadStart));
}

int DataColumnsWidth(const TSvGrid& grid, const QFont& font, int margin)
{
    // Fixed rows are skipped and nothing is spread (-1), so only the data decides the width.
    return TotalWidth(sv::FitColumnWidths(Measure(grid, font), true, margin, {}, {}, -1));
}

int ReadableFloorPoints(const QFont& font)
{
    // 12 points gives min(12, max(8, 8)) = 8; 18 gives 12; 6 gives min(6, 8) = 6.
    return qMin(font.pointSize(), qMax(minReadablePoints, font.pointSize() * 2 / 3));
}

void FitColumnsToWidth(TSvGrid& grid, const QFont& font, int floorPoints, int margin,
                       const QList<int>& shrinkColumns, int spreadStart)
{
    const int client = grid.ClientWidth();
    QFont type = font;
    TColumnFitGrid measured = Measure(grid, type);
    // The type drops one point at a time, for example from 14 to 13 when 950 px is needed at 14
    // and 880 px at 13 in a 900 px grid. The snapshot is taken again in each new size.
    while (type.pointSize() > floorPoints && DataColumnsWidth(grid, type, margin) > client) {
        type.setPointSize(type.pointSize() - 1);
        measured = Measure(grid, type);
    }
    // The font and the row heights change only when the type actually shrank; rows are refitted
    // with margin 2.
    if (grid.font() != type) {
        grid.setFont(type);
        SetRowHeightForFont(grid, 3);
        FitRowHeights(grid, 2);
    }
    // Captions count column by column, as far as the room lasts; the others are cut.
    TColumnFitGrid grown = measured;
    for (QList<int>& column : grown.TextWidths) {
        // Captions first count as zero width, so they widen nothing.
        for (int row = 0; row < grown.FixedRows && row < column.size(); ++row)
            column[row] = 0;
    }
    for (int col = 0; col < grown.TextWidths.size(); ++col) {
        TColumnFitGrid candidate = grown;
        // Columns are tried left to right; a caption is kept only if the whole grid still fits, so
        // earlier columns get the room first.
        for (int row = 0; row < grown.FixedRows && row < candidate.TextWidths[col].size(); ++row)
            candidate.TextWidths[col][row] = measured.TextWidths[col][row];
        if (TotalWidth(sv::FitColumnWidths(candidate, false, margin, {}, {}, -1)) <= client)
            grown = candidate;
    }
    QList<int> widths = sv::FitColumnWidths(grown, false, margin, shrinkColumns, {}, spreadStart);
    // The widest text column gives up the excess first, then the next; figures only
    // when the texts cannot give enough.
    QList<int> order(widths.size());
    std::iota(order.begin(), order.end(), 0);
    // Text columns come before figures, wider before narrower; the stable sort keeps column order
    // among equals.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const bool textA = IsTextColumn(grid, a);
        const bool textB = IsTextColumn(grid, b);
        return textA != textB ? textA : widths[a] > widths[b];
    });
    // For example, a 7 px average character with margin 2 leaves 7 × 4 + 4 = 32 px.
    const int least = QFontMetrics(type).averageCharWidth() * cutColumnChars + 2 * margin;
    for (const int col : order) {
        const int excess = TotalWidth(widths) - client;
        if (excess <= 0)
            break;
        // The remaining excess is recomputed for each column. With a width of 200, an excess of 50
        // gives 150, while an excess of 250 stops at 32; a column already narrower than the least
        // keeps its width.
        widths[col] = qMax(qMin(least, widths[col]), widths[col] - excess);
    }
    ApplyColWidths(grid, widths);
}

void CopyTableToGrid(const TGrid& table, TSvGrid& grid)
{
    grid.ClearRows();
    grid.SetFixedRows(1);
    // At least one column, even for an empty table.
    grid.SetColCount(qMax(1, table.ColCount()));
    // For example, 5 table rows with 1 format row give 4 grid rows, starting from table row 1;
    // rows missing from the table stay blank.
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
            // A cell that is not a number gives mode 0.
            grid.SetDrawMode(col, ok ? mode : 0);
        }
    }
    grid.ClearSelection();
}

void EmptyGrid(TSvGrid& grid)
{
    grid.ClearRows();
    // Two rows: the caption and one empty row; the column count is kept.
    grid.SetRowCount(2);
    FitRowHeights(grid, 2);
}

} // namespace sv
