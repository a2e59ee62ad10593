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
#include "publish/Upload.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace sv::test {
namespace {

int FreePort()
{
    // Binds to port 0 on loopback, so the kernel picks a free port; getsockname reads it back
    // before the socket is closed.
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
    // A connect succeeds only once something listens on the port; the constructor of SshServer
    // polls this to know sshd is ready.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

bool Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // True only when the program ends within 60 s with exit code 0.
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
        // The host key is ed25519; the login key is RSA in PEM form, both without a passphrase.
        // Either failing leaves m_problem set and no server started.
        if (!Run(u"ssh-keygen"_s,
                 {u"-q"_s, u"-t"_s, u"ed25519"_s, u"-N"_s, u""_s, u"-f"_s, d + u"/host"_s}) ||
            !Run(u"ssh-keygen"_s, {u"-q"_s, u"-t"_s, u"rsa"_s, u"-m"_s, u"PEM"_s, u"-N"_s, u""_s, u"-f"_s,
                                   d + u"/home/.ssh/id_rsa"_s})) {
            m_problem = u"ssh-keygen failed"_s;
            return;
        }
        // The login key's public half becomes the only authorized key, so only the test's own key
        // can log in.
        QFile::copy(d + u"/home/.ssh/id_rsa.pub"_s, d + u"/authorized_keys"_s);
        m_port = FreePort();
        QFile config(d + u"/sshd_config"_s);
        // %1 is the port and each %2 the temporary folder. StrictModes is off so the temporary
        // folder's permissions do not block the key file; password and keyboard logins are off, so
        // only the key works.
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
        // Merged channels put the -e log in readAll, which the failure message below includes.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // -D keeps sshd in the foreground as the child of m_process, so killing it stops the
        // server.
        m_process.start(u"/usr/sbin/sshd"_s, {u"-D"_s, u"-e"_s, u"-f"_s, d + u"/sshd_config"_s});
        m_process.waitForStarted();
        // Polls at most 100 times at 100 ms, about 10 s, and stops early if sshd exits.
        for (int i = 0; i < 100 && m_process.state() == QProcess::Running && !Accepts(m_port); ++i)
            QThread::msleep(100);
        // A failed start only sets m_problem; callers check Problem() and skip.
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
    // The host key's fingerprint as OpenSSH's own tool shows it ("SHA256:...").
    QString Fingerprint() const
    {
        QProcess keygen;
        keygen.start(u"ssh-keygen"_s,
                     {u"-l"_s, u"-E"_s, u"sha256"_s, u"-f"_s, m_dir.filePath(u"host.pub"_s)});
        keygen.waitForFinished(30000);
        // ssh-keygen -l prints the bit count, the fingerprint, the comment and the type, separated
        // by spaces; field 1 is the fingerprint.
        return QString::fromLatin1(keygen.readAllStandardOutput()).section(u' ', 1, 1);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_problem;
};

// The test's own home folder (with the login key) for the object's life.
class HomeAt
{
public:
    // An unset HOME is saved as empty and put back as an empty value.
    explicit HomeAt(const QString& folder) : m_saved(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(folder));
    }
    ~HomeAt() { qputenv("HOME", m_saved); }
    HomeAt(const HomeAt&) = delete;
    HomeAt& operator=(const HomeAt&) = delete;

private:
    QByteArray m_saved;
};

// A show whose pages go by SFTP into a folder of the test's own, with a log of its own.
class Sftp : public PublishTest
{
protected:
    // The user is the current effective user, whose key the server accepts. The password is
    // scrambled but never used, since the server refuses password logins.
    std::unique_ptr<TSvSettings> PointAt(const SshServer& server)
    {
        auto settings = Settings(m_show);
        settings->Ftp.Host = u"sftp://127.0.0.1"_s;
        settings->Ftp.Port = server.Port();
        settings->Ftp.Username = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        settings->Ftp.Password = ScramblePassword(u"unused"_s);
        settings->Ftp.Upload = true;
        settings->Ftp.DefaultDirectory = m_remote.path();
        return settings;
    }

    TJumpingShow m_show;
    QTemporaryDir m_remote;
    QTemporaryDir m_pages;
    QTemporaryDir m_logDir;
    // Members are built in declaration order, so m_logDir exists before the log file is placed in
    // it.
    LogFile m_log{m_logDir.filePath(u"SViewer.log"_s)};
};

// A host written "sftp://name" uploads by SFTP with the same layout: the event
// folder made below the base folder, the pages byte for byte.
TEST_F(Sftp, UploadsIntoTheEventFolder)
{
    SshServer server;
    if (!server.Problem().isEmpty())
        GTEST_SKIP() << "no SFTP server on this machine: " << server.Problem().toStdString();

    const auto settings = PointAt(server);

    bool uploaded = false;
    {
        // The publisher is declared after home, so it is destroyed before HOME is restored, and
        // every upload runs with the test's home.
        const HomeAt home(server.Home());
        TPublisher publisher(*settings, &m_log, StyleFolder());
        publisher.SetOutputFolder(m_pages.path());
        publisher.Publish(Refresh(*settings));
        uploaded = publisher.WaitForUploads();
    }

    // A failure prints the last log entry, if there is one.
    ASSERT_TRUE(uploaded) << (m_log.Entries().isEmpty() ? std::string()
                                                        : m_log.Entries().last().Text.toStdString());
    for (const QString& name : {u"VA415_05_B.html"_s, u"style.css"_s}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(ReadAll(m_pages.filePath(name)).isEmpty());
        // The pages land in the folder "VA415" below the base folder, equal byte for byte to the
        // local copies.
        EXPECT_EQ(ReadAll(m_remote.filePath(u"VA415/"_s + name)), ReadAll(m_pages.filePath(name)));
    }
}

// The server's host key: with none trusted the first upload trusts the key it meets
// (logged, kept in the settings) and the connection check shows it; a server showing
// another key is refused with a clear message for the log and the status bar, and
// nothing is sent to it.
TEST_F(Sftp, HostKeyTrustedOnFirstUseAndHeldToIt)
{
    SshServer server;
    if (!server.Problem().isEmpty())
        GTEST_SKIP() << "no SFTP server on this machine: " << server.Problem().toStdString();
    const QString fingerprint = server.Fingerprint();
    ASSERT_TRUE(fingerprint.startsWith(u"SHA256:"_s)) << fingerprint.toStdString();

    const auto settings = PointAt(server);
    const HomeAt home(server.Home());
    // Collects the texts of all log entries with the given title, in log order.
    const auto texts = [this](const QString& title) {
        QStringList found;
        for (const TLogEntry& entry : m_log.Entries()) {
            if (entry.Title == title)
                found << entry.Text;
        }
        return found;
    };

    {
        TPublisher publisher(*settings, &m_log, StyleFolder());
        publisher.SetOutputFolder(m_pages.path());
        // Nothing in the settings changes unless this slot stores the learnt key, so the second
        // publish checks against the key learnt on the first.
        QObject::connect(
            &publisher, &TPublisher::ServerKeyLearned,
            [&](const QString& host, const QString& key) { LearnServerKey(settings->Ftp, host, key); });
        publisher.Publish(Refresh(*settings));
        ASSERT_TRUE(publisher.WaitForUploads()) << texts(u"Ftp-Error"_s).join(u'\n').toStdString();
        publisher.Publish(Refresh(*settings));
        EXPECT_TRUE(publisher.WaitForUploads()) << "the key learnt is the one held to";
    }
    EXPECT_EQ(settings->Ftp.HostKey, fingerprint);
    // The learnt key is logged once, though two publishes ran.
    ASSERT_EQ(texts(u"Ftp"_s).size(), 1);
    EXPECT_TRUE(texts(u"Ftp"_s).first().contains(fingerprint));
    EXPECT_EQ(CheckConnection(TUploadTarget::FromSettings(settings->Ftp, {}), {}).KeySeen, fingerprint);

    // Clears the remote folder so the check at the end can show that nothing was sent.
    QDir(m_remote.filePath(u"VA415"_s)).removeRecursively();
    // A fingerprint of the same form, "SHA256:" and 43 characters, that differs from the server's.
    settings->Ftp.HostKey = u"SHA256:"_s + QString(43, u'A');
    QStringList status;
    {
        TPublisher publisher(*settings, &m_log, StyleFolder());
        publisher.SetOutputFolder(m_pages.path());
        QObject::connect(&publisher, &TPublisher::UploadRefused,
                         [&status](const QString& text) { status << text; });
        publisher.Publish(Refresh(*settings));
        EXPECT_FALSE(publisher.WaitForUploads());
    }
    // Exactly one error, naming the key the server showed.
    ASSERT_EQ(texts(u"Ftp-Error"_s).size(), 1);
    EXPECT_TRUE(texts(u"Ftp-Error"_s).first().contains(fingerprint))
        << texts(u"Ftp-Error"_s).first().toStdString();
    ASSERT_EQ(status.size(), 1);
    // The status text names the key that was expected.
    EXPECT_TRUE(status.first().contains(settings->Ftp.HostKey));
    EXPECT_FALSE(QFile::exists(m_remote.filePath(u"VA415"_s)));
    // A refused key leaves the trusted key in the settings unchanged.
    EXPECT_EQ(settings->Ftp.HostKey, u"SHA256:"_s + QString(43, u'A'));
}

} // namespace
} // namespace sv::test
