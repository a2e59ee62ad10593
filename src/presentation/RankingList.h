#pragma once

#include "presentation/Standings.h"
#include "support/Grid.h"

#include <QString>
#include <array>

namespace sv {

struct TCompetitionContext;
class TPresentationData;
class TStarterRecord;

// Drawing modes kept in the ranking table's format row, one per column (text-drawing
// flag values, read back as integers by the grid and the HTML page).
inline const QString DrawSingleLine = QStringLiteral("2084"); // one line, centred vertically
inline const QString DrawMultiLine = QStringLiteral("2048");  // every line, from the top

// What the ranking takes from the settings and the window.
struct TRankingOptions
{
    bool RankingDoubleSpaced = false;
    int ViewWidth = 0;        // width of the view area in pixels
    int PercentTextWidth = 0; // pixel width of "(100,00 %)" in the design font
};

struct TRankingList
{
    TGrid Ranking;           // one format row, the caption row, then a row per starter
    TGrid LastResult;        // captions, values, and in percentage mode a percentage row
    TGrid Team;              // place, team number, team name, team result
    int HighlightedRow = -1; // grid row of the last result's starter (1 = first data row)
    int StartsCount = 0;
    QString LastRankedStartNumber;
    std::array<QString, 2> LastRankedNamePair;
    QList<TStanding> Standings; // the ranked rows in ranking order, for the board and the feed
};

// Rebuilds the three tables, the standings and the values the next-starter list needs.
// Errors of the data layer propagate.
void BuildRankingList(const QString& lastKOPFNR, const QString& lastRPNR, const TCompetitionContext& context,
                      TPresentationData& data, const TRankingOptions& options, TRankingList& list);

// The rows of the ranking: placed, or out with an elimination code; in ranking order.
QString RankingCondition(const TCompetitionContext& context);
inline const QString RankingOrder = QStringLiteral("SBEREIT,PLATZ");

// Both values given and equal (case-sensitively) to the record's KOPFNR and RPNR.
bool IsCurrentStarter(const QString& lastKOPFNR, const QString& lastRPNR, const TStarterRecord& record);

// Percentage mode: separately judged dressage except the three horse tests.
bool IsPercentageMode(const TCompetitionContext& context);

} // namespace sv
