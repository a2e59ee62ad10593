#pragma once

#include <memory>
#include <vector>

#include <QHostAddress>
#include <QObject>
#include <QString>

#include "feed/FeedDocument.h"

class QWebSocket;

namespace sv {

class TSvSettings;

struct TRefreshResult;
class TFeedHttpServer;
class TFeedTcpServer;

// What one feed server lets its clients take from the show computer.
struct TFeedLimits
{
    int WebSocketClients = 64;
    int Connections = 128;          // open TCP connections of every kind, WebSockets included
    qint64 RequestBytes = 16384;    // request line, headers and body of one request
    qint64 QueuedBytes = 8 << 20;   // unsent messages of one WebSocket client before it is dropped
    int IdleMs = 15000;             // an HTTP connection without a request for this long is closed
    int HeadMs = 5000;              // a request's head must be whole this long after its first byte
    int ConnectionsPerAddress = 16; // so that one machine cannot take every connection
    int RefusalLogMs = 10000;       // refused WebSocket clients are logged once per such burst
};

// The live feed: a small web server that serves the running division as JSON
// ("/feed/current.json"), pushes every change to WebSocket clients ("/feed/ws"), and
// serves the broadcast overlay ("/overlay") and the browser scoreboard ("/board")
// from the program's resources. It takes each refresh result through Refreshed();
// it never reads the tournament tables nor blocks the display: a client that does
// not keep up is dropped.
class TFeedServer final : public QObject
{
    Q_OBJECT

public:
    explicit TFeedServer(TFeedLimits limits = {}, QObject* parent = nullptr);
    ~TFeedServer() override;

    // Listens on address and port (0: any free port). False with ErrorString() when
    // the address is not one of this computer or the port is taken.
    bool Listen(const QHostAddress& address, quint16 port);
    // Stops listening and closes every connection.
    void Close();
    bool IsListening() const;
    quint16 Port() const;
    QString ErrorString() const { return m_error; }

    // Follows FeedPort (0 = off) and FeedAddress; listens again only when they changed.
    // Returns the message for the log when the server cannot listen, else empty.
    QString Apply(const TSvSettings& settings);

    // Where the show's own boards are ("boards" in the data folder unless set); takes
    // effect with the next Listen.
    void SetBoardsFolder(const QString& folder) { m_boardsFolder = folder; }

    int WebSocketClients() const { return int(m_clients.size()); }
    const TFeedDocument& Document() const { return m_document; }

public slots:
    // After every refresh: a change goes to every WebSocket client at once.
    void Refreshed(const sv::TRefreshResult& result);

private:
    void TakeWebSockets();
    void Send(QWebSocket* client, const QString& message);
    void Drop(QWebSocket* client);
    // Counts a refused client; the first of a burst starts the burst's one log line.
    void Refused(const QHostAddress& from);

    TFeedLimits m_limits;
    TFeedDocument m_document;
    std::unique_ptr<TFeedHttpServer> m_http;
    TFeedTcpServer* m_tcp = nullptr; // owned by m_http
    std::vector<QWebSocket*> m_clients;
    int m_refused = 0; // in the running burst
    QString m_refusedFrom;
    QString m_error;
    QString m_boardsFolder;
    QHostAddress m_address;
    quint16 m_port = 0;
};

} // namespace sv
