#pragma once

#include "presentation/Standings.h"
#include "support/Grid.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace sv {

struct TCompetitionContext;

// One ranked row of the arena board, every text ready to paint.
struct TBoardRow
{
    QString Place; // "1.", empty without a place
    QString Horse; // driving: the turnout's number
    QString Rider;
    QString Nation;
    QStringList Figures; // right-aligned columns (see TBoardModel::FigureCaptions)
    bool LastResult = false;
};

struct TBoardNext
{
    QString StartNumber;
    QString StartTime;
    QString Horse;
    QString Rider;
    QString Nation;
};

// One team of a team division's ranking.
struct TBoardTeam
{
    QString Place;
    QString Team; // the team's name, its number when it has none
    QString Result;
};

// The arena board of the current division: what the scoreboard page paints and
// nothing it would have to compute. Texts are in the display language.
struct TBoardModel
{
    bool Empty = true; // no current division
    QString Division;  // "12/A": competition and division
    QString Title;     // the competition's name
    QString Round;     // "Umlauf" or "Stechen"; empty where there are no rounds
    QString Progress;  // starters done and to come
    QStringList FigureCaptions;
    // The top places (all places shown once the division is finished), then the last
    // result's row when it is below them.
    QList<TBoardRow> Rows;
    bool Finished = false; // results stand and nobody is left to start
    bool HasLastResult = false;
    TBoardRow LastResult;
    QString LastResultText; // the result text as the ranking shows it
    QString ToLead;         // "To lead: clear and faster than 61.29 s"; empty when unknown
    // The next starters; before the first result the start order, as far as it is read.
    QList<TBoardNext> Next;
    QList<TBoardTeam> Teams; // team division: the team ranking
    TStandings Standings;    // the values behind the texts (the live feed uses them)
};

// What the standings should hold for the board: enough places for a finished
// division and enough starters for the start order before the first result.
TStandingsOptions BoardStandingsOptions();

// Turns the derived values of a division into the board's texts; team is the team
// ranking of a team division (caption row first), empty otherwise.
TBoardModel BuildBoardModel(const TCompetitionContext& context, const TStandings& standings,
                            const TGrid& team = {});

} // namespace sv
