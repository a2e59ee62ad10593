#include "Application.h"

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include "config/SvSettings.h"
#include "core/StopSignals.h"
#include "core/ViewerCore.h"
#include "data/DbfEngine.h"
#include "refresh/CommandLine.h"
#include "refresh/ViewerStart.h"
#include "support/LogFile.h"
#include "support/PrintLine.h"
#include "support/ProgramInfo.h"
#include "ui/dialogs/MessageTools.h"
#include "ui/floating/FraLogo.h"
#include "ui/floating/FrmMannschaft.h"
#include "ui/floating/FrmUebersicht.h"
#include "ui/window/Resources.h"
#include "ui/window/SvMain.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Screenshots are taken at the size of the display the show is made for.
const QSize screenshotSize(1920, 1080);

bool IsOffscreen()
{
    return QGuiApplication::platformName() == u"offscreen"_s;
}

// The main window with the floating windows that stand over it, as a viewer sees it.
QImage Picture(TSvMain& main, const QList<QWidget*>& floating)
{
    QImage image = main.grab().toImage();
    QPainter painter(&image);
    for (QWidget* window : floating) {
        if (window->isVisible())
            painter.drawPixmap(window->geometry().topLeft() - main.geometry().topLeft(), window->grab());
    }
    return image;
}

// Saves the main window as it shows after its first refresh, then ends the loop.
void ArmScreenshot(TSvMain& main, const QList<QWidget*>& floating, const QString& file)
{
    // Queued: taken from the event loop after the refresh, never inside it, so the
    // picture shows the laid-out window and no event processing runs within a refresh.
    QObject::connect(
        &main, &TSvMain::RefreshApplied, &main,
        [&main, floating, file] {
            const bool saved = Picture(main, floating).save(file, "PNG");
            PrintLine(saved ? stdout : stderr, saved ? u"Screenshot: "_s + file : u"Cannot write "_s + file);
            QApplication::exit(saved ? 0 : 1);
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QTimer::singleShot(0, &main, [&main] { main.UpdateView(true); });
}

// Without a screen (or when asked) the display keeps a picture of itself up to date.
void ArmLiveScreenshots(TSvMain& main, const QList<QWidget*>& floating, const QString& file)
{
    PrintLine(stdout, u"The display saves what it shows to "_s + file + u" after each full refresh."_s);
    QObject::connect(
        &main, &TSvMain::RefreshApplied, &main,
        [&main, floating, file](TRefreshDecision decision) {
            if (decision != TRefreshDecision::FullRebuild && decision != TRefreshDecision::EmptyDisplay)
                return;
            if (Picture(main, floating).save(file, "PNG"))
                PrintLine(stdout, u"Screenshot: "_s + file);
        },
        Qt::QueuedConnection);
    QTimer::singleShot(0, &main, [&main] { main.UpdateView(true); });
}

} // namespace

TDisplayEnvironment CurrentDisplayEnvironment()
{
    TDisplayEnvironment environment;
    environment.QtPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    environment.NeedsDisplayVariable = true;
#endif
    environment.HasDisplay =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return environment;
}

TDisplayStart ChooseDisplayStart(const TCommandLine& commandLine, const TDisplayEnvironment& environment)
{
    if (!environment.QtPlatform.isEmpty())
        return TDisplayStart::Platform;
    if (!commandLine.ScreenshotFile.isEmpty() || commandLine.Headless)
        return TDisplayStart::Offscreen;
    if (!environment.NeedsDisplayVariable || environment.HasDisplay)
        return TDisplayStart::Platform;
    if (!commandLine.ScreenshotEachDir.isEmpty())
        return TDisplayStart::Offscreen;
    return TDisplayStart::NoDisplay;
}

std::unique_ptr<QTemporaryFile> UsePictureSizedOffscreenScreen()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != u"offscreen"_s)
        return nullptr;
    auto file = std::make_unique<QTemporaryFile>();
    const QByteArray screen = "{\"screens\": [{\"name\": \"picture\", \"x\": 0, \"y\": 0, \"width\": " +
                              QByteArray::number(screenshotSize.width()) +
                              ", \"height\": " + QByteArray::number(screenshotSize.height()) +
                              ", \"logicalDpi\": 96}]}";
    if (!file->open() || file->write(screen) != screen.size() || !file->flush())
        return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file->fileName()));
    return file;
}

int ReportNoDisplay()
{
    const QString message =
        u"No graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set. Start SViewer on a desktop, "
        "or ask for a run without a screen with --screenshot FILE, --screenshot-each DIR or --headless."_s;
    PrintLine(stderr, message);
    const QString dataFolder = GetDataFolder();
    QDir().mkpath(dataFolder);
    LogFile(QDir(dataFolder).filePath(u"SViewer.log"_s)).Add(lesError, u"Display"_s, message);
    return 1;
}

int RunDisplay(const TCommandLine& commandLine, QApplication& application)
{
    // First thing: a stop that arrives while starting is kept until the event loop runs.
    QuitOnStopSignals(application);
    InitResources();
    QApplication::setApplicationName(ApplicationName.toString());
    QApplication::setWindowIcon(QIcon(MainIconPath));
    if (!InitialiseEngine()) {
        QMessageBox::critical(nullptr, ApplicationName.toString(), u"BDE not Installed"_s);
        return 1;
    }
    if (IsOffscreen()) {
        // Nobody is there to close a message box.
        SetMessageSink([](const QString& text) { PrintLine(stderr, text); });
    }
    TViewerStart start;
    try {
        start = StartViewer(commandLine);
    } catch (const std::exception& error) {
        PrintLine(stderr, QString::fromUtf8(error.what()));
        return 1;
    }
    TSvMain main(std::move(start), commandLine, ProgramDataFolder());
    // Owned by the display's window, the window manager keeps them above it, also
    // when it is full screen, and away with it when it is minimised.
    TFrmUebersicht overview(&main);
    TFrmMannschaft team(&main);
    main.SetSideWindows(&overview, &team);
    main.SetLogoWindowFactory([&main] { return std::make_unique<TFraLogo>(&main); });
    const QList<QWidget*> floating{&overview, &team};
    if (!commandLine.ScreenshotFile.isEmpty()) {
        ArmScreenshot(main, floating, commandLine.ScreenshotFile);
    } else if (!commandLine.ScreenshotEachDir.isEmpty()) {
        QDir().mkpath(commandLine.ScreenshotEachDir);
        ArmLiveScreenshots(main, floating, QDir(commandLine.ScreenshotEachDir).filePath(u"sviewer.png"_s));
    } else if (IsOffscreen()) {
        ArmLiveScreenshots(main, floating, QDir(main.Settings().DataDir).filePath(u"SViewer-screen.png"_s));
    }
    if (IsOffscreen()) {
        // The picture stands for the monitor, and shows what the arena screen shows.
        main.setGeometry(QRect(QPoint(0, 0), screenshotSize));
        if (main.StartsFullScreen())
            main.setWindowState(Qt::WindowFullScreen);
        main.show();
    } else {
        main.ShowOnStart();
    }
    // A stop while starting: ended as at a normal exit, the settings saved.
    if (StopRequested())
        return 0;
    return application.exec();
}

} // namespace sv
