/*
 * Builds a whole demo show folder of dBASE tables and logo pictures from one seed. programme()
 * lays out the divisions. Creator::run then makes the riders, horses and pairs, draws each
 * division's field, and plays it through the judging functions before writing every table. All
 * draws come from one Random, so the order makePeople, makeEntries, writeEntries fixes the output
 * for a given seed and date; changing that order changes every table. writeEntries stores each
 * entry's record number, which run needs to find the running division's last result before
 * NOTIFY.DBF is written.
 */
#include "ShowCreator.h"

#include "Judging.h"
#include "Logos.h"
#include "Random.h"
#include "ShowModel.h"
#include "data/DataError.h"
#include "data/dbf/DbfWriter.h"

#include <QDir>
#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace sv::showsim {

namespace {

// play reads this: Finished divisions get every result, Running divisions about half their start
// order, and Open divisions none.
enum class Progress
{
    Finished,
    Running,
    Open
};

// One division of the programme with everything the tables say about it.
struct Plan
{
    Division d;
    QString title;
    QString aufgabe;
    // texts[0] holds the judging text and texts[1] the prize sponsor line; they are written as
    // PRTEXT1 and PRTEXT2.
    QString texts[2];
    QString refnum;
    QString pausen;
    QString pauszeit;
    // day is an offset from the show date. arena indexes kArenas, or is kNoArena.
    int day = 0;
    int arena = 0;
    int interval = 0; // minutes between starters, 0 = no start times
    // An unnumbered division gets no STARTNUM, and its STARTFOL reads "nach Namen".
    bool numbered = true;
    Progress progress = Progress::Open;
    // The number of entries to draw; a team division turns it into size / 4 teams of four.
    int size = 0;
};

// rider and horse index m_riders and m_horses. rpnr counts pairs from 1 and is written with 500000
// added.
struct Pair
{
    int rider;
    int horse;
    int rpnr;
};

struct Rider
{
    QString name; // "Surname, First name"
    QString club;
    QString clubKey;
    QString region; // TEAM: region, or nation of a rider from abroad
};

// kArenas.value(kNoArena) returns an empty string, so a division without a court writes an empty
// PLATZTXT.
const QStringList kArenas = {u"Springplatz"_s, u"Dressurplatz"_s};
// An arena index past kArenas: the division has no court.
constexpr int kNoArena = 2;

const QStringList kFirstNames = {u"Jürgen"_s, u"Anna"_s,   u"Sören"_s,  u"Käthe"_s,  u"Lena"_s,   u"Thomas"_s,
                                 u"Björn"_s,  u"Jörg"_s,   u"Sophie"_s, u"Hannah"_s, u"Lukas"_s,  u"Marie"_s,
                                 u"Jonas"_s,  u"Clara"_s,  u"Felix"_s,  u"Maren"_s,  u"Günter"_s, u"Ute"_s,
                                 u"Bärbel"_s, u"Heiner"_s, u"Frauke"_s, u"Ole"_s,    u"Jannik"_s, u"Greta"_s,
                                 u"Mütze"_s,  u"Tönjes"_s, u"Änne"_s,   u"Hauke"_s,  u"Wiebke"_s, u"Malte"_s};
const QStringList kSurnames = {
    u"Müller"_s,     u"Schröder"_s,      u"Weiß"_s,    u"Köhler"_s, u"Bäumer"_s,         u"Groß"_s,
    u"Hüttemann"_s,  u"Krüger"_s,        u"Schäfer"_s, u"Möller"_s, u"Jäger"_s,          u"Böhm"_s,
    u"Lübbers"_s,    u"Große-Brömmel"_s, u"Meyer"_s,   u"Becker"_s, u"Hoffmann"_s,       u"Wagner"_s,
    u"Fuß"_s,        u"Strauß"_s,        u"Dörr"_s,    u"Görtz"_s,  u"Schulze Höping"_s, u"Thöle"_s,
    u"Brüggemann"_s, u"Kämper"_s,        u"Wöhler"_s,  u"Rüther"_s, u"Jöhnk"_s,          u"Heßler"_s};
const QStringList kHorseStart = {u"Fürsten"_s, u"Dünen"_s,  u"Götter"_s, u"Bären"_s,   u"Märchen"_s,
                                 u"Löwen"_s,   u"Sonnen"_s, u"Sturm"_s,  u"Nord"_s,    u"Cäsar"_s,
                                 u"Quick"_s,   u"Don"_s,    u"Lord"_s,   u"Colours"_s, u"Herz"_s,
                                 u"Zauber"_s,  u"Schön"_s,  u"Gräfin"_s};
const QStringList kHorseEnd = {u"glück"_s, u"wind"_s,  u"funke"_s, u"prinz"_s,  u"stern"_s,
                               u"traum"_s, u"blüte"_s, u"könig"_s, u"dame"_s,   u" Boy"_s,
                               u" Star"_s, u"sand"_s,  u"feuer"_s, u"tänzer"_s, u"flügel"_s};
const QStringList kClubs = {
    u"RFV Münster-Handorf"_s,   u"RV Großenkneten"_s,  u"ZRFV Lüneburg"_s, u"RuFV Schöppingen"_s,
    u"RV St. Georg Löningen"_s, u"PSV Fürstenau"_s,    u"RFV Bückeburg"_s, u"RV Gießen-Wieseck"_s,
    u"Reitclub Weißenburg"_s,   u"RFV Königslutter"_s, u"RV Höxter"_s,     u"ZRV Dülmen"_s};
const QStringList kRegions = {u"Westfalen"_s,         u"Weser-Ems"_s, u"Hannover"_s,
                              u"Baden-Württemberg"_s, u"Rheinland"_s, u"Schleswig-Holstein"_s};
const QStringList kNations = {u"NED"_s, u"BEL"_s, u"AUT"_s, u"SUI"_s, u"DEN"_s};
const QStringList kJudges = {u"Hans-Jürgen Köhler"_s,  u"Dr. Bärbel Weiß"_s,   u"Günter Schäfer"_s,
                             u"Ulrike Möller-Brück"_s, u"Jörg Strauß"_s,       u"Käthe Großmann"_s,
                             u"Friedrich Lübke"_s,     u"Anneliese Dörfler"_s, u"Sören Brückner"_s,
                             u"Mareike Fürst"_s};
const QStringList kSponsors = {u"Autohaus Müller"_s, u"Raiffeisenbank Lüneburg"_s, u"Reitsport Schröder"_s,
                               u"Brauerei Weißbräu"_s, u"Landmaschinen Köhler"_s};

// The start time gains seconds, so "07:30" becomes "07:30:00", the form makeEntries parses with
// "hh:mm:ss".
Plan plan(const QString& prnr, const QString& abtlg, const QString& title, const QString& prart,
          const QString& dis, int day, int arena, const QString& time, Progress progress, int size)
{
    Plan p;
    p.d.prnr = prnr;
    p.d.abtlg = abtlg;
    p.d.prart = prart;
    p.d.dis = dis;
    p.d.startTime = time + u":00"_s;
    p.title = title;
    p.day = day;
    p.arena = arena;
    p.progress = progress;
    p.size = size;
    return p;
}

// The programme of the small show; the large show scales it and adds divisions.
std::vector<Plan> programme(ShowSize size)
{
    const auto F = Progress::Finished;
    const auto O = Progress::Open;
    std::vector<Plan> plans;
    // The returned reference points into plans and can dangle after the next push_back. Each one
    // below is used only before the next add.
    auto add = [&](Plan p) -> Plan& {
        plans.push_back(std::move(p));
        return plans.back();
    };

    Plan& a =
        add(plan(u"01"_s, u"1"_s, u"Springprüfung Kl. A*"_s, u"SP"_s, u"SPR"_s, 0, 0, u"07:30"_s, F, 24));
    a.pausen = u"8, 16"_s;
    a.pauszeit = u"00:15"_s;
    a.d.prizeMoney = true;
    Plan& style =
        add(plan(u"02"_s, u"1"_s, u"Stilspringprüfung Kl. L"_s, u"SP"_s, u"SPR"_s, 0, 0, u"09:00"_s, F, 18));
    style.d.spezial = u"05"_s;
    style.d.prizeMoney = true;
    Plan& style13 = add(
        plan(u"05"_s, u"1"_s, u"Stilspring-Wettbewerb Kl. E"_s, u"SP"_s, u"SPR"_s, 0, 0, u"10:15"_s, F, 14));
    style13.d.spezial = u"13"_s;
    // 24 entries make 6 teams in the small show, 48 make 12 in the large one.
    Plan& team = add(plan(u"04"_s, u""_s, u"Mannschaftsspringprüfung Kl. L"_s, u"SP"_s, u"SPR"_s, 0, 0,
                          u"11:30"_s, F, size == ShowSize::Large ? 48 : 24));
    team.d.team = true;
    for (const QString& abt : {u"1"_s, u"2"_s}) {
        Plan& m =
            add(plan(u"03"_s, abt, u"Springprüfung Kl. M* mit Stechen"_s, u"SP"_s, u"SPR"_s, 0, 0,
                     abt == u"1"_s ? u"13:00"_s : u"14:30"_s, abt == u"1"_s ? F : Progress::Running, 20));
        m.d.jumpOff = true;
        m.d.prizeMoney = true;
    }
    add(plan(u"10"_s, u"1"_s, u"Springprüfung Kl. L"_s, u"SP"_s, u"SPR"_s, 0, 0, u"16:30"_s, O, 22))
        .d.prizeMoney = true;

    Plan& rpf =
        add(plan(u"06"_s, u"1"_s, u"Reitpferdeprüfung"_s, u"DSG"_s, u"RPF"_s, 0, 1, u"08:00"_s, F, 12));
    rpf.d.judges = 1;
    rpf.interval = 7;
    Plan& ds = add(
        plan(u"07"_s, u"1"_s, u"Dressurreiterprüfung Kl. A"_s, u"DS"_s, u"DRE"_s, 0, 1, u"09:30"_s, F, 16));
    ds.d.judges = 1;
    ds.aufgabe = u"A5"_s;
    ds.interval = 8;
    Plan& dsg = add(plan(u"08"_s, u"1"_s, u"Dressurprüfung Kl. L - Trense"_s, u"DSG"_s, u"DRE"_s, 0, 1,
                         u"11:00"_s, F, 14));
    dsg.d.judges = 5;
    dsg.d.maxPoints = 340;
    dsg.aufgabe = u"L8"_s;
    dsg.interval = 8;
    dsg.pausen = u"7"_s;
    dsg.pauszeit = u"00:20:00"_s;
    dsg.d.prizeMoney = true;
    Plan& drive = add(
        plan(u"09"_s, u"1"_s, u"Hindernisfahren Zweispänner"_s, u"FAH"_s, u"FAH"_s, 0, 1, u"13:30"_s, F, 12));
    drive.interval = 5;
    drive.d.prizeMoney = true;
    Plan& dpf = add(
        plan(u"11"_s, u"1"_s, u"Dressurpferdeprüfung Kl. A"_s, u"DSG"_s, u"DPF"_s, 0, 1, u"15:00"_s, O, 14));
    dpf.d.judges = 2;
    dpf.interval = 7;

    add(plan(u"13"_s, u"1"_s, u"Punktespringprüfung Kl. L"_s, u"SP"_s, u"SPR"_s, 1, 0, u"08:00"_s, O, 16));
    Plan& s = add(plan(u"12"_s, u"1"_s, u"Springprüfung Kl. S* mit Stechen"_s, u"SP"_s, u"SPR"_s, 1, 0,
                       u"10:30"_s, O, 24));
    s.d.jumpOff = true;
    s.d.prizeMoney = true;
    Plan& lead =
        add(plan(u"16"_s, u""_s, u"Führzügelwettbewerb"_s, u"WB"_s, u"WB"_s, 1, 0, u"14:00"_s, O, 8));
    lead.refnum = u"WB-16"_s;
    Plan& epr = add(plan(u"14"_s, u"1"_s, u"Eignungsprüfung für Reitpferde"_s, u"DSG"_s, u"EPR"_s, 1, 1,
                         u"08:30"_s, O, 10));
    epr.d.judges = 1;
    epr.d.sftp = u"T"_s;
    epr.numbered = false;
    // Held on the lunging circle, which the show office enters without a court. Judged
    // with one mark, as the show office enters a lunging class that the lists rank.
    add(plan(u"18"_s, u"1"_s, u"Longierwettbewerb"_s, u"DS"_s, u"WB"_s, 1, kNoArena, u"15:30"_s, O, 6));
    Plan& m =
        add(plan(u"15"_s, u"1"_s, u"Dressurprüfung Kl. M"_s, u"DSG"_s, u"DRE"_s, 1, 1, u"11:00"_s, O, 12));
    m.d.judges = 5;
    m.d.maxPoints = 380;
    m.aufgabe = u"M6"_s;
    m.interval = 9;

    // Team divisions keep their size, 01 is fixed at 300, and every other division triples; 02
    // goes from 18 to 54.
    if (size == ShowSize::Large) {
        for (Plan& p : plans) {
            if (!p.d.team)
                p.size = p.d.prnr == u"01"_s ? 300 : p.size * 3;
        }
        // Many more divisions of nearly three hundred starters: a show of about 20,000 entries
        // whose largest division is the finished 01/1.
        for (int n = 0; n < 68; ++n) {
            // Day alternates, arena switches every two divisions, and the time slot every four.
            // For n = 9 that is day 1, arena 0, slot 2, starting at 08:40.
            const int day = n % 2;
            const int arena = (n / 2) % 2;
            const int slot = n / 4;
            const QString time = QTime(7, 0).addSecs(slot * 50 * 60).toString(u"hh:mm"_s);
            // A division is dressage only on arena 1 when n is not a multiple of 3: n = 2 is
            // dressage, n = 6 is jumping.
            const bool dressage = arena == 1 && n % 3 != 0;
            // On the first day everything before the running division is over.
            const Progress progress = day == 0 && time < u"14:30"_s ? Progress::Finished : Progress::Open;
            Plan& f = add(plan(QString::number(20 + n), u"1"_s,
                               dressage ? u"Dressurprüfung Kl. A (Abteilung %1)"_s.arg(n + 1)
                                        : u"Springprüfung Kl. A** (Abteilung %1)"_s.arg(n + 1),
                               dressage ? u"DSG"_s : u"SP"_s, dressage ? u"DRE"_s : u"SPR"_s, day, arena,
                               time, progress, 260 + (n * 7) % 30));
            if (dressage) {
                f.d.judges = 3;
                f.d.maxPoints = 300;
                f.interval = 7;
            }
        }
    }

    for (Plan& p : plans) {
        // The A5 test passes 1 and 6, every other division 5 and 0; whether a test exists comes
        // from aufgabe.
        p.d.singleMarks = singleMarkCount(p.d, !p.aufgabe.isEmpty(), p.aufgabe == u"A5"_s ? 1 : 5,
                                          p.aufgabe == u"A5"_s ? 6 : 0);
        if (p.d.spezial == u"05"_s)
            p.texts[0] = u"Stilspringen: Wertnote, Fehler und Zeit"_s;
        else if (p.d.spezial == u"13"_s)
            p.texts[0] = u"Wertnote abzüglich Fehler- und Zeitpunkte"_s;
        else if (p.d.prart == u"SP"_s)
            p.texts[0] =
                p.d.jumpOff ? u"Fehler/Zeit mit einem Stechen"_s : u"Wertung nach Fehlern und Zeit"_s;
        else if (p.d.prart == u"DSG"_s || p.d.prart == u"DS"_s)
            p.texts[0] = p.aufgabe.isEmpty() ? u"Gemeinsames Richtverfahren"_s : u"Aufgabe "_s + p.aufgabe;
        else if (p.d.driving())
            p.texts[0] = u"Hindernisfahren nach Fehlern und Zeit"_s;
        // The sponsor is chosen by division number modulo five: "12" gives index 2, Reitsport
        // Schröder.
        if (p.d.prizeMoney)
            p.texts[1] = u"Ehrenpreis gestiftet von "_s + kSponsors[p.d.prnr.toInt() % kSponsors.size()];
    }
    return plans;
}

QString horseName(Random& r)
{
    // The two picks are separate statements because the evaluation order of the operands of + is
    // unspecified. Fixing the order keeps names the same on every compiler.
    const QString start = r.pick(kHorseStart);
    return start + r.pick(kHorseEnd);
}

class Creator
{
public:
    Creator(const QString& dir, const ShowOptions& options)
        : m_dir(dir), m_options(options), m_random(options.seed), m_files(EventFiles::of(options.event))
    {
        // Without a valid date the output depends on the day of the run, not only on the seed.
        if (!m_options.date.isValid())
            m_options.date = QDate::currentDate();
    }

    ShowInfo run();

private:
    void makePeople();
    std::vector<Entry> makeEntries(Plan& plan);
    void play(Plan& plan, std::vector<Entry>& entries);
    QString dayText(int day) const { return m_options.date.addDays(day).toString(u"dd.MM.yyyy"_s); }
    DbfWriter create(const QString& name, const std::vector<DbfField>& fields);
    void writeEvent();
    void writeProgramme();
    void writeTests();
    void writeEntries();
    void writeTeams();
    void writeLogos();
    void writeNotification();

    QString m_dir;
    ShowOptions m_options;
    Random m_random;
    EventFiles m_files;
    std::vector<Plan> m_plans;
    std::vector<Rider> m_riders;
    std::vector<QString> m_horses;
    std::vector<Pair> m_pairs;
    // Indexed like m_plans: m_entries[i] belongs to m_plans[i].
    std::vector<std::vector<Entry>> m_entries;        // per plan, in plan order
    std::vector<std::pair<QString, QString>> m_teams; // MANUM, MANAME
    // play overwrites this on every result of the running division, so it ends at the last one
    // entered.
    QString m_runningLast;                            // IDCODE of the last result of the running division
    // Shared by all divisions and the deleted records, so IDCODEs are unique across the whole
    // show.
    int m_nextId = 1;
    ShowInfo m_info;
};

DbfWriter Creator::create(const QString& name, const std::vector<DbfField>& fields)
{
    // Any existing file for the table is removed first, so each run starts with empty tables.
    // Every table is stamped with the show date.
    QFile::remove(tablePath(m_dir, name));
    DbfWriter writer = DbfWriter::create(QDir(m_dir).filePath(name), fields, csASCII);
    writer.setDate(m_options.date);
    return writer;
}

// Makes 70 riders, or 2400 for the large show. Names are unique: a repeated name is drawn again
// and not added.
void Creator::makePeople()
{
    const bool large = m_options.size == ShowSize::Large;
    const int riders = large ? 2400 : 70;
    std::set<QString> names;
    while (int(m_riders.size()) < riders) {
        Rider r;
        QString surname = m_random.pick(kSurnames);
        // Double names once the plain ones run short (the large show has thousands of riders).
        if (names.size() > std::size_t(kSurnames.size() * kFirstNames.size() / 2))
            surname += u"-"_s + m_random.pick(kSurnames);
        r.name = surname + u", "_s + m_random.pick(kFirstNames);
        if (!names.insert(r.name).second)
            continue;
        // A rider from abroad (10%) gets a nation, no club and a club key of "9" plus five digits.
        // Club 7 gives key 310259 and region kRegions[7 % 6], "Weser-Ems".
        if (m_random.chance(0.1)) {
            r.region = m_random.pick(kNations);
            r.clubKey = u"9"_s + QString::number(m_random.range(10000, 99999));
        } else {
            const int club = m_random.range(0, int(kClubs.size()) - 1);
            r.club = kClubs[club];
            r.clubKey = QString::number(310000 + club * 37);
            r.region = kRegions[club % kRegions.size()];
        }
        m_riders.push_back(r);
    }
    for (int rider = 0; rider < riders; ++rider) {
        // Each rider has one to three horses of their own. Pairs are numbered in order of
        // creation.
        const int horses = m_random.range(1, 3);
        for (int h = 0; h < horses; ++h) {
            QString name = horseName(m_random);
            if (m_random.chance(0.3))
                name += u" "_s + QString::number(m_random.range(2, 9));
            m_horses.push_back(name);
            m_pairs.push_back({rider, int(m_horses.size()) - 1, int(m_pairs.size()) + 1});
        }
    }
}

std::vector<Entry> Creator::makeEntries(Plan& p)
{
    std::vector<Entry> entries;
    std::set<int> used;
    const auto addEntry = [&](const Pair& pair, const QString& teamName, const QString& manum) {
        const Rider& rider = m_riders[std::size_t(pair.rider)];
        Entry e;
        // The ID is the eight-digit counter value; 42 becomes "00000042".
        e[IDCODE] = QString::number(m_nextId++).rightJustified(8, u'0');
        e[PRNUM] = p.d.prnr;
        e[ABTEILUNG] = p.d.abtlg;
        e[KOPFNR] = QString::number(100000 + pair.horse * 7);
        e[PFNAM] = m_horses[std::size_t(pair.horse)];
        e[NAME] = rider.name;
        e[VNAME] = rider.club;
        e[TEAM] = teamName.isEmpty() ? rider.region : teamName;
        e[VSCHL] = rider.clubKey;
        e[RPNR] = QString::number(500000 + pair.rpnr);
        e[MANUM] = manum;
        e[STARTNAM] = rider.name;
        e[PSTARTNAM] = e[PFNAM];
        // The nomination date is 10 to 40 days before the show date.
        e[NENNDAT] = m_options.date.addDays(-m_random.range(10, 40)).toString(u"yyyyMMdd"_s);
        e[BEZAHLT] = m_random.chance(0.9) ? u"T"_s : u"F"_s;
        e[SBEREIT] = QString(kActive);
        entries.push_back(e);
    };
    if (p.d.team) {
        // Four riders of one region make a team.
        const int teams = p.size / 4;
        // Team t draws from region t % 6; teams past the sixth add " II". Members are taken in
        // pair order, and a region with fewer than four unused riders gives a shorter team, which
        // m_teams still lists.
        for (int t = 0; t < teams; ++t) {
            const QString& region = kRegions[t % kRegions.size()];
            const QString teamName = t < kRegions.size() ? region : region + u" II"_s;
            int members = 0;
            for (const Pair& pair : m_pairs) {
                if (members == 4)
                    break;
                // In this branch used holds rider indices, so a rider with several horses rides in
                // only one team of the division.
                if (m_riders[std::size_t(pair.rider)].region == region && used.insert(pair.rider).second) {
                    addEntry(pair, teamName, QString::number(t + 1).rightJustified(2, u'0'));
                    ++members;
                }
            }
            m_teams.emplace_back(QString::number(t + 1).rightJustified(2, u'0'), teamName);
        }
    } else {
        // Here used holds pair numbers: no pair starts twice, but a rider may start with several
        // horses. The loop needs p.size to be at most the number of pairs, or it never ends.
        while (int(entries.size()) < p.size) {
            const Pair& pair = m_pairs[std::size_t(m_random.range(0, int(m_pairs.size()) - 1))];
            if (used.insert(pair.rpnr).second)
                addEntry(pair, {}, {});
        }
    }
    if (p.d.driving()) {
        // Driving numbers run from 101 in entry order, before the draw.
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i][RUENUM] = QString::number(100 + int(i) + 1);
    }

    // Draw the running order; a few withdraw before the start and lose their place in it.
    std::vector<int> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // A Fisher–Yates shuffle driven by the show's generator.
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[std::size_t(m_random.range(0, int(i) - 1))]);
    int number = 0;
    for (int i : order) {
        Entry& e = entries[std::size_t(i)];
        // About 6% of individual entries withdraw. They keep a blank SBEREIT and no number or
        // time, and the numbers stay consecutive among the remaining starters.
        if (!p.d.team && m_random.chance(0.06)) {
            e[SBEREIT] = u" "_s;
            continue;
        }
        ++number;
        if (p.numbered)
            e[STARTNUM] = judging::threeDigits(number);
        // Number 3 with an 8-minute interval from 09:30:00 starts at 09:46. Driving writes the
        // time to both STARTZEIT and STARTDS.
        if (p.interval > 0) {
            const QString start = QTime::fromString(p.d.startTime, u"hh:mm:ss"_s)
                                      .addSecs((number - 1) * p.interval * 60)
                                      .toString(u"hh:mm"_s);
            e[p.d.driving() ? STARTZEIT : STARTDS] = start;
            if (p.d.driving())
                e[STARTDS] = start;
        }
        if (number == 1)
            e[STEXT] = p.d.prart == u"SP"_s ? u"Parcoursbesichtigung 15 Minuten vor Beginn"_s
                                            : u"Begrüßung der Teilnehmer"_s;
        else if (number == 13)
            e[STEXT] = u"Ab hier Reiter der Leistungsklasse 4"_s;
    }
    // The placeholder copies the last entry by index, not the last in the running order, so it
    // needs at least one entry. It gets a fresh IDCODE and is made active even if that entry had
    // withdrawn.
    if (p.d.prnr == u"01"_s) {
        // The tournament system keeps a placeholder with start number 999 in the field.
        entries.push_back(entries.back());
        Entry& e = entries.back();
        e[IDCODE] = QString::number(m_nextId++).rightJustified(8, u'0');
        e[STARTNUM] = u"999"_s;
        e[SBEREIT] = QString(kActive);
        e[STEXT].clear();
        e[NAME] = u"N.N."_s;
    }
    return entries;
}

void Creator::play(Plan& p, std::vector<Entry>& entries)
{
    if (p.progress == Progress::Open) {
        judging::rank(p.d, entries);
        return;
    }
    // Running enters half of the start order, rounded down: 19 starters give 9 results. Finished
    // starts at -1, which never reaches 0, so results are entered until nextTurn finds none.
    int turns = p.progress == Progress::Running ? int(judging::startOrder(p.d, entries).size()) / 2 : -1;
    while (turns != 0) {
        const auto turn = judging::nextTurn(p.d, entries);
        if (!turn)
            break;
        judging::enterResult(p.d, entries[std::size_t(turn->index)], turn->jumpOff);
        if (p.progress == Progress::Running)
            m_runningLast = entries[std::size_t(turn->index)][IDCODE];
        --turns;
    }
    // Ranking follows every case, including Open, so places and prize money always match the
    // results entered.
    judging::rank(p.d, entries);
}

void Creator::writeEvent()
{
    DbfWriter vaa = create(u"vaa.dbf"_s, layout::eventFields());
    vaa.append({{u"VNR"_s, m_options.event},
                {u"Ort"_s, m_info.ort},
                {u"VABEZ"_s, u"Sommerturnier des RFV Münster-Handorf"_s},
                {u"VDATUM"_s, dayText(0)}});
    // Only the first record counts; the tournament system keeps older events behind it.
    vaa.append({{u"VNR"_s, u"OLD"_s},
                {u"Ort"_s, u"Großenkneten"_s},
                {u"VABEZ"_s, u"Frühjahrsturnier"_s},
                {u"VDATUM"_s, m_options.date.addYears(-1).toString(u"dd.MM.yyyy"_s)}});
}

void Creator::writeProgramme()
{
    DbfWriter pr = create(u"PR.DBF"_s, layout::competitionFields());
    DbfWriter pr1 = create(u"PR1.DBF"_s, layout::divisionFields());

    // Competitions of an older event stand in the same tables.
    for (const QString& prnr : {u"01"_s, u"02"_s}) {
        pr.append({{u"vnr"_s, u"OLD"_s},
                   {u"PRNR"_s, prnr},
                   {u"PRFBEZ"_s, u"Springprüfung Kl. E"_s},
                   {u"DIS"_s, u"SPR"_s}});
        pr1.append({{u"vnr"_s, u"OLD"_s},
                    {u"PRNR"_s, prnr},
                    {u"ABTLG"_s, u"1"_s},
                    {u"DATUM"_s, dayText(0)},
                    {u"STARTDS"_s, u"09:00:00"_s},
                    {u"PLATZTXT"_s, kArenas[0]},
                    {u"PRART"_s, u"SP"_s}});
    }

    std::vector<std::size_t> order(m_plans.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Divisions are sorted by number then section, as strings ("03" before "10"), so each number's
    // sections stand together. PR gets one row per number, taken from its first section.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(m_plans[a].d.prnr, m_plans[a].d.abtlg) <
               std::tie(m_plans[b].d.prnr, m_plans[b].d.abtlg);
    });
    QString lastPrnr;
    for (std::size_t i : order) {
        const Plan& p = m_plans[i];
        const Division& d = p.d;
        if (d.prnr != lastPrnr) {
            pr.append({{u"vnr"_s, m_options.event},
                       {u"PRNR"_s, d.prnr},
                       {u"PRFBEZ"_s, p.title},
                       {u"DIS"_s, d.dis},
                       {u"SFTP"_s, d.sftp},
                       {u"MAEI"_s, d.team ? u"M"_s : u"E"_s},
                       {u"REFNUM"_s, p.refnum},
                       {u"STARTFOL"_s, p.numbered ? u"lt. Startliste"_s : u"nach Namen"_s},
                       {u"DOTIERUNG"_s, d.prizeMoney ? u"1500.00"_s : QString()}});
            lastPrnr = d.prnr;
        }
        DbfWriter::Values row = {
            {u"vnr"_s, m_options.event},
            {u"PRNR"_s, d.prnr},
            {u"ABTLG"_s, d.abtlg},
            {u"DATUM"_s, d.date},
            {u"STARTDS"_s, d.startTime},
            {u"PLATZTXT"_s, kArenas.value(p.arena)},
            {u"PRART"_s, d.prart},
            {u"SPEZIAL"_s, d.spezial},
            {u"ANZRI"_s, QString::number(d.judges)},
            {u"MAXPKT1"_s, judging::number(d.maxPoints, 1)},
            {u"AUFGABE"_s, p.aufgabe},
            {u"STECHYN"_s, d.jumpOff ? u"J"_s : u"N"_s},
            {u"ANZSTECH"_s, d.jumpOff ? u"1"_s : u"0"_s},
            {u"SABSTANDZ"_s,
             p.interval > 0 ? QTime(0, 0).addSecs(p.interval * 60).toString(u"hh:mm:ss"_s) : QString()},
            {u"PRTEXT1"_s, p.texts[0]},
            {u"PRTEXT2"_s, p.texts[1]},
            {u"PAUSEN"_s, p.pausen},
            {u"PAUSZEIT"_s, p.pauszeit}};
        // Jumping and driving always name two judges, whatever d.judges says. Other divisions name
        // at least one.
        const int judges = d.prart == u"SP"_s || d.driving() ? 2 : std::max(1, d.judges);
        static const QStringList fivePositions = {u"E"_s, u"H"_s, u"C"_s, u"M"_s, u"B"_s};
        static const QStringList threePositions = {u"H"_s, u"C"_s, u"M"_s};
        for (int n = 1; n <= judges; ++n) {
            // The judge index is (number × 3 + n) mod 10: division 08 with n = 1 gives 25 mod 10 =
            // 5, Käthe Großmann.
            row.emplace_back(u"RICHTER"_s + QString::number(n),
                             kJudges[(d.prnr.toInt() * 3 + n) % kJudges.size()]);
            // With more than three judges the positions are E, H, C, M, B; otherwise they are H,
            // C, M. Judge 2 of five sits at H.
            if (d.prart == u"DSG"_s)
                row.emplace_back(u"SPK"_s + QString::number(n),
                                 u"Richter "_s + (judges > 3 ? fivePositions : threePositions).value(n - 1));
        }
        if (d.prart == u"SP"_s)
            row.emplace_back(u"RICHTER6"_s, u"Parcours: Ole Jürgensen"_s);
        row.emplace_back(u"RICHTER7"_s, u"Aufsicht: Birte Schäfer"_s);
        if (d.prart != u"WB"_s)
            row.emplace_back(u"PRTEXT3"_s, u"Startberechtigt: Reiter der Leistungsklassen 1 bis 5"_s);
        pr1.append(row);
    }
    // A division taken out of the programme stays as a deleted record.
    const int cancelled = pr1.append({{u"vnr"_s, m_options.event},
                                      {u"PRNR"_s, u"17"_s},
                                      {u"ABTLG"_s, u"1"_s},
                                      {u"DATUM"_s, dayText(1)},
                                      {u"STARTDS"_s, u"16:00:00"_s},
                                      {u"PLATZTXT"_s, kArenas[0]},
                                      {u"PRART"_s, u"SP"_s}});
    // Division 17 appears only as this deleted record.
    pr1.markDeleted(cancelled);
}

void Creator::writeTests()
{
    DbfWriter tests = create(u"aufgaben.dbf"_s, layout::testFields());
    // Each row gives a test's number of marks and of judges. Only A5 has endea set.
    const struct
    {
        QString id;
        QString title;
        int marks;
        int judges;
        int endea;
    } rows[] = {{u"E2"_s, u"Dressurreiterwettbewerb E2"_s, 5, 1, 0},
                {u"A5"_s, u"Dressurreiterprüfung A5"_s, 6, 1, 1},
                {u"L8"_s, u"Dressurprüfung L8 auf Trense"_s, 34, 5, 0},
                {u"M6"_s, u"Dressurprüfung M6"_s, 38, 5, 0}};
    for (const auto& r : rows)
        tests.append({{u"AUFGABE"_s, r.id},
                      {u"BEZEICH"_s, r.title},
                      {u"ANZLEK"_s, QString::number(r.marks)},
                      {u"ANZRI"_s, QString::number(r.judges)},
                      {u"ENDEA"_s, QString::number(r.endea)}});
}

void Creator::writeEntries()
{
    // Nominations come in rider by rider, so a division's entries are spread over the table.
    std::map<QString, std::uint64_t> riderKey;
    std::vector<Entry*> all;
    for (auto& entries : m_entries) {
        for (Entry& e : entries) {
            riderKey.emplace(e[NAME], m_random.next());
            all.push_back(&e);
        }
    }
    std::stable_sort(all.begin(), all.end(), [&](const Entry* a, const Entry* b) {
        return riderKey[(*a)[NAME]] < riderKey[(*b)[NAME]];
    });

    DbfWriter riding = create(m_files.entries, entryFields(EntriesKind::Riding));
    DbfWriter marks = create(m_files.marks, marksFields());
    for (Entry* e : all) {
        // The record number is kept on the entry; run uses it for the running division's last
        // result.
        e->recno = riding.append(entryValues(*e, EntriesKind::Riding));
        // A marks row is written only for entries with notes, one NOTE column per note.
        if (!e->notes.empty()) {
            DbfWriter::Values row = {{u"PRNUM"_s, (*e)[PRNUM]},
                                     {u"ABTEILUNG"_s, (*e)[ABTEILUNG]},
                                     {u"KOPFNR"_s, (*e)[KOPFNR]},
                                     {u"RIBEI"_s, u"H"_s}};
            for (std::size_t n = 0; n < e->notes.size(); ++n)
                row.emplace_back(u"NOTE"_s + QString::number(n + 1), e->notes[n]);
            marks.append(row);
        }
    }
    // Two nominations cancelled after the draw: deleted records at the end of the table.
    for (int n = 0; n < 2; ++n) {
        Entry gone = *all[std::size_t(n)];
        gone[IDCODE] = QString::number(m_nextId++).rightJustified(8, u'0');
        riding.markDeleted(riding.append(entryValues(gone, EntriesKind::Riding)));
    }
    // The count leaves out the two deleted records.
    m_info.entries = int(all.size());

    DbfWriter driving = create(m_files.driving, entryFields(EntriesKind::Driving));
    for (std::size_t i = 0; i < m_plans.size(); ++i) {
        if (!m_plans[i].d.driving())
            continue;
        // Entries are copied, so GESPANN is set only in the driving table and m_entries stays
        // unchanged.
        for (Entry e : m_entries[i]) {
            e[GESPANN] = e[RUENUM];
            driving.append(entryValues(e, EntriesKind::Driving));
        }
    }
}

void Creator::writeTeams()
{
    DbfWriter teams = create(m_files.teams, layout::teamFields());
    std::vector<QString> numbers;
    for (const auto& [manum, name] : m_teams) {
        teams.append({{u"MANUM"_s, manum}, {u"MANAME"_s, name}});
        numbers.push_back(manum);
    }
    DbfWriter results = create(m_files.teamResults, teamResultFields());
    for (std::size_t i = 0; i < m_plans.size(); ++i) {
        if (!m_plans[i].d.team)
            continue;
        // Every team number is passed for each team division, and rankTeams works out the
        // standings from that division's entries.
        for (const judging::TeamResult& t : judging::rankTeams(m_entries[i], numbers))
            results.append({{u"PRNR"_s, m_plans[i].d.prnr},
                            {u"ABTEILUNG"_s, m_plans[i].d.abtlg},
                            {u"PLATZ"_s, t.platz},
                            {u"MANUM"_s, t.manum},
                            {u"ERGEBNIS"_s, t.ergebnis},
                            {u"AUSGRUND"_s, t.ausgrund}});
    }
}

void Creator::writeLogos()
{
    QDir dir(m_dir);
    if (!dir.mkpath(u"logos"_s))
        throw DataError(dir.filePath(u"logos"_s), u"cannot create the folder"_s);
    std::vector<QString> paths;
    for (int n = 0; n < kSponsors.size(); ++n) {
        const QString file = dir.filePath(u"logos/sponsor%1.png"_s.arg(n + 1));
        if (!drawLogo(kSponsors[n], n).save(file, "PNG"))
            throw DataError(file, u"cannot write the logo picture"_s);
        // The column holds 70 characters: a longer path is kept relative to the show folder.
        const QString absolute = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
        // 70 characters is the column width. A longer absolute path is stored relative to the show
        // folder.
        paths.push_back(absolute.size() <= 70 ? absolute : u"logos/sponsor%1.png"_s.arg(n + 1));
    }
    DbfWriter logos = create(u"GRBMP.dbf"_s, layout::logoFields());
    const struct
    {
        QString prnr;
        QString abtlg;
        std::vector<int> sponsors;
    } rows[] = {{u"01"_s, u"1"_s, {0}},   {u"03"_s, u"1"_s, {1, 2}}, {u"03"_s, u"2"_s, {0, 1, 3}},
                {u"08"_s, u"1"_s, {2}},   {u"09"_s, u"1"_s, {3}},    {u"04"_s, u""_s, {4, 0}},
                {u"12"_s, u"1"_s, {1, 4}}};
    for (const auto& r : rows) {
        for (int s : r.sponsors)
            logos.append({{u"VNR"_s, m_options.event},
                          {u"PRNR"_s, r.prnr},
                          {u"ABTLG"_s, r.abtlg},
                          {u"BMPVIEWER"_s, paths[std::size_t(s)]},
                          {u"VIEWTIME"_s, u"20"_s}});
    }
    // Entered on the show office's machine: the display finds it by its file name.
    logos.append({{u"VNR"_s, m_options.event},
                  {u"PRNR"_s, u"18"_s},
                  {u"ABTLG"_s, u"1"_s},
                  {u"BMPVIEWER"_s, u"C:\\Turnier\\Logos\\sponsor3.png"_s},
                  {u"VIEWTIME"_s, u"20"_s}});
    // A logo removed in the editor.
    logos.markDeleted(logos.append({{u"VNR"_s, m_options.event},
                                    {u"PRNR"_s, u"02"_s},
                                    {u"ABTLG"_s, u"1"_s},
                                    {u"BMPVIEWER"_s, paths[4]},
                                    {u"VIEWTIME"_s, u"20"_s}}));
}

void Creator::writeNotification()
{
    DbfWriter notify = create(u"NOTIFY.DBF"_s, notifyFields());
    notify.append({{u"CLNAME"_s, QString()},
                   {u"PRUEFUNG"_s, m_info.runningPrnr + m_info.runningAbtlg.leftJustified(1, u' ')},
                   {u"SATZ"_s, QString::number(m_info.runningSatz)}});
}

ShowInfo Creator::run()
{
    if (!QDir().mkpath(m_dir))
        throw DataError(m_dir, u"cannot create the folder"_s);
    m_info.vnr = m_options.event;
    m_info.ort = u"Münster-Handorf"_s;
    m_plans = programme(m_options.size);
    makePeople();
    // Each division's date is set before its entries are drawn and played.
    for (Plan& p : m_plans) {
        p.d.date = dayText(p.day);
        m_entries.push_back(makeEntries(p));
        play(p, m_entries.back());
        // Only a strictly larger field replaces the record holder, so the first division wins a
        // tie. In the large show this is 01/1, with 300 entries plus its placeholder.
        if (int(m_entries.back().size()) > m_info.largestEntries) {
            m_info.largestEntries = int(m_entries.back().size());
            m_info.largestPrnr = p.d.prnr;
            m_info.largestAbtlg = p.d.abtlg;
        }
    }
    writeEvent();
    writeProgramme();
    writeTests();
    writeEntries();
    // This search must follow writeEntries, because the record numbers are set there.
    for (std::size_t i = 0; i < m_plans.size(); ++i) {
        if (m_plans[i].progress != Progress::Running)
            continue;
        m_info.runningPrnr = m_plans[i].d.prnr;
        m_info.runningAbtlg = m_plans[i].d.abtlg;
        for (const Entry& e : m_entries[i]) {
            if (e[IDCODE] == m_runningLast)
                m_info.runningSatz = e.recno;
        }
    }
    writeTeams();
    writeLogos();
    writeNotification();
    return m_info;
}

} // namespace

ShowInfo createShow(const QString& dir, const ShowOptions& options)
{
    return Creator(dir, options).run();
}

} // namespace sv::showsim
