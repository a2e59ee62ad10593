#include "refresh/ViewerStart.h"

#include <QDir>
#include <QFileInfo>

#include "i18n/Translation.h"
#include "refresh/CommandLine.h"
#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// A display without a configuration file yet is set up as an arena screen: the
// scoreboard in the dark arena design, taking turns with the result page. The file
// written at exit keeps this; an existing file keeps its own values. Returns what
// went wrong reading the design.
QString UseArenaDefaults(TSvSettings& settings)
{
    settings.ShowScoreboard = true;
    settings.ChangeView = true;
    settings.ChangeViewInterval = 15000;
    const QString arena = GetTemplateFolder() + u"/Arena dark.svclr"_s;
    return QFileInfo(arena).isFile() ? settings.LoadDesignTemplate(arena) : QString();
}

} // namespace

TViewerStart StartViewer(const TCommandLine& commandLine)
{
    TViewerStart start;
    start.Settings = std::make_unique<TSvSettings>(&start.FolderProblem);
    TSvSettings& settings = *start.Settings;
    settings.ConfigFile = GetDefaultConfigFile();

    start.Log = std::make_unique<LogFile>(QDir(settings.DataDir).filePath(u"SViewer.log"_s));
    start.Log->Add(ProgramName(), u"Version "_s + ProgramVersionText());
    if (!start.FolderProblem.isEmpty())
        start.Log->Add(lesError, u"Data folder"_s, start.FolderProblem);
    start.Log->Add(u"GUID"_s, settings.InstanceGuid.toString(QUuid::WithBraces));
    for (qsizetype i = 0; i < commandLine.Arguments.size(); ++i)
        start.Log->Add(u"Param "_s + QString::number(i), commandLine.Arguments[i]);

    if (!commandLine.ConfigFile.isEmpty())
        settings.ConfigFile = commandLine.ConfigFile;
    start.SettingsReport = settings.LoadSettings();
    if (!QFileInfo::exists(settings.ConfigFile)) {
        if (const QString report = UseArenaDefaults(settings); !report.isEmpty())
            start.Log->Add(lesError, settings.ConfigFile, report);
    }
    settings.Language = StartLanguage(settings.Language);
    SwitchLanguage(settings.Language);

    // A file named on the command line that is not there yet: said, so that a typing
    // error does not go unnoticed behind the defaults; the first save creates it.
    if (settings.ConfigFile == commandLine.ConfigFile && !QFileInfo::exists(settings.ConfigFile))
        start.SettingsReport =
            Translate(u"@Konfigurationsdatei %s existiert nicht; sie wird beim Beenden angelegt@"_s)
                .replace(u"%s"_s, settings.ConfigFile);
    if (!start.SettingsReport.isEmpty())
        start.Log->Add(lesError, settings.ConfigFile, start.SettingsReport);
    for (const QString& correction : settings.Corrections())
        start.Log->Add(lesWarning, settings.ConfigFile, correction);
    return start;
}

} // namespace sv
