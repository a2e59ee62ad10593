#include "config/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sv {

namespace {

// Rounded to the nearest integer and kept inside int: file values may be anything.
int RoundToInt(double value)
{
    constexpr double lowest = std::numeric_limits<int>::min() + 1.0;
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(std::clamp(value, lowest, highest)));
}

} // namespace

// Points and pixels convert as the font height of a 96 dpi screen: rounded to the
// nearest pixel, the height negative (it excludes the internal leading).
int TFont::HeightOfSize(int points)
{
    return RoundToInt(-static_cast<double>(points) * PixelsPerInch / 72.0);
}

int TFont::Size() const
{
    return RoundToInt(-static_cast<double>(Height) * 72.0 / PixelsPerInch);
}

void TFont::SetSize(int points)
{
    Height = HeightOfSize(points);
}

} // namespace sv
