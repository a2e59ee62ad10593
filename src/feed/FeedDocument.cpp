#include "feed/FeedDocument.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "refresh/RefreshCycle.h"
#include "refresh/RefreshDump.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// The tournament system may store a logo with its full path (either separator).
QString FileNameOnly(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool CarriesState(const TRefreshResult& result)
{
    return result.Decision == TRefreshDecision::FullRebuild ||
           result.Decision == TRefreshDecision::EmptyDisplay;
}

} // namespace

QJsonObject FeedContent(const TRefreshResult& result)
{
    QJsonObject content = RefreshResultToJson(result);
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
