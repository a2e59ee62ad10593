// How soon the display follows a result: the time from the tournament system's write
// of the notification until the light refresh started by the change watcher has
// rebuilt the lists for the new last result (the timers alone take up to
// UpdateInterval, 10 s by default). One measurement per repetition; read the median.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "BenchSupport.h"
#include "DemoShow.h"
#include "refresh/ChangeWatcher.h"
#include "refresh/RefreshCycle.h"

using namespace Qt::StringLiterals;

namespace {

const QDateTime Now(QDate::currentDate(), QTime(12, 0));

void BM_NotificationToRebuild(benchmark::State& state)
{
    sv::bench::TDemoShow& show = sv::bench::Show();
    if (show.otherResult == 0) {
        state.SkipWithError("the running division has only one placed entry");
        return;
    }
    sv::TRefreshCycle cycle(
        *show.settings, [] { return Now; }, nullptr);
    cycle.UpdateView(sv::bench::DisplayInputs(true));
    sv::TChangeWatcher watcher;
    watcher.Watch(show.settings->DBPath);

    QEventLoop loop;
    QElapsedTimer sinceWrite;
    qint64 rebuiltAfterNs = -1;
    qint64 refreshNs = 0;
    // The main window's light refresh, re-arming the watcher afterwards as it does.
    QObject::connect(&watcher, &sv::TChangeWatcher::changed, &loop, [&] {
        QElapsedTimer refresh;
        refresh.start();
        const sv::TRefreshResult result = cycle.UpdateView(sv::bench::DisplayInputs(false));
        if (result.Decision == sv::TRefreshDecision::FullRebuild && rebuiltAfterNs < 0) {
            rebuiltAfterNs = sinceWrite.nsecsElapsed();
            refreshNs = refresh.nsecsElapsed();
            loop.quit();
        }
        watcher.Watch(show.settings->DBPath);
    });

    static int turn = 0;
    for (auto _ : state) {
        rebuiltAfterNs = -1;
        const int satz = (++turn % 2 == 0) ? show.info.runningSatz : show.otherResult;
        sinceWrite.start();
        show.Notify(satz);
        sv::bench::RunEvents(loop, 10000);
        if (rebuiltAfterNs < 0) {
            state.SkipWithError("no full rebuild within 10 s of the write");
            break;
        }
        state.SetIterationTime(double(rebuiltAfterNs) / 1e9);
        state.counters["refresh_ms"] = double(refreshNs) / 1e6;
    }
    // Nothing of this write may reach the next measurement.
    sv::bench::RunEvents(loop, 500);
}
BENCHMARK(BM_NotificationToRebuild)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    return sv::bench::RunBenchmarks(argc, argv);
}
