/*
 * Turns a division's derived standings into the texts the arena board paints. BuildBoardModel
 * always copies the standings, then leaves the board empty when the context has neither a
 * competition number nor a division. Otherwise it fills the heading, chooses the scoring that sets
 * the figure captions, and copies the top places. It adds the last rider's row when that row is
 * not already shown, then the next starters and the team rows. BoardStandingsOptions asks the
 * standings for enough places and starters to serve both the running and the finished layout.
 */
#include "presentation/BoardModel.h"

#include "i18n/Translation.h"
#include "presentation/CompetitionContext.h"

#include <algorithm>

#include <QLocale>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Places while the division runs (the last rider's row comes below them) and once it
// is finished; next starters beside results and as the start order before them.
constexpr int runningPlaces = 5;
constexpr int finishedPlaces = 10;
constexpr int nextBesideResults = 3;
constexpr int startOrderShown = 10;

// Marks keep the decimals their result text has, so the column lines up.
int markDecimals(const TCompetitionContext& context)
{
    // DS shows 2 decimals with a jump-off and 1 without. DSG shows 2 for riding-horse and
    // dressage-horse tests and 3 for other kinds. Every other type shows 2.
    if (context.PRART == u"DS")
        return context.JumpOffCount > 0 ? 2 : 1;
    if (context.PRART == u"DSG")
        return context.DisciplineKind == dkRidingHorse || context.DisciplineKind == dkDressageHorse ? 2 : 3;
    return 2;
}

// The leading blank keeps the number and its translated unit apart, e.g. "61.29" followed by a
// blank and the seconds unit.
QString unit(const QString& id)
{
    return u' ' + Translate(id);
}

// Gives one caption per figure column, in the same order figuresOf fills them for the scoring: two
// for FaultsAndTime and Percentage, one for Marks. None falls through to a single result caption.
QStringList figureCaptions(TScoring scoring)
{
    switch (scoring) {
    case TScoring::FaultsAndTime:
        return {Translate(u"{Einheit Fehler}"_s), Translate(u"{Zeit}"_s)};
    case TScoring::Marks:
        return {Translate(u"{Wertung}"_s)};
    case TScoring::Percentage:
        return {Translate(u"{Wertung}"_s), Translate(u"{Einheit Prozent}"_s)};
    case TScoring::None:
        break;
    }
    return {Translate(u"{Ergebnis}"_s)};
}

QStringList figuresOf(const TCompetitionContext& context, const TStanding& s)
{
    const TResultFigures& f = s.Figures;
    // The elimination check comes before the scoring, so an eliminated row carries its elimination
    // text as its only figure, whatever the scoring.
    if (f.Eliminated)
        return {s.EliminationText};
    switch (f.Scoring) {
    case TScoring::FaultsAndTime:
        return {DisplayNumber(f.Faults, 2, true), DisplayNumber(f.Time, 2) + unit(u"{Einheit Sekunden}"_s)};
    case TScoring::Marks:
        return {DisplayNumber(f.Score, markDecimals(context))};
    case TScoring::Percentage:
        return {DisplayNumber(f.Score, markDecimals(context)),
                DisplayNumber(f.Percent, 3) + unit(u"{Einheit Prozent}"_s)};
    case TScoring::None:
        break;
    }
    return {s.ResultText};
}

TBoardRow rowOf(const TCompetitionContext& context, const TStanding& s)
{
    TBoardRow row;
    // Place 3 becomes "3."; a place of 0 or below leaves the cell empty.
    row.Place = s.Place > 0 ? QString::number(s.Place) + u'.' : QString();
    // A driving turnout has no horse name; its number stands in its place.
    row.Horse = s.Horse.isEmpty() ? s.HeadNumber : s.Horse;
    row.Rider = s.Rider;
    row.Nation = s.Nation;
    row.Figures = figuresOf(context, s);
    row.LastResult = s.IsLastResult;
    return row;
}

// A jump-off round takes precedence. Outside it, a competition with STECHYN "J" that is not DSG is
// in its first round. Every other case has no round text.
QString roundOf(const TCompetitionContext& context, const TStandings& standings)
{
    if (standings.JumpOffRound)
        return Translate(u"{Stechen}"_s);
    if (context.STECHYN == u"J" && context.PRART != u"DSG")
        return Translate(u"{Umlauf}"_s);
    return {};
}

// The grid's row 0 is its caption row and is skipped. Columns are place, number, name and result.
// A grid with fewer than four columns, including the default empty grid, yields no teams.
QList<TBoardTeam> teamsOf(const TGrid& team)
{
    QList<TBoardTeam> teams;
    if (team.ColCount() < 4)
        return teams;
    for (int row = 1; row < team.RowCount(); ++row) {
        const QString name = team.GetCell(2, row).trimmed();
        // A team without a name is shown by its number.
        TBoardTeam t{team.GetCell(0, row).trimmed(), name.isEmpty() ? team.GetCell(1, row).trimmed() : name,
                     team.GetCell(3, row).trimmed()};
        // Rows whose name and number are both blank are dropped, such as the single padding row
        // fillTeams leaves when no team has a result.
        if (!t.Team.isEmpty())
            teams.append(t);
    }
    return teams;
}

} // namespace

TStandingsOptions BoardStandingsOptions()
{
    // One standings read serves both layouts: 10 places and 10 next starters, the larger of each
    // pair.
    return {std::max(runningPlaces, finishedPlaces), std::max(nextBesideResults, startOrderShown)};
}

TBoardModel BuildBoardModel(const TCompetitionContext& context, const TStandings& standings,
                            const TGrid& team)
{
    TBoardModel board;
    board.Standings = standings;
    // With no competition number and no division, Empty stays true, but the standings are still
    // carried for the live feed.
    if (context.PRNR.isEmpty() && context.ABTLG.isEmpty())
        return board;
    board.Empty = false;
    const QString division = context.ABTLG.trimmed();
    // PRNR " 12 " with ABTLG "A" gives the translated caption, a blank and "12/A"; a blank
    // division drops the slash.
    board.Division = Translate(u"{Prüfung Nr.}"_s) + u' ' + context.PRNR.trimmed() +
                     (division.isEmpty() ? QString() : u'/' + division);
    board.Title = context.PRFBEZ.trimmed();
    board.Round = roundOf(context, standings);
    // Counts are formatted with the display language's number format, not the system's.
    const QLocale numbers(CurrentLanguage());
    // The plural form is chosen by the number still to come: 14 done and 1 to come picks the
    // singular form, "%1" takes 14 and "%2" takes 1.
    board.Progress =
        TranslatePlural(u"{%1 gestartet, %2 folgt}"_s, u"{%1 gestartet, %2 folgen}"_s, standings.StartsToCome)
            .arg(numbers.toString(standings.StartsDone), numbers.toString(standings.StartsToCome));

    // The scoring of the first top row wins, then that of the last result, and only without either
    // that of the ToLead figures.
    TScoring scoring = standings.ToLead.Scoring;
    if (!standings.Top.isEmpty())
        scoring = standings.Top.first().Figures.Scoring;
    else if (standings.Last)
        scoring = standings.Last->Figures.Scoring;
    board.FigureCaptions = figureCaptions(scoring);

    // A division with nobody left to start but no ranked row is not treated as finished, so it
    // keeps the running layout.
    board.Finished = standings.StartsToCome == 0 && !standings.Top.isEmpty();
    // Shows up to 10 rows when finished and 5 while running.
    const int places = board.Finished ? finishedPlaces : runningPlaces;
    for (qsizetype i = 0; i < standings.Top.size() && i < places; ++i)
        board.Rows.append(rowOf(context, standings.Top[i]));
    // The LastResult flag on a copied top row stops the same rider from being appended a second
    // time. If it is appended, Rows grows to one more than the place limit.
    if (standings.Last) {
        board.HasLastResult = true;
        board.LastResult = rowOf(context, *standings.Last);
        board.LastResultText = standings.Last->ResultText;
        // The last rider stays in view below the top places.
        if (std::none_of(board.Rows.begin(), board.Rows.end(),
                         [](const TBoardRow& r) { return r.LastResult; }))
            board.Rows.append(board.LastResult);
    }
    // Once nobody is left to start, nobody can take the lead.
    if (standings.ToLead.Known && standings.StartsToCome > 0)
        board.ToLead = Translate(u"{Zur Führung: %1}"_s).arg(standings.ToLead.Text);
    // Before any row stands, the start order fills the board with up to 10 starters; beside
    // results only 3 are listed.
    const int next = board.Rows.isEmpty() ? startOrderShown : nextBesideResults;
    for (qsizetype i = 0; i < standings.Next.size() && i < next; ++i) {
        const TNextStarter& n = standings.Next[i];
        board.Next.append(
            {n.StartNumber, n.StartTime, n.Horse.isEmpty() ? n.HeadNumber : n.Horse, n.Rider, n.Nation});
    }
    board.Teams = teamsOf(team);
    return board;
}

} // namespace sv
