#pragma once

#include <QJsonObject>
#include <QString>

namespace sv {

class LogFile;
class TSvSettings;

struct TBoardModel;
struct TCommandLine;
struct TTimeTableData;
struct TRefreshInputs;
struct TRefreshResult;
enum class TRefreshDecision;

// What a dump holds beside the lists: the board when the scoreboard page or the
// feed shows it, the timetable when its page is open.
struct TDumpParts
{
    bool Board = false;
    bool TimeTable = false;
};

TDumpParts DumpPartsFor(const TSvSettings& settings);

// Everything one refresh decided and built as one JSON object: caption, status,
// the competition context under its column names, every cell table with its
// format rows, highlighted rows, counts, jump-off panel and logos; "board" and
// "timeTable" as parts asks for them (the timetable only where the refresh read it).
QJsonObject RefreshResultToJson(const TRefreshResult& result, TDumpParts parts = {});

// The arena board's texts and the figures behind what it takes to lead, as the
// feed sends them.
QJsonObject BoardToJson(const TBoardModel& board);

// Today's timetable as its page shows it in the wide layout: headings, rows, the
// highlighted row (-1: none), the heading and information texts, the sponsor
// picture's file name and the error that ended the rebuild.
QJsonObject TimeTableToJson(const TTimeTableData& table);

// The file name of a picture path from this machine or the show office's (either
// separator): what the feed and the dump say of a sponsor picture.
QString FileNameOnly(const QString& path);

// The decision as the dump names it ("fullRebuild", "skipped", ...).
QString DecisionName(TRefreshDecision decision);

// The dump of one result written to file at once or not at all; the error text, or
// empty when written.
QString WriteDumpFile(const TRefreshResult& result, TDumpParts parts, const QString& file);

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
