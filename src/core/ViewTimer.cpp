/*
 * Wraps a QTimer so that its on/off state and its interval are kept apart, and each timeout
 * carries the timer's tag. Both setters end in Apply, which alone starts or stops the QTimer.
 */
#include "ViewTimer.h"

namespace sv {

TViewTimer::TViewTimer(QObject* parent, int tag) : QObject(parent), m_tag(tag)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { emit Timeout(m_tag); });
}

void TViewTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Apply();
}

void TViewTimer::SetInterval(int milliseconds)
{
    if (milliseconds == m_timer.interval())
        return;
    m_timer.setInterval(qMax(0, milliseconds));
    Apply();
}

void TViewTimer::Apply()
{
    // start() on a running QTimer restarts its countdown, so each change waits a full interval.
    if (m_enabled && m_timer.interval() > 0)
        m_timer.start();
    else
        m_timer.stop();
}

} // namespace sv
