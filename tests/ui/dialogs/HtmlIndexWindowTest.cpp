#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "UiFixture.h"
#include "config/SvSettings.h"
#include "core/ViewerCore.h"
#include "i18n/Translation.h"
#include "publish/PublishRuns.h"
#include "publish/Publisher.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::Child;

namespace {

TEST(HtmlIndexWindow, BuildsTheIndexWhileTheDisplayRunsOn)
{
    test::TUiFixture fixture;
    fixture.WriteConfig(fixture.CreateShow(), {{u"ShowHTML"_s, u"true"_s}});
    auto main = fixture.Start();
    main->UpdateView(true);
    QAction* index = Child<QAction>(*main, u"AHTMLIndex"_s);
    ASSERT_TRUE(index->isEnabled());

    index->trigger();
    QPointer<QProgressDialog> progress = Child<QProgressDialog>(*main, u"IndexProgress"_s);
    ASSERT_TRUE(progress);
    EXPECT_FALSE(progress->isModal());
    TPublisher& publisher = main->Core().Publisher();
    ASSERT_GT(publisher.HtmlIndexSize(), 1);
    EXPECT_EQ(publisher.HtmlIndexDone(), 0) << "the pages are written after the command returned";
    QAction* options = Child<QAction>(*main, u"AOptionen"_s);
    EXPECT_FALSE(options->isEnabled()) << "the settings stay as the index reads them";

    // The display refreshes between the steps; a second command shows the running index.
    main->UpdateView(true);
    index->trigger();
    EXPECT_EQ(main->findChildren<QProgressDialog*>().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 30000));
    EXPECT_TRUE(options->isEnabled());

    const QString written = QDir(main->Settings().HtmlDir).filePath(u"index.html"_s);
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(main->StatusText(0), Translate(u"@HTML-Index erstellt: %s@"_s).replace(u"%s"_s, written));
}

TEST(HtmlIndexWindow, CountsTheFilesSentToTheServer)
{
    QTemporaryDir root;
    test::TAnonymousFtpServer server(root.path(), true);
    ASSERT_NE(server.Port(), 0) << "pyftpdlib did not start";
    test::TUiFixture fixture;
    fixture.WriteConfig(fixture.CreateShow(),
                        {{u"FTP"_s, u"<Host>127.0.0.1</Host><Port>"_s + QString::number(server.Port()) +
                                        u"</Port><Username>anonymous</Username><Upload>true</Upload>"_s}});
    auto main = fixture.Start();
    main->UpdateView(true);
    TPublisher& publisher = main->Core().Publisher();
    ASSERT_TRUE(publisher.WaitForUploads()) << "the page of the refresh went up";
    QSignalSpy sent(&publisher, &TPublisher::FilesSent);

    Child<QAction>(*main, u"AHTMLIndex"_s)->trigger();
    QPointer<QProgressDialog> progress = Child<QProgressDialog>(*main, u"IndexProgress"_s);
    ASSERT_TRUE(progress);
    const int pages = publisher.HtmlIndexSize();
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 60000))
        << "closes once all files are sent";

    // Every division's page, the index and the style sheet (where the program has it),
    // in the event's folder.
    const bool styleSheet = QFileInfo::exists(QDir(StyleSheetFolder()).filePath(u"Neon.css"_s));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.constLast().at(0).toInt(), pages + 1 + (styleSheet ? 1 : 0));
    const QStringList eventFolders = QDir(root.path()).entryList({u"VA*"_s}, QDir::Dirs);
    ASSERT_EQ(eventFolders.size(), 1);
    const QStringList onServer = QDir(root.filePath(eventFolders.constFirst())).entryList(QDir::Files);
    EXPECT_TRUE(onServer.contains(u"index.html"_s));
    EXPECT_EQ(onServer.contains(u"style.css"_s), styleSheet);
    EXPECT_GE(onServer.size(), pages + 1);
}

} // namespace
