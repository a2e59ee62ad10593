/*
 * Pure geometry for placing the display's windows: each function takes monitor, work-area and
 * window rectangles and returns a rectangle or a point, with no shared state and no required call
 * order. Presets and monitor bounds size the main window. The two Place functions set the floating
 * windows against the main window's edges. SideStrip stacks them down the right edge of a page,
 * and FollowToScreen moves a window to another monitor and clamps it inside.
 */
#include "core/WindowPlacement.h"

#include <algorithm>
#include <array>

namespace sv {

namespace {

constexpr int monitorInset = 8;
constexpr int presetLeft = 192;
constexpr int sideWindowGap = 10;
constexpr int overviewRightGap = 70;
constexpr int fullScreenTag = 4;

constexpr std::array<QSize, 7> presetSizes{{
    {878, 674},
    {1024, 768},
    {800, 600},
    {1280, 1024},
    {},
    {1680, 1050},
    {1920, 1080},
}};

qint64 Area(const QRect& rect)
{
    // An empty intersection counts as zero, and the product is taken in 64 bits so that large
    // rectangles cannot overflow int.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

int ScreenIndexOf(const QRect& window, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return -1;
    // Starts at the first monitor with area 0, so only a strictly larger overlap moves it: a
    // window on no monitor, or a tie, stays with the lower index.
    int best = 0;
    qint64 bestArea = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const qint64 area = Area(screens[i].intersected(window));
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

QRect MonitorBounds(const QRect& screen, const QRect& workArea)
{
    // The height runs from the monitor's top to the exclusive bottom edge of the work area, less
    // an inset at each end; e.g. screen 0,0 1920x1080 with work-area bottom 1039 gives 8,8
    // 1904x1024.
    return {screen.left() + monitorInset, screen.top() + monitorInset, screen.width() - 2 * monitorInset,
            workArea.bottom() + 1 - screen.top() - 2 * monitorInset};
}

std::optional<QRect> PresetBounds(int tag, const QRect& screen)
{
    if (tag == fullScreenTag)
        return screen;
    if (tag < 0 || tag >= int(presetSizes.size()))
        return std::nullopt;
    return QRect(screen.topLeft() + QPoint(presetLeft, 0), presetSizes[std::size_t(tag)]);
}

QPoint TeamWindowPlace(const QRect& main, const QSize& team, int statusBarHeight)
{
    // With main 0,0 1000x800, team 200x150 and a status bar of 20, this gives 790,620.
    return {main.x() + main.width() - team.width() - sideWindowGap,
            main.y() + main.height() - team.height() - statusBarHeight - sideWindowGap};
}

QPoint OverviewWindowPlace(const QRect& main, const QSize& overview)
{
    return {main.x() + main.width() - overview.width() - overviewRightGap, main.y()};
}

TSideStrip SideStrip(const QRect& page, const QSize& overview, const QSize& team, bool logo)
{
    TSideStrip strip;
    // A window that is not shown adds no width; with no windows and no logo the strip stays at
    // width 0.
    const int wanted = std::max(overview.isEmpty() ? 0 : overview.width(), team.isEmpty() ? 0 : team.width());
    if (wanted == 0 && !logo)
        return strip;
    // The gap is counted on both sides, capped at a third of the page; e.g. page width 1200 and
    // widest window 300 give min(320, 400) = 320, and a logo then raises it only to a fifth (240),
    // so the width stays 320.
    strip.Width = std::min(wanted + 2 * sideWindowGap, page.width() / 3);
    if (logo)
        strip.Width = std::max(strip.Width, page.width() / 5);
    const int left = page.right() + 1 - strip.Width + sideWindowGap;
    const int inner = strip.Width - 2 * sideWindowGap;
    int top = page.top() + sideWindowGap;
    int bottom = page.bottom() + 1 - sideWindowGap;
    if (!overview.isEmpty()) {
        // The overview gets at most a third of the strip's height, and the next window starts one
        // gap below it.
        strip.Overview = QRect(QPoint(left, top), overview.boundedTo(QSize(inner, (bottom - top) / 3)));
        top = strip.Overview.bottom() + 1 + sideWindowGap;
    }
    if (!team.isEmpty()) {
        const QSize size = team.boundedTo(QSize(inner, bottom - top));
        // The team window is anchored to the strip's bottom right, and the space left for the logo
        // ends one gap above it.
        strip.Team = QRect(QPoint(left + inner - size.width(), bottom - size.height()), size);
        bottom = strip.Team.top() - sideWindowGap;
    }
    // The logo gets only the space that remains between the windows, and only when that space has
    // a positive height.
    if (logo && bottom > top)
        strip.Logo = QRect(left, top, inner, bottom - top);
    return strip;
}

QPoint FollowToScreen(const QRect& window, const QRect& from, const QRect& to)
{
    const QPoint moved = window.topLeft() - from.topLeft() + to.topLeft();
    // Inside the monitor, its top left corner first where the window is larger.
    const int x = std::max(to.left(), std::min(moved.x(), to.right() + 1 - window.width()));
    // E.g. target 1920,0 1920x1080 and a 400x300 window moved to x 3700: min(3700, 3440) gives
    // 3440.
    const int y = std::max(to.top(), std::min(moved.y(), to.bottom() + 1 - window.height()));
    return {x, y};
}

} // namespace sv
