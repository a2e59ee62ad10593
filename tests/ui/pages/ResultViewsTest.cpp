/*
 * Tests the grids of the result page piece by piece: copying a table into TSvGrid with its drawing
 * modes, painting captions and highlighted, text and frozen rows, and fitting columns by shrinking
 * the type before cutting. PaintedGrid paints through GridDrawCell and reads pixels back from a
 * grab, so colour checks see what the screen would show. The ResultFrame fixture puts TFraErgebnis
 * in a 1200 by 900 window and feeds it rankings built by Ranking. Further tests cover the team and
 * overview floating windows and the conversion of design colours.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QToolTip>

#include "UiFixture.h"
#include "config/SvSettings.h"
#include "core/DesignFont.h"
#include "support/Grid.h"
#include "ui/floating/FrmMannschaft.h"
#include "ui/floating/FrmUebersicht.h"
#include "ui/pages/FraErgebnis.h"
#include "ui/widgets/DesignColors.h"
#include "ui/widgets/GridDrawCell.h"
#include "ui/widgets/GridTools.h"
#include "ui/widgets/SvGrid.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::TSvGrid;

namespace {

// Builds a header row plus rows numbered from 1, each with start number 100 + i and the rider name
// "Reiter i". Ranking(3) gives 4 rows in all.
QList<QStringList> Ranking(int rows)
{
    QList<QStringList> table{{u"Platz"_s, u"Nr."_s, u"Reiter"_s}};
    for (int i = 1; i <= rows; ++i)
        table.append({QString::number(i), QString::number(100 + i), u"Reiter "_s + QString::number(i)});
    return table;
}

// A grid painted as on screen, with GridDrawCell and the given colours.
struct PaintedGrid
{
    TSvGrid grid;
    // Colours and the draw callback are set before the grid is shown at 600 by 300, so grab()
    // paints it at a known size in the test colours.
    explicit PaintedGrid(const sv::TGridColors& colors)
    {
        grid.SetColors(colors);
        grid.SetOnDrawCell([this](QPainter& painter, int col, int row, const QRect& rect) {
            sv::GridDrawCell(grid, painter, col, row, rect);
        });
        grid.resize(600, 300);
        grid.show();
    }
    // A pixel near the bottom of the row, x pixels into the grid's first cell.
    QColor PixelAt(int row, int x)
    {
        // grab() renders the widget on each call, so the pixel reflects the current scroll and
        // highlight state.
        const QImage image = grid.grab().toImage();
        const QRect cell = grid.CellRect(0, row);
        // Two pixels above the cell's bottom edge stays inside the row rather than on the line
        // below it.
        return image.pixelColor(cell.left() + x, cell.bottom() - 2);
    }
};

// The team table as the ranking builds it: place, team number, team name, team result;
// the captions as ids or as a catalogue translates them.
TGrid TeamTable(const QList<QStringList>& teams,
                const QStringList& captions = {u"{PLATZ}"_s, u"{MANUM}"_s, u"{MANAME}"_s, u"{ERGEBNIS}"_s})
{
    // Caption row first, then one row per team.
    QList<QStringList> rows{captions};
    rows.append(teams);
    return sv::test::MakeTable(rows);
}

// Width a column of the grid needs for its data rows: widest text, grid line and margins.
int DataWidth(const TSvGrid& grid, int col, int margin)
{
    // Starts from the default column width, so no column is reported narrower than that. Each data
    // row adds its text width, one grid line and the margin on both sides, e.g. 50 px of text with
    // margin 4 gives 50 + GridLineWidth + 8.
    int width = grid.DefaultColWidth();
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        width = qMax(width, sv::TextPixelWidth(grid.font(), grid.Cell(col, row)) + TSvGrid::GridLineWidth +
                                2 * margin);
    return width;
}

sv::TGridColors TestColors()
{
    // Three distinct colours, so each pixel check tells which kind of row it found: white normal,
    // red highlighted, blue caption.
    sv::TGridColors colors;
    colors.NormalBack = Qt::white;
    colors.HighlightedBack = Qt::red;
    colors.CaptionBack = Qt::blue;
    return colors;
}

} // namespace

TEST(GridCopy, FormatRowsBecomeDrawingModesAndRowsFitTheirText)
{
    TSvGrid grid;
    // The trailing 1 makes the first table row a format row. Its cells become per-column drawing
    // modes and the row itself does not reach the grid, so three table rows give two grid rows.
    const TGrid table = sv::test::MakeTable(
        {{u"2084"_s, u"2048"_s, u"x"_s}, {u"A"_s, u"B"_s, u"C"_s}, {u"1"_s, u"zwei\r\nZeilen"_s, u"3"_s}}, 1);
    sv::CopyTableToGrid(table, grid);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Cell(1, 0), u"B"_s);
    EXPECT_EQ(grid.Cell(1, 1), u"zwei\r\nZeilen"_s);
    EXPECT_EQ(grid.DrawMode(0), 2084);
    EXPECT_EQ(grid.DrawMode(1), 2048);
    EXPECT_EQ(grid.DrawMode(2), 0) << "not a number reads as 0";
    const int line = sv::FontPixelHeight(grid.font());
    // Two lines of text plus a grid line and 4 pixels, unless the default row height is larger.
    EXPECT_EQ(grid.RowHeight(1), qMax(grid.DefaultRowHeight(), 2 * line + TSvGrid::GridLineWidth + 4));

    // An empty ranking keeps the caption row and one empty row; old modes are gone.
    sv::CopyTableToGrid(sv::test::MakeTable({{u"Platz"_s}}), grid);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), QString());
    EXPECT_EQ(grid.DrawMode(0), 0);
}

TEST(GridCopy, DrawingModesMapToTextFlags)
{
    struct Case
    {
        int mode;
        int set;
        int unset;
    };
    // Each case lists flags that must all be set and flags that must all be clear. Other bits are
    // not checked.
    const Case cases[] = {
        {2084, Qt::TextSingleLine | Qt::AlignVCenter, Qt::TextShowMnemonic},
        {2048, Qt::AlignTop, Qt::TextShowMnemonic | Qt::TextSingleLine},
        {0, Qt::AlignTop | Qt::TextShowMnemonic, Qt::TextSingleLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const int flags = sv::TextFlagsOfDrawMode(c.mode);
        EXPECT_EQ(flags & c.set, c.set);
        EXPECT_EQ(flags & c.unset, 0);
    }
}

TEST(GridDrawing, TextRowsSpanTheRowInHighlightColoursExceptInTheStartList)
{
    // Runs twice: for next starters the text row takes the highlight colour, while as a start list
    // it keeps the normal background.
    for (const bool startList : {false, true}) {
        SCOPED_TRACE(startList ? "start list" : "next starters");
        PaintedGrid painted(TestColors());
        painted.grid.SetTextRowsHighlighted(!startList);
        sv::CopyTableToGrid(sv::test::MakeTable({{u"Nr"_s, u"Name"_s, u"Zeit"_s},
                                                 {u"1"_s, u"Anna"_s, u"10:00"_s},
                                                 {u"-"_s, u"Pause 10 min"_s, QString()}}),
                            painted.grid);
        // The pause row is merged into one cell whose right edge matches the last column of an
        // ordinary row.
        EXPECT_EQ(painted.grid.CellRect(2, 2), painted.grid.CellRect(0, 2)) << "the text row is one cell";
        EXPECT_EQ(painted.grid.CellRect(0, 2).right(), painted.grid.CellRect(2, 1).right());
        const QColor expected = startList ? QColor(Qt::white) : QColor(Qt::red);
        EXPECT_EQ(painted.PixelAt(2, 590), expected) << "beyond the last column too";
        EXPECT_EQ(painted.PixelAt(1, 590), QColor(Qt::white));
    }
}

TEST(GridDrawing, CaptionAndHighlightedRowUseTheirColourPairs)
{
    PaintedGrid painted(TestColors());
    sv::CopyTableToGrid(sv::test::MakeTable(Ranking(5)), painted.grid);
    painted.grid.SetHighlightedRow(3);
    painted.grid.UpdateLayoutNow();
    EXPECT_EQ(painted.PixelAt(3, 20), QColor(Qt::red));
    EXPECT_EQ(painted.PixelAt(2, 20), QColor(Qt::white));
    EXPECT_EQ(painted.PixelAt(0, 20), QColor(Qt::blue));
}

// The leaders stand still above the scrolling part: drawn in their own colours at their
// place while the rest of the ranking is scrolled far down, and they come back into
// the table when the grid no longer freezes them.
TEST(GridDrawing, FrozenRowsStayAboveTheScrollingPart)
{
    PaintedGrid painted(TestColors());
    // Frozen rows are set before the table is copied. SetTopRow(30) then scrolls only the rows
    // below the three leaders.
    painted.grid.SetFrozenRows(3);
    sv::CopyTableToGrid(sv::test::MakeTable(Ranking(40)), painted.grid);
    painted.grid.SetHighlightedRow(2);
    painted.grid.SetTopRow(30);
    ASSERT_EQ(painted.grid.TopRow(), 30);
    const QRect leader = painted.grid.CellRect(0, 3);
    // The leaders stay next to each other: row 3 starts one row height below row 2 while row 30 is
    // the top row.
    EXPECT_EQ(leader.top() - painted.grid.CellRect(0, 2).top(), painted.grid.RowHeight(2));
    EXPECT_LT(leader.bottom(), painted.grid.CellRect(0, 30).top()) << "row 30 follows the leaders";
    // Highlighted row 2 stays red while frozen, and leader row 1 stays white.
    EXPECT_EQ(painted.PixelAt(2, 20), QColor(Qt::red));
    EXPECT_EQ(painted.PixelAt(1, 20), QColor(Qt::white));
    EXPECT_EQ(painted.PixelAt(30, 20), QColor(Qt::white));
    // 40 ranked rows plus the caption give 41 rows.
    EXPECT_EQ(painted.grid.RowCount(), 41);
    EXPECT_EQ(painted.grid.Cell(2, 3), u"Reiter 3"_s);

    // At the end of the list, too, the scrolling part begins with a whole row right below
    // the leaders, whatever the height left for it: no row shows cut under them.
    for (const int extra : {0, 5, 11, 17}) {
        SCOPED_TRACE(extra);
        painted.grid.resize(600, 300 + extra);
        // The grid turns the request for the last row into some top row it allows. The checks
        // below show where that lands.
        painted.grid.SetTopRow(painted.grid.RowCount() - 1);
        QApplication::processEvents();
        const int top = painted.grid.TopRow();
        EXPECT_EQ(painted.grid.CellRect(0, top).top() - leader.top(), painted.grid.RowHeight(3));
        EXPECT_LE(painted.grid.CellRect(0, top - 1).bottom(), leader.bottom()) << "row " << top - 1;
        EXPECT_EQ(top + painted.grid.VisibleRowCount(), painted.grid.RowCount()) << "the last row whole";
    }

    // Unfreezing puts rows 1 to 3 back into the scrolling part, one after the other from top row
    // 1.
    painted.grid.SetFrozenRows(0);
    painted.grid.SetTopRow(1);
    EXPECT_EQ(painted.grid.CellRect(0, 3).top() - painted.grid.CellRect(0, 2).top(),
              painted.grid.RowHeight(2));
    EXPECT_EQ(painted.grid.RowHeight(3), painted.grid.RowHeight(20)) << "the heights kept while frozen";
}

// A grid that does not fit its width: first the type gets smaller, down to the floor;
// only then the widest text column is cut, and its texts end in "…".
TEST(GridFit, TypeGetsSmallerBeforeTheWidestTextColumnIsCut)
{
    // A short place, a long name and a result, so the name column is the widest text column.
    const QStringList texts{u"001"_s, u"Wiesenthal-Oberhausen, Maximiliane"_s, u"1,160.500"_s};
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(20);
    // widthAt gives the client width that holds all three texts at a point size, counting two grid
    // lines and two fit margins per text.
    const auto widthAt = [&](int points) {
        QFont type = font;
        type.setPointSize(points);
        int total = 0;
        for (const QString& text : texts)
            // The column with its grid line, and one more grid line between columns.
            total +=
                sv::TextPixelWidth(type, text) + 2 * TSvGrid::GridLineWidth + 2 * sv::TFraErgebnis::FitMargin;
        return total;
    };
    const struct
    {
        const char* name;
        int client;
        int pointsFrom, pointsTo;
        bool cut;
    } cases[] = {
        {"room enough", widthAt(20) + 40, 20, 20, false},
        {"smaller type", widthAt(16), 16, 19, false},
        {"cut at the floor", widthAt(12) - 100, 12, 12, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedGrid painted(TestColors());
        // A default column width of 1 and no scroll bars, so the client width set next is exactly
        // what the fit may use.
        painted.grid.SetDefaultColWidth(1);
        painted.grid.SetScrollBars(false, false);
        // SizeForClient turns the wanted client width into the widget size around it.
        painted.grid.resize(painted.grid.SizeForClient({c.client, 200}));
        sv::CopyTableToGrid(sv::test::MakeTable({{u"Platz"_s, u"Reiter"_s, u"Ergebnis"_s}, texts}),
                            painted.grid);
        ASSERT_EQ(painted.grid.ClientWidth(), c.client);
        sv::FitColumnsToWidth(painted.grid, font, 12, sv::TFraErgebnis::FitMargin, {}, -1);
        const TSvGrid& grid = painted.grid;
        EXPECT_GE(grid.font().pointSize(), c.pointsFrom);
        EXPECT_LE(grid.font().pointSize(), c.pointsTo);
        int total = 0;
        for (int col = 0; col < grid.ColCount(); ++col)
            total += grid.ColWidth(col) + TSvGrid::GridLineWidth;
        EXPECT_LE(total, grid.ClientWidth());
        for (int col = 0; col < grid.ColCount(); ++col) {
            const bool whole =
                sv::TextPixelWidth(grid.font(), grid.Cell(col, 1)) + TSvGrid::TextInset <= grid.ColWidth(col);
            // Every column stays whole, except the name column, column 1, in the cut case.
            EXPECT_EQ(whole, !(c.cut && col == 1)) << col;
        }
        EXPECT_EQ(grid.DefaultRowHeight(), sv::FontPixelHeight(grid.font()) + TSvGrid::GridLineWidth + 3)
            << "the rows follow the type";
    }
}

class ResultFrame : public ::testing::Test
{
protected:
    // The frame fills the window, which is shown so that sizes and layouts are applied.
    void SetUp() override
    {
        window.resize(1200, 900);
        frame = new sv::TFraErgebnis(&window);
        frame->setGeometry(0, 0, 1200, 900);
        window.show();
    }
    // Returns the ranking's top row, where autoscroll goes on.
    int Show(int ranked, int next, int highlighted)
    {
        // Ranking(next) becomes the next-starters table. highlighted is the ranking row of the
        // last result, -1 for none.
        return frame->ShowLastResult(u"101 Pferd"_s, u"Reiter"_s, sv::test::MakeTable(Ranking(ranked)),
                                     highlighted,
                                     sv::test::MakeTable({{u"Fehler"_s, u"Zeit"_s}, {u"4"_s, u"61.2"_s}}),
                                     sv::test::MakeTable(Ranking(next)));
    }
    QWidget window;
    sv::TFraErgebnis* frame = nullptr;
};

TEST_F(ResultFrame, PortraitSharesTheLowerAreaByRowCounts)
{
    Show(40, 2, -1);
    // With 40 ranked and 2 next, the ranking gets 80 percent of the lower panel. With 2 ranked and
    // 40 next, it drops to MinRankingHeight.
    EXPECT_EQ(frame->pnErgebnis->height(), int(0.8 * frame->pnlBottom->height()));
    Show(2, 40, -1);
    EXPECT_EQ(frame->pnErgebnis->height(), sv::TFraErgebnis::MinRankingHeight);
}

TEST_F(ResultFrame, LandscapeGivesTheRankingItsPercentageOfTheWindow)
{
    // Orientation 1 lays the splitter out side by side, and 50 percent of 1200 gives the ranking
    // 600 pixels.
    frame->SetPercentage(50);
    frame->SetOrientation(1);
    Show(10, 10, -1);
    EXPECT_EQ(frame->JvOutlookSplitter2->orientation(), Qt::Horizontal);
    EXPECT_EQ(frame->pnErgebnis->width(), 600);
}

// A new result leaves the ranking where it stands, so autoscroll goes on from there;
// only a last result out of sight is brought into the middle of the rows shown. The
// leaders stand above the scrolling part, always in sight.
TEST_F(ResultFrame, NewResultKeepsTheTopRowAndScrollsOnlyAnUnseenLastResultIntoView)
{
    Show(80, 2, -1);
    TSvGrid* grid = frame->ErgebnisGrid;
    const int visible = grid->VisibleRowCount();
    ASSERT_LT(visible, 40);
    const int lastTop = grid->RowCount() - visible; // the scroll range ends with the last row at the bottom
    const int top = 20;
    const int firstScrolled = 1 + sv::TFraErgebnis::LeaderRows;
    ASSERT_EQ(grid->FrozenRows(), sv::TFraErgebnis::LeaderRows);
    // middle centres a row: top = row - visible/2, kept between the first scrolled row and
    // lastTop. For row 79 with 81 rows, 79 - visible/2 exceeds lastTop = 81 - visible once visible
    // is above 4, so lastTop is used.
    const auto middle = [&](int row) { return qBound(firstScrolled, row - visible / 2, lastTop); };
    struct Case
    {
        const char* name;
        int highlighted;
        int top;
    };
    const Case cases[] = {
        {"no last result", -1, top},
        {"last result in sight", top + visible - 1, top},
        {"last result below", 79, middle(79)},
        {"last result above", 10, middle(10)},
        {"last result among the leaders", 3, top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from top row 20, so a kept top row can be told apart from a scroll.
        grid->SetTopRow(top);
        ASSERT_EQ(grid->TopRow(), top);
        EXPECT_EQ(Show(80, 2, c.highlighted), c.top) << "the autoscroll position";
        EXPECT_EQ(grid->TopRow(), c.top);
        // Only rows in the scrolling part can be checked against the top row. The leaders are
        // frozen.
        if (c.highlighted >= firstScrolled) {
            EXPECT_GE(c.highlighted, grid->TopRow());
            EXPECT_LT(c.highlighted, grid->TopRow() + visible);
        }
    }
}

// A large font: the columns fit their data, so the result column stays on screen; a
// heading wider than its column is cut with an ellipsis and shown whole as its tooltip.
TEST_F(ResultFrame, RankingAndNextStartersFitTheirDataAndCutWideHeadings)
{
    // At 32 points the headings together are wider than the grid, so the fit has to cut some of
    // them.
    QFont font = frame->font();
    font.setPointSize(32);
    frame->setFont(font);
    // The first table row is the format row, taken as such because of the trailing 1. The braced
    // ids form the caption row.
    const TGrid ranking = sv::test::MakeTable(
        {{u"2084"_s, u"2084"_s, u"2084"_s, u"2084"_s, u"2084"_s, u"2084"_s, u"2084"_s, u"2048"_s},
         {u"{PLATZ}"_s, u"{KOPFNR}"_s, u"{PFNAM}"_s, u"{NAME}"_s, u"{FEHLER}"_s, u"{ZEITFEHL1}"_s,
          u"{ZEIT1}"_s, u"{Ergebnis}"_s},
         {u"001"_s, u"K103"_s, u"Lord"_s, u"Claasen, Ole"_s, u"0"_s, u""_s, u"37.55"_s, u"0.00/37.55"_s},
         {u"002"_s, u"K101"_s, u"Cornet"_s, u"Albers, Jan"_s, u"4"_s, u"1"_s, u"39.10"_s, u"5.00/39.10"_s}},
        1);
    const TGrid next = sv::test::MakeTable(
        {{u"{STARTNUM}"_s, u"{KOPFNR}"_s, u"{PFNAM}"_s, u"{NAME}"_s, u"{TEAM}"_s, u"{VNAME}"_s},
         {u"005"_s, u"K105"_s, u"Ramiro"_s, u"Ebert, Pia"_s, u"NED"_s, u"NED"_s}});
    frame->ShowLastResult(u"101 Cornet"_s, u"Albers, Jan"_s, ranking, 2,
                          sv::test::MakeTable({{u"{PLATZ}"_s}, {u"002"_s}}), next);
    for (const TSvGrid* grid : {frame->ErgebnisGrid, frame->NextStarterGrid}) {
        SCOPED_TRACE(grid == frame->ErgebnisGrid ? "ranking" : "next starters");
        int captions = 0;
        for (int col = 0; col < grid->ColCount(); ++col)
            captions += sv::TextPixelWidth(grid->font(), grid->Cell(col, 0)) + TSvGrid::GridLineWidth +
                        2 * sv::TFraErgebnis::FitMargin;
        ASSERT_GT(captions, grid->ClientWidth()) << "the headings alone would not fit";
        const int last = grid->ColCount() - 1;
        // The last column's right edge stays within the client width measured from the first
        // column, so the result column is on screen.
        EXPECT_LE(grid->CellRect(last, 1).right(), grid->CellRect(0, 1).left() + grid->ClientWidth());
        int cut = 0;
        for (int col = 0; col < grid->ColCount(); ++col) {
            const QString caption = grid->Cell(col, 0);
            const bool fits =
                sv::TextPixelWidth(grid->font(), caption) + TSvGrid::TextInset <= grid->ColWidth(col);
            // A cut heading keeps its full text as a hint and shows a shortened caption. A whole
            // heading has no hint and an unchanged caption.
            EXPECT_EQ(grid->CaptionHint(col), fits ? QString() : caption) << col;
            EXPECT_EQ(grid->FittedCaption(col) == caption, fits) << col;
            cut += fits ? 0 : 1;
        }
        EXPECT_GT(cut, 0);
    }

    // The tooltip itself, over the cut heading of the ranking's first column.
    TSvGrid* ranked = frame->ErgebnisGrid;
    ASSERT_NE(ranked->CaptionHint(0), QString());
    const QPoint at = ranked->CellRect(0, 0).center();
    // The caption row is a child widget of the grid, so the help event goes to that child at the
    // point mapped into it.
    QWidget* captionRow = ranked->childAt(at);
    ASSERT_NE(captionRow, nullptr);
    QHelpEvent help(QEvent::ToolTip, captionRow->mapFrom(ranked, at), ranked->mapToGlobal(at));
    // sendEvent delivers the event at once, so QToolTip::text can be read right after.
    QApplication::sendEvent(captionRow, &help);
    EXPECT_EQ(QToolTip::text(), u"{PLATZ}"_s);
}

TEST_F(ResultFrame, LabelsAreBoldAndAtLeastTwelvePointsAndGridFitsBesideThem)
{
    QFont font = frame->font();
    font.setPointSize(8);
    frame->setFont(font);
    // An 8-point frame font still yields 12-point bold labels.
    Show(3, 3, -1);
    EXPECT_TRUE(frame->lbPferdeName->font().bold());
    EXPECT_EQ(frame->lbPferdeName->font().pointSize(), 12);
    // The single-result grid starts right of the horse name label, and its panel is tall enough to
    // hold the rider name label.
    EXPECT_GT(frame->EinzelErgGrid->x(), frame->lbPferdeName->geometry().right());
    EXPECT_GE(frame->pnEinzelErg->height(), frame->lbReiterName->geometry().bottom());
}

TEST(FloatingWindows, FontIsTwoThirdsAndAtLeastEight)
{
    // Two thirds, rounded down, with a floor of 8: 9 gives 6, which is raised to 8, 18 gives 12
    // and 30 gives 20.
    EXPECT_EQ(sv::TFrmMannschaft::GridFontSize(9), 8);
    EXPECT_EQ(sv::TFrmMannschaft::GridFontSize(18), 12);
    EXPECT_EQ(sv::TFrmMannschaft::GridFontSize(30), 20);
}

TEST(FloatingWindows, StandBesideTheRowsUntilDraggedAndReattachOnASizePreset)
{
    sv::test::TUiFixture fixture;
    // The result page alone: a first start without a configuration opens on the scoreboard.
    fixture.WriteConfig(QString(), {{u"ShowScoreboard"_s, u"false"_s}});
    auto main = fixture.Start();
    sv::TFrmUebersicht overview;
    sv::TFrmMannschaft team;
    main->SetSideWindows(&overview, &team);
    TSvSettings& settings = main->Settings();
    team.ShowTeamRanking(TeamTable({{u"001"_s, u"7"_s, u"Ein sehr langer Mannschaftsname"_s, u"8.00"_s}}),
                         settings.Design);
    overview.ShowStatistics(u"Übersicht"_s, u"Starter: 10"_s);

    // On the result page both stand in the strip the frame leaves free at its right.
    const auto inStrip = [&main](const QWidget& window) {
        const sv::TFraErgebnis* frame = main->ResultFrame();
        const QRect page(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        return frame->SideRoom() > 0 && page.contains(window.frameGeometry()) &&
               window.frameGeometry().left() > page.right() - frame->SideRoom();
    };
    main->LayoutRefresh();
    EXPECT_TRUE(inStrip(team));
    EXPECT_TRUE(inStrip(overview));
    EXPECT_LT(overview.frameGeometry().bottom(), team.frameGeometry().top()) << "the overview above the team";

    overview.move(5, 5); // the user drags it
    // Moving the overview clears only its own placement flag, so the team window is still placed
    // for it.
    EXPECT_FALSE(main->State().PlaceOverviewWindow);
    EXPECT_TRUE(main->State().PlaceTeamWindow);
    main->resize(1000, 800);
    // A resize does not bring a dragged window back.
    EXPECT_EQ(overview.pos(), QPoint(5, 5));

    // The 1024x768 preset sets the flag again and gives the main window the geometry checked next.
    sv::test::Child<QAction>(*main, u"A1024x768"_s)->trigger();
    EXPECT_TRUE(main->State().PlaceOverviewWindow);
    EXPECT_EQ(main->geometry(), QRect(192, 0, 1024, 768));
    main->LayoutRefresh();
    EXPECT_TRUE(inStrip(overview));
    EXPECT_TRUE(inStrip(team));
}

TEST(FloatingWindows, TeamGridTakesTheDesignColoursAndWrapsLongNames)
{
    sv::TFrmMannschaft team;
    TDesign design;
    design.BackgroundColor = clWhite;
    design.BackgroundColorCaption = clBlue;
    design.Font.SetSize(18);
    // Wider than the window may grow (half the screen).
    const QString longName = u"Reit- und Fahrverein Großenkneten und Umgebung von 1924 e. V. im Landkreis "
                             u"Oldenburg, Abteilung Springen und Dressur"_s;
    team.ShowTeamRanking(TeamTable({{u"001"_s, u"7"_s, longName, u"8.00"_s}}), design);
    // 18 points times two thirds gives 12.
    EXPECT_EQ(team.MannschaftGrid->font().pointSize(), 12);
    EXPECT_EQ(team.MannschaftGrid->Colors().CaptionBack, QColor(Qt::blue));
    const int oneLine = sv::FontPixelHeight(team.MannschaftGrid->font());
    // The name column is narrower than the name, so the text must wrap.
    ASSERT_LT(team.MannschaftGrid->ColWidth(2), sv::TextPixelWidth(team.MannschaftGrid->font(), longName));
    EXPECT_GT(team.MannschaftGrid->RowHeight(1), oneLine + 4) << "the cut name wraps onto more lines";
}

// Too narrow: the team number goes first, then the name is narrowed; spare width goes
// to the name and the result, never to place or number.
TEST(FloatingWindows, TeamFitHidesTheNumberThenShrinksTheNameAndSpreadsFromTheName)
{
    sv::TFrmMannschaft team;
    team.ShowTeamRanking(TeamTable({{u"001"_s, u"3"_s, u"Westfalen"_s, u"8.00"_s},
                                    {u"002"_s, u"12"_s, u"Weser-Ems"_s, u"12.25"_s}}),
                         TDesign());
    TSvGrid& grid = *team.MannschaftGrid;
    const int margin = sv::TFrmMannschaft::FitMargin;
    QList<int> need;
    int total = 0;
    // need holds each column's data width. total is what all four columns need, with their grid
    // lines.
    for (int col = 0; col < 4; ++col) {
        need.append(DataWidth(grid, col, margin));
        total += need.last() + TSvGrid::GridLineWidth;
    }
    ASSERT_GT(need[2], 30);
    // fitAt changes the window width by the difference, so the grid's client width is exactly
    // clientWidth before Fit.
    const auto fitAt = [&](int clientWidth) {
        team.resize(team.width() + clientWidth - grid.ClientWidth(), team.height());
        ASSERT_EQ(grid.ClientWidth(), clientWidth);
        team.Fit();
    };
    struct Case
    {
        const char* name;
        int clientWidth;
        QList<int> widths; // -1: wider than its texts need
    };
    const Case cases[] = {
        {"room to spare", total + 100, {need[0], need[1], -1, -1}},
        {"number hidden", total - need[1] / 2, {need[0], 0, need[2], need[3]}},
        {"name narrowed", total - need[1] - 21, {need[0], 0, need[2] - 22, need[3]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fitAt(c.clientWidth);
        for (int col = 0; col < 4; ++col) {
            if (c.widths[col] < 0)
                EXPECT_GT(grid.ColWidth(col), need[col]) << col;
            else
                EXPECT_EQ(grid.ColWidth(col), c.widths[col]) << col;
        }
    }
}

// As large as its table: every row shown without scrolling or empty space below, no
// column cut; a larger font or more teams make it larger. A caption wider than its data
// wraps, which makes its row higher than one line.
TEST(FloatingWindows, TeamWindowSizesItselfFromItsFontAndRows)
{
    const QStringList german{u"Pl."_s, u"Mannschaft Nr."_s, u"Mannschaft"_s, u"Ergebnis"_s};
    struct Case
    {
        const char* name;
        int points;
        int teams;
        QStringList captions;
    };
    const Case cases[] = {{"8 points, 2 teams", 8, 2, {}},
                          {"8 points, 6 teams", 8, 6, {}},
                          {"24 points, 2 teams", 24, 2, {}},
                          {"14 points, 7 teams, German captions", 14, 7, german}};
    QList<QSize> sizes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sv::TFrmMannschaft team;
        TDesign design;
        design.Font.SetSize(c.points);
        QList<QStringList> teams;
        for (int i = 1; i <= c.teams; ++i)
            teams.append({u"00"_s + QString::number(i), QString::number(i),
                          u"Mannschaft "_s + QString::number(i), u"12.25"_s});
        team.ShowTeamRanking(c.captions.isEmpty() ? TeamTable(teams) : TeamTable(teams, c.captions), design);
        const TSvGrid& grid = *team.MannschaftGrid;
        // The row heights together must equal the client height: no scrolling and no empty space
        // below.
        int rows = 0;
        for (int row = 0; row < grid.RowCount(); ++row)
            rows += grid.RowHeight(row);
        EXPECT_EQ(grid.ClientHeight(), rows);
        for (int col = 0; col < grid.ColCount(); ++col)
            EXPECT_GE(grid.ColWidth(col), DataWidth(grid, col, sv::TFrmMannschaft::FitMargin)) << col;
        sizes.append(team.size());
    }
    // More teams make the window taller; a larger font makes it both taller and wider.
    EXPECT_GT(sizes[1].height(), sizes[0].height());
    EXPECT_GT(sizes[2].height(), sizes[0].height());
    EXPECT_GT(sizes[2].width(), sizes[0].width());
}

TEST(DesignColours, RgbValuesKeepRedInTheLowestByteAndSystemColoursFollowThePalette)
{
    EXPECT_EQ(sv::ToQColor(clRed), QColor(255, 0, 0));
    // The value's low byte becomes red: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    EXPECT_EQ(sv::ToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(sv::ToQColor(clYellow), QColor(255, 255, 0));
    // System colour constants resolve through the application palette: Base for clWindow, Text for
    // clWindowText.
    EXPECT_EQ(sv::ToQColor(clWindow), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(sv::ToQColor(clWindowText), QApplication::palette().color(QPalette::Text));
}

TEST(DesignColours, TheResultPageTakesTheDesignOfTheSettings)
{
    sv::test::TUiFixture fixture;
    auto main = fixture.Start();
    main->Settings().Design.BackgroundColorHighlighted = clRed;
    main->Settings().Design.Font.SetSize(20);
    sv::test::Child<QAction>(*main, u"AErgebnis"_s)->trigger(); // closed
    sv::test::Child<QAction>(*main, u"AErgebnis"_s)->trigger(); // opened again with the design
    // The grids are checked after the page is reopened, to show it picked up the changed design.
    const TSvGrid* ranking = main->ResultFrame()->ErgebnisGrid;
    EXPECT_EQ(ranking->Colors().HighlightedBack, QColor(Qt::red));
    EXPECT_EQ(ranking->font().pointSize(), 20);
    // The row height follows the 20-point font: font pixel height plus a grid line plus 3 pixels.
    EXPECT_EQ(ranking->DefaultRowHeight(), sv::FontPixelHeight(ranking->font()) + TSvGrid::GridLineWidth + 3);
}
