#pragma once

#include <cstdio>

#include <QString>

namespace sv {

// One line of text on stream, flushed at once: scripts read it while the program runs on.
void PrintLine(std::FILE* stream, const QString& text);

} // namespace sv
