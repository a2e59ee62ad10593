#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "refresh/ChangeWatcher.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

// Generous: a loaded machine may deliver the change late. Only counts are checked.
constexpr int SignalWaitMs = 5000;
// Long enough past the watcher's delay for a second signal to have come.
constexpr int QuietMs = 800;

// Overwrites the start of the file in place, as the tournament system rewrites its row.
void WriteInPlace(const QString& path, const QByteArray& bytes = "row")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    file.write(bytes);
}

void Create(const QString& path, const QByteArray& bytes = "table")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// One signal arrives, and no second one after it.
void ExpectOneSignal(QSignalSpy& spy)
{
    EXPECT_TRUE(spy.count() > 0 || spy.wait(SignalWaitMs));
    QTest::qWait(QuietMs);
    EXPECT_EQ(spy.count(), 1);
    spy.clear();
}

void ExpectNoSignal(QSignalSpy& spy)
{
    QTest::qWait(QuietMs);
    EXPECT_EQ(spy.count(), 0);
}

class ChangeWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Create(Notify());
        m_watcher.Watch(m_dir.path());
    }

    QString Notify() const { return m_dir.filePath(u"NOTIFY.DBF"_s); }

    QTemporaryDir m_dir;
    TChangeWatcher m_watcher;
    QSignalSpy m_spy{&m_watcher, &TChangeWatcher::changed};
};

TEST_F(ChangeWatcherTest, WriteToTheNotificationGivesOneSignal)
{
    WriteInPlace(Notify());
    ExpectOneSignal(m_spy);
    WriteInPlace(Notify(), "next");
    ExpectOneSignal(m_spy);
}

TEST_F(ChangeWatcherTest, BurstOfWritesGivesOneSignal)
{
    // With the event loop running between the writes, as when another program writes.
    for (int i = 0; i < 20; ++i) {
        WriteInPlace(Notify(), QByteArray::number(i));
        QCoreApplication::processEvents();
    }
    ExpectOneSignal(m_spy);
}

TEST_F(ChangeWatcherTest, WritesThatNeverPauseStillGiveSignals)
{
    // A writer busy for seconds must not hold the display back until it stops.
    for (int i = 0; i < 125 && m_spy.isEmpty(); ++i) {
        WriteInPlace(Notify(), QByteArray::number(i));
        QTest::qWait(20);
    }
    EXPECT_FALSE(m_spy.isEmpty());
}

TEST_F(ChangeWatcherTest, ReadingGivesNoSignal)
{
    // The refresh reads the table: it must not start the next refresh itself.
    QFile file(Notify());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().isEmpty());
    file.close();
    ExpectNoSignal(m_spy);
}

TEST_F(ChangeWatcherTest, ReplacedFileIsStillWatched)
{
    const QString temporary = m_dir.filePath(u"NOTIFY.TMP"_s);
    Create(temporary, "new table");
    // A reader still holding the old file keeps it alive after the rename, and with it
    // a watch that stayed on it.
    QFile reader(Notify());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    ASSERT_EQ(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(Notify()).constData()),
              0);
    ExpectOneSignal(m_spy);
    // Only a watch on the new file sees a write in place.
    WriteInPlace(Notify());
    ExpectOneSignal(m_spy);
}

TEST_F(ChangeWatcherTest, NotificationTableCreatedLaterIsWatched)
{
    QTemporaryDir other;
    m_watcher.Watch(other.path());
    const QString notify = QDir(other.path()).filePath(u"notify.dbf"_s);
    Create(notify);
    ExpectOneSignal(m_spy);
    WriteInPlace(notify);
    ExpectOneSignal(m_spy);
    // The folder watched before is left alone.
    WriteInPlace(Notify());
    ExpectNoSignal(m_spy);
}

TEST_F(ChangeWatcherTest, PointerFileSwitchesToTheExportFolder)
{
    QTemporaryDir exportDir;
    const QString exportNotify = QDir(exportDir.path()).filePath(u"NOTIFY.DBF"_s);
    Create(exportNotify);
    Create(m_dir.filePath(u"expfold.sel"_s), QFile::encodeName(exportDir.path()) + "\r\n");
    ExpectOneSignal(m_spy);
    // Followed without being told again: the export copy's notification is watched...
    WriteInPlace(exportNotify);
    ExpectOneSignal(m_spy);
    // ... and the normal mode's one no longer.
    WriteInPlace(Notify());
    ExpectNoSignal(m_spy);
    // Removing the pointer file goes back to normal mode.
    ASSERT_TRUE(QFile::remove(m_dir.filePath(u"expfold.sel"_s)));
    ExpectOneSignal(m_spy);
    WriteInPlace(Notify());
    ExpectOneSignal(m_spy);
}

} // namespace

// The show folder seen through DBPath disappears and comes back, or the link that is
// DBPath is pointed at another copy: the next notification still gives a signal at
// once, without waiting for a refresh to arm the watch again.
TEST(ChangeWatcherFolders, AFolderThatComesBackOrMovesIsWatchedAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString show = dir.filePath(u"show"_s);
    const QString copy = dir.filePath(u"copy"_s);
    const QString link = dir.filePath(u"current"_s);
    for (const QString& folder : {show, copy}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        Create(folder + u"/NOTIFY.DBF"_s);
    }
    ASSERT_TRUE(QFile::link(show, link));

    struct Case
    {
        const char* name;
        QString DBPath;
        std::function<void()> change; // what happens to the folder
        QString notify;               // the table then written
    };
    const Case cases[] = {
        {"removed and restored", show,
         [&] {
             ASSERT_TRUE(QDir(show).removeRecursively());
             QTest::qWait(QuietMs);
             ASSERT_TRUE(QDir().mkpath(show));
             Create(show + u"/NOTIFY.DBF"_s);
         },
         show + u"/NOTIFY.DBF"_s},
        {"link pointed at another copy", link,
         [&] {
             ASSERT_TRUE(QFile::remove(link));
             ASSERT_TRUE(QFile::link(copy, link));
         },
         copy + u"/NOTIFY.DBF"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChangeWatcher watcher;
        QSignalSpy spy(&watcher, &TChangeWatcher::changed);
        watcher.Watch(c.DBPath);
        c.change();
        QTest::qWait(QuietMs);
        spy.clear();
        WriteInPlace(c.notify, "new result");
        ExpectOneSignal(spy);
    }
}

} // namespace sv::test
