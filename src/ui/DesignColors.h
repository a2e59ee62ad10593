#pragma once

#include <QColor>

#include "config/Colors.h"

namespace sv {

// A design colour on screen: RGB values as they are, system colours through the
// application's palette, clNone and clDefault as the window background.
QColor ToQColor(TColor color);

} // namespace sv
