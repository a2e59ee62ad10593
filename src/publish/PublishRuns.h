#pragma once

#include <QString>

namespace sv {

class LogFile;
class TSvSettings;

struct TCommandLine;

// The style sheets beside the program.
QString StyleSheetFolder();

// "--once --html DIR": one forced refresh, its result page and "style.css" written
// into DIR and, with Upload on, uploaded; each file written and each file that arrived
// is printed on standard output. Returns 0 only when the page was written and, with
// Upload on, arrived; otherwise 1 with the reason on standard error.
int RunOnceHtml(const TCommandLine& commandLine, const TSvSettings& settings, LogFile* log,
                int percentTextWidth, const QString& styleFolder);

// "--html-index DIR": the event index with the pages of all divisions into DIR,
// uploaded with Upload on. Exit status as RunOnceHtml.
int RunHtmlIndex(const TCommandLine& commandLine, const TSvSettings& settings, LogFile* log,
                 int percentTextWidth, const QString& styleFolder);

} // namespace sv
