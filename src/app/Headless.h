#pragma once

namespace sv {

struct TCommandLine;

// Runs the program without a window: "--once" writes the dump (to the "--dump"
// file, or to standard output) and returns its exit status; without "--once" it
// prints where the settings were read and what the first refresh found, and
// returns 0 whatever happened.
int RunHeadless(const TCommandLine& commandLine, int& argc, char** argv);

} // namespace sv
