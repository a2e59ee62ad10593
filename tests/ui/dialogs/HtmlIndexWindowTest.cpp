/*
 * Covers the main window's HTML index command. Triggering AHTMLIndex opens the non-modal window
 * IndexProgress, and the publisher writes its pages only after the command returns. While it runs,
 * the settings action is disabled and a second trigger reuses the same window. The window deletes
 * itself when the index ends, and the status bar then reports the result. One test counts uploads
 * through a local pyftpdlib server, and another points FTP at port 1 to force a failed upload.
 * Each test first refreshes the view once with the timers set far off.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "UiFixture.h"
#include "config/SvSettings.h"
#include "core/ViewerCore.h"
#include "i18n/Translation.h"
#include "publish/PublishRuns.h"
#include "publish/Publisher.h"
#include "ui/dialogs/HtmlIndexWindow.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::Child;

namespace {

// Settings for a test that reads the status bar at its end: no refresh of the timers in
// between, which clears the panel as every refresh does.
QList<std::pair<QString, QString>> WithoutTicks(QList<std::pair<QString, QString>> viewer)
{
    // 600000 ms is ten minutes, well beyond the 30 s and 60 s waits, so no timer refresh clears
    // the status text before it is read.
    viewer.append({u"UpdateInterval"_s, u"600000"_s});
    viewer.append({u"UpdateInterval2"_s, u"600000"_s});
    return viewer;
}

TEST(HtmlIndexWindow, BuildsTheIndexWhileTheDisplayRunsOn)
{
    test::TUiFixture fixture;
    fixture.WriteConfig(fixture.CreateShow(), WithoutTicks({{u"ShowHTML"_s, u"true"_s}}));
    auto main = fixture.Start();
    // One refresh before the command, after which the index action is expected to be enabled.
    main->UpdateView(true);
    QAction* index = Child<QAction>(*main, u"AHTMLIndex"_s);
    ASSERT_TRUE(index->isEnabled());

    index->trigger();
    // The QPointer turns null when the window deletes itself, which is how the waits below see the
    // index end.
    QPointer<THtmlIndexWindow> progress = Child<THtmlIndexWindow>(*main, u"IndexProgress"_s);
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isModal());
    TPublisher& publisher = main->Core().Publisher();
    ASSERT_GT(publisher.HtmlIndexSize(), 1);
    // A count of zero right after trigger shows the work runs from the event loop, not inside
    // trigger.
    EXPECT_EQ(publisher.HtmlIndexDone(), 0) << "the pages are written after the command returned";
    QAction* options = Child<QAction>(*main, u"AOptionen"_s);
    EXPECT_FALSE(options->isEnabled()) << "the settings stay as the index reads them";

    // The display refreshes between the steps; a second command shows the running index.
    main->UpdateView(true);
    index->trigger();
    // The second trigger must find the running window rather than add another.
    EXPECT_EQ(main->findChildren<THtmlIndexWindow*>().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 30000));
    EXPECT_TRUE(options->isEnabled());

    const QString written = QDir(main->Settings().HtmlDir).filePath(u"index.html"_s);
    EXPECT_TRUE(QFileInfo::exists(written));
    // The expected text is the translated message with %s replaced by the full path of index.html.
    EXPECT_EQ(main->StatusText(0), Translate(u"@HTML-Index erstellt: %s@"_s).replace(u"%s"_s, written));
}

// The FTP settings of a server on 127.0.0.1 at port.
QString FtpAt(int port)
{
    // The fragment goes verbatim into the FTP element of the Viewer settings, since WriteConfig
    // does not escape it.
    return u"<Host>127.0.0.1</Host><Port>"_s + QString::number(port) +
           u"</Port><Username>anonymous</Username><Upload>true</Upload>"_s;
}

TEST(HtmlIndexWindow, ClosedByItsCloseButtonOrEscapeTheIndexGoesOnToItsEnd)
{
    test::TUiFixture fixture;
    fixture.WriteConfig(fixture.CreateShow(), WithoutTicks({{u"ShowHTML"_s, u"true"_s}}));
    auto main = fixture.Start();
    main->UpdateView(true);
    const QString written = QDir(main->Settings().HtmlDir).filePath(u"index.html"_s);
    QAction* options = Child<QAction>(*main, u"AOptionen"_s);
    // First round closes by close(), second by Escape. The file is removed first, so its existence
    // proves this round wrote it.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close button");
        QFile::remove(written);
        Child<QAction>(*main, u"AHTMLIndex"_s)->trigger();
        QPointer<THtmlIndexWindow> progress = Child<THtmlIndexWindow>(*main, u"IndexProgress"_s);
        ASSERT_TRUE(progress);
        ASSERT_EQ(main->Core().Publisher().HtmlIndexDone(), 0);
        if (escape)
            QTest::keyClick(progress, Qt::Key_Escape);
        else
            progress->close();
        // The window hides at once but is deleted only when the index ends, so the wait below
        // still has something to watch.
        EXPECT_FALSE(progress->isVisible());

        EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 30000));
        EXPECT_TRUE(QFileInfo::exists(written));
        EXPECT_TRUE(options->isEnabled());
        EXPECT_EQ(main->StatusText(0), Translate(u"@HTML-Index erstellt: %s@"_s).replace(u"%s"_s, written));
    }
}

TEST(HtmlIndexWindow, CountsTheIndexFilesNotThePagesOfRefreshesOnTheirWay)
{
    QTemporaryDir root;
    // The server is writable so uploads can land in root.
    test::TAnonymousFtpServer server(root.path(), true);
    ASSERT_NE(server.Port(), 0) << "pyftpdlib did not start";
    test::TUiFixture fixture;
    fixture.WriteConfig(fixture.CreateShow(), WithoutTicks({{u"FTP"_s, FtpAt(server.Port())}}));
    auto main = fixture.Start();
    TPublisher& publisher = main->Core().Publisher();
    // The spy is attached before the refresh, so files the refresh sends are recorded too.
    QSignalSpy sent(&publisher, &TPublisher::IndexFilesSent);
    // The refresh's page, "feed.json" and style sheet are on their way when the index starts.
    main->UpdateView(true);

    Child<QAction>(*main, u"AHTMLIndex"_s)->trigger();
    QPointer<THtmlIndexWindow> progress = Child<THtmlIndexWindow>(*main, u"IndexProgress"_s);
    ASSERT_TRUE(progress);
    // The index size is read right after trigger, while the window is open.
    const int pages = publisher.HtmlIndexSize();
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 60000)) << "closes once all are sent";
    const QStringList eventFolders = QDir(root.path()).entryList({u"VA*"_s}, QDir::Dirs);

    // Every division's page, the index and the style sheet (where the program has it), all
    // on the server when the window goes.
    const bool styleSheet = QFileInfo::exists(QDir(StyleSheetFolder()).filePath(u"Neon.css"_s));
    // For example, 5 pages with Neon.css present give 5 + 1 + 1 = 7.
    const int all = pages + 1 + (styleSheet ? 1 : 0);
    ASSERT_FALSE(sent.isEmpty());
    // Each emission carries a sent count and a total. The last must be (all, all), and every total
    // must equal all, so the refresh's own files are never counted.
    EXPECT_EQ(sent.constLast(), (QList<QVariant>{all, all}));
    for (const QList<QVariant>& count : sent)
        EXPECT_EQ(count.at(1).toInt(), all);
    ASSERT_EQ(eventFolders.size(), 1);
    // At least pages + 1 files, because the refresh's page and feed may sit beside the index
    // files.
    const QStringList onServer = QDir(root.filePath(eventFolders.constFirst())).entryList(QDir::Files);
    EXPECT_TRUE(onServer.contains(u"index.html"_s));
    EXPECT_EQ(onServer.contains(u"style.css"_s), styleSheet);
    EXPECT_GE(onServer.size(), pages + 1);
    EXPECT_EQ(main->StatusText(0),
              Translate(u"@HTML-Index erstellt: %s@"_s)
                  .replace(u"%s"_s, QDir(main->Settings().HtmlDir).filePath(u"index.html"_s)));
}

TEST(HtmlIndexWindow, AFailedIndexUploadIsSaidWhereTheIndexIsReported)
{
    // Nobody answers on port 1.
    test::TUiFixture fixture;
    fixture.WriteConfig(fixture.CreateShow(), WithoutTicks({{u"FTP"_s, FtpAt(1)}}));
    auto main = fixture.Start();
    // The spy is attached before the refresh so no failure emission is missed. Its first argument
    // is the reason shown in the status bar.
    QSignalSpy failed(&main->Core().Publisher(), &TPublisher::IndexUploadFailed);
    main->UpdateView(true);

    Child<QAction>(*main, u"AHTMLIndex"_s)->trigger();
    QPointer<THtmlIndexWindow> progress = Child<THtmlIndexWindow>(*main, u"IndexProgress"_s);
    ASSERT_TRUE(progress);
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 60000));
    // Exactly one failure for the whole index, not one per page.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(main->StatusText(0), Translate(u"@HTML-Index nicht hochgeladen: %s@"_s)
                                       .replace(u"%s"_s, failed.constFirst().at(0).toString()));
    EXPECT_TRUE(Child<QAction>(*main, u"AOptionen"_s)->isEnabled());
}

} // namespace
