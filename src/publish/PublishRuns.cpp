/*
 * Runs the two headless publishing commands: one forced refresh written as a result page, and the
 * whole event index. Both go through RunInto. It creates the target folder and points a TPublisher
 * at it with the command line's clock. It routes the publisher's signals to standard output and
 * records any upload failure. It then runs the given write callback and, with Ftp upload on,
 * blocks until the uploads end. The exit status is 0 on success, or 1 after the reason is printed
 * to standard error.
 */
#include "publish/PublishRuns.h"

#include <cstdio>

#include <QDir>

#include "config/SvSettings.h"
#include "i18n/Translation.h"
#include "publish/Publisher.h"
#include "refresh/CommandLine.h"
#include "refresh/RefreshCycle.h"
#include "refresh/RefreshDump.h"
#include "support/PrintLine.h"
#include "support/ProgramInfo.h"

using namespace Qt::StringLiterals;

namespace sv {

namespace {

// Prints the message to standard error and yields exit status 1, so callers can end with "return
// Fail(...)".
int Fail(const QString& message)
{
    PrintLine(stderr, message);
    return 1;
}

// Writes with publish into folder (made when missing), then waits for the upload.
template <typename Write>
int RunInto(const TCommandLine& commandLine, const QString& folder, const TSvSettings& settings, LogFile* log,
            const QString& styleFolder, Write write)
{
    // mkpath also succeeds when the folder already exists, so only a failed creation stops the
    // run.
    if (!QDir().mkpath(folder))
        return Fail(u"Cannot create "_s + folder);
    TPublisher publisher(settings, log, styleFolder);
    publisher.SetOutputFolder(folder);
    publisher.SetClock(commandLine.Clock());
    // Holds the last UploadFailed text. The lambda captures it by reference, which works because
    // the publisher and its connections live only inside this call.
    QString uploadError;
    QObject::connect(&publisher, &TPublisher::UploadFailed,
                     [&uploadError](const QString& text) { uploadError = text; });
    // What a script running this needs to know: each file, where it went.
    QObject::connect(&publisher, &TPublisher::FileWritten,
                     [](const QString& path) { PrintLine(stdout, u"Written: "_s + path); });
    QObject::connect(&publisher, &TPublisher::FileSent, [](const QString& eventFolder, const QString& name) {
        PrintLine(stdout, u"Uploaded: "_s + eventFolder + u'/' + name);
    });
    // The callback's TPageWrite has an empty Path when nothing was written, and its Error then
    // gives the reason.
    const TPageWrite page = write(publisher);
    if (page.Path.isEmpty())
        return Fail(page.Error);
    // Without upload, success means only that the page was written. The fallback text is used when
    // a failure arrived without any text.
    if (settings.Ftp.Upload && !publisher.WaitForUploads())
        return Fail(uploadError.isEmpty() ? u"Ftp-Error"_s : uploadError);
    return 0;
}

} // namespace

QString StyleSheetFolder()
{
    return ProgramDataFolder() + u"/styles"_s;
}

int RunOnceHtml(const TCommandLine& commandLine, const TSvSettings& settings, LogFile* log,
                int percentTextWidth, const QString& styleFolder)
{
    // A refresh whose decision is anything but FullRebuild writes nothing. Its status text, or a
    // translated fallback when that text is empty, becomes the failure.
    return RunInto(commandLine, commandLine.HtmlDir, settings, log, styleFolder, [&](TPublisher& publisher) {
        TRefreshCycle cycle(settings, commandLine.Clock(), log, commandLine.ListSwitches());
        const TRefreshResult result = cycle.UpdateView(HeadlessInputs(commandLine, percentTextWidth));
        if (result.Decision != TRefreshDecision::FullRebuild) {
            TPageWrite none;
            none.Error =
                result.StatusText.isEmpty() ? Translate(u"@Keine aktuelle Prüfung@"_s) : result.StatusText;
            return none;
        }
        return publisher.Publish(result);
    });
}

int RunHtmlIndex(const TCommandLine& commandLine, const TSvSettings& settings, LogFile* log,
                 int percentTextWidth, const QString& styleFolder)
{
    return RunInto(commandLine, commandLine.HtmlIndexDir, settings, log, styleFolder,
                   [&](TPublisher& publisher) {
                       // BuildHtmlIndex runs every step of the index at once, so the whole index
                       // is written before RunInto waits for the uploads.
                       return publisher.BuildHtmlIndex(HeadlessInputs(commandLine, percentTextWidth));
                   });
}

} // namespace sv
