#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;

namespace sv {

// The three colour pairs of the design as the grids paint them.
struct TGridColors
{
    QColor NormalText = Qt::black;
    QColor NormalBack = Qt::white;
    QColor HighlightedText = Qt::black;
    QColor HighlightedBack = Qt::yellow;
    QColor CaptionText = Qt::black;
    QColor CaptionBack = Qt::lightGray;
};

// A string grid in the manner of the display's list grids: rows and columns counted
// with the caption row, which stays fixed above the others when FixedRows is 1. Every
// cell is painted by OnDrawCell; text rows (first cell "-") are spanned over the whole
// row. No selection, no editing; columns can be sized and moved by the user. The Qt
// table behind it is private, so that its own row and column counts (which leave the
// caption row out) cannot be taken for the grid's.
class TSvGrid final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int GridLineWidth = 1;
    // Gap between a cell's left and top edges and its text.
    static constexpr int TextInset = 2;

    using TDrawCell = std::function<void(QPainter& painter, int col, int row, const QRect& rect)>;

    explicit TSvGrid(QWidget* parent = nullptr);

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count); // 0 or 1
    // Data rows right below the caption row that stay above the scrolling part (with a
    // caption row only; fewer when the grid has fewer data rows).
    int FrozenRows() const;
    void SetFrozenRows(int count);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Every row emptied, the values attached to the caption cells (drawing modes) too.
    void ClearRows();
    void ClearSelection();

    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    // Scroll bars when needed, or never in that direction.
    void SetScrollBars(bool horizontal, bool vertical);

    // First scrollable row shown at the top (counted with the fixed rows).
    int TopRow() const;
    void SetTopRow(int row);
    // Scrollable rows shown whole below the fixed and frozen rows.
    int VisibleRowCount() const;
    int ClientWidth() const;
    int ClientHeight() const;
    // The grid's size that gives the cells this client area.
    QSize SizeForClient(const QSize& client) const;
    // Where a cell is drawn, in the grid's coordinates; a text row's cells all give the whole row.
    QRect CellRect(int col, int row) const;

    // A caption as its column can show it: cut with an ellipsis when it is wider.
    QString FittedCaption(int col) const;
    // The whole caption when its column shows it cut, else empty: the caption's tooltip.
    QString CaptionHint(int col) const;

    // Drawing mode of a column, attached to its caption cell (0 when none).
    int DrawMode(int col) const;
    void SetDrawMode(int col, int mode);

    int HighlightedRow() const { return m_highlightedRow; }
    void SetHighlightedRow(int row);
    // Text rows in the highlight colours (all list grids except the start list).
    bool TextRowsHighlighted() const { return m_textRowsHighlighted; }
    void SetTextRowsHighlighted(bool on) { m_textRowsHighlighted = on; }
    const TGridColors& Colors() const { return m_colors; }
    void SetColors(const TGridColors& colors);
    // The text of the cell under the mouse becomes the grid's hint.
    void SetCellHints(bool on) { m_cellHints = on; }

    bool IsTextRow(int row) const;
    void SetOnDrawCell(TDrawCell handler) { m_onDrawCell = std::move(handler); }
    void DrawCell(QPainter& painter, int col, int row, const QRect& rect) const;
    // The caption cell of a column and below it the frozen cells, each with its grid line.
    void DrawCaptionColumn(QPainter& painter, int col, const QRect& rect) const;

    // Lays the scroll range out now, so TopRow and VisibleRowCount see the new rows.
    void UpdateLayoutNow();

signals:
    // The client area has a new size, also the first real one of a page shown for the
    // first time: its owner fits the columns again.
    void Resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidgetItem* ItemAt(int col, int row) const;
    // Hides the frozen data rows in the table (the caption row draws them) and shows
    // the others again; the caption row grows by their heights.
    void ApplyFrozenRows();
    void UpdateCaptionHeight();
    bool IsFrozen(int row) const;
    void UpdateTextRowSpans();
    bool ShowCellHint(QEvent* event);
    bool ShowCaptionHint(QEvent* event);

    QTableWidget* m_table = nullptr;
    int m_fixedRows = 0;
    int m_frozenRows = 0;
    // Heights of the data rows frozen now, in order.
    std::vector<int> m_frozenHeights;
    int m_defaultRowHeight = 18;
    int m_defaultColWidth = 64;
    int m_headerHeight = 18;
    int m_highlightedRow = -1;
    bool m_textRowsHighlighted = true;
    bool m_cellHints = false;
    std::vector<int> m_drawModes;
    TGridColors m_colors;
    TDrawCell m_onDrawCell;
};

} // namespace sv
