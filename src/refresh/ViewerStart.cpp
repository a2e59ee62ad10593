#include "refresh/ViewerStart.h"

#include <QDir>

#include "i18n/Translation.h"
#include "refresh/CommandLine.h"
#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;

namespace sv {

TViewerStart StartViewer(const TCommandLine& commandLine)
{
    TViewerStart start;
    start.Settings = std::make_unique<TSvSettings>();
    TSvSettings& settings = *start.Settings;
    settings.ConfigFile = GetDefaultConfigFile();

    start.Log = std::make_unique<LogFile>(QDir(settings.DataDir).filePath(u"SViewer.log"_s));
    start.Log->Add(ProgramName(), u"Version "_s + ProgramVersionText());
    start.Log->Add(u"GUID"_s, settings.InstanceGuid.toString(QUuid::WithBraces));
    for (qsizetype i = 0; i < commandLine.Arguments.size(); ++i)
        start.Log->Add(u"Param "_s + QString::number(i), commandLine.Arguments[i]);

    if (!commandLine.ConfigFile.isEmpty())
        settings.ConfigFile = commandLine.ConfigFile;
    start.SettingsReport = settings.LoadSettings();
    if (!start.SettingsReport.isEmpty())
        start.Log->Add(lesError, settings.ConfigFile, start.SettingsReport);

    if (settings.Language.isEmpty())
        settings.Language = CurrentLanguage();
    SwitchLanguage(settings.Language);
    return start;
}

} // namespace sv
