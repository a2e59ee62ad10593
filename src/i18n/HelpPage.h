#pragma once

#include <QString>

namespace sv {

// A help page (file name such as "index.html") in the display language: the German
// pages stand in the program folder's "help" folder, other languages' in help/<two
// letters>/; a language without pages of its own gets the English ones.
QString HelpPage(const QString& programFolder, const QString& page);

} // namespace sv
