#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace sv {

// A page, script, style or schema of the live feed, compiled into the program; a
// missing one is a build fault and ends the program.
QByteArray FeedResource(const QString& name);

struct TLiveFile
{
    QString Name;
    QByteArray Bytes;
};

// The live board for any web host: "live.html" with its script and style, to stand
// beside the result pages and the "feed.json" they poll. It is the display's own
// board page, reading the file instead of the WebSocket.
QList<TLiveFile> LivePageFiles();

} // namespace sv
