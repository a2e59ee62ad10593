#pragma once

class QApplication;

namespace sv {

struct TCommandLine;

// Before the application object exists: the offscreen platform for "--screenshot",
// and where no graphical display is there at all (said on the console).
void ChooseDisplayPlatform(const TCommandLine& commandLine);

// Runs the display: engine check, main window with its floating windows, message
// loop. With "--screenshot FILE" the first refresh runs at once, the main window is
// saved as a PNG and the program ends. With "--screenshot-each DIR" (and on the offscreen
// platform without either, into the data folder) a fresh screenshot is written after
// each full refresh, its path printed. Returns the exit code.
int RunDisplay(const TCommandLine& commandLine, QApplication& application);

} // namespace sv
