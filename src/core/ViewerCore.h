#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

class QTimer;

#include "refresh/CommandLine.h"
#include "refresh/RefreshCycle.h"
#include "refresh/ViewerStart.h"

namespace sv {

// The program's name: application title, message-box titles, requests to the desktop.
inline constexpr QStringView ApplicationName = u"SViewer";

class TChangeWatcher;
class TFeedServer;
class TPublisher;
class TViewTimer;

// The display's work without any window: the settings, the log, the refresh cycle, the
// change watcher and the two refresh timers with every rule that decides when a light
// or a forced refresh runs. Whoever shows or publishes the result listens to Refreshed;
// the main window and the headless display are two such listeners, and the core's own
// publisher (HTML pages, uploads) and live feed listen with or without a window.
class TViewerCore final : public QObject
{
    Q_OBJECT

public:
    // Quiet time after a burst of writes to the notification table (or the export
    // pointer) before the light refresh runs.
    static constexpr int ChangeSettleMs = 100;
    // The tournament system may write the notification before it has finished writing
    // the division (re-ranking): after a rebuild that a new result started, the
    // division's tables are rebuilt once more when they were written since, as soon as
    // the writer has been quiet this long.
    static constexpr int FollowUpQuietMs = 1000;

    // Takes over the settings and log of the start and sets the refresh timers' intervals.
    TViewerCore(TViewerStart start, const TCommandLine& commandLine, QObject* parent = nullptr);
    ~TViewerCore() override;

    // Switches the refresh timers on and opens the tables once; the first refresh runs at
    // the first tick of tiUpdateView or when the watcher sees a change. Throws what the
    // opening throws beyond a database error.
    void Start();

    TSvSettings& Settings() { return *m_settings; }
    LogFile* Log() { return m_log.get(); }
    TRefreshCycle& Cycle() { return *m_cycle; }
    // Writes and uploads the pages of the refreshes while HTML output is on.
    TPublisher& Publisher() { return *m_publisher; }
    // The live feed, listening while FeedPort is set.
    TFeedServer& Feed() { return *m_feed; }
    // After the settings changed (options dialog): the feed's port and address and
    // the style sheet follow them.
    void ApplyServiceSettings();

    // What the windows tell a refresh (widths, open pages). Without a provider every
    // list is built, as wide as "--view-width" says.
    void setInputsProvider(std::function<TRefreshInputs(bool force)> provider);
    // Where an error of a timer- or watcher-started refresh is reported; by default it
    // is logged as "Global Error".
    void setErrorHandler(std::function<void(const QString& message)> handler);

    // One refresh and Refreshed with its result. Does nothing while a refresh runs.
    // Whatever happens, also when a listener throws, tiUpdateView runs again afterwards.
    void UpdateView(bool Force);
    bool Refreshing() const { return m_refreshing; }

    // tiUpdateView and tiForceUpdateView on or off (menus, dialogs, "@Timer deaktivieren@").
    void EnableTimers();
    void DisableTimers();
    bool TimersEnabled() const;
    // The intervals of the settings again (after the options dialog); this ends the
    // slower pace of a failed opening.
    void ApplyTimerSettings();

    // One log entry; CR LF in text becomes a blank.
    void LogError(TLogSeverity severity, const QString& title, const QString& text);
    // Writes the configuration file; a failure is logged.
    void SaveSettings();

signals:
    // After every refresh, before tiUpdateView runs again.
    void Refreshed(const sv::TRefreshResult& result);

private:
    void tiUpdateViewTimer(int tag);
    void ApplyTimerChanges(const TRefreshResult& result);
    // After each refresh: follow the division's tables, and wait for the writer to be
    // quiet after a rebuild that a new result started.
    void WatchDivisionTables(bool force, const TRefreshResult& result);
    void FollowUpRebuild();
    TRefreshInputs Inputs(bool force) const;
    void ReportError(const QString& message);

    TCommandLine m_commandLine;
    std::unique_ptr<TSvSettings> m_settings;
    std::unique_ptr<LogFile> m_log;
    std::unique_ptr<TRefreshCycle> m_cycle;
    std::function<TRefreshInputs(bool)> m_inputs;
    std::function<void(const QString&)> m_errorHandler;
    TViewTimer* m_updateTimer = nullptr;
    TViewTimer* m_forceTimer = nullptr;
    TChangeWatcher* m_watcher = nullptr;
    QTimer* m_followUp = nullptr;
    bool m_writtenSinceRebuild = false;
    QString m_stampAtRebuild;
    TPublisher* m_publisher = nullptr;
    TFeedServer* m_feed = nullptr;
    bool m_refreshing = false;
    bool m_retrying = false;
};

} // namespace sv
