#pragma once

#include <QFlags>
#include <QString>

#include "config/Colors.h"

namespace sv {

enum class TFontPitch
{
    fpDefault,
    fpVariable,
    fpFixed
};

enum class TFontStyle
{
    fsBold = 0x1,
    fsItalic = 0x2,
    fsUnderline = 0x4,
    fsStrikeOut = 0x8,
};
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// The design's font as the templates store it. Height is in pixels at PixelsPerInch
// (negative: character height without internal leading); Size in points is derived
// from it, so setting one sets the other.
struct TFont
{
    static constexpr int PixelsPerInch = 96;
    static constexpr int DefaultCharset = 1;

    int Charset = DefaultCharset;
    TColor Color = clWindowText;
    int Height = HeightOfSize(8);
    QString Name = QStringLiteral("MS Sans Serif");
    TFontPitch Pitch = TFontPitch::fpDefault;
    TFontStyles Style;

    int Size() const;
    void SetSize(int points);

    static int HeightOfSize(int points);

    bool operator==(const TFont&) const = default;
};

} // namespace sv
