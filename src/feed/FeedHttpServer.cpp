/*
 * Serves the live feed's pages over HTTP on a QAbstractHttpServer. It answers with fixed page
 * assets held in memory, with the current feed JSON fetched from a callback on each request, and
 * with files from the show board folders under /boards/. handleRequest first decides WebSocket
 * upgrades and passes on only a GET to /feed/ws. It answers every other request itself: board
 * files first, then known paths, with 404 for unknown paths and 405 for other methods.
 * ServeBoardFile checks each path segment against a plain-name pattern and the resolved file
 * against the folder before reading it.
 */
#include "feed/FeedHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QRegularExpression>

#include "feed/FeedResources.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

using Status = QHttpServerResponder::StatusCode;

const QString CurrentPath = u"/feed/current.json"_s;
const QString WebSocketPath = u"/feed/ws"_s;
const QString BoardsPath = u"/boards/"_s;

Q_LOGGING_CATEGORY(lcBoards, "sviewer.feed.boards")

// A show's board file is a page part, not a download: larger ones are not served.
constexpr qint64 BoardFileBytes = 2 << 20;

// What a show's board may consist of, by file ending.
QByteArray BoardFileType(const QString& name)
{
    // Keyed by the lower-cased ending, so BOARD.HTML is served as html. An unknown ending gives an
    // empty type, which ServeBoardFile refuses.
    static const QHash<QString, QByteArray> types = {{u"html"_s, "text/html; charset=utf-8"},
                                                     {u"css"_s, "text/css; charset=utf-8"},
                                                     {u"js"_s, "text/javascript; charset=utf-8"},
                                                     {u"json"_s, "application/json"},
                                                     {u"svg"_s, "image/svg+xml"},
                                                     {u"png"_s, "image/png"},
                                                     {u"jpg"_s, "image/jpeg"},
                                                     {u"jpeg"_s, "image/jpeg"},
                                                     {u"webp"_s, "image/webp"},
                                                     {u"woff2"_s, "font/woff2"}};
    return types.value(QFileInfo(name).suffix().toLower());
}

// The pages load nothing but their own scripts and styles and talk only to this server.
const QByteArray PagePolicy = "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:";

// As the base class decides that a request asks for a WebSocket.
bool IsWebSocketUpgrade(const QHttpServerRequest& request)
{
    // Example: Upgrade "WebSocket" with Connection "keep-alive, Upgrade" counts as an upgrade.
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
           request.value("connection").toLower().contains("upgrade");
}

} // namespace

TFeedHttpServer::TFeedHttpServer(std::function<QByteArray()> currentJson, const QString& boardsFolder,
                                 QObject* parent)
    : QAbstractHttpServer(parent), m_currentJson(std::move(currentJson)), m_boardsFolder(boardsFolder)
{
    const QByteArray html = "text/html; charset=utf-8";
    const QByteArray script = "text/javascript; charset=utf-8";
    const QByteArray style = "text/css; charset=utf-8";
    // Maps fixed paths to bodies fetched once here, each with its content type.
    m_assets = {
        {u"/overlay"_s, {FeedResource(u"overlay.html"_s), html}},
        {u"/board"_s, {FeedResource(u"board.html"_s), html}},
        {u"/feed/feed.js"_s, {FeedResource(u"feed.js"_s), script}},
        {u"/feed/overlay.js"_s, {FeedResource(u"overlay.js"_s), script}},
        {u"/feed/board.js"_s, {FeedResource(u"board.js"_s), script}},
        {u"/feed/overlay.css"_s, {FeedResource(u"overlay.css"_s), style}},
        {u"/feed/board.css"_s, {FeedResource(u"board.css"_s), style}},
        {u"/feed/schema.json"_s, {FeedResource(u"feed.schema.json"_s), "application/schema+json"}},
    };
}

bool TFeedHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    // The base class hands a WebSocket upgrade on only when this returns true without
    // answering; false lets missingHandler answer 404 and close.
    if (IsWebSocketUpgrade(request))
        return path == WebSocketPath && request.method() == QHttpServerRequest::Method::Get;

    QHttpServerResponder responder = makeResponder(request, socket);
    // The encoded path goes to ServeBoardFile so percent escapes reach its pattern check. When it
    // refuses, the /boards/ path is in no table below and gets 404.
    if (path.startsWith(BoardsPath) && request.method() == QHttpServerRequest::Method::Get &&
        ServeBoardFile(request.url().path(QUrl::FullyEncoded), responder))
        return true;
    const auto asset = m_assets.constFind(path);
    // The WebSocket path counts as known, so a plain GET on it gets 426 rather than 404.
    const bool known = asset != m_assets.cend() || path == CurrentPath || path == WebSocketPath;
    if (!known) {
        responder.write(QByteArray("Not found\n"), {{"Content-Type", "text/plain; charset=utf-8"}},
                        Status::NotFound);
        return true;
    }
    // Only known paths reach this point. A refused board path never gets 405, because it was
    // already answered with 404.
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write(QByteArray("Method not allowed\n"),
                        {{"Content-Type", "text/plain; charset=utf-8"}, {"Allow", "GET"}},
                        Status::MethodNotAllowed);
        return true;
    }
    if (path == CurrentPath) {
        // Public like the result pages; other sites' graphics may read it.
        responder.write(m_currentJson(), {{"Content-Type", "application/json"},
                                          {"Cache-Control", "no-store"},
                                          {"Access-Control-Allow-Origin", "*"}});
    } else if (path == WebSocketPath) {
        responder.write(QByteArray("WebSocket only\n"),
                        {{"Content-Type", "text/plain; charset=utf-8"}, {"Upgrade", "websocket"}},
                        Status::UpgradeRequired);
    } else {
        responder.write(asset->Body, {{"Content-Type", asset->Type},
                                      {"Cache-Control", "no-cache"},
                                      {"X-Content-Type-Options", "nosniff"},
                                      {"Content-Security-Policy", PagePolicy}});
    }
    return true;
}

bool TFeedHttpServer::ServeBoardFile(const QString& encodedPath, QHttpServerResponder& responder) const
{
    // Plain names only: whatever is percent-encoded, a dot segment, a hidden file or
    // a backslash is refused before the file system sees it.
    static const QRegularExpression plainName(u"^[A-Za-z0-9_-][A-Za-z0-9._-]*$"_s);
    // Example: "/boards/show/" splits into "show" and an empty last part, which becomes
    // index.html. "/boards/show" is a single part and is redirected.
    QStringList parts = encodedPath.mid(BoardsPath.size()).split(u'/');
    if (parts.size() == 1) {
        // "/boards/NAME": the board's relative links need the folder's address.
        if (!plainName.match(parts.first()).hasMatch() ||
            !QFileInfo(QDir(m_boardsFolder), parts.first()).isDir())
            return false;
        // Answers 301 to the same name with a trailing slash.
        responder.write(QByteArray(), {{"Location", (BoardsPath + parts.first() + u'/').toUtf8()}},
                        Status::MovedPermanently);
        return true;
    }
    if (parts.last().isEmpty())
        parts.last() = u"index.html"_s;
    // An empty middle part, as in "a//b", fails the pattern as well.
    for (const QString& part : std::as_const(parts)) {
        if (!plainName.match(part).hasMatch())
            return false;
    }
    const QByteArray type = BoardFileType(parts.last());
    // When the boards folder does not exist its canonical path is empty, and every file is
    // refused.
    const QString root = QFileInfo(m_boardsFolder).canonicalFilePath();
    const QFileInfo file(QDir(m_boardsFolder).filePath(parts.join(u'/')));
    // canonicalFilePath follows links: one pointing out of the folder ends outside it.
    const QString real = file.canonicalFilePath();
    // The added slash keeps out a sibling folder whose name begins with the root's name. A missing
    // file has an empty canonical path and fails here too.
    if (type.isEmpty() || root.isEmpty() || !real.startsWith(root + u'/') || !file.isFile())
        return false;
    // 2 << 20 is 2,097,152 bytes.
    if (file.size() > BoardFileBytes) {
        qCInfo(lcBoards) << "not served, larger than" << BoardFileBytes << "bytes:" << real;
        return false;
    }
    QFile source(real);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Reads at most the limit, even if the file grew after the size check.
    responder.write(source.read(BoardFileBytes), {{"Content-Type", type},
                                                  {"Cache-Control", "no-cache"},
                                                  {"X-Content-Type-Options", "nosniff"},
                                                  {"Content-Security-Policy", PagePolicy}});
    return true;
}

void TFeedHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Reached for upgrade requests that handleRequest turned down; it answers a bare 404.
    makeResponder(request, socket).write(Status::NotFound);
}

} // namespace sv
