#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "PublishFixture.h"
#include "config/SvSettings.h"
#include "publish/Publisher.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using Browser = PublishTest;

// Headless Chromium on a local file: the DOM after loading, or a screenshot.
QByteArray Chromium(const QStringList& arguments)
{
    QTemporaryDir profile;
    QProcess chromium;
    chromium.setStandardErrorFile(QProcess::nullDevice());
    chromium.start(u"chromium"_s,
                   QStringList{u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--disable-quic"_s,
                               u"--no-first-run"_s, u"--disable-background-networking"_s,
                               u"--disable-component-update"_s, u"--disable-sync"_s, u"--hide-scrollbars"_s,
                               u"--user-data-dir="_s + profile.path()} +
                       arguments);
    chromium.waitForFinished(120000);
    return chromium.readAllStandardOutput();
}

// The page in a real browser: the refresh line and the style sheet are there, the
// texts are what the show holds (umlauts of the Windows-1252 bytes and the markup
// of a rider's name shown as text), on a desktop and on a phone width.
TEST_F(Browser, ShowsThePage)
{
    if (QStandardPaths::findExecutable(u"chromium"_s).isEmpty())
        GTEST_SKIP() << "chromium is not installed";
    TJumpingShow show;
    const auto settings = Settings(show);
    QTemporaryDir pages;
    TPublisher publisher(*settings, nullptr, StyleFolder());
    publisher.SetOutputFolder(pages.path());
    const QString page = publisher.Publish(Refresh(*settings)).Path;
    ASSERT_FALSE(page.isEmpty());
    const QString url = u"file://"_s + page;

    const QString dom = QString::fromUtf8(Chromium({u"--dump-dom"_s, url}));
    EXPECT_TRUE(dom.contains(u"<meta http-equiv=\"refresh\" content=\"5; URL=./VA415_05_B.html\">"_s))
        << dom.toStdString();
    EXPECT_TRUE(dom.contains(u"<link rel=\"stylesheet\" href=\"./style.css\" type=\"Text/css\">"_s));
    EXPECT_TRUE(dom.contains(u"<h4>Verden-&nbsp;[{Prüfung&nbsp;Nr.}:&nbsp;05/B-Großer&nbsp;Preis]</h4>"_s));
    EXPECT_TRUE(dom.contains(u"Preis der Ölmühle &amp; Söhne<br>"_s));
    EXPECT_TRUE(dom.contains(u"<td>Jörg&nbsp;Weiß</td>"_s));
    EXPECT_TRUE(dom.contains(u"<td>&lt;b&gt;Tom&nbsp;&amp;&nbsp;\"Jerry\"&lt;/b&gt;</td>"_s));
    EXPECT_FALSE(dom.contains(u"<b>"_s));

    // Neon's black background shows that the style sheet was loaded.
    for (const int width : {1280, 390}) {
        SCOPED_TRACE(width);
        const QString shot = pages.filePath(u"shot%1.png"_s.arg(width));
        Chromium({u"--screenshot="_s + shot, u"--window-size=%1,900"_s.arg(width), url});
        const QImage image(shot);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), width);
        EXPECT_EQ(image.pixelColor(2, image.height() - 2), QColor(Qt::black));
    }
}

} // namespace
} // namespace sv::test
