/*
 * Implements TFeedServer. Listen builds a fresh TFeedHttpServer that reads m_document's JSON at
 * each request, with a TFeedTcpServer as its child that carries the connection limits. The HTTP
 * server's newWebSocketConnection signal runs TakeWebSockets, which admits clients up to the limit
 * and sends each one the current document. Refreshed pushes every changed document to all admitted
 * clients. Send drops a client whose unsent bytes pass the limit. Close, which Listen and the
 * destructor also call, tears all of this down.
 */
#include "feed/FeedServer.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QWebSocket>

#include "config/SvSettings.h"
#include "feed/FeedHttpServer.h"
#include "feed/FeedTcpServer.h"
#include "i18n/Translation.h"
#include "refresh/RefreshCycle.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

Q_LOGGING_CATEGORY(lcFeed, "sviewer.feed")

// Clients only listen; what they send is never read beyond this.
constexpr quint64 IncomingMessageBytes = 4096;
// A refused client gets this long to answer the closing handshake.
constexpr int CloseGraceMs = 2000;

} // namespace

TFeedServer::TFeedServer(TFeedLimits limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_boardsFolder(GetDataFolder() + u"boards"_s)
{
}

TFeedServer::~TFeedServer()
{
    Close();
}

bool TFeedServer::Listen(const QHostAddress& address, quint16 port)
{
    // Close first, so a second Listen drops the old server and its clients before building new
    // ones.
    Close();
    m_http = std::make_unique<TFeedHttpServer>([this] { return m_document.Json(); }, m_boardsFolder);
    // Its parent is the HTTP server, so m_http.reset() in Close deletes it too; that is why Close
    // only nulls m_tcp.
    m_tcp = new TFeedTcpServer(m_limits, m_http.get());
    if (!m_tcp->listen(address, port)) {
        m_error = m_tcp->errorString();
        // m_error was set before this and Close leaves it alone, so ErrorString() still reports
        // why listening failed.
        Close();
        return false;
    }
    m_http->bind(m_tcp);
    connect(m_http.get(), &QAbstractHttpServer::newWebSocketConnection, this, &TFeedServer::TakeWebSockets);
    m_error.clear();
    m_address = address;
    m_port = port;
    return true;
}

void TFeedServer::Close()
{
    for (QWebSocket* client : m_clients) {
        // Disconnect before abort, so the disconnected signal that abort emits does not run Drop
        // while this loop walks m_clients.
        client->disconnect(this);
        client->abort();
        client->deleteLater();
    }
    m_clients.clear();
    m_tcp = nullptr;
    m_http.reset();
    m_address.clear();
    m_port = 0;
}

bool TFeedServer::IsListening() const
{
    return m_tcp && m_tcp->isListening();
}

quint16 TFeedServer::Port() const
{
    return IsListening() ? m_tcp->serverPort() : 0;
}

QString TFeedServer::Apply(const TSvSettings& settings)
{
    // 0 turns the feed off without a message. A negative port or one above 65535 also closes the
    // server but returns a message; for example, 70000 yields the translated "invalid port 70000".
    if (settings.FeedPort <= 0 || settings.FeedPort > 65535) {
        Close();
        if (settings.FeedPort == 0)
            return {};
        return Translate(u"@Live-Feed: ungültiger Port %d@"_s)
            .replace(u"%d"_s, QString::number(settings.FeedPort));
    }
    const QHostAddress address(settings.FeedAddress.trimmed());
    if (address.isNull()) {
        Close();
        return Translate(u"@Live-Feed: keine IP-Adresse: %s@"_s).replace(u"%s"_s, settings.FeedAddress);
    }
    // Same address and port while already listening: the open connections are kept.
    if (IsListening() && address == m_address && settings.FeedPort == m_port)
        return {};
    if (Listen(address, quint16(settings.FeedPort)))
        return {};
    const QString where = settings.FeedAddress + u':' + QString::number(settings.FeedPort);
    return Translate(u"@Live-Feed kann nicht auf %s lauschen@"_s).replace(u"%s"_s, where) + u": "_s + m_error;
}

void TFeedServer::Refreshed(const TRefreshResult& result)
{
    // Update runs before the client check, so the document stays current even with no clients.
    // Nothing is sent when Update returns false.
    if (!m_document.Update(result) || m_clients.empty())
        return;
    const QString message = QString::fromUtf8(m_document.Json());
    // Send may drop a client: go over a copy.
    const std::vector<QWebSocket*> clients = m_clients;
    for (QWebSocket* client : clients)
        Send(client, message);
}

void TFeedServer::TakeWebSockets()
{
    while (m_http && m_http->hasPendingWebSocketConnections()) {
        QWebSocket* client = m_http->nextPendingWebSocketConnection().release();
        client->setParent(this);
        // Called before the limit check, so a refused client's TCP connection also loses its
        // timers and ends with its WebSocket.
        m_tcp->Upgraded(*client);
        if (int(m_clients.size()) >= m_limits.WebSocketClients) {
            Refused(client->peerAddress());
            // 1013 "try again later" would fit better, but Qt's own clients take it for
            // a protocol error.
            connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
            client->close(QWebSocketProtocol::CloseCodePolicyViolated, u"Too many clients"_s);
            // Aborts a refused client that has not answered the closing handshake in time. The
            // timer's context is the client, so the timer goes away if the client is deleted
            // first.
            QTimer::singleShot(CloseGraceMs, client, &QWebSocket::abort);
            continue;
        }
        client->setMaxAllowedIncomingFrameSize(IncomingMessageBytes);
        client->setMaxAllowedIncomingMessageSize(IncomingMessageBytes);
        connect(client, &QWebSocket::disconnected, this, [this, client] { Drop(client); });
        m_clients.push_back(client);
        // The new client gets the whole current document at once rather than waiting for the next
        // change.
        Send(client, QString::fromUtf8(m_document.Json()));
    }
}

void TFeedServer::Refused(const QHostAddress& from)
{
    // Only the first refusal of a burst schedules the log line, and the timer resets the count.
    // For example, three refusals within RefusalLogMs give one line saying "refused 3".
    if (m_refused++ == 0) {
        m_refusedFrom = from.toString();
        QTimer::singleShot(m_limits.RefusalLogMs, this, [this] {
            qCInfo(lcFeed).noquote() << "refused" << m_refused << "WebSocket client(s), the first from"
                                     << m_refusedFrom << "within" << m_limits.RefusalLogMs
                                     << "ms: too many clients";
            m_refused = 0;
        });
    }
}

void TFeedServer::Send(QWebSocket* client, const QString& message)
{
    // A client that does not read leaves its messages in our buffer: past the limit
    // it is dropped rather than let the buffer grow.
    if (client->bytesToWrite() > m_limits.QueuedBytes) {
        qCInfo(lcFeed) << "dropped a WebSocket client that does not keep up:" << client->peerAddress();
        Drop(client);
        return;
    }
    client->sendTextMessage(message);
}

void TFeedServer::Drop(QWebSocket* client)
{
    const auto it = std::find(m_clients.begin(), m_clients.end(), client);
    if (it == m_clients.end())
        return;
    m_clients.erase(it);
    // Disconnect before abort, so abort's disconnected signal cannot run Drop a second time.
    // deleteLater is used because Drop can run inside the client's own signal.
    client->disconnect(this);
    client->abort();
    client->deleteLater();
}

} // namespace sv
