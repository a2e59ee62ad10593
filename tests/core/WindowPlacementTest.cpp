/*
 * Tests the geometry helpers that place the display and its floating windows across several
 * monitors. Three fixed screen rectangles serve as input: the primary at the origin, one to its
 * right and one above it. The helpers pick a window's monitor by overlap, size presets on a
 * monitor, fill a chosen monitor and keep dragged windows at their relative place. The PrintTo
 * overloads let gtest print QRect and QPoint values in failure messages.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "core/WindowPlacement.h"

// Readable failures.
inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << '(' << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ')';
}

// gtest finds these overloads by argument type when an EXPECT_EQ on points or rectangles fails.
inline void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << '(' << point.x() << ", " << point.y() << ')';
}

using namespace sv;

namespace {

// The operator's monitor on the left (primary), the arena screen right of it and a
// third one above it.
const QRect operatorScreen(0, 0, 1920, 1080);
const QRect arenaScreen(1920, 0, 1280, 1024);
// Negative y puts this screen above the primary; its bottom edge meets y = 0.
const QRect upperScreen(0, -900, 1600, 900);
const QList<QRect> screens{operatorScreen, arenaScreen, upperScreen};

} // namespace

TEST(WindowPlacement, TheWindowIsOnTheMonitorThatHoldsMostOfIt)
{
    struct Case
    {
        const char* name;
        QRect window;
        int expected;
    };
    // A window spanning x 1800..2600 overlaps the operator's screen by 120 px and the arena screen
    // by 680 px, so the result is 1. For 1500..2300 the overlaps are 420 and 380, so the result is
    // 0.
    const Case cases[] = {
        {"inside the arena screen", QRect(2000, 100, 800, 600), 1},
        {"mostly on the arena screen", QRect(1800, 0, 800, 600), 1},
        {"mostly on the operator's", QRect(1500, 0, 800, 600), 0},
        {"above", QRect(100, -800, 800, 600), 2},
        {"on no monitor: the primary one", QRect(-5000, 0, 800, 600), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenIndexOf(c.window, screens), c.expected);
    }
    // With no screens at all, the result is -1.
    EXPECT_EQ(ScreenIndexOf(QRect(0, 0, 10, 10), {}), -1);
}

TEST(WindowPlacement, SizePresetsAndFullScreenStayOnTheMonitorOfTheWindow)
{
    struct Case
    {
        const char* name;
        int tag;
        QRect screen;
        std::optional<QRect> expected;
    };
    // Presets sit 192 px right of the screen's left edge and at its top, whatever the screen's
    // width. Tag 4 is the whole screen, and tags outside 0..6 give nullopt.
    const Case cases[] = {
        {"standard size on the operator's", 0, operatorScreen, QRect(192, 0, 878, 674)},
        {"1024x768 on the arena screen", 1, arenaScreen, QRect(2112, 0, 1024, 768)},
        {"800x600 above", 2, upperScreen, QRect(192, -900, 800, 600)},
        {"1280x1024", 3, arenaScreen, QRect(2112, 0, 1280, 1024)},
        {"full screen on the arena screen", 4, arenaScreen, arenaScreen},
        {"full screen above", 4, upperScreen, upperScreen},
        {"1680x1050", 5, operatorScreen, QRect(192, 0, 1680, 1050)},
        {"1920x1080", 6, arenaScreen, QRect(2112, 0, 1920, 1080)},
        {"no such preset", 7, arenaScreen, std::nullopt},
        {"no such preset below", -1, arenaScreen, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PresetBounds(c.tag, c.screen), c.expected);
    }
}

TEST(WindowPlacement, AChosenMonitorTakesTheWindowAndTheFloatingWindowsAlong)
{
    // The window 8 pixels inside the monitor, down to its work area's bottom.
    EXPECT_EQ(MonitorBounds(arenaScreen, QRect(1920, 0, 1280, 984)), QRect(1928, 8, 1264, 968));
    // With the whole screen as work area, the result is inset 8 px on each side: 1600 - 16 = 1584
    // and 900 - 16 = 884.
    EXPECT_EQ(MonitorBounds(upperScreen, upperScreen), QRect(8, -892, 1584, 884));

    // Beside the main window: the team window above the status bar at the bottom
    // right, the overview at the top right.
    const QRect main(1920, 0, 1280, 1024);
    // The expected point is 3200 - 400 - 10 = 2790 and 1024 - 20 - 300 - 10 = 694: a 10 px margin
    // from the right edge and above the 20 px bar.
    EXPECT_EQ(TeamWindowPlace(main, QSize(400, 300), 20), QPoint(2790, 694));
    EXPECT_EQ(OverviewWindowPlace(main, QSize(324, 77)), QPoint(2806, 0));

    // Dragged floating windows keep their place on their monitor, inside the new one.
    struct Case
    {
        const char* name;
        QRect window;
        QRect from;
        QRect to;
        QPoint expected;
    };
    // The offset within the old monitor carries over, so x 100 becomes 2020. Where that overflows,
    // the window is pushed back inside: 3200 - 324 = 2876 and 1024 - 77 = 947 on the arena screen,
    // or 1600 - 324 = 1276 and 0 - 77 = -77 on the upper screen.
    const Case cases[] = {
        {"same place on the arena screen", QRect(100, 50, 324, 77), operatorScreen, arenaScreen,
         QPoint(2020, 50)},
        {"back to the operator's", QRect(2020, 50, 324, 77), arenaScreen, operatorScreen, QPoint(100, 50)},
        {"kept inside a smaller monitor", QRect(1800, 1000, 324, 77), operatorScreen, arenaScreen,
         QPoint(2876, 947)},
        {"onto a monitor above", QRect(1800, 1000, 324, 77), operatorScreen, upperScreen, QPoint(1276, -77)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FollowToScreen(c.window, c.from, c.to), c.expected);
    }
}
