#include <stdexcept>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ShowCreator.h"
#include "ShowPlayer.h"
#include "config/SvSettings.h"
#include "core/ViewTimer.h"
#include "core/ViewerCore.h"
#include "data/TableNames.h"
#include "data/dbf/DbfWriter.h"
#include "support/Grid.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;
using namespace sv;

namespace {

// A demo show of today, a configuration file pointing at it in a private data folder,
// and the core started on it as the display starts it.
class ViewerCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldDataDir = qgetenv("SVIEWER_DATA_DIR");
        qputenv("SVIEWER_DATA_DIR", m_data.path().toLocal8Bit());
        showsim::ShowOptions options;
        options.date = QDate::currentDate();
        showsim::createShow(m_show.path(), options);
    }

    void TearDown() override
    {
        m_core.reset();
        qputenv("SVIEWER_DATA_DIR", m_oldDataDir);
    }

    TViewerCore& Start(const QString& dbPath, int updateInterval = 10000, int updateInterval2 = 120000)
    {
        const QString config = QDir(m_data.path()).filePath(u"core.svcfg"_s);
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<settings>\r\n<Common>\r\n<DBPath>%1"
            "</DBPath>\r\n</Common>\r\n<Viewer>\r\n<UpdateInterval>%2</UpdateInterval>\r\n"
            "<UpdateInterval2>%3</UpdateInterval2>\r\n</Viewer>\r\n</settings>\r\n"_s.arg(dbPath)
                .arg(updateInterval)
                .arg(updateInterval2)
                .toLatin1());
        file.close();
        const TCommandLine commandLine = TCommandLine::Parse({u"sviewer"_s, config});
        m_core = std::make_unique<TViewerCore>(StartViewer(commandLine), commandLine);
        m_core->Start();
        return *m_core;
    }

    TViewTimer& UpdateTimer() { return *m_core->findChild<TViewTimer*>(u"tiUpdateView"_s); }
    TViewTimer& ForceTimer() { return *m_core->findChild<TViewTimer*>(u"tiForceUpdateView"_s); }

    // Whether any cell of the last refresh's ranking holds text.
    static bool RankingShows(const QSignalSpy& refreshes, const QString& text)
    {
        const TGrid& ranking = refreshes.constLast()[0].value<TRefreshResult>().Ranking.Grid;
        for (int row = 0; row < ranking.RowCount(); ++row) {
            for (int col = 0; col < ranking.ColCount(); ++col) {
                if (ranking.GetCell(col, row).contains(text))
                    return true;
            }
        }
        return false;
    }

    QTemporaryDir m_data;
    QTemporaryDir m_show;
    QByteArray m_oldDataDir;
    std::unique_ptr<TViewerCore> m_core;
};

TEST_F(ViewerCoreTest, TimersFollowEachRefresh)
{
    TViewerCore& core = Start(QString(), 5000, 90000);
    ASSERT_TRUE(UpdateTimer().IsRunning()) << "switched on at start";
    ASSERT_TRUE(ForceTimer().IsRunning());
    EXPECT_EQ(UpdateTimer().Interval(), 5000);
    EXPECT_EQ(ForceTimer().Interval(), 90000);

    // No folder set, then a folder that is missing: the tables do not open, the light
    // refresh retries at a slower pace and the forced one is only switched on for a folder.
    core.UpdateView(false);
    EXPECT_EQ(UpdateTimer().Interval(), RetryInterval);
    EXPECT_TRUE(UpdateTimer().Enabled());
    core.Settings().DBPath = m_show.path() + u"/missing"_s;
    core.DisableTimers();
    core.UpdateView(false);
    EXPECT_EQ(UpdateTimer().Interval(), RetryInterval);
    EXPECT_TRUE(UpdateTimer().Enabled()) << "every refresh switches the light refresh on again";
    EXPECT_TRUE(ForceTimer().Enabled());

    // The tables open again: the normal pace returns (not the retry pace for the rest of the day).
    core.Settings().DBPath = m_show.path();
    QSignalSpy refreshes(&core, &TViewerCore::Refreshed);
    core.UpdateView(false);
    ASSERT_EQ(refreshes.size(), 1);
    EXPECT_EQ(refreshes[0][0].value<TRefreshResult>().Decision, TRefreshDecision::FullRebuild);
    EXPECT_EQ(UpdateTimer().Interval(), 5000);
    EXPECT_TRUE(ForceTimer().IsRunning()) << "restarted by the full rebuild";

    // A table missing after the opening: the forced refresh stays off until a rebuild
    // succeeds, the light one keeps trying at its normal pace.
    const QString divisions = QDir(m_show.path()).filePath(u"PR1.DBF"_s);
    ASSERT_TRUE(QFile::rename(divisions, divisions + u".away"_s));
    core.UpdateView(true);
    EXPECT_EQ(refreshes.constLast()[0].value<TRefreshResult>().Decision, TRefreshDecision::Failed);
    EXPECT_FALSE(ForceTimer().Enabled());
    EXPECT_TRUE(UpdateTimer().IsRunning());
    EXPECT_EQ(UpdateTimer().Interval(), 5000);
    ASSERT_TRUE(QFile::rename(divisions + u".away"_s, divisions));
    core.UpdateView(false);
    EXPECT_EQ(refreshes.constLast()[0].value<TRefreshResult>().Decision, TRefreshDecision::FullRebuild);
    EXPECT_TRUE(ForceTimer().IsRunning());

    // The options apply the intervals again, which also ends a retry pace.
    core.Settings().DBPath.clear();
    core.UpdateView(false);
    core.Settings().UpdateInterval = 7000;
    core.ApplyTimerSettings();
    EXPECT_EQ(UpdateTimer().Interval(), 7000);
}

TEST_F(ViewerCoreTest, AListenerThatThrowsLeavesTheRefreshRunning)
{
    TViewerCore& core = Start(m_show.path());
    int calls = 0;
    const QMetaObject::Connection failing = QObject::connect(&core, &TViewerCore::Refreshed, [&calls] {
        ++calls;
        throw std::runtime_error("window fault");
    });
    EXPECT_THROW(core.UpdateView(true), std::runtime_error);
    EXPECT_TRUE(UpdateTimer().IsRunning());
    EXPECT_FALSE(core.Refreshing());

    // The timer-started refresh reports the fault and the next one runs as before.
    QStringList reported;
    core.setErrorHandler([&reported](const QString& message) { reported.append(message); });
    emit UpdateTimer().Timeout(0);
    EXPECT_EQ(reported, QStringList{u"window fault"_s});
    EXPECT_TRUE(UpdateTimer().IsRunning());
    QObject::disconnect(failing);
    QSignalSpy refreshes(&core, &TViewerCore::Refreshed);
    core.UpdateView(false);
    EXPECT_EQ(refreshes.size(), 1);
    EXPECT_EQ(calls, 2);
}

// An interval that cannot serve never stops the display nor makes it race: the timers
// get the default and the bound, and the log says so once at start.
TEST_F(ViewerCoreTest, IntervalsThatCannotServeAreReplacedAndLogged)
{
    TViewerCore& core = Start(m_show.path(), 0, 1);
    EXPECT_EQ(UpdateTimer().Interval(), 10000);
    EXPECT_EQ(ForceTimer().Interval(), MinUpdateInterval2);
    QStringList said;
    for (const TLogEntry& entry : core.Log()->Entries()) {
        if (entry.Severity == lesWarning)
            said << entry.Text;
    }
    ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said[0].contains(u"UpdateInterval"_s));
    EXPECT_TRUE(said[1].contains(u"UpdateInterval2"_s));
}

TEST_F(ViewerCoreTest, RefreshesNeverNest)
{
    // Both timers as short as a file can set them and a listener that lets events in
    // (and asks for another refresh itself): the refreshes still run one after the other.
    TViewerCore& core = Start(m_show.path(), MinUpdateInterval, MinUpdateInterval2);
    int depth = 0;
    int deepest = 0;
    int refreshes = 0;
    QObject::connect(&core, &TViewerCore::Refreshed, [&] {
        ++refreshes;
        deepest = std::max(deepest, ++depth);
        core.UpdateView(true);
        QCoreApplication::processEvents();
        --depth;
    });
    // Counted, not timed: a slow machine needs longer for the same refreshes.
    const QDeadlineTimer deadline(30000);
    while (refreshes < 20 && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_GE(refreshes, 20);
    EXPECT_EQ(deepest, 1);
}

TEST_F(ViewerCoreTest, ANewResultRefreshesAtOnceUnlessTheTimersArePaused)
{
    // The timers alone would take ten minutes.
    TViewerCore& core = Start(m_show.path(), 600000, 600000);
    core.UpdateView(true);
    QSignalSpy refreshes(&core, &TViewerCore::Refreshed);
    showsim::ShowPlayer player(m_show.path());

    core.DisableTimers();
    ASSERT_TRUE(player.step().has_value());
    QTest::qWait(4 * TViewerCore::ChangeSettleMs);
    EXPECT_EQ(refreshes.size(), 0) << "paused by a menu or dialog";

    core.EnableTimers();
    ASSERT_TRUE(player.step().has_value());
    ASSERT_TRUE(refreshes.wait(2000));
    EXPECT_EQ(refreshes.constLast()[0].value<TRefreshResult>().Decision, TRefreshDecision::FullRebuild);
}

} // namespace

TEST_F(ViewerCoreTest, AnEntryWrittenAfterTheNotificationIsShownOnceTheWriterIsQuiet)
{
    // The timers alone would take ten minutes.
    TViewerCore& core = Start(m_show.path(), 600000, 600000);
    core.UpdateView(true);
    QSignalSpy refreshes(&core, &TViewerCore::Refreshed);
    showsim::ShowPlayer player(m_show.path());

    // Result and notification written together: one rebuild, no second one.
    ASSERT_TRUE(player.step().has_value());
    ASSERT_TRUE(refreshes.wait(5000));
    QTest::qWait(2 * TViewerCore::FollowUpQuietMs);
    EXPECT_EQ(refreshes.size(), 1);

    // The notification came first; the tournament system writes the entry afterwards,
    // in several writes, and the light refreshes would see the same record and skip.
    const auto step = player.step();
    ASSERT_TRUE(step.has_value());
    ASSERT_TRUE(refreshes.wait(5000));
    ASSERT_EQ(refreshes.size(), 2);
    EXPECT_FALSE(RankingShows(refreshes, u"Nachgetragen"_s));
    DbfWriter entries(QDir(core.Cycle().Tables().Folder).filePath(core.Cycle().PerEventTables().Starters));
    for (const QString& name : {u"Nachgetr"_s, u"Nachgetragen"_s}) {
        entries.setField(step->satz, u"NAME", name);
        QTest::qWait(TViewerCore::FollowUpQuietMs / 4);
    }
    ASSERT_TRUE(refreshes.size() > 2 || refreshes.wait(5000));
    QTest::qWait(2 * TViewerCore::FollowUpQuietMs);
    ASSERT_EQ(refreshes.size(), 3) << "one more rebuild, once the writer was quiet";
    EXPECT_EQ(refreshes.constLast()[0].value<TRefreshResult>().Decision, TRefreshDecision::FullRebuild);
    EXPECT_TRUE(RankingShows(refreshes, u"Nachgetragen"_s));
}
