/*
 * Turns a design font into a Qt font and measures text with Qt's font metrics, so that layout
 * widths follow the font actually used on screen.
 */
#include "core/DesignFont.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace sv {

QFont ToQFont(const TFont& font)
{
    QFont result(font.Name);
    // Point sizes below 1 are raised to 1, because a font needs a positive size.
    result.setPointSize(qMax(1, font.Size()));
    result.setBold(font.Style.testFlag(TFontStyle::fsBold));
    result.setItalic(font.Style.testFlag(TFontStyle::fsItalic));
    result.setUnderline(font.Style.testFlag(TFontStyle::fsUnderline));
    result.setStrikeOut(font.Style.testFlag(TFontStyle::fsStrikeOut));
    // Only a fixed pitch is forced; any other pitch leaves the family's own.
    if (font.Pitch == TFontPitch::fpFixed)
        result.setFixedPitch(true);
    return result;
}

int FontPixelHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

int TextPixelWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int PercentTextWidth(const TFont& designFont)
{
    return TextPixelWidth(ToQFont(designFont), u"(100,00 %)"_s);
}

} // namespace sv
