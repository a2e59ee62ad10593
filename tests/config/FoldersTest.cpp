/*
 * Checks where TSvSettings puts its data and working folders, and when it removes them. Each
 * object gets its own folder below html, named by a braced GUID, which is expected to vanish when
 * the object is destroyed. A forked child that exits without destroying its object leaves a folder
 * behind, as a killed viewer would. The next construction should sweep that folder but spare the
 * folders of live objects. Other tests steer the data folder through SVIEWER_DATA_DIR and
 * XDG_DATA_HOME, and expect construction to throw when the folder cannot be made.
 */
#include <gtest/gtest.h>

#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "ConfigFixture.h"
#include "config/SvSettings.h"
#include "support/Exception.h"

using namespace Qt::StringLiterals;
using namespace sv;

using FoldersTest = ConfigTest;

TEST_F(FoldersTest, EachObjectHasAWorkingFolderOfItsOwnForItsLifetime)
{
    QString firstHtml;
    {
        TSvSettings first;
        TSvSettings second;
        EXPECT_EQ(first.DataDir, dataDir());
        EXPECT_EQ(GetDataFolder(), dataDir() + u'/');
        EXPECT_EQ(GetDefaultConfigFile(), dataDir() + u"/SViewer.svcfg"_s);
        // The data-folder prefix is cut off first, so only "/html/{GUID}" is matched: uppercase
        // hex in groups of 8-4-4-4-12 inside braces.
        EXPECT_TRUE(QRegularExpression(u"^/html/\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"_s)
                        .match(first.HtmlDir.mid(dataDir().size()))
                        .hasMatch())
            << first.HtmlDir.toStdString();
        EXPECT_NE(first.HtmlDir, second.HtmlDir);
        EXPECT_NE(first.InstanceGuid, second.InstanceGuid);
        ASSERT_TRUE(QFileInfo(first.HtmlDir).isDir());
        ASSERT_TRUE(QDir(first.HtmlDir).mkpath(u"img"_s));
        // writeFile is relative to the fixture root, so this reaches into first's own folder; a
        // nested file proves removal also clears non-empty subfolders.
        writeFile(u"data/html/"_s + QFileInfo(first.HtmlDir).fileName() + u"/img/a.png"_s, "png");
        firstHtml = first.HtmlDir;
    }
    // Both objects are destroyed at the closing brace; their folder must be gone while the shared
    // html parent stays.
    EXPECT_FALSE(QFileInfo::exists(firstHtml));
    EXPECT_TRUE(QFileInfo(dataDir() + u"/html"_s).isDir());
}

// A viewer that is killed leaves its working folder; the next start removes it, but
// never the folder of a viewer that still runs.
TEST_F(FoldersTest, AStartRemovesTheWorkingFoldersOfViewersThatAreGone)
{
    QString killed;
    // The pipe carries the child's folder path to the parent, which has no other way to learn it.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The child leaves through _exit, which runs no destructors, so its working folder survives
    // just as a killed process would leave it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* settings = new TSvSettings; // never destroyed: the process ends as if killed
        const QByteArray folder = settings->HtmlDir.toUtf8();
        (void)!write(pipeEnds[1], folder.constData(), size_t(folder.size()));
        _exit(0);
    }
    // Closing the unused write end lets read see end-of-file once the child exits instead of
    // blocking.
    close(pipeEnds[1]);
    char buffer[512] = {};
    // One byte stays free, so the zero-filled buffer remains terminated; length counts only the
    // bytes actually read.
    const ssize_t length = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GT(length, 0);
    killed = QString::fromUtf8(buffer, length);
    ASSERT_TRUE(QFileInfo(killed).isDir());

    const QString html = dataDir() + u"/html/"_s;
    ASSERT_TRUE(QDir().mkpath(html + u"old-unlocked"_s));
    ASSERT_TRUE(QDir().mkpath(html + u"new-unlocked"_s));
    // Only old-unlocked is dated an hour back; new-unlocked keeps the current time and must
    // survive the sweep.
    const timeval hourAgo{QDateTime::currentSecsSinceEpoch() - 3600, 0};
    const timeval times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(utimes(QFile::encodeName(html + u"old-unlocked"_s).constData(), times), 0);

    // running holds its folder while next starts and sweeps, so the checks show that a live folder
    // is never taken.
    TSvSettings running;
    TSvSettings next;
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(html + u"old-unlocked"_s));
    EXPECT_TRUE(QFileInfo(html + u"new-unlocked"_s).isDir()) << "a viewer may be about to lock it";
    EXPECT_TRUE(QFileInfo(running.HtmlDir).isDir());
    EXPECT_TRUE(QFileInfo(next.HtmlDir).isDir());
}

TEST_F(FoldersTest, DataFolderFollowsTheEnvironment)
{
    // The doubled trailing slash is expected to collapse into one.
    qputenv("SVIEWER_DATA_DIR", QFile::encodeName(dataDir() + u"//"_s));
    EXPECT_EQ(GetDataFolder(), dataDir() + u'/');
    qunsetenv("SVIEWER_DATA_DIR");
#ifndef Q_OS_WIN
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(u"xdg"_s)));
    EXPECT_EQ(GetDataFolder(), path(u"xdg/ZQ/Turnier/"_s));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetDataFolder(), QDir::homePath() + u"/.local/share/ZQ/Turnier/"_s);
    // The variable is restored only when it held a value; an unset one stays unset.
    if (!xdg.isEmpty())
        qputenv("XDG_DATA_HOME", xdg);
#endif
}

TEST_F(FoldersTest, AFolderThatCannotBeCreatedIsAnError)
{
    // A regular file named "file" makes "file/data" impossible to create, so the constructor must
    // throw with that path.
    const QString blocked = writeFile(u"file"_s, "not a folder");
    qputenv("SVIEWER_DATA_DIR", QFile::encodeName(blocked + u"/data"_s));
    try {
        TSvSettings settings;
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), u"Cannot create "_s + blocked + u"/data"_s);
    }
}
