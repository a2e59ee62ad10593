/*
 * Turns refresh results into HTML and JSON files in an output folder and hands them to an upload
 * queue. Publish puts each file in a due list keyed by name: "feed.json", the live page files once
 * per event, and the division page. WriteDue writes the due files atomically in order, stops at
 * the first failure and retries on a single-shot timer. It copies the style sheet when flagged and
 * hands the consecutive files of one event over together. The event index runs as StartHtmlIndex,
 * repeated HtmlIndexStep calls, then FinishHtmlIndex, all on one TIndexRun. OnSent and OnReported
 * track the index's pending files, log outages and set the failure flag that WaitForUploads reads.
 */
#include "publish/Publisher.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>

#include "config/SvSettings.h"
#include "data/TableNames.h"
#include "feed/FeedDocument.h"
#include "feed/FeedResources.h"
#include "i18n/Translation.h"
#include "presentation/PresentationData.h"
#include "publish/HtmlText.h"
#include "publish/ResultPage.h"
#include "refresh/OutageLog.h"
#include "refresh/RefreshCycle.h"
#include "support/Exception.h"
#include "support/LogFile.h"
#include "support/Tools.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

const QString StyleFile = u"style.css"_s;
const QString IndexFile = u"index.html"_s;

// Uses the program's own Exception message when there is one; any other exception's what() is
// decoded from the local 8-bit encoding.
QString MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

// A division has results when a ranked row holds a place or a result text.
bool HasResults(const TGrid& ranking)
{
    // Rows up to FormatRows are format rows and the caption row, so the scan starts below them.
    // Column 0 holds the place and the last column the result.
    for (int row = ranking.FormatRows + 1; row < ranking.RowCount(); ++row) {
        if (!ranking.GetCell(0, row).isEmpty() || !ranking.GetCell(ranking.ColCount() - 1, row).isEmpty())
            return true;
    }
    return false;
}

// One division of the event as read from the division table. Time is null when its text could not
// be read, and the sort and the index row both handle that.
struct TIndexEntry
{
    QDate Date;
    QTime Time;
    QString PRNR;
    QString ABTLG;
};

// An unreadable start time gives a null QTime instead of an exception, so one bad row does not end
// the whole index run.
QTime ReadStartTime(const QString& text)
{
    try {
        return ReadTime(text);
    } catch (const EConvertError&) {
        return {};
    }
}

} // namespace

// Trimming means a host made only of spaces counts as no server.
bool HtmlOutputOf(const TSvSettings& settings)
{
    return settings.ShowHTML || !settings.Ftp.Host.trimmed().isEmpty();
}

TPublisher::~TPublisher() = default;

// Defaults to the current local time as the clock. The retry timer calls WriteDue again after 5000
// ms for files that stay due.
TPublisher::TPublisher(const TSvSettings& settings, LogFile* log, const QString& styleFolder, QObject* parent)
    : QObject(parent), m_settings(settings), m_log(log), m_styleFolder(styleFolder),
      m_clock([] { return QDateTime::currentDateTime(); }), m_writeOutage(log),
      m_uploadOutage(log, u"Ftp-Error"_s)
{
    connect(&m_queue, &TUploadQueue::Reported, this, &TPublisher::OnReported);
    connect(&m_queue, &TUploadQueue::Sent, this, &TPublisher::OnSent);
    // Single-shot: each failing WriteDue starts it again, so retries stop once a write succeeds.
    m_retry.setSingleShot(true);
    m_retry.setInterval(5000);
    connect(&m_retry, &QTimer::timeout, this, &TPublisher::WriteDue);
}

void TPublisher::SetOutputFolder(const QString& folder)
{
    m_outputFolder = folder;
}

void TPublisher::SetClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void TPublisher::SetRetryDelays(std::chrono::milliseconds failure, std::chrono::milliseconds refused)
{
    // The failure delay serves both the local write retry and the queue; the refused delay goes
    // only to the queue.
    m_retry.setInterval(failure);
    m_queue.SetRetryDelays(failure, refused);
}

void TPublisher::StyleSheetSettingChanged()
{
    // Makes the next WriteDue copy the sheet, and lets a sheet that is missing again be logged
    // once more.
    m_styleSheetChanged = true;
    m_styleSheetMissingLogged = false;
}

QString TPublisher::Folder() const
{
    // An explicit output folder wins over the settings' HtmlDir.
    return m_outputFolder.isEmpty() ? m_settings.HtmlDir : m_outputFolder;
}

void TPublisher::LogError(const QString& title, const QString& text)
{
    if (m_log)
        m_log->Add(lesError, title, text);
}

bool TPublisher::CopyStyleSheet()
{
    // The source is the file named by the StyleSheet setting inside the style folder; it is always
    // copied as "style.css".
    const QString source = QDir(m_styleFolder).filePath(m_settings.StyleSheet);
    try {
        const QString target = QDir(Folder()).filePath(StyleFile);
        CopyFileContents(source, target);
        emit FileWritten(target);
        // Resetting the flag after a success means a later miss is logged again.
        m_styleSheetMissingLogged = false;
        return true;
    } catch (const Exception& error) {
        // Pages go out without it; saying so once is enough.
        if (!m_styleSheetMissingLogged)
            LogError(u"Global Error"_s,
                     Translate(u"@Stylesheet %s nicht gefunden@"_s).replace(u"%s"_s, source) + u' ' +
                         error.Message());
        m_styleSheetMissingLogged = true;
        return false;
    }
}

bool TPublisher::PrizeMoneyEntered(const TRefreshResult& result) const
{
    // Opens the database tables named by DBPath on every call and counts the competition's entries
    // where either prize money field is filled in.
    const TDatabaseTables tables = DatabaseTables(m_settings.DBPath);
    TPresentationData data(tables.Folder, tables.CharacterSet, tables.IndexResetAllowed);
    const TCompetitionContext& c = result.Context;
    return CountOf(data.ListQuery(), u"SELECT COUNT (PRNUM) FROM "_s + QuotedSql(c.EntriesTable) +
                                         u" WHERE "_s + c.CompetitionFilter +
                                         u" AND (GEWINN<>'' OR GEWINN2<>'')"_s) > 0;
}

// Writes the page at once, outside the due list; only the index uses this, and it has no retry.
QString TPublisher::SavePageOf(const TRefreshResult& result, bool finished)
{
    const TCompetitionContext& c = result.Context;
    QString path = QDir(Folder()).filePath(PageFileName(c.VNR, c.PRNR, c.ABTLG));
    SavePageFile(path, ResultPageLines(result, finished, m_settings.RankingDoubleSpaced, m_clock()));
    return path;
}

void TPublisher::MakeDue(const QString& VNR, const QString& name, const QByteArray& bytes, bool page)
{
    // Matching is by name alone, and a match is replaced in place. For example, a "feed.json" left
    // from a failed write takes the newest bytes but keeps its place in the write order.
    for (TDueFile& due : m_due) {
        if (due.Name == name) {
            due = {VNR, name, bytes, page};
            return;
        }
    }
    m_due.append({VNR, name, bytes, page});
}

void TPublisher::SavePageFile(const QString& path, const QStringList& lines)
{
    SavePage(path, lines);
    emit FileWritten(path);
}

TUploadFile TPublisher::FileToSend(const QString& path) const
{
    // Reads the written file back from disk; a failed open throws EInOutError naming the path and
    // Qt's error text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(path + u": "_s + file.errorString());
    return {QFileInfo(path).fileName(), path, file.readAll()};
}

QString TPublisher::HandOver(const QString& VNR, const QList<TUploadFile>& files)
{
    // The returned event folder comes from the Ftp settings and VNR; OnSent and OnReported compare
    // reports against it.
    const TUploadTarget target = TUploadTarget::FromSettings(m_settings.Ftp, VNR);
    m_queue.Enqueue(target, files);
    return target.EventFolder;
}

TPageWrite TPublisher::Publish(const TRefreshResult& result)
{
    if (result.Decision != TRefreshDecision::FullRebuild)
        return {};
    // Builds the feed content from the result itself when no live feed supplied it.
    return Publish(result, FeedContent(result));
}

TPageWrite TPublisher::Publish(const TRefreshResult& result, const QJsonObject& feedContent)
{
    TPageWrite write;
    if (result.Decision != TRefreshDecision::FullRebuild)
        return write;
    try {
        // A competition counts as finished only once prize money is entered and no next-starter
        // row remains.
        const bool finished = IsCompetitionFinished(PrizeMoneyEntered(result), result.NextStarters.Grid);
        const TCompetitionContext& c = result.Context;
        const QStringList page = ResultPageLines(result, finished, m_settings.RankingDoubleSpaced, m_clock());
        // The live state beside the page, so that any web host serves it to phones and
        // overlays without a connection into the show's network.
        QJsonObject feed = feedContent;
        // The live page tells a display that stopped from one that has nothing new.
        if (m_settings.UpdateInterval2 > 0)
            feed.insert(u"republishSeconds"_s, std::max(1, m_settings.UpdateInterval2 / 1000));
        // The sequence is raised before use, so the first feed of a publisher carries 1; the time
        // stamp is in UTC.
        MakeDue(c.VNR, u"feed.json"_s, FeedJson(feed, ++m_feedSequence, m_clock().toUTC()));
        // The live page itself ("live.html" and its files) once per event.
        if (!m_liveFolders.contains(c.VNR)) {
            for (const TLiveFile& live : LivePageFiles())
                MakeDue(c.VNR, live.Name, live.Bytes);
            m_liveFolders.insert(c.VNR);
        }
        // Marked as a page, so WriteDue reports its path and emits PageWritten for it.
        MakeDue(c.VNR, PageFileName(c.VNR, c.PRNR, c.ABTLG), PageBytes(page), true);
    } catch (const std::exception& error) {
        // Files already made due before the exception stay due and are written by the next
        // WriteDue.
        write.Error = MessageOf(error);
        LogError(GlobalErrorTitle.toString(), write.Error);
        return write;
    }
    return WriteDue();
}

TPageWrite TPublisher::WriteDue()
{
    TPageWrite write;
    QList<TDueFile> written;
    try {
        // A file leaves m_due only after its write succeeded, so a failure keeps it and every
        // later file due for the retry timer.
        while (!m_due.isEmpty()) {
            WriteFileAtomically(QDir(Folder()).filePath(m_due.first().Name), m_due.first().Bytes);
            written << m_due.takeFirst();
        }
        m_writeOutage.Fine();
    } catch (const std::exception& error) {
        write.Error = MessageOf(error);
        m_writeOutage.Problem(write.Error);
        m_retry.start();
    }
    // Returns with only the Error when not even the first due file could be written.
    if (written.isEmpty())
        return write;
    // The style sheet goes first, and the files of one event in one hand-over.
    QList<TUploadFile> files;
    try {
        // The sheet is copied only after at least one file was written. A failed copy leaves the
        // flag set, so the next WriteDue tries again.
        if (m_styleSheetChanged && CopyStyleSheet()) {
            m_styleSheetChanged = false;
            if (m_settings.Ftp.Upload)
                files << FileToSend(QDir(Folder()).filePath(StyleFile));
        }
    } catch (const std::exception& error) {
        LogError(GlobalErrorTitle.toString(), MessageOf(error));
    }
    for (qsizetype i = 0; i < written.size(); ++i) {
        const TDueFile& due = written[i];
        const QString path = QDir(Folder()).filePath(due.Name);
        emit FileWritten(path);
        const bool page = due.Page;
        if (page) {
            // Path is set only when every due file was written. After a partial write the written
            // files are still announced and handed over, but Error is returned without a Path.
            if (write.Error.isEmpty())
                write.Path = path;
            emit PageWritten(path);
        }
        if (!m_settings.Ftp.Upload)
            continue;
        files.append({due.Name, path, due.Bytes});
        // Hands over at each change of VNR. For example, the written order A1, A2, B1 gives the
        // hand-overs [style, A1, A2] and [B1].
        if (i + 1 == written.size() || written[i + 1].VNR != due.VNR) {
            HandOver(due.VNR, files);
            files.clear();
        }
        // The bytes travel with the upload: without the HTML view the working
        // folder needs no copy.
        if (page && !m_settings.ShowHTML && m_outputFolder.isEmpty())
            QFile::remove(path);
    }
    return write;
}

TPageWrite TPublisher::BuildHtmlIndex(const TRefreshInputs& inputs)
{
    if (StartHtmlIndex(inputs)) {
        // The loop has an empty body: stepping ends on the last division or the first failure, and
        // FinishHtmlIndex reports which of the two happened.
        while (HtmlIndexStep()) {
        }
    }
    return FinishHtmlIndex();
}

// One run of the event index, kept between its steps.
struct TPublisher::TIndexRun
{
    // The run has its own refresh cycle, separate from the live refreshes. Done counts the
    // divisions written and is also the index of the next entry.
    TIndexRun(const TSvSettings& settings, const std::function<QDateTime()>& clock, LogFile* log,
              const TRefreshInputs& inputs)
        : Cycle(settings, clock, log), Inputs(inputs)
    {
    }

    TRefreshCycle Cycle;
    TRefreshInputs Inputs;
    QString VNR;
    QList<TIndexEntry> Entries;
    int Done = 0;
    QStringList Index;
    std::optional<QDate> PreviousDate;
    QList<TUploadFile> Files;
    QString Error;
};

bool TPublisher::StartHtmlIndex(const TRefreshInputs& inputs)
{
    // Replacing m_index discards any unfinished earlier run.
    m_index = std::make_unique<TIndexRun>(m_settings, m_clock, m_log, inputs);
    return IndexWork([this] {
        TRefreshCycle& cycle = m_index->Cycle;
        const TRefreshResult current = cycle.UpdateView(m_index->Inputs);
        // Only these two decisions end the run; any other decision still supplies the event number
        // in Context.VNR.
        if (current.Decision == TRefreshDecision::NoTables || current.Decision == TRefreshDecision::Failed)
            throw Exception(current.StatusText);
        m_index->VNR = current.Context.VNR;
        const TDatabaseTables& tables = cycle.Tables();
        TPresentationData data(tables.Folder, tables.CharacterSet, tables.IndexResetAllowed);
        TSelvanQuery& query = data.ListQuery();

        QList<TIndexEntry>& entries = m_index->Entries;
        {
            const TQueryRun run(query, u"select PRNR, ABTLG,STARTDS,DATUM from "_s + tables.DivisionTable +
                                           u" where vnr="_s + QuotedSql(m_index->VNR));
            for (; !query.Eof(); query.Next())
                entries.append({ReadDate(query.FieldText(u"DATUM")),
                                ReadStartTime(query.FieldText(u"STARTDS")), query.FieldText(u"PRNR"),
                                query.FieldText(u"ABTLG")});
        }
        // A missing date or time (null) sorts first.
        std::stable_sort(entries.begin(), entries.end(), [](const TIndexEntry& a, const TIndexEntry& b) {
            const auto key = [](const TIndexEntry& e) {
                return std::tuple(e.Date.isValid() ? e.Date.toJulianDay() : 0,
                                  e.Time.isValid() ? e.Time.msecsSinceStartOfDay() : -1);
            };
            if (key(a) != key(b))
                return key(a) < key(b);
            if (const int c = QString::compare(a.PRNR, b.PRNR); c != 0)
                return c < 0;
            return QString::compare(a.ABTLG, b.ABTLG) < 0;
        });

        // The index head and the opening table; each step appends its rows, and FinishHtmlIndex
        // closes the table.
        WriteIndexHead(m_index->Index, current.Context.Ort);
        m_index->Index << TableLine();
    });
}

int TPublisher::HtmlIndexSize() const
{
    // Zero when no run is active.
    return m_index ? int(m_index->Entries.size()) : 0;
}

int TPublisher::HtmlIndexDone() const
{
    return m_index ? m_index->Done : 0;
}

bool TPublisher::HtmlIndexStep()
{
    // No step after an error or once every entry is done.
    if (!m_index || !m_index->Error.isEmpty() || m_index->Done >= m_index->Entries.size())
        return false;
    const bool stepped = IndexWork([this] {
        const TIndexEntry& entry = m_index->Entries.at(m_index->Done);
        QStringList& index = m_index->Index;
        // Entries are sorted by date, so each date gets one heading. Entries without a valid date
        // get only the column header row, and consecutive ones share it.
        if (!m_index->PreviousDate || *m_index->PreviousDate != entry.Date) {
            if (entry.Date.isValid()) {
                AddSpacerRow(index);
                // The date is formatted in the default QLocale, with the weekday and the month
                // written out.
                index << u"  <tr class=ueberschrift1>"_s
                      << u"    <td colspan=\"3\">"_s +
                             HtmlEscape(QLocale().toString(entry.Date, u"dddd, d. MMMM yyyy"_s)) + u"</td>"_s
                      << u"</tr>"_s;
                AddSpacerRow(index);
            }
            index << u"  <TR class=ueberschrift>"_s;
            for (const QString& caption : {u"Nr."_s, u"Zeit"_s, u"Prüfung"_s})
                index << HeaderCell(caption);
            index << u"  </TR>"_s;
            m_index->PreviousDate = entry.Date;
        }

        // Any decision other than FullRebuild ends the whole run with that status text.
        const TRefreshResult division = m_index->Cycle.UpdateViewOf(entry.PRNR, entry.ABTLG, m_index->Inputs);
        if (division.Decision != TRefreshDecision::FullRebuild)
            throw Exception(division.StatusText);
        const QString pageName = PageFileName(m_index->VNR, entry.PRNR, entry.ABTLG);
        const QString pagePath = QDir(Folder()).filePath(pageName);
        // A division with results keeps them online; the others get a page that
        // says there are none yet.
        if (HasResults(division.Ranking.Grid)) {
            // Writes to the same path as pagePath, since both come from PageFileName inside
            // Folder().
            SavePageOf(division,
                       IsCompetitionFinished(PrizeMoneyEntered(division), division.NextStarters.Grid));
        } else {
            QStringList page;
            WritePageHead(page, pageName, division.Context);
            page << HtmlText(Translate(u"{Keine Ergebnisse vorhanden}"_s));
            WritePageFooter(page, m_clock());
            SavePageFile(pagePath, page);
        }
        // Read back from disk and kept, so that all pages go up together with the index in
        // FinishHtmlIndex.
        if (m_settings.Ftp.Upload)
            m_index->Files << FileToSend(pagePath);

        // Shown as PRNR alone or "PRNR/ABTLG", for example "12" or "12/2".
        QString number = entry.PRNR;
        if (!entry.ABTLG.trimmed().isEmpty())
            number += u'/' + entry.ABTLG;
        // Midnight is treated like a missing time and shown as an empty cell.
        const QString time =
            entry.Time.isValid() && entry.Time != QTime(0, 0) ? entry.Time.toString(u"hh:mm"_s) : QString();
        index << u"  <TR class=zeile2>"_s << u"    <TD>"_s + HtmlEscape(number) + u"</TD>"_s
              << u"    <TD>"_s + HtmlEscape(time) + u"</TD>"_s
              << u"    <TD><A HREF=\""_s + HtmlEscape(pageName) + u"\">"_s +
                     HtmlText(division.Context.PRFBEZ) + u"</A></TD>"_s
              << u"  </TR>"_s;
        // Raised only after the whole step succeeded, so after an error Done still points at the
        // failed entry.
        ++m_index->Done;
    });
    // False both after a failure and after the last division, which is why callers end with
    // FinishHtmlIndex.
    return stepped && m_index->Done < m_index->Entries.size();
}

TPageWrite TPublisher::FinishHtmlIndex()
{
    TPageWrite write;
    if (!m_index)
        return write;
    // The index is written only when there is no error and every entry is done. Finishing early
    // returns an empty write with no Error.
    if (m_index->Error.isEmpty() && m_index->Done == m_index->Entries.size()) {
        IndexWork([&] {
            QStringList& index = m_index->Index;
            index << u"</TABLE>"_s;
            WritePageFooter(index, m_clock());
            write.Path = QDir(Folder()).filePath(IndexFile);
            SavePageFile(write.Path, index);
            // The style sheet goes with the index, so the folder shows right on its own.
            const bool styleCopied = CopyStyleSheet();
            if (m_settings.Ftp.Upload) {
                QList<TUploadFile>& files = m_index->Files;
                files << FileToSend(write.Path);
                if (styleCopied)
                    files << FileToSend(QDir(Folder()).filePath(StyleFile));
                TIndexUpload upload;
                upload.EventFolder = HandOver(m_index->VNR, files);
                for (const TUploadFile& file : files)
                    upload.Waiting.append(file.Name);
                upload.All = int(files.size());
                // Replaces the tracking of any earlier index upload; OnSent then counts only this
                // one.
                m_indexUpload = upload;
                write.FilesHandedOver = upload.All;
            }
        });
    }
    // An error raised inside the finish also clears Path and FilesHandedOver, even if "index.html"
    // was already saved.
    if (!m_index->Error.isEmpty()) {
        write.Path.clear();
        write.FilesHandedOver = 0;
        write.Error = m_index->Error;
    }
    // The run always ends here, whether it succeeded or not.
    m_index.reset();
    return write;
}

bool TPublisher::IndexWork(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        // Requires an active m_index; the stored message stops later steps and becomes
        // FinishHtmlIndex's Error.
        m_index->Error = MessageOf(error);
        LogError(GlobalErrorTitle.toString(), m_index->Error);
        return false;
    }
}

bool TPublisher::WaitForUploads()
{
    m_queue.WaitForIdle();
    // Success needs both: no failure reported since the last call, and an empty queue. The flag is
    // reset either way.
    const bool ok = !m_uploadFailed && m_queue.WaitingCount() == 0;
    m_uploadFailed = false;
    return ok;
}

void TPublisher::OnSent(const QString& eventFolder, const QString& name)
{
    // FileSent is emitted for every arrival, including page uploads that belong to no index.
    emit FileSent(eventFolder, name);
    // Only the index's own files count: pages of refreshes travel the same way.
    if (!m_indexUpload || m_indexUpload->EventFolder != eventFolder ||
        !m_indexUpload->Waiting.removeOne(name))
        return;
    // For example, with All 3, the first arrival emits (1, 3). At the third arrival the tracking
    // is cleared before (3, 3) is emitted.
    const int all = m_indexUpload->All;
    const int sent = all - int(m_indexUpload->Waiting.size());
    if (sent == all)
        m_indexUpload.reset();
    emit IndexFilesSent(sent, all);
}

void TPublisher::OnReported(const TUploadReport& report)
{
    const TUploadTarget& target = report.Target;
    const TUploadOutcome& outcome = report.Outcome;
    // Warned at most once per publisher.
    if (outcome.PlainFtp && !m_plainFtpLogged) {
        m_plainFtpLogged = true;
        if (m_log)
            m_log->Add(lesWarning, u"Ftp"_s,
                       Translate(u"@Der Server %s bietet kein TLS an: Upload unverschlüsselt@"_s)
                           .replace(u"%s"_s, target.Host));
    }
    // Runs already under way when the key was learnt report it once more.
    if (target.Trust().isEmpty() && !outcome.KeySeen.isEmpty() && !outcome.TrustRefused &&
        outcome.KeySeen != m_keyLearned) {
        m_keyLearned = outcome.KeySeen;
        if (m_log)
            m_log->Add(lesInformation, u"Ftp"_s,
                       Translate(u"@Erste Verbindung zu %1: dem Schlüssel %2 wird ab jetzt vertraut@"_s)
                           .arg(target.Host, outcome.KeySeen));
        emit ServerKeyLearned(target.Host, outcome.KeySeen);
    }
    // Success only closes an upload outage; the failure flag stays as it was until WaitForUploads
    // reads it.
    if (outcome.Ok) {
        m_uploadOutage.Fine();
        return;
    }
    m_uploadFailed = true;
    // A refused key names the key seen (or the error when none was seen) and the key trusted.
    const QString error =
        outcome.TrustRefused
            ? Translate(u"@Der Server zeigt den Schlüssel %1, vertraut wird %2: nichts gesendet@"_s)
                  .arg(outcome.KeySeen.isEmpty() ? outcome.Error : outcome.KeySeen, target.Trust())
            : outcome.Error;
    // Built from host, port, user, error and failed path; the password is not part of it.
    const QString text = u"Host:"_s + target.Host + u" Port:"_s + QString::number(target.Port) + u" User:"_s +
                         target.Username + u' ' + error + u" Filename:"_s + outcome.FailedPath;
    m_uploadOutage.Problem(text,
                           target.Host + u' ' + QString::number(outcome.Code) + u' ' + outcome.FailedPath);
    emit UploadFailed(text);
    if (outcome.TrustRefused)
        emit UploadRefused(error);
    // The index upload is abandoned only when this report's unsent names include one still waiting
    // for the same event folder; later arrivals are then not counted.
    if (m_indexUpload && m_indexUpload->EventFolder == target.EventFolder &&
        std::any_of(report.Unsent.begin(), report.Unsent.end(),
                    [this](const QString& name) { return m_indexUpload->Waiting.contains(name); })) {
        m_indexUpload.reset();
        emit IndexUploadFailed(text);
    }
}

} // namespace sv
