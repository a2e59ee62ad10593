/*
 * Tests TFeedServer's HTTP and WebSocket sides against limits set in TFeedLimits. The tests cover
 * the schema and privacy of current.json, pushes after a database change, the methods and paths
 * allowed, request size and timing, client counts per server and per address, dropping a client
 * that never reads, and logging refusals. TWsClient records the messages and the close of a
 * WebSocket. Tests that change limits call StartServer with them before connecting. Each check
 * waits with WaitFor on a condition that socket callbacks or server counters fulfil.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTcpSocket>
#include <QWebSocket>

#include "FeedTestBase.h"
#include "QtPrinters.h"
#include "TestPaths.h"
#include "refresh/ChangeWatcher.h"

using namespace Qt::StringLiterals;
using namespace sv;
using namespace sv::test;

namespace {

// A WebSocket client of the test's own event loop that keeps every message.
struct TWsClient
{
    // The socket is owned here, and the lambdas below capture this, so a client must not move; the
    // vectors hold clients through unique_ptr.
    QWebSocket socket;
    // Text messages in the order they arrived.
    QStringList messages;
    // Set once the socket has disconnected, whether the client or the server closed it.
    bool closed = false;
    // Read at disconnect; it stays 0 while the socket is open.
    int closeCode = 0;

    // The handlers are connected before open, so no message or disconnect can arrive unseen.
    explicit TWsClient(const QString& url)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& m) { messages << m; });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] {
            closed = true;
            closeCode = socket.closeCode();
        });
        socket.open(QUrl(url));
    }
};

} // namespace

using FeedServerTest = FeedTestBase;

TEST_F(FeedServerTest, CurrentStateMatchesTheSchemaAndKeepsTheSettingsPrivate)
{
    // The credentials are set before Publish, so they would reach the feed if the server copied
    // settings into it.
    m_settings->Ftp.Password = u"Geheim-4711"_s;
    m_settings->Ftp.Username = u"veranstalter"_s;
    Publish();

    // A separate client process gets the mode, the feed address and the schema file. It must exit
    // with 0 and print "valid".
    QProcess* client =
        StartClient({u"validate"_s, Url(u"/feed/current.json"_s), stageDir() + u"/feed.schema.json"_s});
    ASSERT_TRUE(WaitFor([&] { return client->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(client->exitCode(), 0);
    EXPECT_EQ(client->readAllStandardOutput().trimmed(), "valid");

    const THttpReply reply =
        RawRequest(m_server->Port(), "GET /feed/current.json HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_EQ(reply.Status, 200);
    EXPECT_TRUE(reply.Head.contains("Content-Type: application/json"));
    const QJsonObject state = Parse(reply.Body);
    // The context keeps the name without the space, unlike the board's "Schulz, Bernd".
    EXPECT_EQ(state[u"context"_s][u"LastRiderName"_s].toString(), u"Schulz,Bernd"_s);
    EXPECT_EQ(state[u"sequence"_s].toInteger(), 1);
    // Nothing of the show computer: no password, user, database or data folder.
    for (const QString& secret : {m_settings->Ftp.Password, m_settings->Ftp.Username, m_show->Folder(),
                                  m_dataDir.path(), m_settings->DataDir})
        EXPECT_FALSE(reply.Body.contains(secret.toUtf8())) << secret.toStdString();
}

TEST_F(FeedServerTest, WebSocketClientGetsTheStateAndTheChangeAfterANotification)
{
    // The display's light refresh on the watcher's signal, as the viewer core runs it.
    TChangeWatcher watcher(50);
    watcher.Watch(m_settings->DBPath);
    // Each change the watcher reports pushes a fresh refresh to the server, as the display does.
    QObject::connect(&watcher, &TChangeWatcher::changed, [this] { m_server->Refreshed(Refresh()); });

    // The client prints one line per message, the sequence and then the rider's name. It must then
    // end with 0 after the second line.
    QProcess* client = StartClient({u"listen"_s, Url(u"/feed/ws"_s, u"ws"_s), u"2"_s});
    ASSERT_TRUE(WaitFor([&] { return client->canReadLine(); }, 20000));
    EXPECT_EQ(client->readLine().trimmed(), "1 Schulz,Bernd");

    Notify(m_third);
    ASSERT_TRUE(WaitFor([&] { return client->canReadLine(); }));
    EXPECT_EQ(client->readLine().trimmed(), "2 Krüger,Cläre");
    EXPECT_TRUE(WaitFor([&] { return client->state() == QProcess::NotRunning; }));
    EXPECT_EQ(client->exitCode(), 0);
}

// Only GET on the listed paths is served. Other methods on known paths get 405 with "Allow: GET",
// unknown or escaping paths get 404, and a plain GET of the WebSocket path gets 426.
TEST_F(FeedServerTest, OnlyGetOfTheKnownPaths)
{
    const struct
    {
        const char* request;
        int status;
    } cases[] = {
        {"GET /feed/current.json HTTP/1.1\r\n", 200},
        {"GET /feed/current.json?callback=x HTTP/1.1\r\n", 200},
        {"GET /overlay HTTP/1.1\r\n", 200},
        {"GET /board HTTP/1.1\r\n", 200},
        {"GET /feed/feed.js HTTP/1.1\r\n", 200},
        {"GET /feed/schema.json HTTP/1.1\r\n", 200},
        {"POST /feed/current.json HTTP/1.1\r\nContent-Length: 2\r\n", 405},
        {"PUT /board HTTP/1.1\r\nContent-Length: 0\r\n", 405},
        {"DELETE /overlay HTTP/1.1\r\n", 405},
        {"HEAD /feed/current.json HTTP/1.1\r\n", 405},
        {"OPTIONS /feed/current.json HTTP/1.1\r\n", 405},
        {"GET / HTTP/1.1\r\n", 404},
        {"GET /feed/ HTTP/1.1\r\n", 404},
        {"GET /Board HTTP/1.1\r\n", 404},
        {"GET /overlay.html HTTP/1.1\r\n", 404},
        {"GET /feed/../CMakeLists.txt HTTP/1.1\r\n", 404},
        {"GET /feed/%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n", 404},
        {"GET /etc/passwd HTTP/1.1\r\n", 404},
        {"GET /feed/overlay.html HTTP/1.1\r\n", 404},
        {"GET //feed/current.json HTTP/1.1\r\n", 404},
        {"POST /nowhere HTTP/1.1\r\nContent-Length: 0\r\n", 404},
        {"GET /feed/ws HTTP/1.1\r\n", 426},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const THttpReply reply =
            RawRequest(m_server->Port(), QByteArray(c.request) + "Host: 127.0.0.1\r\n\r\n" +
                                             (QByteArray(c.request).startsWith("POST /feed") ? "{}" : ""));
        EXPECT_EQ(reply.Status, c.status);
        if (c.status == 405)
            EXPECT_TRUE(reply.Head.contains("Allow: GET"));
    }
}

TEST_F(FeedServerTest, OversizedRequestIsRefusedAndClosed)
{
    // 20,000 bytes is large enough for each of the three requests to be refused with 413.
    const QByteArray big(20000, 'a');
    const struct
    {
        const char* name;
        QByteArray request;
    } cases[] = {
        {"header", "GET /board HTTP/1.1\r\nHost: x\r\nX-Pad: " + big + "\r\n\r\n"},
        {"body", "POST /feed/current.json HTTP/1.1\r\nHost: x\r\nContent-Length: 20000\r\n\r\n" + big},
        {"unfinished header", "GET /board HTTP/1.1\r\nX-Pad: " + big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is read from the reply the server sends before closing.
        EXPECT_EQ(RawRequest(m_server->Port(), c.request).Status, 413);
    }
    // The server goes on serving.
    EXPECT_EQ(RawRequest(m_server->Port(), "GET /board HTTP/1.1\r\nHost: x\r\n\r\n").Status, 200);
}

TEST_F(FeedServerTest, WebSocketOnAnotherPathIsClosed)
{
    // A WebSocket upgrade on a page path must be closed without a message and leave the client
    // count at 0.
    TWsClient client(Url(u"/overlay"_s, u"ws"_s));
    ASSERT_TRUE(WaitFor([&] { return client.closed; }));
    EXPECT_TRUE(client.messages.isEmpty());
    EXPECT_EQ(m_server->WebSocketClients(), 0);
}

TEST_F(FeedServerTest, SixtyFourWebSocketClientsAndNoMore)
{
    // All from this machine: its own limit is lifted here.
    TFeedLimits limits;
    limits.ConnectionsPerAddress = limits.Connections;
    StartServer(limits);
    std::vector<std::unique_ptr<TWsClient>> clients;
    for (int i = 0; i < 64; ++i)
        clients.push_back(std::make_unique<TWsClient>(Url(u"/feed/ws"_s, u"ws"_s)));
    // Each client counts only once its first message has arrived.
    ASSERT_TRUE(WaitFor([&] {
        return std::all_of(clients.begin(), clients.end(),
                           [](const auto& c) { return !c->messages.isEmpty(); });
    }));
    EXPECT_EQ(m_server->WebSocketClients(), 64);

    TWsClient refused(Url(u"/feed/ws"_s, u"ws"_s));
    ASSERT_TRUE(WaitFor([&] { return refused.closed; }));
    // The 65th is closed with the policy code and never gets a state.
    EXPECT_EQ(refused.closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_TRUE(refused.messages.isEmpty());

    // Every client gets the change; one that leaves makes room for the next.
    Notify(m_third);
    Publish();
    ASSERT_TRUE(WaitFor([&] {
        return std::all_of(clients.begin(), clients.end(),
                           [](const auto& c) { return c->messages.size() == 2; });
    }));
    clients.front()->socket.close();
    // Closing one of them frees its place, 64 to 63, and the late client gets the current state
    // with sequence 2.
    ASSERT_TRUE(WaitFor([&] { return m_server->WebSocketClients() == 63; }));
    TWsClient late(Url(u"/feed/ws"_s, u"ws"_s));
    ASSERT_TRUE(WaitFor([&] { return !late.messages.isEmpty(); }));
    EXPECT_EQ(Parse(late.messages.front().toUtf8())[u"sequence"_s].toInteger(), 2);
}

TEST_F(FeedServerTest, ClientThatNeverReadsIsDroppedWhileOthersGoOn)
{
    TFeedLimits limits;
    // The 64 KiB queue lets unread data reach the limit quickly.
    limits.QueuedBytes = 64 * 1024;
    StartServer(limits);

    // A WebSocket handshake by hand, then the client reads nothing more.
    QTcpSocket stalled;
    // The small read buffer and receive buffer let unread data pile up at the server rather than
    // in this socket.
    stalled.setReadBufferSize(1024);
    stalled.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    stalled.connectToHost(QHostAddress::LocalHost, m_server->Port());
    ASSERT_TRUE(stalled.waitForConnected(5000));
    // The handshake is written by hand and nothing is read afterwards.
    stalled.write("GET /feed/ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    TWsClient reader(Url(u"/feed/ws"_s, u"ws"_s));
    // Both the stalled socket and the reader must be counted.
    ASSERT_TRUE(WaitFor([&] { return m_server->WebSocketClients() == 2 && !reader.messages.isEmpty(); }));

    // Two states taking turns: every Refreshed is a change for the clients.
    const TRefreshResult second = Refresh(true);
    Notify(m_third);
    const TRefreshResult third = Refresh(true);
    int published = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Publishing alternates third, second, third and so on, starting from published = 1,
            // so each call differs from the last.
            m_server->Refreshed(++published % 2 ? third : second);
            // Publishing goes on for up to 60 s until the server has dropped the stalled client
            // and one is left.
            return m_server->WebSocketClients() == 1;
        },
        60000));
    // The reader got the first state plus one message per call, so published + 1 messages.
    ASSERT_TRUE(WaitFor([&] { return reader.messages.size() == published + 1; }));
    EXPECT_FALSE(reader.closed);
    // Its last message carries the document's current sequence, so it missed nothing.
    EXPECT_EQ(Parse(reader.messages.back().toUtf8())[u"sequence"_s].toInteger(),
              m_server->Document().Sequence());
}

TEST_F(FeedServerTest, ConnectionsAreCountedAndIdleOnesClosed)
{
    TFeedLimits limits;
    // Three connections in all, and 300 ms without activity before one is closed.
    limits.Connections = 3;
    limits.IdleMs = 300;
    StartServer(limits);

    std::vector<std::unique_ptr<QTcpSocket>> open;
    // Four plain sockets that never send a byte.
    for (int i = 0; i < 4; ++i) {
        open.push_back(std::make_unique<QTcpSocket>());
        open.back()->connectToHost(QHostAddress::LocalHost, m_server->Port());
    }
    // The fourth is closed at once; the three others after their idle time.
    ASSERT_TRUE(WaitFor([&] { return open[3]->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(std::all_of(open.begin(), open.begin() + 3,
                            [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; }));
    ASSERT_TRUE(WaitFor([&] {
        return std::all_of(open.begin(), open.end(),
                           [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
    }));
    // A WebSocket stays open past the idle time, and a closed one frees its connection.
    TWsClient client(Url(u"/feed/ws"_s, u"ws"_s));
    ASSERT_TRUE(WaitFor([&] { return !client.messages.isEmpty(); }));
    // Waits 800 ms, well past the 300 ms idle time.
    WaitFor([] { return false; }, 800);
    EXPECT_FALSE(client.closed);
    // One WebSocket stays held and the limit is three. If closed clients kept their place, the
    // third pass would already find no room, since 1 + 2 = 3.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        TWsClient passing(Url(u"/feed/ws"_s, u"ws"_s));
        ASSERT_TRUE(WaitFor([&] { return !passing.messages.isEmpty(); }));
        passing.socket.close();
        ASSERT_TRUE(WaitFor([&] { return m_server->WebSocketClients() == 1; }));
    }
    EXPECT_EQ(RawRequest(m_server->Port(), "GET /board HTTP/1.1\r\nHost: x\r\n\r\n").Status, 200);
}

// A request head trickled in byte by byte (slowloris) is cut off when it is not
// whole in time, however steadily the bytes come; a whole request still works.
TEST_F(FeedServerTest, TrickledRequestHeadIsCutOff)
{
    TFeedLimits limits;
    // A request head must be whole within 600 ms.
    limits.HeadMs = 600;
    StartServer(limits);
    QTcpSocket slow;
    slow.connectToHost(QHostAddress::LocalHost, m_server->Port());
    ASSERT_TRUE(slow.waitForConnected(5000));
    // The head lacks its closing blank line and is 21 + 17 + 11 + 200 = 249 bytes. At one byte per
    // 50 ms it would take about 12.5 s, far past 600 ms.
    const QByteArray head = "GET /board HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + QByteArray(200, 'x');
    qsizetype sent = 0;
    QElapsedTimer pace;
    pace.start();
    // One byte every 50 ms: each one in time for any idle limit.
    const bool cut = WaitFor([&] {
        // A byte is written only after 50 ms and only while the socket is connected, so sending
        // stops once the server has cut it.
        if (pace.elapsed() >= 50 && sent < head.size() && slow.state() == QAbstractSocket::ConnectedState) {
            pace.restart();
            slow.write(head.mid(sent++, 1));
            slow.flush();
        }
        return slow.state() == QAbstractSocket::UnconnectedState;
    });
    // The message reports how many bytes got through before the cut.
    EXPECT_TRUE(cut) << "still open after " << sent << " bytes";
    EXPECT_EQ(RawRequest(m_server->Port(), "GET /board HTTP/1.1\r\nHost: x\r\n\r\n").Status, 200);
}

// One address cannot take every connection: past its own limit it is closed at once
// while another address still gets in.
TEST_F(FeedServerTest, ConnectionsPerClientAddress)
{
    TFeedLimits limits;
    // At most three connections from one address.
    limits.ConnectionsPerAddress = 3;
    StartServer(limits);
    const auto open = [this](const QHostAddress& from) {
        auto socket = std::make_unique<QTcpSocket>();
        // Binding before connecting sets the client address the server sees.
        socket->bind(from);
        socket->connectToHost(QHostAddress::LocalHost, m_server->Port());
        return socket;
    };
    std::vector<std::unique_ptr<QTcpSocket>> same;
    for (int i = 0; i < 4; ++i)
        same.push_back(open(QHostAddress::LocalHost));
    ASSERT_TRUE(WaitFor([&] { return same[3]->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(std::all_of(same.begin(), same.begin() + 3,
                            [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; }));
    const auto other = open(QHostAddress(u"127.0.0.2"_s));
    other->write("GET /board HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(WaitFor([&] { return other->bytesAvailable() > 0; }));
    EXPECT_TRUE(other->readAll().startsWith("HTTP/1.1 200"));
}

namespace {

// The lines the handler below keeps.
QStringList g_messages;

// The feed server's own lines (the test's Qt clients may add theirs).
void KeepMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Only the feed server's category is kept; other categories are dropped.
    if (context.category && QByteArrayView(context.category) == "sviewer.feed")
        g_messages << message;
}

} // namespace

// A burst of refused WebSocket clients leaves one line with their count, not
// lines for each.
TEST_F(FeedServerTest, RefusedClientsAreLoggedOncePerBurst)
{
    TFeedLimits limits;
    // One WebSocket place, and refusals within 1.5 s are gathered into one line.
    limits.WebSocketClients = 1;
    limits.RefusalLogMs = 1500;
    StartServer(limits);
    TWsClient admitted(Url(u"/feed/ws"_s, u"ws"_s));
    ASSERT_TRUE(WaitFor([&] { return !admitted.messages.isEmpty(); }));

    // The list is cleared and the handler installed only after the admitted client is in, so only
    // refusal lines are counted. The previous handler is restored below.
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepMessage);
    {
        std::vector<std::unique_ptr<TWsClient>> refused;
        // Twelve clients over the one-place limit, all to be refused.
        for (int i = 0; i < 12; ++i)
            refused.push_back(std::make_unique<TWsClient>(Url(u"/feed/ws"_s, u"ws"_s)));
        WaitFor([&] {
            return std::all_of(refused.begin(), refused.end(), [](const auto& c) { return c->closed; });
        });
        // Waits up to 5 s for the first line, then another 300 ms in which a second line would
        // show up.
        WaitFor([] { return !g_messages.isEmpty(); }, 5000);
        WaitFor([] { return false; }, 300);
    }
    qInstallMessageHandler(previous);
    // Exactly one line must report all twelve refusals.
    ASSERT_EQ(g_messages.size(), 1) << g_messages.join(u'\n').toStdString();
    EXPECT_TRUE(g_messages.first().contains(u"refused 12 "_s)) << g_messages.first().toStdString();
}
