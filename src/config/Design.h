#pragma once

#include "config/Colors.h"
#include "config/Font.h"

namespace sv {

// Text colour on background colour: one of the three pairs a view is drawn with.
struct TColorPair
{
    TColor FontColor;
    TColor BackgroundColor;

    bool operator==(const TColorPair&) const = default;
};

// Font and colours every view is drawn with. Lives in memory and in design templates
// (".svclr"), never in the configuration file. The defaults are the built-in design.
struct TDesign
{
    TFont Font; // Font.Color is the normal text colour
    TColor BackgroundColor = clWindow;
    TColor FontColorHighlighted = clWindowText;
    TColor BackgroundColorHighlighted = clYellow;
    TColor FontColorCaption = clWindowText;
    TColor BackgroundColorCaption = clBtnFace;

    TColorPair Normal() const { return {Font.Color, BackgroundColor}; }
    TColorPair Highlighted() const { return {FontColorHighlighted, BackgroundColorHighlighted}; }
    TColorPair Caption() const { return {FontColorCaption, BackgroundColorCaption}; }

    bool operator==(const TDesign&) const = default;
};

} // namespace sv
