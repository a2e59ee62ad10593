/*
 * Checks TGrid sizing and cell access. A new grid has no columns, rows or format rows. Shrinking a
 * dimension drops the cells that were cut off, so growing it again brings back empty cells. Bad
 * indexes and negative counts throw EIndexInvalid, with one message for indexes and one for each
 * count.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "support/Grid.h"

using namespace Qt::StringLiterals;
using namespace sv;

TEST(Grid, SizesAndCells)
{
    TGrid grid;
    EXPECT_EQ(grid.ColCount(), 0);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.FormatRows, 0);
    grid.SetColCount(3);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.RowCells(1), QStringList(3, QString()));
    // SetCell and GetCell take the column first, then the row.
    grid.SetCell(2, 1, u"x"_s);
    grid.SetCell(0, 1, u"a"_s);
    EXPECT_EQ(grid.RowCells(1), (QStringList{u"a"_s, QString(), u"x"_s}));

    // Cut off and grown again: the cells that were cut come back empty.
    grid.SetColCount(2);
    grid.SetRowCount(1);
    grid.SetColCount(3);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.RowCells(1), QStringList(3, QString()));
}

TEST(Grid, InvalidIndexes)
{
    TGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(2);
    // Returns the message of the EIndexInvalid that the action throws, or "no error" when nothing
    // is thrown.
    const auto message = [](auto action) {
        try {
            action();
        } catch (const EIndexInvalid& e) {
            return e.Message();
        }
        return u"no error"_s;
    };
    EXPECT_EQ(message([&] { grid.GetCell(3, 0); }), u"Invalid Index"_s);
    EXPECT_EQ(message([&] { grid.GetCell(0, -1); }), u"Invalid Index"_s);
    EXPECT_EQ(message([&] { grid.SetCell(0, 2, u"x"_s); }), u"Invalid Index"_s);
    EXPECT_EQ(message([&] { grid.RowCells(2); }), u"Invalid Index"_s);
    EXPECT_EQ(message([&] { grid.SetColCount(-1); }), u"Invalid ColCount"_s);
    EXPECT_EQ(message([&] { grid.SetRowCount(-1); }), u"Invalid RowCount"_s);
}
