/*
 * Drives the scoreboard page over a generated demo show. The fixture builds the show in a
 * temporary folder, points the settings at it, and after each division is announced asks the
 * refresh cycle for a forced rebuild. TFraScoreboard then paints the resulting board in several
 * designs and sizes. The pictures are saved and checked pixel by pixel for contrast, for uncut row
 * texts, for logos kept off the data rows, and for a band that carries the feed's last result.
 * Further tests walk a jump-off through the show player, cover empty and missing data folders, and
 * check the main window's page rotation against a recording logo window.
 */
#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>
#include <optional>

#include <QAction>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "DemoDivision.h"
#include "ShowCreator.h"
#include "ShowPlayer.h"
#include "TestPaths.h"
#include "UiFixture.h"
#include "config/SvSettings.h"
#include "data/dbf/DbfWriter.h"
#include "feed/FeedDocument.h"
#include "i18n/Translation.h"
#include "refresh/RefreshCycle.h"
#include "ui/floating/FrmMannschaft.h"
#include "ui/floating/FrmUebersicht.h"
#include "ui/floating/SponsorLogoView.h"
#include "ui/pages/FraScoreboard.h"
#include "ui/widgets/DesignColors.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// A design shipped for the arena, or the default one (empty name).
TDesign designNamed(const QString& name)
{
    // Defaults are set first so a design file that leaves keys out still yields a complete design;
    // an empty name stops there and returns the default design.
    TSvSettings settings;
    settings.SetDefaults();
    // LoadDesignTemplate answers with an empty message on success, so any text it returns fails
    // the test, though the design is still returned.
    if (!name.isEmpty())
        EXPECT_EQ(settings.LoadDesignTemplate(
                      QDir(test::stageDir()).filePath(u"templates/"_s + name + u".svclr"_s)),
                  QString());
    return settings.Design;
}

// How far the text in cell stands out from its background, measured in the picture:
// the background is the cell's most frequent colour, the text its pixel that differs
// most from it.
double measuredContrast(const QImage& image, const QRectF& cell)
{
    // The cell is clipped to the picture so a cell hanging past the widget edge never reads
    // outside the scan lines.
    const QRect r = cell.toAlignedRect() & image.rect();
    QHash<QRgb, int> counts;
    // Colours are counted with the alpha byte forced to full, so pixels that differ only in alpha
    // count as one colour.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    // The most frequent colour becomes the background; on a tie the first one met in hash order
    // stays, since only a strictly larger count replaces it.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(background, most) = std::pair(it.key(), it.value());
    // Starts at 1, so a cell of a single colour measures 1 and fails the 7.0 threshold in
    // CheckTexts.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, ContrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

// The demo show, refreshed division by division as the display sees it.
class ScoreboardOnDemoShow : public ::testing::Test
{
protected:
    // The data folder variable is set before anything reads it, and German is loaded, so the
    // expected round name and problem text below are German. The show is created for the day of
    // m_now, the same fixed clock the refresh cycle reads.
    void SetUp() override
    {
        qputenv("SVIEWER_DATA_DIR", m_dataDir.path().toLocal8Bit());
        SetLocaleFolder(QDir(test::stageDir()).filePath(u"locale"_s));
        SwitchLanguage(u"de"_s);
        showsim::ShowOptions options;
        options.date = m_now.date();
        m_show = showsim::createShow(m_dir.path(), options);
        m_settings.SetDefaults();
        // The refresh cycle reads its tables through these settings; JumpOffEmptyDisplayAndProblem
        // later points DBPath at a folder that does not exist.
        m_settings.DBPath = m_dir.path();
        // Pictures go to a scoreboard folder under the working directory so they outlive the
        // temporary folders.
        m_out = QDir::current().filePath(u"scoreboard"_s);
        QDir().mkpath(m_out);
    }
    void TearDown() override
    {
        // Restores the neutral language and an empty locale folder so later tests in the same
        // binary do not inherit German texts.
        SwitchLanguage(u"C"_s);
        SetLocaleFolder({});
        qunsetenv("SVIEWER_DATA_DIR");
    }

    // Announces a division in the show's notify table, then refreshes, so the board follows what
    // the display was told to show.
    TRefreshResult Show(const QString& prnr, const QString& abtlg)
    {
        test::NotifyDivision(m_dir.path(), m_show.vnr, prnr, abtlg);
        return Refresh();
    }

    TRefreshResult Refresh()
    {
        // Every refresh uses the same forced inputs with the result page marked open, so
        // differences between results come only from the show data, the clock and the settings.
        TRefreshInputs inputs;
        inputs.Force = true;
        inputs.ResultPageOpen = true;
        return m_cycle.UpdateView(inputs);
    }

    // Paints the board at both sizes in each arena design and the default one, keeps
    // the pictures and checks what a spectator needs: every text readable in the
    // picture, the places and the band whole, the logos clear of the data, and the
    // band naming what the feed names.
    void Shoot(const QString& name, const TRefreshResult& result)
    {
        // The board part of the feed built from the same result; CheckBand compares the painted
        // band with its lastResult.
        const QJsonObject feed = FeedContent(result).value(u"board"_s).toObject();
        for (const QString& design : {u"Arena dark"_s, u"Arena light"_s, QString()}) {
            SCOPED_TRACE(design.isEmpty() ? "default design" : design.toStdString());
            // A fresh widget per design, so nothing set for one design carries over into the next.
            TFraScoreboard board;
            board.SetDesign(designNamed(design));
            // The board is set only when the cycle built one; the problem text and logos are set
            // either way, which is how the empty and problem pictures get drawn.
            if (result.BoardBuilt)
                board.SetBoard(result.Board);
            board.SetProblem(result.BoardProblem);
            board.SetLogos(result.LogoFiles);
            for (const QSize size : {QSize(1920, 1080), QSize(1280, 720)}) {
                SCOPED_TRACE(size.height());
                board.resize(size);
                const QImage image = board.grab().toImage();
                // Only the dark arena design is saved, named after case, language and height, e.g.
                // team-de-720.png.
                if (design == u"Arena dark"_s) {
                    const QString file = QDir(m_out).filePath(
                        u"%1-%2-%3.png"_s.arg(name, CurrentLanguage()).arg(size.height()));
                    EXPECT_TRUE(image.save(file)) << file.toStdString();
                }
                // Row height scales with the picture: at least 32 pixels at 1080, and 32 * 720 /
                // 1080 = 21 in integer division at 720.
                EXPECT_GE(board.RowHeight(), 32 * size.height() / 1080);
                CheckTexts(board, image);
                for (const QRectF& row : board.DataRows())
                    EXPECT_FALSE(row.intersects(board.LogoArea())) << "the logos cover a data row";
                // A logo strip exists exactly when the result carries logo files.
                EXPECT_EQ(board.LogoArea().isEmpty(), result.LogoFiles.isEmpty());
                CheckBand(board, feed);
            }
        }
    }

    // Every drawn text must reach a measured contrast of at least 7 against its cell. Texts whose
    // cell lies wholly inside a data row must show uncut; texts elsewhere may be shortened.
    static void CheckTexts(const TFraScoreboard& board, const QImage& image)
    {
        ASSERT_FALSE(board.DrawnTexts().isEmpty());
        for (const TFraScoreboard::TDrawnText& text : board.DrawnTexts()) {
            SCOPED_TRACE(text.Text.toStdString());
            EXPECT_GE(measuredContrast(image, text.Cell), 7.0);
            const bool inDataRow = std::any_of(board.DataRows().begin(), board.DataRows().end(),
                                               [&](const QRectF& row) { return row.contains(text.Cell); });
            if (inDataRow)
                EXPECT_EQ(text.Shown, text.Text) << "cut in a row that has room";
        }
    }

    // Whatever the feed names of the last result, the band shows whole.
    static void CheckBand(const TFraScoreboard& board, const QJsonObject& feed)
    {
        // A missing lastResult becomes an empty object, so hasLastResult must agree with whether
        // that object has content before anything else is compared.
        const QJsonObject last = feed.value(u"lastResult"_s).toObject();
        ASSERT_EQ(feed.value(u"hasLastResult"_s).toBool(), !last.isEmpty());
        if (last.isEmpty())
            return;
        // The first data row is the band; with no rows value(0) gives an empty rectangle that
        // contains no text.
        const QRectF band = board.DataRows().value(0);
        QStringList shown;
        for (const TFraScoreboard::TDrawnText& text : board.DrawnTexts())
            if (band.contains(text.Cell))
                shown.append(text.Shown);
        // The separator keeps a name from being matched across the seam of two neighbouring cells.
        const QString all = shown.join(u'|');
        QStringList named{last.value(u"place"_s).toString(), last.value(u"horse"_s).toString(),
                          last.value(u"rider"_s).toString(), last.value(u"nation"_s).toString()};
        // Figures are appended one by one; empty entries are skipped below, so a field the feed
        // leaves blank asks nothing of the band.
        for (const QJsonValue figure : last.value(u"figures"_s).toArray())
            named.append(figure.toString());
        for (const QString& text : named)
            EXPECT_TRUE(text.isEmpty() || all.contains(text))
                << text.toStdString() << " not in " << all.toStdString();
    }

    QTemporaryDir m_dataDir;
    QTemporaryDir m_dir;
    QString m_out;
    // A fixed clock; it makes the retry time in the problem text predictable, one minute past this
    // time.
    QDateTime m_now{QDate(2026, 5, 17), QTime(10, 30)};
    showsim::ShowInfo m_show;
    TSvSettings m_settings;
    // Declared last, so m_settings and m_now exist before the cycle that refers to them is built;
    // the clock lambda reads m_now on every refresh.
    TRefreshCycle m_cycle{m_settings, [this] { return m_now; }, nullptr};
};

TEST_F(ScoreboardOnDemoShow, EveryDisciplineInBothLanguagesAndSizes)
{
    // Each case names a division by its competition number and section; the team case has none.
    // Both languages run over all cases, so every picture exists in German and English.
    const struct
    {
        const char* name;
        QString prnr;
        QString abtlg;
    } divisions[] = {
        {"jumping-finished", u"01"_s, u"1"_s},
        {"jumping-jumpoff-finished", u"03"_s, u"1"_s},
        {"jumping-running", u"03"_s, u"2"_s},
        {"team", u"04"_s, {}},
        {"dressage-one-judge", u"06"_s, u"1"_s},
        {"dressage-five-judges", u"08"_s, u"1"_s},
        {"driving", u"09"_s, u"1"_s},
        {"not-started", u"10"_s, u"1"_s},
    };
    for (const QString& language : {u"de"_s, u"en"_s}) {
        SCOPED_TRACE(language.toStdString());
        SwitchLanguage(language);
        for (const auto& d : divisions) {
            SCOPED_TRACE(d.name);
            const TRefreshResult result = Show(d.prnr, d.abtlg);
            // Every announced division must lead to a full rebuild; otherwise the cycle's error
            // text is printed.
            ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
            Shoot(QString::fromLatin1(d.name), result);
        }
    }
}

// Each state of a division shows what belongs to it: the places and the band while it
// runs, the final places once finished, the start order before the first result, the
// team ranking beside the places of a team division.
TEST_F(ScoreboardOnDemoShow, EachStateShowsItsOwnRows)
{
    // A finished division lists more than five places and has nobody left to start.
    const TRefreshResult finished = Show(u"01"_s, u"1"_s);
    EXPECT_TRUE(finished.Board.Finished);
    EXPECT_GT(finished.Board.Rows.size(), 5) << "the final places beyond the five of a running division";
    EXPECT_TRUE(finished.Board.Next.isEmpty());

    // A running division keeps to at most six rows and has a last result for the band.
    const TRefreshResult running = Show(u"03"_s, u"2"_s);
    EXPECT_FALSE(running.Board.Finished);
    EXPECT_LE(running.Board.Rows.size(), 6);
    EXPECT_TRUE(running.Board.HasLastResult);

    // Before any result there are no places, only the start order.
    const TRefreshResult before = Show(u"10"_s, u"1"_s);
    ASSERT_TRUE(before.Board.Rows.isEmpty());
    EXPECT_GT(before.Board.Next.size(), 3) << "the start order fills the space";
    TFraScoreboard board;
    board.SetBoard(before.Board);
    board.resize(1920, 1080);
    // Painting computes the layout, so DataRows is read only after grab.
    board.grab();
    EXPECT_GE(board.DataRows().size(), 8) << "start order rows below the title";

    const TRefreshResult team = Show(u"04"_s, {});
    ASSERT_FALSE(team.Board.Teams.isEmpty());
    // The same widget, still at full size, gets the team board; the first three teams must be
    // among the drawn texts.
    board.SetBoard(team.Board);
    board.grab();
    for (const TBoardTeam& t : team.Board.Teams.mid(0, 3)) {
        EXPECT_TRUE(std::any_of(board.DrawnTexts().begin(), board.DrawnTexts().end(),
                                [&](const TFraScoreboard::TDrawnText& d) { return d.Text == t.Team; }))
            << t.Team.toStdString();
    }
}

TEST_F(ScoreboardOnDemoShow, JumpOffEmptyDisplayAndProblem)
{
    // Plays the show until the third step that mentions a jump-off, then stops, so the board is
    // caught in the middle of the jump-off.
    showsim::ShowPlayer player(m_dir.path());
    int jumpedOff = 0;
    QString lastJumpOff;
    while (const auto step = player.step()) {
        if (step->text.contains(u"jump-off") && ++jumpedOff == 3) {
            lastJumpOff = step->text;
            break;
        }
    }
    ASSERT_EQ(jumpedOff, 3);
    // No new announcement is made; the board must be in its single jump-off round, named in
    // German.
    const TRefreshResult jumpOff = Refresh();
    ASSERT_EQ(jumpOff.Context.JumpOffCount, 1);
    EXPECT_EQ(jumpOff.Board.Round, u"Stechen"_s);
    EXPECT_FALSE(jumpOff.Board.Next.isEmpty()) << "the next starters need no typed participant count";
    ASSERT_TRUE(jumpOff.Board.HasLastResult);
    // Matching the horse followed by a colon ties the band to the step text without relying on the
    // rest of its wording.
    EXPECT_TRUE(lastJumpOff.contains(jumpOff.Board.LastResult.Horse + u':'))
        << "the band shows the last jump-off result: " << lastJumpOff.toStdString();
    Shoot(u"jumping-jumpoff-running"_s, jumpOff);

    // The jump-off played to its end: the band shows its last result.
    std::optional<showsim::PlayedStep> last;
    // Play continues while the steps belong to competition 032; the first step of another one ends
    // the loop, and last keeps the final step of 032.
    while (const auto step = player.step()) {
        if (step->pruefung != u"032"_s)
            break;
        last = step;
    }
    ASSERT_TRUE(last && last->text.contains(u"jump-off"));
    // Announces the division at the record of that last step, so the board shows its result.
    test::NotifyDivision(m_dir.path(), m_show.vnr, u"03"_s, u"2"_s, last->satz);
    const TRefreshResult ended = Refresh();
    ASSERT_TRUE(ended.Board.HasLastResult);
    EXPECT_TRUE(last->text.contains(ended.Board.LastResult.Horse + u':'))
        << ended.Board.LastResult.Horse.toStdString() << " / " << last->text.toStdString();
    EXPECT_EQ(ended.Board.Round, u"Stechen"_s);
    EXPECT_TRUE(ended.Board.Finished);
    Shoot(u"jumping-jumpoff-ended"_s, ended);

    // Deleting the first notify record leaves nothing announced, which the cycle must answer with
    // the empty display.
    DbfWriter(QDir(m_dir.path()).filePath(u"NOTIFY.DBF"_s)).markDeleted(1);
    const TRefreshResult empty = Refresh();
    ASSERT_EQ(empty.Decision, TRefreshDecision::EmptyDisplay);
    Shoot(u"empty"_s, empty);

    // A data folder that does not exist yields NoTables and a German problem text naming the retry
    // time, one minute after the fixed clock.
    m_settings.DBPath = QDir(m_dir.path()).filePath(u"gone"_s);
    const TRefreshResult problem = Refresh();
    ASSERT_EQ(problem.Decision, TRefreshDecision::NoTables);
    EXPECT_TRUE(problem.BoardProblem.startsWith(u"Datenordner nicht gefunden: "_s));
    EXPECT_TRUE(problem.BoardProblem.endsWith(u"nächster Versuch um 10:31:00"_s));
    Shoot(u"problem"_s, problem);
}

// Records what the rotation asks of the sponsor-logo window.
class RecordingLogoWindow final : public TSponsorLogoView
{
public:
    explicit RecordingLogoWindow(QStringList* calls) : m_calls(calls) {}
    // The file list is ignored; hide and show requests are appended in order to the caller's list,
    // which must outlive this window.
    void SetFiles(const QStringList&) override {}
    void HideLogo() override { m_calls->append(u"hide"_s); }
    void ShowNextLogo() override { m_calls->append(u"show"_s); }

private:
    QStringList* m_calls;
};

// With the scoreboard open the logos stand in its strip: the pages rotate as they do
// without a logo window, the logo window never grows, and the overview window shows
// only beside the result page.
TEST(ScoreboardPage, RotatesWithLogosAndKeepsTheFloatingWindowsOffTheBoard)
{
    // The config turns the scoreboard on. Side windows and the recording logo window factory are
    // installed before the first UpdateView so the view uses them.
    test::TUiFixture fixture;
    const QString folder = fixture.CreateShow();
    fixture.WriteConfig(folder, {{u"ShowScoreboard"_s, u"true"_s}});
    auto main = fixture.Start();
    TFrmUebersicht overview;
    TFrmMannschaft team;
    main->SetSideWindows(&overview, &team);
    QStringList calls;
    main->SetLogoWindowFactory([&calls] { return std::make_unique<RecordingLogoWindow>(&calls); });
    main->UpdateView(true);
    ASSERT_NE(main->LogoWindow(), nullptr) << "the demo show assigns logos to its running division";
    EXPECT_GT(main->Scoreboard()->LogoCount(), 0);
    QTabWidget* pages = test::Child<QTabWidget>(*main, u"PageControl1"_s);
    ASSERT_TRUE(pages->currentWidget()->isAncestorOf(main->Scoreboard())) << "the display opens on the board";
    EXPECT_FALSE(overview.isVisible());
    EXPECT_FALSE(team.isVisible());

    QList<bool> boardShown;
    QList<bool> overviewShown;
    // Four rotation ticks; the expected pages alternate, starting away from the board, and the
    // overview window shows only on the ticks that leave the board.
    for (int tick = 0; tick < 4; ++tick) {
        main->tiChangeViewTimer();
        boardShown.append(pages->currentWidget()->isAncestorOf(main->Scoreboard()));
        overviewShown.append(overview.isVisible());
    }
    EXPECT_EQ(boardShown, QList<bool>({false, true, false, true}));
    EXPECT_EQ(overviewShown, QList<bool>({true, false, true, false}));
    // The logo window is never asked to show a logo, since the logos sit in the board's own strip.
    EXPECT_EQ(calls.count(u"show"_s), 0);
    EXPECT_FALSE(team.isVisible()) << "no team division";
}

} // namespace
