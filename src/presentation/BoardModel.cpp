#include "presentation/BoardModel.h"

#include "i18n/Translation.h"
#include "presentation/CompetitionContext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Marks keep the decimals their result text has, so the column lines up.
int markDecimals(const TCompetitionContext& context)
{
    if (context.PRART == u"DS")
        return context.JumpOffCount > 0 ? 2 : 1;
    if (context.PRART == u"DSG")
        return context.DisciplineKind == dkRidingHorse || context.DisciplineKind == dkDressageHorse ? 2 : 3;
    return 2;
}

QString unit(const QString& id)
{
    return u' ' + Translate(id);
}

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
    row.Place = s.Place > 0 ? QString::number(s.Place) + u'.' : QString();
    // A driving turnout has no horse name; its number stands in its place.
    row.Horse = s.Horse.isEmpty() ? s.HeadNumber : s.Horse;
    row.Rider = s.Rider;
    row.Nation = s.Nation;
    row.Figures = figuresOf(context, s);
    row.LastResult = s.IsLastResult;
    return row;
}

QString roundOf(const TCompetitionContext& context, const TStandings& standings)
{
    if (standings.JumpOffRound)
        return Translate(u"{Stechen}"_s);
    if (context.STECHYN == u"J" && context.PRART != u"DSG")
        return Translate(u"{Umlauf}"_s);
    return {};
}

} // namespace

TBoardModel BuildBoardModel(const TCompetitionContext& context, const TStandings& standings)
{
    TBoardModel board;
    board.Standings = standings;
    if (context.PRNR.isEmpty() && context.ABTLG.isEmpty())
        return board;
    board.Empty = false;
    const QString division = context.ABTLG.trimmed();
    board.Division = Translate(u"{Prüfung Nr.}"_s) + u' ' + context.PRNR.trimmed() +
                     (division.isEmpty() ? QString() : u'/' + division);
    board.Title = context.PRFBEZ.trimmed();
    board.Round = roundOf(context, standings);
    board.Progress = Translate(u"{%1 gestartet, %2 folgen}"_s)
                         .arg(QString::number(standings.StartsDone), QString::number(standings.StartsToCome));

    TScoring scoring = standings.ToLead.Scoring;
    if (!standings.Top.isEmpty())
        scoring = standings.Top.first().Figures.Scoring;
    else if (standings.Last)
        scoring = standings.Last->Figures.Scoring;
    board.FigureCaptions = figureCaptions(scoring);

    for (const TStanding& s : standings.Top)
        board.Rows.append(rowOf(context, s));
    if (standings.Last) {
        board.HasLastResult = true;
        board.LastResult = rowOf(context, *standings.Last);
        board.LastResultText = standings.Last->ResultText;
        // The last rider stays in view below the top places.
        if (std::none_of(standings.Top.begin(), standings.Top.end(),
                         [](const TStanding& s) { return s.IsLastResult; }))
            board.Rows.append(board.LastResult);
    }
    if (standings.ToLead.Known)
        board.ToLead = Translate(u"{Zur Führung: %1}"_s).arg(standings.ToLead.Text);
    for (const TNextStarter& n : standings.Next)
        board.Next.append(
            {n.StartNumber, n.StartTime, n.Horse.isEmpty() ? n.HeadNumber : n.Horse, n.Rider, n.Nation});
    return board;
}

} // namespace sv
