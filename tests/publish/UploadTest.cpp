#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <future>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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

const QString Password = u"s3cret-Pass"_s;

// A show, the server's folder and a publisher writing into a folder of its own
// and uploading to 127.0.0.1.
class Upload : public PublishTest
{
protected:
    void SetUp() override
    {
        PublishTest::SetUp();
        m_settings = Settings(m_show);
        m_settings->Ftp.Host = u"127.0.0.1"_s;
        m_settings->Ftp.Username = u"rider"_s;
        m_settings->Ftp.Password = ScramblePassword(Password);
        m_settings->Ftp.Upload = true;
        m_log = std::make_unique<LogFile>(m_logDir.filePath(u"SViewer.log"_s));
    }

    std::unique_ptr<TPublisher> NewPublisher()
    {
        auto publisher = std::make_unique<TPublisher>(*m_settings, m_log.get(), StyleFolder());
        publisher->SetOutputFolder(m_pages.path());
        publisher->SetClock([] { return Now; });
        return publisher;
    }

    QStringList LogTexts(const QString& title) const
    {
        QStringList texts;
        for (const TLogEntry& entry : m_log->Entries()) {
            if (entry.Title == title)
                texts << entry.Text;
        }
        return texts;
    }

    QString ServerFile(const QString& path) const { return QDir(m_server.path()).filePath(path); }
    QString PagePath() const { return m_pages.filePath(u"VA415_05_B.html"_s); }

    TJumpingShow m_show;
    std::unique_ptr<TSvSettings> m_settings;
    QTemporaryDir m_server;
    QTemporaryDir m_pages;
    QTemporaryDir m_logDir;
    std::unique_ptr<LogFile> m_log;
};

// Plain FTP: the event folder is made below the base folder (the root or a folder
// of the server), used again by the next upload, and the file replaced; what the
// server holds is byte for byte what was written (Windows-1252, CR LF). The
// missing TLS is logged once.
TEST_F(Upload, ByteForByteIntoTheEventFolder)
{
    for (const QString& base : {u""_s, u"/www/html"_s}) {
        SCOPED_TRACE(base.toStdString());
        QDir(m_server.path()).mkpath(u"www/html"_s);
        FtpServer server(m_server.path(), u"rider"_s, Password);
        ASSERT_GT(server.Port(), 0);
        m_settings->Ftp.Port = server.Port();
        m_settings->Ftp.DefaultDirectory = base;
        const auto publisher = NewPublisher();

        ASSERT_FALSE(publisher->Publish(Refresh(*m_settings)).Path.isEmpty());
        ASSERT_TRUE(publisher->WaitForUploads());
        const QString folder = (base.isEmpty() ? QString() : base.mid(1) + u'/') + u"VA415/"_s;
        const QByteArray page = ReadAll(ServerFile(folder + u"VA415_05_B.html"_s));
        EXPECT_EQ(page, ReadAll(PagePath()));
        EXPECT_TRUE(page.contains("<p class=normal>\r\nPreis der \xD6lm\xFChle &amp; S\xF6hne<br>\r\n"));
        EXPECT_FALSE(page.contains("\r\r"));
        EXPECT_EQ(page.count('\n'), page.count("\r\n"));
        EXPECT_EQ(ReadAll(ServerFile(folder + u"style.css"_s)), ReadAll(StyleFolder() + u"/Neon.css"_s));

        // Again, double-spaced: the folder is used as it is, the page replaced.
        m_settings->RankingDoubleSpaced = true;
        publisher->Publish(Refresh(*m_settings));
        ASSERT_TRUE(publisher->WaitForUploads());
        EXPECT_NE(ReadAll(ServerFile(folder + u"VA415_05_B.html"_s)), page);
        EXPECT_EQ(ReadAll(ServerFile(folder + u"VA415_05_B.html"_s)), ReadAll(PagePath()));
        EXPECT_EQ(LogTexts(u"Ftp"_s).size(), base.isEmpty() ? 1 : 2)
            << "no TLS offered, said once a publisher";
        EXPECT_TRUE(LogTexts(u"Ftp-Error"_s).isEmpty());
        m_settings->RankingDoubleSpaced = false;
    }
}

// The live page goes into each event folder once, with the first page; feed.json
// goes with every page.
TEST_F(Upload, LivePageOncePerEventFolder)
{
    FtpServer server(m_server.path(), u"rider"_s, Password);
    ASSERT_GT(server.Port(), 0);
    m_settings->Ftp.Port = server.Port();
    const auto publisher = NewPublisher();
    ASSERT_FALSE(publisher->Publish(Refresh(*m_settings)).Path.isEmpty());
    ASSERT_TRUE(publisher->WaitForUploads());
    const QStringList live = {u"live.html"_s, u"live.js"_s, u"live-feed.js"_s, u"live.css"_s};
    for (const QString& name : live) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(ReadAll(ServerFile(u"VA415/"_s + name)).isEmpty());
        QFile::remove(ServerFile(u"VA415/"_s + name));
    }
    EXPECT_TRUE(ReadAll(ServerFile(u"VA415/live.html"_s)).isEmpty());
    QFile::remove(ServerFile(u"VA415/feed.json"_s));

    publisher->Publish(Refresh(*m_settings));
    ASSERT_TRUE(publisher->WaitForUploads());
    EXPECT_FALSE(ReadAll(ServerFile(u"VA415/feed.json"_s)).isEmpty());
    for (const QString& name : live)
        EXPECT_FALSE(QFile::exists(ServerFile(u"VA415/"_s + name))) << name.toStdString();
}

// A server that offers TLS gets the login and the pages encrypted; nothing is said.
TEST_F(Upload, ExplicitTlsWhenOffered)
{
    const QString pem = MakeCertificate(m_logDir.path());
    FtpServer server(m_server.path(), u"rider"_s, Password, {.CertFile = pem});
    ASSERT_GT(server.Port(), 0);
    m_settings->Ftp.Port = server.Port();
    m_settings->Ftp.TlsTrust = pem + u".crt"_s;
    const auto publisher = NewPublisher();

    publisher->Publish(Refresh(*m_settings));
    ASSERT_TRUE(publisher->WaitForUploads()) << LogTexts(u"Ftp-Error"_s).join(u'\n').toStdString();
    EXPECT_EQ(ReadAll(ServerFile(u"VA415/VA415_05_B.html"_s)), ReadAll(PagePath()));
    EXPECT_TRUE(LogTexts(u"Ftp"_s).isEmpty()) << LogTexts(u"Ftp"_s).join(u'\n').toStdString();
}

// A wrong password is logged once while it lasts, naming host, port, user but
// never the password, and a refused login is not tried again at every result: the
// pages stay local meanwhile. A corrected password is tried at once and takes the
// files of the failed writes (the style sheet too, which only the first write had);
// the log says how long the problem lasted.
TEST_F(Upload, WrongPasswordIsLoggedOnceAndTheFilesWaitForTheRightOne)
{
    FtpServer server(m_server.path(), u"rider"_s, Password);
    ASSERT_GT(server.Port(), 0);
    m_settings->Ftp.Port = server.Port();
    m_settings->Ftp.Password = ScramblePassword(u"wrong-Word"_s);
    const auto publisher = NewPublisher();

    for (int write = 1; write <= 3; ++write) {
        publisher->Publish(Refresh(*m_settings));
        EXPECT_FALSE(publisher->WaitForUploads());
    }
    ASSERT_EQ(LogTexts(u"Ftp-Error"_s).size(), 1);
    for (const TLogEntry& entry : m_log->Entries()) {
        EXPECT_FALSE(entry.Text.contains(u"wrong-Word"_s)) << entry.Text.toStdString();
        EXPECT_FALSE(entry.Text.contains(Password)) << entry.Text.toStdString();
    }
    EXPECT_TRUE(
        LogTexts(u"Ftp-Error"_s)
            .first()
            .startsWith(u"Host:127.0.0.1 Port:"_s + QString::number(server.Port()) + u" User:rider "_s));
    EXPECT_TRUE(QFile::exists(PagePath()));
    EXPECT_FALSE(QFile::exists(ServerFile(u"VA415"_s)));

    m_settings->Ftp.Password = ScramblePassword(Password);
    publisher->Publish(Refresh(*m_settings));
    EXPECT_TRUE(publisher->WaitForUploads());
    EXPECT_EQ(ReadAll(ServerFile(u"VA415/VA415_05_B.html"_s)), ReadAll(PagePath()));
    EXPECT_EQ(ReadAll(ServerFile(u"VA415/style.css"_s)), ReadAll(StyleFolder() + u"/Neon.css"_s));
    EXPECT_EQ(LogTexts(u"Resolved"_s).size(), 1);
}

// A server gone: the page is written, the failure logged with the file it was
// sending, and the next upload to a server that is back sends it.
TEST_F(Upload, ServerGone)
{
    auto server = std::make_unique<FtpServer>(m_server.path(), u"rider"_s, Password);
    ASSERT_GT(server->Port(), 0);
    m_settings->Ftp.Port = server->Port();
    const auto publisher = NewPublisher();
    publisher->Publish(Refresh(*m_settings));
    ASSERT_TRUE(publisher->WaitForUploads());

    server->Stop();
    EXPECT_FALSE(publisher->Publish(Refresh(*m_settings)).Path.isEmpty());
    EXPECT_FALSE(publisher->WaitForUploads());
    ASSERT_EQ(LogTexts(u"Ftp-Error"_s).size(), 1);

    server = std::make_unique<FtpServer>(m_server.path(), u"rider"_s, Password);
    m_settings->Ftp.Port = server->Port();
    publisher->Publish(Refresh(*m_settings));
    EXPECT_TRUE(publisher->WaitForUploads());
    EXPECT_EQ(ReadAll(ServerFile(u"VA415/VA415_05_B.html"_s)), ReadAll(PagePath()));
}

// A server that takes the connection and never answers holds up nothing: the page
// is written and Publish returns; closing the publisher ends the hanging transfer.
TEST_F(Upload, StalledServerHoldsUpNothing)
{
    // Listening, never accepting: the connection stands, no greeting comes.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    m_settings->Ftp.Port = ntohs(address.sin_port);
    auto publisher = NewPublisher();
    for (int write = 0; write < 3; ++write)
        EXPECT_FALSE(publisher->Publish(Refresh(*m_settings)).Path.isEmpty());
    publisher.reset();
    close(silent);
    EXPECT_TRUE(LogTexts(u"Ftp-Error"_s).isEmpty());
}

// The style sheet file missing: the page goes out all the same, and the missing
// file is logged once, not at every write.
TEST_F(Upload, MissingStyleSheet)
{
    FtpServer server(m_server.path(), u"rider"_s, Password);
    ASSERT_GT(server.Port(), 0);
    m_settings->Ftp.Port = server.Port();
    m_settings->StyleSheet = u"Missing.css"_s;
    const auto publisher = NewPublisher();
    for (int write = 0; write < 2; ++write) {
        EXPECT_FALSE(publisher->Publish(Refresh(*m_settings)).Path.isEmpty());
        EXPECT_TRUE(publisher->WaitForUploads());
    }
    EXPECT_EQ(ReadAll(ServerFile(u"VA415/VA415_05_B.html"_s)), ReadAll(PagePath()));
    EXPECT_FALSE(QFile::exists(ServerFile(u"VA415/style.css"_s)));
    EXPECT_EQ(LogTexts(u"Global Error"_s).size(), 1);
}

// The connection check of the options dialog: the login, then the folder when one
// is given; nothing is made on the server.
TEST_F(Upload, ConnectionCheck)
{
    QDir(m_server.path()).mkpath(u"www"_s);
    FtpServer server(m_server.path(), u"rider"_s, Password);
    ASSERT_GT(server.Port(), 0);
    struct Case
    {
        const char* name;
        QString password;
        QString folder;
        bool loggedIn;
        bool folderReached;
    };
    const QList<Case> cases{
        {"no folder", Password, u""_s, true, true},
        {"existing folder", Password, u"/www"_s, true, true},
        {"missing folder", Password, u"/nowhere"_s, true, false},
        {"wrong password", u"wrong-Word"_s, u"/www"_s, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUploadTarget target;
        target.Host = u"127.0.0.1"_s;
        target.Port = server.Port();
        target.Username = u"rider"_s;
        target.Password = c.password;
        const TConnectionCheck check = CheckConnection(target, c.folder);
        EXPECT_EQ(check.ConnectError.isEmpty(), c.loggedIn) << check.ConnectError.toStdString();
        EXPECT_EQ(check.ConnectError.isEmpty() && check.FolderError.isEmpty(), c.folderReached);
        EXPECT_FALSE(check.ConnectError.contains(c.password));
    }
    EXPECT_EQ(QDir(m_server.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"www"_s});
}

// Waits, letting events run, until done says so or seconds passed.
bool WaitFor(const std::function<bool()>& done, int seconds = 20)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return done();
}

// A server down: logged once however many results come, tried again by itself,
// and once it is back (same address) the newest page arrives without another
// result; the log says the problem ended.
TEST_F(Upload, OutageIsLoggedOnceAndThePageSentWhenTheServerIsBack)
{
    auto server = std::make_unique<FtpServer>(m_server.path(), u"rider"_s, Password);
    const int port = server->Port();
    ASSERT_GT(port, 0);
    m_settings->Ftp.Port = port;
    const auto publisher = NewPublisher();
    publisher->SetRetryDelays(std::chrono::milliseconds(100), std::chrono::milliseconds(100));
    publisher->Publish(Refresh(*m_settings));
    ASSERT_TRUE(publisher->WaitForUploads());

    server.reset();
    m_settings->RankingDoubleSpaced = true;
    for (int write = 0; write < 3; ++write) {
        publisher->Publish(Refresh(*m_settings));
        EXPECT_FALSE(publisher->WaitForUploads());
        QThread::msleep(150);
        publisher->WaitForUploads();
    }
    EXPECT_EQ(LogTexts(u"Ftp-Error"_s).size(), 1) << LogTexts(u"Ftp-Error"_s).join(u'\n').toStdString();

    server =
        std::make_unique<FtpServer>(m_server.path(), u"rider"_s, Password, FtpServerOptions{.Port = port});
    ASSERT_EQ(server->Port(), port);
    EXPECT_TRUE(
        WaitFor([&] { return ReadAll(ServerFile(u"VA415/VA415_05_B.html"_s)) == ReadAll(PagePath()); }));
    EXPECT_TRUE(WaitFor([&] { return LogTexts(u"Resolved"_s).size() == 1; }));
    EXPECT_EQ(LogTexts(u"Ftp-Error"_s).size(), 1);
}

// A server that takes STOR and never answers is given up after the stall time,
// as a transfer that stops moving is.
TEST_F(Upload, UnansweredCommandIsGivenUp)
{
    FtpServer server(m_server.path(), u"rider"_s, Password, {.SilentStor = true});
    ASSERT_GT(server.Port(), 0);
    TUploadTarget target = TUploadTarget::FromSettings(m_settings->Ftp, u"415"_s);
    target.Port = server.Port();
    target.StallSeconds = 2;
    auto upload = std::async(std::launch::async, [&] {
        return UploadFiles(target, {{u"a.html"_s, u"a.html"_s, "page"}});
    });
    // Far beyond the stall time: a wait without end shows as a failure, not a hang.
    ASSERT_EQ(upload.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_FALSE(upload.get().Ok);
}

// The pin of the certificate's public key, as OpenSSL's own tools compute it.
QString PinOf(const QString& certificate)
{
    QProcess shell;
    shell.start(u"sh"_s, {u"-c"_s,
                          u"openssl x509 -in \"$1\" -pubkey -noout | openssl pkey -pubin -outform der | "
                          u"openssl dgst -sha256 -binary | base64"_s,
                          u"sh"_s, certificate});
    shell.waitForFinished(30000);
    return u"sha256//"_s + QString::fromLatin1(shell.readAllStandardOutput().trimmed());
}

// FTPS to a server with its own certificate: nothing trusted yet, the first upload
// trusts the key it meets (logged, kept in the settings) and the next uploads hold
// the server to it; a pinned key or a certificate file that does not match refuses
// the server with a clear message, sends nothing and does not fall back to plain FTP.
TEST_F(Upload, TlsServerKeyTrustedOnFirstUseAndHeldToIt)
{
    const QString pem = MakeCertificate(m_logDir.path());
    const QString pin = PinOf(pem + u".crt"_s);
    ASSERT_GT(pin.size(), 20);
    QTemporaryDir other;
    const QString otherPem = MakeCertificate(other.path());
    FtpServer server(m_server.path(), u"rider"_s, Password, {.CertFile = pem});
    ASSERT_GT(server.Port(), 0);
    m_settings->Ftp.Port = server.Port();

    auto publisher = NewPublisher();
    QObject::connect(
        publisher.get(), &TPublisher::ServerKeyLearned,
        [this](const QString& host, const QString& key) { LearnServerKey(m_settings->Ftp, host, key); });
    publisher->Publish(Refresh(*m_settings));
    ASSERT_TRUE(publisher->WaitForUploads()) << LogTexts(u"Ftp-Error"_s).join(u'\n').toStdString();
    EXPECT_EQ(m_settings->Ftp.TlsTrust, pin);
    ASSERT_EQ(LogTexts(u"Ftp"_s).size(), 1);
    EXPECT_TRUE(LogTexts(u"Ftp"_s).first().contains(pin));
    publisher->Publish(Refresh(*m_settings));
    EXPECT_TRUE(publisher->WaitForUploads());
    EXPECT_EQ(ReadAll(ServerFile(u"VA415/VA415_05_B.html"_s)), ReadAll(PagePath()));
    // Each case below logs into a log of its own.
    publisher.reset();

    const struct
    {
        const char* name;
        QString trust;
    } refused[] = {
        {"another pinned key", PinOf(otherPem + u".crt"_s)},
        {"another certificate file", otherPem + u".crt"_s},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QDir(ServerFile(u"VA415"_s)).removeRecursively();
        m_log = std::make_unique<LogFile>(m_logDir.filePath(QString::fromLatin1(c.name) + u".log"_s));
        m_settings->Ftp.TlsTrust = c.trust;
        const auto refusing = NewPublisher();
        QStringList statusTexts;
        QObject::connect(refusing.get(), &TPublisher::UploadRefused,
                         [&statusTexts](const QString& text) { statusTexts << text; });
        refusing->Publish(Refresh(*m_settings));
        EXPECT_FALSE(refusing->WaitForUploads());
        QCoreApplication::processEvents();
        ASSERT_EQ(LogTexts(u"Ftp-Error"_s).size(), 1);
        EXPECT_TRUE(LogTexts(u"Ftp-Error"_s).first().contains(u"Der Server zeigt den Schl"_s))
            << LogTexts(u"Ftp-Error"_s).first().toStdString();
        EXPECT_EQ(statusTexts.size(), 1);
        EXPECT_FALSE(QFile::exists(ServerFile(u"VA415"_s)));
        EXPECT_EQ(m_settings->Ftp.TlsTrust, c.trust);
    }
}

// A plain FTP server while a key is trusted: refused, never sent unencrypted.
TEST_F(Upload, TrustedKeyRequiresTls)
{
    FtpServer server(m_server.path(), u"rider"_s, Password);
    ASSERT_GT(server.Port(), 0);
    m_settings->Ftp.Port = server.Port();
    m_settings->Ftp.TlsTrust = u"sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="_s;
    const auto publisher = NewPublisher();
    publisher->Publish(Refresh(*m_settings));
    EXPECT_FALSE(publisher->WaitForUploads());
    EXPECT_FALSE(QFile::exists(ServerFile(u"VA415"_s)));
}

} // namespace
} // namespace sv::test
