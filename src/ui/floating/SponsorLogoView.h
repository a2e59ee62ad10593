#pragma once

#include <QRect>
#include <QStringList>

namespace sv {

// What the page rotation and the refresh need of the sponsor-logo window.
class TSponsorLogoView
{
public:
    virtual ~TSponsorLogoView() = default;
    virtual void SetFiles(const QStringList& files) = 0;
    // Shrinks the window and hides it.
    virtual void HideLogo() = 0;
    // Shows the next logo and lets the window grow again.
    virtual void ShowNextLogo() = 0;
    // The part of the screen (global) the logo keeps within; empty: the main window's middle.
    virtual void SetArea(const QRect& area) { (void)area; }
};

} // namespace sv
