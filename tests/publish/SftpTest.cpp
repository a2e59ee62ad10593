#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "PublishFixture.h"
#include "config/SvSettings.h"
#include "publish/Publisher.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

using Sftp = PublishTest;

int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

bool Accepts(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

bool Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// OpenSSH's sshd on 127.0.0.1 with its own host key and configuration, letting the
// current user in with a key of the test's own home folder (libcurl takes
// ~/.ssh/id_rsa when no key is set).
class SshServer
{
public:
    SshServer()
    {
        const QString d = m_dir.path();
        QDir().mkpath(d + u"/home/.ssh"_s);
        if (!Run(u"ssh-keygen"_s,
                 {u"-q"_s, u"-t"_s, u"ed25519"_s, u"-N"_s, u""_s, u"-f"_s, d + u"/host"_s}) ||
            !Run(u"ssh-keygen"_s, {u"-q"_s, u"-t"_s, u"rsa"_s, u"-m"_s, u"PEM"_s, u"-N"_s, u""_s, u"-f"_s,
                                   d + u"/home/.ssh/id_rsa"_s})) {
            m_problem = u"ssh-keygen failed"_s;
            return;
        }
        QFile::copy(d + u"/home/.ssh/id_rsa.pub"_s, d + u"/authorized_keys"_s);
        m_port = FreePort();
        QFile config(d + u"/sshd_config"_s);
        if (config.open(QIODevice::WriteOnly))
            config.write(
                QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host\nPidFile %2/sshd.pid\n"
                               "AuthorizedKeysFile %2/authorized_keys\nStrictModes no\n"
                               "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                               "UsePAM no\nPermitRootLogin prohibit-password\n"
                               "Subsystem sftp internal-sftp\n"
                               // libssh2 signs with ssh-rsa (SHA-1) only.
                               "PubkeyAcceptedAlgorithms +ssh-rsa\n")
                    .arg(m_port)
                    .arg(d)
                    .toUtf8());
        config.close();
        // Started as root, sshd wants its privilege-separation folder.
        if (geteuid() == 0)
            QDir().mkpath(u"/run/sshd"_s);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(u"/usr/sbin/sshd"_s, {u"-D"_s, u"-e"_s, u"-f"_s, d + u"/sshd_config"_s});
        m_process.waitForStarted();
        for (int i = 0; i < 100 && m_process.state() == QProcess::Running && !Accepts(m_port); ++i)
            QThread::msleep(100);
        if (m_process.state() != QProcess::Running || !Accepts(m_port))
            m_problem = u"sshd did not start: "_s + m_process.errorString() + u' ' +
                        QString::fromLocal8Bit(m_process.readAll());
    }
    ~SshServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    QString Problem() const { return m_problem; }
    int Port() const { return m_port; }
    QString Home() const { return m_dir.filePath(u"home"_s); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_problem;
};

// A host written "sftp://name" uploads by SFTP with the same layout: the event
// folder made below the base folder, the pages byte for byte.
TEST_F(Sftp, UploadsIntoTheEventFolder)
{
    SshServer server;
    if (!server.Problem().isEmpty())
        GTEST_SKIP() << "no SFTP server on this machine: " << server.Problem().toStdString();

    TJumpingShow show;
    const auto settings = Settings(show);
    QTemporaryDir remote;
    QTemporaryDir pages;
    QTemporaryDir logDir;
    settings->Ftp.Host = u"sftp://127.0.0.1"_s;
    settings->Ftp.Port = server.Port();
    settings->Ftp.Username = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    settings->Ftp.Password = ScramblePassword(u"unused"_s);
    settings->Ftp.Upload = true;
    settings->Ftp.DefaultDirectory = remote.path();
    LogFile log(logDir.filePath(u"SViewer.log"_s));

    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(server.Home()));
    bool uploaded = false;
    {
        TPublisher publisher(*settings, &log, StyleFolder());
        publisher.SetOutputFolder(pages.path());
        publisher.Publish(Refresh(*settings));
        uploaded = publisher.WaitForUploads();
    }
    qputenv("HOME", home);

    ASSERT_TRUE(uploaded) << (log.Entries().isEmpty() ? std::string()
                                                      : log.Entries().last().Text.toStdString());
    for (const QString& name : {u"VA415_05_B.html"_s, u"style.css"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(ReadAll(pages.filePath(name)).isEmpty());
        EXPECT_EQ(ReadAll(remote.filePath(u"VA415/"_s + name)), ReadAll(pages.filePath(name)));
    }
}

} // namespace
} // namespace sv::test
