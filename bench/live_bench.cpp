// The live page on a static web host, end to end on the demo show. BM_NotificationToLivePage:
// from the tournament system's write of the notification until live.html in headless
// Chromium shows the new last result: watcher, light refresh, page and feed.json written
// and uploaded to a local FTP server (pyftpdlib), the page polling the uploaded folder over
// a local web server (Python's http.server) every Arg seconds. One measurement per
// result, 20 results at random moments of the polling cycle: read the median and the 95th
// percentile. "page_work_*" is what the page spent on each new state (choosing the
// language, rendering); a poll answered 304 costs next to nothing.
#include <algorithm>

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "Browser.h"
#include "DemoShow.h"
#include "config/SvSettings.h"
#include "publish/Publisher.h"
#include "refresh/ChangeWatcher.h"
#include "refresh/RefreshCycle.h"

using namespace Qt::StringLiterals;

namespace {

const QDateTime Now(QDate::currentDate(), QTime(12, 0));

// pyftpdlib on 127.0.0.1 with one user whose home is root; prints its port.
const char* const FtpScript = R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
authorizer = DummyAuthorizer()
authorizer.add_user("show", "pw", sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

// Rider shown and when it changed, by the page's clock (the same machine's).
const QString Observer = uR"(window.addEventListener("DOMContentLoaded", () => {
  const rider = document.getElementById("rider");
  new MutationObserver(() => { window.riderChangedAt = Date.now(); })
      .observe(rider, { childList: true, characterData: true, subtree: true });
});)"_s;

void BM_NotificationToLivePage(benchmark::State& state)
{
    sv::bench::TDemoShow& show = sv::bench::Show();
    if (show.otherResult == 0 || !sv::test::TBrowser::Installed()) {
        state.SkipWithError("needs a second placed entry and chromium");
        return;
    }
    QTemporaryDir site;
    QProcess ftp;
    const QString script = site.filePath(u"ftp.py"_s);
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(FtpScript);
    file.close();
    QDir(site.path()).mkpath(u"www"_s);
    const QString root = site.filePath(u"www"_s);
    ftp.setStandardErrorFile(QProcess::nullDevice());
    ftp.start(u"/usr/bin/python3"_s, {script, root});
    if (!ftp.waitForReadyRead(15000)) {
        state.SkipWithError("pyftpdlib does not start");
        return;
    }
    sv::TSvSettings& settings = *show.settings;
    settings.Ftp = {u"127.0.0.1"_s, ftp.readLine().trimmed().toInt(),
                    u"show"_s,      sv::ScramblePassword(u"pw"_s),
                    true,           u"/"_s};
    settings.UpdateInterval2 = 120000;

    sv::TRefreshCycle cycle(
        settings, [] { return Now; }, nullptr);
    sv::TPublisher publisher(settings, nullptr, QString());
    show.Notify(show.info.runningSatz);
    publisher.Publish(cycle.UpdateView(sv::bench::DisplayInputs(true)));
    publisher.WaitForUploads();
    sv::TChangeWatcher watcher;
    watcher.Watch(settings.DBPath);
    // The viewer core's light refresh on the watcher's signal, handed to the publisher.
    QObject::connect(&watcher, &sv::TChangeWatcher::changed, &publisher, [&] {
        publisher.Publish(cycle.UpdateView(sv::bench::DisplayInputs(false)));
        watcher.Watch(settings.DBPath);
    });

    sv::test::TStaticWebServer web(root);
    if (!web.Start()) {
        state.SkipWithError("the web server does not start");
        return;
    }
    const QString page = u"/VA"_s + show.info.vnr + u"/live.html?poll="_s + QString::number(state.range(0));
    sv::test::TBrowser browser(web.Url(page), Observer);
    if (!browser.Ready() || !browser.WaitUntil(u"document.getElementById('rider').textContent !== ''"_s)) {
        state.SkipWithError("live.html shows no result");
        return;
    }

    QEventLoop loop;
    std::vector<double> latencies;
    std::vector<double> pageWork;
    int turn = 0;
    for (auto _ : state) {
        // Results come at any moment of the page's polling cycle.
        sv::bench::RunEvents(loop, int(QRandomGenerator::global()->bounded(int(state.range(0)) * 1000)));
        const QString before = browser.Evaluate(u"document.getElementById('rider').textContent"_s).toString();
        const qint64 written = QDateTime::currentMSecsSinceEpoch();
        show.Notify(++turn % 2 ? show.otherResult : show.info.runningSatz);
        if (!browser.WaitUntil(u"document.getElementById('rider').textContent !== %1"_s.arg(
                                   u"'"_s + QString(before).replace(u"'"_s, u"\\'"_s) + u"'"_s),
                               30000)) {
            state.SkipWithError("the new result did not reach the page within 30 s");
            break;
        }
        const double ms = browser.Evaluate(u"window.riderChangedAt"_s).toDouble() - double(written);
        latencies.push_back(ms);
        pageWork.push_back(browser.Evaluate(u"svFeed.lastWorkMs()"_s).toDouble());
        state.SetIterationTime(ms / 1000);
    }
    if (!latencies.empty()) {
        const auto at = [](std::vector<double>& values, size_t percent) {
            std::sort(values.begin(), values.end());
            return values[std::min(values.size() - 1, values.size() * percent / 100)];
        };
        state.counters["median_ms"] = at(latencies, 50);
        state.counters["p95_ms"] = at(latencies, 95);
        state.counters["page_work_median_ms"] = at(pageWork, 50);
        state.counters["page_work_max_ms"] = at(pageWork, 100);
    }
    sv::bench::RunEvents(loop, 200);
    ftp.kill();
    ftp.waitForFinished();
}
BENCHMARK(BM_NotificationToLivePage)
    ->Arg(3)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return sv::bench::RunBenchmarks(argc, argv);
}
