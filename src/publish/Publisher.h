#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "publish/UploadQueue.h"
#include "refresh/OutageLog.h"

namespace sv {

class LogFile;
class TSvSettings;

struct TRefreshInputs;
struct TRefreshResult;

// Whether refreshes write pages: with the HTML view or with a server to upload to.
bool HtmlOutputOf(const TSvSettings& settings);

// The result of one page or index write.
struct TPageWrite
{
    QString Path;            // the page (or "index.html") written; empty when nothing was written
    QString Error;           // why nothing was written (already in the log)
    int FilesHandedOver = 0; // files the write handed over for upload
};

// Writes the HTML pages of the refreshes and of the event index and hands them to
// the upload queue. Widget-free: a window shows PageWritten and Error, the display
// without window just runs it. Lives on one thread; uploads run on their own.
class TPublisher final : public QObject
{
    Q_OBJECT
public:
    // styleFolder holds the style sheets the StyleSheet setting names; log may be null.
    TPublisher(const TSvSettings& settings, LogFile* log, const QString& styleFolder,
               QObject* parent = nullptr);
    ~TPublisher() override;

    // Pages go to folder instead of the settings' HTML working folder, and stay
    // there after their upload.
    void SetOutputFolder(const QString& folder);
    // The moment written as "last update" (tests fix it).
    void SetClock(std::function<QDateTime()> clock);
    // The pauses before a page that could not be written or sent is tried again;
    // longer after a refused login or server key.
    void SetRetryDelays(std::chrono::milliseconds failure, std::chrono::milliseconds refused);

    // Copies the style sheet again (and uploads it) with the next page: at start
    // and after the StyleSheet setting changed.
    void StyleSheetSettingChanged();

    // After every refresh: a full rebuild writes the current division's page,
    // "feed.json" and, once per event, the live page ("live.html" and its files), and
    // with Upload on hands the style sheet (when it changed) and these files over.
    // A file that cannot be written stays due in its newest state, one per name, and
    // is written (and handed over) once the folder takes it again.
    TPageWrite Publish(const TRefreshResult& result);
    // The same with the feed's content of this refresh, where the live feed has
    // already built it (it holds the board in every language).
    TPageWrite Publish(const TRefreshResult& result, const QJsonObject& feedContent);
    // Pages not yet written.
    int DueCount() const { return int(m_due.size()); }

    // The event index: "index.html" with every division of the event, each with its
    // real page when it has results and a placeholder otherwise, and "style.css";
    // all handed over for upload with Upload on. inputs are those of a refresh.
    TPageWrite BuildHtmlIndex(const TRefreshInputs& inputs);
    // The same in steps, so that a window goes on between them: StartHtmlIndex reads
    // the event's divisions (false when that failed), each HtmlIndexStep writes the page
    // of one division (false when none is left or the step failed), FinishHtmlIndex
    // writes the index, or tells why there is none, and ends the run. One run at a time.
    bool StartHtmlIndex(const TRefreshInputs& inputs);
    bool HtmlIndexStep();
    TPageWrite FinishHtmlIndex();
    int HtmlIndexSize() const; // divisions of the running index
    int HtmlIndexDone() const; // of them written

    // Blocks until the uploads handed over are done or failed; true when none
    // failed since the last call and nothing is waiting.
    bool WaitForUploads();

signals:
    // A page was written: the HTML view shows it when ShowHTML is on.
    void PageWritten(const QString& path);
    // Any file written into the output folder: pages, "index.html", "feed.json", "style.css".
    void FileWritten(const QString& path);
    // A file arrived on the server, in the event's folder there.
    void FileSent(const QString& eventFolder, const QString& name);
    // Of the files the last index handed over, sent of all arrived.
    void IndexFilesSent(int sent, int all);
    // A file of the last index did not arrive: the failure as UploadFailed gives it.
    void IndexUploadFailed(const QString& message);
    // An upload failed: the text as logged, without the password.
    void UploadFailed(const QString& message);
    // The server's key is not the one trusted: nothing was sent; for the status bar.
    void UploadRefused(const QString& message);
    // The first connection to host met this key (nothing was trusted yet): the
    // settings should keep it (LearnServerKey).
    void ServerKeyLearned(const QString& host, const QString& key);

private:
    struct TIndexRun;
    // The files of the last index on their way to the server.
    struct TIndexUpload
    {
        QString EventFolder;
        QStringList Waiting;
        int All = 0;
    };

    // Runs one piece of the index; an error ends the run (logged, kept for FinishHtmlIndex).
    bool IndexWork(const std::function<void()>& work);
    QString Folder() const;
    // Copies the style sheet into the output folder; false (logged once) when it
    // is missing.
    bool CopyStyleSheet();
    bool PrizeMoneyEntered(const TRefreshResult& result) const;
    QString SavePageOf(const TRefreshResult& result, bool finished);
    TUploadFile FileToSend(const QString& path) const;
    // Returns the event folder the files go to.
    QString HandOver(const QString& VNR, const QList<TUploadFile>& files);
    // Puts the file in the due list, in place of an older state of it.
    void MakeDue(const QString& VNR, const QString& name, const QByteArray& bytes, bool page = false);
    // Writes the due files in order and hands them over; stops at the first that
    // cannot be written and tries again later. The path of the last page written.
    TPageWrite WriteDue();
    void SavePageFile(const QString& path, const QStringList& lines);
    void OnSent(const QString& eventFolder, const QString& name);
    void OnReported(const TUploadReport& report);
    void LogError(const QString& title, const QString& text);

    struct TDueFile
    {
        QString VNR;
        QString Name;
        QByteArray Bytes;
        bool Page = false; // a result page, shown by the HTML view
    };

    const TSvSettings& m_settings;
    LogFile* m_log;
    QString m_styleFolder;
    QString m_outputFolder;
    std::function<QDateTime()> m_clock;
    bool m_styleSheetChanged = true;
    bool m_styleSheetMissingLogged = false;
    bool m_plainFtpLogged = false;
    bool m_uploadFailed = false;
    QString m_keyLearned;      // the server key last reported as learnt
    qint64 m_feedSequence = 0; // of the "feed.json" written beside the pages
    QList<TDueFile> m_due;
    QTimer m_retry;
    TOutageLog m_writeOutage;
    TOutageLog m_uploadOutage;
    QSet<QString> m_liveFolders; // events whose folder has the live page
    TUploadQueue m_queue;
    std::unique_ptr<TIndexRun> m_index;
    std::optional<TIndexUpload> m_indexUpload;
};

} // namespace sv
