#include "app/Headless.h"

#include <cstdio>
#include <exception>

#include <QGuiApplication>

#include "config/SvSettings.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshCycle.h"
#include "refresh/RefreshDump.h"
#include "refresh/ViewerStart.h"
#include "ui/DesignColors.h"
#include "ui/GridTools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

void Print(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

// Without a window the dump still decides the per-judge percentages with the
// design font, measured on the offscreen platform.
int PercentTextWidth(const TSvSettings& settings)
{
    return TextPixelWidth(ToQFont(settings.Design.Font), u"(100,00 %)"_s);
}

void PrintSummary(const TCommandLine& commandLine, const TViewerStart& start)
{
    const TSvSettings& settings = *start.Settings;
    Print(stdout, u"SViewer: settings read from "_s + settings.ConfigFile);
    Print(stdout, u"  database folder: "_s + settings.DBPath);
    Print(stdout, u"  log: "_s + start.Log->FileName());
    TRefreshCycle cycle(settings, commandLine.Clock(), start.Log.get(), commandLine.ListSwitches());
    const TRefreshResult result =
        cycle.UpdateView(HeadlessInputs(commandLine, PercentTextWidth(settings)));
    Print(stdout, u"  "_s + result.Caption);
    if (!result.StatusText.isEmpty())
        Print(stdout, u"  "_s + result.StatusText);
    if (result.Ranking.Built)
        Print(stdout, u"  ranking rows: "_s + QString::number(result.StartsCount));
}

} // namespace

int RunHeadless(const TCommandLine& commandLine, int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(u"SViewer"_s);
    try {
        const TViewerStart start = StartViewer(commandLine);
        if (!commandLine.Once) {
            PrintSummary(commandLine, start);
            return 0;
        }
        TCommandLine dump = commandLine;
        if (dump.DumpFile.isEmpty())
            dump.DumpFile = u"-"_s;
        return RunOnceDump(dump, *start.Settings, start.Log.get(), PercentTextWidth(*start.Settings));
    } catch (const std::exception& error) {
        Print(stderr, QString::fromUtf8(error.what()));
        return commandLine.Once ? 1 : 0;
    }
}

} // namespace sv
