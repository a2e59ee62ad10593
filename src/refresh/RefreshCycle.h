#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "data/SelvanDB.h"
#include "data/TableNames.h"
#include "presentation/BoardModel.h"
#include "presentation/CompetitionContext.h"
#include "presentation/Statistics.h"
#include "refresh/OutageLog.h"
#include "refresh/TimeTable.h"
#include "support/Grid.h"

namespace sv {

class LogFile;
class TSvSettings;

class TPresentationData;
struct TRankingList;
struct TComingStarters;

// The window caption before a show is known: the form's design caption, never translated.
inline constexpr QStringView DesignCaption = u"RivavaZerire";

// tiUpdateView's pace while the tables cannot be opened.
inline constexpr int RetryInterval = 60000;

// "Now" of the refresh cycle. The "/DATETIME:" argument is just another clock; a
// clock may throw (an unreadable "/DATETIME:" value fails every refresh).
using TClock = std::function<QDateTime()>;

// What the windows tell one refresh about themselves.
struct TRefreshInputs
{
    bool Force = false;
    bool ResultPageOpen = false;    // the result page exists: next starters are built
    bool StartListPageOpen = false; // the start-list page exists: the start list is built
    bool OverviewShown = true;      // with ShowResult: the statistics are computed
    int ViewWidth = 0;              // pixels of the area that holds the views
    int PercentTextWidth = 0;       // pixels of "(100,00 %)" in the design font
    int JumpOffParticipants = 0;    // value of the spin edit AnzTeilnStechen
    int StartListVisibleRows = 0;   // rows the start-list grid shows at once
};

// After Skipped, FullRebuild and EmptyDisplay the window refreshes its timetable
// page; after NoTables and Failed it leaves the views as they are.
enum class TRefreshDecision
{
    NoTables,     // DBPath empty or the event table not readable
    Skipped,      // nothing changed and not forced
    FullRebuild,  // lists rebuilt
    EmptyDisplay, // no current competition: the lists are emptied
    Failed,       // a database error ended the refresh after the tables were opened
};

// How tiForceUpdateView stands after the refresh (tiUpdateView and its pace follow
// from the decision alone).
struct TTimerChanges
{
    enum class TForce
    {
        Unchanged, // DBPath empty: nothing touched it
        Enable,    // switched on without restarting a running countdown
        Restart,   // a full rebuild switched it off and on again
        Off,       // a full rebuild failed before switching it on again
    };
    TForce ForceTimer = TForce::Unchanged;
};

// The jump-off panel pnStechen as it stands after the refresh (the cycle keeps
// its state, since a "FEIKUER" beginning with "X" leaves it unchanged).
struct TJumpOffPanel
{
    bool Visible = false;
    QString Text;                   // lbNumStechen, e.g. "1. Stechen"
    int Max = 0;                    // range of AnzTeilnStechen: 0 .. Max
    bool ResetParticipants = false; // this refresh hid the panel: AnzTeilnStechen := 0
};

// A cell table the builders filled, with what travels with it.
struct TBuiltList
{
    bool Built = false; // false: not built this time (the window keeps what it has)
    TGrid Grid;
};

// Everything one refresh decided and built. Plain data: the windows apply it.
struct TRefreshResult
{
    TRefreshDecision Decision = TRefreshDecision::NoTables;
    QString Caption;    // window caption (the last one when nothing was rebuilt)
    QString StatusText; // status panel 0; empty clears it
    QString ErrorText;  // the error that ended the refresh (already in the log)
    TTimerChanges Timers;
    bool TablesOpened = false;       // enables AHTMLIndex
    bool ExportMode = false;         // logo table and test table are not used
    bool CompetitionChanged = false; // event, competition or division changed

    TCompetitionContext Context;

    // Cell tables. EmptyDisplay gives the emptied lists (two empty rows each).
    TBuiltList Ranking;
    TBuiltList LastResult;
    TBuiltList NextStarters;
    TBuiltList StartList;
    TBuiltList Team;
    int HighlightedRanking = -1;
    int HighlightedStartList = -1;
    int StartListTopRow = -1; // -1: no scroll hint
    int StartsCount = 0;

    std::optional<TStatistics> Statistics; // with the result page open and OverviewShown
    QStringList Logos;                     // set on every full rebuild
    TJumpOffPanel JumpOffPanel;

    qint64 DurationMs = 0; // how long the refresh took, measured by whoever ran it

    // The arena board with the derived values behind it (the live feed reads them
    // there): built on every full rebuild and emptied with the lists.
    bool BoardBuilt = false;
    TBoardModel Board;
    // The jump-off participants the next starters were chosen by: the operator's
    // number, or without one the entries the data show tied for the jump-off.
    int JumpOffParticipants = 0;
    // What keeps the board from showing the data, with when the next try comes;
    // empty when the tables were read.
    QString BoardProblem;
    // Timetable page and logo pictures (FillTimeTableAndLogos).
    QStringList LogoFiles; // Logos resolved to picture files
    // Today's timetable, with ShowTimeTable after every refresh that read the tables.
    std::optional<TTimeTableData> TimeTable;
};

// Command-line switches that change the start list.
struct TListSwitches
{
    bool Debug = false;          // "/DEBUG"
    bool ShowAllEntries = false; // "/SHOWALLENTRIES"
};

// The refresh cycle of the main window without any widget: decides which
// competition division is current and whose result came last, loads the
// competition context and, when something changed, lets the builders fill the
// cell tables. It only reads the tournament database.
class TRefreshCycle final
{
public:
    // log may be null (tests); the settings are read at every refresh.
    TRefreshCycle(const TSvSettings& settings, TClock clock, LogFile* log, TListSwitches switches = {});
    ~TRefreshCycle();
    TRefreshCycle(const TRefreshCycle&) = delete;
    TRefreshCycle& operator=(const TRefreshCycle&) = delete;

    // One refresh. Never throws: errors come back in the result (and go to the log).
    TRefreshResult UpdateView(const TRefreshInputs& inputs);
    // A refresh that takes the given division as current, with its latest result as
    // the last result; for the pages of divisions other than the current one (the
    // event index). Use a cycle of its own, since it remembers this division.
    TRefreshResult UpdateViewOf(const QString& PRNR, const QString& ABTLG, const TRefreshInputs& inputs);

    // The steps, public for the timetable view and for tests. They throw the data
    // layer's errors, except OpenEventTables, which reports a failed opening by
    // returning false (the message is OpenError).
    bool OpenEventTables();
    void SetNowKeys();
    void FindCompetitionByTimeTable(QString& PRNR, QString& ABTLG);
    // " and PLATZTXT IN (...)" for the courts of the settings, or nothing.
    QString CourtCondition() const;
    int FindCurrentCompetition(QString& PRNR, QString& ABTLG);
    int FindLastResultRecord(const QString& PRNR, const QString& ABTLG);

    // Counts over the current division's rows of the entries table (Context()).
    int CountEntries();
    int CountStartedEntries();
    int CountNumberedEntries();
    int HasJumpOffData();
    bool HasStartInterval() const;

    // Set by SetNowKeys; the timetable view reads them for its own query.
    QString TodayText() const { return m_todayText; }
    QString StartTimeLimit() const { return m_startTimeLimit; }
    QString Caption() const { return m_caption; }
    const TCompetitionContext& Context() const { return m_context; }
    // Set by OpenEventTables.
    const TDatabaseTables& Tables() const { return m_tables; }
    const TEventTables& PerEventTables() const { return m_eventTables; }
    QString OpenError() const { return m_openError; }

private:
    struct TRemembered
    {
        QString VNR;
        QString PRNR;
        QString ABTLG;
        int LastResultRecord = 0;
        int JumpOffParticipants = 0;
        bool operator==(const TRemembered&) const = default;
    };

    void RunRefresh(const TRefreshInputs& inputs, TRefreshResult& result);
    void ReadLastResult(TCompetitionContext& context);
    void ReadLogos(const TCompetitionContext& context, TRefreshResult& result);
    QString ReadCompetitionRow(TCompetitionContext& context);
    void ReadDivisionRow(TCompetitionContext& context, const TRefreshInputs& inputs);
    void ReadTestData(TCompetitionContext& context);
    void FindDrivingTurnout(TCompetitionContext& context);
    void UpdateJumpOffPanel(const TCompetitionContext& context);
    void BuildLists(const TRefreshInputs& inputs, TRefreshResult& result);
    // The board's share of a refresh: the participant count the lists use, the
    // board of a full rebuild and the problem band of a failed one.
    int ListParticipants(int operatorCount);
    void FillBoard(const TRankingList& ranking, const TComingStarters& coming, int participants,
                   TRefreshResult& result);
    QString BoardProblem(const TRefreshResult& result) const;
    void ReportError(const QString& message, TRefreshResult& result);
    void FillTimeTableAndLogos(TRefreshResult& result);
    // Throws the data layer's errors; what was read stays in table.
    void FillTimeTable(TTimeTableData& table);
    QString EmptyCaption() const;
    TPresentationData& Data();
    // The starter table open on tableName; opened only when it is not already.
    TSelvanTable& StarterTable(const QString& tableName);
    // Record recno of the entries table, read alone; empty when deleted or missing.
    const std::optional<TSelvanRecord>& StarterRecord(int recno);

    const TSvSettings& m_settings;
    TClock m_clock;
    TOutageLog m_outage;
    TListSwitches m_switches;

    // The entries table's record last read in this refresh, by its number.
    std::optional<std::pair<int, std::optional<TSelvanRecord>>> m_starterRecord;
    TDatabaseTables m_tables;
    TEventTables m_eventTables;
    TSelvanTable m_eventTable;
    // Data sets of the current folder and mode, made again when these change.
    std::unique_ptr<TPresentationData> m_data;
    QString m_VNR;
    QString m_Ort;
    QString m_openError;
    QString m_todayText;
    QString m_startTimeLimit;
    QString m_caption = DesignCaption.toString();
    TCompetitionContext m_context;
    TRemembered m_remembered;
    TJumpOffPanel m_jumpOffPanel;
    bool m_competitionChanged = true;
    // Set while UpdateViewOf runs: PRNR and ABTLG that replace the notification.
    std::optional<std::pair<QString, QString>> m_division;
};

} // namespace sv
