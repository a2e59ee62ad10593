#pragma once

#include <memory>

#include <QString>

namespace sv {

// Keeps the screen saver from starting while the display runs unattended: the
// desktop's screen-saver inhibit over D-Bus on Linux, the SC_SCREENSAVE command
// swallowed on Windows.
class TScreenSaverInhibitor final
{
public:
    TScreenSaverInhibitor();
    ~TScreenSaverInhibitor();
    TScreenSaverInhibitor(const TScreenSaverInhibitor&) = delete;
    TScreenSaverInhibitor& operator=(const TScreenSaverInhibitor&) = delete;

    // Returns an empty text, or why the screen saver cannot be held off here.
    QString SetActive(bool active);
    bool Active() const { return m_active; }

private:
    struct TState;
    bool m_active = false;
    std::unique_ptr<TState> m_state;
};

} // namespace sv
