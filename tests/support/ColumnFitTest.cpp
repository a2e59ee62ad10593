#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "support/ColumnFit.h"

using namespace sv;

namespace {

// Two data rows under one fixed row; column texts 10 and 30 wide in the data rows.
TColumnFitGrid twoColumns(int clientWidth)
{
    TColumnFitGrid grid;
    grid.DefaultColWidth = 5;
    grid.GridLineWidth = 1;
    grid.ClientWidth = clientWidth;
    grid.FixedRows = 1;
    grid.TextWidths = {{60, 10, 8}, {2, 30, 20}};
    grid.TextRows = {false, false, false};
    return grid;
}

} // namespace

TEST(ColumnFit, MeasuresTextsAndSkipsTextRows)
{
    TColumnFitGrid grid = twoColumns(0);
    // width = text + line + 2 * margin; the fixed row counts unless skipped.
    EXPECT_EQ(FitColumnWidths(grid, false, 2, {}, {}, -1), (QList<int>{65, 35}));
    EXPECT_EQ(FitColumnWidths(grid, true, 2, {}, {}, -1), (QList<int>{15, 35}));
    grid.TextRows = {false, true, false};
    grid.TextWidths[1][1] = 500;
    EXPECT_EQ(FitColumnWidths(grid, true, 2, {}, {}, -1), (QList<int>{13, 25}));
    grid.TextWidths = {{0}, {0}};
    EXPECT_EQ(FitColumnWidths(grid, true, 2, {}, {}, -1), (QList<int>{5, 5}));
}

TEST(ColumnFit, SpreadsInProportionAndLastTakesTheRest)
{
    // Measured 15 and 35, total 52; spare = 100 - 52 - 1 = 47:
    // 47 * 15 / 52 = 13, 47 * 35 / 52 = 31, the last takes the 3 left over.
    const QList<int> widths = FitColumnWidths(twoColumns(100), true, 2, {}, {}, 0);
    EXPECT_EQ(widths, (QList<int>{28, 69}));
    EXPECT_EQ(widths[0] + widths[1] + 2 * 1, 100 - 1);
    // From the second column on only that one grows.
    EXPECT_EQ(FitColumnWidths(twoColumns(100), true, 2, {}, {}, 1), (QList<int>{15, 83}));
    // Less spare than columns: all of it goes to the last.
    EXPECT_EQ(FitColumnWidths(twoColumns(54), true, 2, {}, {}, 0), (QList<int>{15, 36}));
    // A start beyond the last column spreads nothing.
    EXPECT_EQ(FitColumnWidths(twoColumns(100), true, 2, {}, {}, 2), (QList<int>{15, 35}));
}

TEST(ColumnFit, NarrowsByHidingThenShrinking)
{
    TColumnFitGrid grid;
    grid.GridLineWidth = 1;
    grid.DefaultColWidth = 0;
    grid.ClientWidth = 100;
    grid.TextWidths = {{49}, {49}, {49}};
    grid.TextRows = {false};
    // Widths 50 each, total 153. Hiding the first leaves 103; d = 3 / 2 + 1 = 2.
    EXPECT_EQ(FitColumnWidths(grid, false, 0, {1, 2}, {0}, 0), (QList<int>{0, 48, 48}));
    // Without hiding: d = 53 / 1 + 1 = 54; a column no wider than d vanishes,
    // a wider one loses d (widths 50, 50, 100 in 150: d = 54).
    EXPECT_EQ(FitColumnWidths(grid, false, 0, {2}, {}, -1), (QList<int>{50, 50, 0}));
    grid.TextWidths[2] = {99};
    grid.ClientWidth = 150;
    EXPECT_EQ(FitColumnWidths(grid, false, 0, {2}, {}, -1), (QList<int>{50, 50, 46}));
    // Indexes outside the grid are ignored.
    EXPECT_EQ(FitColumnWidths(grid, false, 0, {7}, {-1}, -1), (QList<int>{50, 50, 100}));
}
