#include "feed/FeedHttpServer.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

using Status = QHttpServerResponder::StatusCode;

const QString CurrentPath = u"/feed/current.json"_s;
const QString WebSocketPath = u"/feed/ws"_s;

QByteArray Resource(const QString& name)
{
    QFile file(u":/feed/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("feed resource %s is missing", qPrintable(name));
    return file.readAll();
}

// The pages load nothing but their own scripts and styles and talk only to this server.
const QByteArray PagePolicy = "default-src 'self'; connect-src 'self' ws: wss:; img-src 'self' data:";

// As the base class decides that a request asks for a WebSocket.
bool IsWebSocketUpgrade(const QHttpServerRequest& request)
{
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
           request.value("connection").toLower().contains("upgrade");
}

} // namespace

TFeedHttpServer::TFeedHttpServer(std::function<QByteArray()> currentJson, QObject* parent)
    : QAbstractHttpServer(parent), m_currentJson(std::move(currentJson))
{
    const QByteArray html = "text/html; charset=utf-8";
    const QByteArray script = "text/javascript; charset=utf-8";
    const QByteArray style = "text/css; charset=utf-8";
    m_assets = {
        {u"/overlay"_s, {Resource(u"overlay.html"_s), html}},
        {u"/board"_s, {Resource(u"board.html"_s), html}},
        {u"/feed/feed.js"_s, {Resource(u"feed.js"_s), script}},
        {u"/feed/overlay.js"_s, {Resource(u"overlay.js"_s), script}},
        {u"/feed/board.js"_s, {Resource(u"board.js"_s), script}},
        {u"/feed/overlay.css"_s, {Resource(u"overlay.css"_s), style}},
        {u"/feed/board.css"_s, {Resource(u"board.css"_s), style}},
        {u"/feed/schema.json"_s, {Resource(u"feed.schema.json"_s), "application/schema+json"}},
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
    const auto asset = m_assets.constFind(path);
    const bool known = asset != m_assets.cend() || path == CurrentPath || path == WebSocketPath;
    if (!known) {
        responder.write(QByteArray("Not found\n"), {{"Content-Type", "text/plain; charset=utf-8"}},
                        Status::NotFound);
        return true;
    }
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

void TFeedHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(Status::NotFound);
}

} // namespace sv
