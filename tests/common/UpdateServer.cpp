/*
 * Serves a temporary folder over HTTP for update tests. The Write methods fill the folder, Start
 * launches the Python server script on it as a child process and reads the port it prints, and
 * Stop kills that process. Start and the destructor both call Stop, so an instance runs at most
 * one server.
 */
#include "UpdateServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "TestPaths.h"

using namespace Qt::StringLiterals;

namespace sv::test {

TUpdateServer::TUpdateServer() = default;

TUpdateServer::~TUpdateServer()
{
    Stop();
}

void TUpdateServer::WriteFile(const QString& relative, const QByteArray& content) const
{
    const QString path = QDir(Root()).filePath(relative);
    // Parent folders are created first, so relative paths with subfolders work; a failed open
    // leaves the file unwritten and reports nothing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QByteArray TUpdateServer::WriteSetup(const QString& relative, int size) const
{
    QByteArray content(size, Qt::Uninitialized);
    // Random bytes give each setup content of its own, which the caller gets back to compare
    // against.
    for (char& byte : content)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    WriteFile(relative, content);
    return content;
}

void TUpdateServer::WriteInfo(const QString& version, const QString& setupName, const QByteArray& sha256,
                              const QString& changes, const QString& parameters) const
{
    // Lines end in CR LF; SetupParms is written even when empty, Changes and SHA256 only when
    // given.
    QString ini = u"[SViewer]\r\nVersion="_s + version + u"\r\nSetupName="_s + setupName +
                  u"\r\nSetupParms="_s + parameters + u"\r\n"_s;
    if (!changes.isEmpty())
        ini += u"Changes="_s + changes + u"\r\n"_s;
    if (!sha256.isEmpty())
        ini += u"SHA256="_s + QString::fromLatin1(sha256) + u"\r\n"_s;
    WriteFile(u"update.ini"_s, ini.toUtf8());
}

bool TUpdateServer::Start(const TUpdateServerOptions& options)
{
    // Ends any earlier server first, so a second Start replaces it.
    Stop();
    QStringList arguments{sourceDir() + u"/tests/common/update_server.py"_s, Root()};
    if (options.RefuseHead)
        arguments << u"--refuse-head"_s;
    if (options.Delay > 0)
        arguments << u"--delay"_s << QString::number(options.Delay);
    if (options.Rate > 0)
        arguments << u"--rate"_s << QString::number(options.Rate);
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(u"/usr/bin/python3"_s, arguments);
    if (!m_process->waitForStarted(5000))
        return false;
    // The script's first stdout line carries its port; each wait allows 10 s for more output, and
    // a timeout makes Start return false.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(10000))
            return false;
    }
    const int port = m_process->readLine().trimmed().toInt();
    m_url = u"http://127.0.0.1:%1/"_s.arg(port);
    // A line that is not a number parses to 0 and counts as failure.
    return port > 0;
}

void TUpdateServer::Stop()
{
    if (!m_process)
        return;
    m_process->kill();
    m_process->waitForFinished(5000);
    m_process.reset();
}

QByteArray TUpdateServer::Sha256(const QByteArray& content)
{
    // A lower-case hex digest, the form WriteInfo puts into the file.
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

} // namespace sv::test
