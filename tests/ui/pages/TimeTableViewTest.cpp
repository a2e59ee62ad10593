/*
 * Checks the time-table page in two ways: through the main window against the demo show, and
 * directly on a TfraTimeTable filled with hand-built data. The demo test pins date, time and court
 * filter per case, then compares the heading, info line, listed courts, time order and highlighted
 * row, and saves a screenshot. The direct test covers the font-size rules, the choice between
 * layouts, the column widths, a missing sponsor picture and an empty table.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>

#include "UiFixture.h"
#include "refresh/TimeTable.h"
#include "ui/pages/FraTimeTable.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// Collects one column's cells from row 1 on, leaving out the header row.
QStringList Column(const TSvGrid& grid, int col)
{
    QStringList cells;
    for (int row = 1; row < grid.RowCount(); ++row)
        cells.append(grid.Cell(col, row));
    return cells;
}

// Kept beside the test binary for a look at the page.
void SaveScreenshot(QWidget& widget, const QString& name)
{
    // Pending events are processed first so the grab shows the page after layout.
    QCoreApplication::processEvents();
    QDir().mkpath(u"screenshots"_s);
    widget.grab().save(u"screenshots/"_s + name + u".png"_s);
}

TEST(TimeTableView, DemoShowOnBothDaysWithCourtFilters)
{
    const QDate today = QDate::currentDate();
    // Each case sets day, time and court. The heading is the highlighted competition, or empty
    // when nothing is due; info is a fragment of the line below it; courts is the set of court
    // names the grid must list. The {empty} court case expects only rows without a court.
    const struct
    {
        QString name;
        QDate day;
        QString time;
        QString court;
        QString heading; // empty: nothing is due
        QString info;    // a line of the information under the heading
        QStringList courts;
    } cases[] = {
        {u"timetable-day1"_s,
         today,
         u"14:40"_s,
         QString(),
         u"03/2 Springprüfung Kl. M* mit Stechen"_s,
         u"Fehler/Zeit mit einem Stechen"_s,
         {u"Springplatz"_s, u"Dressurplatz"_s}},
        {u"timetable-day2"_s,
         today.addDays(1),
         u"11:05"_s,
         QString(),
         u"15/1 Dressurprüfung Kl. M"_s,
         u"Aufgabe M6"_s,
         {u"Springplatz"_s, u"Dressurplatz"_s, QString()}},
        {u"timetable-day2-jumping"_s,
         today.addDays(1),
         u"11:05"_s,
         u"Springplatz"_s,
         u"12/1 Springprüfung Kl. S* mit Stechen"_s,
         u"Ehrenpreis gestiftet von Reitsport Schröder"_s,
         {u"Springplatz"_s}},
        {u"timetable-day2-nocourt"_s,
         today.addDays(1),
         u"16:00"_s,
         u"{empty}"_s,
         u"18/1 Longierwettbewerb"_s,
         QString(),
         {QString()}},
        {u"timetable-day2-early"_s,
         today.addDays(1),
         u"06:00"_s,
         u"Dressurplatz"_s,
         QString(),
         QString(),
         {u"Dressurplatz"_s}},
    };
    sv::test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The config is rewritten before each fresh start: result page off, time table on, court
        // filter taken from the case.
        fixture.WriteConfig(
            folder, {{u"ShowResult"_s, u"false"_s}, {u"ShowTimeTable"_s, u"true"_s}, {u"Court"_s, c.court}});
        // The /DATETIME switch pins the clock, e.g. the next day at 06:00, where the last case
        // expects nothing due.
        auto main = fixture.Start({u"/DATETIME:"_s + c.day.toString(u"yyyy-MM-dd"_s) + u' ' + c.time});
        main->UpdateView(true);
        TfraTimeTable* page = main->TimeTableFrame();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(main->StatusText(0).isEmpty()) << main->StatusText(0).toStdString();
        const TSvGrid& grid = *page->TimeTableGrid;
        EXPECT_EQ(page->lbPrfg->text(), c.heading);
        // The info line repeats the pinned moment with seconds, followed by the court filter, e.g.
        // the day, then 14:40:00 and an empty court.
        EXPECT_EQ(page->InfoText(), c.day.toString(u"dd.MM.yyyy"_s) + u' ' + c.time + u":00 "_s + c.court);
        const QStringList courts = Column(grid, 0);
        // Compared as sets, so the order and repeats of courts in the grid do not matter.
        EXPECT_EQ(QSet<QString>(courts.begin(), courts.end()),
                  QSet<QString>(c.courts.begin(), c.courts.end()));
        // The competition with a reference number never shows.
        EXPECT_FALSE(Column(grid, 3).contains(u"16"_s));
        const QStringList times = Column(grid, 1);
        // Times in hh:mm form sort as text in time order.
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
        if (c.heading.isEmpty()) {
            EXPECT_EQ(page->HighlightedRow(), -1);
            EXPECT_TRUE(page->lbPrfgInfo->text().isEmpty());
        } else {
            const int row = page->HighlightedRow();
            ASSERT_GT(row, 0);
            // The heading starts with competition and section, e.g. 03/2, which must equal columns
            // 3 and 4 of the highlighted row joined by a slash.
            EXPECT_EQ(grid.Cell(3, row) + u'/' + grid.Cell(4, row), c.heading.section(u' ', 0, 0));
            EXPECT_TRUE(page->lbPrfgInfo->text().contains(c.info)) << page->lbPrfgInfo->text().toStdString();
        }
        SaveScreenshot(*main, c.name);
    }
}

TEST(TimeTableView, FontRulesLayoutsAndPictureErrors)
{
    TfraTimeTable page;
    page.resize(1200, 600);
    QFont font(u"DejaVu Sans"_s);
    // The heading size is the font size but at least 12; the info line is 0.8 of that, rounded. So
    // 8 gives 12 and 10, 11 gives 12 and 10, 20 gives 20 and 16.
    for (const int points : {8, 11, 12, 20}) {
        font.setPointSize(points);
        page.setFont(font);
        const int heading = qMax(points, 12);
        EXPECT_EQ(page.lbPrfg->font().pointSize(), heading) << points;
        EXPECT_TRUE(page.lbPrfg->font().bold());
        EXPECT_EQ(page.lbPrfgInfo->font().pointSize(), qRound(heading * 0.8)) << points;
        EXPECT_FALSE(page.lbPrfgInfo->font().bold());
    }
    font.setPointSize(10);
    page.setFont(font);
    page.show();

    TTimeTableData data;
    data.InfoText = u"17.05.2026 10:30:00 A"_s;
    TTimeTableEntry entry;
    entry.PRNR = u"01"_s;
    entry.PRFBEZ = u"Springprüfung"_s;
    entry.Texts = {u"Text & more"_s};
    entry.RICHTER1 = u"Judge"_s;
    data.Entries = {entry, entry};
    data.Highlighted = 1;
    data.Heading = u"01 Springprüfung"_s;
    const struct
    {
        int probeChars;
        bool eight;
    } layouts[] = {{20, true}, {400, false}};
    // A 20-character probe must lead to the eight-column layout, a 400-character one to the other;
    // the title cell and info line must follow the layout chosen.
    for (const auto& l : layouts) {
        data.LayoutProbe = {QString(l.probeChars, u'A')};
        page.FillTimeTable(data);
        EXPECT_EQ(page.EightColumns(), l.eight);
        // Entry index 1 is expected on grid row 2, one below it, because row 0 is the header.
        EXPECT_EQ(page.HighlightedRow(), 2);
        EXPECT_EQ(page.TimeTableGrid->Cell(5, 2), TimeTableTitleCell(entry, l.eight));
        EXPECT_EQ(page.lbPrfgInfo->text(), TimeTableInfo(entry, l.eight));
        // Rows grow with their lines.
        EXPECT_GT(page.TimeTableGrid->RowHeight(1), page.TimeTableGrid->DefaultRowHeight());
    }
    int columns = 0;
    // The widths of all columns are summed so the test can check that the spare width is handed
    // out without loss.
    for (int col = 0; col < page.TimeTableGrid->ColCount(); ++col)
        columns += page.TimeTableGrid->ColWidth(col);
    // The spare width is handed out whole: the columns with their grid lines fill the grid.
    EXPECT_NEAR(columns + page.TimeTableGrid->ColCount() * TSvGrid::GridLineWidth,
                page.TimeTableGrid->ClientWidth(), 1);

    // A missing picture is reported; the rest of the page stands.
    data.SponsorPicture = u"/nonexistent/logo.png"_s;
    // A picture that cannot be loaded throws, yet the highlighted row and heading set before the
    // throw stay.
    EXPECT_THROW(page.FillTimeTable(data), std::exception);
    EXPECT_EQ(page.HighlightedRow(), 2);
    EXPECT_EQ(page.lbPrfg->text(), data.Heading);

    data.Entries.clear();
    data.Highlighted = -1;
    data.SponsorPicture.clear();
    // With no entries the grid keeps its header and one blank row, and nothing is highlighted.
    page.FillTimeTable(data);
    EXPECT_EQ(page.TimeTableGrid->RowCount(), 2) << "header and one empty row";
    EXPECT_EQ(page.HighlightedRow(), -1);
    EXPECT_TRUE(page.lbPrfg->text().isEmpty());
}

} // namespace
