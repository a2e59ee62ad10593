#pragma once

namespace sv {

struct TCommandLine;

// "--once": the program without a window. Starts as the viewer does (settings,
// log, language), writes the dump to the "--dump" file or to standard output and
// returns the exit status (1 with the message on standard error on failure).
int RunHeadless(const TCommandLine& commandLine, int& argc, char** argv);

} // namespace sv
