#include "publish/UploadQueue.h"

#include <QMetaObject>

namespace sv {

TUploadQueue::TUploadQueue(QObject* parent) : QObject(parent), m_thread([this] { Run(); }) {}

TUploadQueue::~TUploadQueue()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool TUploadQueue::SameTarget(const TUploadTarget& a, const TUploadTarget& b)
{
    return a.Host == b.Host && a.Port == b.Port && a.Username == b.Username && a.Password == b.Password &&
           a.BaseFolder == b.BaseFolder && a.EventFolder == b.EventFolder && a.CaFile == b.CaFile;
}

void TUploadQueue::Enqueue(const TUploadTarget& target, const QList<TUploadFile>& files)
{
    {
        const std::lock_guard lock(m_mutex);
        for (const TUploadFile& file : files) {
            const auto same = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const TEntry& entry) {
                return entry.File.Name == file.Name && SameTarget(entry.Target, target);
            });
            if (same != m_waiting.end())
                same->File = file;
            else
                m_waiting.push_back({target, file});
        }
        m_held = false;
        m_handedOverDuringRun = m_busy;
    }
    m_changed.notify_all();
}

void TUploadQueue::WaitForIdle()
{
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy && (m_waiting.empty() || m_held); });
    }
    Deliver();
}

int TUploadQueue::WaitingCount() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_waiting.size());
}

void TUploadQueue::Run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stop || (!m_waiting.empty() && !m_held); });
        if (m_stop)
            return;
        // One run: the leading files that go to the same place.
        const TUploadTarget target = m_waiting.front().Target;
        QList<TUploadFile> files;
        while (!m_waiting.empty() && SameTarget(m_waiting.front().Target, target)) {
            files.append(m_waiting.front().File);
            m_waiting.pop_front();
        }
        m_busy = true;
        m_handedOverDuringRun = false;
        lock.unlock();

        const TUploadOutcome outcome = UploadFiles(
            target, files, [this] { return m_stop.load(); },
            [this](int) {
                const std::lock_guard sentLock(m_mutex);
                ++m_sentSinceDelivery;
            });

        lock.lock();
        m_busy = false;
        if (!outcome.Ok) {
            // The unsent files go first next time, unless a newer one of the same
            // name is waiting already.
            for (qsizetype i = files.size() - 1; i >= outcome.Sent; --i) {
                const auto newer = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const TEntry& entry) {
                    return entry.File.Name == files[i].Name && SameTarget(entry.Target, target);
                });
                if (newer == m_waiting.end())
                    m_waiting.push_front({target, files[i]});
            }
            // Files handed over meanwhile are that next time already.
            m_held = !m_handedOverDuringRun;
        }
        m_reports.append({target, outcome});
        QMetaObject::invokeMethod(this, &TUploadQueue::Deliver, Qt::QueuedConnection);
        m_changed.notify_all();
    }
}

void TUploadQueue::Deliver()
{
    QList<TUploadReport> reports;
    int sent = 0;
    {
        const std::lock_guard lock(m_mutex);
        reports.swap(m_reports);
        std::swap(sent, m_sentSinceDelivery);
    }
    if (sent > 0)
        emit Sent(sent);
    for (const TUploadReport& report : reports)
        emit Reported(report);
}

} // namespace sv
