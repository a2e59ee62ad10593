#pragma once

#include <memory>

#include <QTemporaryFile>

#include <QString>

class QApplication;

namespace sv {

struct TCommandLine;

// What the start finds of a graphical display, before the application object exists.
struct TDisplayEnvironment
{
    QString QtPlatform;                // QT_QPA_PLATFORM: a platform chosen by hand
    bool NeedsDisplayVariable = false; // X11 or Wayland: a desktop says where it is
    bool HasDisplay = false;           // DISPLAY or WAYLAND_DISPLAY is set
};

TDisplayEnvironment CurrentDisplayEnvironment();

enum class TDisplayStart
{
    Platform,  // on the platform Qt chooses (or the one chosen by hand)
    Offscreen, // no screen: pictures only, as the command line asked
    NoDisplay, // nowhere to show: the program ends with an error
};

// An installed display started where no desktop is must not run on quietly off screen:
// that is only done where the command line asks for pictures or no window.
TDisplayStart ChooseDisplayStart(const TCommandLine& commandLine, const TDisplayEnvironment& environment);

// On the off-screen platform the screen is the picture the display saves, so that a
// full-screen window fills it as it fills a monitor. Call before the application is
// made; the file it returns holds the screen's description and must live as long.
std::unique_ptr<QTemporaryFile> UsePictureSizedOffscreenScreen();

// Says on standard error and in the log that there is no graphical display and how to
// ask for a run without one; returns the exit code.
int ReportNoDisplay();

// Runs the display: engine check, main window with its floating windows, message
// loop. With "--screenshot FILE" the first refresh runs at once, the main window is
// saved as a PNG and the program ends. With "--screenshot-each DIR" (and on the offscreen
// platform without either, into the data folder) a fresh screenshot is written after
// each full refresh, its path printed. Returns the exit code.
int RunDisplay(const TCommandLine& commandLine, QApplication& application);

} // namespace sv
