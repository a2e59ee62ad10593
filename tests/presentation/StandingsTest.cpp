/*
 * Drives the standings built for display: result figures and the lead target per discipline, the
 * top places, the last result and the next starters for a main round and a jump-off. It also
 * covers the jump-off participant count taken from the data, an empty division, and numbers in the
 * display language. Table rows go through contextOf, which turns a TDivision into a
 * TCompetitionContext, and TResultRecord, which serves fields by name to ResultFiguresOf;
 * LeadTargetOf then turns the figures into text. Fixture tests load entries into
 * TPresentationFixture and then call BuildRankingList, ReadComingStarters and BuildStandings in
 * that order, because each step reads the previous step's output.
 */
#include "presentation/Standings.h"

#include "PresentationFixture.h"
#include "QtPrinters.h"
#include "i18n/Translation.h"
#include "presentation/RankingList.h"
#include "presentation/StartList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::Active;
using sv::test::Merge;
using sv::test::Out;
using sv::test::TFields;
using sv::test::TPresentationFixture;

namespace {

// A division as the refresh cycle loads it; the rest of the context stays default.
struct TDivision
{
    // The defaults describe a PRART SP division without a jump-off. Designated rows override
    // single fields, and the positional rows below rely on this member order.
    QString PRART = u"SP"_s;
    QString SPEZIAL;
    QString DIS;
    // Rows set "J" for a division that has a jump-off.
    QString STECHYN = u"N"_s;
    // Set to 1 once the jump-off round is running; it switches the figures to the jump-off fields
    // when they are present.
    int JumpOffCount = 0;
    // With MAXPKT1 it sets the possible total for percentages: five judges at 400 give 2000.
    int ANZRI = 1;
    double MAXPKT1 = 0;
};

// Copies the raw division fields and derives DisciplineKind from PRART and DIS, so rows only need
// to give what the refresh cycle would load.
TCompetitionContext contextOf(const TDivision& d)
{
    TCompetitionContext c;
    c.PRART = d.PRART;
    c.SPEZIAL = d.SPEZIAL;
    c.DIS = d.DIS;
    c.STECHYN = d.STECHYN;
    c.JumpOffCount = d.JumpOffCount;
    c.ANZRI = d.ANZRI;
    c.MAXPKT1 = d.MAXPKT1;
    c.DisciplineKind = DisciplineKindOf(d.PRART, d.DIS);
    return c;
}

// A record of the entries table with every result field, blank unless given.
class TResultRecord final : public TStarterRecord
{
public:
    // Starts with every result field blank and SBEREIT Active, then applies the given pairs.
    // QHash::insert replaces an existing key, so a pair overrides its default and a name outside
    // the list is simply added.
    explicit TResultRecord(const std::vector<std::pair<QString, QString>>& values)
    {
        for (const QString& name : {u"SBEREIT"_s, u"AUSGRUND"_s, u"STECHEN"_s, u"FEHLER"_s, u"ZEITFEHL1"_s,
                                    u"ZEIT1"_s, u"FEHLER3"_s, u"ZEITFEHL3"_s, u"ZEIT3"_s, u"FEHLER5"_s,
                                    u"DRE_E"_s, u"DRE_H"_s, u"DRE_C"_s, u"DRE_M"_s, u"DRE_B"_s})
            m_fields.insert(name, name == u"SBEREIT" ? Active : QString());
        for (const auto& [name, value] : values)
            m_fields.insert(name, value);
    }
    // A name that was never inserted reads as an empty QString through value().
    QString FieldText(const QString& name) const override { return m_fields.value(name); }

private:
    QHash<QString, QString> m_fields;
};

// Expected figures and lead text for one division and record. An empty text means LeadTargetOf
// must report Known as false.
struct TLeadCase
{
    const char* name;
    TDivision division;
    std::vector<std::pair<QString, QString>> fields;
    TScoring scoring;
    double faults, time, score, percent;
    bool jumpOff;
    QString text; // empty: no lead target
};

// Worked rows: 4 faults plus 1 time fault give 5, and code 03 gives 4 − 1.5 = 2.5. Code 10 keeps
// the main round's 4 faults over a clear jump-off at 40 s. Style code 13 gives 8.5 − 0.5 − 0.2 =
// 7.8, DS gives 7.8 − 0.5 = 7.3, and a jump-off mark of 8.1 takes the place of the main mark.
TEST(Standings, FiguresAndWhatItTakesToLeadPerDiscipline)
{
    // Unit suffix appended to each expected time in the lead text.
    const QString s = u" {Einheit Sekunden}"_s;
    // Wraps a fault count in the fault-count template, e.g. f("5") gives "{5 Fehler}".
    const auto f = [](const QString& count) { return u"{%1 Fehler}"_s.arg(count); };
    const TScoring F = TScoring::FaultsAndTime;
    const TDivision jumping;
    TDivision withJumpOff;
    withJumpOff.STECHYN = u"J"_s;
    TDivision inJumpOff = withJumpOff;
    inJumpOff.JumpOffCount = 1;
    // Designated initializers must follow member order; fields not named keep their defaults.
    const TDivision code03{.SPEZIAL = u"03"_s};
    TDivision code10 = inJumpOff;
    code10.SPEZIAL = u"10"_s;
    const TDivision style{.SPEZIAL = u"13"_s};
    const TDivision styleMark{.SPEZIAL = u"05"_s};
    const TDivision driving{.PRART = u"FAH"_s};
    const TDivision drivingOther{.PRART = u"FVI"_s};
    const TDivision singleMark{.PRART = u"DS"_s};
    TDivision singleMarkJumpOff{.PRART = u"DS"_s, .STECHYN = u"J"_s, .JumpOffCount = 1};
    // The five marks sum to 1365. Against 5 × 400 = 2000 possible points that is the 68.25 percent
    // the row expects.
    const TDivision fiveJudges{.PRART = u"DSG"_s, .DIS = u"DRE"_s, .ANZRI = 5, .MAXPKT1 = 400};
    // Positional order is PRART, SPEZIAL, DIS, STECHYN, JumpOffCount, ANZRI, MAXPKT1. A zero
    // MAXPKT1 makes this percentage division fall back to Marks with the bare total of 275.
    const TDivision noMaximum{u"DSG"_s, {}, u"DRE"_s, u"N"_s, 0, 5, 0};
    // An RPF division with three judges: 8.1 + 8.25 + 7.9 = 24.25 stays a total of marks, not a
    // percentage.
    const TDivision ridingHorse{u"DSG"_s, {}, u"RPF"_s, u"N"_s, 0, 3, 10};

    // Lead text templates filled with arg. In lead, %1 appears twice and both places take the same
    // fault text.
    const QString lead = u"{weniger als %1, oder %1 und schneller als %2}"_s;
    const QString clear = u"{fehlerfrei und schneller als %1}"_s;
    // Used where the higher score wins: marks, totals and percentages.
    const QString more = u"{mehr als %1}"_s;
    // Expected: scoring, faults, time, score, percent, jump-off figures, lead text.
    // clang-format off
    const std::vector<TLeadCase> cases{
        {"clear round", jumping, {{u"FEHLER"_s, u"0"_s}, {u"ZEIT1"_s, u"61.29"_s}},
         F, 0, 61.29, 0, 0, false, clear.arg(u"61.29"_s + s)},
        {"faults with time faults", jumping, {{u"FEHLER"_s, u"4"_s}, {u"ZEITFEHL1"_s, u"1"_s}, {u"ZEIT1"_s, u"77.5"_s}},
         F, 5, 77.5, 0, 0, false, lead.arg(f(u"5"_s), u"77.50"_s + s)},
        {"code 03 subtracts the time faults", code03, {{u"FEHLER"_s, u"4"_s}, {u"ZEITFEHL1"_s, u"1.5"_s}, {u"ZEIT1"_s, u"70"_s}},
         F, 2.5, 70, 0, 0, false, lead.arg(f(u"2.5"_s), u"70.00"_s + s)},
        {"main round before a jump-off: time does not count", withJumpOff, {{u"FEHLER"_s, u"0"_s}, {u"ZEIT1"_s, u"61.29"_s}},
         F, 0, 61.29, 0, 0, false, u"{fehlerfrei ins Stechen}"_s},
        {"main round before a jump-off, nobody clear", withJumpOff, {{u"FEHLER"_s, u"4"_s}, {u"ZEIT1"_s, u"61.29"_s}},
         F, 4, 61.29, 0, 0, false, u"{%1 oder weniger ins Stechen}"_s.arg(f(u"4"_s))},
        {"jump-off result", inJumpOff, {{u"FEHLER"_s, u"0"_s}, {u"ZEIT1"_s, u"61.29"_s}, {u"FEHLER3"_s, u"0"_s}, {u"ZEIT3"_s, u"38.1"_s}},
         F, 0, 38.1, 0, 0, true, clear.arg(u"38.10"_s + s)},
        {"jump-off leader without a jump-off result yet", inJumpOff, {{u"FEHLER"_s, u"0"_s}, {u"ZEIT1"_s, u"61.29"_s}},
         F, 0, 61.29, 0, 0, false, {}},
        {"code 10 carries the main round's faults", code10, {{u"FEHLER"_s, u"4"_s}, {u"FEHLER3"_s, u"0"_s}, {u"ZEIT3"_s, u"40"_s}},
         F, 4, 40, 0, 0, true, lead.arg(f(u"4"_s), u"40.00"_s + s)},
        {"eliminated", jumping, {{u"SBEREIT"_s, Out}, {u"AUSGRUND"_s, u"1"_s}, {u"FEHLER"_s, u"8"_s}},
         F, 0, 0, 0, 0, false, {}},
        {"style jumping: mark less faults and time", style, {{u"DRE_H"_s, u"8.5"_s}, {u"FEHLER"_s, u"0.5"_s}, {u"ZEITFEHL1"_s, u"0.2"_s}},
         TScoring::Marks, 0, 0, 7.8, 0, false, more.arg(u"7.8"_s)},
        {"style mark mixed with faults has no plain order", styleMark, {{u"DRE_H"_s, u"7.5"_s}, {u"FEHLER"_s, u"0"_s}},
         TScoring::None, 0, 0, 0, 0, false, {}},
        {"driving like jumping", driving, {{u"FEHLER"_s, u"3"_s}, {u"ZEIT1"_s, u"141.07"_s}},
         F, 3, 141.07, 0, 0, false, lead.arg(f(u"3"_s), u"141.07"_s + s)},
        {"driving without figures", drivingOther, {{u"FEHLER"_s, u"3"_s}},
         TScoring::None, 0, 0, 0, 0, false, {}},
        {"one mark less penalty", singleMark, {{u"DRE_H"_s, u"7.8"_s}, {u"FEHLER5"_s, u"0.5"_s}},
         TScoring::Marks, 0, 0, 7.3, 0, false, more.arg(u"7.3"_s)},
        {"jump-off mark", singleMarkJumpOff, {{u"DRE_H"_s, u"7.8"_s}, {u"DRE_C"_s, u"8.1"_s}},
         TScoring::Marks, 0, 0, 8.1, 0, true, more.arg(u"8.1"_s)},
        {"five judges in percent", fiveJudges,
         {{u"DRE_E"_s, u"270.5"_s}, {u"DRE_H"_s, u"275"_s}, {u"DRE_C"_s, u"280"_s}, {u"DRE_M"_s, u"268"_s}, {u"DRE_B"_s, u"271.5"_s}},
         TScoring::Percentage, 0, 0, 1365, 68.25, false, more.arg(u"68.250 {Einheit Prozent}"_s)},
        {"percentage mode without a maximum shows the total", noMaximum, {{u"DRE_H"_s, u"275"_s}},
         TScoring::Marks, 0, 0, 275, 0, false, more.arg(u"275"_s)},
        {"riding-horse test totals", ridingHorse, {{u"DRE_E"_s, u"8.1"_s}, {u"DRE_H"_s, u"8.25"_s}, {u"DRE_C"_s, u"7.9"_s}},
         TScoring::Marks, 0, 0, 24.25, 0, false, more.arg(u"24.25"_s)},
    };
    // clang-format on
    for (const TLeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TCompetitionContext context = contextOf(c.division);
        const TResultRecord record(c.fields);
        // ResultFiguresOf reads the record only through FieldText, so the fields a row leaves out
        // come back blank.
        const TResultFigures figures = ResultFiguresOf(context, record);
        EXPECT_EQ(figures.Scoring, c.scoring);
        EXPECT_DOUBLE_EQ(figures.Faults, c.faults);
        EXPECT_DOUBLE_EQ(figures.Time, c.time);
        // Score and Percent come from sums and divisions, so they are compared within a tolerance.
        EXPECT_NEAR(figures.Score, c.score, 1e-9);
        EXPECT_NEAR(figures.Percent, c.percent, 1e-9);
        EXPECT_EQ(figures.JumpOff, c.jumpOff);
        const TLeadTarget target = LeadTargetOf(context, figures);
        // Known must agree with whether the row expects any text.
        EXPECT_EQ(target.Known, !c.text.isEmpty());
        EXPECT_EQ(target.Text, c.text);
    }
}

// Builds one starter's fields from its number, so KOPFNR "H6" and RPNR "R6" identify starter 6.
// Values in more win over these, as starter 7's TEAM of IRL in place of GER shows.
TFields starter(const QString& number, const QString& state, const QString& place, TFields more = {})
{
    return sv::test::Merge({{u"STARTNUM"_s, number},
                            {u"SBEREIT"_s, state},
                            {u"PLATZ"_s, place},
                            {u"KOPFNR"_s, u"H"_s + number},
                            {u"RPNR"_s, u"R"_s + number},
                            {u"PFNAM"_s, u"Horse "_s + number},
                            {u"NAME"_s, u"Rider, "_s + number},
                            {u"VNAME"_s, u"RV "_s + number},
                            {u"TEAM"_s, u"GER"_s}},
                           more);
}

// Main-round faults and time only; the jump-off fields stay absent.
TFields round(const QString& faults, const QString& time)
{
    return {{u"FEHLER"_s, faults}, {u"ZEIT1"_s, time}};
}

// Joins place, horse and result text per standing so a whole list compares in one EXPECT_EQ.
QStringList namesOf(const QList<TStanding>& list)
{
    QStringList names;
    for (const TStanding& s : list)
        names << QString::number(s.Place) + u' ' + s.Horse + u' ' + s.ResultText;
    return names;
}

// Joins start number, time, horse, rider and nation with spaces. A blank field leaves a double
// space, as the jump-off test expects.
QStringList namesOf(const QList<TNextStarter>& list)
{
    QStringList names;
    for (const TNextStarter& n : list)
        names << n.StartNumber + u' ' + n.StartTime + u' ' + n.Horse + u' ' + n.Rider + u' ' + n.Nation;
    return names;
}

// Five starters are placed (1, 2, 4, 5, 6) and starter 3 is out. Starters 7, 8 and 9 are still to
// come.
TEST(Standings, MainRoundTopPlacesLastResultBelowThemAndNextStarters)
{
    TPresentationFixture fixture;
    // Next starters then carry their start time, which the expectations show cut to hours and
    // minutes.
    fixture.Context.HasStartInterval = true;
    // Starter 6 rode last. Its place 5 lies below the top three, so it is reported separately in
    // Last.
    fixture.Context.LastKOPFNR = u"H6"_s;
    fixture.Context.LastRPNR = u"R6"_s;
    fixture.Entries({
        starter(u"1"_s, Active, u"002"_s, round(u"0"_s, u"63.10"_s)),
        starter(u"2"_s, Active, u"001"_s, round(u"0"_s, u"61.29"_s)),
        starter(u"3"_s, Out, {}, {{u"AUSGRUND"_s, u"1"_s}}),
        starter(u"4"_s, Active, u"003"_s, round(u"4"_s, u"59.00"_s)),
        starter(u"5"_s, Active, u"004"_s, round(u"4"_s, u"60.00"_s)),
        starter(u"6"_s, Active, u"005"_s, round(u"8"_s, u"58.00"_s)),
        starter(u"7"_s, Active, {},
                {{u"STARTDS"_s, u"10:14:00"_s}, {u"VSCHL"_s, u"9001"_s}, {u"TEAM"_s, u"IRL"_s}}),
        starter(u"999"_s, Active, {}),
        starter(u"8"_s, Active, {}, {{u"STARTDS"_s, u"10:16:00"_s}}),
        starter(u"9"_s, Active, {}, {{u"STARTDS"_s, u"10:18:00"_s}}),
    });
    TRankingList ranking;
    BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, ranking);

    const TComingStarters coming = ReadComingStarters({}, fixture.Context, fixture.Data(), ranking, 0);
    // Display limits of {3, 2}: three top places and two next starters, so starter 9 is counted as
    // to come but not listed.
    const TStandings standings = BuildStandings(fixture.Context, ranking, coming, {3, 2});
    EXPECT_FALSE(standings.JumpOffRound);
    // The order follows PLATZ: the clear round at 61.29 comes first, then the one at 63.10, then
    // the 4 faults.
    EXPECT_EQ(namesOf(standings.Top),
              QStringList({u"1 Horse 2 0.00/61.29"_s, u"2 Horse 1 0.00/63.10"_s, u"3 Horse 4 4.00/59.00"_s}));
    ASSERT_TRUE(standings.Last.has_value());
    EXPECT_EQ(standings.Last->Place, 5);
    EXPECT_EQ(standings.Last->Rider, u"Rider, 6"_s);
    EXPECT_EQ(standings.Last->Figures.Faults, 8);
    EXPECT_TRUE(standings.Last->IsLastResult);
    EXPECT_EQ(standings.LastRank, 4);
    // The eliminated starter counts as done; the hidden 999 never comes.
    EXPECT_EQ(standings.StartsDone, 6);
    EXPECT_EQ(standings.StartsToCome, 3);
    // Starter 7 has a VSCHL and shows its TEAM; starter 8 has none and shows its VNAME.
    EXPECT_EQ(namesOf(standings.Next),
              QStringList({u"7 10:14 Horse 7 Rider, 7 IRL"_s, u"8 10:16 Horse 8 Rider, 8 RV 8"_s}));
    // The leader is clear at 61.29, so the target is a clear round faster than that.
    EXPECT_EQ(standings.ToLead.Text, u"{fehlerfrei und schneller als 61.29 {Einheit Sekunden}}"_s);
}

// Five starters are clear in the main round (1, 2, 3, 5, 7). Starter 2 went out in the jump-off,
// which leaves 4 participants. Starters 1 and 3 have jump-off times and 2 is out, so 3 are done
// and 5 and 7 remain.
TEST(Standings, JumpOffWithParticipantsFromTheData)
{
    TPresentationFixture fixture;
    fixture.Context.STECHYN = u"J"_s;
    const TFields clear = round(u"0"_s, u"61.00"_s);
    fixture.Entries({
        starter(u"1"_s, Active, u"002"_s, Merge(clear, {{u"FEHLER3"_s, u"0"_s}, {u"ZEIT3"_s, u"40.12"_s}})),
        // Out in the jump-off: it made the tie but holds no place.
        starter(u"2"_s, Out, {}, Merge(clear, {{u"STECHEN"_s, u"2"_s}, {u"AUSGRUND"_s, u"2"_s}})),
        starter(u"3"_s, Active, u"001"_s, Merge(clear, {{u"FEHLER3"_s, u"0"_s}, {u"ZEIT3"_s, u"39.50"_s}})),
        starter(u"4"_s, Active, u"006"_s, round(u"4"_s, u"58.00"_s)),
        starter(u"5"_s, Active, u"003"_s, clear),
        starter(u"6"_s, Out, {}, {{u"AUSGRUND"_s, u"1"_s}}),
        starter(u"7"_s, Active, u"003"_s, clear),
    });
    // Before the data show a jump-off result the count is still known from the main round.
    EXPECT_EQ(JumpOffParticipantsFromData(fixture.Context, fixture.Data()), 4);
    fixture.Context.JumpOffCount = 1;
    // Setting JumpOffCount does not change the count taken from the data.
    const int participants = JumpOffParticipantsFromData(fixture.Context, fixture.Data());
    EXPECT_EQ(participants, 4);

    TRankingList ranking;
    BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, ranking);
    // The participant count limits the coming starters to the jump-off field.
    const TComingStarters coming =
        ReadComingStarters({}, fixture.Context, fixture.Data(), ranking, participants);
    // The wider limit of 3 next starters still lists only the two who remain.
    const TStandings standings = BuildStandings(fixture.Context, ranking, coming, {5, 3});
    EXPECT_TRUE(standings.JumpOffRound);
    EXPECT_EQ(standings.StartsDone, 3);
    EXPECT_EQ(standings.StartsToCome, 2);
    // Neither starter has a STARTDS, so the time field is blank.
    EXPECT_EQ(namesOf(standings.Next),
              QStringList({u"5  Horse 5 Rider, 5 RV 5"_s, u"7  Horse 7 Rider, 7 RV 7"_s}));
    // Starter 3's 39.50 is the best jump-off time, so it sets the target rather than starter 1's
    // 40.12.
    EXPECT_EQ(standings.ToLead.Text, u"{fehlerfrei und schneller als 39.50 {Einheit Sekunden}}"_s);
}

TEST(Standings, JumpOffParticipantsFromTheData)
{
    struct TCase
    {
        const char* name;
        TDivision division;
        std::vector<TFields> entries;
        int expected;
    };
    TDivision jumpOff;
    jumpOff.STECHYN = u"J"_s;
    const TDivision without;
    TDivision singleMark{.PRART = u"DS"_s};
    singleMark.STECHYN = u"J"_s;
    // Worked rows: two clear rounds tie at 0 while starter 3's 0 + 1 time fault does not. With
    // nobody clear, the two 4-fault rounds tie. Under DS, 8.0 and 8.5 − 0.5 = 8.0 tie above 7.5. A
    // best result held by one starter alone gives 0.
    const std::vector<TCase> cases{
        {"clear rounds tie; time faults break the tie",
         jumpOff,
         {starter(u"1"_s, Active, u"001"_s, round(u"0"_s, u"60"_s)),
          starter(u"2"_s, Active, u"001"_s, round(u"0"_s, u"62"_s)),
          starter(u"3"_s, Active, u"003"_s, Merge(round(u"0"_s, u"80"_s), {{u"ZEITFEHL1"_s, u"1"_s}})),
          starter(u"4"_s, Active, {}, {})},
         2},
        {"nobody clear: the best faults tie",
         jumpOff,
         {starter(u"1"_s, Active, u"001"_s, round(u"4"_s, u"60"_s)),
          starter(u"2"_s, Active, u"001"_s, round(u"4"_s, u"62"_s)),
          starter(u"3"_s, Active, u"003"_s, round(u"8"_s, u"58"_s))},
         2},
        {"one alone on the best result: no jump-off",
         jumpOff,
         {starter(u"1"_s, Active, u"001"_s, round(u"0"_s, u"60"_s)),
          starter(u"2"_s, Active, u"002"_s, round(u"4"_s, u"62"_s))},
         0},
        {"an elimination with blank faults is no clear round",
         jumpOff,
         {starter(u"1"_s, Active, u"001"_s, round(u"0"_s, u"60"_s)),
          starter(u"2"_s, Out, {}, {{u"AUSGRUND"_s, u"1"_s}})},
         0},
        {"one out in the jump-off makes the tie but is no longer counted",
         jumpOff,
         {starter(u"1"_s, Out, {},
                  Merge(round(u"0"_s, u"60"_s), {{u"STECHEN"_s, u"2"_s}, {u"AUSGRUND"_s, u"2"_s}})),
          starter(u"2"_s, Active, u"001"_s, round(u"0"_s, u"62"_s)),
          starter(u"3"_s, Active, u"002"_s, round(u"4"_s, u"58"_s))},
         1},
        {"division without a jump-off",
         without,
         {starter(u"1"_s, Active, u"001"_s, round(u"0"_s, u"60"_s)),
          starter(u"2"_s, Active, u"001"_s, round(u"0"_s, u"62"_s))},
         0},
        {"single marks: the highest mark ties",
         singleMark,
         {starter(u"1"_s, Active, u"001"_s, {{u"DRE_H"_s, u"8.0"_s}}),
          starter(u"2"_s, Active, u"001"_s, {{u"DRE_H"_s, u"8.5"_s}, {u"FEHLER5"_s, u"0.5"_s}}),
          starter(u"3"_s, Active, u"003"_s, {{u"DRE_H"_s, u"7.5"_s}})},
         2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh fixture so entries from one row never reach the next.
        TPresentationFixture fixture;
        // contextOf is used here to derive DisciplineKind; only PRART, STECHYN and that kind are
        // copied, and the rest of the fixture context stays as it was.
        const TCompetitionContext division = contextOf(c.division);
        fixture.Context.PRART = division.PRART;
        fixture.Context.STECHYN = division.STECHYN;
        fixture.Context.DisciplineKind = division.DisciplineKind;
        fixture.Entries(c.entries);
        EXPECT_EQ(JumpOffParticipantsFromData(fixture.Context, fixture.Data()), c.expected);
    }
}

// With no entries the standings stay empty. Clearing PRNR and ABTLG and passing a default
// TComingStarters leaves nothing counted as done and nothing listed next.
TEST(Standings, EmptyDisplayAndEmptyDivision)
{
    TPresentationFixture fixture;
    fixture.Entries({});
    TRankingList ranking;
    BuildRankingList({}, {}, fixture.Context, fixture.Data(), {}, ranking);
    const TStandings empty = BuildStandings(
        fixture.Context, ranking, ReadComingStarters({}, fixture.Context, fixture.Data(), ranking, 0), {});
    EXPECT_TRUE(empty.Top.isEmpty());
    EXPECT_FALSE(empty.ToLead.Known);
    EXPECT_FALSE(empty.Last.has_value());

    fixture.Context.PRNR.clear();
    fixture.Context.ABTLG.clear();
    const TStandings none = BuildStandings(fixture.Context, ranking, {}, {});
    EXPECT_EQ(none.StartsDone, 0);
    EXPECT_TRUE(none.Next.isEmpty());
}

// Switches the display language, so it must restore "C" and an empty locale folder at the end or
// later tests would see German text. Under "de" the lead template is rendered with a comma decimal
// and a plain unit.
TEST(Standings, NumbersInTheDisplayLanguage)
{
    SetLocaleFolder(sv::test::StagedLocaleFolder());
    SwitchLanguage(u"de"_s);
    TDivision jumping;
    const TLeadTarget target =
        LeadTargetOf(contextOf(jumping),
                     ResultFiguresOf(contextOf(jumping),
                                     TResultRecord({{u"FEHLER"_s, u"4"_s}, {u"ZEIT1"_s, u"61.29"_s}})));
    EXPECT_EQ(target.Text, u"weniger als 4 Fehler, oder 4 Fehler und schneller als 61,29 s"_s);
    SwitchLanguage(u"en"_s);
    // With grouping on, 4.25 prints unchanged; the two-argument call gives 1234.50 without a
    // separator.
    EXPECT_EQ(DisplayNumber(4.25, 2, true), u"4.25"_s);
    EXPECT_EQ(DisplayNumber(1234.5, 2), u"1234.50"_s);
    SwitchLanguage(u"C"_s);
    SetLocaleFolder({});
}

} // namespace
