#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "Browser.h"
#include "FeedTestBase.h"
#include "TestPaths.h"
#include "i18n/Translation.h"
#include "publish/Publisher.h"

using namespace Qt::StringLiterals;
using namespace sv;
using namespace sv::test;

namespace {

// The live page as a show's web space serves it: the publisher writes the event
// folder (the FTP upload puts the same files on the server), a plain web server
// serves it, and headless Chromium keeps the page open while results come in.
class LivePageTest : public FeedTestBase
{
protected:
    void SetUp() override
    {
        FeedTestBase::SetUp();
        SetLocaleFolder(stageDir() + u"/locale"_s);
        SwitchLanguage(u"de"_s);
        // The display writes the feed every 4 s: 12 s without a new one means it stopped.
        m_settings->UpdateInterval2 = 4000;
        m_publisher = std::make_unique<TPublisher>(*m_settings, nullptr, QString());
        m_publisher->SetOutputFolder(m_site.path());
    }

    void TearDown() override
    {
        m_publisher.reset();
        SetLocaleFolder({});
        FeedTestBase::TearDown();
    }

    void Upload() { ASSERT_FALSE(m_publisher->Publish(Refresh(true)).Path.isEmpty()); }

    static QString Shows(const QString& text)
    {
        return u"document.body.innerText.includes(%1)"_s.arg(
            QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                .mid(1)
                .chopped(1));
    }

    QTemporaryDir m_site;
    std::unique_ptr<TPublisher> m_publisher;
};

const QString Notice = u"document.getElementById('notice')"_s;

} // namespace

TEST_F(LivePageTest, FollowsTheFeedThroughNotModifiedAnswersAndOutages)
{
    if (!TBrowser::Installed())
        GTEST_SKIP() << "chromium is not installed";
    Upload();
    for (const QString& file :
         {u"live.html"_s, u"live.js"_s, u"live-feed.js"_s, u"live.css"_s, u"feed.json"_s})
        EXPECT_TRUE(QFileInfo::exists(m_site.filePath(file))) << file.toStdString();
    TStaticWebServer web(m_site.path());
    ASSERT_TRUE(web.Start());
    TBrowser page(web.Url(u"/live.html?poll=1"_s));
    ASSERT_TRUE(page.Ready());
    EXPECT_TRUE(page.WaitUntil(Shows(u"Schulz, Bernd"_s)));
    EXPECT_TRUE(
        page.WaitUntil(u"/^aktualisiert vor \\d+ s$/.test(document.getElementById('age').textContent)"_s));

    // A new result appears without reloading the page.
    page.Evaluate(u"window.samePage = true"_s);
    Notify(m_third);
    Upload();
    EXPECT_TRUE(page.WaitUntil(u"document.getElementById('rider').textContent === 'Krüger, Cläre'"_s));

    // Unchanged, the server answers 304 and the page stays as it is.
    EXPECT_TRUE(WaitFor([&] { return web.Log().contains("\"GET /feed.json HTTP/1.1\" 304"); }, 20000));
    EXPECT_TRUE(page.Evaluate(u"window.samePage && document.getElementById('rider').textContent"_s) ==
                u"Krüger, Cläre"_s);
    EXPECT_TRUE(page.Evaluate(Notice + u".classList.contains('hidden')"_s).toBool());

    // The server gone: first the connection, then the display is reported stopped.
    web.Stop();
    EXPECT_TRUE(page.WaitUntil(Notice + u".textContent === 'Keine Verbindung zur Anzeige'"_s));
    EXPECT_TRUE(
        page.WaitUntil(Notice + u".textContent === 'Die Anzeige sendet keine Ergebnisse mehr'"_s, 30000));
    EXPECT_TRUE(page.Evaluate(Shows(u"Krüger, Cläre"_s)).toBool()) << "the last state stays in view";

    // Back with a new result: the page takes it up and the notice goes.
    Notify(m_first);
    Upload();
    ASSERT_TRUE(web.Start());
    EXPECT_TRUE(page.WaitUntil(u"document.getElementById('rider').textContent === 'Meier, Anna' && "_s +
                                   Notice + u".classList.contains('hidden') && window.samePage"_s,
                               60000));
}
