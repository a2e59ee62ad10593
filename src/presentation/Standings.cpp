#include "presentation/Standings.h"

#include "data/SelvanDB.h"
#include "i18n/Translation.h"
#include "presentation/CompetitionContext.h"
#include "presentation/PresentationData.h"
#include "presentation/RankingList.h"
#include "presentation/ResultText.h"
#include "presentation/StartList.h"
#include "support/Tools.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// The fields of the result text and of the figures behind it.
const QString resultColumns =
    u"SBEREIT,AUSGRUND,STECHEN,FEHLER,ZEITFEHL1,ZEIT1,FEHLER3,ZEITFEHL3,ZEIT3,FEHLER5,DRE_E,DRE_H,DRE_C,DRE_M,DRE_B"_s;

double number(const TStarterRecord& record, const QString& field)
{
    return ReadNumber(TrimControls(record.FieldText(field)).toString());
}

bool isFaultsAndTime(const QString& PRART)
{
    return PRART == u"SP" || PRART == u"FAH";
}

// Codes whose result text is not plain faults and time: a style mark mixed in (05,
// 07, 09, 12) or everything summed into one number (08). Their order is the
// tournament system's and cannot be restated as one comparison here.
bool isMixedScoring(const QString& SPEZIAL)
{
    return SPEZIAL == u"05" || SPEZIAL == u"07" || SPEZIAL == u"08" || SPEZIAL == u"09" || SPEZIAL == u"12";
}

double judgesTotal(const TStarterRecord& record)
{
    double sum = 0;
    for (const QString& field : {u"DRE_E"_s, u"DRE_H"_s, u"DRE_C"_s, u"DRE_M"_s, u"DRE_B"_s})
        sum += number(record, field);
    return sum;
}

// Faults of the main round as the jump-off qualification sees them.
double mainRoundFaults(const QString& SPEZIAL, const TStarterRecord& record)
{
    const double timeFaults = number(record, u"ZEITFEHL1"_s);
    return number(record, u"FEHLER"_s) + (SPEZIAL == u"03" ? -timeFaults : timeFaults);
}

QString seconds(double value)
{
    return DisplayNumber(value, 2) + u' ' + Translate(u"{Einheit Sekunden}"_s);
}

QString faults(double value)
{
    // The catalogue chooses the form by count; a fraction of a fault ("0,25") reads
    // as many in the languages shown.
    const qint64 count = value == std::floor(value) ? qint64(value) : 2;
    return TranslatePlural(u"{%1 Fehler}"_s, u"{%1 Fehler}"_s, count).arg(DisplayNumber(value, 2, true));
}

} // namespace

QString DisplayNumber(double value, int decimals, bool trim)
{
    QString text = FormatResultNumber(value, decimals, false);
    if (trim && text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', QLocale().decimalPoint());
}

TResultFigures ResultFiguresOf(const TCompetitionContext& context, const TStarterRecord& record)
{
    TResultFigures f;
    f.JumpOff = HasJumpOffResult(context.PRART, record, context.JumpOffCount);
    const QString code = TrimControls(record.FieldText(f.JumpOff ? u"STECHEN"_s : u"AUSGRUND"_s)).toString();
    const QString state = record.FieldText(u"SBEREIT"_s);
    f.Eliminated = !code.isEmpty() && !state.isEmpty() && state.at(0) == QChar(StartStateOut);

    if (isFaultsAndTime(context.PRART)) {
        if (context.SPEZIAL == u"13") {
            // Style jumping: the mark less knock-downs and time, higher is better.
            f.Scoring = TScoring::Marks;
            f.Score =
                number(record, u"DRE_H"_s) - number(record, u"FEHLER"_s) - number(record, u"ZEITFEHL1"_s);
        } else if (!isMixedScoring(context.SPEZIAL)) {
            f.Scoring = TScoring::FaultsAndTime;
            if (f.JumpOff) {
                f.Faults = number(record, u"FEHLER3"_s) + number(record, u"ZEITFEHL3"_s);
                // Code 10 carries the main round's faults into the jump-off.
                if (context.SPEZIAL == u"10")
                    f.Faults += number(record, u"FEHLER"_s);
                f.Time = number(record, u"ZEIT3"_s);
            } else {
                f.Faults = mainRoundFaults(context.SPEZIAL, record);
                f.Time = number(record, u"ZEIT1"_s);
            }
        }
    } else if (context.PRART == u"DS") {
        f.Scoring = TScoring::Marks;
        if (context.JumpOffCount > 0)
            f.Score = number(record, f.JumpOff ? u"DRE_C"_s : u"DRE_H"_s);
        else
            f.Score = number(record, u"DRE_H"_s) - number(record, u"FEHLER5"_s);
    } else if (context.PRART == u"DSG") {
        f.Score = judgesTotal(record);
        const double maximum = context.ANZRI * context.MAXPKT1;
        // Without a maximum there is no share to show, only the total.
        if (IsPercentageMode(context) && maximum > 0) {
            f.Scoring = TScoring::Percentage;
            f.Percent = f.Score * 100 / maximum;
        } else {
            f.Scoring = TScoring::Marks;
        }
    }
    if (f.Eliminated) {
        const TScoring scoring = f.Scoring;
        f = {scoring, f.JumpOff, true};
    }
    return f;
}

TLeadTarget LeadTargetOf(const TCompetitionContext& context, const TResultFigures& leader)
{
    TLeadTarget t;
    t.Scoring = leader.Scoring;
    if (leader.Eliminated || leader.Scoring == TScoring::None)
        return t;
    // In a jump-off only a jump-off result can be beaten; before the first one
    // stands, the main round's time says nothing.
    if (leader.Scoring == TScoring::FaultsAndTime && context.JumpOffCount > 0 && !leader.JumpOff)
        return t;
    t.Known = true;
    t.Faults = leader.Faults;
    t.Time = leader.Time;
    t.Score = leader.Score;
    t.Percent = leader.Percent;
    switch (leader.Scoring) {
    case TScoring::FaultsAndTime:
        // Main round of a division with a jump-off: the time does not count, the
        // leader's faults or fewer reach the jump-off.
        t.ForJumpOff = !leader.JumpOff && context.STECHYN == u"J" && context.JumpOffCount == 0;
        if (t.ForJumpOff)
            t.Text = leader.Faults == 0
                         ? Translate(u"{fehlerfrei ins Stechen}"_s)
                         : Translate(u"{%1 oder weniger ins Stechen}"_s).arg(faults(leader.Faults));
        // Fewer faults lead; equal faults lead when faster.
        else if (leader.Faults == 0)
            t.Text = Translate(u"{fehlerfrei und schneller als %1}"_s).arg(seconds(leader.Time));
        else
            t.Text = Translate(u"{weniger als %1, oder %1 und schneller als %2}"_s)
                         .arg(faults(leader.Faults), seconds(leader.Time));
        break;
    case TScoring::Marks:
        // Marks and totals: a higher one leads; an equal one only ties.
        t.Text = Translate(u"{mehr als %1}"_s).arg(DisplayNumber(leader.Score, 3, true));
        break;
    case TScoring::Percentage:
        t.Text = Translate(u"{mehr als %1}"_s)
                     .arg(DisplayNumber(leader.Percent, 3) + u' ' + Translate(u"{Einheit Prozent}"_s));
        break;
    case TScoring::None:
        break;
    }
    return t;
}

int JumpOffParticipantsFromData(const TCompetitionContext& context, TPresentationData& data)
{
    const bool faultsFamily =
        isFaultsAndTime(context.PRART) && !isMixedScoring(context.SPEZIAL) && context.SPEZIAL != u"13";
    if (context.STECHYN != u"J" || !(faultsFamily || context.PRART == u"DS"))
        return 0;
    TSelvanQuery& query = data.ListQuery();
    const TQueryRun run(query, u"SELECT PLATZ,"_s + resultColumns + u" FROM "_s +
                                   QuotedSql(context.EntriesTable) + u" WHERE "_s +
                                   context.CompetitionFilter + u" AND "_s + StartFieldFilter());
    const TDataSetRecord record(query);
    // Those tied on the best main-round result go to the jump-off: the entries that
    // have jumped off already, and those placed after the main round without an
    // elimination; the fewest faults, or the highest mark, is best. One eliminated
    // in the jump-off still makes the tie but has lost its place, and the number
    // limits the lists by place, as the operator's number does: it does not count.
    struct TResult
    {
        double value;
        bool out;
    };
    QList<TResult> results;
    for (; !query.Eof(); query.Next()) {
        const bool jumpedOff = HasJumpOffResult(context.PRART, record, std::max(1, context.JumpOffCount));
        const QString state = record.FieldText(u"SBEREIT"_s);
        const bool placed = state == QString(QChar(StartStateActive)) &&
                            !TrimControls(record.FieldText(u"PLATZ"_s)).isEmpty() &&
                            TrimControls(record.FieldText(u"AUSGRUND"_s)).isEmpty();
        if (!jumpedOff && !placed)
            continue;
        results.append({faultsFamily ? mainRoundFaults(context.SPEZIAL, record)
                                     : -(number(record, u"DRE_H"_s) - number(record, u"FEHLER5"_s)),
                        !placed && state == QString(QChar(StartStateOut))});
    }
    if (results.isEmpty())
        return 0;
    // Compared in hundredths, as the stored figures carry at most two decimals.
    const auto key = [](const TResult& r) { return std::llround(r.value * 100); };
    const auto best = key(*std::min_element(
        results.begin(), results.end(), [&](const TResult& a, const TResult& b) { return key(a) < key(b); }));
    const auto tied =
        std::count_if(results.begin(), results.end(), [&](const TResult& r) { return key(r) == best; });
    // One entry alone on the best result needs no jump-off.
    if (tied < 2)
        return 0;
    return int(std::count_if(results.begin(), results.end(),
                             [&](const TResult& r) { return key(r) == best && !r.out; }));
}

QStringList StandingColumns(const TCompetitionContext& context, const QStringList& present)
{
    // Driving names the turnout, not a horse, as its lists do.
    const bool driving = context.DisciplineKind == dkDriving;
    const QString all = (driving ? u"PLATZ,STARTNUM,GESPANN,"_s : u"PLATZ,STARTNUM,KOPFNR,PFNAM,"_s) +
                        u"RPNR,NAME,VNAME,VSCHL,TEAM,"_s + resultColumns;
    QStringList columns = all.split(u',');
    columns.removeIf(
        [&present](const QString& column) { return !present.contains(column, Qt::CaseInsensitive); });
    return columns;
}

namespace {

// A row read by name where a column the table lacks reads empty.
class TPresentFieldsRecord final : public TStarterRecord
{
public:
    explicit TPresentFieldsRecord(const TSelvanDataSet& row) : m_row(row) {}
    QString FieldText(const QString& name) const override
    {
        return m_row.FieldIndex(name) < 0 ? QString() : sv::FieldText(m_row, name);
    }

private:
    const TSelvanDataSet& m_row;
};

} // namespace

TStanding StandingOf(const TCompetitionContext& context, const TSelvanDataSet& row, const QString& resultText)
{
    const TPresentFieldsRecord record(row);
    TStanding s;
    s.Place = ReadInteger(TrimControls(record.FieldText(u"PLATZ"_s)).toString());
    s.StartNumber = record.FieldText(u"STARTNUM"_s);
    const bool driving = context.DisciplineKind == dkDriving;
    s.HeadNumber = record.FieldText(driving ? u"GESPANN"_s : u"KOPFNR"_s);
    if (!driving)
        s.Horse = record.FieldText(u"PFNAM"_s);
    s.Rider = record.FieldText(u"NAME"_s);
    s.Nation = ClubOrNation(record);
    s.ResultText = resultText;
    s.Figures = ResultFiguresOf(context, record);
    if (s.Figures.Eliminated)
        s.EliminationText = s.ResultText;
    s.IsLastResult = IsCurrentStarter(context.LastKOPFNR, context.LastRPNR, record);
    return s;
}

TStandings BuildStandings(const TCompetitionContext& context, const TRankingList& ranking,
                          const TComingStarters& coming, const TStandingsOptions& options)
{
    TStandings standings;
    if (context.PRNR.isEmpty() && context.ABTLG.isEmpty())
        return standings;
    standings.JumpOffRound = context.JumpOffCount > 0;
    for (qsizetype rank = 0; rank < ranking.Standings.size(); ++rank) {
        const TStanding& standing = ranking.Standings[rank];
        // In a jump-off only those with a jump-off result are done.
        if (!standings.JumpOffRound || standing.Figures.JumpOff)
            ++standings.StartsDone;
        // Only placed entries make the top places; an eliminated one never leads.
        if (standings.Top.size() < options.TopCount && standing.Place > 0)
            standings.Top.append(standing);
        if (standing.IsLastResult) {
            standings.Last = standing;
            standings.LastRank = int(rank);
        }
    }
    standings.StartsToCome = int(coming.Starters.size());
    for (qsizetype i = 0; i < coming.Starters.size() && i < options.NextCount; ++i)
        standings.Next.append(coming.Starters[i].Starter);
    if (!standings.Top.isEmpty())
        standings.ToLead = LeadTargetOf(context, standings.Top.first().Figures);
    return standings;
}

} // namespace sv
