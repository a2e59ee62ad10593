#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "update/HttpClient.h"
#include "update/Version.h"

class QEventLoop;
class QTemporaryDir;

namespace sv {

class TUpdatePrompts;

// The text of id in the domain "update", each "%s" replaced by the next argument.
QString TranslateUpdate(const QString& id, const QStringList& arguments = {});

// One update check: reads the server's information file, offers a newer version
// and downloads its setup program. Lives for one check. Every transfer runs on a
// worker thread while this thread's events go on, so the display keeps
// refreshing. A download is written under a temporary name, its SHA-256 checked
// against the information file, and only then given its name; nothing else is
// ever offered to start.
class TAutoUpdate final : public QObject
{
    Q_OBJECT

public:
    explicit TAutoUpdate(TUpdatePrompts& prompts, QObject* parent = nullptr);
    ~TAutoUpdate() override;

    // An address without "http://" or "https://" gets "https://" in front; "/" is
    // added at its end. Checks the server when the address changed.
    void SetUpdateURL(const QString& address);
    // Checks the server when the name changed.
    void SetInfoFile(const QString& name);
    bool ServerVersionKnown() const { return !ServerVersion.IsZero(); }
    bool NewerVersionAvailable() const { return CompareVersions(ProgramVersion, ServerVersion) == 1; }
    // The page of the newer version, then the target, then the download.
    void OfferUpdate();
    void ShowNoUpdate();

    // The progress window's buttons. Cancel aborts a running transfer and ends the
    // waiting; finish starts the verified setup program (where that is how software
    // is installed) and ends the waiting.
    void CancelDownload();
    void FinishDownload();
    bool Cancelled() const { return m_cancelled; }
    bool Finished() const { return m_finished; }

    // Local copies of the information file and the change notes.
    QString InfoCopy() const;
    QString ChangesCopy() const;

    // Whether software is installed by starting its setup program (Windows). Where
    // it is not, the finished download is only named with its folder.
    bool RunsSetupPrograms;
    // Starts the verified setup program with its parameters; false when it could not.
    std::function<bool(const QString& file, const QString& parameters)> SetupStarter;
    // The information file and the change notes are small texts: a server sending
    // more, or taking longer, is not waited for.
    TTransferLimits ServerTextLimits{256 * 1024, 30};

    QString UpdateURL;
    QString InfoFile;
    QString ProductName;
    QString CurrentVersion;
    TVersion ProgramVersion;
    TVersion ServerVersion;
    QString ServerVersionText;
    QString SetupName;
    QString SetupParms;
    QString ChangesName;
    QString Sha256;
    qint64 SetupSize = -1; // as the information file states it; -1: not stated
    QString TargetFolder;
    QString TargetFile;

signals:
    // The progress window: shown with this text, the other windows waiting.
    void DownloadStarted(const QString& text);
    void WorkBegin(qint64 expected);
    void Work(qint64 received);
    // Size and speed, at most once a second.
    void SizeText(const QString& text);
    // The outcome; the finish button works only when canFinish.
    void ResultText(const QString& text, bool canFinish);
    // The progress window closes, the other windows work again.
    void DownloadEnded();

private:
    struct TFetched
    {
        bool Ok = false;
        QString Error;
        QByteArray Sha256; // hexadecimal, of what was written
    };

    void CheckServer();
    // A small text of the server (information file, change notes) below UpdateURL
    // into localPath, replacing it only when complete and within the limits.
    bool DownloadText(const QString& fileName, const QString& localPath, QString* error);
    // HEAD, then GET into partPath on a worker thread; partPath is removed on failure.
    TFetched Fetch(const QString& fileName, bool progress, const QString& partPath,
                   const TTransferLimits& limits);
    void DownloadSetup();
    // Empty when the file is whole and named; otherwise why it was deleted.
    QString VerifyAndName(const QString& partPath, const QByteArray& sha256);
    bool StartSetup();
    void WaitForAnswer();
    void OnWork(qint64 received, qint64 expected);

    TUpdatePrompts& m_prompts;
    THttpClient m_client;
    std::unique_ptr<QTemporaryDir> m_copies;
    std::atomic<bool> m_abortTransfer = false;
    bool m_progress = false;
    bool m_workBegun = false;
    bool m_cancelled = false;
    bool m_finished = false;
    qint64 m_lastTick = 0;
    qint64 m_lastCount = 0;
    QString m_verifiedFile;
    QEventLoop* m_answerLoop = nullptr;
};

} // namespace sv
