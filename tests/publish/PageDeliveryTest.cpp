#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include "PublishFixture.h"
#include "config/SvSettings.h"
#include "publish/Publisher.h"
#include "publish/ResultPage.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using PageDelivery = PublishTest;

// A disk that takes files up to bytes only, for the object's life.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A full disk cuts a page short only when the buffered bytes are flushed: the
// good copy (which the server gets next) must stay, the failure be reported. Pages
// and the index are small enough to sit in the buffer until then.
TEST_F(PageDelivery, AFullDiskKeepsTheOldPage)
{
    TJumpingShow show;
    const auto settings = Settings(show);
    const QByteArray old = "<HTML>the good copy</HTML>\r\n";
    const struct
    {
        const char* name;
        QString file;
        std::function<TPageWrite(TPublisher&)> write;
    } cases[] = {
        {"result page", u"VA415_05_B.html"_s, [&](TPublisher& p) { return p.Publish(Refresh(*settings)); }},
        {"index", u"index.html"_s, [](TPublisher& p) { return p.BuildHtmlIndex(Inputs()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir pages;
        WriteFile(pages.filePath(c.file), old);
        TPublisher publisher(*settings, nullptr, StyleFolder());
        publisher.SetOutputFolder(pages.path());
        publisher.SetClock([] { return Now; });
        TPageWrite write;
        {
            const FullDisk disk(512);
            write = c.write(publisher);
        }
        EXPECT_TRUE(write.Path.isEmpty());
        EXPECT_FALSE(write.Error.isEmpty());
        EXPECT_EQ(ReadAll(pages.filePath(c.file)), old);
        EXPECT_TRUE(QDir(pages.path()).entryList({c.file + u".*"_s}, QDir::Files | QDir::Hidden).isEmpty())
            << "no temporary file left behind";
    }
}

// Numbers from the tables become page names, never paths: the page of such a
// division is written into the folder and the index links to it by that name.
TEST_F(PageDelivery, PageNamesAreNeverPaths)
{
    const struct
    {
        QString VNR, PRNR, ABTLG, name;
    } names[] = {
        {u"415"_s, u"05"_s, u"B"_s, u"VA415_05_B.html"_s},
        {u"415"_s, u"05"_s, u" "_s, u"VA415_05.html"_s},
        {u"415"_s, u".."_s, u"/"_s, u"VA415_--_-.html"_s},
        {u"../4"_s, u"0\\"_s, u"."_s, u"VA---4_0-_-.html"_s},
        {u"415"_s, u"0\u00e4"_s, u":"_s, u"VA415_0-_-.html"_s},
    };
    for (const auto& n : names)
        EXPECT_EQ(PageFileName(n.VNR, n.PRNR, n.ABTLG), n.name) << n.PRNR.toStdString();

    acceptance::TAcceptanceShow show;
    show.Competition({{u"PRNR"_s, u".."_s}, {u"PRFBEZ"_s, u"Springen"_s}, {u"DIS"_s, u"SPR"_s}});
    show.Division({{u"PRNR"_s, u".."_s},
                   {u"ABTLG"_s, u"/"_s},
                   {u"DATUM"_s, u"20.06.2026"_s},
                   {u"PRART"_s, u"SP"_s},
                   {u"ANZRI"_s, u"1"_s}});
    const auto settings = Settings(show);
    QTemporaryDir pages;
    TPublisher publisher(*settings, nullptr, StyleFolder());
    publisher.SetOutputFolder(pages.path());
    const TPageWrite index = publisher.BuildHtmlIndex(Inputs());
    ASSERT_TRUE(index.Error.isEmpty()) << index.Error.toStdString();
    EXPECT_TRUE(ReadAll(pages.filePath(u"VA415_--_-.html"_s)).contains("Keine"));
    EXPECT_TRUE(ReadAll(index.Path).contains("<A HREF=\"VA415_--_-.html\">"));
}

// The HTML folder gone for a while (a network drive, a removed stick): the failure
// is logged once, the page stays due in its newest state, and it is written once
// the folder is back, without waiting for another result.
TEST_F(PageDelivery, AnUnwritableFolderKeepsThePageDue)
{
    TJumpingShow show;
    const auto settings = Settings(show);
    QTemporaryDir root;
    const QString folder = root.filePath(u"html"_s);
    QTemporaryDir logDir;
    LogFile log(logDir.filePath(u"SViewer.log"_s));
    TPublisher publisher(*settings, &log, StyleFolder());
    publisher.SetOutputFolder(folder);
    publisher.SetClock([] { return Now; });
    publisher.SetRetryDelays(std::chrono::milliseconds(50), std::chrono::milliseconds(50));
    QStringList shown;
    QObject::connect(&publisher, &TPublisher::PageWritten, [&shown](const QString& path) { shown << path; });

    for (const bool doubleSpaced : {false, true}) {
        settings->RankingDoubleSpaced = doubleSpaced;
        const TPageWrite write = publisher.Publish(Refresh(*settings));
        EXPECT_TRUE(write.Path.isEmpty());
        EXPECT_FALSE(write.Error.isEmpty());
    }
    EXPECT_GT(publisher.DueCount(), 0);
    const auto errors = [&log] {
        return std::count_if(log.Entries().begin(), log.Entries().end(),
                             [](const TLogEntry& e) { return e.Severity == lesError; });
    };
    EXPECT_EQ(errors(), 1);

    ASSERT_TRUE(QDir().mkpath(folder));
    const QString page = QDir(folder).filePath(u"VA415_05_B.html"_s);
    for (int turn = 0; turn < 200 && publisher.DueCount() > 0; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_EQ(publisher.DueCount(), 0);
    EXPECT_EQ(ReadAll(page), PageBytes(ResultPageLines(Refresh(*settings), false, true, Now)));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(u"feed.json"_s)));
    EXPECT_EQ(shown, QStringList{page});
    EXPECT_EQ(errors(), 1);
}

} // namespace
} // namespace sv::test
