#include "app/Headless.h"

#include <cstdio>
#include <exception>
#include <optional>

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>

#ifdef SVIEWER_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

#include "config/SvSettings.h"
#include "core/DesignFont.h"
#include "core/StopSignals.h"
#include "core/ViewerCore.h"
#include "data/DbfEngine.h"
#include "publish/PublishRuns.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshDump.h"
#include "refresh/ViewerStart.h"
#include "support/LogFile.h"
#include "support/PrintLine.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// "2026-05-17T10:30:00 fullRebuild 01/A 42 ms", the status text after it when there is one.
QString RefreshLine(const TRefreshResult& result)
{
    const TCompetitionContext& context = result.Context;
    const bool division = !context.PRNR.isEmpty() || !context.ABTLG.isEmpty();
    QString line = QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + DecisionName(result.Decision) +
                   u' ' + (division ? context.PRNR + u'/' + context.ABTLG.trimmed() : u"-"_s) + u' ' +
                   QString::number(result.DurationMs) + u" ms"_s;
    if (!result.StatusText.isEmpty())
        line += u' ' + result.StatusText;
    return line;
}

// Tells the service manager how the display is doing when it runs as a systemd service
// (Type=notify); anywhere else, and in a build without libsystemd, it does nothing.
void NotifyServiceManager([[maybe_unused]] const char* state)
{
#ifdef SVIEWER_HAVE_SYSTEMD
    sd_notify(0, state);
#endif
}

// The numbered dumps of "--dump-each": counted on after the highest number already in
// the folder, so that a restart never writes over an earlier run's files.
class TDumpSeries
{
public:
    TDumpSeries(const QString& folder, TDumpParts parts) : m_folder(folder), m_parts(parts)
    {
        QDir().mkpath(folder);
        static const QRegularExpression numbered(u"^(\\d{6})\\.json$"_s);
        for (const QString& name : QDir(folder).entryList({u"*.json"_s}, QDir::Files)) {
            if (const QRegularExpressionMatch match = numbered.match(name); match.hasMatch())
                m_last = qMax(m_last, match.captured(1).toInt());
        }
    }

    // The error text, or empty when written.
    QString Write(const TRefreshResult& result)
    {
        const QString name = u"%1.json"_s.arg(m_last + 1, 6, 10, QChar(u'0'));
        QString error = WriteDumpFile(result, m_parts, QDir(m_folder).filePath(name));
        if (error.isEmpty())
            ++m_last;
        return error;
    }

private:
    QString m_folder;
    TDumpParts m_parts;
    int m_last = 0;
};

} // namespace

int RunOnce(const TCommandLine& commandLine, int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(ApplicationName.toString());
    try {
        const TViewerStart start = StartViewer(commandLine);
        const int percentTextWidth = PercentTextWidth(start.Settings->Design.Font);
        if (!commandLine.HtmlIndexDir.isEmpty())
            return RunHtmlIndex(commandLine, *start.Settings, start.Log.get(), percentTextWidth,
                                StyleSheetFolder());
        if (!commandLine.HtmlDir.isEmpty())
            return RunOnceHtml(commandLine, *start.Settings, start.Log.get(), percentTextWidth,
                               StyleSheetFolder());
        TCommandLine dump = commandLine;
        if (dump.DumpFile.isEmpty())
            dump.DumpFile = u"-"_s;
        return RunOnceDump(dump, *start.Settings, start.Log.get(), percentTextWidth);
    } catch (const std::exception& error) {
        PrintLine(stderr, QString::fromUtf8(error.what()));
        return 1;
    }
}

int RunHeadless(const TCommandLine& commandLine, int& argc, char** argv)
{
    // No screen, whatever the environment says: fonts are measured off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // First thing: a stop that arrives while starting is kept until the event loop runs.
    QuitOnStopSignals(application);
    QGuiApplication::setApplicationName(ApplicationName.toString());
    if (!InitialiseEngine()) {
        PrintLine(stderr, u"BDE not Installed"_s);
        return 1;
    }
    TViewerStart start;
    try {
        start = StartViewer(commandLine);
    } catch (const std::exception& error) {
        PrintLine(stderr, QString::fromUtf8(error.what()));
        return 1;
    }
    const QString settingsReport = start.SettingsReport;
    const QString folderProblem = start.FolderProblem;
    TViewerCore core(std::move(start), commandLine);
    const auto report = [&core](const QString& title, const QString& message) {
        core.LogError(lesError, title, message);
        PrintLine(stderr, message);
    };
    if (!settingsReport.isEmpty())
        report(u"Settings"_s, settingsReport);
    if (!folderProblem.isEmpty())
        PrintLine(stderr, folderProblem);
    core.setErrorHandler([&report](const QString& message) { report(GlobalErrorTitle.toString(), message); });

    std::optional<TDumpSeries> dumps;
    if (!commandLine.DumpEachDir.isEmpty())
        dumps.emplace(commandLine.DumpEachDir, DumpPartsFor(core.Settings()));
    bool ready = false;
    QObject::connect(&core, &TViewerCore::Refreshed, &core, [&](const TRefreshResult& result) {
        // Ready once the first refresh is done; each refresh after that feeds the watchdog,
        // so a refresh that hangs gets the service restarted.
        NotifyServiceManager(ready ? "WATCHDOG=1" : "READY=1\nWATCHDOG=1");
        ready = true;
        PrintLine(stdout, RefreshLine(result));
        if (dumps && result.Decision == TRefreshDecision::FullRebuild) {
            if (const QString error = dumps->Write(result); !error.isEmpty())
                report(u"Dump"_s, error);
        }
    });
    try {
        core.Start();
    } catch (const std::exception& error) {
        report(GlobalErrorTitle.toString(), QString::fromUtf8(error.what()));
    }
    const int status = StopRequested() ? 0 : application.exec();
    NotifyServiceManager("STOPPING=1");
    core.DisableTimers();
    core.SaveSettings();
    return status;
}

} // namespace sv
