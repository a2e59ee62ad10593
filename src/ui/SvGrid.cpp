/*
 * Turns a QTableWidget into a grid whose row 0 can be a fixed caption row. With one fixed row,
 * that row lives in the horizontal header and grid row r maps to body row r - FixedRows. Body
 * cells and caption sections are both painted through DrawCell to one handler, so the look comes
 * from that handler, not from item data. Rows whose first cell is "-" are text rows spanning all
 * columns, kept in step by SetCell and UpdateTextRowSpans. Per-column draw modes, colours and the
 * highlighted row are stored here beside the cell texts.
 */
#include "SvGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Body cells go to the grid's drawing handler, with grid rows counted as the grid counts them.
class TCellDelegate final : public QStyledItemDelegate
{
public:
    explicit TCellDelegate(TSvGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // save and restore keep the handler's pen, brush and clip changes from reaching the next
        // cell.
        painter->save();
        // Body rows are shifted by FixedRows so the handler sees the same numbering as Cell and
        // SetCell.
        m_grid.DrawCell(*painter, index.column(), index.row() + m_grid.FixedRows(), option.rect);
        painter->restore();
    }

private:
    TSvGrid& m_grid;
};

// The fixed caption row, painted by the same handler as row 0.
class TCaptionRow final : public QHeaderView
{
public:
    explicit TCaptionRow(TSvGrid& grid) : QHeaderView(Qt::Horizontal, &grid), m_grid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        // logicalIndex is the model column, so a moved column still draws its own caption.
        m_grid.DrawCell(*painter, logicalIndex, 0, rect);
        painter->restore();
    }

private:
    TSvGrid& m_grid;
};

} // namespace

TSvGrid::TSvGrid(QWidget* parent) : QTableWidget(1, 1, parent)
{
    // The custom header replaces the default one before any header setting, so the settings below
    // apply to it.
    setHorizontalHeader(new TCaptionRow(*this));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    // Hidden until SetFixedRows(1) shows it.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setItemDelegate(new TCellDelegate(*this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    // Scrolling by whole rows makes the scroll bar value a body row index, which TopRow, SetTopRow
    // and VisibleRowCount rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    SetDefaultRowHeight(m_defaultRowHeight);
    SetDefaultColWidth(m_defaultColWidth);
}

void TSvGrid::SetColCount(int count)
{
    setColumnCount(count);
    // Draw modes follow the column count, with new columns starting at mode 0; a negative count
    // gives an empty list.
    m_drawModes.resize(std::size_t(qMax(0, count)), 0);
    // With a caption row, each new column gets a header item for the caption text.
    if (m_fixedRows > 0) {
        for (int col = 0; col < count; ++col) {
            if (!horizontalHeaderItem(col))
                setHorizontalHeaderItem(col, new QTableWidgetItem());
        }
    }
}

void TSvGrid::SetRowCount(int count)
{
    // count includes the caption row: with one fixed row, SetRowCount(10) makes 9 body rows; the
    // result never goes below 0.
    setRowCount(qMax(0, count - m_fixedRows));
}

void TSvGrid::SetFixedRows(int count)
{
    // Only 0 or 1 fixed rows exist; for example, 3 becomes 1.
    count = qBound(0, count, 1);
    if (count == m_fixedRows)
        return;
    const int cols = columnCount();
    if (count == 1) {
        // The first row moves into the caption row.
        if (rowCount() == 0)
            insertRow(0);
        for (int col = 0; col < cols; ++col)
            setHorizontalHeaderItem(col, new QTableWidgetItem(item(0, col) ? item(0, col)->text() : QString()));
        removeRow(0);
        horizontalHeader()->show();
        horizontalHeader()->setFixedHeight(m_headerHeight);
    } else {
        // Turning the caption off puts its texts back as a new first body row.
        insertRow(0);
        for (int col = 0; col < cols; ++col) {
            const auto* caption = horizontalHeaderItem(col);
            setItem(0, col, new QTableWidgetItem(caption ? caption->text() : QString()));
        }
        horizontalHeader()->hide();
    }
    m_fixedRows = count;
    // Every body row index moved by one, so spans are rebuilt from scratch.
    UpdateTextRowSpans();
}

QTableWidgetItem* TSvGrid::ItemAt(int col, int row) const
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return nullptr;
    // The caption row is read from header items.
    if (row < m_fixedRows)
        return horizontalHeaderItem(col);
    return item(row - m_fixedRows, col);
}

QString TSvGrid::Cell(int col, int row) const
{
    const auto* cell = ItemAt(col, row);
    return cell ? cell->text() : QString();
}

void TSvGrid::SetCell(int col, int row, const QString& text)
{
    // Cells outside the grid are ignored.
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        return;
    if (auto* cell = ItemAt(col, row)) {
        cell->setText(text);
    } else if (row < m_fixedRows) {
        setHorizontalHeaderItem(col, new QTableWidgetItem(text));
    } else {
        setItem(row - m_fixedRows, col, new QTableWidgetItem(text));
    }
    // Writing column 0 can turn a row into a text row or back; the span changes only when that
    // state differs and there are at least two columns.
    if (col == 0 && row >= m_fixedRows) {
        const int body = row - m_fixedRows;
        const bool spanned = columnSpan(body, 0) > 1;
        if (IsTextRow(row) != spanned && columnCount() > 1)
            setSpan(body, 0, 1, IsTextRow(row) ? columnCount() : 1);
    }
}

void TSvGrid::ClearRows()
{
    for (int row = 0; row < RowCount(); ++row) {
        for (int col = 0; col < columnCount(); ++col) {
            if (auto* cell = ItemAt(col, row))
                cell->setText(QString());
        }
    }
    // Texts are blanked, but items, row count, heights and widths stay; spans and draw modes
    // reset.
    std::fill(m_drawModes.begin(), m_drawModes.end(), 0);
    clearSpans();
}

void TSvGrid::UpdateTextRowSpans()
{
    clearSpans();
    // A one-column grid needs no spans.
    if (columnCount() < 2)
        return;
    for (int row = m_fixedRows; row < RowCount(); ++row) {
        if (IsTextRow(row))
            setSpan(row - m_fixedRows, 0, 1, columnCount());
    }
}

int TSvGrid::RowHeight(int row) const
{
    // The caption row's height is kept separately because the header shows it, not a table row.
    if (row < m_fixedRows)
        return m_headerHeight;
    return rowHeight(row - m_fixedRows);
}

void TSvGrid::SetRowHeight(int row, int height)
{
    if (row < m_fixedRows) {
        m_headerHeight = height;
        horizontalHeader()->setFixedHeight(height);
    } else {
        setRowHeight(row - m_fixedRows, height);
    }
}

void TSvGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    // Every existing row takes the new height as well, the caption included through SetRowHeight.
    for (int row = 0; row < RowCount(); ++row)
        SetRowHeight(row, height);
}

void TSvGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    horizontalHeader()->setDefaultSectionSize(width);
    for (int col = 0; col < columnCount(); ++col)
        setColumnWidth(col, width);
}

void TSvGrid::UpdateLayoutNow()
{
    // Brings the scroll bar ranges up to date so that a following setValue is not clamped to an
    // old range.
    updateGeometries();
}

int TSvGrid::TopRow() const
{
    // With ScrollPerItem the scroll bar value counts body rows; adding FixedRows gives a grid row.
    return verticalScrollBar()->value() + m_fixedRows;
}

void TSvGrid::SetTopRow(int row)
{
    UpdateLayoutNow();
    verticalScrollBar()->setValue(row - m_fixedRows);
}

int TSvGrid::VisibleRowCount() const
{
    const int height = viewport()->height();
    int used = 0;
    int count = 0;
    // Counts only rows that fit completely, starting from the top visible body row: a height of
    // 100 with rows of 30 gives 3, since a fourth row would need 120.
    for (int body = verticalScrollBar()->value(); body < rowCount(); ++body) {
        used += rowHeight(body);
        if (used > height)
            break;
        ++count;
    }
    return count;
}

int TSvGrid::ClientWidth() const
{
    return viewport()->width();
}

int TSvGrid::ClientHeight() const
{
    // The caption lies outside the viewport, so its height is added back.
    return viewport()->height() + (m_fixedRows > 0 ? m_headerHeight : 0);
}

int TSvGrid::DrawMode(int col) const
{
    // Columns outside the list read as mode 0.
    return col >= 0 && std::size_t(col) < m_drawModes.size() ? m_drawModes[std::size_t(col)] : 0;
}

void TSvGrid::SetDrawMode(int col, int mode)
{
    if (col >= 0 && std::size_t(col) < m_drawModes.size())
        m_drawModes[std::size_t(col)] = mode;
}

void TSvGrid::SetHighlightedRow(int row)
{
    m_highlightedRow = row;
    viewport()->update();
}

void TSvGrid::SetColors(const TGridColors& colors)
{
    m_colors = colors;
    // The palette carries only the body background and text colour; the other colours stay in
    // m_colors.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colors.NormalBack);
    palette.setColor(QPalette::Window, colors.NormalBack);
    palette.setColor(QPalette::Text, colors.NormalText);
    setPalette(palette);
    viewport()->update();
    // The header has its own viewport and is repainted separately.
    horizontalHeader()->viewport()->update();
}

bool TSvGrid::IsTextRow(int row) const
{
    // A row is a text row only when its first cell is exactly "-".
    return Cell(0, row) == u"-"_s;
}

void TSvGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect) const
{
    // Without a handler, cells are left unpainted.
    if (m_onDrawCell)
        m_onDrawCell(painter, col, row, rect);
}

bool TSvGrid::viewportEvent(QEvent* event)
{
    // When cell hints are on, the tooltip shows the full text of the cell under the mouse, and an
    // empty cell hides any tooltip; the event is consumed either way.
    if (m_cellHints && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // indexAt gives a body row, which is shifted to the grid numbering that Cell expects.
        const QString text = index.isValid() ? Cell(index.column(), index.row() + m_fixedRows) : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

} // namespace sv
