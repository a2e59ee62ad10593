/*
 * Turns the outcome of one refresh into a JSON object and writes it out for a run without a
 * window. RunOnceDump builds a TRefreshCycle and asks it for one forced view update with
 * HeadlessInputs. It then either prints the indented JSON to standard output or passes it to
 * WriteDumpFile, which writes the file atomically and turns a thrown Exception into an error text.
 * RefreshResultToJson puts the object together from the converters for cell lists, context,
 * statistics, board and timetable, and DumpPartsFor reads the settings to decide whether board and
 * timetable are included. The caller sees failures only as exit status 1 and a line on standard
 * error.
 */
#include "refresh/RefreshDump.h"

#include <algorithm>
#include <cstdio>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "config/SvSettings.h"
#include "i18n/Translation.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshCycle.h"
#include "refresh/TimeTable.h"
#include "support/Exception.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Reads the grid row by row, with columns as the inner loop (GetCell takes the column first), so a
// built 2-row, 3-column grid gives two arrays of three cells each. An unbuilt list still yields
// both keys, with an empty "rows" array.
QJsonObject ListToJson(const TBuiltList& list)
{
    QJsonArray rows;
    if (list.Built) {
        for (int row = 0; row < list.Grid.RowCount(); ++row) {
            QJsonArray cells;
            for (int column = 0; column < list.Grid.ColCount(); ++column)
                cells.append(list.Grid.GetCell(column, row));
            rows.append(cells);
        }
    }
    // FormatRows is read only for a built list; an unbuilt one reports 0.
    return {{u"formatRows"_s, list.Built ? list.Grid.FormatRows : 0}, {u"rows"_s, rows}};
}

// The keys are the struct's field names. The division-level fields are added only when
// divisionKnown is true, which the caller sets for the FullRebuild and Skipped decisions.
QJsonObject ContextToJson(const TCompetitionContext& c, bool divisionKnown)
{
    QJsonObject json{
        {u"VNR"_s, c.VNR},
        {u"Ort"_s, c.Ort},
        {u"PRNR"_s, c.PRNR},
        {u"ABTLG"_s, c.ABTLG},
        {u"LastResultRecord"_s, c.LastResultRecord},
        {u"LastHeadNumber"_s, c.LastHeadNumber},
        {u"LastHorseName"_s, c.LastHorseName},
        {u"LastRiderName"_s, c.LastRiderName},
        {u"disciplineKind"_s, int(c.DisciplineKind)},
        {u"singleMarkCount"_s, c.SingleMarkCount},
        {u"hasStartNumbers"_s, c.HasStartNumbers},
        {u"jumpOffCount"_s, c.JumpOffCount},
        {u"teamCompetition"_s, c.TeamCompetition},
        {u"entriesTable"_s, c.EntriesTable},
        {u"competitionFilter"_s, c.CompetitionFilter},
        {u"breakList"_s, QJsonArray::fromStringList(c.BreakList)},
    };
    if (divisionKnown) {
        json.insert(u"DIS"_s, c.DIS);
        json.insert(u"PRFBEZ"_s, c.PRFBEZ);
        json.insert(u"SFTP"_s, c.SFTP);
        json.insert(u"PRART"_s, c.PRART);
        json.insert(u"SPEZIAL"_s, c.SPEZIAL);
        json.insert(u"ANZRI"_s, c.ANZRI);
        json.insert(u"MAXPKT1"_s, c.MAXPKT1);
        json.insert(u"AUFGABE"_s, c.AUFGABE);
        json.insert(u"STECHYN"_s, c.STECHYN);
        json.insert(u"ANZSTECH"_s, c.ANZSTECH);
        json.insert(u"STARTDS"_s, c.STARTDS);
        json.insert(u"SABSTANDZ"_s, c.SABSTANDZ);
    }
    return json;
}

QJsonObject BoardRowToJson(const TBoardRow& row)
{
    return {{u"place"_s, row.Place},
            {u"horse"_s, row.Horse},
            {u"rider"_s, row.Rider},
            {u"nation"_s, row.Nation},
            {u"figures"_s, QJsonArray::fromStringList(row.Figures)},
            {u"lastResult"_s, row.LastResult}};
}

// Any value outside the four handled cases falls through to an empty string.
QString ScoringName(TScoring scoring)
{
    switch (scoring) {
    case TScoring::None:
        return u"none"_s;
    case TScoring::FaultsAndTime:
        return u"faultsAndTime"_s;
    case TScoring::Marks:
        return u"marks"_s;
    case TScoring::Percentage:
        return u"percentage"_s;
    }
    return {};
}

// Appends a newline and converts the text to the local 8-bit encoding before writing it to
// standard error.
void PrintError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

// Cuts at whichever separator comes last, slash or backslash. When neither is present both lookups
// give -1, so cut + 1 is 0 and the whole path is returned. Examples: "C:\\logos\\a.png" gives
// "a.png", and "dir/x\\y.bmp" gives "y.bmp".
QString FileNameOnly(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// A value outside the five handled cases gives an empty string.
QString DecisionName(TRefreshDecision decision)
{
    switch (decision) {
    case TRefreshDecision::NoTables:
        return u"noTables"_s;
    case TRefreshDecision::Skipped:
        return u"skipped"_s;
    case TRefreshDecision::FullRebuild:
        return u"fullRebuild"_s;
    case TRefreshDecision::EmptyDisplay:
        return u"emptyDisplay"_s;
    case TRefreshDecision::Failed:
        return u"failed"_s;
    }
    return {};
}

TDumpParts DumpPartsFor(const TSvSettings& settings)
{
    // The board is included when the scoreboard is shown or when any feed port above zero is set,
    // so a setup that only feeds still dumps it. The timetable depends on ShowTimeTable alone.
    return {.Board = settings.ShowScoreboard || settings.FeedPort > 0, .TimeTable = settings.ShowTimeTable};
}

// Board rows and next starters each become an array of objects. "lastResult" is JSON null unless
// HasLastResult is set, and the lead target is nested as its own object.
QJsonObject BoardToJson(const TBoardModel& board)
{
    QJsonArray rows;
    for (const TBoardRow& row : board.Rows)
        rows.append(BoardRowToJson(row));
    QJsonArray next;
    for (const TBoardNext& starter : board.Next) {
        next.append(QJsonObject{{u"startNumber"_s, starter.StartNumber},
                                {u"startTime"_s, starter.StartTime},
                                {u"horse"_s, starter.Horse},
                                {u"rider"_s, starter.Rider},
                                {u"nation"_s, starter.Nation}});
    }
    // The nested "lead" object comes from Standings.ToLead and is kept apart from the board's own
    // ToLead value, which goes under "toLead".
    const TLeadTarget& lead = board.Standings.ToLead;
    return {
        {u"empty"_s, board.Empty},
        {u"division"_s, board.Division},
        {u"title"_s, board.Title},
        {u"round"_s, board.Round},
        {u"progress"_s, board.Progress},
        {u"figureCaptions"_s, QJsonArray::fromStringList(board.FigureCaptions)},
        {u"rows"_s, rows},
        {u"hasLastResult"_s, board.HasLastResult},
        {u"lastResult"_s, board.HasLastResult ? QJsonValue(BoardRowToJson(board.LastResult)) : QJsonValue()},
        {u"lastResultText"_s, board.LastResultText},
        {u"toLead"_s, board.ToLead},
        {u"lead"_s, QJsonObject{{u"known"_s, lead.Known},
                                {u"scoring"_s, ScoringName(lead.Scoring)},
                                {u"faults"_s, lead.Faults},
                                {u"time"_s, lead.Time},
                                {u"score"_s, lead.Score},
                                {u"percent"_s, lead.Percent},
                                {u"forJumpOff"_s, lead.ForJumpOff}}},
        {u"next"_s, next},
    };
}

// Every row is rendered in the eight-column layout, and the same flag is passed to the headings
// and the info text so that cells and captions line up.
QJsonObject TimeTableToJson(const TTimeTableData& table)
{
    // Without a window there is no font to choose the narrow layout by; the wide one
    // holds every text.
    constexpr bool eightColumns = true;
    QJsonArray rows;
    for (const TTimeTableEntry& entry : table.Entries)
        rows.append(QJsonArray::fromStringList(TimeTableRow(entry, eightColumns)));
    // The highlighted index is used only when it points into Entries. For example, Highlighted 3
    // with three entries counts as not due, so the dump shows -1 with an empty heading and info.
    const bool due = table.Highlighted >= 0 && table.Highlighted < int(table.Entries.size());
    // "sponsorPicture" keeps only the file name, whichever separator the stored path uses.
    return {
        {u"headings"_s, QJsonArray::fromStringList(TimeTableHeaders(eightColumns))},
        {u"rows"_s, rows},
        {u"highlighted"_s, due ? table.Highlighted : -1},
        {u"heading"_s, due ? table.Heading : QString()},
        {u"info"_s,
         due ? TimeTableInfo(table.Entries[std::size_t(table.Highlighted)], eightColumns) : QString()},
        {u"infoText"_s, table.InfoText},
        {u"sponsorPicture"_s, FileNameOnly(table.SponsorPicture)},
        {u"error"_s, table.ErrorText},
    };
}

// Keys that are always present: decision, caption, status, the five lists, the highlights, counts,
// panel, logos and statistics. The "context", "board" and "timeTable" keys are present only under
// their conditions.
QJsonObject RefreshResultToJson(const TRefreshResult& result, TDumpParts parts)
{
    // Division fields count as known only for FullRebuild and Skipped. For any other decision they
    // are left out of the context.
    const bool divisionKnown =
        result.Decision == TRefreshDecision::FullRebuild || result.Decision == TRefreshDecision::Skipped;
    QJsonObject json{
        {u"decision"_s, DecisionName(result.Decision)},
        {u"caption"_s, result.Caption},
        {u"status"_s, result.StatusText},
        {u"ranking"_s, ListToJson(result.Ranking)},
        {u"lastResult"_s, ListToJson(result.LastResult)},
        {u"nextStarters"_s, ListToJson(result.NextStarters)},
        {u"startList"_s, ListToJson(result.StartList)},
        {u"team"_s, ListToJson(result.Team)},
        {u"highlightedRanking"_s, result.HighlightedRanking},
        {u"highlightedStartList"_s, result.HighlightedStartList},
        {u"startsCount"_s, result.StartsCount},
        {u"jumpOffPanel"_s, QJsonObject{{u"visible"_s, result.JumpOffPanel.Visible},
                                        {u"text"_s, result.JumpOffPanel.Text},
                                        {u"max"_s, result.JumpOffPanel.Max}}},
        {u"logos"_s, QJsonArray::fromStringList(result.Logos)},
    };
    // When the tables were never opened, the "context" key is missing entirely, not null.
    if (result.TablesOpened)
        json.insert(u"context"_s, ContextToJson(result.Context, divisionKnown));
    // Not computed (no current competition): null, so the key is always there.
    QJsonValue statistics;
    if (result.Statistics) {
        const TStatistics& s = *result.Statistics;
        statistics =
            QJsonObject{{u"entries"_s, s.Entries}, {u"starters"_s, s.Starters}, {u"starts"_s, s.Starts},
                        {u"missing"_s, s.Missing}, {u"caption"_s, s.Caption},   {u"label"_s, s.Label}};
    }
    json.insert(u"statistics"_s, statistics);
    if (parts.Board)
        json.insert(u"board"_s, BoardToJson(result.Board));
    // A requested timetable is still left out when the refresh produced none.
    if (parts.TimeTable && result.TimeTable)
        json.insert(u"timeTable"_s, TimeTableToJson(*result.TimeTable));
    return json;
}

// Force and both page flags make the cycle build every list. All other fields keep the defaults of
// TRefreshInputs.
TRefreshInputs HeadlessInputs(const TCommandLine& commandLine, int percentTextWidth)
{
    TRefreshInputs inputs;
    inputs.Force = true;
    inputs.ResultPageOpen = true;
    inputs.StartListPageOpen = true;
    inputs.ViewWidth = commandLine.ViewWidth;
    inputs.PercentTextWidth = percentTextWidth;
    return inputs;
}

int RunOnceDump(const TCommandLine& commandLine, const TSvSettings& settings, LogFile* log,
                int percentTextWidth)
{
    // The clock and the list switches come from the command line, so the dump sees the same time
    // and list choices that the command line set.
    TRefreshCycle cycle(settings, commandLine.Clock(), log, commandLine.ListSwitches());
    const TRefreshResult result = cycle.UpdateView(HeadlessInputs(commandLine, percentTextWidth));

    // Failed and NoTables both end with status 1 and write no dump. When the status text is empty,
    // the translated message about an unset database folder is printed instead.
    if (result.Decision == TRefreshDecision::Failed || result.Decision == TRefreshDecision::NoTables) {
        PrintError(result.StatusText.isEmpty() ? Translate(u"@Kein Datenbankordner eingestellt@"_s)
                                               : result.StatusText);
        return 1;
    }

    // "-" sends the JSON to standard output with fwrite and flushes it at once. This path does not
    // go through the atomic file write.
    if (commandLine.DumpFile == u"-"_s) {
        const QByteArray json = QJsonDocument(RefreshResultToJson(result, DumpPartsFor(settings)))
                                    .toJson(QJsonDocument::Indented);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        std::fflush(stdout);
        return 0;
    }
    // Any other name is written through WriteDumpFile. A non-empty returned text means the file
    // was not written.
    if (const QString error = WriteDumpFile(result, DumpPartsFor(settings), commandLine.DumpFile);
        !error.isEmpty()) {
        PrintError(error);
        return 1;
    }
    return 0;
}

// The JSON is built inside the try block, so an Exception raised while building it or while
// writing the file is returned as its message. Exception types other than Exception still
// propagate to the caller.
QString WriteDumpFile(const TRefreshResult& result, TDumpParts parts, const QString& file)
{
    try {
        WriteFileAtomically(
            file, QJsonDocument(RefreshResultToJson(result, parts)).toJson(QJsonDocument::Indented));
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

} // namespace sv
