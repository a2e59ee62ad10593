#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <QString>

namespace sv {

// A colour as the files and the design hold it: an RGB value 0x00BBGGRR (red in the
// lowest byte), a system colour 0xFF0000nn (nn is the system's colour index), or one
// of the special values clNone and clDefault. Signed, because files write it so.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clMaroon = 0x00000080;
inline constexpr TColor clGreen = 0x00008000;
inline constexpr TColor clOlive = 0x00008080;
inline constexpr TColor clNavy = 0x00800000;
inline constexpr TColor clPurple = 0x00800080;
inline constexpr TColor clTeal = 0x00808000;
inline constexpr TColor clGray = 0x00808080;
inline constexpr TColor clSilver = 0x00C0C0C0;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clLime = 0x0000FF00;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clBlue = 0x00FF0000;
inline constexpr TColor clFuchsia = 0x00FF00FF;
inline constexpr TColor clAqua = 0x00FFFF00;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clMoneyGreen = 0x00C0DCC0;
inline constexpr TColor clSkyBlue = 0x00F0CAA6;
inline constexpr TColor clCream = 0x00F0FBFF;
inline constexpr TColor clMedGray = 0x00A4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours: the top byte marks them, the low byte is the system's index.
constexpr TColor SystemColor(std::uint8_t index)
{
    return static_cast<TColor>(0xFF000000u | index);
}
constexpr bool IsSystemColor(TColor color)
{
    return (static_cast<std::uint32_t>(color) & 0xFFFFFF00u) == 0xFF000000u;
}

inline constexpr TColor clScrollBar = SystemColor(0x00);
inline constexpr TColor clBackground = SystemColor(0x01);
inline constexpr TColor clActiveCaption = SystemColor(0x02);
inline constexpr TColor clInactiveCaption = SystemColor(0x03);
inline constexpr TColor clMenu = SystemColor(0x04);
inline constexpr TColor clWindow = SystemColor(0x05);
inline constexpr TColor clWindowFrame = SystemColor(0x06);
inline constexpr TColor clMenuText = SystemColor(0x07);
inline constexpr TColor clWindowText = SystemColor(0x08);
inline constexpr TColor clCaptionText = SystemColor(0x09);
inline constexpr TColor clActiveBorder = SystemColor(0x0A);
inline constexpr TColor clInactiveBorder = SystemColor(0x0B);
inline constexpr TColor clAppWorkSpace = SystemColor(0x0C);
inline constexpr TColor clHighlight = SystemColor(0x0D);
inline constexpr TColor clHighlightText = SystemColor(0x0E);
inline constexpr TColor clBtnFace = SystemColor(0x0F);
inline constexpr TColor clBtnShadow = SystemColor(0x10);
inline constexpr TColor clGrayText = SystemColor(0x11);
inline constexpr TColor clBtnText = SystemColor(0x12);
inline constexpr TColor clInactiveCaptionText = SystemColor(0x13);
inline constexpr TColor clBtnHighlight = SystemColor(0x14);
inline constexpr TColor cl3DDkShadow = SystemColor(0x15);
inline constexpr TColor cl3DLight = SystemColor(0x16);
inline constexpr TColor clInfoText = SystemColor(0x17);
inline constexpr TColor clInfoBk = SystemColor(0x18);
inline constexpr TColor clHotLight = SystemColor(0x1A);
inline constexpr TColor clGradientActiveCaption = SystemColor(0x1B);
inline constexpr TColor clGradientInactiveCaption = SystemColor(0x1C);
inline constexpr TColor clMenuHighlight = SystemColor(0x1D);
inline constexpr TColor clMenuBar = SystemColor(0x1E);

struct TColorIdent
{
    std::string_view Name;
    TColor Value;
};

// The named colours in file order: when a value had two names the first would be
// written. The colour boxes of the options dialog list these.
inline constexpr std::array<TColorIdent, 52> ColorIdents{{
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clActiveBorder", clActiveBorder},
    {"clActiveCaption", clActiveCaption},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clBackground", clBackground},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText},
    {"clCaptionText", clCaptionText},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clGrayText", clGrayText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clHotLight", clHotLight},
    {"clInactiveBorder", clInactiveBorder},
    {"clInactiveCaption", clInactiveCaption},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText},
    {"clMenu", clMenu},
    {"clMenuBar", clMenuBar},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuText", clMenuText},
    {"clNone", clNone},
    {"clScrollBar", clScrollBar},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clWindowText", clWindowText},
}};

// The identifier of the first table entry with that value; none when no entry has it.
std::optional<QString> ColorToIdent(TColor color);
// The identifier of the table when the text names one (ignoring case), otherwise the
// integer the text holds (decimal, or hexadecimal after "$"), otherwise defaultColor.
TColor TextToColor(const QString& text, TColor defaultColor);
// The identifier of the first table entry with that value, otherwise the signed decimal number.
QString ColorToText(TColor color);

} // namespace sv
