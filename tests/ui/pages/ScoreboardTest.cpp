#include <gtest/gtest.h>

#include <QMenu>

#include <QAction>
#include <QDir>
#include <QImage>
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
#include "i18n/Translation.h"
#include "refresh/RefreshCycle.h"
#include "ui/pages/FraScoreboard.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// A dark arena design with a readable family; the board sizes the type itself.
TDesign arenaDesign()
{
    TDesign design;
    design.Font.Name = u"DejaVu Sans"_s;
    design.Font.Color = clWhite;
    design.BackgroundColor = clBlack;
    design.FontColorHighlighted = clBlack;
    design.BackgroundColorHighlighted = clYellow;
    design.FontColorCaption = clWhite;
    design.BackgroundColorCaption = clNavy;
    return design;
}

// The demo show in German, refreshed division by division as the display sees it.
class ScoreboardOnDemoShow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("SVIEWER_DATA_DIR", m_dataDir.path().toLocal8Bit());
        SetLocaleFolder(QDir(test::stageDir()).filePath(u"locale"_s));
        SwitchLanguage(u"de"_s);
        showsim::ShowOptions options;
        options.date = m_now.date();
        m_show = showsim::createShow(m_dir.path(), options);
        m_settings.SetDefaults();
        m_settings.DBPath = m_dir.path();
        m_out = QDir::current().filePath(u"scoreboard"_s);
        QDir().mkpath(m_out);
    }
    void TearDown() override
    {
        SwitchLanguage(u"C"_s);
        SetLocaleFolder({});
        qunsetenv("SVIEWER_DATA_DIR");
    }

    TRefreshResult Show(const QString& prnr, const QString& abtlg)
    {
        test::NotifyDivision(m_dir.path(), m_show.vnr, prnr, abtlg);
        return Refresh();
    }

    TRefreshResult Refresh()
    {
        TRefreshInputs inputs;
        inputs.Force = true;
        inputs.ResultPageOpen = true;
        return m_cycle.UpdateView(inputs);
    }

    // Paints the board at both sizes, keeps the pictures and checks what a spectator
    // needs: rows of at least 32 pixels at 1080 lines, the last result on its band.
    void Shoot(const QString& name, const TRefreshResult& result)
    {
        TFraScoreboard board;
        board.SetDesign(arenaDesign());
        if (result.BoardBuilt)
            board.SetBoard(result.Board);
        board.SetProblem(result.BoardProblem);
        for (const QSize size : {QSize(1920, 1080), QSize(1280, 720)}) {
            SCOPED_TRACE(size.height());
            board.resize(size);
            const QImage image = board.grab().toImage();
            const QString file = QDir(m_out).filePath(u"%1-%2.png"_s.arg(name).arg(size.height()));
            EXPECT_TRUE(image.save(file)) << file.toStdString();
            EXPECT_GE(board.RowHeight(), 32 * size.height() / 1080);
            const QColor lastBand = image.pixelColor(4, int(board.RowHeight() * 1.7));
            EXPECT_EQ(lastBand == QColor(Qt::yellow), board.Board().HasLastResult) << name.toStdString();
            const QColor foot = image.pixelColor(4, size.height() - 4);
            EXPECT_EQ(foot == QColor(Qt::yellow), !board.Problem().isEmpty()) << name.toStdString();
        }
    }

    QTemporaryDir m_dataDir;
    QTemporaryDir m_dir;
    QString m_out;
    QDateTime m_now{QDate(2026, 5, 17), QTime(10, 30)};
    showsim::ShowInfo m_show;
    TSvSettings m_settings;
    TRefreshCycle m_cycle{m_settings, [this] { return m_now; }, nullptr};
};

TEST_F(ScoreboardOnDemoShow, EveryDisciplineAtBothSizes)
{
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
    for (const auto& d : divisions) {
        SCOPED_TRACE(d.name);
        const TRefreshResult result = Show(d.prnr, d.abtlg);
        ASSERT_EQ(result.Decision, TRefreshDecision::FullRebuild) << result.ErrorText.toStdString();
        Shoot(QString::fromLatin1(d.name), result);
    }
}

TEST_F(ScoreboardOnDemoShow, JumpOffEmptyDisplayAndProblem)
{
    showsim::ShowPlayer player(m_dir.path());
    int jumpedOff = 0;
    while (const auto step = player.step()) {
        if (step->text.contains(u"jump-off") && ++jumpedOff == 3)
            break;
    }
    ASSERT_EQ(jumpedOff, 3);
    const TRefreshResult jumpOff = Refresh();
    ASSERT_EQ(jumpOff.Context.JumpOffCount, 1);
    EXPECT_EQ(jumpOff.Board.Round, u"Stechen"_s);
    EXPECT_FALSE(jumpOff.Board.Next.isEmpty()) << "the next starters need no typed participant count";
    Shoot(u"jumping-jumpoff-running"_s, jumpOff);

    DbfWriter(QDir(m_dir.path()).filePath(u"NOTIFY.DBF"_s)).markDeleted(1);
    const TRefreshResult empty = Refresh();
    ASSERT_EQ(empty.Decision, TRefreshDecision::EmptyDisplay);
    Shoot(u"empty"_s, empty);

    m_settings.DBPath = QDir(m_dir.path()).filePath(u"gone"_s);
    const TRefreshResult problem = Refresh();
    ASSERT_EQ(problem.Decision, TRefreshDecision::NoTables);
    EXPECT_TRUE(problem.BoardProblem.startsWith(u"Datenordner nicht gefunden: "_s));
    EXPECT_TRUE(problem.BoardProblem.endsWith(u"nächster Versuch um 10:31:00"_s));
    Shoot(u"problem"_s, problem);
}

} // namespace
