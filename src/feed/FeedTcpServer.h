#pragma once

#include <vector>

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>

#include "feed/FeedServer.h"

class QTcpSocket;
class QWebSocket;

namespace sv {

// The feed's listening socket with the limits the web server itself lacks: at most
// TFeedLimits::Connections open connections, and ConnectionsPerAddress from one
// client address (others are closed at once); at most RequestBytes buffered for one
// request (answered with 413 and closed); a request whose head is not whole HeadMs
// after the connection or its first byte is closed, however slowly bytes trickle
// in; and an HTTP connection idle for IdleMs is closed. It sees each request's bytes
// before the web server does, since its readyRead handler is connected first.
class TFeedTcpServer final : public QTcpServer
{
public:
    TFeedTcpServer(const TFeedLimits& limits, QObject* parent);

    int OpenConnections() const { return m_open; }
    // The connection now carries this WebSocket: no idle limit any more, and it ends
    // with the WebSocket.
    void Upgraded(const QWebSocket& client);

protected:
    void incomingConnection(qintptr handle) override;

private:
    void Guard(QTcpSocket* socket);

    TFeedLimits m_limits;
    int m_open = 0;
    QHash<QHostAddress, int> m_openFrom;
    std::vector<QPointer<QTcpSocket>> m_sockets;
};

} // namespace sv
