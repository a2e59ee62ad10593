#pragma once

namespace sv {

struct TCommandLine;

// "--once" and "--html-index": the program without a window. Starts as the viewer
// does (settings, log, language), then writes the event index ("--html-index"),
// the result page ("--html") or the dump to the "--dump" file or to standard
// output, and returns the exit status (1 with the message on standard error).
int RunHeadless(const TCommandLine& commandLine, int& argc, char** argv);

} // namespace sv
