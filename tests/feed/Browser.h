#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QWebSocket>

namespace sv::test {

// Headless Chromium on one page, driven over its debugging protocol, so that a test
// reads what the page shows while it goes on running (polling, reconnecting). Every
// wait runs the event loop: a server of the test process keeps serving meanwhile.
class TBrowser final
{
public:
    // beforeLoad: a script that runs in the page before the page's own scripts.
    explicit TBrowser(const QString& url, const QString& beforeLoad = {}, QSize size = {1280, 900});
    ~TBrowser();

    // False when Chromium did not start or its page could not be reached.
    bool Ready() const { return !m_session.isEmpty(); }
    // The value of a JavaScript expression (promises awaited); undefined on failure.
    QJsonValue Evaluate(const QString& expression);
    // Evaluates until the expression is true; false after timeoutMs.
    bool WaitUntil(const QString& expression, int timeoutMs = 20000);

    static bool Installed();

private:
    QJsonObject Call(const QString& method, const QJsonObject& params, const QString& session = {});

    QTemporaryDir m_profile;
    QProcess m_chromium;
    QWebSocket m_socket;
    QString m_session;
    int m_lastId = 0;
    QList<QJsonObject> m_replies;
};

// Debian's Python web server on 127.0.0.1 serving folder, as a show's web space
// would: Last-Modified and 304 answers to If-Modified-Since, no server-side code.
class TStaticWebServer final
{
public:
    explicit TStaticWebServer(const QString& folder);
    ~TStaticWebServer();

    // Starts (again, on the same port); false when it does not answer.
    bool Start();
    void Stop();
    QString Url(const QString& path) const;
    // The request lines answered so far ("GET /feed.json HTTP/1.1" 304 -).
    QByteArray Log();

private:
    QString m_folder;
    quint16 m_port = 0;
    QProcess m_process;
    QByteArray m_log;
};

} // namespace sv::test
