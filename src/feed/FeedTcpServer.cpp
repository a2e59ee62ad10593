#include "feed/FeedTcpServer.h"

#include <memory>

#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

using namespace Qt::StringLiterals;

namespace sv {

namespace {

const QString IdleTimerName = u"feedIdle"_s;
const QString HeadTimerName = u"feedHead"_s;

} // namespace

TFeedTcpServer::TFeedTcpServer(const TFeedLimits& limits, QObject* parent)
    : QTcpServer(parent), m_limits(limits)
{
}

void TFeedTcpServer::Upgraded(const QWebSocket& client)
{
    for (const QPointer<QTcpSocket>& socket : m_sockets) {
        if (socket && socket->peerPort() == client.peerPort() &&
            socket->peerAddress() == client.peerAddress()) {
            delete socket->findChild<QTimer*>(IdleTimerName, Qt::FindDirectChildrenOnly);
            delete socket->findChild<QTimer*>(HeadTimerName, Qt::FindDirectChildrenOnly);
            // Neither the WebSocket nor the web server (which dropped its handlers at the
            // upgrade) deletes the connection: it would stay open and counted for good.
            connect(&client, &QObject::destroyed, socket, &QObject::deleteLater);
        }
    }
}

void TFeedTcpServer::incomingConnection(qintptr handle)
{
    auto socket = std::make_unique<QTcpSocket>();
    if (!socket->setSocketDescriptor(handle))
        return;
    const QHostAddress from = socket->peerAddress();
    if (m_open >= m_limits.Connections || m_openFrom.value(from) >= m_limits.ConnectionsPerAddress) {
        socket->abort();
        return;
    }
    std::erase_if(m_sockets, [](const QPointer<QTcpSocket>& s) { return s.isNull(); });
    socket->setParent(this);
    ++m_open;
    ++m_openFrom[from];
    // Counted through a child: the web server disconnects every signal of a socket it
    // upgrades to a WebSocket.
    connect(new QObject(socket.get()), &QObject::destroyed, this, [this, from] {
        --m_open;
        if (--m_openFrom[from] <= 0)
            m_openFrom.remove(from);
    });
    // The request stays in the socket's buffer until it is complete: this caps it.
    socket->setReadBufferSize(m_limits.RequestBytes + 1);
    Guard(socket.get());
    m_sockets.emplace_back(socket.get());
    addPendingConnection(socket.release());
}

void TFeedTcpServer::Guard(QTcpSocket* socket)
{
    QPointer<QTimer> idle = new QTimer(socket);
    idle->setObjectName(IdleTimerName);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
    idle->start(m_limits.IdleMs);
    // Started at the connection and at the first byte of each further request, and
    // never again by the bytes that follow: trickling cannot hold the connection.
    QPointer<QTimer> head = new QTimer(socket);
    head->setObjectName(HeadTimerName);
    head->setSingleShot(true);
    connect(head, &QTimer::timeout, socket, &QTcpSocket::abort);
    head->start(m_limits.HeadMs);

    // The web server reads each request inside a socket transaction that it commits
    // once the request is complete; while one is open, the bytes belong to the same
    // request. A WebSocket upgrade disconnects every signal of the socket, this one too.
    auto pending = std::make_shared<qint64>(0);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, idle, head, pending] {
        if (!socket->isTransactionStarted())
            *pending = 0;
        *pending += socket->bytesAvailable();
        if (idle)
            idle->start(m_limits.IdleMs);
        if (head && socket->isReadable()) {
            if (socket->peek(m_limits.RequestBytes + 1).contains("\r\n\r\n"))
                head->stop();
            else if (!head->isActive())
                head->start(m_limits.HeadMs);
        }
        if (*pending <= m_limits.RequestBytes)
            return;
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        socket->write("HTTP/1.1 413 Content Too Large\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
    });
}

} // namespace sv
