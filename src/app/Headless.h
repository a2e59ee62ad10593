#pragma once

namespace sv {

struct TCommandLine;

// "--once" and "--html-index": the program without a window. Starts as the viewer
// does (settings, log, language), then writes the event index ("--html-index"),
// the result page ("--html") or the dump to the "--dump" file or to standard
// output, and returns the exit status (1 with the message on standard error).
int RunOnce(const TCommandLine& commandLine, int& argc, char** argv);

// "--headless": the display's refreshes without a window, on the timers and the change
// watcher as the display runs them. One line per refresh on standard output (time,
// decision, division, milliseconds); with "--dump-each DIR" the dump of each full
// rebuild as DIR/NNNNNN.json. A stop signal ends it with the settings saved (exit 0).
int RunHeadless(const TCommandLine& commandLine, int& argc, char** argv);

} // namespace sv
