#pragma once

#include <QColor>

#include "config/Colors.h"

namespace sv {

// A design colour on screen: RGB values as they are, system colours through the
// application's palette, clNone and clDefault as the window background.
QColor ToQColor(TColor color);
// A colour of the screen as an RGB design colour (0x00BBGGRR).
TColor FromQColor(const QColor& color);

} // namespace sv
