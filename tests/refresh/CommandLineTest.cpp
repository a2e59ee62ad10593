/*
 * Checks how TCommandLine::Parse turns an argument list into its fields, and how the started
 * program answers some of them. Each test passes a list with the program name first and compares
 * the parsed fields. The clock test calls the TClock that the parse hands back. The start test
 * gives a parsed line to StartViewer, with the data folder set through SVIEWER_DATA_DIR. The help
 * test runs the staged binary from stageDir() and reads its standard output, so the program must
 * be built there first.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "TestPaths.h"
#include "refresh/CommandLine.h"
#include "refresh/ViewerStart.h"
#include "support/Exception.h"
#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

TEST(CommandLineTest, ViewerArguments)
{
    // Opening the temporary file makes it exist on disk. A name that doesn't exist is only taken
    // as configuration file when it ends in .svcfg, as the checks below show.
    QTemporaryFile config;
    ASSERT_TRUE(config.open());
    const QString program = u"sviewer"_s;

    // Switch names match in any letter case, and the date-time takes either a blank or a T between
    // date and time. Arguments keeps all six entries, the program name included.
    TCommandLine line =
        TCommandLine::Parse({program, config.fileName(), u"/debug"_s, u"/DateTime:2026-05-17 10:30:00"_s,
                             u"/DATETIME:2020-01-01T00:00:00"_s, u"/ShowAllEntries"_s});
    EXPECT_EQ(line.ConfigFile, config.fileName());
    EXPECT_TRUE(line.Debug);
    EXPECT_TRUE(line.ShowAllEntries);
    EXPECT_FALSE(line.ShowChangeLog);
    EXPECT_EQ(line.DateTimeText, u"2026-05-17 10:30:00"_s) << "the first one counts";
    // Clock() returns a callable that yields the fixed moment parsed from DateTimeText instead of
    // the system time.
    EXPECT_EQ(line.Clock()(), QDateTime(QDate(2026, 5, 17), QTime(10, 30)));
    EXPECT_EQ(line.Arguments.size(), 6);

    // Only an existing file in first place is the configuration file, or a configuration
    // file still to be made: that start says so, and the first save creates it.
    EXPECT_EQ(TCommandLine::Parse({program, u"/DEBUG"_s, config.fileName()}).ConfigFile, QString());
    // A missing file is still taken when it carries the .svcfg ending.
    EXPECT_EQ(TCommandLine::Parse({program, u"nowhere.svcfg"_s}).ConfigFile, u"nowhere.svcfg"_s);
    // A misspelt switch counts neither as a switch nor as a configuration file.
    EXPECT_EQ(TCommandLine::Parse({program, u"/DEBGU"_s}).ConfigFile, QString());
    // A missing file with any other ending is not taken.
    EXPECT_EQ(TCommandLine::Parse({program, u"nowhere.txt"_s}).ConfigFile, QString());

    // The headless options are taken out before the viewer's arguments are read.
    line = TCommandLine::Parse({program, u"--once"_s, u"--dump"_s, u"out.json"_s, config.fileName(),
                                u"--view-width"_s, u"800"_s, u"/SHOWCHANGELOG"_s, u"--html"_s, u"pages"_s,
                                u"--html-index"_s, u"index"_s});
    // --dump, --view-width, --html and --html-index each take the argument that follows them, so
    // out.json is never read as the configuration file.
    EXPECT_TRUE(line.Once);
    EXPECT_EQ(line.DumpFile, u"out.json"_s);
    EXPECT_EQ(line.ViewWidth, 800);
    EXPECT_EQ(line.HtmlDir, u"pages"_s);
    EXPECT_EQ(line.HtmlIndexDir, u"index"_s);
    EXPECT_EQ(line.ConfigFile, config.fileName());
    EXPECT_TRUE(line.ShowChangeLog);
    EXPECT_FALSE(line.ShowVersion);
    // Without --view-width the width is 1920.
    EXPECT_EQ(TCommandLine::Parse({program}).ViewWidth, 1920);

    // --VERSION in capitals still sets ShowVersion, and the configuration file after it is still
    // found.
    line = TCommandLine::Parse({program, u"--VERSION"_s, config.fileName()});
    EXPECT_TRUE(line.ShowVersion);
    EXPECT_EQ(line.ConfigFile, config.fileName());
    EXPECT_EQ(TCommandLine::VersionLine(), u"SViewer "_s + ProgramVersionText());
}

TEST(CommandLineTest, ClockWithoutDateTimeIsTheSystemClock)
{
    // Without /DATETIME the clock follows the system time, and two seconds allow for a slow
    // machine.
    const TClock clock = TCommandLine::Parse({u"sviewer"_s}).Clock();
    EXPECT_LE(qAbs(clock().secsTo(QDateTime::currentDateTime())), 2);
    // An unreadable date-time doesn't make Parse fail. The EConvertError comes only when the clock
    // is called.
    const TClock bad = TCommandLine::Parse({u"sviewer"_s, u"/DATETIME:morgen"_s}).Clock();
    EXPECT_THROW(bad(), EConvertError);
}

TEST(CommandLineTest, AConfigurationFileStillToBeMadeIsNamedAtStart)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // Points the viewer's data at a temporary folder, so no real user data is touched. It is unset
    // again before the final check.
    qputenv("SVIEWER_DATA_DIR", QFile::encodeName(data.path()));
    const QString config = data.filePath(u"Ring 2.svcfg"_s);
    const TCommandLine line = TCommandLine::Parse({u"sviewer"_s, config});
    {
        // The start lives in its own block, so its settings and log are destroyed before the
        // environment is reset and the file is checked.
        const TViewerStart start = StartViewer(line);
        EXPECT_EQ(start.Settings->ConfigFile, config);
        EXPECT_TRUE(start.SettingsReport.contains(config)) << start.SettingsReport.toStdString();
        // The settings report is also the last entry written to the log.
        EXPECT_EQ(start.Log->Entries().constLast().Text, start.SettingsReport);
        start.Settings->SaveSettings();
    }
    qunsetenv("SVIEWER_DATA_DIR");
    EXPECT_TRUE(QFileInfo(config).isFile());
}

TEST(CommandLineTest, HelpPrintsTheUsageInsteadOfStarting)
{
    QProcess program;
    // Thirty seconds allow for a slow start of the staged program.
    program.start(stageDir() + u"/sviewer"_s, {u"--help"_s});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(output.startsWith(u"Usage: sviewer"_s)) << output.toStdString();
    // Every switch and option the program takes.
    for (const char* named :
         {"/DATETIME:", "/DEBUG", "/SHOWALLENTRIES", "/SHOWCHANGELOG", "--once --dump FILE", "--view-width N",
          "--once --html DIR", "--html-index DIR", "--screenshot FILE", "--screenshot-each DIR", "--headless",
          "--dump-each DIR", "--version", "--help"})
        EXPECT_TRUE(output.contains(QLatin1String(named))) << named;
    // The switch only changes what the about box shows.
    const QString changeLog = output.section(u"/SHOWCHANGELOG"_s, 1).section(u'\n', 0, 0);
    // The text checked here runs from the first /SHOWCHANGELOG to the end of that line, which is
    // the switch's own help text.
    EXPECT_TRUE(changeLog.contains(u"about box"_s)) << changeLog.toStdString();
    EXPECT_FALSE(changeLog.contains(u"at start"_s));
}

} // namespace
} // namespace sv::test
