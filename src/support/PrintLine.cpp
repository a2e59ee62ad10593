/*
 * Writes the text in the local 8-bit encoding with a newline, then flushes.
 */
#include "support/PrintLine.h"

namespace sv {

void PrintLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

} // namespace sv
