/*
 * Lays out the results page: an outer vertical splitter holds the last-result group (horse and
 * rider labels beside or above its grid) over a second splitter with the ranking and the next
 * starters, stacked or side by side. Relayout positions labels and grid, sizes both splitters and
 * fits columns; resizes, side-room and orientation changes, splitter drags and new data all end in
 * it. The user's drags are kept in m_userHeight and m_percentage so later layouts honour them.
 * m_laidOut keeps resizes from laying out before the constructor's first Relayout.
 */
#include "FraErgebnis.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "support/Grid.h"
#include "ui/widgets/GridTools.h"
#include "ui/widgets/SvGrid.h"
#include "ui/window/FormTranslation.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Pixel positions and gaps inside the last-result group; labelMinPoints is passed to
// AddFontStyleMinSize for the labels' font.
constexpr int labelLeft = 8;
constexpr int labelTop = 24;
constexpr int gridTop = 8;
constexpr int labelGap = 5;
constexpr int gridGap = 21;
constexpr int panelBottomGap = 21;
constexpr int labelMinPoints = 12;

// Gives panel a margin-free layout with a captioned group box holding a new grid; the grid comes
// back through the reference, the group as the result.
QGroupBox* GroupWithGrid(QWidget* panel, const QString& captionId, TSvGrid*& grid, int defaultColWidth)
{
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(panel);
    SetTextId(group, captionId);
    panelLayout->addWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    grid = new TSvGrid(group);
    grid->SetDefaultColWidth(defaultColWidth);
    groupLayout->addWidget(grid);
    return group;
}

} // namespace

TFraErgebnis::TFraErgebnis(QWidget* parent) : QFrame(parent)
{
    setObjectName(u"FraErgebnis"_s);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Panes cannot be dragged down to nothing.
    JvOutlookSplitter1 = new QSplitter(Qt::Vertical, this);
    JvOutlookSplitter1->setChildrenCollapsible(false);
    layout->addWidget(JvOutlookSplitter1);

    pnEinzelErg = new QWidget(JvOutlookSplitter1);
    auto* topLayout = new QVBoxLayout(pnEinzelErg);
    topLayout->setContentsMargins(0, 0, 0, 0);
    grpEinzelErg = new QGroupBox(pnEinzelErg);
    SetTextId(grpEinzelErg, u"{letztes Ergebnis}"_s);
    topLayout->addWidget(grpEinzelErg);
    // Placed by Relayout; their texts are set at run time.
    lbPferdeName = new QLabel(grpEinzelErg);
    lbReiterName = new QLabel(grpEinzelErg);
    lbPferdeName->move(labelLeft, labelTop);
    lbReiterName->move(labelLeft, 48);
    EinzelErgGrid = new TSvGrid(grpEinzelErg);
    // A starting geometry only; Relayout sets the grid's position and size.
    EinzelErgGrid->setGeometry(280, gridTop, 539, 73);
    EinzelErgGrid->SetDefaultColWidth(100);
    // No scroll bars: LastResultPanelHeight gives the panel room for all its rows.
    EinzelErgGrid->SetScrollBars(false, false);
    JvOutlookSplitter1->addWidget(pnEinzelErg);

    pnlBottom = new QWidget(JvOutlookSplitter1);
    auto* bottomLayout = new QVBoxLayout(pnlBottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    JvOutlookSplitter2 = new QSplitter(Qt::Vertical, pnlBottom);
    JvOutlookSplitter2->setChildrenCollapsible(false);
    bottomLayout->addWidget(JvOutlookSplitter2);
    pnErgebnis = new QWidget(JvOutlookSplitter2);
    grpErgebnis = GroupWithGrid(pnErgebnis, u"{Rangierung}"_s, ErgebnisGrid, 50);
    pnNextStarter = new QWidget(JvOutlookSplitter2);
    grpNextStarter = GroupWithGrid(pnNextStarter, u"{Starter}"_s, NextStarterGrid, 50);
    JvOutlookSplitter2->addWidget(pnErgebnis);
    JvOutlookSplitter2->addWidget(pnNextStarter);
    JvOutlookSplitter1->addWidget(pnlBottom);

    // Each drag records the user's choice and lays out again.
    connect(JvOutlookSplitter1, &QSplitter::splitterMoved, this, &TFraErgebnis::JvOutlookSplitter1Moved);
    connect(JvOutlookSplitter2, &QSplitter::splitterMoved, this, &TFraErgebnis::JvOutlookSplitter2Moved);

    // On the unattended screen no list scrolls sideways: the fit keeps them within.
    for (TSvGrid* grid : {ErgebnisGrid, NextStarterGrid})
        grid->SetScrollBars(false, true);
    // The first LeaderRows data rows stay above the scrolling part; ShowLastResult counts them as
    // always in sight.
    ErgebnisGrid->SetFrozenRows(LeaderRows);
    for (TSvGrid* grid : {EinzelErgGrid, ErgebnisGrid, NextStarterGrid}) {
        EmptyGrid(*grid);
    }
    // Fonts come first, so the first Relayout, through ApplyOrientation, measures with the final
    // row heights; that Relayout also sets m_laidOut.
    FontChanged();
    ApplyOrientation();
}

void TFraErgebnis::SetCaptionColor(const QColor& color)
{
    // An unchanged colour returns early; changeEvent clears m_captionColor to get past this.
    if (color == m_captionColor)
        return;
    m_captionColor = color;
    for (QGroupBox* group : {grpEinzelErg, grpErgebnis, grpNextStarter}) {
        QPalette palette = group->palette();
        palette.setColor(QPalette::WindowText, color);
        group->setPalette(palette);
    }
    // The labels keep the frame's own text colour.
    for (QLabel* label : {lbPferdeName, lbReiterName}) {
        QPalette palette = label->palette();
        // The labels are children of grpEinzelErg, whose palette would pass the caption colour on
        // to them, so they are given the frame's text colour back.
        palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
        label->setPalette(palette);
    }
}

void TFraErgebnis::SetSideRoom(int width)
{
    if (width == m_sideRoom)
        return;
    m_sideRoom = width;
    // A right margin of width pixels leaves room beside the splitters; activate applies it at
    // once, so Relayout measures the narrower group.
    layout()->setContentsMargins(0, 0, width, 0);
    layout()->activate();
    if (m_laidOut)
        Relayout();
}

void TFraErgebnis::SetOrientation(int orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    ApplyOrientation();
}

void TFraErgebnis::SetColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    setPalette(palette);
}

void TFraErgebnis::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FontChanged();
    else if (event->type() == QEvent::PaletteChange && m_captionColor.isValid()) {
        const QColor caption = m_captionColor;
        m_captionColor = QColor();
        SetCaptionColor(caption);
    }
}

void TFraErgebnis::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Before the first Relayout nothing is positioned yet.
    if (m_laidOut)
        Relayout();
}

void TFraErgebnis::FontChanged()
{
    // No Relayout here; the positions follow on the next resize or new data.
    for (TSvGrid* grid : {EinzelErgGrid, ErgebnisGrid, NextStarterGrid}) {
        grid->setFont(font());
        SetRowHeightForFont(*grid, 3);
    }
    const QFont labelFont = AddFontStyleMinSize(font(), true, labelMinPoints);
    lbPferdeName->setFont(labelFont);
    lbReiterName->setFont(labelFont);
}

void TFraErgebnis::ApplyOrientation()
{
    // Orientation 0 stacks ranking over next starters; any other value puts them side by side, so
    // the splitter's sizes become widths.
    JvOutlookSplitter2->setOrientation(m_orientation == 0 ? Qt::Vertical : Qt::Horizontal);
    Relayout();
}

int TFraErgebnis::MainWindowWidth() const
{
    // The top-level window's width is the base of m_percentage.
    return window()->width();
}

int TFraErgebnis::LastResultPanelHeight() const
{
    // The panel needs the larger of the labels' bottom plus a gap and the grid's rows plus one
    // spare row, three grid lines and its offset below gridTop. Example: a rider label ending at
    // 67 gives 67+1+21=89; three rows of 18 with the grid at gridTop give 72 plus three grid
    // lines.
    const int byLabels = lbReiterName->geometry().bottom() + 1 + panelBottomGap;
    const int byGrid = RowsHeight(*EinzelErgGrid) + EinzelErgGrid->DefaultRowHeight() +
                       3 * TSvGrid::GridLineWidth + (EinzelErgGrid->y() - gridTop);
    return qMax(byLabels, byGrid);
}

void TFraErgebnis::Relayout()
{
    // Set first, so that from now on resizes and side-room changes lay out again.
    m_laidOut = true;
    // Large design fonts make the group caption taller than the form's fixed positions allow.
    const int captionHeight = QFontMetrics(grpEinzelErg->font()).height();
    lbPferdeName->adjustSize();
    lbReiterName->adjustSize();
    // The horse label sits 4 px below the caption's text height but never above labelTop: a
    // caption 30 high puts it at 34, one 16 high at 24. The rider label follows one label height
    // plus labelGap lower.
    lbPferdeName->move(labelLeft, qMax(labelTop, captionHeight + 4));
    lbReiterName->move(labelLeft, lbPferdeName->y() + lbPferdeName->height() + labelGap);

    const QFontMetrics labelMetrics(lbPferdeName->font());
    const int widest = qMax(labelMetrics.horizontalAdvance(lbPferdeName->text()),
                            labelMetrics.horizontalAdvance(lbReiterName->text()));
    // The grid starts gridGap right of the wider label text.
    int gridLeft = labelLeft + widest + gridGap;
    int top = qMax(gridTop, captionHeight);
    // Marks that do not fit beside the names even in the smallest type go below them,
    // over the whole width, rather than being cut.
    QFont floorType = font();
    floorType.setPointSize(ReadableFloorPoints(font()));
    // The data columns are measured at the floor size against the room right of the labels (group
    // width less gridLeft less 1): in a group 800 wide with gridLeft 300, anything over 499 px
    // moves the grid to the left edge below the rider label.
    if (DataColumnsWidth(*EinzelErgGrid, floorType, FitMargin) > grpEinzelErg->width() - gridLeft - 1) {
        gridLeft = labelLeft;
        top = lbReiterName->geometry().bottom() + 1 + labelGap;
    }
    EinzelErgGrid->move(gridLeft, top);

    int panelHeight = LastResultPanelHeight();
    // A dragged height (splitter position less the panel's y and 1) wins while it exceeds what the
    // content needs. With a drag to 150 and the panel at y 0, a need of 120 gives 149; a need of
    // 160 gives 160 and forgets the drag.
    if (m_userHeight >= 0) {
        if (panelHeight < m_userHeight - (pnEinzelErg->y() + 1))
            panelHeight = m_userHeight - (pnEinzelErg->y() + 1);
        else
            m_userHeight = -1;
    }
    // The rest of the outer splitter, less its handle, goes to the bottom panes, never negative.
    const int total = JvOutlookSplitter1->height() - JvOutlookSplitter1->handleWidth();
    JvOutlookSplitter1->setSizes({panelHeight, qMax(0, total - panelHeight)});
    // The grid fills the group's width right of gridLeft and the panel's height below top less
    // gridTop; qMax keeps both from going negative in a small frame.
    EinzelErgGrid->setGeometry(gridLeft, top, qMax(0, grpEinzelErg->width() - gridLeft - 1),
                               qMax(0, panelHeight - top - gridTop));

    const int bottomTotal =
        (m_orientation == 0 ? JvOutlookSplitter2->height() : JvOutlookSplitter2->width()) -
        JvOutlookSplitter2->handleWidth();
    if (m_orientation == 1) {
        // Side by side, the ranking gets m_percentage of the main window's width, e.g. 40 of 1200
        // gives 480, and the next starters get the rest.
        const int width = int(MainWindowWidth() * m_percentage / 100.0);
        JvOutlookSplitter2->setSizes({width, qMax(0, bottomTotal - width)});
    } else {
        // Stacked, the ranking's share is its data rows against both lists', capped at
        // MaxRankingShare, of pnlBottom's height, at least MinRankingHeight: 30 ranked and 10 next
        // give 0.75 before the cap. With no data rows the split keeps its sizes.
        const int ranked = ErgebnisGrid->RowCount() - ErgebnisGrid->FixedRows();
        const int next = NextStarterGrid->RowCount() - NextStarterGrid->FixedRows();
        double share = ranked + next == 0 ? 0.0 : double(ranked) / double(ranked + next);
        share = qMin(share, MaxRankingShare);
        if (share > 0) {
            const int height = qMax(int(share * pnlBottom->height()), MinRankingHeight);
            JvOutlookSplitter2->setSizes({height, qMax(0, bottomTotal - height)});
        }
    }

    // Within the screen's width: a wide heading is cut (its tooltip shows it whole), then
    // the type gets smaller, rather than pushing the result off the screen.
    const int floor = ReadableFloorPoints(font());
    FitColumnsToWidth(*ErgebnisGrid, font(), floor, FitMargin, {}, 2);
    FitColumnsToWidth(*EinzelErgGrid, font(), floor, FitMargin, {}, -1);
    // The next starters pass their last column in the list argument, and 3 instead of 2 once
    // m_startIntervalKnown.
    FitColumnsToWidth(*NextStarterGrid, font(), floor, FitMargin, {NextStarterGrid->ColCount() - 1},
                      m_startIntervalKnown ? 3 : 2);
}

void TFraErgebnis::JvOutlookSplitter1Moved(int pos)
{
    // Relayout turns the stored position into a panel height and drops it once the content needs
    // more.
    m_userHeight = pos;
    Relayout();
}

void TFraErgebnis::JvOutlookSplitter2Moved(int pos)
{
    // Only side by side does a drag set the percentage of the main window's width, signalled for
    // others; stacked, Relayout sets the split from the row counts again whenever there are data
    // rows. A zero width would divide by zero, hence the guard.
    if (m_orientation == 1 && MainWindowWidth() > 0) {
        m_percentage = double(pos) / double(MainWindowWidth()) * 100.0;
        emit PercentageChanged(m_percentage);
    }
    Relayout();
}

// Fills the labels and the three grids, lays out, scrolls the ranking only when needed, and
// returns the ranking's resulting top row.
int TFraErgebnis::ShowLastResult(const QString& horseLine, const QString& riderLine, const TGrid& ranking,
                                 int highlightedRow, const TGrid& lastResult, const TGrid& nextStarters)
{
    lbPferdeName->setText(horseLine);
    lbReiterName->setText(riderLine);
    CopyTableToGrid(ranking, *ErgebnisGrid);
    ErgebnisGrid->SetHighlightedRow(highlightedRow);
    CopyTableToGrid(lastResult, *EinzelErgGrid);
    CopyTableToGrid(nextStarters, *NextStarterGrid);
    // Laid out first, so that the scroll below sees the ranking's final height.
    Relayout();
    // The ranking stays where it stands, so autoscroll goes on from there; only a last
    // result out of sight is brought into the middle of the rows shown. The leaders
    // above the scrolling part are always in sight.
    ErgebnisGrid->UpdateLayoutNow();
    // Read after UpdateLayoutNow, so top row and visible count match the new size.
    const int top = ErgebnisGrid->TopRow();
    const int visible = ErgebnisGrid->VisibleRowCount();
    const int leaders = ErgebnisGrid->FixedRows() + ErgebnisGrid->FrozenRows();
    // Example: top 10, 8 rows visible, highlighted 25: the top becomes 25-4=21. A highlighted row
    // among the leaders, or a hidden grid, leaves the scroll as it is.
    if (highlightedRow >= leaders && ErgebnisGrid->isVisible() &&
        (highlightedRow < top || highlightedRow >= top + visible))
        ErgebnisGrid->SetTopRow(highlightedRow - visible / 2);
    return ErgebnisGrid->TopRow();
}

void TFraErgebnis::ClearLastResult()
{
    // Labels and grid are emptied and the grid hidden; there is no Relayout here.
    lbPferdeName->clear();
    lbReiterName->clear();
    EmptyGrid(*EinzelErgGrid);
    EinzelErgGrid->hide();
}

void TFraErgebnis::EmptyLists()
{
    // Both lists and the highlight are cleared, then laid out again.
    EmptyGrid(*ErgebnisGrid);
    EmptyGrid(*NextStarterGrid);
    ErgebnisGrid->SetHighlightedRow(-1);
    Relayout();
}

} // namespace sv
