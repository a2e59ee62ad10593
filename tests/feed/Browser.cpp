/*
 * Drives a headless Chromium process over its remote debugging WebSocket, and runs a Python static
 * file server, for tests. The constructor starts Chromium, reads the debugging address from
 * standard error, connects, finds the page target, attaches a flattened session and navigates.
 * Only when every step succeeds is m_session set, which Ready reports. Call sends a numbered
 * message and spins the event loop until the reply with that id arrives; Evaluate and WaitUntil
 * build on it. TStaticWebServer picks a port once, so Start can run python3's http.server on it
 * again.
 */
#include "Browser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace sv::test {

namespace {

// Runs the event loop until done() or the deadline; false on timeout.
bool Spin(const std::function<bool()>& done, int timeoutMs)
{
    // The event loop must run so that the socket's reply handler and any server in the test
    // process work during the wait; each pass blocks at most 20 ms.
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace

bool TBrowser::Installed()
{
    // Only checks that an executable named chromium is on the search path.
    return !QStandardPaths::findExecutable(u"chromium"_s).isEmpty();
}

TBrowser::TBrowser(const QString& url, const QString& beforeLoad, QSize size)
{
    m_chromium.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 lets Chromium pick its own debugging port and report it; the temporary profile
    // directory keeps each instance separate.
    m_chromium.start(
        u"chromium"_s,
        {u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--disable-quic"_s, u"--no-first-run"_s,
         u"--disable-background-networking"_s, u"--disable-component-update"_s, u"--disable-sync"_s,
         u"--user-data-dir="_s + m_profile.path(), u"--hide-scrollbars"_s, u"--remote-debugging-port=0"_s,
         u"--window-size=%1,%2"_s.arg(size.width()).arg(size.height()), u"about:blank"_s});
    // Chromium names its debugging address on standard error once it listens.
    static const QRegularExpression listening(u"DevTools listening on (ws://\\S+)"_s);
    QString address;
    QByteArray errors;
    Spin(
        [&] {
            // Standard error is accumulated because the line may arrive in pieces; the wait also
            // ends if Chromium exits.
            errors += m_chromium.readAllStandardError();
            address = listening.match(QString::fromUtf8(errors)).captured(1);
            return !address.isEmpty() || m_chromium.state() == QProcess::NotRunning;
        },
        60000);
    // Each early return leaves m_session empty, so Ready stays false.
    if (address.isEmpty())
        return;
    // Only replies carrying an id are kept; protocol events have none and are dropped.
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& message) {
        const QJsonObject reply = QJsonDocument::fromJson(message.toUtf8()).object();
        if (reply.contains(u"id"_s))
            m_replies.append(reply);
    });
    m_socket.open(QUrl(address));
    if (!Spin([&] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 20000))
        return;
    QString target;
    // The page target may not be listed at once, so the list is polled; the last page target found
    // wins.
    Spin(
        [&] {
            const QJsonArray targets = Call(u"Target.getTargets"_s, {})[u"targetInfos"_s].toArray();
            for (const QJsonValue& info : targets) {
                if (info[u"type"_s] == u"page"_s)
                    target = info[u"targetId"_s].toString();
            }
            return !target.isEmpty();
        },
        20000);
    // With flatten, later calls reach the session through a sessionId field on the same socket.
    const QString session = Call(u"Target.attachToTarget"_s, {{u"targetId"_s, target}, {u"flatten"_s, true}})
                                .value(u"sessionId"_s)
                                .toString();
    if (session.isEmpty())
        return;
    Call(u"Page.enable"_s, {}, session);
    // The script is registered before navigation so it runs ahead of the page's own scripts; a
    // reply without an identifier ends setup.
    if (!beforeLoad.isEmpty() &&
        !Call(u"Page.addScriptToEvaluateOnNewDocument"_s, {{u"source"_s, beforeLoad}}, session)
             .contains(u"identifier"_s))
        return;
    // Navigation counts as started when the reply names a frame.
    if (Call(u"Page.navigate"_s, {{u"url"_s, url}}, session).contains(u"frameId"_s))
        m_session = session;
}

TBrowser::~TBrowser()
{
    m_socket.abort();
    // The process is ended and waited for here, before the members are destroyed and the temporary
    // profile directory is removed.
    m_chromium.kill();
    m_chromium.waitForFinished(10000);
}

QJsonObject TBrowser::Call(const QString& method, const QJsonObject& params, const QString& session)
{
    // Ids rise from 1 and pick each call's reply out of m_replies, where replies for other ids
    // stay queued.
    const int id = ++m_lastId;
    QJsonObject message{{u"id"_s, id}, {u"method"_s, method}, {u"params"_s, params}};
    if (!session.isEmpty())
        message.insert(u"sessionId"_s, session);
    m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    QJsonObject result;
    Spin(
        [&] {
            for (qsizetype i = 0; i < m_replies.size(); ++i) {
                if (m_replies[i][u"id"_s].toInt() == id) {
                    // takeAt removes the matched reply; on timeout or a closed socket the result
                    // stays an empty object.
                    result = m_replies.takeAt(i)[u"result"_s].toObject();
                    return true;
                }
            }
            return m_socket.state() != QAbstractSocket::ConnectedState;
        },
        20000);
    return result;
}

QJsonValue TBrowser::Evaluate(const QString& expression)
{
    const QJsonObject result = Call(
        u"Runtime.evaluate"_s,
        {{u"expression"_s, expression}, {u"returnByValue"_s, true}, {u"awaitPromise"_s, true}}, m_session);
    // With returnByValue the value sits under result.value; when a lookup fails it yields
    // undefined.
    return result[u"result"_s][u"value"_s];
}

bool TBrowser::WaitUntil(const QString& expression, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (Evaluate(expression).toBool())
            return true;
        // Waits 100 ms between evaluations while still running the event loop.
        Spin([] { return false; }, 100);
    }
    return false;
}

TStaticWebServer::TStaticWebServer(const QString& folder) : m_folder(folder)
{
    // A probe listening on port 0 gets a port from the system, and every later Start reuses it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    m_port = probe.serverPort();
}

TStaticWebServer::~TStaticWebServer()
{
    Stop();
}

bool TStaticWebServer::Start()
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(u"/usr/bin/python3"_s, {u"-m"_s, u"http.server"_s, QString::number(m_port), u"--bind"_s,
                                            u"127.0.0.1"_s, u"--directory"_s, m_folder});
    // The loop ends when a connection succeeds or the process has died; the final state check
    // tells the two apart.
    return Spin(
               [&] {
                   if (m_process.state() == QProcess::NotRunning)
                       return true;
                   QTcpSocket probe;
                   probe.connectToHost(QHostAddress::LocalHost, m_port);
                   return probe.waitForConnected(200);
               },
               20000) &&
           m_process.state() == QProcess::Running;
}

void TStaticWebServer::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // http.server logs its requests on standard error, which is saved before kill so Log keeps
    // lines across restarts.
    m_log += m_process.readAllStandardError();
    m_process.kill();
    m_process.waitForFinished(10000);
}

QString TStaticWebServer::Url(const QString& path) const
{
    // path is appended as given, so it should begin with a slash.
    return u"http://127.0.0.1:"_s + QString::number(m_port) + path;
}

QByteArray TStaticWebServer::Log()
{
    // Reading drains the process buffer, so the text is kept in m_log and each call returns
    // everything so far.
    m_log += m_process.readAllStandardError();
    return m_log;
}

} // namespace sv::test
