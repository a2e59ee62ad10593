#include "Judging.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace sv::showsim::judging {

namespace {

enum class Family
{
    Jumping,
    SingleMark,
    Judges,
    Other
};

// Any other prart, the empty one included, falls into Other.
Family familyOf(const Division& d)
{
    if (d.prart == u"SP"_s || d.prart == u"FAH"_s)
        return Family::Jumping;
    if (d.prart == u"DS"_s)
        return Family::SingleMark;
    if (d.prart == u"DSG"_s)
        return Family::Judges;
    return Family::Other;
}

constexpr std::array<Col, 5> kJudgeCols = {DRE_E, DRE_H, DRE_C, DRE_M, DRE_B};

// The judge positions a test with n judges fills (H first, as the lists show them).
std::vector<Col> judgeCols(int n)
{
    switch (n) {
    case 0:
    case 1:
        return {DRE_H};
    case 2:
        return {DRE_H, DRE_C};
    case 3:
        return {DRE_H, DRE_C, DRE_M};
    default:
        return {kJudgeCols.begin(), kJudgeCols.end()};
    }
}

double num(const QString& text)
{
    return text.toDouble();
}

// A round counts as done once ZEIT1 or any judge column has text. Every non-eliminated path in
// enterResult sets one of these, and eliminated entries stay without one.
bool hasRoundResult(const Entry& e)
{
    if (!e[ZEIT1].isEmpty())
        return true;
    return std::any_of(kJudgeCols.begin(), kJudgeCols.end(), [&](Col c) { return !e[c].isEmpty(); });
}

// Eliminated entries and entries without a time are never clear. For example, FEHLER "4" with
// ZEITFEHL1 "0" is not clear.
bool clearRound(const Entry& e)
{
    return e.state() == kActive && !e[ZEIT1].isEmpty() && num(e[FEHLER]) + num(e[ZEITFEHL1]) == 0;
}

QString eliminationCode(Random& r)
{
    // Shares: "1" 60%, "2" 32%, "4" 5%, "5" 3%.
    const double p = r.uniform();
    if (p < 0.6)
        return u"1"_s;
    if (p < 0.92)
        return u"2"_s;
    return p < 0.97 ? u"4"_s : u"5"_s;
}

// A mark from 0 to 10 in steps of 0.1 around a rider's level.
double mark(Random& r, double level)
{
    // The level is shifted by up to ±0.8, rounded to tenths and clamped to 3..10. For example, 7.2
    // + 0.34 = 7.54, which becomes 7.5.
    return std::clamp(std::round((level + r.uniform(-0.8, 0.8)) * 10.0) / 10.0, 3.0, 10.0);
}

std::vector<QString> singleMarks(Random& r, int count, double level)
{
    std::vector<QString> notes;
    // max(0, count) stops a negative count from turning into a huge size_t; the loop then adds
    // nothing.
    notes.reserve(std::size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        notes.push_back(number(mark(r, level), 1));
    return notes;
}

double average(const std::vector<QString>& notes)
{
    double sum = 0;
    for (const QString& n : notes)
        sum += num(n);
    // Empty notes give 0 instead of a division by zero.
    return notes.empty() ? 0 : sum / double(notes.size());
}

// Resets every result column and the notes before a new round, so nothing from an earlier result
// mixes in. SBEREIT is set by the caller.
void clearResults(Entry& e)
{
    for (Col c : {PLATZ, ZEIT1, FEHLER, ZEITFEHL1, ZEIT3, FEHLER3, ZEITFEHL3, FEHLER5, STECHEN, AUSGRUND,
                  DRE_E, DRE_H, DRE_C, DRE_M, DRE_B, GEWINN, GEWINN2})
        e[c].clear();
    e.notes.clear();
}

void jumpingRound(const Division& d, Entry& e, Random& r)
{
    const bool driving = d.driving();
    const double allowed = driving ? 160.0 : 76.0;
    const double time = std::round(r.uniform(driving ? 128.0 : 58.0, driving ? 172.0 : 83.0) * 100.0) / 100.0;
    const double p = r.uniform();
    // Knockdowns 0..4 with shares 45/30/15/7/3%.
    const int knockdowns = p < 0.45 ? 0 : p < 0.75 ? 1 : p < 0.9 ? 2 : p < 0.97 ? 3 : 4;
    e[ZEIT1] = number(time, 2);
    // These divisions get a style mark instead of 4 faults per knockdown. ZEITFEHL1 is 0 in 75% of
    // cases, positive tenths in 17% and negative tenths in 8%.
    if (d.spezial == u"13"_s) {
        // Style competition: half a point per knockdown, tenths for the time.
        e[DRE_H] = number(mark(r, 7.2), 1);
        e[FEHLER] = number(knockdowns * 0.5, 1);
        const double q = r.uniform();
        e[ZEITFEHL1] = q < 0.75 ? u"0"_s : number(q < 0.92 ? r.range(1, 5) / 10.0 : -r.range(1, 3) / 10.0, 1);
        return;
    }
    e[FEHLER] = QString::number(knockdowns * (driving ? 3 : 4));
    // Riding costs 4 per knockdown and driving 3. Each started 4 seconds over the allowed time
    // adds 1: riding 79.10 is 3.10 over, and ceil(0.775) gives 1.
    e[ZEITFEHL1] = QString::number(time > allowed ? int(std::ceil((time - allowed) / 4.0)) : 0);
    if (d.spezial == u"05"_s)
        e[DRE_H] = number(mark(r, 7.0), 1);
}

// Adds the jump-off to the kept round result without clearing anything. In 6% of cases the entry
// is eliminated: it becomes kOut and the code goes to both STECHEN and AUSGRUND. Otherwise FEHLER3
// is 0, 4 or 8 (55/30/15%) and ZEITFEHL3 is always 0.
void jumpOffRound(Entry& e, Random& r)
{
    if (r.chance(0.06)) {
        e[SBEREIT] = QString(kOut);
        e[STECHEN] = eliminationCode(r);
        e[AUSGRUND] = e[STECHEN];
        return;
    }
    const double p = r.uniform();
    e[FEHLER3] = QString::number(p < 0.55 ? 0 : p < 0.85 ? 4 : 8);
    e[ZEIT3] = number(std::round(r.uniform(34.0, 48.0) * 100.0) / 100.0, 2);
    e[ZEITFEHL3] = u"0"_s;
}

void judgesRound(const Division& d, Entry& e, Random& r)
{
    // DRE_H gets the average of the single marks when there are any; the other judges get
    // independent marks near the same level.
    if (d.singleMarks > 0 || d.judges < 3) {
        // Marks from 0 to 10: every judge gives the test's single marks or one mark.
        const double level = r.uniform(6.2, 8.6);
        e.notes = singleMarks(r, d.singleMarks, level);
        for (Col c : judgeCols(d.judges)) {
            const double m = c == DRE_H && !e.notes.empty() ? average(e.notes) : mark(r, level);
            e[c] = number(m, 2);
        }
        return;
    }
    // Points of a test with a maximum (MAXPKT1), given to half points.
    const double level = r.uniform(0.58, 0.76);
    for (Col c : judgeCols(d.judges)) {
        // Each judge lands within ±2.5% of the rider's level and is rounded to half points. For
        // example, with maxPoints 300 and level 0.71: 213 × 2 = 426, rounded, gives 213.0.
        const double points = std::round(d.maxPoints * (level + r.uniform(-0.025, 0.025)) * 2.0) / 2.0;
        e[c] = number(points, 1);
    }
}

// Smaller tuples rank first, so score-like values are negated to put higher scores ahead. In a
// normal jumping division, group 0 holds entries with a jump-off result, ranked by jump-off faults
// and then time; group 1 holds clear rounds still without a jump-off, ranked by round time; group
// 2 holds everyone else, ranked by faults and then time. "13" ranks by mark minus both faults, and
// "05" by mark first and then faults.
std::tuple<int, double, double> rankKey(const Division& d, const Entry& e)
{
    switch (familyOf(d)) {
    case Family::Jumping:
        if (d.spezial == u"13"_s)
            return {0, -(num(e[DRE_H]) - num(e[FEHLER]) - num(e[ZEITFEHL1])), 0};
        if (d.spezial == u"05"_s)
            return {0, -num(e[DRE_H]), num(e[FEHLER]) + num(e[ZEITFEHL1])};
        if (d.jumpOff && clearRound(e)) {
            if (!e[ZEIT3].isEmpty())
                return {0, num(e[FEHLER3]) + num(e[ZEITFEHL3]), num(e[ZEIT3])};
            return {1, 0, num(e[ZEIT1])};
        }
        return {2, num(e[FEHLER]) + num(e[ZEITFEHL1]), num(e[ZEIT1])};
    case Family::SingleMark:
        return {0, -(num(e[DRE_H]) - num(e[FEHLER5])), 0};
    case Family::Judges: {
        double sum = 0;
        // All five columns are summed whatever the number of judges; unused columns add 0.
        for (Col c : kJudgeCols)
            sum += num(e[c]);
        return {0, -sum, 0};
    }
    case Family::Other:
        break;
    }
    return {0, -num(e[DRE_H]), 0};
}

} // namespace

QString number(double value, int decimals)
{
    // Fixed notation, never exponent form: number(7.5, 2) gives "7.50".
    return QString::number(value, 'f', decimals);
}

QString threeDigits(int value)
{
    // 7 gives "007"; values of 1000 and more keep all their digits.
    return QString::number(value).rightJustified(3, u'0');
}

// Returns indices into entries. Active and eliminated entries take part unless STARTNUM is "999".
// If any entry has a start number, STARTNUM decides, compared as text, so "10" sorts before "9"
// unless the numbers are zero-padded to equal width. Otherwise names decide, PSTARTNAM first, or
// STARTNAM first when sftp is "T". stable_sort keeps list order for ties.
std::vector<int> startOrder(const Division& division, const std::vector<Entry>& entries)
{
    std::vector<int> order;
    bool numbered = false;
    for (int i = 0; i < int(entries.size()); ++i) {
        const Entry& e = entries[std::size_t(i)];
        if ((e.state() == kActive || e.state() == kOut) && e[STARTNUM] != u"999"_s)
            order.push_back(i);
        // Checked over all entries, excluded ones too.
        numbered = numbered || !e[STARTNUM].isEmpty();
    }
    const bool swapped = division.sftp == u"T"_s;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Entry& x = entries[std::size_t(a)];
        const Entry& y = entries[std::size_t(b)];
        if (numbered)
            return x[STARTNUM] < y[STARTNUM];
        const Col first = swapped ? STARTNAM : PSTARTNAM;
        const Col second = swapped ? PSTARTNAM : STARTNAM;
        return std::tie(x[first], x[second]) < std::tie(y[first], y[second]);
    });
    return order;
}

// The first entry in start order still without a round result goes first. Only when none is left
// can a jumping division with a jump-off return a jump-off turn, and only with at least two clear
// rounds. An entry eliminated in the jump-off becomes kOut and drops out of this count.
std::optional<Turn> nextTurn(const Division& division, const std::vector<Entry>& entries)
{
    const std::vector<int> order = startOrder(division, entries);
    for (int i : order) {
        const Entry& e = entries[std::size_t(i)];
        if (e.state() == kActive && !hasRoundResult(e))
            return Turn{i, false};
    }
    if (!division.jumpOff || familyOf(division) != Family::Jumping)
        return std::nullopt;
    const auto clears =
        std::count_if(order.begin(), order.end(), [&](int i) { return clearRound(entries[std::size_t(i)]); });
    if (clears < 2)
        return std::nullopt;
    for (int i : order) {
        const Entry& e = entries[std::size_t(i)];
        if (clearRound(e) && e[ZEIT3].isEmpty() && e[STECHEN].isEmpty())
            return Turn{i, true};
    }
    return std::nullopt;
}

// A normal round starts from a cleared entry set to active and is eliminated in 7% of cases in
// jumping, 3% otherwise. A jump-off only adds its own columns.
void enterResult(const Division& division, Entry& entry, bool jumpOff)
{
    const QString key = entry[IDCODE] + (jumpOff ? u"/S"_s : u"/R"_s);
    Random r = Random::forKey(key);
    if (jumpOff) {
        jumpOffRound(entry, r);
        return;
    }
    clearResults(entry);
    entry[SBEREIT] = QString(kActive);
    const double eliminationRate = familyOf(division) == Family::Jumping ? 0.07 : 0.03;
    if (r.chance(eliminationRate)) {
        entry[SBEREIT] = QString(kOut);
        entry[AUSGRUND] = eliminationCode(r);
        return;
    }
    switch (familyOf(division)) {
    case Family::Jumping:
        jumpingRound(division, entry, r);
        break;
    case Family::SingleMark: {
        entry.notes = singleMarks(r, division.singleMarks, r.uniform(6.0, 8.4));
        entry[DRE_H] = number(entry.notes.empty() ? mark(r, 7.0) : average(entry.notes), 1);
        const double p = r.uniform();
        // FEHLER5 is 0 in 85% of cases, 0.5 in 10% and 1 in 5%.
        entry[FEHLER5] = p < 0.85 ? u"0"_s : p < 0.95 ? u"0.5"_s : u"1"_s;
        break;
    }
    case Family::Judges:
        judgesRound(division, entry, r);
        break;
    case Family::Other:
        entry[DRE_H] = number(mark(r, 7.0), 1);
        break;
    }
}

// Places active entries that have a round result. Equal keys share a place, and the next place
// skips: 1, 1, 3. Ties keep start order because the sort is stable.
void rank(const Division& division, std::vector<Entry>& entries)
{
    const std::vector<int> order = startOrder(division, entries);
    std::vector<int> placed;
    for (int i : order) {
        const Entry& e = entries[std::size_t(i)];
        if (e.state() == kActive && hasRoundResult(e))
            placed.push_back(i);
    }
    const auto key = [&](int i) {
        // For example, 0.1+0.2 and 0.3 differ as doubles but both round to 300 thousandths.
        auto [group, a, b] = rankKey(division, entries[std::size_t(i)]);
        // Compared in thousandths, so stored texts that read alike tie.
        return std::make_tuple(group, std::llround(a * 1000.0), std::llround(b * 1000.0));
    };
    std::stable_sort(placed.begin(), placed.end(), [&](int a, int b) { return key(a) < key(b); });

    // Cleared on every entry, so eliminated entries lose any earlier place or prize money.
    for (Entry& e : entries) {
        e[PLATZ].clear();
        e[GEWINN].clear();
    }
    const bool complete = !nextTurn(division, entries).has_value();
    // A quarter of the placed entries win money, at least one. Amounts start at 300 and drop by 30
    // per place down to a floor of 50: place 9 gets 60 and place 10 gets 50.
    const int prizes = std::max(1, int(placed.size()) / 4);
    int place = 0;
    for (std::size_t n = 0; n < placed.size(); ++n) {
        if (n == 0 || key(placed[n]) != key(placed[n - 1]))
            place = int(n) + 1;
        Entry& e = entries[std::size_t(placed[n])];
        e[PLATZ] = threeDigits(place);
        if (complete && division.prizeMoney && place <= prizes)
            e[GEWINN] = number(std::max(50, 300 - 30 * (place - 1)), 2);
    }
}

// Returns one result per team code, in the given order. Members are active or eliminated entries
// with that MANUM. The best three rounds by faults and then time are summed into ERGEBNIS as
// "faults/time", e.g. "8.00/231.45", even while members are still to go. A team that is finished
// with fewer than three rounds gets AUSGRUND "1" and no place.
std::vector<TeamResult> rankTeams(const std::vector<Entry>& entries, const std::vector<QString>& teams)
{
    struct Standing
    {
        TeamResult result;
        double faults = 0;
        double time = 0;
        bool placed = false;
    };
    std::vector<Standing> standings;
    for (const QString& manum : teams) {
        Standing s;
        s.result.manum = manum;
        std::vector<std::pair<double, double>> rounds;
        int members = 0;
        int done = 0;
        for (const Entry& e : entries) {
            if (e[MANUM] != manum || (e.state() != kActive && e.state() != kOut))
                continue;
            ++members;
            if (e.state() == kOut) {
                ++done;
            } else if (hasRoundResult(e)) {
                ++done;
                rounds.emplace_back(num(e[FEHLER]) + num(e[ZEITFEHL1]), num(e[ZEIT1]));
            }
        }
        std::sort(rounds.begin(), rounds.end());
        // members > 0 keeps a team without members from being marked as eliminated; such a team
        // gets no result at all.
        if (done == members && members > 0 && rounds.size() < 3) {
            s.result.ausgrund = u"1"_s;
        } else if (!rounds.empty()) {
            for (std::size_t i = 0; i < std::min<std::size_t>(3, rounds.size()); ++i) {
                s.faults += rounds[i].first;
                s.time += rounds[i].second;
            }
            s.result.ergebnis = number(s.faults, 2) + u"/"_s + number(s.time, 2);
            s.placed = true;
        }
        standings.push_back(s);
    }
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < standings.size(); ++i) {
        if (standings[i].placed)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(standings[a].faults, standings[a].time) <
               std::tie(standings[b].faults, standings[b].time);
    });
    // Places run 1, 2, 3 without shared places; equal totals keep the order of the team list.
    for (std::size_t n = 0; n < order.size(); ++n)
        standings[order[n]].result.platz = threeDigits(int(n) + 1);
    std::vector<TeamResult> results;
    results.reserve(standings.size());
    for (const Standing& s : standings)
        results.push_back(s.result);
    return results;
}

} // namespace sv::showsim::judging
