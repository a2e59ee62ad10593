#pragma once

class QApplication;

namespace sv {

struct TCommandLine;

// Runs the display: engine check, main window with its floating windows, message
// loop. With "--screenshot FILE" the first refresh runs at once, the main window is
// saved as a PNG and the program ends. Returns the exit code.
int RunDisplay(const TCommandLine& commandLine, QApplication& application);

} // namespace sv
