#pragma once

#include <QColor>
#include <QFont>

#include "config/Colors.h"
#include "config/Font.h"

namespace sv {

// A design colour on screen: RGB values as they are, system colours through the
// application's palette, clNone and clDefault as the window background.
QColor ToQColor(TColor color);

// The design font on screen (size in points, style, pitch); the family falls back to
// what the system has when the named one is missing.
QFont ToQFont(const TFont& font);

} // namespace sv
