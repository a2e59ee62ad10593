/*
 * Turns a refresh result into the live feed's JSON. FeedContent gathers the dump's fields, the
 * logo file names, and the board and page texts for each catalogue language. FeedJson adds the
 * schema version, the sequence and the UTC time. TFeedDocument keeps the last content and its
 * serialized bytes, and replaces both only when a full rebuild or an emptied display brings
 * different content.
 */
#include "feed/FeedDocument.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "i18n/LanguageScope.h"
#include "i18n/Translation.h"
#include "presentation/BoardModel.h"
#include "refresh/RefreshCycle.h"
#include "refresh/RefreshDump.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// The texts the pages show of their own, besides the board's.
QJsonObject PageTexts()
{
    return {{u"updatedSeconds"_s, Translate(u"{aktualisiert vor %1 s}"_s)},
            {u"updatedMinutes"_s, Translate(u"{aktualisiert vor %1 min}"_s)},
            {u"stopped"_s, Translate(u"{Die Anzeige sendet keine Ergebnisse mehr}"_s)},
            {u"offline"_s, Translate(u"{Keine Verbindung zur Anzeige}"_s)}};
}

// The board and the pages' texts in every language the catalogues have, so that each
// screen shows the one its address asks for. Result texts and elimination codes stay
// as the display's lists hold them.
QJsonObject Languages(const TRefreshResult& result)
{
    QJsonObject languages;
    // Each code gets its own TLanguageScope while its board and texts are built. The standings are
    // copied so the lead target can be set in each pass without touching the result.
    for (const QString& code : LanguagesOfDomain(u"default"_s)) {
        const TLanguageScope scope(code);
        TStandings standings = result.Board.Standings;
        // With no top places there is nothing to lead, and ToLead stays as copied.
        if (!standings.Top.isEmpty())
            standings.ToLead = LeadTargetOf(result.Context, standings.Top.first().Figures);
        languages.insert(code,
                         QJsonObject{{u"board"_s, BoardToJson(BuildBoardModel(result.Context, standings))},
                                     {u"texts"_s, PageTexts()}});
    }
    return languages;
}

bool CarriesState(const TRefreshResult& result)
{
    return result.Decision == TRefreshDecision::FullRebuild ||
           result.Decision == TRefreshDecision::EmptyDisplay;
}

} // namespace

QJsonObject FeedContent(const TRefreshResult& result)
{
    QJsonObject content = RefreshResultToJson(result, {.Board = true});
    QJsonArray logos;
    for (const QString& logo : result.Logos)
        logos.append(FileNameOnly(logo));
    content.insert(u"logos"_s, logos);
    content.insert(u"language"_s, CurrentLanguage());
    content.insert(u"languages"_s, Languages(result));
    return content;
}

QByteArray FeedJson(const QJsonObject& content, qint64 sequence, const QDateTime& updated)
{
    QJsonObject json = content;
    json.insert(u"schemaVersion"_s, FeedSchemaVersion);
    json.insert(u"sequence"_s, sequence);
    // Always written in UTC with milliseconds, whatever time zone the given value has.
    json.insert(u"updated"_s, updated.toUTC().toString(Qt::ISODateWithMs));
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

TFeedDocument::TFeedDocument(const QDateTime& created)
    : m_content(FeedContent(TRefreshResult{})), m_json(FeedJson(m_content, m_sequence, created))
{
}

bool TFeedDocument::Update(const TRefreshResult& result, const QDateTime& now)
{
    if (!CarriesState(result))
        return false;
    QJsonObject content = FeedContent(result);
    // Content is compared without the sequence and the time, so an identical refresh leaves the
    // sequence and the bytes as they are.
    if (content == m_content)
        return false;
    m_content = std::move(content);
    // The sequence rises before the bytes are built, so Json and Sequence always agree.
    ++m_sequence;
    m_json = FeedJson(m_content, m_sequence, now);
    return true;
}

} // namespace sv
