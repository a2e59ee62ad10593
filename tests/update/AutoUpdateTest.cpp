/*
 * Tests the update check and download against a local test server. Each check is set up as the
 * main window does it: the address, then the information file, whose fetch has finished by the
 * time `Check` returns, so version, checksum and change notes can be examined at once.
 * `FakePrompts` stands in for every dialog and records what it was shown. `ProgressLog` follows
 * the download signals and presses Finish or Cancel on the outcome page one event-loop turn later.
 * Setups are never run: `SetupStarter` only records the file and parameters it would start.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "QtPrinters.h"
#include "UpdateServer.h"
#include "update/AutoUpdate.h"
#include "update/UpdatePrompts.h"

using namespace Qt::StringLiterals;
using namespace sv;
using sv::test::TUpdateServer;

namespace {

// Relative to the update address. The save dialog is expected to be offered only its last element,
// SViewerSetup.exe.
const QString SetupPath = u"files/SViewerSetup.exe"_s;

// Answers in place of the dialogs and keeps what they were shown.
class FakePrompts final : public TUpdatePrompts
{
public:
    // Text and reason are appended together, so `Errors[i]` and `Reasons[i]` always belong to the
    // same report.
    void ReportError(const QString& text, const QString& reason) override
    {
        Errors.append(text);
        Reasons.append(reason);
    }
    void LogRefusal(const QString& reason) override { Refusals.append(reason); }
    void ShowNoUpdate(const QString& message) override { NoUpdatePages.append(message); }
    // Returning `GoOn` false acts as the user declining the new-version page; the message and
    // change notes are recorded either way.
    bool ShowNewVersion(const QString& message, const QString& changes) override
    {
        NewVersionPages.append(message);
        Changes.append(changes);
        return GoOn;
    }
    // An empty `Target` acts as a cancelled save dialog; the tests that clear it expect no
    // download to start.
    QString AskTarget(const QString& folder, const QString& fileName) override
    {
        AskedFolder = folder;
        AskedName = fileName;
        return Target;
    }

    // The lists are members of the fixture's one `FakePrompts`, so they keep growing over every
    // check in a test; tests read them by index or through `last()`.
    QStringList Errors;
    QStringList Reasons;
    QStringList Refusals;
    QStringList NoUpdatePages;
    QStringList NewVersionPages;
    QStringList Changes;
    bool GoOn = true;
    QString Target;
    QString AskedFolder;
    QString AskedName;
};

// The progress window as the update drives it: what it shows, and the button
// pressed once the outcome is there.
struct ProgressLog
{
    // The button the log presses on the outcome page. `Finish` is pressed only when the page
    // allows it; otherwise `Cancel` is pressed, since a failed outcome offers nothing else.
    enum TAnswer
    {
        Finish,
        Cancel
    };

    // The lambdas capture `this` with no context object, so the connections last as long as
    // `update`; the log has to live until `update` stops emitting.
    ProgressLog(TAutoUpdate& update, TAnswer answer)
    {
        QObject::connect(&update, &TAutoUpdate::DownloadStarted, [this](const QString& text) {
            Started = text;
            // The clock starts with the transfer, so `SizeTimes` holds milliseconds since the
            // download began, not since the check.
            Clock.start();
        });
        QObject::connect(&update, &TAutoUpdate::WorkBegin, [this](qint64 expected) { Expected = expected; });
        QObject::connect(&update, &TAutoUpdate::Work, [this](qint64 received) { Received = received; });
        QObject::connect(&update, &TAutoUpdate::SizeText, [this](const QString& text) {
            SizeTexts.append(text);
            SizeTimes.append(Clock.elapsed());
        });
        QObject::connect(&update, &TAutoUpdate::ResultText,
                         [this, &update, answer](const QString& text, bool can) {
                             Result = text;
                             CanFinish = can;
                             // The answer is queued on `update`'s event loop rather than given
                             // inside the signal. The outcome page is left first and the button is
                             // pressed on a later turn, as a real dialog would do it.
                             QTimer::singleShot(0, &update, [&update, answer, can] {
                                 if (answer == Finish && can)
                                     update.FinishDownload();
                                 else
                                     update.CancelDownload();
                             });
                         });
        QObject::connect(&update, &TAutoUpdate::DownloadEnded, [this] { Ended = true; });
    }

    QString Started;
    // -1 marks a signal that never came.
    qint64 Expected = -1;
    qint64 Received = -1;
    QStringList SizeTexts;
    QList<qint64> SizeTimes;
    QElapsedTimer Clock;
    QString Result;
    bool CanFinish = false;
    bool Ended = false;
};

class AutoUpdateTest : public ::testing::Test
{
protected:
    // A check as the main window runs it, for a program of version 2.3.0.5.
    std::unique_ptr<TAutoUpdate> Check(const QString& url)
    {
        // Every check shares the fixture's `prompts`, so recorded texts from earlier checks
        // remain.
        auto update = std::make_unique<TAutoUpdate>(prompts);
        update->ProgramVersion = ParseVersion(u"2.3.0.5"_s);
        // Returns true as a successful start would; `started` holds entries of the form "file
        // parameters".
        update->SetupStarter = [this](const QString& file, const QString& parameters) {
            started.append(file + u' ' + parameters);
            return true;
        };
        // The address is set before the information file, because setting the information file
        // fetches it from that address.
        update->SetUpdateURL(url);
        update->SetInfoFile(u"update.ini"_s);
        return update;
    }

    // A server offering 2.3.0.10 with a setup whose information carries sha256
    // (its true value when null).
    QByteArray OfferNewer(const QByteArray& sha256 = QByteArray(), int size = 200000)
    {
        const QByteArray setup = server.WriteSetup(SetupPath, size);
        server.WriteFile(u"changes.txt"_s, "2.3.0.10: Anzeige schneller\n");
        server.WriteInfo(u"2.3.0.10"_s, SetupPath, sha256.isNull() ? TUpdateServer::Sha256(setup) : sha256,
                         u"changes.txt"_s, u"/SILENT"_s);
        return setup;
    }

    QString TargetFile() const { return QDir(target.path()).filePath(u"SViewerSetup.exe"_s); }
    // Lists only the files, so a leftover temporary download would show up next to the setup.
    QStringList TargetFolderFiles() const { return QDir(target.path()).entryList(QDir::Files); }

    TUpdateServer server;
    QTemporaryDir target;
    FakePrompts prompts;
    QStringList started;
};

TEST_F(AutoUpdateTest, AddressGetsHttpsAndTrailingSlash)
{
    const struct
    {
        const char* given;
        const char* expected;
    } cases[] = {
        {"update.example.org/sviewer", "https://update.example.org/sviewer/"},
        {"HTTP://Update.Example.org/", "HTTP://Update.Example.org/"},
        {"https://update.example.org", "https://update.example.org/"},
        {"http://update.example.org/sv", "http://update.example.org/sv/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        TAutoUpdate update(prompts);
        update.SetUpdateURL(QString::fromLatin1(c.given));
        EXPECT_EQ(update.UpdateURL, QString::fromLatin1(c.expected));
    }
    EXPECT_TRUE(prompts.Errors.isEmpty()) << "without an information file there is nothing to check";
}

TEST_F(AutoUpdateTest, ServerVersionDecidesWhetherAnUpdateIsOffered)
{
    ASSERT_TRUE(server.Start());
    const struct
    {
        const char* version;
        bool newer;
    } cases[] = {
        {"2.3.0.10", true}, {"2.3.0.5", false}, {"2.3", false}, // reads 2.0.0.3
        {"1.9.9.9", false}, {"3.0.0.0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Only the version matters here; the checksum is never verified because nothing is
        // downloaded.
        server.WriteInfo(QString::fromLatin1(c.version), SetupPath, "00");
        const auto update = Check(server.Url());
        EXPECT_TRUE(update->ServerVersionKnown());
        EXPECT_EQ(update->NewerVersionAvailable(), c.newer);
        EXPECT_EQ(update->ServerVersionText, QString::fromLatin1(c.version));
    }
    EXPECT_TRUE(prompts.Errors.isEmpty());

    // Without the program's section, or without a version, nothing is known and nothing said.
    server.WriteFile(u"update.ini"_s, "[Other]\r\nVersion=9.0.0.0\r\n");
    EXPECT_FALSE(Check(server.Url())->ServerVersionKnown());
    server.WriteFile(u"update.ini"_s, "[SViewer]\r\nSetupName=x.exe\r\n");
    EXPECT_FALSE(Check(server.Url())->ServerVersionKnown());
    EXPECT_TRUE(prompts.Errors.isEmpty());
}

// The server is started only to learn a free address and then stopped, so the connection is
// refused. There must be one error naming the file and address, and no local copy.
TEST_F(AutoUpdateTest, UnreachableServerOrRefusedHeadReportsTheInformationFile)
{
    server.WriteInfo(u"2.3.0.10"_s, SetupPath, "00");
    ASSERT_TRUE(server.Start());
    const QString url = server.Url();
    server.Stop();
    auto update = Check(url);
    EXPECT_FALSE(update->ServerVersionKnown());
    ASSERT_EQ(prompts.Errors.size(), 1);
    EXPECT_EQ(prompts.Errors[0], u"Datei update.ini konnte nicht von "_s + url + u" geladen werden"_s);
    EXPECT_FALSE(prompts.Reasons[0].isEmpty()) << "the log learns why";
    EXPECT_FALSE(QFile::exists(update->InfoCopy()));

    // HEAD refused: GET would work, but nothing is fetched.
    ASSERT_TRUE(server.Start({.RefuseHead = true}));
    update = Check(server.Url());
    EXPECT_FALSE(update->ServerVersionKnown());
    ASSERT_EQ(prompts.Errors.size(), 2);
    EXPECT_TRUE(prompts.Reasons[1].contains(u"405"_s)) << prompts.Reasons[1].toStdString();
    EXPECT_FALSE(QFile::exists(update->InfoCopy()));
}

// The .invalid host can never be resolved, so the information file can only arrive through the
// proxy named in http_proxy.
TEST_F(AutoUpdateTest, ProxyComesFromTheEnvironment)
{
    // The test server answers a proxy's absolute request lines with its own files.
    server.WriteInfo(u"2.3.0.10"_s, SetupPath, "00");
    ASSERT_TRUE(server.Start());
    const QByteArray oldProxy = qgetenv("http_proxy");
    qputenv("http_proxy", server.Url().toLatin1());
    const auto update = Check(u"http://update.invalid"_s);
    // Restored right after the check, before any assertion could leave the test with the proxy
    // still set.
    qputenv("http_proxy", oldProxy);
    EXPECT_TRUE(prompts.Errors.isEmpty()) << prompts.Reasons.value(0).toStdString();
    EXPECT_EQ(update->ServerVersionText, u"2.3.0.10"_s);
}

// The page text is German and includes the server address exactly as stored in `UpdateURL`, with
// its trailing slash.
TEST_F(AutoUpdateTest, NoUpdatePageNamesProductAndServer)
{
    ASSERT_TRUE(server.Start());
    server.WriteInfo(u"2.3.0.5"_s, SetupPath, "00");
    const auto update = Check(server.Url());
    update->ShowNoUpdate();
    ASSERT_EQ(prompts.NoUpdatePages.size(), 1);
    EXPECT_EQ(
        prompts.NoUpdatePages[0],
        u"Sie verwenden bereits die neueste Version von SViewer. Bitte versuchen Sie es zu einem späteren "
        u"Zeitpunkt erneut.\n\nWeitere Informationen über SViewer erhalten Sie unter "_s +
            server.Url() +
            u".\n\nWenn Sie Updates lieber automatisch erhalten wollen, dann aktivieren Sie "
            u"\"autom.Updates\" in den Einstellungen."_s);
}

// Runs twice with the same server. The target file and the recorded starts are reset first, so
// each round's checks see only its own download.
TEST_F(AutoUpdateTest, VerifiedDownloadIsNamedAndStartedOnlyWhereSetupsRun)
{
    const QByteArray setup = OfferNewer();
    ASSERT_TRUE(server.Start());
    prompts.Target = TargetFile();

    for (const bool runsSetups : {false, true}) {
        SCOPED_TRACE(runsSetups ? "setup programs run" : "folder named");
        QFile::remove(TargetFile());
        started.clear();
        const auto update = Check(server.Url());
        ASSERT_TRUE(update->NewerVersionAvailable());
        update->RunsSetupPrograms = runsSetups;
        ProgressLog progress(*update, ProgressLog::Finish);
        update->OfferUpdate();

        EXPECT_TRUE(prompts.NewVersionPages.last().startsWith(
            u"Es ist eine neuere Version von SViewer verfügbar:\n2.3.0.10\n"_s));
        EXPECT_EQ(prompts.Changes.last(), u"2.3.0.10: Anzeige schneller\n"_s);
        EXPECT_EQ(prompts.AskedName, u"SViewerSetup.exe"_s) << "the last path element only";
        // The address already ends in a slash, so appending `SetupPath` yields the full download
        // address.
        EXPECT_EQ(progress.Started, u"Herunterladen von "_s + server.Url() + SetupPath);
        EXPECT_EQ(progress.Expected, setup.size());
        EXPECT_EQ(progress.Received, setup.size());
        EXPECT_EQ(progress.SizeTexts.last(), u"Dateitransfer erfolgreich"_s);
        EXPECT_TRUE(progress.CanFinish);
        EXPECT_TRUE(progress.Ended);
        EXPECT_TRUE(update->Finished());

        QFile file(TargetFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), setup);
        // The download must end up under its final name with no partial file beside it.
        EXPECT_EQ(TargetFolderFiles(), QStringList{u"SViewerSetup.exe"_s}) << "no temporary file left";
        if (runsSetups) {
            EXPECT_EQ(started, QStringList{TargetFile() + u" /SILENT"_s});
            EXPECT_TRUE(progress.Result.contains(u"die Installation zu starten"_s));
        } else {
            EXPECT_TRUE(started.isEmpty());
            // Without setup programs, the outcome page points the user to the folder in native
            // separator form.
            EXPECT_TRUE(progress.Result.contains(QDir::toNativeSeparators(target.path())))
                << progress.Result.toStdString();
        }
    }
}

// Three bad checksums: empty, not a hash ("12345"), and a valid hash of other data. Each must
// remove the new download, keep the older file and offer only Cancel.
TEST_F(AutoUpdateTest, ChecksumMissingOrWrongDeletesTheDownloadAndSaysWhy)
{
    ASSERT_TRUE(server.Start());
    const struct
    {
        const char* name;
        QByteArray sha256;
        const char* reason;
    } cases[] = {
        {"missing", "", "nennt keine gültige SHA-256-Prüfsumme"},
        {"not a checksum", "12345", "nennt keine gültige SHA-256-Prüfsumme"},
        {"wrong", TUpdateServer::Sha256("something else"), "stimmt nicht mit der Informationsdatei überein"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferNewer(c.sha256);
        // The user agreed to replace an older download: it stays until a verified one is there.
        QFile old(TargetFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("older setup");
        old.close();
        prompts.Target = TargetFile();
        started.clear();

        const auto update = Check(server.Url());
        update->RunsSetupPrograms = true;
        ProgressLog progress(*update, ProgressLog::Finish);
        update->OfferUpdate();
        EXPECT_FALSE(progress.CanFinish);
        EXPECT_TRUE(progress.Result.contains(QString::fromUtf8(c.reason))) << progress.Result.toStdString();
        EXPECT_TRUE(progress.Result.contains(u"gelöscht"_s));
        // `ProgressLog` pressed Cancel because `CanFinish` was false; `Cancelled()` confirms that
        // this ended the update.
        EXPECT_TRUE(update->Cancelled()) << "only cancelling is left";
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(TargetFolderFiles(), QStringList{u"SViewerSetup.exe"_s});
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "older setup");
        old.close();
    }
}

// The handler runs twice. The first, successful outcome appends bytes to the saved file and then
// presses Finish. Finish checks the file again and sends a second outcome with `can` false, which
// is answered with Cancel. The file must be gone and nothing started.
TEST_F(AutoUpdateTest, FileChangedAfterTheCheckIsNotStarted)
{
    OfferNewer();
    ASSERT_TRUE(server.Start());
    prompts.Target = TargetFile();
    const auto update = Check(server.Url());
    update->RunsSetupPrograms = true;
    QString result;
    bool canFinish = false;
    // `[&]` captures the locals `result`, `canFinish` and `update`; they live to the end of the
    // test, after `OfferUpdate` has returned.
    QObject::connect(update.get(), &TAutoUpdate::ResultText, [&](const QString& text, bool can) {
        result = text;
        canFinish = can;
        if (!can) {
            QTimer::singleShot(0, update.get(), [&] { update->CancelDownload(); });
            return;
        }
        QTimer::singleShot(0, update.get(), [&] {
            QFile file(TargetFile());
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("tampered");
            file.close();
            update->FinishDownload();
        });
    });
    update->OfferUpdate();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(canFinish);
    EXPECT_TRUE(result.contains(u"stimmt nicht"_s)) << result.toStdString();
    EXPECT_FALSE(QFile::exists(TargetFile()));
}

TEST_F(AutoUpdateTest, MissingSetupOrCancelledPagesLeaveNoFile)
{
    ASSERT_TRUE(server.Start());
    // The setup program is not on the server.
    server.WriteInfo(u"2.3.0.10"_s, u"files/gone.exe"_s, TUpdateServer::Sha256("x"));
    prompts.Target = TargetFile();
    auto update = Check(server.Url());
    {
        ProgressLog progress(*update, ProgressLog::Finish);
        update->OfferUpdate();
        EXPECT_EQ(progress.Result,
                  u"Datei files/gone.exe konnte nicht von "_s + server.Url() + u" geladen werden"_s);
        EXPECT_FALSE(progress.CanFinish);
        // `value()` returns an empty string when the list is empty, so this holds whether no size
        // text came or the last one was empty.
        EXPECT_EQ(progress.SizeTexts.value(progress.SizeTexts.size() - 1), QString());
        EXPECT_TRUE(progress.Ended);
    }

    // Cancelled page or save dialog: nothing is downloaded.
    OfferNewer();
    // First round: the new-version page is declined. Second round: the page is accepted but the
    // empty `Target` acts as a cancelled save dialog. Neither may start a transfer.
    for (const bool goOn : {false, true}) {
        prompts.GoOn = goOn;
        prompts.Target.clear();
        update = Check(server.Url());
        ProgressLog progress(*update, ProgressLog::Finish);
        update->OfferUpdate();
        EXPECT_TRUE(progress.Started.isEmpty());
    }
    EXPECT_TRUE(TargetFolderFiles().isEmpty());
    // The change notes were still fetched and shown on the page, even though nothing was
    // downloaded.
    EXPECT_TRUE(prompts.Changes.last().startsWith(u"2.3.0.10"_s));

    // No change notes on the server.
    server.WriteInfo(u"2.3.0.10"_s, SetupPath, "00", u"none.txt"_s);
    prompts.GoOn = false;
    Check(server.Url())->OfferUpdate();
    EXPECT_EQ(prompts.Changes.last(), u"Keine Informationen verfügbar"_s);
}

TEST_F(AutoUpdateTest, SlowServerLeavesTheEventLoopRunningAndCancelStopsIt)
{
    OfferNewer(QByteArray(), 400000);
    ASSERT_TRUE(server.Start({.Delay = 0.3, .Rate = 100000}));
    prompts.Target = TargetFile();

    // The display's timers go on while the information file comes slowly.
    int ticks = 0;
    // A 20 ms timer counts event-loop turns; 10 ticks need about 200 ms of loop time while the
    // check waits.
    QTimer display;
    QObject::connect(&display, &QTimer::timeout, [&] { ++ticks; });
    display.start(20);
    const auto update = Check(server.Url());
    EXPECT_TRUE(update->NewerVersionAvailable());
    EXPECT_GE(ticks, 10) << "0.6 s of answers should see many ticks";

    // The transfer is cancelled after two seconds; the speed shows at most once a second.
    ProgressLog progress(*update, ProgressLog::Finish);
    // Cancels from within a progress signal once 2.3 s have passed; the 3.5 s bound below leaves
    // 1.2 s for the transfer to stop.
    QObject::connect(update.get(), &TAutoUpdate::Work, update.get(), [&] {
        if (progress.Clock.elapsed() > 2300)
            update->CancelDownload();
    });
    const int ticksBefore = ticks;
    QElapsedTimer clock;
    clock.start();
    update->OfferUpdate();
    EXPECT_LT(clock.elapsed(), 3500) << "cancel ends the transfer at once";
    // At 20 ms a tick, 50 ticks mean at least a second of event-loop time during the download.
    EXPECT_GE(ticks - ticksBefore, 50);
    EXPECT_TRUE(update->Cancelled());
    EXPECT_TRUE(progress.Ended);
    EXPECT_TRUE(progress.Result.isEmpty()) << "no outcome page after cancel";
    EXPECT_GT(progress.Received, 0);
    EXPECT_LT(progress.Received, 400000);
    EXPECT_TRUE(TargetFolderFiles().isEmpty()) << "a cancelled download leaves nothing that looks whole";

    ASSERT_GE(progress.SizeTexts.size(), 2);
    // The first size text is a bare byte count. Later ones add the total and a speed, as in "n /
    // 400000 Bytes (x KB/s)".
    EXPECT_TRUE(QRegularExpression(u"^\\d+ Bytes$"_s).match(progress.SizeTexts[0]).hasMatch())
        << progress.SizeTexts[0].toStdString();
    for (qsizetype i = 1; i < progress.SizeTimes.size(); ++i)
        EXPECT_GE(progress.SizeTimes[i] - progress.SizeTimes[i - 1], 999)
            << progress.SizeTexts[i].toStdString();
    EXPECT_TRUE(progress.SizeTexts[1].contains(u" / 400000 Bytes ("_s))
        << progress.SizeTexts[1].toStdString();
    EXPECT_TRUE(progress.SizeTexts[1].endsWith(u" KB/s)"_s));
}

} // namespace

// A server that sends too much or too slowly cannot fill the disk or hold the check:
// the information file and the change notes have a size and a time limit, the setup
// program the size the information file states and a margin. Nothing of a refused
// transfer is kept.
TEST_F(AutoUpdateTest, ServerTextsAndSetupAreBounded)
{
    // Built by hand so the `Size=` line can be appended later. Padding adds only ';' characters
    // after the real content, so refusals come from size alone.
    const QByteArray setup = OfferNewer();
    const QByteArray ini = "[SViewer]\r\nVersion=2.3.0.10\r\nSetupName=" + SetupPath.toLatin1() +
                           "\r\nSHA256=" + TUpdateServer::Sha256(setup) + "\r\nChanges=changes.txt\r\n";
    ASSERT_TRUE(server.Start());
    const auto padded = [](const QByteArray& text, int size) -> QByteArray {
        return text + QByteArray(size, ';');
    };

    // 400 KiB is over the information-file limit. The check must say "more than", keep no copy,
    // and leave the copy folder empty.
    server.WriteFile(u"update.ini"_s, padded(ini, 400 * 1024));
    auto update = Check(server.Url());
    EXPECT_FALSE(update->ServerVersionKnown());
    ASSERT_EQ(prompts.Reasons.size(), 1);
    EXPECT_TRUE(prompts.Reasons[0].contains(u"more than"_s)) << prompts.Reasons[0].toStdString();
    EXPECT_FALSE(QFile::exists(update->InfoCopy()));
    EXPECT_TRUE(QDir(QFileInfo(update->InfoCopy()).path()).isEmpty());

    server.WriteFile(u"update.ini"_s, ini);
    // Oversized change notes cost only the notes: the version is still known, a refusal is logged,
    // and the page uses the fallback text.
    server.WriteFile(u"changes.txt"_s, padded("2.3.0.10: Anzeige schneller\n", 400 * 1024));
    update = Check(server.Url());
    EXPECT_TRUE(update->NewerVersionAvailable());
    EXPECT_FALSE(QFile::exists(update->ChangesCopy()));
    ASSERT_EQ(prompts.Refusals.size(), 1);
    EXPECT_TRUE(prompts.Refusals[0].contains(u"more than"_s));
    prompts.GoOn = false;
    update->OfferUpdate();
    EXPECT_EQ(prompts.Changes.last(), u"Keine Informationen verfügbar"_s);

    // The setup program larger than the stated size and its margin.
    prompts.GoOn = true;
    prompts.Target = TargetFile();
    server.WriteFile(u"changes.txt"_s, "2.3.0.10\n");
    // The setup is 3 << 20 = 3145728 bytes against a stated 1000, far beyond any margin.
    // `SetupSize` must read 1000, and the transfer must fail with no file left.
    server.WriteFile(u"update.ini"_s, ini + "Size=1000\r\n");
    server.WriteSetup(SetupPath, 3 << 20);
    update = Check(server.Url());
    EXPECT_EQ(update->SetupSize, 1000);
    ProgressLog progress(*update, ProgressLog::Finish);
    update->OfferUpdate();
    EXPECT_FALSE(progress.CanFinish);
    EXPECT_TRUE(TargetFolderFiles().isEmpty());
}

// A trickle (a few bytes a second) ends at the time limit instead of holding the check.
TEST_F(AutoUpdateTest, TrickledInformationFileEndsAtTheTimeLimit)
{
    OfferNewer();
    ASSERT_TRUE(server.Start({.Rate = 20}));
    // Built directly so `TotalSeconds` is lowered before `SetInfoFile` starts the fetch. Set
    // afterwards, the limit would come too late.
    TAutoUpdate update(prompts);
    update.ServerTextLimits.TotalSeconds = 2;
    update.SetUpdateURL(server.Url());
    update.SetInfoFile(u"update.ini"_s);
    EXPECT_FALSE(update.ServerVersionKnown());
    ASSERT_EQ(prompts.Errors.size(), 1);
    EXPECT_FALSE(QFile::exists(update.InfoCopy()));
}

// The change notes' name comes from the server: only a plain file name is taken;
// anything that could lead elsewhere is refused with a log line and no notes.
TEST_F(AutoUpdateTest, ChangeNotesNameMustBePlain)
{
    // notes/changes.txt exists on the server, so a refusal of that name is due to its form and not
    // to a missing file.
    const QByteArray setup = OfferNewer();
    ASSERT_TRUE(server.Start());
    server.WriteFile(u"notes/changes.txt"_s, "2.3.0.10\n");
    // A folder, a subpath, a backslash path up the tree, a bare "..", a drive-relative name and an
    // absolute path are each refused.
    for (const QString& name : {u"notes/"_s, u"notes/changes.txt"_s, u"..\\..\\x.dll"_s, u".."_s,
                                u"C:changes.txt"_s, u"/etc/passwd"_s}) {
        SCOPED_TRACE(name.toStdString());
        prompts.Refusals.clear();
        server.WriteInfo(u"2.3.0.10"_s, SetupPath, TUpdateServer::Sha256(setup), name);
        const auto update = Check(server.Url());
        EXPECT_TRUE(update->ChangesName.isEmpty());
        ASSERT_EQ(prompts.Refusals.size(), 1);
        EXPECT_TRUE(prompts.Refusals[0].contains(name));
        // Only the information file may sit in the copy folder; no notes were fetched under any
        // name.
        EXPECT_TRUE(QDir(QFileInfo(update->InfoCopy()).path()).entryList(QDir::Files) ==
                    QStringList{u"update.ini"_s});
        prompts.GoOn = false;
        update->OfferUpdate();
        EXPECT_EQ(prompts.Changes.last(), u"Keine Informationen verfügbar"_s);
    }
}
