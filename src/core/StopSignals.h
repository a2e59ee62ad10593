#pragma once

class QCoreApplication;

namespace sv {

// A shutdown of the machine or a service manager ends the display with SIGTERM (a
// terminal with SIGINT): every event loop ends, whatever dialog is open, so the program
// ends as at a normal exit and the settings are saved. Call it first, so that a stop that arrives while
// starting is kept until the event loop runs. Does nothing where there are no such signals.
void QuitOnStopSignals(QCoreApplication& application);

// A stop signal came since QuitOnStopSignals. A quit before the event loop runs is
// lost, so whoever starts the loop asks this first and ends instead.
bool StopRequested();

} // namespace sv
