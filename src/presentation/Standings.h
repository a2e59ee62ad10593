#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace sv {

struct TCompetitionContext;
class TPresentationData;
class TSelvanDataSet;
class TStarterRecord;
struct TRankingList;
struct TComingStarters;

// How a division is scored, for the figures behind a result text.
enum class TScoring
{
    None,          // no numbers (driving without faults and time, special judging codes)
    FaultsAndTime, // jumping and driving scored like jumping
    Marks,         // one mark, or the judges' total of the horse and suitability tests
    Percentage,    // the judges' total as a share of the maximum
};

// The numbers behind one result text, of the round the text shows.
struct TResultFigures
{
    TScoring Scoring = TScoring::None;
    bool JumpOff = false;    // the figures are those of the jump-off
    bool Eliminated = false; // out with an elimination code: the numbers are 0
    double Faults = 0;       // faults with time faults
    double Time = 0;         // seconds
    double Score = 0;        // marks, or the judges' total in percentage mode
    double Percent = 0;      // percentage mode only
};

// One entry as the arena board and the live feed show it.
struct TStanding
{
    int Place = 0; // 0: no place (eliminated, retired)
    QString StartNumber;
    QString HeadNumber; // driving: the turnout
    QString Horse;      // driving: empty
    QString Rider;
    QString Nation; // club, or for riders from abroad their nation
    QString ResultText;
    QString EliminationText; // the translated code when Eliminated
    TResultFigures Figures;
    bool IsLastResult = false;
};

struct TNextStarter
{
    QString StartNumber;
    QString HeadNumber;
    QString Horse;
    QString Rider;
    QString Nation;
    QString StartTime; // "hh:mm" when the division has start times, else empty
};

// What the next starter needs to take the lead from the leader.
struct TLeadTarget
{
    bool Known = false; // no leader yet, or a scoring without a plain comparison
    TScoring Scoring = TScoring::None;
    double Faults = 0;
    double Time = 0;
    double Score = 0;
    double Percent = 0;
    bool ForJumpOff = false; // main round of a division with a jump-off: equal faults go on
    QString Text;            // e.g. "clear and faster than 61.29 s", in the display language
};

struct TStandingsOptions
{
    int TopCount = 5;
    int NextCount = 3;
};

struct TStandings
{
    bool JumpOffRound = false;
    int StartsDone = 0;            // ranked entries (in a jump-off: those with a jump-off result)
    int StartsToCome = 0;          // still to start in this round
    QList<TStanding> Top;          // the first TopCount entries of the ranking
    std::optional<TStanding> Last; // the last result, when it is in the ranking
    int LastRank = -1;             // position of Last in the ranking (0 = first row), -1 when none
    TLeadTarget ToLead;
    QList<TNextStarter> Next; // in start order, at most NextCount
};

// Derived values of the current division, from the rows the ranking and the
// next-starter list of the same refresh have read: no table is read again.
TStandings BuildStandings(const TCompetitionContext& context, const TRankingList& ranking,
                          const TComingStarters& coming, const TStandingsOptions& options);

// The columns StandingOf reads, besides those of the result text, that the entries
// table has (present: its columns): the ranking selects them with its own. Only the
// board needs them, so a table without one still gives a ranking.
QStringList StandingColumns(const TCompetitionContext& context, const QStringList& present);

// One ranked row of the entries table as a standing; resultText is its result text
// as the ranking shows it. A column the row lacks leaves its figure empty.
TStanding StandingOf(const TCompetitionContext& context, const TSelvanDataSet& row,
                     const QString& resultText);

// The numbers behind the result text of one record.
TResultFigures ResultFiguresOf(const TCompetitionContext& context, const TStarterRecord& record);

// What it takes to beat the leader's figures (the rules are in the source).
TLeadTarget LeadTargetOf(const TCompetitionContext& context, const TResultFigures& leader);

// The jump-off participants the data show: the entries tied on the best main-round
// result without an elimination, as a number of places like the operator's. 0 when
// the division has no jump-off, no results or one entry alone on the best result.
int JumpOffParticipantsFromData(const TCompetitionContext& context, TPresentationData& data);

// A number with the decimal separator of the display language; trailing zeros
// after the point dropped when trim is set (faults "4", "4,25").
QString DisplayNumber(double value, int decimals, bool trim = false);

} // namespace sv
