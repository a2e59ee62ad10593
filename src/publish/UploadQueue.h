#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <QList>
#include <QObject>
#include <QStringList>

#include "publish/Upload.h"

namespace sv {

// What one upload run reports back to the thread that owns the queue.
struct TUploadReport
{
    TUploadTarget Target;
    TUploadOutcome Outcome;
    QStringList Unsent; // names of the run's files that did not arrive
};

// Sends files on a thread of its own, one run at a time, so that a slow or dead
// server never holds up the display. Files handed over while a run is going wait;
// a newer file of the same name replaces the waiting one in its place. After a
// failure the unsent files stay and go first at the next try: after a pause (a
// longer one after a refused login, so that a wrong password does not knock at
// every result), or at once when a hand-over names another server or login (a
// corrected password reaches them too).
class TUploadQueue final : public QObject
{
    Q_OBJECT
public:
    explicit TUploadQueue(QObject* parent = nullptr);
    // Ends a running transfer and the thread.
    ~TUploadQueue() override;
    TUploadQueue(const TUploadQueue&) = delete;
    TUploadQueue& operator=(const TUploadQueue&) = delete;

    void Enqueue(const TUploadTarget& target, const QList<TUploadFile>& files);
    // Blocks until no run is going and nothing is waiting to be sent now (files
    // kept after a failure wait for the next hand-over); then delivers the reports.
    void WaitForIdle();
    // Files kept after a failure, not yet sent.
    int WaitingCount() const;
    // The pauses before the next try after a failure, and after a refused login.
    void SetRetryDelays(std::chrono::milliseconds failure, std::chrono::milliseconds loginRefused);

signals:
    // On the owner's thread, after every run.
    void Reported(const sv::TUploadReport& report);
    // On the owner's thread, after each file sent of a run (before the run's report).
    void Sent(const QString& eventFolder, const QString& name);

private:
    struct TEntry
    {
        QString EventFolder;
        TUploadFile File;
        bool operator==(const TEntry& other) const
        {
            return EventFolder == other.EventFolder && File.Name == other.File.Name;
        }
    };

    void Run();
    void Deliver();
    // Puts the newer file in place of a waiting one of the same name; false when none.
    bool Replace(const TEntry& entry);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<TEntry> m_waiting;
    TUploadTarget m_target; // of the latest hand-over
    QList<TUploadReport> m_reports;
    bool m_held = false; // after a failure: wait until m_retryAt or another target
    std::chrono::steady_clock::time_point m_retryAt;
    std::chrono::milliseconds m_failureDelay{10000};
    std::chrono::milliseconds m_loginDelay{60000};
    bool m_busy = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sv
