/*
 * Runs one update check, from the server's information file to a verified setup program.
 * CheckServer loads the information file into a private temporary folder and fills the public
 * fields. OfferUpdate asks for a target, and DownloadSetup then fetches the setup program under a
 * ".part" name, checks its SHA-256, renames it and waits in a nested event loop until
 * CancelDownload or FinishDownload answers. Each transfer goes through Fetch, which runs the
 * blocking HTTP client on a worker thread and posts progress back, where OnWork turns it into
 * signals.
 */
#include "update/AutoUpdate.h"

#include <algorithm>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#ifdef Q_OS_WIN
#include <shellapi.h>
#include <windows.h>
#endif

#include "i18n/Translation.h"
#include "support/ProgramInfo.h"
#include "support/Tools.h"
#include "update/UpdateInfo.h"
#include "update/UpdatePrompts.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Messages are translation ids in the domain "update", and TranslateUpdate fills their %s in
// order.
const QString LoadFailed = u"Datei %s konnte nicht von %s geladen werden"_s;
const QString WrongChecksum = u"Die SHA-256-Prüfsumme von %s stimmt nicht mit der Informationsdatei überein. "
                              u"Die heruntergeladene Datei wurde gelöscht."_s;

// The speed display changes at most this often.
constexpr qint64 speedIntervalMs = 999;
// The setup program: the size the information file states and this margin, or
// this much when it states none.
constexpr qint64 SetupMarginBytes = 1 << 20;
constexpr qint64 UnstatedSetupBytes = qint64(512) << 20;

QString LastPathElement(const QString& path)
{
    return path.section(u'/', -1);
}

// A plain file name: no folder of either kind of separator, no drive, not "." or
// "..", no control characters. The server names its files; it does not choose
// where ours go.
bool IsPlainFileName(const QString& name)
{
    // Empty, "." and ".." are refused here because the character scan below would let them pass.
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20; });
}

bool IsTrimmedEmpty(const QString& text)
{
    return TrimControls(text).isEmpty();
}

// Runs work on a worker thread while this thread's events go on. When the event
// loop is told to quit meanwhile (the program ends), the transfer is aborted and
// awaited, so nothing runs on after its owner.
void RunBesideEvents(const std::function<void()>& work, std::atomic<bool>& abort)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // The loop also returns when it is quit from outside. Only then is the worker still running,
    // so abort is set, which the HTTP client checks at its next progress report, and the thread is
    // awaited because work refers to the caller's locals.
    if (!thread->isFinished()) {
        abort = true;
        thread->wait();
    }
}

QByteArray FileSha256(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An unreadable file gives an empty hash, which matches no 64-digit checksum.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

bool IsSha256(const QString& text)
{
    static const QRegularExpression hex(u"^[0-9A-Fa-f]{64}$"_s);
    return hex.match(text).hasMatch();
}

bool SameSha256(const QByteArray& actual, const QString& expected)
{
    // Letter case and blanks around the stated value do not matter.
    return actual.compare(expected.trimmed().toLatin1(), Qt::CaseInsensitive) == 0;
}

bool StartDetached(const QString& file, const QString& parameters)
{
#ifdef Q_OS_WIN
    // The shell's "open" asks for elevation where a setup program needs it.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(file.utf16()),
                      reinterpret_cast<LPCWSTR>(parameters.utf16()), nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32.
    return result > 32;
#else
    return QProcess::startDetached(file, QProcess::splitCommand(parameters));
#endif
}

} // namespace

QString TranslateUpdate(const QString& id, const QStringList& arguments)
{
    QString text = TranslateInDomain(u"update"_s, id);
    qsizetype from = 0;
    for (const QString& argument : arguments) {
        // The search goes on after the inserted argument, so a "%s" inside an argument stays: "A
        // %s B %s" with {"x%s", "y"} gives "A x%s B y". Surplus arguments are ignored, and
        // placeholders without an argument stay.
        const qsizetype at = text.indexOf(u"%s"_s, from);
        if (at < 0)
            break;
        text.replace(at, 2, argument);
        from = at + argument.size();
    }
    return text;
}

TAutoUpdate::TAutoUpdate(TUpdatePrompts& prompts, QObject* parent)
    : QObject(parent),
#ifdef Q_OS_WIN
      RunsSetupPrograms(true),
#else
      RunsSetupPrograms(false),
#endif
      SetupStarter(&StartDetached), ProductName(sv::ProgramName()), CurrentVersion(ProgramVersionText()),
      ProgramVersion(sv::ProgramVersion()), m_prompts(prompts), m_copies(std::make_unique<QTemporaryDir>())
{
}

// The local copies go with their private folder.
TAutoUpdate::~TAutoUpdate() = default;

QString TAutoUpdate::InfoCopy() const
{
    // Only the last "/" element of the name is used, so the copy lands in the private folder.
    return m_copies->filePath(LastPathElement(InfoFile));
}

QString TAutoUpdate::ChangesCopy() const
{
    return m_copies->filePath(LastPathElement(ChangesName));
}

void TAutoUpdate::SetUpdateURL(const QString& address)
{
    if (address == UpdateURL)
        return;
    UpdateURL = address;
    if (!UpdateURL.startsWith(u"http://"_s, Qt::CaseInsensitive) &&
        !UpdateURL.startsWith(u"https://"_s, Qt::CaseInsensitive))
        UpdateURL.prepend(u"https://"_s);
    if (!UpdateURL.endsWith(u'/'))
        UpdateURL.append(u'/');
    CheckServer();
}

void TAutoUpdate::SetInfoFile(const QString& name)
{
    if (name == InfoFile)
        return;
    // The old copy is removed before InfoFile changes, because InfoCopy derives its path from
    // InfoFile.
    if (!InfoFile.isEmpty())
        QFile::remove(InfoCopy());
    InfoFile = name;
    CheckServer();
}

void TAutoUpdate::CheckServer()
{
    // These are cleared first, so a check that fails or stops early leaves no setup name or
    // checksum to download with.
    SetupName.clear();
    SetupParms.clear();
    ChangesName.clear();
    Sha256.clear();
    if (IsTrimmedEmpty(UpdateURL) || IsTrimmedEmpty(InfoFile) || IsTrimmedEmpty(ProductName))
        return;
    const QString failed = TranslateUpdate(LoadFailed, {InfoFile, UpdateURL});
    QString error;
    if (!m_copies->isValid()) {
        m_prompts.ReportError(failed, m_copies->errorString());
        return;
    }
    if (!DownloadText(InfoFile, InfoCopy(), &error)) {
        m_prompts.ReportError(failed, error);
        return;
    }
    QFile copy(InfoCopy());
    if (!copy.open(QIODevice::ReadOnly)) {
        m_prompts.ReportError(failed, copy.errorString());
        return;
    }
    const TUpdateInfo info = ReadUpdateInfo(copy.readAll(), ProductName);
    SetupName = info.SetupName;
    SetupParms = info.SetupParms;
    ServerVersionText = info.Version;
    ServerVersion = ParseVersion(info.Version);
    ChangesName = TrimControls(info.Changes).toString();
    Sha256 = info.Sha256;
    SetupSize = info.Size;
    // The change notes' name is joined to the private folder's path, so a name with separators or
    // a drive is refused instead of fetched.
    if (!ChangesName.isEmpty() && !IsPlainFileName(ChangesName)) {
        m_prompts.LogRefusal(
            u"Changes=%1 in %2 is not a plain file name: no change notes"_s.arg(ChangesName, InfoFile));
        ChangesName.clear();
    }
    // Change notes that cannot be loaded are only logged, and the check still counts.
    if (!ChangesName.isEmpty() && !DownloadText(ChangesName, ChangesCopy(), &error))
        m_prompts.LogRefusal(ChangesName + u": "_s + error);
}

bool TAutoUpdate::DownloadText(const QString& fileName, const QString& localPath, QString* error)
{
    // The ".part" name keeps an earlier complete copy in place until the new one has fully
    // arrived.
    const QString partPath = localPath + u".part"_s;
    const TFetched fetched = Fetch(fileName, false, partPath, ServerTextLimits);
    if (!fetched.Ok) {
        *error = fetched.Error;
        return false;
    }
    QFile::remove(localPath);
    if (!QFile::rename(partPath, localPath)) {
        QFile::remove(partPath);
        *error = u"Cannot rename "_s + partPath;
        return false;
    }
    return true;
}

TAutoUpdate::TFetched TAutoUpdate::Fetch(const QString& fileName, bool progress, const QString& partPath,
                                         const TTransferLimits& limits)
{
    m_cancelled = false;
    m_abortTransfer = false;
    m_progress = progress;
    m_workBegun = false;
    const QString url = UpdateURL + fileName;
    // The proxy is chosen for this address's scheme, for example the "https" entry of the Windows
    // list.
    m_client.SetProxy(GetSystemProxy(QUrl(url).scheme()));

    // The worker reports to this thread; a report is posted only when a count moved.
    THttpClient::TProgress report;
    if (progress) {
        // This runs on the worker thread. Repeated counts are dropped, and the rest are queued to
        // OnWork on this object's thread, where the window's signals are emitted.
        report = [this, last = std::pair<qint64, qint64>(0, 0)](qint64 received, qint64 expected) mutable {
            if (std::pair(received, expected) == last)
                return;
            last = {received, expected};
            QMetaObject::invokeMethod(
                this, [this, received, expected] { OnWork(received, expected); }, Qt::QueuedConnection);
        };
    }
    TFetched fetched;
    RunBesideEvents(
        [&] {
            // Head returns 0 and sets its own error when no answer came. Any status other than
            // 200, for example 404, becomes "HEAD <url>: status 404", and nothing is written.
            const long status = m_client.Head(url, limits.TotalSeconds, &fetched.Error);
            if (status != 200) {
                if (status != 0)
                    fetched.Error = u"HEAD %1: status %2"_s.arg(url).arg(status);
                return;
            }
            QFile part(partPath);
            if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                fetched.Error = part.errorString();
                return;
            }
            fetched.Ok = m_client.Get(url, part, report, m_abortTransfer, limits, &fetched.Error);
            // flush runs before the earlier result is looked at, so it always happens, and its
            // failure turns a good transfer into a failure.
            fetched.Ok = part.flush() && fetched.Ok;
            part.close();
            // The checksum is taken from the closed file on disk, which is exactly what a later
            // rename gives a name.
            if (fetched.Ok)
                fetched.Sha256 = FileSha256(partPath);
            else
                part.remove();
        },
        m_abortTransfer);
    // CancelDownload sets this flag, or RunBesideEvents sets it when the program ends. The file is
    // discarded even if the transfer had completed.
    if (m_abortTransfer) {
        m_cancelled = true;
        fetched.Ok = false;
        QFile::remove(partPath);
    }
    // Reports still on their way belong to this transfer only.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (progress && fetched.Ok && !m_cancelled)
        emit SizeText(TranslateUpdate(u"Dateitransfer erfolgreich"_s));
    m_progress = false;
    return fetched;
}

void TAutoUpdate::OnWork(qint64 received, qint64 expected)
{
    if (!m_progress)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString bytes = TranslateUpdate(u"Bytes"_s);
    // Fetch resets m_workBegun, so each transfer gets its own WorkBegin.
    if (!m_workBegun) {
        // The work begins with the first answer, which tells the size.
        if (received <= 0 && expected <= 0)
            return;
        m_workBegun = true;
        m_lastTick = now;
        m_lastCount = 0;
        emit WorkBegin(expected);
        emit SizeText(QString::number(received) + u' ' + bytes);
    } else if (now - m_lastTick > speedIntervalMs) {
        // Bytes per millisecond, shown as KB/s: 512000 more bytes within 1000 ms gives 512.00. The
        // check above keeps the divisor at 1000 ms or more.
        const double perMs = double(received - m_lastCount) / double(now - m_lastTick);
        const QString total = expected > 0 ? QString::number(expected) : QString::number(received);
        emit SizeText(QString::number(received) + u" / "_s + total + u' ' + bytes + u" ("_s +
                      QLocale().toString(perMs, 'f', 2) + u" KB/s)"_s);
        m_lastTick = now;
        m_lastCount = received;
    }
    // Work follows every accepted report; only the text is limited to once a second.
    emit Work(received);
}

void TAutoUpdate::ShowNoUpdate()
{
    const QStringList lines = {
        TranslateUpdate(u"Sie verwenden bereits die neueste Version von %s. Bitte versuchen Sie es zu einem "
                        u"späteren Zeitpunkt erneut."_s,
                        {ProductName}),
        QString(),
        TranslateUpdate(u"Weitere Informationen über %s erhalten Sie unter %s."_s, {ProductName, UpdateURL}),
        QString(),
        TranslateUpdate(u"Wenn Sie Updates lieber automatisch erhalten wollen, dann aktivieren Sie "
                        u"\"autom.Updates\" in den Einstellungen."_s),
    };
    m_prompts.ShowNoUpdate(lines.join(u'\n'));
}

void TAutoUpdate::OfferUpdate()
{
    const QStringList lines = {
        TranslateUpdate(u"Es ist eine neuere Version von %s verfügbar:"_s, {ProductName}),
        ServerVersionText,
        QString(),
        TranslateUpdate(u"Klicken Sie auf \"Weiter\", um die neue Version herunterzuladen."_s),
        QString(),
        TranslateUpdate(u"Alternativ können Sie die aktuelle %s-Version auf %s herunterladen."_s,
                        {ProductName, UpdateURL}),
    };
    QString changes = TranslateUpdate(u"Keine Informationen verfügbar"_s);
    // The notes copy is read only when this check named change notes; otherwise the translated
    // fallback is shown.
    if (QFile notes(ChangesCopy()); !ChangesName.isEmpty() && notes.open(QIODevice::ReadOnly))
        changes = DecodeServerText(notes.readAll());
    // If the page returns false, the offer ends and nothing is asked or downloaded.
    if (!m_prompts.ShowNewVersion(lines.join(u'\n'), changes))
        return;

    // The suggestion is the documents folder plus the last part of the setup program's server
    // name. An empty answer means the user gave up.
    const QString target = m_prompts.AskTarget(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), LastPathElement(SetupName));
    if (target.isEmpty())
        return;
    TargetFolder = QFileInfo(target).absolutePath();
    TargetFile = target;
    if (!IsTrimmedEmpty(UpdateURL) && !IsTrimmedEmpty(SetupName) && !IsTrimmedEmpty(TargetFile))
        DownloadSetup();
}

void TAutoUpdate::DownloadSetup()
{
    // These are reset first, so nothing left from an earlier download can be started now.
    m_finished = false;
    m_verifiedFile.clear();
    emit DownloadStarted(TranslateUpdate(u"Herunterladen von %s"_s, {UpdateURL + SetupName}));
    QDir().mkpath(TargetFolder);
    const QString partPath = TargetFile + u".part"_s;
    // Example: a stated 10 MiB allows 11 MiB, and no stated size allows 512 MiB. There is no total
    // time limit, but a stall still ends the transfer.
    const TTransferLimits limits{SetupSize >= 0 ? SetupSize + SetupMarginBytes : UnstatedSetupBytes, 0};
    const TFetched fetched = Fetch(SetupName, true, partPath, limits);
    // A cancelled download shows no result and waits for nothing; only DownloadEnded follows.
    if (!m_cancelled) {
        const QString problem = fetched.Ok ? VerifyAndName(partPath, fetched.Sha256)
                                           : TranslateUpdate(LoadFailed, {SetupName, UpdateURL});
        if (problem.isEmpty()) {
            m_verifiedFile = TargetFile;
            emit ResultText(
                RunsSetupPrograms
                    ? TranslateUpdate(u"Die aktuellste Version wurde heruntergeladen. Klicken Sie auf "
                                      u"\"Fertig\" um %s zu schliessen und die Installation zu starten."_s,
                                      {ProductName})
                    : TranslateUpdate(
                          u"Die aktuellste Version wurde heruntergeladen und geprüft: %s im "
                          u"Ordner %s. Installieren Sie sie von dort."_s,
                          {QFileInfo(TargetFile).fileName(), QDir::toNativeSeparators(TargetFolder)}),
                true);
        } else {
            emit SizeText(QString());
            emit ResultText(problem, false);
        }
        // The progress window stays with its result until Finish or Cancel is pressed.
        WaitForAnswer();
    }
    emit DownloadEnded();
}

QString TAutoUpdate::VerifyAndName(const QString& partPath, const QByteArray& sha256)
{
    const QString fileName = QFileInfo(TargetFile).fileName();
    QString problem;
    // This order reports a missing or malformed checksum before any comparison, and it replaces
    // the target only after the checksum has matched.
    if (!IsSha256(Sha256.trimmed()))
        problem = TranslateUpdate(u"Die Informationsdatei nennt keine gültige SHA-256-Prüfsumme für %s. Die "
                                  u"heruntergeladene Datei wurde gelöscht."_s,
                                  {fileName});
    else if (!SameSha256(sha256, Sha256))
        problem = TranslateUpdate(WrongChecksum, {fileName});
    else if ((QFile::exists(TargetFile) && !QFile::remove(TargetFile)) ||
             !QFile::rename(partPath, TargetFile))
        problem = TranslateUpdate(u"Die Datei %s konnte nicht gespeichert werden."_s,
                                  {QDir::toNativeSeparators(TargetFile)});
    // After a successful rename partPath no longer exists; on any problem the unverified download
    // is deleted.
    if (!problem.isEmpty())
        QFile::remove(partPath);
    return problem;
}

void TAutoUpdate::WaitForAnswer()
{
    if (m_cancelled || m_finished)
        return;
    QEventLoop loop;
    // CancelDownload and FinishDownload quit this loop through m_answerLoop. The pointer is
    // cleared afterwards because the loop lives on this stack.
    m_answerLoop = &loop;
    loop.exec();
    m_answerLoop = nullptr;
    // The program is ending: nobody answers any more.
    if (!m_finished)
        m_cancelled = true;
}

void TAutoUpdate::CancelDownload()
{
    // The flag reaches the worker's progress callback, which aborts the transfer at its next
    // report.
    m_abortTransfer = true;
    m_cancelled = true;
    if (m_answerLoop)
        m_answerLoop->quit();
}

void TAutoUpdate::FinishDownload()
{
    // Without a verified file, or when starting failed, the waiting goes on; a failed start has
    // already shown why.
    if (m_verifiedFile.isEmpty() || !StartSetup())
        return;
    m_finished = true;
    if (m_answerLoop)
        m_answerLoop->quit();
}

bool TAutoUpdate::StartSetup()
{
    // Where setup programs are not run, finishing only closes the window.
    if (!RunsSetupPrograms || IsTrimmedEmpty(TargetFile))
        return true;
    // The file stood in the user's folder since it was checked: it is checked again.
    if (m_verifiedFile != TargetFile || !SameSha256(FileSha256(TargetFile), Sha256)) {
        m_verifiedFile.clear();
        QFile::remove(TargetFile);
        emit ResultText(TranslateUpdate(WrongChecksum, {QFileInfo(TargetFile).fileName()}), false);
        return false;
    }
    if (!SetupStarter(TargetFile, SetupParms)) {
        emit ResultText(
            TranslateUpdate(u"%s konnte nicht gestartet werden."_s, {QDir::toNativeSeparators(TargetFile)}),
            false);
        return false;
    }
    return true;
}

} // namespace sv
