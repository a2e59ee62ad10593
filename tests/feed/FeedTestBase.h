#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "RefreshTestBase.h"
#include "feed/FeedServer.h"

namespace sv::test {

// A feed server on 127.0.0.1 (a free port) fed by a refresh cycle on a show with a
// running jumping division 01/A: three placed entries, the last result the second.
class FeedTestBase : public RefreshTestBase
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server with these limits (SetUp starts one with the defaults).
    void StartServer(TFeedLimits limits);
    // The tournament system's notification that recno is the last result of 01/A.
    void Notify(int recno);
    // One forced refresh handed to the server.
    TRefreshResult Publish();
    QString Url(const QString& path, const QString& scheme = QStringLiteral("http")) const;

    // Runs the event loop until done() or the timeout; false on timeout.
    static bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000);
    // Debian's Python with the test client; the process runs while the event loop does.
    QProcess* StartClient(const QStringList& arguments);

    std::unique_ptr<TFeedServer> m_server;
    int m_first = 0; // record numbers of the placed entries
    int m_second = 0;
    int m_third = 0;

private:
    std::vector<std::unique_ptr<QProcess>> m_clients;
};

// The JSON object of a feed document.
QJsonObject Parse(const QByteArray& json);

// The status code and body of one raw HTTP request.
struct THttpReply
{
    int Status = 0; // 0: the server closed without an answer
    QByteArray Head;
    QByteArray Body;
};
THttpReply RawRequest(quint16 port, const QByteArray& request);

} // namespace sv::test
