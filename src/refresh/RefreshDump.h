#pragma once

#include <QJsonObject>
#include <QString>

namespace sv {

class LogFile;
class TSvSettings;

struct TCommandLine;
struct TRefreshInputs;
struct TRefreshResult;
enum class TRefreshDecision;

// Everything one refresh decided and built as one JSON object: caption, status,
// the competition context under its column names, every cell table with its
// format rows, highlighted rows, counts, jump-off panel and logos.
QJsonObject RefreshResultToJson(const TRefreshResult& result);

// The decision as the dump names it ("fullRebuild", "skipped", ...).
QString DecisionName(TRefreshDecision decision);

// The dump of one result written to file at once or not at all; the error text, or
// empty when written.
QString WriteDumpFile(const TRefreshResult& result, const QString& file);

// Inputs of a refresh without window: forced, every list built as if the result
// and start-list pages were open, the view as wide as "--view-width" says.
TRefreshInputs HeadlessInputs(const TCommandLine& commandLine, int percentTextWidth);

// "--once --dump FILE": one forced refresh with every list built, as if the result
// and start-list pages were open, written as UTF-8 JSON to FILE ("-": standard
// output). Returns the exit status: 0, or 1 with the message on standard error
// when the refresh failed or the file could not be written.
int RunOnceDump(const TCommandLine& commandLine, const TSvSettings& settings, LogFile* log,
                int percentTextWidth);

} // namespace sv
