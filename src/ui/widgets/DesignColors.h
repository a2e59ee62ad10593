#pragma once

#include <QColor>

#include "config/Colors.h"

namespace sv {

// A design colour on screen: RGB values as they are, system colours through the
// application's palette, clNone and clDefault as the window background.
QColor ToQColor(TColor color);
// A colour of the screen as an RGB design colour (0x00BBGGRR).
TColor FromQColor(const QColor& color);

// The contrast ratio of two colours as the web's accessibility rules define it, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// text when it reads against back at ratio minimum; otherwise black or white,
// whichever reads better.
QColor ReadableOn(const QColor& text, const QColor& back, double minimum);

} // namespace sv
