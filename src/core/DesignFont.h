#pragma once

#include <QFont>
#include <QString>

#include "config/Font.h"

namespace sv {

// The design font on screen (size in points, style, pitch); the family falls back to
// what the system has when the named one is missing.
QFont ToQFont(const TFont& font);

// Font measuring on the screen (or the offscreen platform without one).
int FontPixelHeight(const QFont& font);
int TextPixelWidth(const QFont& font, const QString& text);

// Pixels of "(100,00 %)" in the design font: the per-judge percentages of the lists
// are shown only where this fits.
int PercentTextWidth(const TFont& designFont);

} // namespace sv
