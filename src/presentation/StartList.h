#pragma once

#include "presentation/Standings.h"
#include "support/Grid.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sv {

struct TCompetitionContext;
class TPresentationData;
class TStarterRecord;
struct TRankingList;

// What the start list takes from the settings, the command line and the window.
struct TStartListOptions
{
    bool ShowTextsAtStarter = true;
    bool ShowBreaksAtStarter = true;
    bool ShowAllEntries = false; // "/SHOWALLENTRIES"
    bool Debug = false;          // "/DEBUG": start state and elimination code columns
    int JumpOffParticipants = 0; // entered by the operator; 0 when not entered
    int VisibleRows = 0;         // rows the start-list grid shows at once
};

// The start list as the start-list page copies it into its grid: no format row,
// row 0 the captions. A row whose first cell is "-" is a text or break row.
struct TStartList
{
    TGrid Grid;
    int HighlightedRow = -1;
    int TopRow = -1; // first row to show so the highlighted row is in view; -1 leaves it
};

struct TNextStarterOptions
{
    bool ShowTextsAtNextStarter = true;
    bool ShowBreaksAtNextStarter = true;
    int JumpOffParticipants = 0;
};

void BuildStartList(const QString& lastKOPFNR, const QString& lastRPNR, const QStringList& breakList,
                    const TCompetitionContext& context, TPresentationData& data,
                    const TStartListOptions& options, TStartList& list);

// Which starters are still to come: the starters without a place, or in a jump-off
// with the participant count the qualified ones after the last who jumped off.
struct TNextStarterSelection
{
    QString Condition; // WHERE clause over the entries table
    QString Order;     // ORDER BY: start order
    bool Runs = true;  // false: a jump-off without a participant count shows nobody
};
TNextStarterSelection NextStarterSelection(const TCompetitionContext& context, const TRankingList& ranking,
                                           int participants);

// The club of the current row, or the nation (TEAM) of a rider from abroad.
QString ClubOrNation(const TStarterRecord& record);

// One starter still to come, read once for the next-starter list and the board.
struct TComingStarter
{
    QStringList Cells;            // the next-starter list's columns; the club column holds club or nation
    QString Text;                 // the text shown before the starter (STEXT)
    std::optional<QString> Break; // the break that follows the starter
    TNextStarter Starter;
};

// The starters still to come in start order, without those never shown.
struct TComingStarters
{
    QStringList Columns; // of Cells
    QList<TComingStarter> Starters;
};

// Reads the starters to come; needs the ranking of the same refresh for its markers
// (starts count, last ranked start number or name pair). participants: the jump-off
// participants as the operator or the data give them, 0 when neither does.
TComingStarters ReadComingStarters(const QStringList& breakList, const TCompetitionContext& context,
                                   TPresentationData& data, const TRankingList& ranking, int participants);

// The next-starter table of the starters read.
void BuildNextStarterList(const TCompetitionContext& context, const TRankingList& ranking,
                          const TComingStarters& coming, const TNextStarterOptions& options, TGrid& table);

// Reads the starters to come and fills the next-starter table.
void BuildNextStarterList(const QStringList& breakList, const TCompetitionContext& context,
                          TPresentationData& data, const TRankingList& ranking,
                          const TNextStarterOptions& options, TGrid& table);

// At least three digits, zero-filled: 5 -> "005", 1234 -> "1234".
QString ThreeDigitNumber(int value);

} // namespace sv
