/*
 * Tests TFeedDocument, which turns refresh results into the published feed JSON. Update returns
 * whether the JSON changed, and only changes that decide the view raise the sequence and the
 * "updated" time. FeedContent builds the content object, with logo names and a board for each
 * catalogue language. FeedJson wraps that content with a sequence, a time and the schema version.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "FeedTestBase.h"
#include "QtPrinters.h"
#include "TestPaths.h"
#include "feed/FeedDocument.h"
#include "i18n/Translation.h"

using namespace Qt::StringLiterals;
using namespace sv;
using namespace sv::test;

namespace {

// A fixed UTC instant with milliseconds, so the "updated" text can be compared exactly:
// 12:00:01.250 must render as "2026-05-17T12:00:01.250Z".
const QDateTime Noon(QDate(2026, 5, 17), QTime(12, 0, 1, 250), Qt::UTC);

} // namespace

using FeedDocumentTest = FeedTestBase;

TEST_F(FeedDocumentTest, OnlyRefreshesThatDecideTheViewChangeTheFeed)
{
    TFeedDocument document;
    // The first refresh must decide a full rebuild, so the document has something to publish.
    const TRefreshResult shown = Refresh(true);
    ASSERT_EQ(shown.Decision, TRefreshDecision::FullRebuild);
    ASSERT_TRUE(document.Update(shown, Noon));
    const QByteArray published = document.Json();
    EXPECT_EQ(Parse(published)[u"updated"_s].toString(), u"2026-05-17T12:00:01.250Z"_s);

    const struct
    {
        const char* name;
        TRefreshDecision decision;
    } kept[] = {
        {"tables not readable", TRefreshDecision::NoTables},
        {"database error", TRefreshDecision::Failed},
        {"nothing changed", TRefreshDecision::Skipped},
        {"the timed forced refresh with the same lists", TRefreshDecision::FullRebuild},
    };
    // Each case starts from the shown result. Cases that are not a rebuild also empty the ranking
    // and change the status text, so even changed content must be ignored. The FullRebuild case
    // keeps the same lists. The JSON stays byte-equal though the time is 60 s later, so "updated"
    // is not touched either.
    for (const auto& c : kept) {
        SCOPED_TRACE(c.name);
        TRefreshResult result = shown;
        result.Decision = c.decision;
        if (c.decision != TRefreshDecision::FullRebuild) {
            result.Ranking = {};
            result.StatusText = u"Fehler beim Lesen"_s;
        }
        EXPECT_FALSE(document.Update(result, Noon.addSecs(60)));
        EXPECT_EQ(document.Json(), published);
    }

    Notify(m_third);
    // The sequence is 2, not 6, because none of the four kept updates counted.
    EXPECT_TRUE(document.Update(Refresh(), Noon.addSecs(90)));
    EXPECT_EQ(document.Sequence(), 2);
    m_show->ClearNotifications(); // no result notified: the display empties
    const TRefreshResult emptied = Refresh(true);
    ASSERT_EQ(emptied.Decision, TRefreshDecision::EmptyDisplay);
    // An emptied display still counts as a change and raises the sequence to 3.
    EXPECT_TRUE(document.Update(emptied, Noon.addSecs(120)));
    const QJsonObject json = Parse(document.Json());
    EXPECT_EQ(json[u"sequence"_s].toInteger(), 3);
    EXPECT_TRUE(json[u"board"_s][u"empty"_s].toBool());
}

TEST_F(FeedDocumentTest, LogosAreNamedWithoutTheirFolders)
{
    TRefreshResult result = Refresh(true);
    // Both backslash and slash folders are cut, a name with a space keeps it, and a bare name
    // stays as it is.
    result.Logos = {u"C:\\Turnier\\Logos\\Sponsor 1.png"_s, u"/srv/show/logos/sponsor2.jpg"_s,
                    u"plain.bmp"_s};
    const QJsonObject content = FeedContent(result);
    EXPECT_EQ(content[u"logos"_s].toArray(),
              QJsonArray({u"Sponsor 1.png"_s, u"sponsor2.jpg"_s, u"plain.bmp"_s}));
}

// Each screen may ask for its own language: the board comes in every language of the
// catalogues, built from the same figures, while the display keeps its own.
TEST_F(FeedDocumentTest, BoardInEveryLanguageOfTheCatalogues)
{
    // The locale folder is set for this test and cleared at its end, so later tests run without
    // the catalogues.
    SetLocaleFolder(stageDir() + u"/locale"_s);
    SwitchLanguage(u"de"_s);
    const QJsonObject content = FeedContent(Refresh(true));
    // Building the other languages must leave the current language at German.
    EXPECT_EQ(CurrentLanguage(), u"de"_s);
    EXPECT_EQ(content[u"language"_s].toString(), u"de"_s);
    const QJsonObject languages = content[u"languages"_s].toObject();
    QStringList found = LanguagesOfDomain(u"default"_s);
    found.sort();
    // QJsonObject keys come out sorted, so the catalogue list is sorted before comparing.
    EXPECT_EQ(languages.keys(), found);
    // The German entry must equal the top-level board, which is built in the display's own
    // language.
    EXPECT_EQ(languages[u"de"_s][u"board"_s].toObject(), content[u"board"_s].toObject());
    const QJsonObject en = languages[u"en"_s][u"board"_s].toObject();
    const QJsonObject de = content[u"board"_s].toObject();
    EXPECT_NE(en[u"division"_s], de[u"division"_s]);
    EXPECT_NE(en[u"progress"_s], de[u"progress"_s]);
    EXPECT_NE(en[u"figureCaptions"_s], de[u"figureCaptions"_s]);
    // Numbers in each language's format: 61.20 s in English, 61,20 s in German.
    const auto time = [](const QJsonObject& board) {
        // The second figure of the first row is taken as a time, such as 61.20 s.
        return board[u"rows"_s][0][u"figures"_s][1].toString();
    };
    EXPECT_TRUE(time(en).contains(u'.')) << time(en).toStdString();
    EXPECT_TRUE(time(de).contains(u',')) << time(de).toStdString();
    EXPECT_EQ(languages[u"en"_s][u"texts"_s][u"stopped"_s].toString(),
              u"The display has stopped publishing results"_s);
    // FeedJson is given sequence 1 and the fixed time, and must stamp the current schema version.
    EXPECT_EQ(Parse(FeedJson(content, 1, Noon))[u"schemaVersion"_s].toString(), FeedSchemaVersion);
    SetLocaleFolder({});
}
