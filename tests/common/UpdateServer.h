#pragma once

#include <memory>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace sv::test {

// An update server as the program meets it: a folder with the information file,
// change notes and setup program, served by a real web server on 127.0.0.1
// (tests/common/update_server.py).
struct TUpdateServerOptions
{
    bool RefuseHead = false; // HEAD answered with 405, GET still works
    double Delay = 0;        // seconds before every answer
    int Rate = 0;            // body bytes per second; 0: at once
};

class TUpdateServer
{
public:
    TUpdateServer();
    ~TUpdateServer();

    QString Root() const { return m_root.path(); }
    void WriteFile(const QString& relative, const QByteArray& content) const;
    // A setup program of size bytes under relative; returns its content.
    QByteArray WriteSetup(const QString& relative, int size) const;
    // update.ini with the section SViewer; an empty sha256 leaves the key out.
    void WriteInfo(const QString& version, const QString& setupName, const QByteArray& sha256,
                   const QString& changes = QString(), const QString& parameters = QString()) const;

    // Starts the web server; false when it did not come up.
    bool Start(const TUpdateServerOptions& options = {});
    // Ends it: its address then leads nowhere.
    void Stop();
    // "http://127.0.0.1:<port>/".
    QString Url() const { return m_url; }

    static QByteArray Sha256(const QByteArray& content);

private:
    QTemporaryDir m_root;
    std::unique_ptr<QProcess> m_process;
    QString m_url;
};

} // namespace sv::test
