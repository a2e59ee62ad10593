/*
 * Sends files from a worker thread started in the constructor. Enqueue adds files to the m_waiting
 * deque under m_mutex and wakes the worker through m_changed. Run takes the leading entries of one
 * event folder as a run and uploads them with the lock released. After a failure it puts the
 * unsent files back at the front and holds the queue until m_retryAt, or until a hand-over names
 * another server. Reports go through m_reports to Deliver, which a queued call runs on the owner's
 * thread. WaitForIdle waits for the worker and then delivers at once.
 */
#include "publish/UploadQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace sv {

// The thread starts only after every other member exists, because m_thread is declared last.
TUploadQueue::TUploadQueue(QObject* parent) : QObject(parent), m_thread([this] { Run(); }) {}

TUploadQueue::~TUploadQueue()
{
    {
        // Setting m_stop under the lock means the worker cannot test its wait predicate, miss this
        // notify and then sleep for good.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// The caller must hold m_mutex. Entries match by event folder and file name only, so a newer file
// takes the waiting one's place in line.
bool TUploadQueue::Replace(const TEntry& entry)
{
    const auto same = std::find(m_waiting.begin(), m_waiting.end(), entry);
    if (same == m_waiting.end())
        return false;
    same->File = entry.File;
    return true;
}

void TUploadQueue::Enqueue(const TUploadTarget& target, const QList<TUploadFile>& files)
{
    {
        const std::lock_guard lock(m_mutex);
        // A different server ends a hold, so the new target is tried at once.
        if (!target.SameServer(m_target))
            m_held = false;
        m_target = target;
        for (const TUploadFile& file : files) {
            const TEntry entry{target.EventFolder, file};
            if (!Replace(entry))
                m_waiting.push_back(entry);
        }
    }
    m_changed.notify_all();
}

void TUploadQueue::SetRetryDelays(std::chrono::milliseconds failure, std::chrono::milliseconds loginRefused)
{
    const std::lock_guard lock(m_mutex);
    m_failureDelay = failure;
    m_loginDelay = loginRefused;
}

void TUploadQueue::WaitForIdle()
{
    {
        std::unique_lock lock(m_mutex);
        // A held queue counts as idle, because its files move only at m_retryAt or at a hand-over.
        m_changed.wait(lock, [this] { return !m_busy && (m_waiting.empty() || m_held); });
    }
    // The files sent come before the reports, as in the event loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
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
        const auto ready = [this] { return m_stop || (!m_waiting.empty() && !m_held); };
        // While held, ready stays false, so the wait ends at m_retryAt, at stop, or when Enqueue
        // lifts the hold.
        if (m_held)
            m_changed.wait_until(lock, m_retryAt, ready);
        else
            m_changed.wait(lock, ready);
        if (m_stop)
            return;
        if (m_held && std::chrono::steady_clock::now() < m_retryAt)
            continue;
        m_held = false;
        if (m_waiting.empty())
            continue;
        // One run: the leading files that go to the same event folder.
        TUploadTarget target = m_target;
        target.EventFolder = m_waiting.front().EventFolder;
        QList<TUploadFile> files;
        // Waiting A/x, A/y, B/z, A/w gives the run A/x, A/y; B/z leads the next run.
        while (!m_waiting.empty() && m_waiting.front().EventFolder == target.EventFolder) {
            files.append(m_waiting.front().File);
            m_waiting.pop_front();
        }
        m_busy = true;
        lock.unlock();

        const TUploadOutcome outcome = UploadFiles(
            target, files, [this] { return m_stop.load(); },
            [this, &target, &files](int sent) {
                QMetaObject::invokeMethod(
                    this,
                    [this, folder = target.EventFolder, name = files.at(sent - 1).Name] {
                        emit Sent(folder, name);
                    },
                    Qt::QueuedConnection);
            });

        lock.lock();
        m_busy = false;
        QStringList unsent;
        if (!outcome.Ok) {
            // The unsent files go first next time, unless a newer one of the same
            // name is waiting already.
            for (qsizetype i = files.size() - 1; i >= outcome.Sent; --i) {
                unsent.prepend(files[i].Name);
                const TEntry entry{target.EventFolder, files[i]};
                if (std::find(m_waiting.begin(), m_waiting.end(), entry) == m_waiting.end())
                    m_waiting.push_front(entry);
            }
            // A hand-over to another server or login meanwhile is tried at once.
            m_held = target.SameServer(m_target);
            m_retryAt =
                std::chrono::steady_clock::now() + (outcome.LoginRefused ? m_loginDelay : m_failureDelay);
        }
        m_reports.append({target, outcome, unsent});
        QMetaObject::invokeMethod(this, &TUploadQueue::Deliver, Qt::QueuedConnection);
        m_changed.notify_all();
    }
}

void TUploadQueue::Deliver()
{
    QList<TUploadReport> reports;
    {
        const std::lock_guard lock(m_mutex);
        reports.swap(m_reports);
    }
    for (const TUploadReport& report : reports)
        emit Reported(report);
}

} // namespace sv
