#include "feed/FeedDocument.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "refresh/RefreshCycle.h"
#include "refresh/RefreshDump.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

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
    return content;
}

QByteArray FeedJson(const QJsonObject& content, qint64 sequence, const QDateTime& updated)
{
    QJsonObject json = content;
    json.insert(u"sequence"_s, sequence);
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
    if (content == m_content)
        return false;
    m_content = std::move(content);
    ++m_sequence;
    m_json = FeedJson(m_content, m_sequence, now);
    return true;
}

} // namespace sv
