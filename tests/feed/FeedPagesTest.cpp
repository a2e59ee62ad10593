#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSize>
#include <QTemporaryDir>

#include "FeedTestBase.h"
#include "TestPaths.h"
#include "i18n/Translation.h"

using namespace Qt::StringLiterals;
using namespace sv;
using namespace sv::test;

namespace {

// The overlay and the board in headless Chromium, fed over the WebSocket by a German
// display. The screenshots stay in the build folder for people to look at.
class FeedPagesTest : public FeedTestBase
{
protected:
    void SetUp() override
    {
        FeedTestBase::SetUp();
        SetLocaleFolder(stageDir() + u"/locale"_s);
        SwitchLanguage(u"de"_s);
        Publish();
    }

    void TearDown() override
    {
        SetLocaleFolder({});
        FeedTestBase::TearDown();
    }

    // Runs Chromium on the page while this event loop serves it; returns its output.
    QByteArray Chromium(const QString& page, const QSize& size, const QStringList& action)
    {
        QTemporaryDir profile;
        QProcess chromium;
        chromium.setProcessChannelMode(QProcess::SeparateChannels);
        chromium.start(u"chromium"_s,
                       QStringList{u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s,
                                   u"--disable-quic"_s, u"--no-first-run"_s,
                                   u"--disable-background-networking"_s, u"--disable-component-update"_s,
                                   u"--disable-sync"_s, u"--user-data-dir="_s + profile.path(),
                                   u"--hide-scrollbars"_s,
                                   u"--window-size=%1,%2"_s.arg(size.width()).arg(size.height()),
                                   u"--virtual-time-budget=3000"_s} +
                           action + QStringList{Url(page)});
        EXPECT_TRUE(WaitFor([&] { return chromium.state() == QProcess::NotRunning; }, 60000));
        return chromium.readAllStandardOutput();
    }
};

} // namespace

TEST_F(FeedPagesTest, OverlayAndBoardShowTheDivisionFromTheWebSocket)
{
    const QString shots = QCoreApplication::applicationDirPath() + u"/feed-screenshots"_s;
    QDir().mkpath(shots);
    for (const QString& page : {u"/overlay"_s, u"/board"_s}) {
        SCOPED_TRACE(page.toStdString());
        const QString dom = QString::fromUtf8(Chromium(page, {1920, 1080}, {u"--dump-dom"_s}));
        // Last result, leader of the top five and what it takes to lead.
        EXPECT_TRUE(dom.contains(u"Schulz, Bernd"_s)) << dom.toStdString();
        EXPECT_TRUE(dom.contains(u"Meier, Anna"_s));
        EXPECT_TRUE(dom.contains(u"61,20"_s) || dom.contains(u"61.20"_s));
        for (const QSize size : {QSize(1920, 1080), QSize(390, 844)}) {
            const QString file = shots + page + u'-' + QString::number(size.width()) + u'x' +
                                 QString::number(size.height()) + u".png"_s;
            QFile::remove(file);
            Chromium(page, size, {u"--screenshot="_s + file, u"--default-background-color=00000000"_s});
            EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();
        }
    }
}
