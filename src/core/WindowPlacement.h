#pragma once

#include <optional>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace sv {

// Where the display's windows go, with the monitors as rectangles: the window only
// carries out what these decide.

// The monitor that holds the larger part of window; the first one (the primary
// monitor) when the window lies on none. -1 without monitors.
int ScreenIndexOf(const QRect& window, const QList<QRect>& screens);

// The bounds a chosen monitor gives the window before it is maximised there: 8 pixels
// inside the monitor's edges, down to the bottom of its work area.
QRect MonitorBounds(const QRect& screen, const QRect& workArea);

// The bounds of a size preset, by the tag of its action, on the monitor the window
// stands on: the size of the preset 192 pixels right of the monitor's left edge at its
// top; tag 4 ("@Vollbild@") the whole monitor. None for any other tag.
std::optional<QRect> PresetBounds(int tag, const QRect& screen);

// The floating windows beside the main window (outer bounds): the team window at its
// bottom right above the status bar, the overview at its top right.
QPoint TeamWindowPlace(const QRect& main, const QSize& team, int statusBarHeight);
QPoint OverviewWindowPlace(const QRect& main, const QSize& overview);

// On the result page the floating windows stand in a strip at the page's right edge
// that the page leaves free, so that they cover none of its rows: the overview at the
// strip's top, the team ranking at its bottom, the sponsor logo in what lies between.
// Sizes and places are outer bounds; an empty size: that window is not shown. No
// window is larger than its part of the strip, and the strip takes at most a third of
// the page (at least a fifth where a logo shows).
struct TSideStrip
{
    int Width = 0; // 0: nothing to place, the page keeps its whole width
    QRect Overview;
    QRect Team;
    QRect Logo;
};
TSideStrip SideStrip(const QRect& page, const QSize& overview, const QSize& team, bool logo);

// A floating window the user dragged goes along to another monitor: the same place
// relative to the monitor's top left corner, kept inside that monitor.
QPoint FollowToScreen(const QRect& window, const QRect& from, const QRect& to);

} // namespace sv
