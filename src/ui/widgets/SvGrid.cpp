/*
 * Shows a string grid through a private TRowTable whose rows are the grid's rows from FixedRows
 * on. With a caption row, grid row 0 lives in the table's horizontal header items and grid row r
 * sits at table row r − m_fixedRows. Frozen rows are table rows hidden by ApplyFrozenRows, with
 * their heights kept in m_frozenHeights; TCaptionRow draws them below the caption, and
 * UpdateCaptionHeight grows it by those heights. All painting goes to the OnDrawCell handler
 * through DrawCell, called by TCellDelegate for body cells and by DrawCaptionColumn for caption
 * and frozen cells.
 */
#include "SvGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Body cells go to the grid's drawing handler, with grid rows counted as the grid counts them.
class TCellDelegate final : public QStyledItemDelegate
{
public:
    TCellDelegate(const TSvGrid& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Saving and restoring keeps the handler's pen, brush and clip changes from leaking into
        // the next cell drawn with the same painter.
        painter->save();
        // Table row 0 is grid row 1 when a caption row exists.
        m_grid.DrawCell(*painter, index.column(), index.row() + m_grid.FixedRows(), option.rect);
        painter->restore();
    }

private:
    const TSvGrid& m_grid;
};

// The fixed caption row, painted by the same handler as row 0.
class TCaptionRow final : public QHeaderView
{
public:
    TCaptionRow(const TSvGrid& grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        // logicalIndex is the model column, so a column the user moved still draws its own
        // caption.
        m_grid.DrawCaptionColumn(*painter, logicalIndex, rect);
        painter->restore();
    }

private:
    const TSvGrid& m_grid;
};

// Rows scroll a whole row at a time, and the first one shown always begins right below
// the caption and the frozen rows: at the end of its range Qt's table aligns the last row
// with the bottom instead, which leaves a cut row under them.
class TRowTable final : public QTableWidget
{
public:
    TRowTable(int rows, int cols, QWidget* parent) : QTableWidget(rows, cols, parent) {}

protected:
    void updateGeometries() override
    {
        QTableWidget::updateGeometries();
        // Qt's layout may have aligned the last row with the bottom, so the first row is snapped
        // back to the top.
        AlignFirstRow();
    }

    void scrollContentsBy(int dx, int dy) override
    {
        QTableWidget::scrollContentsBy(dx, dy);
        if (dy != 0)
            AlignFirstRow();
    }

private:
    void AlignFirstRow()
    {
        QHeaderView* rows = verticalHeader();
        const int offset = rows->offset();
        // Moves the header's offset to where the section at the scroll bar's value begins, so the
        // first shown row starts at the viewport's top even at the end of the range.
        rows->setOffsetToSectionPosition(verticalScrollBar()->value());
        // The repaint happens only when the offset changed, since this runs on each layout pass.
        if (rows->offset() != offset)
            viewport()->update();
    }
};

} // namespace

TSvGrid::TSvGrid(QWidget* parent) : QWidget(parent), m_table(new TRowTable(1, 1, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    // Neither the grid nor its table takes focus, in keeping with a grid that has no selection or
    // editing.
    setFocusPolicy(Qt::NoFocus);
    // The scroll area's own minimum (room for both scroll bars) would keep a grid of a
    // few rows larger than its rows.
    m_table->setMinimumSize(1, 1);

    // The caption header stays hidden until SetFixedRows(1) shows it.
    m_table->setHorizontalHeader(new TCaptionRow(*this, m_table));
    QHeaderView* captions = m_table->horizontalHeader();
    captions->setSectionsMovable(true);
    captions->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of 0 lets a column be narrowed to nothing.
    captions->setMinimumSectionSize(0);
    captions->setHighlightSections(false);
    captions->hide();
    m_table->verticalHeader()->hide();
    // Fixed mode keeps row heights under the grid's control, not the user's.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setMinimumSectionSize(1);
    m_table->setItemDelegate(new TCellDelegate(*this, m_table));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    // Per-item vertical scrolling is what TRowTable's whole-row alignment and the TopRow
    // arithmetic rely on.
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setWordWrap(false);
    m_table->setCornerButtonEnabled(false);
    // Both viewports are watched, for the Resized signal and for tooltips in eventFilter.
    m_table->viewport()->installEventFilter(this);
    captions->viewport()->installEventFilter(this);
    // Applies the defaults to the sections that already exist.
    SetDefaultRowHeight(m_defaultRowHeight);
    SetDefaultColWidth(m_defaultColWidth);
}

int TSvGrid::ColCount() const
{
    return m_table->columnCount();
}

void TSvGrid::SetColCount(int count)
{
    m_table->setColumnCount(count);
    // Draw modes follow the column count; new columns get mode 0, and a negative count gives none.
    m_drawModes.resize(std::size_t(qMax(0, count)), 0);
    // With a caption row, each new column gets a header item to hold its caption text.
    if (m_fixedRows > 0) {
        for (int col = 0; col < count; ++col) {
            if (!m_table->horizontalHeaderItem(col))
                m_table->setHorizontalHeaderItem(col, new QTableWidgetItem());
        }
    }
}

int TSvGrid::RowCount() const
{
    // The table holds only the rows below the caption row.
    return m_table->rowCount() + m_fixedRows;
}

void TSvGrid::SetRowCount(int count)
{
    // The count includes the caption row: with FixedRows 1, a count of 10 gives 9 table rows.
    // ApplyFrozenRows then refits the frozen rows to what is left.
    m_table->setRowCount(qMax(0, count - m_fixedRows));
    ApplyFrozenRows();
}

int TSvGrid::FrozenRows() const
{
    // The rows actually frozen, which can be fewer than the number requested.
    return int(m_frozenHeights.size());
}

void TSvGrid::SetFrozenRows(int count)
{
    m_frozenRows = qMax(0, count);
    ApplyFrozenRows();
}

bool TSvGrid::IsFrozen(int row) const
{
    // With FixedRows 1 and two frozen rows, grid rows 1 and 2 are frozen.
    return row >= m_fixedRows && row < m_fixedRows + FrozenRows();
}

void TSvGrid::ApplyFrozenRows()
{
    // The request is capped by the table's rows: 3 requested with 2 table rows gives 2, and
    // without a caption row nothing is frozen.
    const int wanted = m_fixedRows > 0 ? qMin(m_frozenRows, m_table->rowCount()) : 0;
    const int frozen = FrozenRows();
    // Rows no longer frozen are shown again with their stored heights.
    for (int body = wanted; body < frozen; ++body) {
        m_table->showRow(body);
        m_table->setRowHeight(body, m_frozenHeights[std::size_t(body)]);
    }
    m_frozenHeights.resize(std::size_t(qMin(frozen, wanted)));
    for (int body = frozen; body < wanted; ++body) {
        // The height is read before hideRow, because a hidden section's size reads as 0.
        m_frozenHeights.push_back(m_table->rowHeight(body));
        m_table->hideRow(body);
    }
    UpdateCaptionHeight();
}

void TSvGrid::UpdateCaptionHeight()
{
    // For example, an 18-pixel caption with two frozen rows of 18 gives a header 54 pixels high.
    int height = m_headerHeight;
    for (const int rowHeight : m_frozenHeights)
        height += rowHeight;
    // setFixedHeight also sets the minimum, so minimumHeight holds the current caption height.
    if (m_table->horizontalHeader()->minimumHeight() == height)
        return;
    m_table->horizontalHeader()->setFixedHeight(height);
    // The table's rows begin below the caption row: its margin follows at once, not
    // only at the next resize.
    QMetaObject::invokeMethod(m_table, "updateGeometries");
    m_table->horizontalHeader()->viewport()->update();
}

void TSvGrid::SetFixedRows(int count)
{
    // Any count above 1 becomes 1.
    count = qBound(0, count, 1);
    if (count == m_fixedRows)
        return;
    // Rows move between caption and table: nothing frozen while they do.
    const int frozenRows = std::exchange(m_frozenRows, 0);
    // Frozen rows are shown again before row 0 moves, so the stored heights stay in step with the
    // table's rows. The requested count is restored here and applied again below.
    ApplyFrozenRows();
    m_frozenRows = frozenRows;
    const int cols = ColCount();
    if (count == 1) {
        // The first row moves into the caption row.
        if (m_table->rowCount() == 0)
            m_table->insertRow(0);
        // Only the texts of the first table row move into the header items.
        for (int col = 0; col < cols; ++col) {
            const auto* first = m_table->item(0, col);
            m_table->setHorizontalHeaderItem(col, new QTableWidgetItem(first ? first->text() : QString()));
        }
        // One table row fewer plus one fixed row leaves RowCount unchanged.
        m_table->removeRow(0);
        m_table->horizontalHeader()->show();
    } else {
        // The reverse move: the caption texts become a new table row 0, and RowCount again stays
        // the same.
        m_table->insertRow(0);
        for (int col = 0; col < cols; ++col) {
            const auto* caption = m_table->horizontalHeaderItem(col);
            m_table->setItem(0, col, new QTableWidgetItem(caption ? caption->text() : QString()));
        }
        m_table->horizontalHeader()->hide();
    }
    m_fixedRows = count;
    ApplyFrozenRows();
    // Spans are kept by table row index, which has just shifted by one, so they are rebuilt.
    UpdateTextRowSpans();
}

QTableWidgetItem* TSvGrid::ItemAt(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return nullptr;
    if (row < m_fixedRows)
        return m_table->horizontalHeaderItem(col);
    return m_table->item(row - m_fixedRows, col);
}

QString TSvGrid::Cell(int col, int row) const
{
    const auto* cell = ItemAt(col, row);
    return cell ? cell->text() : QString();
}

void TSvGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return;
    // A cell without an item gets a new one, in the header for a caption cell.
    if (auto* cell = ItemAt(col, row)) {
        cell->setText(text);
    } else if (row < m_fixedRows) {
        m_table->setHorizontalHeaderItem(col, new QTableWidgetItem(text));
    } else {
        m_table->setItem(row - m_fixedRows, col, new QTableWidgetItem(text));
    }
    // Frozen cells are painted by the caption header, whose viewport is repainted here.
    if (IsFrozen(row))
        m_table->horizontalHeader()->viewport()->update();
    // Writing the first cell of a body row can make it a text row ("-") or end one, so its span
    // changes only when that state differs.
    if (col == 0 && row >= m_fixedRows) {
        const int body = row - m_fixedRows;
        const bool spanned = m_table->columnSpan(body, 0) > 1;
        if (IsTextRow(row) != spanned && ColCount() > 1)
            m_table->setSpan(body, 0, 1, IsTextRow(row) ? ColCount() : 1);
    }
}

void TSvGrid::ClearRows()
{
    // Texts are emptied but the items and the row count stay.
    for (int row = 0; row < RowCount(); ++row) {
        for (int col = 0; col < ColCount(); ++col) {
            if (auto* cell = ItemAt(col, row))
                cell->setText(QString());
        }
    }
    std::fill(m_drawModes.begin(), m_drawModes.end(), 0);
    // No row is a text row any more, so every span goes.
    m_table->clearSpans();
}

void TSvGrid::ClearSelection()
{
    m_table->clearSelection();
    m_table->setCurrentIndex(QModelIndex());
}

void TSvGrid::UpdateTextRowSpans()
{
    m_table->clearSpans();
    // With fewer than two columns there is nothing to span.
    if (ColCount() < 2)
        return;
    for (int row = m_fixedRows; row < RowCount(); ++row) {
        if (IsTextRow(row))
            m_table->setSpan(row - m_fixedRows, 0, 1, ColCount());
    }
}

int TSvGrid::RowHeight(int row) const
{
    // Every fixed row shares m_headerHeight.
    if (row < m_fixedRows)
        return m_headerHeight;
    // Frozen rows are hidden in the table, so their heights come from the stored vector.
    if (IsFrozen(row))
        return m_frozenHeights[std::size_t(row - m_fixedRows)];
    return m_table->rowHeight(row - m_fixedRows);
}

void TSvGrid::SetRowHeight(int row, int height)
{
    if (row < m_fixedRows) {
        m_headerHeight = height;
        UpdateCaptionHeight();
    } else if (IsFrozen(row)) {
        m_frozenHeights[std::size_t(row - m_fixedRows)] = height;
        UpdateCaptionHeight();
    } else {
        m_table->setRowHeight(row - m_fixedRows, height);
    }
}

int TSvGrid::ColWidth(int col) const
{
    return m_table->columnWidth(col);
}

void TSvGrid::SetColWidth(int col, int width)
{
    m_table->setColumnWidth(col, width);
}

void TSvGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    m_table->verticalHeader()->setDefaultSectionSize(height);
    // Goes through SetRowHeight so that the caption, the stored frozen heights and the caption
    // header's height all follow.
    for (int row = 0; row < RowCount(); ++row)
        SetRowHeight(row, height);
}

void TSvGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    m_table->horizontalHeader()->setDefaultSectionSize(width);
    for (int col = 0; col < ColCount(); ++col)
        SetColWidth(col, width);
}

void TSvGrid::SetScrollBars(bool horizontal, bool vertical)
{
    m_table->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TSvGrid::UpdateLayoutNow()
{
    // Runs the pending layout, so the scroll range matches the current rows.
    m_table->doItemsLayout();
}

// The scroll bar counts the rows the table shows, which begin after the frozen ones.
int TSvGrid::TopRow() const
{
    // With FixedRows 1, two frozen rows and a scroll value of 3, the top row is grid row 6.
    return m_table->verticalScrollBar()->value() + m_fixedRows + FrozenRows();
}

void TSvGrid::SetTopRow(int row)
{
    UpdateLayoutNow();
    // The reverse of TopRow, clamped at 0: row 6 gives value 3, and a caption or frozen row
    // scrolls to the top.
    m_table->verticalScrollBar()->setValue(qMax(0, row - m_fixedRows - FrozenRows()));
}

int TSvGrid::VisibleRowCount() const
{
    const int height = m_table->viewport()->height();
    int used = 0;
    int count = 0;
    // Starts at the first shown table row and counts only whole rows: with a 50-pixel viewport and
    // 18-pixel rows, 18 and 36 fit, 54 does not, so the result is 2.
    for (int body = m_table->verticalScrollBar()->value() + FrozenRows(); body < m_table->rowCount();
         ++body) {
        used += m_table->rowHeight(body);
        if (used > height)
            break;
        ++count;
    }
    return count;
}

int TSvGrid::ClientWidth() const
{
    return m_table->viewport()->width();
}

int TSvGrid::ClientHeight() const
{
    // With a caption row, the header (caption and frozen rows) counts as part of the client area.
    return m_table->viewport()->height() + (m_fixedRows > 0 ? m_table->horizontalHeader()->height() : 0);
}

QSize TSvGrid::SizeForClient(const QSize& client) const
{
    // The frame lies on both sides, in each direction.
    const int frame = 2 * m_table->frameWidth();
    return client + QSize(frame, frame);
}

QRect TSvGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return {};
    // Caption and frozen cells lie in the header, so their rectangle comes from the column's
    // section and the summed heights of the rows above.
    if (row < m_fixedRows || IsFrozen(row)) {
        const QHeaderView* captions = m_table->horizontalHeader();
        int top = 0;
        // For row 2 with an 18-pixel caption and a 20-pixel frozen row 1, top is 38.
        for (int above = 0; above < row; ++above)
            top += RowHeight(above);
        // A frozen cell as the table gives its cells: without the grid line.
        const int line = row < m_fixedRows ? 0 : GridLineWidth;
        const QRect section(captions->sectionViewportPosition(col), top, captions->sectionSize(col) - line,
                            RowHeight(row) - line);
        // Header viewport coordinates are mapped into the grid's.
        return section.translated(captions->viewport()->mapTo(this, QPoint(0, 0)));
    }
    // visualRect covers the whole span, so a text row's cells all give the whole row.
    const QRect cell = m_table->visualRect(m_table->model()->index(row - m_fixedRows, col));
    return cell.translated(m_table->viewport()->mapTo(this, QPoint(0, 0)));
}

QString TSvGrid::FittedCaption(int col) const
{
    // Grid row 0 is taken whether or not it is a caption, and is cut to the column width less
    // TextInset.
    return QFontMetrics(font()).elidedText(Cell(col, 0), Qt::ElideRight, ColWidth(col) - TextInset);
}

QString TSvGrid::CaptionHint(int col) const
{
    const QString caption = Cell(col, 0);
    // A hint exists only with a caption row and only when its text is cut.
    return m_fixedRows > 0 && FittedCaption(col) != caption ? caption : QString();
}

int TSvGrid::DrawMode(int col) const
{
    // Columns out of range read as mode 0.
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
    // Both viewports are repainted, since the highlighted row may be drawn by the table or by the
    // caption header.
    m_table->viewport()->update();
    m_table->horizontalHeader()->viewport()->update();
}

void TSvGrid::SetColors(const TGridColors& colors)
{
    m_colors = colors;
    // The palette takes the normal colours, so areas the handler does not paint match NormalBack.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colors.NormalBack);
    palette.setColor(QPalette::Window, colors.NormalBack);
    palette.setColor(QPalette::Text, colors.NormalText);
    setPalette(palette);
    m_table->viewport()->update();
    m_table->horizontalHeader()->viewport()->update();
}

bool TSvGrid::IsTextRow(int row) const
{
    return Cell(0, row) == u"-"_s;
}

void TSvGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect) const
{
    if (m_onDrawCell)
        m_onDrawCell(painter, col, row, rect);
}

void TSvGrid::DrawCaptionColumn(QPainter& painter, int col, const QRect& rect) const
{
    // The section spans the caption and all frozen rows; the caption cell is its top
    // m_headerHeight pixels.
    QRect cell(rect.left(), rect.top(), rect.width(), m_headerHeight);
    DrawCell(painter, col, 0, cell);
    // The frozen rows as the table draws its cells: the grid line right and below.
    QStyleOptionViewItem option;
    option.initFrom(m_table);
    // The table's own grid line colour from the style, so frozen rows look like table rows.
    const QColor line =
        QColor::fromRgba(QRgb(m_table->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, m_table)));
    for (int frozen = 0; frozen < FrozenRows(); ++frozen) {
        // QRect's bottom is its last pixel, so each frozen cell starts one pixel below the
        // previous one.
        cell = QRect(rect.left(), cell.bottom() + 1, rect.width(), m_frozenHeights[std::size_t(frozen)]);
        const int row = m_fixedRows + frozen;
        // A text row's cells all give the whole row, as in the table.
        const QRect drawn = IsTextRow(row) ? QRect(0, cell.top(), ClientWidth(), cell.height()) : cell;
        painter.save();
        // The clip keeps a whole-row text rectangle to this column's slice; each column paints its
        // own part.
        painter.setClipRect(cell);
        // Shrunk by the grid line, as the table's cells are.
        DrawCell(painter, col, row, drawn.adjusted(0, 0, -GridLineWidth, -GridLineWidth));
        painter.restore();
        // Grid lines along the bottom and right edges of the frozen cell.
        painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), GridLineWidth), line);
        painter.fillRect(QRect(cell.right(), cell.top(), GridLineWidth, cell.height()), line);
    }
}

bool TSvGrid::eventFilter(QObject* watched, QEvent* event)
{
    // A resize is reported but still passed on to the base filter.
    if (event->type() == QEvent::Resize && watched == m_table->viewport())
        emit Resized();
    // Tooltip events on either viewport are consumed here.
    if (event->type() == QEvent::ToolTip && watched == m_table->viewport())
        return ShowCellHint(event);
    if (event->type() == QEvent::ToolTip && watched == m_table->horizontalHeader()->viewport())
        return ShowCaptionHint(event);
    return QWidget::eventFilter(watched, event);
}

bool TSvGrid::ShowCellHint(QEvent* event)
{
    // With cell hints off, the tooltip event goes on to the table.
    if (!m_cellHints)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = m_table->indexAt(help->pos());
    // Table rows are offset by the fixed rows to give grid rows.
    const QString text = index.isValid() ? Cell(index.column(), index.row() + m_fixedRows) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, m_table->viewport(), m_table->visualRect(index));
    return true;
}

bool TSvGrid::ShowCaptionHint(QEvent* event)
{
    const auto* help = static_cast<QHelpEvent*>(event);
    const QHeaderView* captions = m_table->horizontalHeader();
    const int col = captions->logicalIndexAt(help->pos());
    const QString hint = col >= 0 ? CaptionHint(col) : QString();
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, captions->viewport());
    return true;
}

} // namespace sv
