/*
 * Builds a show whose jumping division 01/A has three placed entries, marks the second as the last
 * result, starts a feed server on a free loopback port and hands it one forced refresh. Notify
 * runs before StartServer because StartServer publishes at once, so that first refresh already
 * carries the second entry. Tests change the state with Notify and then Publish. They wait with
 * WaitFor and talk to the server through Python client processes or RawRequest. TearDown stops the
 * client processes before the server goes away.
 */
#include "FeedTestBase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>

#include "TestPaths.h"

using namespace Qt::StringLiterals;

namespace sv::test {

void FeedTestBase::SetUp()
{
    RefreshTestBase::SetUp();
    AddJumping();
    m_first = AddPlaced(u"01"_s, u"A"_s, u"001"_s, u"1"_s, u"Meier, Anna"_s);
    m_second = AddPlaced(u"01"_s, u"A"_s, u"002"_s, u"2"_s, u"Schulz, Bernd"_s);
    m_third = AddPlaced(u"01"_s, u"A"_s, u"003"_s, u"3"_s, u"Krüger, Cläre"_s);
    Notify(m_second);
    StartServer({});
}

void FeedTestBase::TearDown()
{
    // Killing and waiting lets each QProcess be destroyed after its process has ended.
    for (auto& client : m_clients) {
        client->kill();
        client->waitForFinished();
    }
    m_clients.clear();
    m_server.reset();
    RefreshTestBase::TearDown();
}

void FeedTestBase::StartServer(TFeedLimits limits)
{
    m_server = std::make_unique<TFeedServer>(limits);
    // Port 0 lets the system pick a free port, which Url reads back through Port(). A failed
    // ASSERT returns from StartServer, so Publish is not reached.
    ASSERT_TRUE(m_server->Listen(QHostAddress::LocalHost, 0)) << m_server->ErrorString().toStdString();
    Publish();
}

void FeedTestBase::Notify(int recno)
{
    m_show->ClearNotifications();
    m_show->AddNotification(QString(), u"01A"_s, recno);
}

TRefreshResult FeedTestBase::Publish()
{
    // The forced refresh is passed on, so the server serves exactly this cycle's result.
    TRefreshResult result = Refresh(true);
    m_server->Refreshed(result);
    return result;
}

QString FeedTestBase::Url(const QString& path, const QString& scheme) const
{
    return scheme + u"://127.0.0.1:"_s + QString::number(m_server->Port()) + path;
}

bool FeedTestBase::WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    // A running event loop, as the display has: it also carries out deleteLater().
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    // The 20 ms tick quits each loop run, so done() and the deadline are checked at least that
    // often. If done() is already true, the loop never runs.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(20);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        loop.exec();
    }
    return true;
}

QProcess* FeedTestBase::StartClient(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    // The client's stderr appears in the test output, while its stdout stays readable through the
    // QProcess.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(u"/usr/bin/python3"_s,
                   QStringList{sourceDir() + u"/tests/feed/feed_client.py"_s} + arguments);
    // The fixture owns the process, and the returned pointer stays valid until TearDown.
    m_clients.push_back(std::move(process));
    return m_clients.back().get();
}

QJsonObject Parse(const QByteArray& json)
{
    // Invalid JSON, or a document that is not an object, gives an empty object.
    return QJsonDocument::fromJson(json).object();
}

THttpReply RawRequest(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.write(request);
    // The answer is complete when its body has the announced length, or the server closed.
    const QDeadlineTimer deadline(10000);
    THttpReply reply;
    while (!deadline.hasExpired()) {
        // Short processEvents slices drive the connection and the readyRead handler that fills
        // received.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end >= 0) {
            reply.Head = received.left(end);
            reply.Body = received.mid(end + 4);
            const qsizetype at = reply.Head.toLower().indexOf("content-length:");
            // The header is searched in a lowered copy, which keeps the offsets of the head; 15 is
            // the length of "content-length:". For example, "Content-Length: 42\r" yields " 42",
            // trimmed to 42. Without the header the length is 0, so the reply is complete once the
            // head has arrived.
            const qsizetype length =
                at < 0
                    ? 0
                    : reply.Head.mid(at + 15, reply.Head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (reply.Body.size() >= length)
                break;
        }
        // If the server closed, whatever arrived is kept; with no head, Status stays 0.
        if (socket.state() == QAbstractSocket::UnconnectedState)
            break;
    }
    // "HTTP/1.1 304 Not Modified" gives 304; other protocol versions leave Status at 0.
    if (reply.Head.startsWith("HTTP/1.1 "))
        reply.Status = reply.Head.mid(9, 3).toInt();
    return reply;
}

} // namespace sv::test
