/*
 * Translates the list builders' text flags into Qt alignment flags and paints one cell of a
 * TSvGrid. A text row below the fixed rows is painted across the whole row, with the grid's second
 * cell centred. Other cells take the caption, highlight or normal colour pair; fixed rows show the
 * grid's fitted caption, and data cells have each line cut with an ellipsis to the cell's width.
 */
#include "GridDrawCell.h"

#include <QPainter>

#include "ui/widgets/GridTools.h"
#include "ui/widgets/SvGrid.h"

namespace sv {

namespace {
// Text flags as the list builders write them.
constexpr int dtCenter = 0x1;
constexpr int dtRight = 0x2;
constexpr int dtVCenter = 0x4;
constexpr int dtBottom = 0x8;
constexpr int dtWordBreak = 0x10;
constexpr int dtSingleLine = 0x20;
constexpr int dtNoPrefix = 0x800;
constexpr int textInset = TSvGrid::TextInset;

// A column cut to fit the screen shows where its texts go on.
QString ElidedLines(const QString& text, const QFontMetrics& metrics, int width)
{
    // Each line is cut on its own, so a cell with several lines keeps its line breaks.
    QStringList lines = CellLines(text);
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines.join(u'\n');
}
} // namespace

int TextFlagsOfDrawMode(int mode)
{
    // Centre wins when both centre and right are set; neither means left.
    int flags = (mode & dtCenter) ? Qt::AlignHCenter : (mode & dtRight) ? Qt::AlignRight : Qt::AlignLeft;
    if (mode & dtSingleLine) {
        flags |= Qt::TextSingleLine;
        // Vertical alignment applies only to single lines: 2084 = 0x800 + 0x20 + 0x4 gives one
        // line, vertically centred, with "&" drawn as it is.
        flags |= (mode & dtVCenter) ? Qt::AlignVCenter : (mode & dtBottom) ? Qt::AlignBottom : Qt::AlignTop;
    } else {
        // Text over several lines is always top-aligned.
        flags |= Qt::AlignTop;
    }
    if (mode & dtWordBreak)
        flags |= Qt::TextWordWrap;
    // Without the no-prefix bit, "&" underlines the next letter.
    if (!(mode & dtNoPrefix))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

void GridDrawCell(const TSvGrid& grid, QPainter& painter, int col, int row, QRect rect)
{
    const TGridColors& colors = grid.Colors();
    painter.setFont(grid.font());
    if (row >= grid.FixedRows() && grid.IsTextRow(row)) {
        // The rectangle runs from x = 0 to at least the client's right edge, so the text centres
        // across the whole row.
        rect.setLeft(0);
        rect.setRight(qMax(rect.right(), grid.ClientWidth() - 1));
        rect.adjust(textInset, textInset, 0, 0);
        // The colour pair depends on a grid-wide switch, not on the highlighted row.
        const bool highlighted = grid.TextRowsHighlighted();
        painter.fillRect(rect, highlighted ? colors.HighlightedBack : colors.NormalBack);
        painter.setPen(highlighted ? colors.HighlightedText : colors.NormalText);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                         grid.Cell(1, row));
        return;
    }
    QColor text = colors.NormalText;
    QColor back = colors.NormalBack;
    // Only row 0 gets the caption colours; the highlighted row is tested after it.
    if (row == 0) {
        text = colors.CaptionText;
        back = colors.CaptionBack;
    } else if (row == grid.HighlightedRow()) {
        text = colors.HighlightedText;
        back = colors.HighlightedBack;
    }
    painter.fillRect(rect, back);
    painter.setPen(text);
    const QRect textRect = rect.adjusted(textInset, textInset, 0, 0);
    // The elision width is the cell width minus the left inset.
    painter.drawText(textRect, TextFlagsOfDrawMode(grid.DrawMode(col)),
                     row < grid.FixedRows()
                         ? grid.FittedCaption(col)
                         : ElidedLines(grid.Cell(col, row), painter.fontMetrics(), textRect.width()));
}

} // namespace sv
