/*
 * Runs one refresh of the arena display from the tournament tables. UpdateView opens the event
 * tables, then RunRefresh picks the current competition division (from a fixed division, the
 * timetable and the notification table) and the record of its last result. It compares these with
 * the values it remembered from the last build, reads the competition, division and test rows into
 * a TCompetitionContext, and has the presentation builders fill the lists and the board. The cycle
 * keeps state between calls: the data sets, the remembered key, the caption, the jump-off panel
 * and the last context. These let an unchanged refresh be skipped and let a failed refresh keep
 * the previous views.
 */
#include "refresh/RefreshCycle.h"

#include <exception>
#include <utility>

#include <QDir>

#include "config/SvSettings.h"
#include "data/DataError.h"
#include "i18n/Translation.h"
#include "presentation/PresentationData.h"
#include "presentation/RankingList.h"
#include "presentation/ResultText.h"
#include "presentation/Standings.h"
#include "presentation/StartList.h"
#include "refresh/DataFolder.h"
#include "support/Exception.h"
#include "support/LogFile.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Only plain blanks are dropped, and only on the left: "  7A " gives "7A ", and a leading tab
// stays.
QString TrimmedLeft(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.mid(start);
}

// Used for SFTP and STECHYN, so a value such as " j" compares equal to "J".
QString UpperTrimmedLeft(const QString& text)
{
    return TrimmedLeft(text).toUpper();
}

// "n=text" lines: the break text that follows start number n.
QStringList BreakListOf(const QString& PAUSEN, const QString& PAUSZEIT)
{
    // An empty text has no items; an empty item between commas is one.
    const QStringList positions = PAUSEN.isEmpty() ? QStringList() : SplitNames(PAUSEN);
    // The durations pair up with the positions in order. For example, if PAUSEN "5,12" splits to
    // "5" and "12" and PAUSZEIT "00:15" is one item, both lines get the PAUSEMIN text with
    // "00:15": "5=…" and "12=…".
    const QStringList durations = PAUSZEIT.isEmpty() ? QStringList() : SplitNames(PAUSZEIT);
    QStringList list;
    qsizetype j = 0;
    for (const QString& position : positions) {
        // The position is read as an integer, so " 05" becomes "5=" in the line the start list
        // matches against.
        QString line = QString::number(ReadInteger(position)) + u'=';
        if (j < durations.size()) {
            const QString& duration = durations[j];
            // The length alone picks the wording. Five characters ("mm:ss"-like) use PAUSEMIN,
            // eight ("hh:mm:ss"-like) use PAUSESTD, and any other length gives the plain PAUSE
            // text without the duration.
            if (duration.size() == 5)
                line += Translate(u"{PAUSEMIN}"_s).replace(u"%s"_s, duration);
            else if (duration.size() == 8)
                line += Translate(u"{PAUSESTD}"_s).replace(u"%s"_s, duration);
            else
                line += Translate(u"{PAUSE}"_s);
            // The last duration serves every further break.
            if (j < durations.size() - 1)
                ++j;
        }
        // A position that has no duration at all (PAUSZEIT empty) still yields its "n=" line, with
        // nothing after the equals sign.
        list.append(line);
    }
    return list;
}

// What the display shows when there is no current competition: two empty rows.
TBuiltList EmptiedList()
{
    // Built is set so the window replaces its grid with this one rather than keeping the previous
    // competition's rows.
    TBuiltList list;
    list.Built = true;
    list.Grid.SetColCount(1);
    list.Grid.SetRowCount(2);
    return list;
}

// The two casts are tried in turn so that the project's own message text is used. Only other
// exceptions fall back to what(), decoded as UTF-8.
QString MessageOf(const std::exception& error)
{
    if (const auto* data = dynamic_cast<const DataError*>(&error))
        return data->message();
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return QString::fromUtf8(error.what());
}

} // namespace

// The clock is moved in because it may hold state of its own. The outage log gets the log file
// with the default global-error title.
TRefreshCycle::TRefreshCycle(const TSvSettings& settings, TClock clock, LogFile* log, TListSwitches switches)
    : m_settings(settings), m_clock(std::move(clock)), m_outage(log), m_switches(switches)
{
}

TRefreshCycle::~TRefreshCycle() = default;

// Created lazily from the current m_tables. Before OpenEventTables has succeeded, these are
// default-built, empty table names.
TPresentationData& TRefreshCycle::Data()
{
    // Before the first opening the data sets look into no folder: reads fail with
    // the data layer's error instead of reaching nothing.
    if (!m_data)
        m_data = std::make_unique<TPresentationData>(m_tables.Folder, m_tables.CharacterSet,
                                                     m_tables.IndexResetAllowed);
    return *m_data;
}

// Reuses the open table when it already shows tableName, so several lookups in one refresh share
// one opening. UpdateView closes it at the end of every refresh.
TSelvanTable& TRefreshCycle::StarterTable(const QString& tableName)
{
    TSelvanTable& table = Data().StarterTable();
    if (!table.Active() || table.TableName != tableName) {
        table.Close();
        table.TableName = tableName;
        table.Open();
    }
    return table;
}

// The cache is keyed by the record number alone and is not cleared by a successful read. A second
// call with the same recno returns the same optional, including an empty one for a deleted record.
const std::optional<TSelvanRecord>& TRefreshCycle::StarterRecord(int recno)
{
    // The notification's record is read for the division and again for the last
    // result: once is enough within one refresh.
    if (!m_starterRecord || m_starterRecord->first != recno)
        m_starterRecord.emplace(recno, TSelvanRecord::Read(m_tables.Folder, m_eventTables.Starters,
                                                           m_tables.CharacterSet, recno));
    return m_starterRecord->second;
}

// The error text is cleared first, so after a successful opening OpenError is empty. An empty
// DBPath returns false with no message, which BoardProblem words separately.
bool TRefreshCycle::OpenEventTables()
{
    m_openError.clear();
    if (m_settings.DBPath.isEmpty())
        return false;
    const TDatabaseTables tables = DatabaseTables(m_settings.DBPath);
    // The data sets are rebuilt only when the folder or mode changes. m_tables is still the
    // previous value at this comparison, which is why the assignment follows it.
    if (!m_data || tables.Folder != m_tables.Folder || tables.Mode != m_tables.Mode) {
        m_data =
            std::make_unique<TPresentationData>(tables.Folder, tables.CharacterSet, tables.IndexResetAllowed);
    }
    m_tables = tables;
    // The table is closed before its connection properties change, so Open uses the new folder,
    // character set and name.
    m_eventTable.Close();
    m_eventTable.DatabaseName = tables.Folder;
    m_eventTable.CharacterSet = tables.CharacterSet;
    m_eventTable.IndexResetAllowed = tables.IndexResetAllowed;
    m_eventTable.TableName = tables.EventTable;
    try {
        m_eventTable.Open();
        m_eventTable.First();
        // Only the first row of the event table is read; VNR and Ort feed every later query and
        // the caption.
        m_VNR = m_eventTable.FieldText(u"VNR");
        m_Ort = m_eventTable.FieldText(u"Ort");
        m_eventTable.Close();
    } catch (const DataError& error) {
        m_eventTable.Close();
        m_openError = error.message();
        return false;
    }
    // The per-event table names are derived from the event number, so they change whenever VNR
    // does.
    m_eventTables = EventTables(m_VNR, tables.Suffix);
    return true;
}

// Must run before FindCurrentCompetition, whose timetable query compares against these two keys.
void TRefreshCycle::SetNowKeys()
{
    const QDateTime now = m_clock();
    // Called at every refresh, so a display running past midnight moves to the next day's
    // timetable.
    m_todayText = now.date().toString(u"dd.MM.yyyy"_s);
    // Only the time of day: the limit wraps after midnight.
    m_startTimeLimit =
        now.time().addSecs(StartSecondsBefore(m_settings.StartMinutesBefore)).toString(u"hh:mm"_s) + u":00"_s;
}

// The literal "{EMPTY}", in any case, selects divisions whose court text is empty.
QString TRefreshCycle::CourtCondition() const
{
    if (m_settings.Court.toUpper() == u"{EMPTY}"_s)
        return u" and PLATZTXT IN ('')"_s;
    // The names the options dialog ticks: a name in double quotes keeps its blanks.
    QStringList courts;
    for (const QString& name : SplitCourts(m_settings.Court))
        courts << QuotedSql(name);
    // A Court of blanks or commas names no court: no condition rather than an empty IN list.
    if (courts.isEmpty())
        return {};
    return u" and PLATZTXT IN ("_s + courts.join(u',') + u')';
}

// Walks today's divisions that have started by the time limit, newest start first, and stops at
// the first one whose competition passes the check. If none passes, both outputs are cleared.
void TRefreshCycle::FindCompetitionByTimeTable(QString& PRNR, QString& ABTLG)
{
    QString sql = u"select PRNR,ABTLG,STARTDS,DATUM from "_s + m_tables.DivisionTable + u" where vnr="_s +
                  QuotedSql(m_VNR) + u" and DATUM="_s + QuotedSql(m_todayText) + u" and STARTDS<="_s +
                  QuotedSql(m_startTimeLimit);
    sql += CourtCondition() + u" order by STARTDS DESC"_s;

    TSelvanQuery& divisions = Data().ListQuery();
    TSelvanQuery& competition = Data().DetailQuery();
    // Two different query objects are used: the competition lookup runs on DetailQuery so that it
    // does not disturb the iteration over the divisions on ListQuery.
    const TQueryRun run(divisions, sql);
    for (; !divisions.Eof(); divisions.Next()) {
        PRNR = divisions.FieldText(u"PRNR");
        ABTLG = divisions.FieldText(u"ABTLG");
        const TQueryRun lookup(competition, u"select RESERVE0, REFNUM from "_s + m_tables.CompetitionTable +
                                                u" where PRNR="_s + QuotedSql(PRNR) + u" AND vnr="_s +
                                                QuotedSql(m_VNR));
        // A competition counts when RESERVE0 has fewer than two characters and REFNUM is empty.
        // Otherwise the loop goes on to the next older division.
        if (competition.FieldText(u"RESERVE0").size() < 2 && competition.FieldText(u"REFNUM").isEmpty())
            return;
    }
    PRNR.clear();
    ABTLG.clear();
}

// Returns the record number of the last result (0 for none) and sets PRNR and ABTLG to the current
// division, both empty when there is none.
int TRefreshCycle::FindCurrentCompetition(QString& PRNR, QString& ABTLG)
{
    // UpdateViewOf fixes the division, so the timetable and the notification are not consulted.
    if (m_division) {
        PRNR = m_division->first;
        ABTLG = m_division->second;
        return FindLastResultRecord(PRNR, ABTLG);
    }
    PRNR.clear();
    ABTLG.clear();
    // The starter record cache is cleared so that a record read during a previous refresh is read
    // again.
    m_starterRecord.reset();
    if (m_settings.ResultByTimeTable)
        FindCompetitionByTimeTable(PRNR, ABTLG);

    // The notification.
    int N = 0;
    QString notifiedPRNR;
    QString notifiedABTLG;
    {
        // The notify table name is passed through QuotedSql here, unlike the competition and
        // division table names elsewhere.
        const QString notify = QuotedSql(m_tables.NotifyTable);
        TSelvanQuery& query = Data().ListQuery();
        // A client name of blanks is no client name either (and names no client for
        // the filter).
        const bool anyClient = m_settings.CLName.trimmed().isEmpty();
        // With a client name of its own, only that client's notification is read, and the fallback
        // below is not tried.
        QString sql = u"SELECT PRUEFUNG,SATZ FROM "_s + notify + u" WHERE "_s +
                      (anyClient ? u"CLNAME=''"_s : m_settings.ClientFilter());
        if (anyClient)
            sql += u" AND PRUEFUNG<"_s + QuotedSql(u"999"_s);
        TQueryRun run(query, sql);
        // An empty result for the own-client filter, with no client name set, retries without the
        // CLNAME condition; the first row of any client is then taken.
        if (query.Eof() && anyClient) {
            // Without a client name of our own, any client's notification will do.
            query.Close();
            query.SQL =
                u"SELECT PRUEFUNG,SATZ FROM "_s + notify + u" WHERE PRUEFUNG<"_s + QuotedSql(u"999"_s);
            query.Open();
            query.First();
        }
        if (!query.Eof()) {
            N = query.FieldInt(u"SATZ");
            const QString pruefung = query.FieldText(u"PRUEFUNG");
            // PRUEFUNG packs the division: for example "031" gives competition "03" and division
            // "1".
            notifiedPRNR = pruefung.left(2);
            notifiedABTLG = pruefung.mid(2, 1);
        }
    }

    const bool candidate = !PRNR.isEmpty() || !ABTLG.isEmpty();
    // Example: the timetable chose "03"/"1" and the notification names "04"/"1". The timetable
    // wins, and the notified record is dropped in favour of the last result of "03"/"1".
    if (candidate && (PRNR != notifiedPRNR || ABTLG != notifiedABTLG)) {
        N = 0; // the timetable candidate stays current
    } else {
        // Without a record number the notification names no entry: it counts only
        // when it names no division either.
        bool belongs = notifiedPRNR.isEmpty() && notifiedABTLG.isEmpty();
        // For example, SATZ 42 counts only if record 42 of the entries table carries PRNUM "03"
        // and ABTEILUNG "1". A mismatch or a missing record sets N to 0.
        if (N != 0) {
            // SATZ is the physical record number; a deleted or missing record belongs
            // to no division.
            const std::optional<TSelvanRecord>& record = StarterRecord(N);
            belongs = record && record->FieldText(u"PRNUM") == notifiedPRNR &&
                      record->FieldText(u"ABTEILUNG") == notifiedABTLG;
        }
        if (!belongs) {
            N = 0; // the record belongs to another division: the notification is ignored
        } else {
            PRNR = notifiedPRNR;
            ABTLG = notifiedABTLG;
        }
    }
    // Any path that left N at 0 falls back to the division's last result record.
    if (N == 0)
        N = FindLastResultRecord(PRNR, ABTLG);
    return N;
}

int TRefreshCycle::FindLastResultRecord(const QString& PRNR, const QString& ABTLG)
{
    QString IDCODE;
    {
        TSelvanQuery& query = Data().ListQuery();
        // The sort puts the highest start number first, so the first row is the entry of the
        // highest start number that passes ResultFilter.
        const TQueryRun run(
            query, u"SELECT IDCODE,STARTNUM,STARTNAM FROM "_s + QuotedSql(m_eventTables.Starters) +
                       u" WHERE PRNUM="_s + QuotedSql(PRNR) + u" AND ABTEILUNG="_s + QuotedSql(ABTLG) +
                       u" AND "_s + ResultFilter() + u" ORDER BY STARTNUM DESC,STARTNAM DESC"_s);
        IDCODE = query.FieldText(u"IDCODE");
    }
    if (IDCODE.isEmpty())
        return 0;
    // The query gives no record number, so the entry is found again by IDCODE in the table to get
    // its physical RecNo.
    TSelvanTable& table = StarterTable(m_eventTables.Starters);
    return table.Locate(u"IDCODE", IDCODE) ? table.RecNo() : 0;
}

// These counts read m_context, so RunRefresh assigns m_context before calling them.
int TRefreshCycle::CountEntries()
{
    return sv::CountEntries(m_context, Data());
}

int TRefreshCycle::CountStartedEntries()
{
    return sv::CountStartedEntries(m_context, Data());
}

int TRefreshCycle::CountNumberedEntries()
{
    return CountOf(Data().ListQuery(), u"SELECT COUNT (PRNUM) FROM "_s + QuotedSql(m_context.EntriesTable) +
                                           u" WHERE "_s + m_context.CompetitionFilter +
                                           u" AND STARTNUM<>''"_s);
}

// The result is a flag, 1 or 0, not a count of rounds: dressage-type "DSG" divisions, divisions
// with no jump-off rounds and those without STECHYN "J" give 0 without a query.
int TRefreshCycle::HasJumpOffData()
{
    const TCompetitionContext& c = m_context;
    if (c.PRART == u"DSG" || c.ANZSTECH == 0 || c.STECHYN != u"J")
        return 0;
    const QString started = u"SELECT COUNT (PRNUM) FROM "_s + QuotedSql(c.EntriesTable) + u" WHERE "_s +
                            c.CompetitionFilter + u" AND (STARTNUM<>'' OR "_s + StartFieldFilter() + u')';
    // "DS" divisions mark the jump-off by DRE_C; every other kind by any time, fault or jump-off
    // field of the third round.
    const QString jumpOff = c.PRART == u"DS"
                                ? u" AND DRE_C >''"_s
                                : u" AND (ZEIT3>'' OR ZEITFEHL3>'' OR STECHEN>'' OR FEHLER3>'')"_s;
    return CountOf(Data().ListQuery(), started + jumpOff) > 0 ? 1 : 0;
}

bool TRefreshCycle::HasStartInterval() const
{
    return !m_context.STARTDS.isEmpty() && !m_context.SABSTANDZ.isEmpty();
}

// For example, VNR "V1" and Ort "Town" give the design caption followed by " [V1-Town]".
QString TRefreshCycle::EmptyCaption() const
{
    return DesignCaption.toString() + u" ["_s + m_VNR + u'-' + m_Ort + u']';
}

// Timer handling: an empty DBPath leaves the force timer unchanged, a failed opening with a DBPath
// enables it, and a successful opening enables it before RunRefresh may turn it off or restart it.
TRefreshResult TRefreshCycle::UpdateView(const TRefreshInputs& inputs)
{
    TRefreshResult result;
    try {
        if (!OpenEventTables()) {
            result.Decision = TRefreshDecision::NoTables;
            result.StatusText = m_openError;
            if (!m_settings.DBPath.isEmpty())
                result.Timers.ForceTimer = TTimerChanges::TForce::Enable;
        } else {
            result.Timers.ForceTimer = TTimerChanges::TForce::Enable;
            RunRefresh(inputs, result);
        }
    } catch (const std::exception& error) {
        // A std::exception thrown anywhere in the opening or the build ends here as Failed, with
        // its message in both the status and the error text.
        ReportError(MessageOf(error), result);
        // The next refresh tries again, light or not, instead of taking the
        // half-built division as unchanged.
        m_remembered = {};
    }
    // No data set stays open between refreshes.
    if (m_data)
        m_data->StarterTable().Close();
    // The outage log sees every refresh: a problem text for NoTables and Failed, and Fine
    // otherwise, so a lasting problem is logged once at its start and once at its end.
    if (result.Decision == TRefreshDecision::NoTables || result.Decision == TRefreshDecision::Failed)
        m_outage.Problem(result.StatusText);
    else
        m_outage.Fine();
    // Failed still counts as opened, since it follows a successful opening.
    result.TablesOpened = result.Decision != TRefreshDecision::NoTables;
    result.ExportMode = m_tables.Mode == TDatabaseMode::Export;
    // The caption and context are those last stored. After Skipped or Failed they are from the
    // previous full rebuild or empty display.
    result.Caption = m_caption;
    result.Context = m_context;
    result.JumpOffPanel = m_jumpOffPanel;
    FillTimeTableAndLogos(result);
    // The participant count is set back once, by the refresh that hid the panel.
    m_jumpOffPanel.ResetParticipants = false;
    result.BoardProblem = BoardProblem(result);
    return result;
}

// The division stays set only for this one call. Its remembered key and caption then belong to
// this division, which is why such pages need a cycle of their own.
TRefreshResult TRefreshCycle::UpdateViewOf(const QString& PRNR, const QString& ABTLG,
                                           const TRefreshInputs& inputs)
{
    m_division.emplace(PRNR, ABTLG);
    TRefreshResult result = UpdateView(inputs);
    m_division.reset();
    return result;
}

// The views are not touched; only the texts and the decision change.
void TRefreshCycle::ReportError(const QString& message, TRefreshResult& result)
{
    result.Decision = TRefreshDecision::Failed;
    result.ErrorText = message;
    result.StatusText = message;
}

void TRefreshCycle::RunRefresh(const TRefreshInputs& inputs, TRefreshResult& result)
{
    // The time keys come first: the timetable search inside FindCurrentCompetition needs them.
    SetNowKeys();

    TCompetitionContext context;
    context.VNR = m_VNR;
    context.Ort = m_Ort;
    context.EntriesTable = m_eventTables.Starters;
    context.TeamResultTable = m_eventTables.TeamResults;
    context.TeamTable = m_eventTables.Teams;
    context.SingleMarkTable = m_eventTables.SingleMarks;
    context.LastResultRecord = FindCurrentCompetition(context.PRNR, context.ABTLG);
    // Runs before the empty-division check and before the driving branch, which takes its RUENUM
    // from what this step read.
    ReadLastResult(context);

    // No current competition: the context still carries the event names and the caption shows only
    // the event, without a competition part.
    if (context.PRNR.isEmpty() && context.ABTLG.isEmpty()) {
        m_context = context;
        m_caption = EmptyCaption();
        // Forget the division, so that its return rebuilds the emptied lists.
        m_remembered = {};
        result.Decision = TRefreshDecision::EmptyDisplay;
        result.Ranking = EmptiedList();
        result.LastResult = EmptiedList();
        result.NextStarters = EmptiedList();
        result.StartList = EmptiedList();
        result.BoardBuilt = true;
        return;
    }

    // Two spellings of the same filter, because the entries table names the competition PRNUM and
    // the other tables name it PRNR.
    context.CompetitionFilter =
        u"PRNUM="_s + QuotedSql(context.PRNR) + u" AND ABTEILUNG="_s + QuotedSql(context.ABTLG);
    context.CompetitionFilterPRNR =
        u"PRNR="_s + QuotedSql(context.PRNR) + u" AND ABTEILUNG="_s + QuotedSql(context.ABTLG);

    // A new last result record or a changed participant count on the spin edit is enough to
    // rebuild, even within the same division.
    const TRemembered current{context.VNR, context.PRNR, context.ABTLG, context.LastResultRecord,
                              inputs.JumpOffParticipants};
    if (current == m_remembered && !inputs.Force) {
        m_competitionChanged = false;
        result.Decision = TRefreshDecision::Skipped;
        return;
    }
    // The force timer is turned off before the reads. If one of them throws, the result reports
    // Off, and Restart is set only after the lists are built.
    result.Timers.ForceTimer = TTimerChanges::TForce::Off;
    // m_competitionChanged starts true and is cleared only after a successful build, so a division
    // change whose build failed is still reported by the next rebuild.
    if (current.VNR != m_remembered.VNR || current.PRNR != m_remembered.PRNR ||
        current.ABTLG != m_remembered.ABTLG)
        m_competitionChanged = true;
    m_remembered = current;

    ReadLogos(context, result);
    // The caption is held back and stored only at the end, so a failed build keeps the previous
    // caption.
    const QString caption = ReadCompetitionRow(context);
    ReadDivisionRow(context, inputs);
    context.DisciplineKind = DisciplineKindOf(context.PRART, context.DIS);
    // Driving divisions take their entries from the driving table, and the last-result values are
    // replaced by the turnout found there.
    if (context.DisciplineKind == dkDriving) {
        context.EntriesTable = m_eventTables.Driving;
        FindDrivingTurnout(context);
    }
    // ReadTestData needs DisciplineKind, so it runs after it is set.
    ReadTestData(context);

    // m_context is assigned before the counts, because they and UpdateJumpOffPanel read the
    // entries table and filters from m_context.
    m_context = context;
    m_context.HasStartInterval = HasStartInterval();
    m_context.HasStartNumbers = CountNumberedEntries() > 0;
    m_context.JumpOffCount = HasJumpOffData();
    UpdateJumpOffPanel(m_context);

    result.CompetitionChanged = m_competitionChanged;
    BuildLists(inputs, result);
    result.Timers.ForceTimer = TTimerChanges::TForce::Restart;
    result.Decision = TRefreshDecision::FullRebuild;
    m_caption = caption;
    m_competitionChanged = false;
}

// Sets the highlight values only for a placed or eliminated entry, so an entry that is only
// notified shows in the last-result row but highlights nothing.
void TRefreshCycle::ReadLastResult(TCompetitionContext& context)
{
    const int N = context.LastResultRecord;
    if (N == 0)
        return;
    const std::optional<TSelvanRecord>& table = StarterRecord(N);
    if (!table)
        return;
    // The last-result row shows the notified record even before it has a place (its
    // marks, its result text); only a placed or eliminated one is highlighted as such.
    context.LastEntryRecord = table->RecNo();
    const QString SBEREIT = table->FieldText(u"SBEREIT");
    // Placed means start state active with a place; out means start state out with a reason.
    // Either state alone is not enough.
    const bool placed = SBEREIT == QString(QChar(StartStateActive)) && !table->FieldText(u"PLATZ").isEmpty();
    const bool out = SBEREIT == QString(QChar(StartStateOut)) && !table->FieldText(u"AUSGRUND").isEmpty();
    if (placed || out) {
        context.LastHeadNumber = table->FieldText(u"KOPFNR");
        context.LastHorseName = table->FieldText(u"PFNAM");
        context.LastRiderName = TightenComma(table->FieldText(u"NAME"));
        context.LastSTARTNUM = table->FieldText(u"STARTNUM");
        context.LastSTARTNAM = table->FieldText(u"STARTNAM");
        context.LastKOPFNR = context.LastHeadNumber;
        context.LastRPNR = table->FieldText(u"RPNR");
        context.LastRUENUM = table->FieldText(u"RUENUM");
    }
}

// Every matching row adds one picture name; the window gets these names resolved by
// FillTimeTableAndLogos.
void TRefreshCycle::ReadLogos(const TCompetitionContext& context, TRefreshResult& result)
{
    if (m_tables.LogoTable.isEmpty())
        return;
    TSelvanQuery& query = Data().ListQuery();
    const TQueryRun run(query, u"select BMPVIEWER from "_s + QuotedSql(m_tables.LogoTable) +
                                   u" WHERE VNR="_s + QuotedSql(m_VNR) + u" AND PRNR="_s +
                                   QuotedSql(context.PRNR) + u" AND ABTLG="_s + QuotedSql(context.ABTLG));
    for (; !query.Eof(); query.Next())
        result.Logos.append(query.FieldText(u"BMPVIEWER"));
}

// Only the first row is read; no matching row leaves the fields as the query reports them for an
// empty result.
QString TRefreshCycle::ReadCompetitionRow(TCompetitionContext& context)
{
    TSelvanQuery& query = Data().ListQuery();
    const TQueryRun run(query, u"select DIS,PRFBEZ,SFTP,MAEI from "_s + m_tables.CompetitionTable +
                                   u" where PRNR="_s + QuotedSql(context.PRNR) + u" AND vnr="_s +
                                   QuotedSql(context.VNR));
    context.DIS = query.FieldText(u"DIS").toUpper();
    context.PRFBEZ = query.FieldText(u"PRFBEZ");
    context.SFTP = UpperTrimmedLeft(query.FieldText(u"SFTP"));
    context.MAEI = query.FieldText(u"MAEI");
    context.NamePair = NamePairOf(context.SFTP);
    context.TeamCompetition = context.MAEI == u"M";

    // Example: PRNR "03", ABTLG " 1" and PRFBEZ "Title" append " - [<translated Prüfung Nr.>:
    // 03/1-Title]". A blank ABTLG drops the "/1" part.
    QString caption = EmptyCaption() + u" - ["_s + Translate(u"{Prüfung Nr.}"_s) + u": "_s + context.PRNR;
    const QString division = TrimmedLeft(context.ABTLG);
    if (!division.isEmpty())
        caption += u'/' + division;
    return caption + u'-' + context.PRFBEZ + u']';
}

void TRefreshCycle::ReadDivisionRow(TCompetitionContext& context, const TRefreshInputs& inputs)
{
    // The break columns are read only when some page may show breaks; otherwise PAUSEN and
    // PAUSZEIT keep their values from the fresh context.
    const bool breaksRead = m_settings.ShowBreaksAtNextStarter || m_settings.ShowBreaksAtStarter;
    QString sql = u"select PRART,SPEZIAL,ANZRI,MAXPKT1,AUFGABE,STECHYN,ANZSTECH,STARTDS,SABSTANDZ,FEIKUER"
                  ",PRTEXT1,PRTEXT2,PRTEXT3,PRTEXT4,RICHTER1,RICHTER2,RICHTER3,RICHTER4,RICHTER5"
                  ",SPK1,SPK2,SPK3,SPK4,SPK5"_s;
    if (breaksRead)
        sql += u",PAUSEN,PAUSZEIT"_s;
    sql += u" from "_s + m_tables.DivisionTable + u" where PRNR="_s + QuotedSql(context.PRNR) +
           u" AND vnr="_s + QuotedSql(context.VNR) + u" AND ABTLG="_s + QuotedSql(context.ABTLG);

    TSelvanQuery& query = Data().ListQuery();
    const TQueryRun run(query, sql);
    TDivisionRow& row = context.DivisionRow;
    row.PRART = query.FieldText(u"PRART");
    row.ANZRI = query.FieldText(u"ANZRI");
    row.STECHYN = query.FieldText(u"STECHYN");
    // Five judges and five SPK fields are read by number, and four PRTEXT fields, into the
    // division row.
    for (int i = 0; i < 5; ++i) {
        row.RICHTER[i] = query.FieldText(QString(u"RICHTER"_s + QString::number(i + 1)));
        row.SPK[i] = query.FieldText(QString(u"SPK"_s + QString::number(i + 1)));
    }
    for (int i = 0; i < 4; ++i)
        row.PRTEXT[i] = query.FieldText(QString(u"PRTEXT"_s + QString::number(i + 1)));

    context.PRART = row.PRART.toUpper();
    context.STARTDS = query.FieldText(u"STARTDS");
    context.SABSTANDZ = query.FieldText(u"SABSTANDZ");
    context.SPEZIAL = query.FieldText(u"SPEZIAL").toUpper();
    // ANZRI is kept both as read text in the division row and as an integer in the context.
    context.ANZRI = ReadInteger(row.ANZRI);
    context.MAXPKT1 = ReadNumber(query.FieldText(u"MAXPKT1"));
    context.AUFGABE = query.FieldText(u"AUFGABE");
    context.STECHYN = UpperTrimmedLeft(row.STECHYN);
    context.ANZSTECH = ReadInteger(query.FieldText(u"ANZSTECH"));
    context.FEIKUER = query.FieldText(u"FEIKUER");
    if (breaksRead) {
        context.PAUSEN = query.FieldText(u"PAUSEN");
        context.PAUSZEIT = query.FieldText(u"PAUSZEIT");
    }
    // The pages exist exactly while ShowResult and ShowStarterListe are on.
    if ((inputs.ResultPageOpen && m_settings.ShowBreaksAtNextStarter) ||
        (inputs.StartListPageOpen && m_settings.ShowBreaksAtStarter))
        context.BreakList = BreakListOf(context.PAUSEN, context.PAUSZEIT);
}

// Clears all last-result highlight values first, so a driving division without a matching turnout
// highlights nothing rather than the entry read from the starters table.
void TRefreshCycle::FindDrivingTurnout(TCompetitionContext& context)
{
    const QString RUENUM = context.LastRUENUM;
    context.LastSTARTNUM.clear();
    context.LastSTARTNAM.clear();
    context.LastKOPFNR.clear();
    context.LastRPNR.clear();
    context.LastHeadNumber.clear();
    context.LastHorseName.clear();
    context.LastEntryRecord = 0;
    // Without a matching turnout there is no last result to show or highlight.
    if (RUENUM.isEmpty())
        return;
    TSelvanTable& table = StarterTable(m_eventTables.Driving);
    // The turnout number in RUENUM is looked up in the GESPANN field; LastHeadNumber then shows
    // the turnout instead of a head number.
    if (table.Locate(u"GESPANN", RUENUM)) {
        context.LastSTARTNUM = table.FieldText(u"STARTNUM");
        context.LastSTARTNAM = table.FieldText(u"STARTNAM");
        context.LastKOPFNR = table.FieldText(u"KOPFNR");
        context.LastRPNR = table.FieldText(u"RPNR");
        context.LastHeadNumber = table.FieldText(u"GESPANN");
        context.LastEntryRecord = table.RecNo();
    }
}

void TRefreshCycle::ReadTestData(TCompetitionContext& context)
{
    // The test row can override the division: a single-judge test sets the number of single marks
    // to ANZLEK, and a positive ENDEA sets the maximum points to 20.
    if (!context.AUFGABE.isEmpty() && !m_tables.TestTable.isEmpty()) {
        TSelvanQuery& query = Data().ListQuery();
        const TQueryRun run(query, u"select ANZLEK, ANZRI, ENDEA from "_s + m_tables.TestTable +
                                       u" where AUFGABE="_s + QuotedSql(context.AUFGABE));
        if (!query.Eof()) {
            if (query.FieldInt(u"ANZRI") == 1)
                context.SingleMarkCount = query.FieldInt(u"ANZLEK");
            if (query.FieldInt(u"ENDEA") > 0)
                context.MAXPKT1 = 20;
        }
    } else if ((context.DisciplineKind == dkRidingHorse || context.DisciplineKind == dkDressageHorse) &&
               context.ANZRI < 3) {
        context.SingleMarkCount = 5;
    }
}

void TRefreshCycle::UpdateJumpOffPanel(const TCompetitionContext& context)
{
    // A division without jump-off data hides the panel and asks for the participant count to be
    // set back.
    if (context.JumpOffCount == 0) {
        m_jumpOffPanel.Visible = false;
        m_jumpOffPanel.ResetParticipants = true;
    } else if (!context.FEIKUER.startsWith(u'X')) {
        m_jumpOffPanel.Visible = true;
        m_jumpOffPanel.Text = QString::number(context.JumpOffCount) + u". "_s + Translate(u"{Stechen}"_s);
        // The spin edit's range is the number of entries that have started.
        m_jumpOffPanel.Max = CountStartedEntries();
    }
}

// The ranking, coming starters and board are built on every full rebuild; the start list, next
// starters and statistics only when their pages exist.
void TRefreshCycle::BuildLists(const TRefreshInputs& inputs, TRefreshResult& result)
{
    const TCompetitionContext& c = m_context;
    // A hidden panel has set the participant count to 0 before the builders run.
    const int participants = m_jumpOffPanel.ResetParticipants ? 0 : inputs.JumpOffParticipants;
    // The board and the next-starter list do not wait for the operator's number.
    const int nextParticipants = ListParticipants(participants);

    TRankingList ranking;
    // The last KOPFNR and RPNR identify the row to highlight; they are empty unless the last entry
    // is placed or eliminated.
    BuildRankingList(c.LastKOPFNR, c.LastRPNR, c, Data(),
                     {m_settings.RankingDoubleSpaced, inputs.ViewWidth, inputs.PercentTextWidth}, ranking);
    result.Ranking = {true, ranking.Ranking};
    result.LastResult = {true, ranking.LastResult};
    result.Team = {c.TeamCompetition, ranking.Team};
    result.HighlightedRanking = ranking.HighlightedRow;
    result.StartsCount = ranking.StartsCount;

    if (inputs.StartListPageOpen) {
        TStartList startList;
        BuildStartList(c.LastKOPFNR, c.LastRPNR, c.BreakList, c, Data(),
                       {m_settings.ShowTextsAtStarter, m_settings.ShowBreaksAtStarter,
                        m_switches.ShowAllEntries, m_switches.Debug, participants,
                        inputs.StartListVisibleRows},
                       startList);
        result.StartList = {true, startList.Grid};
        result.HighlightedStartList = startList.HighlightedRow;
        result.StartListTopRow = startList.TopRow;
    }
    // The starters to come are read once, for the board and the next-starter list.
    const TComingStarters coming = ReadComingStarters(c.BreakList, c, Data(), ranking, nextParticipants);
    if (inputs.ResultPageOpen) {
        result.NextStarters.Built = true;
        BuildNextStarterList(
            c, ranking, coming,
            {m_settings.ShowTextsAtNextStarter, m_settings.ShowBreaksAtNextStarter, nextParticipants},
            result.NextStarters.Grid);
    }
    FillBoard(ranking, coming, nextParticipants, result);
    // The overview shows only beside the result page (ShowResult).
    if (inputs.OverviewShown && inputs.ResultPageOpen)
        result.Statistics = ShowStatistics(c, Data(), ranking.StartsCount);
}

// Example: operator value 0 in a jump-off division (JumpOffCount 1) asks the data; an operator
// value of 3 is returned as it is; outside a jump-off the operator's 0 stays 0.
int TRefreshCycle::ListParticipants(int operatorCount)
{
    // The next starters of a jump-off do not wait for a number to be typed: the data
    // tell who is tied for it. A number the operator sets still wins.
    if (operatorCount > 0 || m_context.JumpOffCount == 0)
        return operatorCount;
    return JumpOffParticipantsFromData(m_context, Data());
}

void TRefreshCycle::FillBoard(const TRankingList& ranking, const TComingStarters& coming, int participants,
                              TRefreshResult& result)
{
    // The board is built from the same ranking and coming starters as the lists, and the
    // participant count used is kept in the result.
    const TStandings standings = BuildStandings(m_context, ranking, coming, BoardStandingsOptions());
    result.Board = BuildBoardModel(m_context, standings, ranking.Team);
    result.BoardBuilt = true;
    result.JumpOffParticipants = participants;
}

// Empty for every decision except NoTables and Failed. For NoTables the text distinguishes no
// folder set, a folder that does not exist and tables that failed to open.
QString TRefreshCycle::BoardProblem(const TRefreshResult& result) const
{
    QString problem;
    if (result.Decision == TRefreshDecision::NoTables) {
        if (m_settings.DBPath.isEmpty())
            problem = Translate(u"{Kein Datenordner eingestellt}"_s);
        else if (!QDir(m_settings.DBPath).exists())
            problem = Translate(u"{Datenordner nicht gefunden: %1}"_s).arg(m_settings.DBPath);
        else
            problem = Translate(u"{Turniertabellen fehlen: %1}"_s).arg(m_openError);
    } else if (result.Decision == TRefreshDecision::Failed) {
        problem = Translate(u"{Turniertabellen nicht lesbar: %1}"_s).arg(result.ErrorText);
    } else {
        return {};
    }
    // The arena screen names the tournament folder, never where it lies on the show
    // office's computer.
    if (!m_settings.DBPath.isEmpty()) {
        const QString folderName = QDir(m_settings.DBPath).dirName();
        // Both the path as set and its cleaned form are replaced, so either spelling in an error
        // text becomes the last folder name, e.g. "D:/Shows/Spring" becomes "Spring".
        problem.replace(m_settings.DBPath, folderName)
            .replace(QDir::cleanPath(m_settings.DBPath), folderName);
    }
    // The next try comes at the retry pace while the tables cannot be opened and at the normal
    // update pace after a failed read. For example, 14:00:00 plus 60000 ms gives "14:01:00".
    const int interval =
        result.Decision == TRefreshDecision::NoTables ? RetryInterval : m_settings.UpdateInterval;
    QDateTime next;
    // The clock may throw; the problem is then shown without the time of the next try.
    try {
        next = m_clock().addMSecs(interval);
    } catch (const std::exception&) {
        return problem;
    }
    return problem + u" \u2014 "_s +
           Translate(u"{Nächster Versuch um %1}"_s).arg(next.time().toString(u"HH:mm:ss"_s));
}

// Logos are only filled by a full rebuild, so other decisions resolve no picture files.
void TRefreshCycle::FillTimeTableAndLogos(TRefreshResult& result)
{
    for (const QString& logo : result.Logos)
        result.LogoFiles.append(ResolvePicturePath(logo, m_tables.Folder));

    // NoTables and Failed leave TimeTable empty, so the window keeps its timetable page as it was.
    const bool tablesRead = result.Decision == TRefreshDecision::Skipped ||
                            result.Decision == TRefreshDecision::FullRebuild ||
                            result.Decision == TRefreshDecision::EmptyDisplay;
    if (!tablesRead || !m_settings.ShowTimeTable)
        return;
    TTimeTableData& table = result.TimeTable.emplace();
    // The info line shows the keys the timetable was read with: the date, the start-time limit and
    // the court setting.
    table.InfoText = m_todayText + u' ' + m_startTimeLimit + u' ' + m_settings.Court;
    // A failing timetable read does not fail the refresh. Its message goes to the table's
    // ErrorText, and what was read before the error stays in the table.
    try {
        FillTimeTable(table);
    } catch (const std::exception& error) {
        table.ErrorText = MessageOf(error);
    }
}

} // namespace sv
