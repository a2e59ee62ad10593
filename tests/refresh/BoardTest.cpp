/*
 * Checks the arena board that the refresh cycle builds against the demo show generated fresh for
 * each test, and checks the problem text the board shows when the data cannot be read. Each test
 * notifies a division with Notify, runs a forced cycle with Refresh, and compares the board model
 * with the ranking and next-starter grids of the same result, using dataRows and columnOf to read
 * those grids. Expected texts are written as braced keys, such as "{Zeit}", under the language
 * chosen in SetUp.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DemoDivision.h"
#include "QtPrinters.h"
#include "RefreshTestBase.h"
#include "ShowCreator.h"
#include "ShowPlayer.h"
#include "data/dbf/DbfFile.h"
#include "data/dbf/DbfWriter.h"
#include "i18n/Translation.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace sv::test {
namespace {

// The demo show of the generator, shown division by division.
class BoardOnDemoShow : public ::testing::Test
{
protected:
    // The data-folder variable is set before the show is generated and the settings are defaulted.
    // The show's date comes from m_now, the same moment the cycle's clock returns, so the
    // generated show falls on the cycle's current day.
    void SetUp() override
    {
        qputenv("SVIEWER_DATA_DIR", QFile::encodeName(m_dataDir.path()));
        SwitchLanguage(u"xx"_s);
        showsim::ShowOptions options;
        options.date = m_now.date();
        m_show = showsim::createShow(m_dir.path(), options);
        m_settings.SetDefaults();
        m_settings.DBPath = m_dir.path();
    }
    // Unsetting the variable keeps later tests from reading a temporary folder that is deleted
    // with this fixture.
    void TearDown() override { qunsetenv("SVIEWER_DATA_DIR"); }

    // Marks division prnr/abtlg of the generated show as notified; satz is a record number of that
    // division and defaults to 0.
    void Notify(const QString& prnr, const QString& abtlg, int satz = 0)
    {
        NotifyDivision(m_dir.path(), m_show.vnr, prnr, abtlg, satz);
    }

    // Force makes every call a full cycle even when nothing changed since the last one. A
    // participants value of 0 leaves the jump-off field to the data, and a nonzero value overrides
    // it, as Refresh(1) shows below.
    TRefreshResult Refresh(int participants = 0)
    {
        TRefreshInputs inputs;
        inputs.Force = true;
        inputs.ResultPageOpen = true;
        inputs.ViewWidth = 1920;
        inputs.JumpOffParticipants = participants;
        return m_cycle.UpdateView(inputs);
    }

    // Reads the show's entry table, named from the show number plus "VAPR.DBF", and trims the
    // fixed-width field so it compares with the board's start number.
    QString StartNumberOfRecord(int recno) const
    {
        const DbfFile entries = DbfFile::open(QDir(m_dir.path()).filePath(m_show.vnr + u"VAPR.DBF"_s));
        return entries.fieldText(recno, u"STARTNUM").trimmed();
    }

    QTemporaryDir m_dataDir;
    QTemporaryDir m_dir;
    // A fixed moment, read by the cycle through the lambda below, so lead texts and start times do
    // not depend on the wall clock.
    QDateTime m_now{QDate(2026, 5, 17), QTime(10, 30)};
    showsim::ShowInfo m_show;
    TSvSettings m_settings;
    // Declared after m_settings and m_now because it binds the settings by reference and reads
    // m_now through this; members are initialised in declaration order.
    TRefreshCycle m_cycle{m_settings, [this] { return m_now; }, nullptr};
};

// The data rows of a built list, text and break rows left out.
QList<QStringList> dataRows(const TGrid& grid, int first)
{
    // Rows before first are the list's heading rows, and rows whose first cell is "-" are skipped.
    // For example, with first = 2 and rows 2 to 4 holding "1", "-" and "2", two rows are returned.
    QList<QStringList> rows;
    for (int r = first; r < grid.RowCount(); ++r) {
        if (grid.GetCell(0, r) == u"-")
            continue;
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.GetCell(c, r);
        rows << row;
    }
    return rows;
}

// Returns the first column whose cell in captionRow equals caption exactly, or -1 when there is
// none, which the callers assert against.
int columnOf(const TGrid& grid, int captionRow, const QString& caption)
{
    for (int c = 0; c < grid.ColCount(); ++c)
        if (grid.GetCell(c, captionRow) == caption)
            return c;
    return -1;
}

// One division to check: round is the expected round name (empty for none), captions the expected
// figure headings, and toCome whether starters remain.
struct TDisciplineCase
{
    const char* name;
    QString prnr;
    QString abtlg;
    QString round;
    QStringList captions;
    QString leadStart; // beginning of the lead text; empty: none
    bool toCome;       // starters still to come
};

// All cases share one show and one cycle; each Notify switches the division, and the forced
// refresh rebuilds the board from scratch for it.
TEST_F(BoardOnDemoShow, EveryDisciplineAgreesWithTheLists)
{
    const QString faults = u"{Einheit Fehler}"_s;
    const QStringList jumping{faults, u"{Zeit}"_s};
    const QString clearAndFaster = u"{fehlerfrei und schneller als "_s;
    const QString moreThan = u"{mehr als "_s;
    const std::vector<TDisciplineCase> cases{
        {"finished jumping", u"01"_s, u"1"_s, {}, jumping, clearAndFaster, false},
        {"finished jumping with its jump-off", u"03"_s, u"1"_s, u"{Stechen}"_s, jumping, clearAndFaster,
         false},
        {"jumping half way through the main round", u"03"_s, u"2"_s, u"{Umlauf}"_s, jumping,
         u"{fehlerfrei ins Stechen}"_s, true},
        {"team jumping", u"04"_s, {}, {}, jumping, clearAndFaster, false},
        {"riding-horse test, one judge", u"06"_s, u"1"_s, {}, {u"{Wertung}"_s}, moreThan, false},
        {"one mark", u"07"_s, u"1"_s, {}, {u"{Wertung}"_s}, moreThan, false},
        {"five judges in percent",
         u"08"_s,
         u"1"_s,
         {},
         {u"{Wertung}"_s, u"{Einheit Prozent}"_s},
         moreThan,
         false},
        {"driving", u"09"_s, u"1"_s, {}, jumping, clearAndFaster, false},
        {"style jumping with a mark among faults", u"02"_s, u"1"_s, {}, {u"{Ergebnis}"_s}, {}, false},
        {"division not started", u"10"_s, u"1"_s, {}, {u"{Ergebnis}"_s}, {}, true},
    };
    for (const TDisciplineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Notify(c.prnr, c.abtlg);
        const TRefreshResult result = Refresh();
        ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
        ASSERT_TRUE(result.BoardBuilt);
        const TBoardModel& board = result.Board;
        EXPECT_FALSE(board.Empty);
        // A team division has no abtlg, so its name must end with the number alone, for example
        // "04".
        EXPECT_TRUE(board.Division.endsWith(c.abtlg.isEmpty() ? c.prnr : c.prnr + u'/' + c.abtlg));
        EXPECT_EQ(board.Title, result.Context.PRFBEZ);
        EXPECT_EQ(board.Round, c.round);
        EXPECT_EQ(board.FigureCaptions, c.captions);
        EXPECT_TRUE(board.Standings.ToLead.Text.startsWith(c.leadStart)) << board.ToLead.toStdString();
        EXPECT_EQ(board.Standings.ToLead.Known, !c.leadStart.isEmpty());
        // The board says it only while someone is left to start.
        EXPECT_EQ(board.ToLead.isEmpty(), c.leadStart.isEmpty() || !c.toCome);
        // The board's own line wraps the standings text, so both must agree whenever the line is
        // shown.
        if (!board.ToLead.isEmpty()) {
            EXPECT_EQ(board.ToLead, u"{Zur Führung: %1}"_s.arg(board.Standings.ToLead.Text));
        }
        EXPECT_EQ(board.Standings.StartsToCome > 0, c.toCome);

        // The top places are the ranking's first rows, in its order, with "1." places.
        const TGrid& ranking = result.Ranking.Grid;
        // The ranking's heading takes rows 0 and 1, with the captions in row 1; the result is
        // always the last column.
        const QList<QStringList> ranked = dataRows(ranking, 2);
        const int place = columnOf(ranking, 1, u"{PLATZ}"_s);
        const int result_ = ranking.ColCount() - 1;
        ASSERT_GE(place, 0);
        int shown = 0;
        for (const TBoardRow& row : board.Rows) {
            // Once every top place is compared, a following last-result row is an extra row and
            // ends the check.
            if (row.LastResult && shown >= board.Standings.Top.size())
                break;
            ASSERT_LT(shown, ranked.size());
            // The place cell goes through toInt, so a zero-led cell such as "01" compares as "1.".
            EXPECT_EQ(row.Place, QString::number(ranked[shown][place].toInt()) + u'.');
            // Percentage mode: the ranking adds the share the board shows on its own.
            EXPECT_TRUE(ranked[shown][result_].startsWith(board.Standings.Top[shown].ResultText));
            // The first word of the board's percentage figure must appear in brackets in the
            // ranking; a figure "71.250 %" needs "(71.250 %)".
            if (c.captions.size() == 2 && c.captions[1] == u"{Einheit Prozent}") {
                EXPECT_TRUE(
                    ranked[shown][result_].contains(u'(' + row.Figures[1].section(u' ', 0, 0) + u" %)"));
            }
            EXPECT_EQ(row.Figures.size(), c.captions.size());
            ++shown;
        }
        // A finished division shows its final places beyond the five of a running one.
        EXPECT_EQ(shown, std::min<qsizetype>(board.Finished ? 10 : 5, board.Standings.Top.size()));

        // A placed or eliminated last result is on the board, and in its rows; a notified
        // starter without either shows only in the last-result row.
        EXPECT_EQ(board.HasLastResult, !result.Context.LastKOPFNR.isEmpty());
        // Whenever the context names a last result, at least one board row must carry the
        // last-result flag.
        if (board.HasLastResult) {
            EXPECT_TRUE(std::any_of(board.Rows.begin(), board.Rows.end(),
                                    [](const TBoardRow& r) { return r.LastResult; }));
        }

        // The next starters are the next-starter list's first rows, with start times
        // where the division has them.
        const QList<QStringList> next = dataRows(result.NextStarters.Grid, 1);
        // The next-starter grid has a single heading row, so its data starts at row 1; column 0 is
        // the start number.
        for (int i = 0; i < board.Next.size(); ++i) {
            ASSERT_LT(i, next.size());
            EXPECT_EQ(board.Next[i].StartNumber, next[i][0]);
            EXPECT_EQ(board.Next[i].StartTime.isEmpty(), !result.Context.HasStartInterval);
        }
        // Before the first result the start order fills the board.
        EXPECT_EQ(board.Next.size(), std::min(board.Rows.isEmpty() ? 10 : 3, board.Standings.StartsToCome));
    }
}

// With the timetable source off and the first notification deleted, nothing is left to show; the
// board is still built, but empty, unlike the no-tables case below.
TEST_F(BoardOnDemoShow, EmptyDisplayEmptiesTheBoard)
{
    m_settings.ResultByTimeTable = false;
    DbfWriter(QDir(m_dir.path()).filePath(u"NOTIFY.DBF"_s)).markDeleted(1);
    const TRefreshResult result = Refresh();
    ASSERT_EQ(result.Decision, TRefreshDecision::EmptyDisplay);
    EXPECT_TRUE(result.BoardBuilt);
    EXPECT_TRUE(result.Board.Empty);
    EXPECT_TRUE(result.Board.Rows.isEmpty());
}

// The running division of the demo show is played on until its jump-off runs. The
// display knows the participants without the operator: the next starter on the
// board is the one the show office calls next.
TEST_F(BoardOnDemoShow, JumpOffParticipantsComeFromTheData)
{
    // The player advances the show one step at a time; this loop stops at the second jump-off
    // step, so exactly two jump-off rides are done.
    showsim::ShowPlayer player(m_dir.path());
    int jumpedOff = 0;
    std::optional<showsim::PlayedStep> step;
    while ((step = player.step())) {
        ASSERT_EQ(step->pruefung, u"032"_s) << "the demo show's jump-off division comes first";
        if (step->text.contains(u"jump-off"))
            ++jumpedOff;
        if (jumpedOff == 2)
            break;
    }
    ASSERT_EQ(jumpedOff, 2);
    // The notified record is the second jump-off ride just played.
    Notify(u"03"_s, u"2"_s, step->satz);

    const TRefreshResult result = Refresh();
    ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
    // Two rides are done, so every participant except those two is still to come.
    ASSERT_EQ(result.Context.JumpOffCount, 1);
    const int participants = result.JumpOffParticipants;
    EXPECT_GT(participants, 2);
    EXPECT_EQ(result.Board.Round, u"{Stechen}"_s);
    EXPECT_EQ(result.Board.Standings.StartsDone, 2);
    EXPECT_EQ(result.Board.Standings.StartsToCome, participants - 2);
    ASSERT_FALSE(result.Board.Next.isEmpty());
    // The next-starter list shows the same starters without waiting either.
    const QList<QStringList> listed = dataRows(result.NextStarters.Grid, 1);
    ASSERT_EQ(listed.size(), participants - 2);
    EXPECT_EQ(listed[0][0], result.Board.Next[0].StartNumber);

    // The player's following step is the next jump-off ride, and its record's start number must be
    // the board's first next starter.
    const std::optional<showsim::PlayedStep> next = player.step();
    ASSERT_TRUE(next && next->text.contains(u"jump-off"));
    EXPECT_EQ(result.Board.Next[0].StartNumber, StartNumberOfRecord(next->satz));

    // A number the operator sets still wins.
    const TRefreshResult limited = Refresh(1);
    EXPECT_EQ(limited.JumpOffParticipants, 1);
    EXPECT_TRUE(limited.Board.Next.isEmpty());
    EXPECT_EQ(dataRows(limited.NextStarters.Grid, 1).value(0).value(0), QString());
}

using BoardProblemTest = RefreshTestBase;

TEST_F(BoardProblemTest, ProblemsShowWithTheNextTry)
{
    struct TCase
    {
        const char* name;
        QString folder;
        QString expected;
    };
    // Only the missing folder's last part, "gone", is expected in the message, not the full path.
    const QString missing = m_show->Folder() + u"/gone"_s;
    QTemporaryDir emptyFolder;
    const std::vector<TCase> cases{
        {"no folder set", {}, u"{Kein Datenordner eingestellt} \u2014 {Nächster Versuch um 10:31:00}"_s},
        {"folder not found", missing,
         u"{Datenordner nicht gefunden: %1} \u2014 {Nächster Versuch um 10:31:00}"_s.arg(u"gone"_s)},
    };
    // Each missing or unset folder is a NoTables decision without a board; the problem text ends
    // with the time of the next try.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings->DBPath = c.folder;
        const TRefreshResult result = Refresh(true);
        EXPECT_EQ(result.Decision, TRefreshDecision::NoTables);
        EXPECT_EQ(result.BoardProblem, c.expected);
        EXPECT_FALSE(result.BoardBuilt);
    }
    // A folder without tables must name the missing tables but not its own path, since the text is
    // shown on the arena screen.
    m_settings->DBPath = emptyFolder.path();
    const TRefreshResult tables = Refresh(true);
    EXPECT_FALSE(tables.BoardProblem.contains(emptyFolder.path())) << "the folder's path on the arena screen";
    EXPECT_TRUE(tables.BoardProblem.startsWith(u"{Turniertabellen fehlen: "_s))
        << tables.BoardProblem.toStdString();
    EXPECT_TRUE(tables.BoardProblem.endsWith(u"{Nächster Versuch um 10:31:00}"_s));

    // With a jumping division, one placed entry and a notification, the problem text is cleared to
    // empty.
    m_settings->DBPath = m_show->Folder();
    AddJumping();
    AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s);
    m_show->AddNotification(QString(), u"01A"_s, 1);
    EXPECT_EQ(Refresh(true).BoardProblem, QString());
}

} // namespace
} // namespace sv::test
