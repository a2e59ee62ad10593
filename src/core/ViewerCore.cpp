/*
 * Drives the display's refreshes without any window. Two TViewTimer objects (tag 0 light, tag 1
 * forced) and the change watcher all lead to tiUpdateViewTimer, which runs UpdateView and turns
 * its exceptions into reports. UpdateView gets a result from the refresh cycle, applies the timer
 * changes it asks for, follows the division's tables and emits Refreshed, which the feed and, with
 * HTML output on, the publisher listen to. A full rebuild started by a new result arms a
 * single-shot follow-up that rebuilds once more if the tables were written during its quiet time.
 * After construction, Start switches the timers on and opens the tables.
 */
#include "core/ViewerCore.h"

#include <exception>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>

#include "config/SvSettings.h"
#include "core/DesignFont.h"
#include "core/ViewTimer.h"
#include "feed/FeedServer.h"
#include "publish/PublishRuns.h"
#include "publish/Publisher.h"
#include "publish/Upload.h"
#include "refresh/ChangeWatcher.h"
#include "refresh/RefreshDump.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace sv {

TViewerCore::TViewerCore(TViewerStart start, const TCommandLine& commandLine, QObject* parent)
    : QObject(parent), m_commandLine(commandLine), m_settings(std::move(start.Settings)),
      m_log(std::move(start.Log))
{
    setObjectName(u"ViewerCore"_s);
    m_cycle = std::make_unique<TRefreshCycle>(*m_settings, commandLine.Clock(), m_log.get(),
                                              commandLine.ListSwitches());
    m_updateTimer = new TViewTimer(this, 0);
    m_updateTimer->setObjectName(u"tiUpdateView"_s);
    m_forceTimer = new TViewTimer(this, 1);
    m_forceTimer->setObjectName(u"tiForceUpdateView"_s);
    // Both timers share one slot. The tag tells it whether the refresh is light (0) or forced (1).
    for (TViewTimer* timer : {m_updateTimer, m_forceTimer})
        connect(timer, &TViewTimer::Timeout, this, &TViewerCore::tiUpdateViewTimer);
    m_watcher = new TChangeWatcher(ChangeSettleMs, this);
    connect(m_watcher, &TChangeWatcher::changed, this, [this] {
        // Paused with the refresh timers (menus, dialogs, "@Timer deaktivieren@").
        if (m_updateTimer->Enabled())
            tiUpdateViewTimer(0);
    });

    m_followUp = new QTimer(this);
    m_followUp->setSingleShot(true);
    m_followUp->setInterval(FollowUpQuietMs);
    connect(m_followUp, &QTimer::timeout, this, &TViewerCore::FollowUpRebuild);
    connect(m_watcher, &TChangeWatcher::tablesWritten, this, [this] {
        // Each write starts the quiet time again.
        if (m_followUp->isActive()) {
            // Writes seen outside a follow-up's wait are not recorded here.
            m_writtenSinceRebuild = true;
            m_followUp->start();
        }
    });

    m_publisher = new TPublisher(*m_settings, m_log.get(), StyleSheetFolder(), this);
    m_feed = new TFeedServer({}, this);
    // The feed builds its content (the board in every language) once; the pages'
    // "feed.json" takes the same.
    connect(this, &TViewerCore::Refreshed, m_feed, [this](const TRefreshResult& result) {
        // The feed takes the result first, so that the publisher can reuse the document the feed
        // has just built.
        m_feed->Refreshed(result);
        if (HtmlOutputOf(*m_settings))
            m_publisher->Publish(result, m_feed->Document().Content());
    });
    // The first connection's server key is trusted from then on.
    connect(m_publisher, &TPublisher::ServerKeyLearned, this,
            [this](const QString& host, const QString& key) {
                // The configuration file is written only when LearnServerKey returns true.
                if (LearnServerKey(m_settings->Ftp, host, key))
                    SaveSettings();
            });

    // The timers are still off here, so this only stores the intervals; Start switches them on.
    ApplyTimerSettings();
}

TViewerCore::~TViewerCore() = default;

void TViewerCore::ApplyServiceSettings()
{
    m_publisher->StyleSheetSettingChanged();
    if (const QString problem = m_feed->Apply(*m_settings); !problem.isEmpty())
        LogError(lesError, u"Feed"_s, problem);
}

void TViewerCore::Start()
{
    // The feed and the style sheet follow the loaded settings before any refresh can run.
    ApplyServiceSettings();
    EnableTimers();
    m_cycle->OpenEventTables();
    // Armed before the first tick of tiUpdateView, which may be UpdateInterval away.
    m_watcher->Watch(m_settings->DBPath);
}

void TViewerCore::setInputsProvider(std::function<TRefreshInputs(bool force)> provider)
{
    m_inputs = std::move(provider);
}

void TViewerCore::setErrorHandler(std::function<void(const QString& message)> handler)
{
    m_errorHandler = std::move(handler);
}

void TViewerCore::EnableTimers()
{
    m_updateTimer->SetEnabled(true);
    m_forceTimer->SetEnabled(true);
}

void TViewerCore::DisableTimers()
{
    m_updateTimer->SetEnabled(false);
    m_forceTimer->SetEnabled(false);
}

bool TViewerCore::TimersEnabled() const
{
    return m_updateTimer->Enabled();
}

void TViewerCore::ApplyTimerSettings()
{
    // Clearing the retry state here means the configured interval holds until the next failed
    // opening brings back the slower pace.
    m_retrying = false;
    m_updateTimer->SetInterval(m_settings->UpdateInterval);
    m_forceTimer->SetInterval(m_settings->UpdateInterval2);
}

void TViewerCore::LogError(TLogSeverity severity, const QString& title, const QString& text)
{
    if (!m_log)
        return;
    QString line = text;
    line.replace(u"\r\n"_s, u" "_s);
    m_log->Add(severity, title, line);
}

void TViewerCore::SaveSettings()
{
    try {
        m_settings->SaveSettings();
    } catch (const std::exception& error) {
        // A failed save, such as the refusal to write over a kept configuration file, is logged
        // and not passed on to the caller.
        LogError(lesError, GlobalErrorTitle.toString(), QString::fromUtf8(error.what()));
    }
}

void TViewerCore::ReportError(const QString& message)
{
    if (m_errorHandler)
        m_errorHandler(message);
    else
        LogError(lesError, GlobalErrorTitle.toString(), message);
}

void TViewerCore::tiUpdateViewTimer(int tag)
{
    try {
        // Any nonzero tag, whether from the forced timer or the follow-up, asks for a forced
        // refresh.
        UpdateView(tag != 0);
    } catch (const std::exception& error) {
        ReportError(QString::fromUtf8(error.what()));
    }
}

TRefreshInputs TViewerCore::Inputs(bool force) const
{
    if (m_inputs)
        return m_inputs(force);
    // Without a provider, the inputs come from the command line, with the percentage width
    // measured in the design font.
    TRefreshInputs inputs = HeadlessInputs(m_commandLine, PercentTextWidth(m_settings->Design.Font));
    inputs.Force = force;
    return inputs;
}

void TViewerCore::UpdateView(bool Force)
{
    // A refresh never runs inside another (a listener that let events in would start one).
    if (m_refreshing)
        return;
    m_refreshing = true;
    // The light timer is off during the refresh, so watcher changes are ignored too. Switching it
    // on in the guard restarts its countdown, so the next light refresh comes a full interval
    // after this one ends. The forced timer keeps running.
    m_updateTimer->SetEnabled(false);
    // Whatever happens from here on, also when a listener throws: the light refresh runs
    // again at its pace and the watcher follows the folder, so the display never stalls.
    const auto restart = qScopeGuard([this] {
        m_updateTimer->SetEnabled(true);
        m_watcher->Watch(m_settings->DBPath);
        m_refreshing = false;
    });
    const TRefreshInputs inputs = Inputs(Force);
    QElapsedTimer clock;
    clock.start();
    TRefreshResult result = m_cycle->UpdateView(inputs);
    result.DurationMs = clock.elapsed();
    ApplyTimerChanges(result);
    // This runs before Refreshed, so the watcher follows the tables even when a listener throws.
    WatchDivisionTables(Force, result);
    emit Refreshed(result);
}

void TViewerCore::WatchDivisionTables(bool force, const TRefreshResult& result)
{
    if (!result.TablesOpened)
        return;
    const TDatabaseTables& tables = m_cycle->Tables();
    const TEventTables& perEvent = m_cycle->PerEventTables();
    m_watcher->WatchTables(tables.Folder,
                           {tables.CompetitionTable, tables.DivisionTable, perEvent.Starters,
                            perEvent.Driving, perEvent.TeamResults, perEvent.Teams, perEvent.SingleMarks});
    // A forced rebuild is no answer to a new result: it starts no follow-up.
    if (force || result.Decision != TRefreshDecision::FullRebuild)
        return;
    // The follow-up compares against the tables' stamp taken now. Writes during its wait also set
    // m_writtenSinceRebuild and restart its quiet time.
    m_writtenSinceRebuild = false;
    m_stampAtRebuild = m_watcher->TablesStamp();
    m_followUp->start();
}

void TViewerCore::FollowUpRebuild()
{
    // Paused with the refresh timers (menus, dialogs, "@Timer deaktivieren@").
    if (!m_updateTimer->Enabled())
        return;
    // The follow-up refresh is forced, so it arms no further follow-up: one rebuild starts at most
    // one follow-up.
    if (m_writtenSinceRebuild || m_watcher->TablesStamp() != m_stampAtRebuild)
        tiUpdateViewTimer(1);
}

void TViewerCore::ApplyTimerChanges(const TRefreshResult& result)
{
    // A failed opening retries at a slower pace until the tables open again.
    if (result.Decision == TRefreshDecision::NoTables) {
        // RetryInterval replaces UpdateInterval for as long as the tables cannot be opened.
        // m_retrying makes the configured interval return once, on the first refresh that opens
        // them.
        m_retrying = true;
        m_updateTimer->SetInterval(RetryInterval);
    } else if (m_retrying) {
        m_retrying = false;
        m_updateTimer->SetInterval(m_settings->UpdateInterval);
    }
    switch (result.Timers.ForceTimer) {
    case TTimerChanges::TForce::Unchanged:
        break;
    case TTimerChanges::TForce::Enable:
        m_forceTimer->SetEnabled(true);
        break;
    case TTimerChanges::TForce::Restart:
        // The timer is switched off and then on because SetEnabled ignores a repeated state. This
        // restarts the forced timer's countdown even when it was already running.
        m_forceTimer->SetEnabled(false);
        m_forceTimer->SetEnabled(true);
        break;
    case TTimerChanges::TForce::Off:
        m_forceTimer->SetEnabled(false);
        break;
    }
}

} // namespace sv
