// The display without a window, as a server runs it: the simulator enters results while
// it runs, and the service manager stops it.
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "ShowCreator.h"
#include "TestPaths.h"

#ifdef Q_OS_UNIX
#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Checks done() before each 50 ms sleep, so a condition already met returns at once. The result is
// false once the deadline passes.
template <typename Predicate> bool WaitFor(Predicate done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Starts the real binary with --headless and --dump-each, plays results into the show with the
// simulator, then sends SIGTERM. It checks the dump files, the stdout lines and the settings file
// written at exit.
TEST(Headless, RefreshesOnNewResultsDumpsEachRebuildAndStopsOnTerm)
{
    QTemporaryDir data;
    QTemporaryDir show;
    ASSERT_TRUE(data.isValid() && show.isValid());
    sv::showsim::ShowOptions options;
    options.date = QDate::currentDate();
    sv::showsim::createShow(show.path(), options);
    const QString config = QDir(data.path()).filePath(u"Server.svcfg"_s);
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A minimal settings file: DBPath points at the show and UpdateInterval is 1000. It has no
        // <ShowResult>, so finding one at the end proves the program rewrote the file.
        file.write(
            u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<settings>\r\n<Common>\r\n<DBPath>%1"
            "</DBPath>\r\n</Common>\r\n<Viewer>\r\n<UpdateInterval>1000</UpdateInterval>\r\n"
            "</Viewer>\r\n</settings>\r\n"_s.arg(show.path())
                .toLatin1());
    }
    const QString dumps = QDir(data.path()).filePath(u"dumps"_s);

    QProcess display;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program at the temporary folder, so its log and saved settings land where the
    // test looks.
    environment.insert(u"SVIEWER_DATA_DIR"_s, data.path());
    // Whatever the caller's platform: the headless display needs no screen.
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"DISPLAY"_s);
    display.setProcessEnvironment(environment);
    display.start(sv::test::stageDir() + u"/sviewer"_s, {config, u"--headless"_s, u"--dump-each"_s, dumps});
    ASSERT_TRUE(display.waitForStarted(30000));
    const auto dumpFiles = [&dumps] { return QDir(dumps).entryList({u"*.json"_s}, QDir::Files, QDir::Name); };
    // Waiting for the first dump makes sure the initial rebuild happened before any result is
    // played, so the count below starts from a known one.
    ASSERT_TRUE(WaitFor([&] { return !dumpFiles().isEmpty(); }, 60000)) << "the first refresh rebuilds";

    constexpr int results = 3;
    QProcess player;
    // The simulator writes each result spaced by --interval, giving the display time to rebuild
    // between them.
    player.start(sv::test::stageDir() + u"/sviewer-showsim"_s,
                 {u"play"_s, show.path(), u"--interval"_s, u"1.5"_s, u"--steps"_s, QString::number(results)});
    ASSERT_TRUE(player.waitForFinished(60000));
    ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().constData();
    // At least the initial rebuild plus one per played result.
    EXPECT_TRUE(WaitFor([&] { return dumpFiles().size() >= 1 + results; }, 30000)) << dumpFiles().size();

    ::kill(static_cast<pid_t>(display.processId()), SIGTERM);
    // A SIGTERM must end the program like a normal quit: normal exit status and code 0.
    ASSERT_TRUE(display.waitForFinished(30000));
    EXPECT_EQ(display.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(display.exitCode(), 0) << display.readAllStandardError().constData();

    // One dump per rebuild, numbered in order, each a new last result.
    const QStringList files = dumpFiles();
    // Each dump's (PRNR, ABTLG, LastResultRecord) triple; 1 + results distinct triples show every
    // rebuild saw a different last result.
    std::set<std::tuple<QString, QString, int>> lastResults;
    for (int i = 0; i < files.size(); ++i) {
        // Dumps are numbered from 1 and zero-padded to six digits, so the first is 000001.json and
        // name order is dump order.
        EXPECT_EQ(files[i], u"%1.json"_s.arg(i + 1, 6, 10, QChar(u'0')));
        QFile file(QDir(dumps).filePath(files[i]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject dump = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(dump[u"decision"_s].toString(), u"fullRebuild"_s);
        const QJsonObject context = dump[u"context"_s].toObject();
        lastResults.insert({context[u"PRNR"_s].toString(), context[u"ABTLG"_s].toString(),
                            context[u"LastResultRecord"_s].toInt()});
    }
    EXPECT_EQ(lastResults.size(), 1u + results);

    // A line per refresh: time, decision, division, milliseconds; as many rebuilds as dumps.
    const QStringList lines =
        QString::fromLocal8Bit(display.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Every stdout line: an ISO date-time, one of the five decisions, a division token and a
    // duration in milliseconds.
    static const QRegularExpression shape(
        u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d (fullRebuild|skipped|emptyDisplay|noTables|failed) \\S+ \\d+ ms"_s);
    int rebuilds = 0;
    for (const QString& line : lines) {
        EXPECT_TRUE(shape.match(line).hasMatch()) << line.toStdString();
        rebuilds += line.contains(u" fullRebuild "_s) ? 1 : 0;
    }
    // Each fullRebuild line must have produced exactly one dump.
    EXPECT_EQ(rebuilds, files.size());

    // Stopped as at a normal exit: the whole settings file written, the log kept.
    QFile saved(config);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("<ShowResult>")) << text.constData();
    EXPECT_TRUE(text.contains("<UpdateInterval>1000</UpdateInterval>")) << text.constData();
    EXPECT_TRUE(QFile::exists(QDir(data.path()).filePath(u"SViewer.log"_s)));
}

} // namespace
#endif
