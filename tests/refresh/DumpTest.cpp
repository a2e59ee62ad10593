/*
 * Tests the JSON dump of a refresh in two ways. One runs the staged program with --once --dump
 * against a fixture show and reads the file it writes. The other works in process, passing a
 * TRefreshResult to RefreshResultToJson with the parts that DumpPartsFor picks from the settings.
 * Settings are saved as a .svcfg file in the fixture's data folder. SVIEWER_DATA_DIR hands that
 * folder to the child process, so the program sees the same show and options as the test.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "RefreshTestBase.h"
#include "TestPaths.h"
#include "refresh/RefreshDump.h"
#include "refresh/TimeTable.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using DumpTest = RefreshTestBase;

// The staged program, started as a show office would: configuration file, a fixed
// moment, the dump written and the exit status.
TEST_F(DumpTest, OnceDumpEndToEnd)
{
    AddJumping(u"01"_s, u"A"_s, u"10:00:00"_s, u"A"_s);
    AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"2"_s, u"Abel, Bernd"_s);
    // Meier takes place 1 although added last, so she is the last rider in the dump.
    AddPlaced(u"01"_s, u"A"_s, u"002"_s, u"1"_s, u"Meier, Anna"_s);
    // With the fixed moment 10:30 and ResultByTimeTable set, division 01 at 10:00 is chosen
    // without any notification.
    m_settings->ResultByTimeTable = true;
    m_settings->Language = u"xx"_s;
    m_settings->ConfigFile = QDir(m_dataDir.path()).filePath(u"show.svcfg"_s);
    m_settings->SaveSettings();
    const QString dumpFile = QDir(m_dataDir.path()).filePath(u"dump.json"_s);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SVIEWER_DATA_DIR"_s, m_dataDir.path());
    program.setProcessEnvironment(environment);
    // The lambda restarts the same QProcess and waits up to a minute. Reading standard error
    // afterwards gives that run's output.
    const auto run = [&](const QStringList& arguments) {
        program.start(stageDir() + u"/sviewer"_s, arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        return program.exitCode();
    };

    ASSERT_EQ(
        run({u"--once"_s, u"--dump"_s, dumpFile, m_settings->ConfigFile, u"/DATETIME:2026-05-17T10:30:00"_s}),
        0)
        << program.readAllStandardError().toStdString();
    QFile file(dumpFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject dump = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(dump[u"caption"_s].toString(),
              u"RivavaZerire [123-Aachen] - [{Prüfung Nr.}: 01/A-Springprüfung Kl. L]"_s);
    const QJsonObject context = dump[u"context"_s].toObject();
    EXPECT_EQ(context[u"PRNR"_s].toString(), u"01"_s);
    EXPECT_EQ(context[u"PRART"_s].toString(), u"SP"_s);
    // The name is written without the blank after the comma.
    EXPECT_EQ(context[u"LastRiderName"_s].toString(), u"Meier,Anna"_s);
    EXPECT_EQ(dump[u"startsCount"_s].toInt(), 2);
    const QJsonObject ranking = dump[u"ranking"_s].toObject();
    EXPECT_EQ(ranking[u"formatRows"_s].toInt(), 1);
    EXPECT_EQ(ranking[u"rows"_s].toArray().size(), 4);
    // Only the presence of these parts is checked here, not their contents.
    for (const char* key : {"lastResult", "nextStarters", "startList", "team", "statistics", "jumpOffPanel",
                            "logos", "highlightedRanking", "highlightedStartList"})
        EXPECT_TRUE(dump.contains(QString::fromLatin1(key))) << key;

    // A refresh that fails: exit status 1 and the message on standard error.
    m_settings->DBPath = m_show->Folder() + u"/gone"_s;
    m_settings->SaveSettings();
    EXPECT_EQ(run({u"--once"_s, u"--dump"_s, dumpFile, m_settings->ConfigFile}), 1);
    EXPECT_FALSE(program.readAllStandardError().trimmed().isEmpty());
}

// The board and the timetable are in the dump exactly when a page or the feed shows
// them, built as the feed and the timetable page build them.
TEST_F(DumpTest, BoardAndTimeTableFollowTheOpenPages)
{
    AddJumping(u"01"_s, u"A"_s, u"10:00:00"_s, u"A"_s);
    AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"2"_s, u"Abel, Bernd"_s);
    // The notification points at Meier's record, so the board has a last result.
    m_show->AddNotification(QString(), u"01A"_s,
                            AddPlaced(u"01"_s, u"A"_s, u"002"_s, u"1"_s, u"Meier, Anna"_s));
    const struct
    {
        bool scoreboard;
        int feedPort;
        bool timeTable;
    } cases[] = {
        {false, 0, false}, {true, 0, false}, {false, 8080, false}, {false, 0, true}, {true, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scoreboard << ' ' << c.feedPort << ' ' << c.timeTable);
        m_settings->ShowScoreboard = c.scoreboard;
        m_settings->FeedPort = c.feedPort;
        m_settings->ShowTimeTable = c.timeTable;
        // Resets the cycle so the next refresh is built from the changed settings.
        m_cycle.reset();
        const TRefreshResult result = Refresh(true);
        const QJsonObject dump = RefreshResultToJson(result, DumpPartsFor(*m_settings));

        // The board is dumped when the scoreboard is shown or the feed port is above 0.
        ASSERT_EQ(dump.contains(u"board"_s), c.scoreboard || c.feedPort > 0);
        if (dump.contains(u"board"_s)) {
            const QJsonObject board = dump[u"board"_s].toObject();
            // The dumped board must equal BoardToJson of the result's board.
            EXPECT_EQ(board, BoardToJson(result.Board));
            const QJsonArray rows = board[u"rows"_s].toArray();
            ASSERT_EQ(rows.size(), 2);
            // Place text carries a trailing dot.
            EXPECT_EQ(rows[0].toObject()[u"place"_s].toString(), u"1."_s);
            EXPECT_TRUE(board[u"hasLastResult"_s].toBool());
        }

        ASSERT_EQ(dump.contains(u"timeTable"_s), c.timeTable);
        if (c.timeTable) {
            ASSERT_TRUE(result.TimeTable.has_value());
            const QJsonObject table = dump[u"timeTable"_s].toObject();
            // TimeTableHeaders(true) gives the column count both of the headings and of each row.
            EXPECT_EQ(table[u"headings"_s].toArray().size(), TimeTableHeaders(true).size());
            const QJsonArray rows = table[u"rows"_s].toArray();
            // The dump holds one row for each timetable entry.
            ASSERT_EQ(rows.size(), qsizetype(result.TimeTable->Entries.size()));
            ASSERT_FALSE(rows.isEmpty());
            EXPECT_EQ(rows[0].toArray().size(), TimeTableHeaders(true).size());
            EXPECT_EQ(table[u"highlighted"_s].toInt(), result.TimeTable->Highlighted);
            EXPECT_EQ(table[u"infoText"_s].toString(), result.TimeTable->InfoText);
            EXPECT_TRUE(table[u"error"_s].toString().isEmpty());
        }
    }
}

} // namespace
} // namespace sv::test
