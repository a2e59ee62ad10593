#include <functional>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSize>
#include <QTemporaryDir>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "Browser.h"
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

namespace {

// Whether the schema declares the field at path ("board.rows[].place"): each name a
// property of the object there (or covered by its additionalProperties), each "[]"
// the items of an array; references and alternatives followed.
bool SchemaDeclares(const QJsonObject& schema, const QString& path)
{
    std::function<QList<QJsonObject>(QJsonObject)> expand = [&](QJsonObject node) {
        while (node.contains(u"$ref"_s))
            node = schema[u"$defs"_s][node[u"$ref"_s].toString().section(u'/', 2)].toObject();
        if (!node.contains(u"oneOf"_s))
            return QList<QJsonObject>{node};
        QList<QJsonObject> nodes;
        for (const QJsonValue& option : node[u"oneOf"_s].toArray())
            nodes += expand(option.toObject());
        return nodes;
    };
    static const QRegularExpression token(u"[^.\\[\\]]+|\\[\\]"_s);
    QList<QJsonObject> at{schema};
    for (const QRegularExpressionMatch& match : token.globalMatch(path)) {
        const QString name = match.captured();
        QList<QJsonObject> next;
        for (const QJsonObject& candidate : std::as_const(at)) {
            for (const QJsonObject& node : expand(candidate)) {
                if (name == u"[]"_s && node[u"items"_s].isObject())
                    next << node[u"items"_s].toObject();
                else if (node[u"properties"_s][name].isObject())
                    next << node[u"properties"_s][name].toObject();
                else if (name != u"[]"_s && node[u"additionalProperties"_s].isObject())
                    next << node[u"additionalProperties"_s].toObject();
            }
        }
        if (next.isEmpty())
            return false;
        at = next;
    }
    return true;
}

// Waits until the page shows the last result, then reads its text.
QString ShownText(TBrowser& page)
{
    EXPECT_TRUE(page.WaitUntil(u"document.getElementById('rider').textContent !== ''"_s));
    return page.Evaluate(u"document.documentElement.lang + '\\n' + document.body.innerText"_s).toString();
}

} // namespace

TEST_F(FeedPagesTest, OverlayAndBoardShowTheDivisionFromTheWebSocket)
{
    const QString shots = QCoreApplication::applicationDirPath() + u"/feed-screenshots"_s;
    QDir().mkpath(shots);
    for (const QString& page : {u"/overlay"_s, u"/board"_s}) {
        SCOPED_TRACE(page.toStdString());
        // Read once the WebSocket's first message arrived, however busy the machine is.
        TBrowser browser(Url(page), {}, {1920, 1080});
        const QString text = ShownText(browser);
        // Last result, leader of the top five and what it takes to lead.
        EXPECT_TRUE(text.contains(u"Schulz, Bernd"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Meier, Anna"_s));
        EXPECT_TRUE(text.contains(u"61,20"_s) || text.contains(u"61.20"_s));
        for (const QSize size : {QSize(1920, 1080), QSize(390, 844)}) {
            const QString file = shots + page + u'-' + QString::number(size.width()) + u'x' +
                                 QString::number(size.height()) + u".png"_s;
            QFile::remove(file);
            Chromium(page, size, {u"--screenshot="_s + file, u"--default-background-color=00000000"_s});
            EXPECT_GT(QFileInfo(file).size(), 0) << file.toStdString();
        }
    }
}

TEST_F(FeedPagesTest, LanguageChosenInTheAddressReplacesTheDisplaysOwn)
{
    if (!TBrowser::Installed())
        GTEST_SKIP() << "chromium is not installed";
    // The display runs in German; words of its board that must not reach an English page
    // (the show's own names, "Springprüfung Kl. L", stay as the show wrote them).
    const QStringList german = {u"Prüfung Nr"_s, u"gestartet"_s,   u"folgen"_s,     u"Führung"_s,
                                u"Fehler"_s,     u"Zeit"_s,        u"fehlerfrei"_s, u"schneller"_s,
                                u"Stechen"_s,    u"aktualisiert"_s};
    for (const QString& page : {u"/board"_s, u"/overlay"_s}) {
        SCOPED_TRACE(page.toStdString());
        TBrowser display(Url(page));
        const QString de = ShownText(display);
        EXPECT_TRUE(de.startsWith(u"de\n"_s)) << de.toStdString();
        EXPECT_TRUE(de.contains(u"Prüfung Nr. 01/A"_s)) << de.toStdString();

        TBrowser english(Url(page + u"?lang=en"_s));
        const QString en = ShownText(english);
        EXPECT_TRUE(en.startsWith(u"en\n"_s)) << en.toStdString();
        EXPECT_TRUE(en.contains(u"61.2"_s)) << "English decimal point: " << en.toStdString();
        for (const QString& word : german)
            EXPECT_FALSE(en.contains(word)) << word.toStdString() << " in " << en.toStdString();
    }
}

TEST_F(FeedPagesTest, LightThemeKeepsTheArenaDesignsContrast)
{
    if (!TBrowser::Installed())
        GTEST_SKIP() << "chromium is not installed";
    // Every element with text of its own against the background it stands on, with
    // the web's contrast rule the arena designs are held to (7:1).
    const QString lowestContrast = uR"((() => {
      const rgb = (text) => text.match(/[\d.]+/g).map(Number);
      const background = (node) => {
        for (; node; node = node.parentElement) {
          const c = rgb(getComputedStyle(node).backgroundColor);
          if (c.length < 4 || c[3] > 0) return c;
        }
        return [255, 255, 255];
      };
      const luminance = (c) => c.slice(0, 3).map((v) => v / 255)
          .map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4))
          .reduce((sum, v, i) => sum + v * [0.2126, 0.7152, 0.0722][i], 0);
      let lowest = 99;
      for (const node of document.querySelectorAll("body *")) {
        const own = [...node.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
        if (!own || !node.offsetParent) continue;
        const a = luminance(rgb(getComputedStyle(node).color)) + 0.05;
        const b = luminance(background(node)) + 0.05;
        lowest = Math.min(lowest, Math.max(a, b) / Math.min(a, b));
      }
      return lowest;
    })())"_s;
    TBrowser page(Url(u"/board?theme=light"_s));
    ShownText(page);
    EXPECT_TRUE(page.Evaluate(u"document.documentElement.classList.contains('light')"_s).toBool());
    EXPECT_GE(page.Evaluate(lowestContrast).toDouble(), 7.0);
}

TEST_F(FeedPagesTest, PagesReadOnlyFieldsTheSchemaDeclares)
{
    if (!TBrowser::Installed())
        GTEST_SKIP() << "chromium is not installed";
    // Every feed the page parses is wrapped so that each field it reads is recorded by
    // its path ("languages.*.board.rows[].place").
    const QString recorder = uR"((() => {
      window.feedReads = new Set();
      const skip = new Set(["then", "toJSON", "constructor"]);
      const wrap = (value, path) => (value === null || typeof value !== "object") ? value : new Proxy(value, {
        get(target, key, receiver) {
          const field = Reflect.get(target, key, receiver);
          if (typeof key !== "string" || skip.has(key)) return field;
          if (Array.isArray(target)) return /^\d+$/.test(key) ? wrap(field, path + "[]") : field;
          const at = path ? path + "." + key : key;
          window.feedReads.add(at);
          return wrap(field, at);
        },
      });
      const parse = JSON.parse;
      JSON.parse = (...args) => wrap(parse(...args), "");
      const json = Response.prototype.json;
      Response.prototype.json = async function () { return wrap(await json.call(this), ""); };
    })())"_s;
    QFile file(stageDir() + u"/feed.schema.json"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject schema = QJsonDocument::fromJson(file.readAll()).object();
    for (const QString& page : {u"/board?lang=en"_s, u"/overlay"_s}) {
        SCOPED_TRACE(page.toStdString());
        TBrowser browser(Url(page), recorder);
        ASSERT_TRUE(browser.Ready());
        ShownText(browser);
        const QJsonArray reads = browser.Evaluate(u"[...window.feedReads]"_s).toArray();
        EXPECT_GT(reads.size(), 10);
        for (const QJsonValue& read : reads)
            EXPECT_TRUE(SchemaDeclares(schema, read.toString())) << read.toString().toStdString();
    }
}
