/*
 * Converts colours to and from the names of ColorIdents by a linear search of the table, falling
 * back to a number when no name matches.
 */
#include "config/Colors.h"

#include "config/TextForms.h"

namespace sv {

namespace {

QLatin1StringView NameOf(const TColorIdent& ident)
{
    // Views the name's bytes as Latin-1 without copying, using the view's length rather than a
    // terminator.
    return QLatin1StringView(ident.Name.data(), static_cast<qsizetype>(ident.Name.size()));
}

} // namespace

std::optional<QString> ColorToIdent(TColor color)
{
    for (const TColorIdent& ident : ColorIdents) {
        if (ident.Value == color)
            return QString(NameOf(ident));
    }
    return std::nullopt;
}

TColor TextToColor(const QString& text, TColor defaultColor)
{
    for (const TColorIdent& ident : ColorIdents) {
        // Case is ignored, so "CLRED" gives clRed. A name is tried before any number.
        if (text.compare(NameOf(ident), Qt::CaseInsensitive) == 0)
            return ident.Value;
    }
    return TextToInteger(text).value_or(defaultColor);
}

QString ColorToText(TColor color)
{
    // A value with no name is written in decimal; 0x00123456 becomes "1193046".
    return ColorToIdent(color).value_or(QString::number(color));
}

} // namespace sv
