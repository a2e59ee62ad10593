/*
 * Builds the shared fixtures of the publish tests: a jumping show, the PublishTest steps that
 * refresh a show at the fixed moment Now and turn the result into page lines, and helpers that run
 * an FTP server and make a self-signed certificate. SetUp makes the C locale the default before
 * any page is built and TearDown puts the system locale back, so LastUpdate matches a page's
 * footer only between the two. FtpServer writes an embedded Python script into its own temporary
 * folder, runs it with python3 and reads the port from the script's first line of output; Stop or
 * the destructor kills the process.
 */
#include "PublishFixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include "TestPaths.h"
#include "config/SvSettings.h"
#include "publish/ResultPage.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshDump.h"

using namespace Qt::StringLiterals;

namespace sv::test {

namespace {

// The script takes six arguments in the order FtpServer passes them: root, user, password,
// certificate file, port and the silent flag. Any certificate picks the TLS handler that refuses
// PROT; an empty one picks the silent or the plain handler. The bound port is printed and flushed
// first, so the parent learns it even when port 0 asked for any free one.
const char* const ServerScript = R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer
root, user, password, cert, port, silent = sys.argv[1:7]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
class ControlTls(TLS_FTPHandler):
    # pyftpdlib resets a protected data connection whose TLS handshake comes before
    # the command, as libcurl's does; with the data protection refused, libcurl
    # keeps TLS on the control connection (login and commands) only.
    def ftp_PROT(self, line):
        self.respond("534 Request denied for policy reasons.")
class SilentStor(FTPHandler):
    # Takes the command and never answers, as a hung server does.
    def ftp_STOR(self, file, mode="w"):
        pass
handler = ControlTls if cert else (SilentStor if silent == "1" else FTPHandler)
if cert:
    handler.certfile = cert
handler.authorizer = authorizer
FTPServer.allow_reuse_address = True
server = FTPServer(("127.0.0.1", int(port)), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

} // namespace

TJumpingShow::TJumpingShow()
{
    // RICHTER2 is left out, so the judges' list has two rows.
    Competition({{u"PRNR"_s, u"05"_s}, {u"PRFBEZ"_s, u"Großer Preis"_s}, {u"DIS"_s, u"spr"_s}});
    Division({{u"PRNR"_s, u"05"_s},
              {u"ABTLG"_s, u"B"_s},
              {u"DATUM"_s, u"20.06.2026"_s},
              {u"STARTDS"_s, u"14:00:00"_s},
              {u"PRART"_s, u"sp"_s},
              {u"ANZRI"_s, u"1"_s},
              {u"STECHYN"_s, u"j"_s},
              {u"ANZSTECH"_s, u"1"_s},
              {u"PRTEXT1"_s, u"Preis der Ölmühle & Söhne"_s},
              {u"PRTEXT2"_s, u"<i>Qualifikation</i>"_s},
              {u"RICHTER1"_s, u"Jörg Weiß"_s},
              {u"RICHTER3"_s, u"Ute Kühn"_s}});
    Starter(u"05B"_s, u"001"_s, u"K101"_s, u"Cornet"_s, u"Albers, Jan"_s, Active(),
            {{u"PLATZ"_s, u"001"_s},
             {u"FEHLER"_s, u"0"_s},
             {u"ZEIT1"_s, u"71.02"_s},
             {u"FEHLER3"_s, u"0"_s},
             {u"ZEIT3"_s, u"39.10"_s}});
    // The value Starter returns for this starter goes to Notify below, which makes Tom's row the
    // page's last result, though his place is 002.
    const int tom = Starter(u"05B"_s, u"002"_s, u"K102"_s, u"Quidam"_s, u"<b>Tom & \"Jerry\"</b>"_s, Active(),
                            {{u"PLATZ"_s, u"002"_s},
                             {u"FEHLER"_s, u"0"_s},
                             {u"ZEIT1"_s, u"73.46"_s},
                             {u"FEHLER3"_s, u"4"_s},
                             {u"ZEIT3"_s, u"37.55"_s}});
    // With no result values this starter stays among those still to ride.
    Starter(u"05B"_s, u"003"_s, u"K103"_s, u"Lord"_s, u"Claasen, Ole"_s, Active(), {});
    Notify(u""_s, u"05B"_s, tom);
}

void PublishTest::SetUp()
{
    // The base set-up runs first; the locale is set last, so nothing in the base set-up sees the C
    // locale.
    AcceptanceTest::SetUp();
    // Dates and numbers of the pages as the C locale writes them.
    QLocale::setDefault(QLocale::c());
}

void PublishTest::TearDown()
{
    // Undone in the reverse order of SetUp.
    QLocale::setDefault(QLocale::system());
    AcceptanceTest::TearDown();
}

QString PublishTest::LastUpdate()
{
    // Formats with the default locale, the C locale that SetUp set, so it must run inside a test
    // to match what the page writes for Now.
    return QLocale().toString(Now.date(), QLocale::ShortFormat) + u' ' +
           QLocale().toString(Now.time(), QLocale::LongFormat);
}

TRefreshInputs PublishTest::Inputs()
{
    return HeadlessInputs(TCommandLine::Parse({u"sviewer"_s}), 90);
}

TRefreshResult PublishTest::Refresh(const TSvSettings& settings)
{
    // The clock always returns Now, so every timestamp of the refresh is the fixed moment the
    // expected pages are written for.
    TRefreshCycle cycle(
        settings, [] { return Now; }, nullptr);
    return cycle.UpdateView(Inputs());
}

std::string PublishTest::Page(const TSvSettings& settings, bool finished)
{
    // Joined with "\n" into a std::string so that a failing EXPECT_EQ prints the whole page.
    return ResultPageLines(Refresh(settings), finished, settings.RankingDoubleSpaced, Now)
        .join(u'\n')
        .toStdString();
}

QString PublishTest::StyleFolder()
{
    return sourceDir() + u"/styles"_s;
}

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password,
                     const FtpServerOptions& options)
{
    // The script lives in m_dir, so it is removed with the object. If it cannot be written,
    // python3 exits, nothing is printed and m_port stays 0.
    const QString script = m_dir.filePath(u"ftpserver.py"_s);
    QFile file(script);
    if (file.open(QIODevice::WriteOnly))
        file.write(ServerScript);
    file.close();
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // The arguments line up with sys.argv[1:7] in the script; a Port of 0 is passed on as "0" and
    // lets the server take any free port.
    m_process.start(u"/usr/bin/python3"_s,
                    {script, root, user, password, options.CertFile, QString::number(options.Port),
                     options.SilentStor ? u"1"_s : u"0"_s});
    // Waits up to 15 s for the printed port; without it m_port stays 0, which Port() then reports.
    if (m_process.waitForStarted() && m_process.waitForReadyRead(15000))
        m_port = m_process.readLine().trimmed().toInt();
}

FtpServer::~FtpServer()
{
    Stop();
}

void FtpServer::Stop()
{
    // A second call finds the process not running and does nothing, so the destructor can call
    // Stop after the test has.
    if (m_process.state() != QProcess::NotRunning) {
        // kill followed by waitForFinished means the port is released before Stop returns.
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString MakeCertificate(const QString& folder)
{
    // The key goes to server.pem and the certificate to server.pem.crt; the certificate is then
    // appended to the key file.
    const QString pem = QDir(folder).filePath(u"server.pem"_s);
    QProcess openssl;
    openssl.start(u"openssl"_s,
                  {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s,
                   u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s,
                   u"-keyout"_s, pem, u"-out"_s, pem + u".crt"_s});
    openssl.waitForFinished(60000);
    // pyftpdlib wants key and certificate in one file.
    QFile out(pem);
    // Appending keeps the key first and the certificate after it in the one file. If openssl
    // failed, ReadAll gives empty bytes and nothing is added.
    if (out.open(QIODevice::Append))
        out.write(ReadAll(pem + u".crt"_s));
    return pem;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A missing file and an empty file both give empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace sv::test
