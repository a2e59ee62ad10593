/*
 * Enters one result per call into a show folder. step reads the event number and all riding
 * entries, then walks the divisions from readProgramme in the order they are held. It asks
 * judging::nextTurn for the first division that still has a starter to go. That starter's result
 * is entered on a copy, the division is re-ranked, and only the result columns that changed are
 * written back by record number. Driving rows mirror the change, marks and team results follow,
 * and then the notification and the export copy are renewed.
 */
#include "ShowPlayer.h"

#include "Judging.h"
#include "ShowExport.h"
#include "ShowModel.h"
#include "data/SelvanDB.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"

#include <QDate>
#include <QFile>
#include <QTime>
#include <algorithm>
#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace sv::showsim {

namespace {

DbfFile openTable(const QString& dir, const QString& name)
{
    return DbfFile::open(tablePath(dir, name));
}

// The event's divisions in the order they are held: day, then start time.
std::vector<Division> readProgramme(const QString& dir, const QString& vnr)
{
    // Data from a PR.DBF row that every division of that PRNR inherits.
    struct Competition
    {
        QString dis, sftp;
        bool team = false;
        bool prize = false;
    };
    std::map<QString, Competition> competitions;
    const DbfFile pr = openTable(dir, u"PR.DBF"_s);
    for (int r = 1; r <= pr.recordCount(); ++r) {
        if (pr.isDeleted(r) || pr.fieldText(r, u"vnr") != vnr)
            continue;
        // A later row with the same PRNR overwrites an earlier one. Prize money counts only when a
        // DOTIERUNG column exists and is filled, so tables without that column read as having no
        // prize.
        competitions[pr.fieldText(r, u"PRNR")] = {
            pr.fieldText(r, u"DIS").toUpper(), pr.fieldText(r, u"SFTP").trimmed().toUpper(),
            pr.fieldText(r, u"MAEI") == u"M"_s,
            pr.fieldIndex(u"DOTIERUNG") >= 0 && !pr.fieldText(r, u"DOTIERUNG").isEmpty()};
    }
    std::map<QString, std::pair<int, int>> tests; // AUFGABE -> judges, single marks
    // aufgaben.dbf is optional; when it is missing no test is found, so a division that names a
    // test gets zero judges and marks from it.
    if (QFile::exists(tablePath(dir, u"aufgaben.dbf"_s))) {
        const DbfFile aufgaben = openTable(dir, u"aufgaben.dbf"_s);
        for (int r = 1; r <= aufgaben.recordCount(); ++r) {
            if (!aufgaben.isDeleted(r))
                tests[aufgaben.fieldText(r, u"AUFGABE")] = {aufgaben.fieldText(r, u"ANZRI").toInt(),
                                                            aufgaben.fieldText(r, u"ANZLEK").toInt()};
        }
    }
    std::vector<Division> divisions;
    const DbfFile pr1 = openTable(dir, u"PR1.DBF"_s);
    for (int r = 1; r <= pr1.recordCount(); ++r) {
        if (pr1.isDeleted(r) || pr1.fieldText(r, u"vnr") != vnr)
            continue;
        Division d;
        d.prnr = pr1.fieldText(r, u"PRNR");
        d.abtlg = pr1.fieldText(r, u"ABTLG");
        d.prart = pr1.fieldText(r, u"PRART").toUpper();
        d.spezial = pr1.fieldText(r, u"SPEZIAL").toUpper();
        d.judges = pr1.fieldText(r, u"ANZRI").toInt();
        d.maxPoints = pr1.fieldText(r, u"MAXPKT1").toDouble();
        // STECHYN is trimmed and upper-cased, so " j" with ANZSTECH 2 counts as a jump-off, while
        // "J" with ANZSTECH 0 does not.
        d.jumpOff = pr1.fieldText(r, u"STECHYN").trimmed().toUpper() == u"J"_s &&
                    pr1.fieldText(r, u"ANZSTECH").toInt() > 0;
        d.date = pr1.fieldText(r, u"DATUM");
        d.startTime = pr1.fieldText(r, u"STARTDS");
        // operator[] inserts an empty Competition for a PRNR that PR.DBF lacks, so such a division
        // gets empty DIS and SFTP and no team or prize.
        const Competition& c = competitions[d.prnr];
        d.dis = c.dis;
        d.sftp = c.sftp;
        d.team = c.team;
        d.prizeMoney = c.prize;
        const QString test = pr1.fieldText(r, u"AUFGABE");
        const auto found = tests.find(test);
        const bool hasTest = !test.isEmpty() && found != tests.end();
        // singleMarkCount is told there is a test whenever AUFGABE is filled. If the test is not
        // in aufgaben.dbf, judges and marks are passed as 0 and the result is no single marks.
        d.singleMarks = singleMarkCount(d, !test.isEmpty(), hasTest ? found->second.first : 0,
                                        hasTest ? found->second.second : 0);
        divisions.push_back(d);
    }
    // The stable sort keeps PR1.DBF order among divisions with the same day and start time. An
    // unparsable date gives an invalid QDate, which compares before valid ones. Start times
    // compare as text, which orders correctly for hh:mm:ss.
    std::stable_sort(divisions.begin(), divisions.end(), [](const Division& a, const Division& b) {
        const QDate da = QDate::fromString(a.date, u"dd.MM.yyyy"_s);
        const QDate db = QDate::fromString(b.date, u"dd.MM.yyyy"_s);
        return std::tie(da, a.startTime) < std::tie(db, b.startTime);
    });
    return divisions;
}

// Result columns the show office changes; the rest of an entry stays as it was drawn.
constexpr Col kResultCols[] = {SBEREIT,   PLATZ, AUSGRUND, STECHEN,   ZEIT1,   FEHLER,
                               ZEITFEHL1, ZEIT3, FEHLER3,  ZEITFEHL3, FEHLER5, DRE_E,
                               DRE_H,     DRE_C, DRE_M,    DRE_B,     GEWINN};

// Only kResultCols are compared, so drawn columns such as names and start numbers are never
// rewritten, and an unchanged entry causes no write at all.
void writeChanges(DbfWriter& table, int recno, const Entry& before, const Entry& after)
{
    for (Col c : kResultCols) {
        if (before[c] != after[c])
            table.setField(recno, colName(c), after[c]);
    }
}

// Builds the console line, for example "5/A 12 Name - Horse: 4 faults, 0 time faults, 61.3 s,
// place 2". An eliminated starter ends at the elimination code with no place. A jump-off shows its
// faults and time, and a round without ZEIT1 lists only the filled marks.
QString describe(const Division& d, const Entry& e, bool jumpOff)
{
    QString text = d.prnr + u"/"_s + (d.abtlg.isEmpty() ? u"-"_s : d.abtlg) + u" "_s +
                   (e[STARTNUM].isEmpty() ? u"---"_s : e[STARTNUM]) + u" "_s + e[NAME] + u" - "_s + e[PFNAM] +
                   u": "_s;
    if (e.state() == kOut)
        return text + (jumpOff ? u"out in the jump-off, code "_s : u"out, code "_s) + e[AUSGRUND];
    if (jumpOff)
        text += u"jump-off "_s + e[FEHLER3] + u" faults, "_s + e[ZEIT3] + u" s"_s;
    else if (!e[ZEIT1].isEmpty())
        text += e[FEHLER] + u" faults, "_s + e[ZEITFEHL1] + u" time faults, "_s + e[ZEIT1] + u" s"_s +
                (e[DRE_H].isEmpty() ? QString() : u", mark "_s + e[DRE_H]);
    else {
        QStringList marks;
        for (Col c : {DRE_E, DRE_H, DRE_C, DRE_M, DRE_B}) {
            if (!e[c].isEmpty())
                marks << e[c];
        }
        text += u"marks "_s + marks.join(u" "_s);
    }
    return text + u", place "_s + (e[PLATZ].isEmpty() ? u"-"_s : e[PLATZ]);
}

// Collects the distinct MANUM values of the division's entries, sorts them, and lets
// judging::rankTeams rank them. Each team's row is looked up by PRNR, ABTEILUNG and MANUM; a
// missing row is appended, while an existing row gets only its changed fields.
void updateTeams(const QString& dir, const Division& d, const std::vector<Entry>& entries,
                 const EventFiles& files)
{
    std::vector<QString> teams;
    for (const Entry& e : entries) {
        if (!e[MANUM].isEmpty() && std::find(teams.begin(), teams.end(), e[MANUM]) == teams.end())
            teams.push_back(e[MANUM]);
    }
    std::sort(teams.begin(), teams.end());
    // The table is read once, before any writing, so rows appended in the loop are not seen by
    // later lookups; the MANUM values are distinct, so no team is looked up twice.
    const DbfFile table = openTable(dir, files.teamResults);
    DbfWriter results(tablePath(dir, files.teamResults), csASCII);
    for (const judging::TeamResult& t : judging::rankTeams(entries, teams)) {
        const DbfWriter::Values values = {{u"PRNR"_s, d.prnr},         {u"ABTEILUNG"_s, d.abtlg},
                                          {u"PLATZ"_s, t.platz},       {u"MANUM"_s, t.manum},
                                          {u"ERGEBNIS"_s, t.ergebnis}, {u"AUSGRUND"_s, t.ausgrund}};
        int row = 0;
        for (int r = 1; r <= table.recordCount() && row == 0; ++r) {
            if (!table.isDeleted(r) && table.fieldText(r, u"PRNR") == d.prnr &&
                table.fieldText(r, u"ABTEILUNG") == d.abtlg && table.fieldText(r, u"MANUM") == t.manum)
                row = r;
        }
        if (row == 0) {
            results.append(values);
            continue;
        }
        for (const auto& [name, value] : values) {
            if (table.fieldText(row, name) != value)
                results.setField(row, name, value);
        }
    }
}

// The client's notification row is rewritten in place; a client without one gets a row.
void writeNotification(const QString& dir, const QString& client, const Division& d, int satz)
{
    const QString path = tablePath(dir, u"NOTIFY.DBF"_s);
    // Creates an empty NOTIFY.DBF with the notification layout when none exists, so the lookup
    // below has a table to open.
    if (!QFile::exists(path))
        DbfWriter::create(path, notifyFields(), csASCII);
    const DbfFile table = DbfFile::open(path);
    DbfWriter notify(path, csASCII);
    for (int r = 1; r <= table.recordCount(); ++r) {
        // Only the first live row for the client is rewritten; the return skips the append.
        if (!table.isDeleted(r) && table.fieldText(r, u"CLNAME") == client) {
            notify.setField(r, u"PRUEFUNG", d.pruefung());
            notify.setField(r, u"SATZ", QString::number(satz));
            return;
        }
    }
    notify.append({{u"CLNAME"_s, client}, {u"PRUEFUNG"_s, d.pruefung()}, {u"SATZ"_s, QString::number(satz)}});
}

} // namespace

ShowPlayer::ShowPlayer(QString dir, QString clientName)
    : m_dir(std::move(dir)), m_client(std::move(clientName))
{
}

std::optional<PlayedStep> ShowPlayer::step()
{
    // The first live event record gives the VNR. It is read again on every step, so a show
    // recreated in the folder is picked up.
    const DbfFile event = openTable(m_dir, u"vaa.dbf"_s);
    QString vnr;
    for (int r = 1; r <= event.recordCount() && vnr.isEmpty(); ++r) {
        if (!event.isDeleted(r))
            vnr = event.fieldText(r, u"VNR");
    }
    const EventFiles files = EventFiles::of(vnr);
    // The riding entries of all divisions are read once; each division then takes its own by PRNUM
    // and ABTEILUNG.
    const std::vector<Entry> all = readEntries(openTable(m_dir, files.entries));

    for (const Division& d : readProgramme(m_dir, vnr)) {
        std::vector<Entry> before;
        for (const Entry& e : all) {
            if (d.owns(e))
                before.push_back(e);
        }
        const auto turn = judging::nextTurn(d, before);
        // A division with no turn left is complete and is skipped, so a call enters at most one
        // result.
        if (!turn)
            continue;

        // before and after have the same order and size, so index i names the same record in both
        // when the changes are written.
        std::vector<Entry> after = before;
        Entry& entry = after[std::size_t(turn->index)];
        judging::enterResult(d, entry, turn->jumpOff);
        judging::rank(d, after);

        // Every row is compared, because re-ranking can change the places of starters other than
        // the one just entered.
        DbfWriter riding(tablePath(m_dir, files.entries), csASCII);
        for (std::size_t i = 0; i < after.size(); ++i)
            writeChanges(riding, after[i].recno, before[i], after[i]);

        if (d.driving()) {
            // The turnout row carries the same result; RUENUM of the riding row names it.
            const std::vector<Entry> turnouts = readEntries(openTable(m_dir, files.driving));
            DbfWriter driving(tablePath(m_dir, files.driving), csASCII);
            // Each riding row is matched to the division's turnouts whose GESPANN equals its
            // RUENUM. The turnout's own values serve as the old state, so only the result columns
            // that differ are written.
            for (std::size_t i = 0; i < after.size(); ++i) {
                for (const Entry& t : turnouts) {
                    if (d.owns(t) && t[GESPANN] == after[i][RUENUM])
                        writeChanges(driving, t.recno, t, after[i]);
                }
            }
        }
        // Appends one marks row per entered result that has notes, for judge H; three notes fill
        // NOTE1, NOTE2 and NOTE3.
        if (!entry.notes.empty()) {
            DbfWriter marks(tablePath(m_dir, files.marks), csASCII);
            DbfWriter::Values row = {{u"PRNUM"_s, d.prnr},
                                     {u"ABTEILUNG"_s, d.abtlg},
                                     {u"KOPFNR"_s, entry[KOPFNR]},
                                     {u"RIBEI"_s, u"H"_s}};
            for (std::size_t n = 0; n < entry.notes.size(); ++n)
                row.emplace_back(u"NOTE"_s + QString::number(n + 1), entry.notes[n]);
            marks.append(row);
        }
        if (d.team)
            updateTeams(m_dir, d, after, files);

        // SATZ names the riding record that was just changed.
        writeNotification(m_dir, m_client, d, entry.recno);
        const QString exportFolder = ExportFolder(m_dir);
        // An empty export folder skips the export; otherwise the whole export copy is rewritten
        // after this result.
        if (!exportFolder.isEmpty())
            exportShow(m_dir, exportFolder);
        return PlayedStep{d.pruefung(), entry.recno, describe(d, entry, turn->jumpOff)};
    }
    // Reached when no division has a turn left.
    return std::nullopt;
}

} // namespace sv::showsim
