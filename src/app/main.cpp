/*
 * Chooses the program's mode from the parsed command line. Help and version print their text and
 * return 0. "--once" or an HTML index folder, and "--headless", run without a window. Otherwise
 * the display start is chosen (no display, offscreen or the platform's own) before the
 * QApplication is built and the display runs.
 */
#include <cstdio>

#include <QApplication>
#include <QStringList>

#include "app/Headless.h"
#include "refresh/CommandLine.h"
#include "ui/window/Application.h"

int main(int argc, char** argv)
{
    // Every argument, argv[0] included, is decoded from the local 8-bit encoding before parsing.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const sv::TCommandLine commandLine = sv::TCommandLine::Parse(arguments);
    if (commandLine.Help) {
        const QByteArray usage = sv::TCommandLine::UsageText().toLocal8Bit();
        std::fwrite(usage.constData(), 1, size_t(usage.size()), stdout);
        return 0;
    }
    if (commandLine.ShowVersion) {
        std::printf("%s\n", sv::TCommandLine::VersionLine().toLocal8Bit().constData());
        return 0;
    }
    // An HTML index folder alone also leads here, even without "--once".
    if (commandLine.Once || !commandLine.HtmlIndexDir.isEmpty())
        return sv::RunOnce(commandLine, argc, argv);
    if (commandLine.Headless)
        return sv::RunHeadless(commandLine, argc, argv);
    switch (sv::ChooseDisplayStart(commandLine, sv::CurrentDisplayEnvironment())) {
    case sv::TDisplayStart::NoDisplay:
        return sv::ReportNoDisplay();
    case sv::TDisplayStart::Offscreen:
        // This must be set before the QApplication below is constructed, because Qt picks its
        // platform plugin at construction.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        break;
    case sv::TDisplayStart::Platform:
        break;
    }
    // Kept in a local that lives until main returns, and created before the application.
    const auto offscreenScreen = sv::UsePictureSizedOffscreenScreen();
    QApplication application(argc, argv);
    return sv::RunDisplay(commandLine, application);
}
