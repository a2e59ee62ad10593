#include "app/Headless.h"

#include <cstdio>
#include <exception>

#include <QGuiApplication>

#include "config/SvSettings.h"
#include "publish/PublishRuns.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshDump.h"
#include "refresh/ViewerStart.h"
#include "ui/DesignColors.h"
#include "ui/GridTools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Without a window the dump still decides the per-judge percentages with the
// design font, measured on the offscreen platform.
int PercentTextWidth(const TSvSettings& settings)
{
    return TextPixelWidth(ToQFont(settings.Design.Font), u"(100,00 %)"_s);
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
        const int percentTextWidth = PercentTextWidth(*start.Settings);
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
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

} // namespace sv
