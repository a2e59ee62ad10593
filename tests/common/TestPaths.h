#pragma once

#include <QString>

namespace sv::test {

// Folder of the shared corpus of dBase tables written by other programs (read in place).
QString dbfCorpusDir();
// Folder where the build stages the program with its catalogues and templates.
QString stageDir();
// The repository's top folder.
QString sourceDir();

} // namespace sv::test
