/*
 * Builds the timetable page as a vertical splitter: an upper panel holding the highlighted
 * division's heading, its info text and a sponsor picture at fixed places, and a lower panel
 * holding the grid and an owner-drawn information bar. FillTimeTable rebuilds everything from one
 * TTimeTableData, choosing the wider or narrower column set from how wide the layout probe texts
 * are. A font change reaches FontChanged through changeEvent and resizes the grid rows, the label
 * fonts and the label places. The grid paints each cell through TimeTableGridDrawCell, which reads
 * m_highlightedRow as FillTimeTable left it.
 */
#include "ui/pages/FraTimeTable.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/DesignFont.h"
#include "refresh/TimeTable.h"
#include "support/Exception.h"
#include "ui/widgets/GridTools.h"
#include "ui/widgets/PictureTools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Initial height of the upper panel in the splitter; the sponsor square below ends at 8 + 105 =
// 113, exactly this height.
constexpr int topPanelHeight = 113;
constexpr int labelLeft = 8;
constexpr int labelTop = 8;
constexpr QRect sponsorRect(488, 8, 105, 105);
constexpr int cellInset = 5;
constexpr int minHeadingPoints = 12;

// The one owner-drawn panel of the information bar: the frame's colour, the text 2
// pixels in from the corner, as wide as the text.
class TInfoBar final : public QWidget
{
public:
    explicit TInfoBar(QWidget* parent) : QWidget(parent)
    {
        // Keeps its own face and size; only the colour follows the design font.
        setFont(QApplication::font());
        // Runs SetText so the bar gets its fixed height before any text arrives.
        SetText(QString());
    }

    void SetText(const QString& text)
    {
        m_text = text;
        // The height follows the bar's own font, not the design font: a 16 px line gives 22 px,
        // leaving room for the 2 px top inset.
        setFixedHeight(QFontMetrics(font()).height() + 6);
        update();
    }
    QString Text() const { return m_text; }
    void SetColors(const QColor& back, const QColor& text)
    {
        m_back = back;
        m_textColor = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        // The panel is only as wide as the text plus 6 px; the text starts 2 px in from its top
        // left corner.
        const QRect panel(0, 0, metrics.horizontalAdvance(m_text) + 6, height());
        painter.fillRect(rect(), m_back);
        painter.fillRect(panel, m_back);
        painter.setPen(m_textColor);
        painter.drawText(panel.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         m_text);
    }

private:
    QString m_text;
    QColor m_back = Qt::white;
    QColor m_textColor = Qt::black;
};

// InfoBar is declared as a plain QWidget; the cast is valid only because the constructor always
// creates a TInfoBar for it.
TInfoBar* Bar(QWidget* widget)
{
    return static_cast<TInfoBar*>(widget);
}

} // namespace

TfraTimeTable::TfraTimeTable(QWidget* parent) : QFrame(parent)
{
    setObjectName(u"fraTimeTable"_s);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    JvOutlookSplitter1 = new QSplitter(Qt::Vertical, this);
    JvOutlookSplitter1->setAutoFillBackground(true);
    // Panel1 has no layout; its labels and picture are placed by hand through PlaceLabels and
    // sponsorRect.
    Panel1 = new QWidget(JvOutlookSplitter1);
    // A zero minimum lets the splitter collapse the upper panel completely.
    Panel1->setMinimumHeight(0);
    lbPrfg = new QLabel(Panel1);
    lbPrfgInfo = new QLabel(Panel1);
    lbPrfgInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgSponsor = new QLabel(Panel1);
    imgSponsor->setGeometry(sponsorRect);
    imgSponsor->setScaledContents(true);

    Panel2 = new QWidget(JvOutlookSplitter1);
    auto* lower = new QVBoxLayout(Panel2);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    TimeTableGrid = new TSvGrid(Panel2);
    TimeTableGrid->SetDefaultColWidth(20);
    TimeTableGrid->SetTextRowsHighlighted(false);
    TimeTableGrid->SetOnDrawCell([this](QPainter& painter, int col, int row, const QRect& rect) {
        TimeTableGridDrawCell(painter, col, row, rect);
    });
    // Each change of the grid's size refits the columns, so spare width is shared out again.
    connect(TimeTableGrid, &TSvGrid::Resized, this, &TfraTimeTable::FitColumns);
    InfoBar = new TInfoBar(Panel2);
    // The grid takes all the stretch; the bar keeps the fixed height that SetText gave it.
    lower->addWidget(TimeTableGrid, 1);
    lower->addWidget(InfoBar);

    JvOutlookSplitter1->addWidget(Panel1);
    JvOutlookSplitter1->addWidget(Panel2);
    JvOutlookSplitter1->setStretchFactor(1, 1);
    // The lower panel starts far larger, and stretch factor 1 gives it any extra height as well.
    JvOutlookSplitter1->setSizes({topPanelHeight, 1000});
    layout->addWidget(JvOutlookSplitter1);

    // Runs last, because it needs the grid and both labels to exist.
    FontChanged();
}

void TfraTimeTable::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Fires whether the frame's font was set directly or inherited, so every font change resizes
    // the page.
    if (event->type() == QEvent::FontChange)
        FontChanged();
}

void TfraTimeTable::FontChanged()
{
    // The grid gets the frame font explicitly; its default row height becomes the font height plus
    // the grid line plus 3.
    TimeTableGrid->setFont(font());
    SetRowHeightForFont(*TimeTableGrid, 3);
    // The heading never shrinks below 12 points; the texts under it take four fifths.
    const int headingPoints = font().pointSize() > 11 ? font().pointSize() : minHeadingPoints;
    QFont heading = font();
    heading.setPointSize(headingPoints);
    heading.setBold(true);
    lbPrfg->setFont(heading);
    QFont info = font();
    // For example, 12 points gives a 12-point heading and round(9.6) = 10-point info. A font sized
    // in pixels reports -1 points and so also gets 12.
    info.setPointSize(qRound(headingPoints * 4.0 / 5.0));
    info.setBold(false);
    lbPrfgInfo->setFont(info);
    PlaceLabels();
}

// Labels are sized to their text, so this must run again after each font or text change.
void TfraTimeTable::PlaceLabels()
{
    lbPrfg->adjustSize();
    lbPrfg->move(labelLeft, labelTop);
    lbPrfgInfo->adjustSize();
    // bottom() is the last pixel row of the heading, so +1 is the row below it and +2 adds the
    // gap.
    lbPrfgInfo->move(labelLeft, lbPrfg->geometry().bottom() + 1 + 2);
}

void TfraTimeTable::SetFrameColor(const QColor& color)
{
    // The frame and the splitter both get the colour in their Window and Button roles.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(JvOutlookSplitter1)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Button, color);
        widget->setPalette(palette);
    }
    const TGridColors& colors = TimeTableGrid->Colors();
    // The bar reads the grid's current normal text colour, so it shows whatever colours the grid
    // holds at that moment.
    Bar(InfoBar)->SetColors(color, colors.NormalText);
}

void TfraTimeTable::SetColors(const TGridColors& colors)
{
    TimeTableGrid->SetColors(colors);
    for (QLabel* label : {lbPrfg, lbPrfgInfo}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colors.NormalText);
        label->setPalette(palette);
    }
    // Runs after the grid has its new colours, so the bar takes the new normal text colour.
    SetFrameColor(colors.NormalBack);
}

QString TfraTimeTable::InfoText() const
{
    return Bar(InfoBar)->Text();
}

void TfraTimeTable::FillTimeTable(const TTimeTableData& data)
{
    // Every earlier highlight, row, label text and picture is removed before anything new is
    // written.
    m_highlightedRow = -1;
    TimeTableGrid->SetHighlightedRow(-1);
    TimeTableGrid->ClearRows();
    lbPrfg->clear();
    lbPrfgInfo->clear();
    Bar(InfoBar)->SetText(data.InfoText);
    imgSponsor->clear();

    // Fixed rows are switched off while the rows are rebuilt and set back to one at the end.
    TimeTableGrid->SetFixedRows(0);
    TimeTableGrid->SetRowCount(1);
    // This is the bare font height; FitRowHeights later raises each row to fit its lines.
    TimeTableGrid->SetDefaultRowHeight(FontPixelHeight(TimeTableGrid->font()));
    // Eight columns when the key columns and the first text fit beside each other.
    int probeWidth = 0;
    for (const QString& probe : data.LayoutProbe)
        probeWidth += TextPixelWidth(TimeTableGrid->font(), probe);
    // For example, probes measuring 120 + 80 + 200 = 400 px in a grid 600 px wide choose eight
    // columns. An empty probe list always chooses the narrower set.
    const bool eight = !data.LayoutProbe.isEmpty() && probeWidth < TimeTableGrid->ClientWidth();
    const QStringList headers = TimeTableHeaders(eight);
    TimeTableGrid->SetColCount(int(headers.size()));
    for (int col = 0; col < headers.size(); ++col)
        TimeTableGrid->SetCell(col, 0, headers[col]);

    // Row 0 holds the headers, so 0 entries still give 2 rows (headers and one empty row), and 5
    // entries give 6 rows.
    TimeTableGrid->SetRowCount(qMax(2, int(data.Entries.size()) + 1));
    for (int i = 0; i < int(data.Entries.size()); ++i) {
        const QStringList cells = TimeTableRow(data.Entries[std::size_t(i)], eight);
        for (int col = 0; col < cells.size(); ++col)
            TimeTableGrid->SetCell(col, i + 1, cells[col]);
    }
    // Only an index inside the entries highlights a row; otherwise the heading and the info stay
    // empty and the highlight stays -1.
    if (data.Highlighted >= 0 && data.Highlighted < int(data.Entries.size())) {
        // Plus one skips the header row.
        m_highlightedRow = data.Highlighted + 1;
        lbPrfg->setText(data.Heading);
        lbPrfgInfo->setText(TimeTableInfo(data.Entries[std::size_t(data.Highlighted)], eight));
    }
    TimeTableGrid->SetHighlightedRow(m_highlightedRow);
    TimeTableGrid->SetFixedRows(1);
    // Widths are fitted first, then the heights (inset 5), then the labels are placed for their
    // new texts.
    FitColumns();
    FitRowHeights(*TimeTableGrid, cellInset);
    TimeTableGrid->ClearSelection();
    PlaceLabels();

    // Because the throw comes first, a page with an error text never loads its sponsor picture and
    // keeps the cleared picture.
    if (!data.ErrorText.isEmpty())
        throw Exception(data.ErrorText);
    if (!data.SponsorPicture.isEmpty())
        imgSponsor->setPixmap(QPixmap::fromImage(LoadPicture(data.SponsorPicture)));
}

void TfraTimeTable::FitColumns()
{
    // Spare width goes to the columns from the division letter on.
    FitColumnWidths(*TimeTableGrid, false, cellInset, {}, {}, 4);
}

void TfraTimeTable::TimeTableGridDrawCell(QPainter& painter, int col, int row, const QRect& rect) const
{
    const TGridColors& colors = TimeTableGrid->Colors();
    QColor text = colors.NormalText;
    QColor back = colors.NormalBack;
    // Row 0 is checked first, so the headers keep their caption colours. The highlight is never 0
    // in any case, since it is an index plus one or -1.
    if (row == 0) {
        text = colors.CaptionText;
        back = colors.CaptionBack;
    } else if (row == m_highlightedRow) {
        text = colors.HighlightedText;
        back = colors.HighlightedBack;
    }
    painter.fillRect(rect, back);
    painter.setPen(text);
    painter.setFont(font());
    // The text is inset 5 px only from the left and top and is drawn in the frame's font, which
    // FontChanged also gave the grid.
    painter.drawText(rect.adjusted(cellInset, cellInset, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     TimeTableGrid->Cell(col, row));
}

} // namespace sv
