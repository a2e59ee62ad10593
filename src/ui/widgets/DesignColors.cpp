/*
 * Converts design colours to screen colours and back. System colours take a role of the
 * application's active palette, clNone and clDefault take the window background, and every other
 * value is unpacked as 0x00BBGGRR. The file also computes the luminance contrast between two
 * colours and picks a readable text colour from it.
 */
#include "DesignColors.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPalette>

namespace sv {

namespace {

// Each system colour is mapped to the nearest palette role; any system colour not listed here gets
// the window colour.
QPalette::ColorRole RoleOfSystemColor(TColor color)
{
    switch (color) {
    case clWindow:
        return QPalette::Base;
    case clWindowText:
        return QPalette::Text;
    case clBtnFace:
    case clMenu:
    case clMenuBar:
    case clScrollBar:
    case clActiveBorder:
    case clInactiveBorder:
    case clAppWorkSpace:
    case clBackground:
    case cl3DLight:
        return QPalette::Button;
    case clBtnText:
    case clMenuText:
    case clCaptionText:
    case clInactiveCaptionText:
        return QPalette::ButtonText;
    case clHighlight:
    case clMenuHighlight:
    case clActiveCaption:
    case clGradientActiveCaption:
        return QPalette::Highlight;
    case clHighlightText:
        return QPalette::HighlightedText;
    case clBtnShadow:
    case clInactiveCaption:
    case clGradientInactiveCaption:
        return QPalette::Mid;
    case clGrayText:
        return QPalette::PlaceholderText;
    case clBtnHighlight:
        return QPalette::Light;
    case cl3DDkShadow:
    case clWindowFrame:
        return QPalette::Shadow;
    case clInfoText:
        return QPalette::ToolTipText;
    case clInfoBk:
        return QPalette::ToolTipBase;
    case clHotLight:
        return QPalette::Link;
    default:
        return QPalette::Window;
    }
}

} // namespace

QColor ToQColor(TColor color)
{
    // System colours are checked before the special values and the RGB case.
    if (IsSystemColor(color))
        return QApplication::palette().color(QPalette::Active, RoleOfSystemColor(color));
    if (color == clNone || color == clDefault)
        return QApplication::palette().color(QPalette::Active, QPalette::Window);
    const auto value = static_cast<quint32>(color);
    // For example, 0x00336699 gives red 0x99, green 0x66, blue 0x33.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color)
{
    // The inverse of the unpacking above; alpha is dropped, so 0x99, 0x66, 0x33 packs back to
    // 0x00336699.
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

namespace {

double relativeLuminance(const QColor& color)
{
    const auto channel = [](double c) {
        // Each channel in 0..1 is linearised; green then counts most. Black gives 0 and white
        // gives 1.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    // Adding 0.05 to both keeps the division finite for black. Max over min makes the order of the
    // arguments irrelevant: white on black gives 1.05 / 0.05 = 21, and equal colours give 1.
    const double la = relativeLuminance(a) + 0.05;
    const double lb = relativeLuminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

QColor ReadableOn(const QColor& text, const QColor& back, double minimum)
{
    if (ContrastRatio(text, back) >= minimum)
        return text;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black is chosen.
    return ContrastRatio(black, back) >= ContrastRatio(white, back) ? black : white;
}

} // namespace sv
