#include "feed/FeedResources.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace sv {

QByteArray FeedResource(const QString& name)
{
    QFile file(u":/feed/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("feed resource %s is missing", qPrintable(name));
    return file.readAll();
}

QList<TLiveFile> LivePageFiles()
{
    QByteArray page = FeedResource(u"board.html"_s);
    // Names of their own in the event folder, beside the result pages and their style.
    page.replace("\"/feed/board.css\"", "\"live.css\"")
        .replace("\"/feed/feed.js\"", "\"live-feed.js\"")
        .replace("\"/feed/board.js\"", "\"live.js\"")
        .replace("<html lang=\"de\"", "<html lang=\"de\" data-poll=\"feed.json\"")
        // A web host may send no policy of its own: the page loads nothing from elsewhere.
        .replace("<meta charset=\"utf-8\">",
                 "<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" "
                 "content=\"default-src 'self'; img-src 'self' data:\">");
    return {{u"live.html"_s, page},
            {u"live-feed.js"_s, FeedResource(u"feed.js"_s)},
            {u"live.js"_s, FeedResource(u"board.js"_s)},
            {u"live.css"_s, FeedResource(u"board.css"_s)}};
}

} // namespace sv
