#pragma once

#include <memory>
#include <string>

#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "AcceptanceShow.h"
#include "refresh/RefreshCycle.h"

namespace sv::test {

// Jumping 05/B with one jump-off: the winner of the jump-off, a rider whose name is
// markup, one starter still to ride; texts with umlauts, ampersand and brackets.
class TJumpingShow : public acceptance::TAcceptanceShow
{
public:
    TJumpingShow();
};

// The moment of every refresh and of the pages' "last update".
inline const QDateTime Now{QDate(2026, 6, 20), QTime(10, 30)};

// A show, settings pointing at it and at a style-sheet folder of the sources.
class PublishTest : public acceptance::AcceptanceTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The date and time of the footer line for Now.
    static QString LastUpdate();
    // One forced refresh with every list built, at Now.
    static TRefreshResult Refresh(const TSvSettings& settings);
    static TRefreshInputs Inputs();
    // The page's lines joined by "\n" (as compared), from the refresh of settings.
    static std::string Page(const TSvSettings& settings, bool finished = false);
    static QString StyleFolder();
};

struct FtpServerOptions
{
    QString CertFile;        // TLS with this certificate
    int Port = 0;            // 0: a free one
    bool SilentStor = false; // STOR is taken and never answered
};

// A real FTP server (pyftpdlib) on 127.0.0.1, serving root for one user; stopped
// with the object.
class FtpServer
{
public:
    FtpServer(const QString& root, const QString& user, const QString& password,
              const FtpServerOptions& options = {});
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    int Port() const { return m_port; }
    void Stop();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// A self-signed certificate for 127.0.0.1 (key and certificate in one PEM file).
QString MakeCertificate(const QString& folder);

// The file's bytes; empty when it cannot be read.
QByteArray ReadAll(const QString& path);

} // namespace sv::test
