#pragma once

#include <QObject>
#include <QTimer>

namespace sv {

// A timer that is switched on and off apart from its interval, and that never fires
// while its interval is 0. Switching it on (when off) or changing its interval
// restarts the countdown.
class TViewTimer final : public QObject
{
    Q_OBJECT

public:
    explicit TViewTimer(QObject* parent = nullptr, int tag = 0);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    int Interval() const { return m_timer.interval(); }
    void SetInterval(int milliseconds);
    int Tag() const { return m_tag; }
    // Whether the timer will fire: on and with an interval.
    bool IsRunning() const { return m_timer.isActive(); }

signals:
    void Timeout(int tag);

private:
    void Apply();

    QTimer m_timer;
    bool m_enabled = false;
    int m_tag = 0;
};

} // namespace sv
