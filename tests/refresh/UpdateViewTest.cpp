/*
 * Tests what one UpdateView call of the refresh cycle yields against the fixture database. It
 * covers the choice between empty display, skip, full rebuild, failure and missing tables, and the
 * competition context and caption a rebuild fills. It also covers break lists, test data and
 * discipline kinds, export mode, driving turnouts, the jump-off panel, outage logging, the timer
 * change each outcome asks for, and that the database files stay unchanged. Most tests go through
 * RefreshTestBase's Refresh and its single cycle. Where a test replaces the show it resets
 * m_cycle, so values remembered from the old show are dropped. The logging tests build their own
 * cycle around a LogFile.
 */
#include <functional>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "RefreshTestBase.h"
#include "TestPaths.h"
#include "i18n/Translation.h"
#include "refresh/CommandLine.h"
#include "refresh/OutageLog.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using UpdateViewTest = RefreshTestBase;
using TForce = TTimerChanges::TForce;

TEST_F(UpdateViewTest, NoNotificationEmptiesTheDisplay)
{
    AddJumping();
    AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s);
    // No notification row exists, so the expected decision is EmptyDisplay. The three lists are
    // still built, each with two rows and an empty cell.
    const TRefreshResult result = Refresh();
    EXPECT_EQ(result.Decision, TRefreshDecision::EmptyDisplay);
    EXPECT_EQ(result.Caption, u"RivavaZerire [123-Aachen]"_s);
    for (const TBuiltList* list : {&result.Ranking, &result.NextStarters, &result.StartList}) {
        EXPECT_TRUE(list->Built);
        EXPECT_EQ(list->Grid.RowCount(), 2);
        EXPECT_EQ(list->Grid.GetCell(0, 1), QString());
    }
    // With nothing notified, LastResultRecord stays 0.
    EXPECT_EQ(result.Context.LastResultRecord, 0);
    EXPECT_TRUE(result.TablesOpened);
}

TEST_F(UpdateViewTest, FullRebuildFillsContextAndCaption)
{
    // A blank division: no "/" in the caption.
    AddJumping(u"01"_s, u" "_s);
    AddPlaced(u"01"_s, u" "_s, u"001"_s, u"2"_s, u"Abel, Bernd"_s);
    // The padding around the comma is dropped: "  Meier ,  Anna " is expected as "Meier,Anna".
    const int last = AddPlaced(u"01"_s, u" "_s, u"002"_s, u"1"_s, u"  Meier ,  Anna "_s);
    // SATZ is the record number AddPlaced returned, which makes this starter the last result.
    m_show->AddNotification(QString(), u"01 "_s, last);
    m_show->AddLogo(u"01"_s, u" "_s, u"C:\\Logos\\one.png"_s);
    m_show->AddLogo(u"01"_s, u" "_s, u"C:\\Logos\\two.png"_s);

    const TRefreshResult result = Refresh();
    ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
    EXPECT_EQ(result.Caption, u"RivavaZerire [123-Aachen] - [{Prüfung Nr.}: 01-Springprüfung Kl. L]"_s);
    const TCompetitionContext& c = result.Context;
    // PRART "sp" and DIS "spr" come back in upper case.
    EXPECT_EQ(c.PRART, u"SP"_s);
    EXPECT_EQ(c.DIS, u"SPR"_s);
    EXPECT_EQ(c.LastResultRecord, last);
    // KOPFNR is "K" plus the start number, so the second starter's is "K002".
    EXPECT_EQ(c.LastHeadNumber, u"K002"_s);
    EXPECT_EQ(c.LastRiderName, u"Meier,Anna"_s);
    EXPECT_EQ(c.CompetitionFilter, u"PRNUM='01' AND ABTEILUNG=''"_s);
    EXPECT_EQ(c.EntriesTable, u"123VAPR.DBF"_s);
    EXPECT_TRUE(c.HasStartNumbers);
    // Both logo rows of the division come back exactly as stored, in table order.
    EXPECT_EQ(result.Logos, QStringList({u"C:\\Logos\\one.png"_s, u"C:\\Logos\\two.png"_s}));
    EXPECT_EQ(result.StartsCount, 2);
    EXPECT_EQ(result.HighlightedRanking, 1);
    EXPECT_TRUE(result.Ranking.Built && result.StartList.Built && result.NextStarters.Built);
    EXPECT_FALSE(result.Team.Built);
    EXPECT_TRUE(result.CompetitionChanged);
    // A rebuild that changes the competition asks for Restart. The skipped refresh below asks for
    // Enable.
    EXPECT_EQ(result.Timers.ForceTimer, TForce::Restart);
}

// A notified starter without a place yet: the last-result row shows its values with a
// blank place, and nobody is highlighted as the last result.
TEST_F(UpdateViewTest, ALastResultWithoutPlaceStillShowsItsValues)
{
    AddJumping();
    AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s, u"Abel, Bernd"_s);
    // An empty PLATZ: the notified starter has no place yet.
    const int pending = AddPlaced(u"01"_s, u"A"_s, u"002"_s, QString(), u"Meier, Anna"_s);
    m_show->AddNotification(QString(), u"01A"_s, pending);

    const TRefreshResult result = Refresh();
    ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
    const TGrid& last = result.LastResult.Grid;
    ASSERT_GE(last.RowCount(), 2);
    EXPECT_EQ(last.GetCell(0, 1), QString()) << "no place yet";
    EXPECT_FALSE(last.GetCell(last.ColCount() - 1, 1).isEmpty()) << "its result text";
    EXPECT_EQ(result.Context.LastHeadNumber, QString());
    EXPECT_EQ(result.HighlightedRanking, -1);
}

// The five remembered values decide whether a light refresh rebuilds.
TEST_F(UpdateViewTest, ChangeTest)
{
    AddJumping();
    // A second division 01/B with only PRART set, so the notification can later move within the
    // same competition.
    m_show->AddDivision({{u"PRNR"_s, u"01"_s}, {u"ABTLG"_s, u"B"_s}, {u"PRART"_s, u"SP"_s}});
    const int first = AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s);
    const int second = AddPlaced(u"01"_s, u"A"_s, u"002"_s, u"2"_s);
    const int inB = AddPlaced(u"01"_s, u"B"_s, u"001"_s, u"1"_s);
    m_show->AddNotification(QString(), u"01A"_s, first);

    // The first refresh has no remembered values, so it rebuilds. The identical second one is
    // skipped.
    EXPECT_EQ(Refresh().Decision, TRefreshDecision::FullRebuild);
    const TRefreshResult skipped = Refresh();
    EXPECT_EQ(skipped.Decision, TRefreshDecision::Skipped);
    EXPECT_FALSE(skipped.Ranking.Built);
    EXPECT_FALSE(skipped.CompetitionChanged);
    EXPECT_EQ(skipped.Timers.ForceTimer, TForce::Enable);
    // A skipped refresh still carries the same caption a forced rebuild builds.
    EXPECT_EQ(skipped.Caption, Refresh(true).Caption);

    EXPECT_EQ(Refresh(true).Decision, TRefreshDecision::FullRebuild) << "forced";
    // JumpOffParticipants counts among the remembered values: going from 0 to 3 rebuilds, and 3
    // again skips.
    EXPECT_EQ(Refresh(false, 3).Decision, TRefreshDecision::FullRebuild) << "participants";
    EXPECT_EQ(Refresh(false, 3).Decision, TRefreshDecision::Skipped);

    // Clearing marks the old notification deleted; the new row names the second record.
    m_show->ClearNotifications();
    m_show->AddNotification(QString(), u"01A"_s, second);
    const TRefreshResult nextRecord = Refresh(false, 3);
    EXPECT_EQ(nextRecord.Decision, TRefreshDecision::FullRebuild) << "record";
    // Same division, another record: it rebuilds without counting as a competition change.
    EXPECT_FALSE(nextRecord.CompetitionChanged);

    m_show->ClearNotifications();
    m_show->AddNotification(QString(), u"01B"_s, inB);
    const TRefreshResult otherDivision = Refresh(false, 3);
    EXPECT_EQ(otherDivision.Decision, TRefreshDecision::FullRebuild) << "division";
    EXPECT_TRUE(otherDivision.CompetitionChanged);

    // Back from an empty display, the same division is shown again at once.
    m_show->ClearNotifications();
    EXPECT_EQ(Refresh(false, 3).Decision, TRefreshDecision::EmptyDisplay);
    m_show->AddNotification(QString(), u"01B"_s, inB);
    EXPECT_EQ(Refresh(false, 3).Decision, TRefreshDecision::FullRebuild);
}

TEST_F(UpdateViewTest, BreakList)
{
    // German texts come from the stage folder's catalogue, so break lines carry translated units.
    // The end of the test restores the catalogue-less language.
    SetLocaleFolder(stageDir() + u"/locale"_s);
    SwitchLanguage(u"de"_s);
    struct Case
    {
        const char* name;
        QString PAUSEN;
        QString PAUSZEIT;
        QStringList expected;
    };
    // PAUSEN lists start positions and PAUSZEIT durations, both separated by commas. A
    // five-character duration is shown with "Min.", an eight-character one with "Std.". Later
    // positions reuse the last duration, "x" is read as 0, and a duration of another length leaves
    // only "Pause".
    const std::vector<Case> cases{
        {"last duration serves the rest",
         u" 5, 10,12"_s,
         u"00:10,00:30:00"_s,
         {u"5=Pause 00:10 Min."_s, u"10=Pause 00:30:00 Std."_s, u"12=Pause 00:30:00 Std."_s}},
        {"no durations", u"3,x"_s, QString(), {u"3="_s, u"0="_s}},
        {"duration of other length", u"4"_s, u"10"_s, {u"4=Pause"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh show. m_cycle is reset further down so nothing remembered from
        // the previous show decides the refresh.
        m_show = std::make_unique<TShowFixture>();
        m_settings->DBPath = m_show->Folder();
        m_show->AddCompetition({{u"PRNR"_s, u"01"_s}});
        m_show->AddDivision({{u"PRNR"_s, u"01"_s},
                             {u"ABTLG"_s, u"A"_s},
                             {u"PRART"_s, u"SP"_s},
                             {u"PAUSEN"_s, c.PAUSEN},
                             {u"PAUSZEIT"_s, c.PAUSZEIT}});
        m_show->AddNotification(QString(), u"01A"_s, AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s));
        m_cycle.reset();
        EXPECT_EQ(Refresh().Context.BreakList, c.expected);
    }
    // Breaks switched off in both lists: no break list.
    m_settings->ShowBreaksAtNextStarter = false;
    m_settings->ShowBreaksAtStarter = false;
    // This refresh is forced because neither notification nor division changed, and a light
    // refresh would be skipped.
    EXPECT_TRUE(Refresh(true).Context.BreakList.isEmpty());
    // Restores the language state that SetUp chose, so later tests see message ids again.
    SetLocaleFolder(QString());
    SwitchLanguage(u"xx"_s);
}

// The test table: single marks with one judge, ENDEA forcing 20 points; without a
// test, horse tests with fewer than three judges get five single marks.
TEST_F(UpdateViewTest, TestDataAndDisciplineKind)
{
    struct Case
    {
        const char* name;
        QString PRART;
        QString DIS;
        QString ANZRI;
        QString AUFGABE;
        int kind;
        int singleMarks;
        double MAXPKT1;
    };
    // Test A5 has seven single marks, one judge and ENDEA 1, so one judge gives 7 single marks and
    // MAXPKT1 20 in place of 340. L3 with three judges gives none. Without a test id, RPF with two
    // judges gets five.
    const std::vector<Case> cases{
        {"test with one judge and ENDEA", u"DS"_s, QString(), u"1"_s, u"A5"_s, 5, 7, 20},
        {"test with three judges", u"DSG"_s, u"EPR"_s, u"3"_s, u"L3"_s, 6, 0, 340},
        {"riding-horse test without test id", u"DSG"_s, u"RPF"_s, u"2"_s, QString(), 1, 5, 340},
        {"dressage-horse test with three judges", u"DSG"_s, u"DPF"_s, u"3"_s, QString(), 2, 0, 340},
        {"DSG of another discipline", u"DSG"_s, u"XYZ"_s, u"5"_s, QString(), 0, 0, 340},
        {"driving", u"FAH"_s, QString(), u"1"_s, QString(), 4, 0, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_show = std::make_unique<TShowFixture>();
        // Both tests exist in every case's show; only the division's AUFGABE picks one.
        m_show->AddTest(u"A5"_s, 7, 1, 1);
        m_show->AddTest(u"L3"_s, 9, 3, 0);
        m_settings->DBPath = m_show->Folder();
        m_show->AddCompetition({{u"PRNR"_s, u"01"_s}, {u"DIS"_s, c.DIS}});
        m_show->AddDivision({{u"PRNR"_s, u"01"_s},
                             {u"ABTLG"_s, u"A"_s},
                             {u"PRART"_s, c.PRART},
                             {u"ANZRI"_s, c.ANZRI},
                             {u"AUFGABE"_s, c.AUFGABE},
                             {u"MAXPKT1"_s, u"340"_s}});
        m_show->AddNotification(QString(), u"01A"_s, AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s));
        m_cycle.reset();
        const TRefreshResult result = Refresh();
        ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
        EXPECT_EQ(result.Context.DisciplineKind, c.kind);
        EXPECT_EQ(result.Context.SingleMarkCount, c.singleMarks);
        EXPECT_EQ(result.Context.MAXPKT1, c.MAXPKT1);
    }
}

// Export mode: the folder that "expfold.sel" names, suffix "1", Windows-1252 text;
// the logo and test tables are not used even where they exist.
TEST_F(UpdateViewTest, ExportMode)
{
    // Replaces the default show before any refresh, so no cycle exists yet and none needs
    // resetting.
    m_show = std::make_unique<TShowFixture>(TDatabaseMode::Export);
    m_settings->DBPath = m_show->Folder();
    m_show->AddCompetition({{u"PRNR"_s, u"01"_s}, {u"DIS"_s, u"RPF"_s}});
    m_show->AddDivision({{u"PRNR"_s, u"01"_s},
                         {u"ABTLG"_s, u"A"_s},
                         {u"PRART"_s, u"DSG"_s},
                         {u"ANZRI"_s, u"1"_s},
                         {u"AUFGABE"_s, u"A5"_s},
                         {u"MAXPKT1"_s, u"10"_s}});
    // The test table would give A5 seven single marks, but export mode does not read it.
    m_show->AddTest(u"A5"_s, 7, 1, 1);
    m_show->AddLogo(u"01"_s, u"A"_s, u"logo.png"_s);
    m_show->AddNotification(QString(), u"01A"_s,
                            AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s, u"Müller, Jörg"_s));

    const TRefreshResult result = Refresh();
    ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
    EXPECT_TRUE(result.ExportMode);
    EXPECT_TRUE(result.Logos.isEmpty());
    EXPECT_EQ(result.Context.EntriesTable, u"123VAPR1.DBF"_s);
    EXPECT_EQ(result.Context.LastRiderName, u"Müller,Jörg"_s);
    EXPECT_EQ(result.Context.SingleMarkCount, 5) << "the rule, not the test table";
    EXPECT_EQ(result.Context.MAXPKT1, 10);
}

TEST_F(UpdateViewTest, DrivingTakesTheTurnout)
{
    m_show->AddCompetition({{u"PRNR"_s, u"05"_s}});
    m_show->AddDivision({{u"PRNR"_s, u"05"_s}, {u"ABTLG"_s, u"A"_s}, {u"PRART"_s, u"FAH"_s}});
    // The entry goes to the riding table although PRART is FAH. Its RUENUM G7 matches the turnout
    // whose GESPANN is G7.
    const int last = m_show->AddEntry({{u"IDCODE"_s, u"D1"_s},
                                       {u"PRNUM"_s, u"05"_s},
                                       {u"ABTEILUNG"_s, u"A"_s},
                                       {u"STARTNUM"_s, u"003"_s},
                                       {u"SBEREIT"_s, TShowFixture::Active()},
                                       {u"PLATZ"_s, u"1"_s},
                                       {u"KOPFNR"_s, u"H1"_s},
                                       {u"PFNAM"_s, u"Lotte"_s},
                                       {u"NAME"_s, u"Kutscher, Karl"_s},
                                       {u"RUENUM"_s, u"G7"_s}});
    // A first turnout, G2, which must not be taken for the result.
    m_show->AddTurnout({{u"PRNUM"_s, u"05"_s},
                        {u"ABTEILUNG"_s, u"A"_s},
                        {u"GESPANN"_s, u"G2"_s},
                        {u"STARTNUM"_s, u"001"_s},
                        {u"KOPFNR"_s, u"T2"_s},
                        {u"RPNR"_s, u"P2"_s}});
    const int turnout = m_show->AddTurnout({{u"PRNUM"_s, u"05"_s},
                                            {u"ABTEILUNG"_s, u"A"_s},
                                            {u"GESPANN"_s, u"G7"_s},
                                            {u"STARTNUM"_s, u"003"_s},
                                            {u"STARTNAM"_s, u"Kutscher"_s},
                                            {u"KOPFNR"_s, u"T7"_s},
                                            {u"RPNR"_s, u"P7"_s},
                                            {u"SBEREIT"_s, TShowFixture::Active()},
                                            {u"PLATZ"_s, u"1"_s}});
    m_show->AddNotification(QString(), u"05A"_s, last);

    TRefreshResult result = Refresh();
    ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
    // The competition row has no PRFBEZ, so nothing follows the dash in the caption.
    EXPECT_TRUE(result.Caption.endsWith(u"05/A-]"_s));
    const TCompetitionContext& c = result.Context;
    EXPECT_EQ(c.EntriesTable, u"123VAFA.DBF"_s);
    // The head number comes from the entry's RUENUM. KOPFNR and RPNR come from the matched
    // turnout, and the horse name stays empty although the entry has PFNAM.
    EXPECT_EQ(c.LastHeadNumber, u"G7"_s);
    EXPECT_EQ(c.LastHorseName, QString());
    EXPECT_EQ(c.LastRiderName, u"Kutscher,Karl"_s);
    EXPECT_EQ(c.LastKOPFNR, u"T7"_s);
    EXPECT_EQ(c.LastRPNR, u"P7"_s);
    // LastEntryRecord is the turnout's record number, not the entry's.
    EXPECT_EQ(c.LastEntryRecord, turnout);

    // No turnout for the result: no last result to show, not the first turnout.
    m_show->SetEntryField(last, u"RUENUM"_s, u"G9"_s);
    // Forced, so the changed entry is read although notification and division stayed the same.
    result = Refresh(true);
    EXPECT_EQ(result.Context.LastHeadNumber, QString());
    EXPECT_EQ(result.Context.LastKOPFNR, QString());
    EXPECT_EQ(result.Context.LastEntryRecord, 0);
}

TEST_F(UpdateViewTest, JumpOffPanel)
{
    m_show->AddCompetition({{u"PRNR"_s, u"01"_s}});
    m_show->AddDivision({{u"PRNR"_s, u"01"_s},
                         {u"ABTLG"_s, u"A"_s},
                         {u"PRART"_s, u"SP"_s},
                         {u"STECHYN"_s, u"j"_s},
                         {u"ANZSTECH"_s, u"1"_s}});
    const int last = AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s);
    AddPlaced(u"01"_s, u"A"_s, u"002"_s, u"2"_s);
    AddPlaced(u"01"_s, u"A"_s, u"003"_s, u"3"_s);
    m_show->AddNotification(QString(), u"01A"_s, last);

    TRefreshResult result = Refresh();
    // The division has jump-off fields, yet with no ZEIT3 anywhere the count stays 0 and the panel
    // is hidden.
    EXPECT_EQ(result.Context.JumpOffCount, 0);
    EXPECT_FALSE(result.JumpOffPanel.Visible);
    EXPECT_TRUE(result.JumpOffPanel.ResetParticipants);

    // One jump-off time in ZEIT3 gives a count of 1. The panel is expected with Max 3, with three
    // starters in the division.
    m_show->SetEntryField(last, u"ZEIT3"_s, u"38.20"_s);
    result = Refresh(true);
    EXPECT_EQ(result.Context.JumpOffCount, 1);
    EXPECT_TRUE(result.JumpOffPanel.Visible);
    EXPECT_EQ(result.JumpOffPanel.Text, u"1. {Stechen}"_s);
    EXPECT_EQ(result.JumpOffPanel.Max, 3);
    EXPECT_FALSE(result.JumpOffPanel.ResetParticipants);

    // "X" in FEIKUER: the panel keeps its state although the start field grew.
    AddPlaced(u"01"_s, u"A"_s, u"004"_s, u"4"_s);
    // Record 1 is the only division row in this show.
    m_show->SetDivisionField(1, u"FEIKUER"_s, u"X"_s);
    // JumpOffParticipants 2 is passed along with the added fourth starter; Max is expected to stay
    // 3.
    result = Refresh(true, 2);
    EXPECT_TRUE(result.JumpOffPanel.Visible);
    EXPECT_EQ(result.JumpOffPanel.Max, 3);

    // No jump-off result any more: hidden, and the participant count goes back to 0.
    m_show->SetEntryField(last, u"ZEIT3"_s, QString());
    // With ZEIT3 empty again the count drops and the panel asks for its participants to be reset.
    result = Refresh(true, 2);
    EXPECT_FALSE(result.JumpOffPanel.Visible);
    EXPECT_TRUE(result.JumpOffPanel.ResetParticipants);
}

// An outage is logged once when it starts and once when it ends, not at every refresh
// while it lasts; the folder vanishing, then a table missing, then all well again.
TEST_F(UpdateViewTest, AnOutageIsLoggedWhenItStartsAndEnds)
{
    AddJumping();
    m_show->AddNotification(QString(), u"01A"_s, AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s));
    // The log file sits in the temporary data folder, so each test starts with an empty log.
    LogFile log(QDir(m_dataDir.path()).filePath(u"SViewer.log"_s));
    TRefreshCycle cycle(
        *m_settings, [this] { return m_now; }, &log);
    const QString divisions = QDir(m_show->Folder()).filePath(u"PR1.DBF"_s);
    const QString folder = m_show->Folder();

    struct Step
    {
        const char* name;
        std::function<void()> change;
        TRefreshDecision decision;
        QStringList titles; // the log's entries after three refreshes
    };
    const Step steps[] = {
        {"folder gone",
         [&] { m_settings->DBPath = folder + u"/gone"_s; },
         TRefreshDecision::NoTables,
         {u"Global Error"_s}},
        {"division table missing",
         [&] {
             m_settings->DBPath = folder;
             ASSERT_TRUE(QFile::rename(divisions, divisions + u".away"_s));
         },
         TRefreshDecision::Failed,
         {u"Global Error"_s, u"Resolved"_s, u"Global Error"_s}},
        {"all well",
         [&] { ASSERT_TRUE(QFile::rename(divisions + u".away"_s, divisions)); },
         TRefreshDecision::Skipped,
         {u"Global Error"_s, u"Resolved"_s, u"Global Error"_s, u"Resolved"_s}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Three light refreshes per step, then a fourth one is checked. The titles grow by one
        // entry per change of state, not one per refresh.
        for (int i = 0; i < 3; ++i)
            cycle.UpdateView({});
        EXPECT_EQ(cycle.UpdateView({}).Decision, step.decision);
        QStringList titles;
        for (const TLogEntry& entry : log.Entries())
            titles << entry.Title;
        EXPECT_EQ(titles, step.titles);
    }
    // The clock always returns the same m_now, so the logged outage lasted 0 s.
    EXPECT_TRUE(log.Entries()[1].Text.endsWith(u" (lasted 0 s)"_s)) << log.Entries()[1].Text.toStdString();
    // Durations under an hour show minutes and two-digit seconds: 187000 ms is "3 min 07 s".
    // Longer ones show hours and two-digit minutes: 7500000 ms is "2 h 05 min".
    EXPECT_EQ(TOutageLog::DurationText(3 * 60'000 + 7'000), u"3 min 07 s"_s);
    EXPECT_EQ(TOutageLog::DurationText(2 * 3'600'000 + 5 * 60'000), u"2 h 05 min"_s);
}

TEST_F(UpdateViewTest, FailuresAndRetries)
{
    // No database folder: nothing to say (the slower retry pace is the core's, tested there).
    m_settings->DBPath.clear();
    TRefreshResult result = Refresh();
    EXPECT_EQ(result.Decision, TRefreshDecision::NoTables);
    EXPECT_EQ(result.StatusText, QString());
    // An empty DBPath gives no status text and leaves the force timer as it was.
    EXPECT_EQ(result.Timers.ForceTimer, TForce::Unchanged);

    // Event table unreadable: the engine's message.
    m_settings->DBPath = m_show->Folder() + u"/missing"_s;
    // A folder that does not exist gives a status text, timer Enable, and a caption without the
    // event part.
    result = Refresh();
    EXPECT_EQ(result.Decision, TRefreshDecision::NoTables);
    EXPECT_FALSE(result.StatusText.isEmpty());
    EXPECT_EQ(result.Timers.ForceTimer, TForce::Enable);
    EXPECT_EQ(result.Caption, u"RivavaZerire"_s);

    // A missing division table ends the refresh; the message goes to the log.
    m_settings->DBPath = m_show->Folder();
    AddJumping();
    m_show->AddNotification(QString(), u"01A"_s, AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s));
    const QString divisions = QDir(m_show->Folder()).filePath(u"PR1.DBF"_s);
    ASSERT_TRUE(QFile::rename(divisions, divisions + u".away"_s));
    LogFile log(QDir(m_dataDir.path()).filePath(u"SViewer.log"_s));
    TRefreshCycle cycle(
        *m_settings, [this] { return m_now; }, &log);
    result = cycle.UpdateView({});
    EXPECT_EQ(result.Decision, TRefreshDecision::Failed);
    EXPECT_FALSE(result.ErrorText.isEmpty());
    EXPECT_EQ(result.StatusText, result.ErrorText);
    // A failed refresh switches the force timer off.
    EXPECT_EQ(result.Timers.ForceTimer, TForce::Off);
    ASSERT_EQ(log.Entries().size(), 1);
    EXPECT_EQ(log.Entries()[0].Title, u"Global Error"_s);
    EXPECT_EQ(log.Entries()[0].Text, result.ErrorText);
    // The next light refresh builds the division it could not build before.
    ASSERT_TRUE(QFile::rename(divisions + u".away"_s, divisions));
    EXPECT_EQ(cycle.UpdateView({}).Decision, TRefreshDecision::FullRebuild);

    // An unreadable "/DATETIME:" fails every refresh.
    const TCommandLine line = TCommandLine::Parse({u"sviewer"_s, u"/datetime:17.05.2026"_s});
    // The parsed line's clock replaces the fixture clock. Both refreshes fail, so a failure is
    // never remembered into a skip.
    TRefreshCycle badClock(*m_settings, line.Clock(), nullptr);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(badClock.UpdateView({}).Decision, TRefreshDecision::Failed);
}

TEST_F(UpdateViewTest, NothingIsWrittenToTheDatabase)
{
    AddJumping();
    m_show->AddNotification(QString(), u"01A"_s, AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s));
    m_show->AddLogo(u"01"_s, u"A"_s, u"logo.png"_s);
    // Hashes the name and content of each file in the show's outer folder, in name order;
    // sub-folders are not included.
    const auto fingerprint = [this] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const QDir folder(m_show->Folder());
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            hash.addData(name.toUtf8());
            hash.addData(file.readAll());
        }
        return hash.result();
    };
    const QByteArray before = fingerprint();
    ASSERT_EQ(Refresh(true).Decision, TRefreshDecision::FullRebuild);
    EXPECT_EQ(fingerprint(), before);
}

} // namespace
} // namespace sv::test
