#pragma once

#include "presentation/Standings.h"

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
    QList<TBoardRow> Rows; // the top places, then the last result's row when it is below them
    bool HasLastResult = false;
    TBoardRow LastResult;
    QString LastResultText; // the result text as the ranking shows it
    QString ToLead;         // "To lead: clear and faster than 61.29 s"; empty when unknown
    QList<TBoardNext> Next; // the next starters
    TStandings Standings;   // the values behind the texts (the live feed uses them)
};

// Turns the derived values of a division into the board's texts.
TBoardModel BuildBoardModel(const TCompetitionContext& context, const TStandings& standings);

} // namespace sv
