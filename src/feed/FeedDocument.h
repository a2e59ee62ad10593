#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace sv {

struct TRefreshResult;

// "major.minor" of feed.schema.json: a minor version adds fields; renaming or removing
// one takes a new major version.
inline constexpr QLatin1StringView FeedSchemaVersion("1.0");

// What the live feed says about a refresh: the same content as the "--once --dump"
// file plus "board", the arena board's texts with the derived values (top places,
// what it takes to lead, next starters), "language", the display's, and "languages",
// the board and the pages' texts in every language of the catalogues. Sponsor logos are named by file name
// only, since the folders of the show computer are nobody's business on the web.
QJsonObject FeedContent(const TRefreshResult& result);

// The feed file "feed.json": content plus "sequence" and "updated" (ISO 8601, UTC),
// compact UTF-8.
QByteArray FeedJson(const QJsonObject& content, qint64 sequence, const QDateTime& updated);

// The running division as the live feed publishes it. Only refreshes that decided
// what the display shows (a full rebuild, the emptied display) carry a new state;
// the others leave the last one, as the display keeps its views. The sequence grows
// only when the content differs, so the timed forced refreshes do not wake every
// client for nothing.
class TFeedDocument final
{
public:
    // Sequence 0: no refresh seen yet (the content of an empty result).
    explicit TFeedDocument(const QDateTime& created = QDateTime::currentDateTimeUtc());

    // True when the feed changed.
    bool Update(const TRefreshResult& result, const QDateTime& now = QDateTime::currentDateTimeUtc());

    qint64 Sequence() const { return m_sequence; }
    // The content of the last refresh that carried a state.
    const QJsonObject& Content() const { return m_content; }
    const QByteArray& Json() const { return m_json; }

private:
    QJsonObject m_content;
    qint64 m_sequence = 0;
    QByteArray m_json;
};

} // namespace sv
