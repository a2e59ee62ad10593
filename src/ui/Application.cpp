/*
 * Starts the viewer's display. It registers resources, sets the name and icon, initialises SQLite,
 * builds the start data from the command line, creates the main window and the two floating
 * windows, and runs the event loop. The floating windows are locals handed to the main window by
 * pointer, so they live as long as the loop runs. With a screenshot file, messages go to stderr
 * and the first refresh saves the window and ends the program.
 */
#include "Application.h"

#include <cstdio>

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

#include <sqlite3.h>

#include "refresh/CommandLine.h"
#include "refresh/ViewerStart.h"
#include "ui/FrmMannschaft.h"
#include "ui/FrmUebersicht.h"
#include "ui/MessageTools.h"
#include "ui/SvMain.h"

using namespace Qt::StringLiterals;

// Resources of a static library are registered by hand, outside any namespace.
static void InitResources()
{
    Q_INIT_RESOURCE(sviewer);
}

namespace sv {

namespace {

void PrintLine(FILE* stream, const QString& text)
{
    // Converted with the local 8-bit encoding so console output follows the system locale.
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
}

// Saves the main window as it shows after its first refresh, then ends the loop.
void ArmScreenshot(TSvMain& main, const QString& file)
{
    // Nobody is there to close a message box.
    SetMessageSink([](const QString& text) { PrintLine(stderr, text); });
    // Connected before the refresh is queued so the first RefreshApplied is caught;
    // SingleShotConnection disconnects after that one signal.
    QObject::connect(&main, &TSvMain::RefreshApplied, &main, [&main, file] {
        // Lets pending paint events run so that grab captures the refreshed content.
        QApplication::processEvents();
        const bool saved = main.grab().save(file, "PNG");
        PrintLine(saved ? stdout : stderr, saved ? u"Screenshot: "_s + file : u"Cannot write "_s + file);
        // The exit code is 0 only when the PNG was written.
        QApplication::exit(saved ? 0 : 1);
    }, Qt::SingleShotConnection);
    // A zero timer queues the refresh until the event loop has started, after ShowOnStart has
    // shown the window.
    QTimer::singleShot(0, &main, [&main] { main.UpdateView(true); });
}

} // namespace

int RunDisplay(const TCommandLine& commandLine, QApplication& application)
{
    InitResources();
    QApplication::setApplicationName(u"SViewer"_s);
    QApplication::setWindowIcon(QIcon(u":/icons/mainicon.png"_s));
    // A failed SQLite start ends the program with 1 before any window opens.
    if (sqlite3_initialize() != SQLITE_OK) {
        QMessageBox::critical(nullptr, u"SViewer"_s, u"BDE not Installed"_s);
        return 1;
    }
    TViewerStart start;
    try {
        // Any std::exception from building the start data is shown centred and ends the program
        // with 1.
        start = StartViewer(commandLine);
    } catch (const std::exception& error) {
        ShowMessageCentered(QString::fromUtf8(error.what()));
        return 1;
    }
    TSvMain main(std::move(start), commandLine, QApplication::applicationDirPath());
    TFrmUebersicht overview;
    TFrmMannschaft team;
    main.SetSideWindows(&overview, &team);
    if (!commandLine.ScreenshotFile.isEmpty())
        ArmScreenshot(main, commandLine.ScreenshotFile);
    main.ShowOnStart();
    return application.exec();
}

} // namespace sv
