#include "refresh/RefreshDump.h"

#include <cstdio>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "config/SvSettings.h"
#include "i18n/Translation.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshCycle.h"
#include "support/Exception.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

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
    return {{u"formatRows"_s, list.Built ? list.Grid.FormatRows : 0}, {u"rows"_s, rows}};
}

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

void PrintError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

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

QJsonObject RefreshResultToJson(const TRefreshResult& result)
{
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
    return json;
}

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
    TRefreshCycle cycle(settings, commandLine.Clock(), log, commandLine.ListSwitches());
    const TRefreshResult result = cycle.UpdateView(HeadlessInputs(commandLine, percentTextWidth));

    if (result.Decision == TRefreshDecision::Failed || result.Decision == TRefreshDecision::NoTables) {
        PrintError(result.StatusText.isEmpty() ? Translate(u"@Kein Datenbankordner eingestellt@"_s)
                                               : result.StatusText);
        return 1;
    }

    if (commandLine.DumpFile == u"-"_s) {
        const QByteArray json = QJsonDocument(RefreshResultToJson(result)).toJson(QJsonDocument::Indented);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
        std::fflush(stdout);
        return 0;
    }
    if (const QString error = WriteDumpFile(result, commandLine.DumpFile); !error.isEmpty()) {
        PrintError(error);
        return 1;
    }
    return 0;
}

QString WriteDumpFile(const TRefreshResult& result, const QString& file)
{
    try {
        WriteFileAtomically(file, QJsonDocument(RefreshResultToJson(result)).toJson(QJsonDocument::Indented));
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

} // namespace sv
