/*
 * Drives the main window's HTML index action on a show configured with ShowHTML and checks that
 * the index is built in steps without blocking the window. The trigger returns with a non-modal
 * progress dialog and no pages written yet. A second trigger while it runs adds no second dialog.
 * When the dialog is gone, index.html must exist and the status bar must show the translated
 * finish message.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTest>

#include "UiFixture.h"
#include "config/SvSettings.h"
#include "core/ViewerCore.h"
#include "i18n/Translation.h"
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

    // The display refreshes between the steps; a second command shows the running index.
    main->UpdateView(true);
    index->trigger();
    EXPECT_EQ(main->findChildren<QProgressDialog*>().size(), 1);
    // The QPointer becomes null when the dialog is deleted. The wait runs the event loop for up to
    // 30 seconds so the index steps can proceed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 30000));

    const QString written = QDir(main->Settings().HtmlDir).filePath(u"index.html"_s);
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(main->StatusText(0), Translate(u"@HTML-Index erstellt: %s@"_s).replace(u"%s"_s, written));
}

} // namespace
